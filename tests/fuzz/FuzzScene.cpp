// Scene files (what the text importers hand over), and the mesh built from one.
#include "engine/files/geFile.h"
#include "engine/mesh/geMeshDX.h"
#include "engine/mesh/geMeshScene.h"
#include "engine/mesh/geMeshTypes.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("in.scn", data, size);
  auto* scene = new geMeshScene();
  geFile* f = new geFile();
  if (!f->Open(path.c_str(), geFile::kRead, geFile::kShareReadWrite) || !scene->Read(f)) {
    delete f;
    delete scene;
    return 0;
  }
  delete f;
  scene->Scale(0.5f);
  geMeshDX mesh(nullptr);
  mesh.CreateFromScene(scene, GE_MESH_NO_VERTEX_TYPE, false);  // the mesh owns the scene now
  mesh.ComputeBounds();
  mesh.ComputeNormals();
  mesh.Intersect(Vector3{0, 10, 0}, Vector3{0, -1, 0});
  return 0;
}
