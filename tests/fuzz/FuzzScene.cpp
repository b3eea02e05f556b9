// Scene files (what the text importers hand over), and the mesh built from one.
#include <memory>

#include "engine/files/geFile.h"
#include "engine/mesh/geMeshDX.h"
#include "engine/mesh/geMeshScene.h"
#include "engine/mesh/geMeshTypes.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("in.scn", data, size);
  // The importer owns the scene and outlives the mesh built from it.
  auto scene = std::make_unique<geMeshScene>();
  {
    geFile f;
    if (!f.Open(path.c_str(), geFile::kRead, geFile::kShareReadWrite) || !scene->Read(&f)) return 0;
  }
  scene->Scale(0.5f);
  geMeshDX mesh(nullptr);
  mesh.CreateFromScene(scene.get(), GE_MESH_NO_VERTEX_TYPE, false);
  mesh.ComputeBounds();
  mesh.ComputeNormals();
  mesh.Intersect(Vector3{0, 10, 0}, Vector3{0, -1, 0});
  return 0;
}
