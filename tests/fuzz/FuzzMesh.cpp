// Mesh files: read, then every pass over the vertices (scale, move, bounds,
// normals, picking, triangle count) and a save.
#include <memory>
#include <vector>

#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"
#include "engine/mesh/geMesh.h"
#include "engine/mesh/geMeshStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Named textures without files or a display.
class FuzzMeshFile : public geMesh {
 public:
  // Each call makes a new texture, even for a repeated name. The mesh gets a plain pointer while
  // the vector owns the object, and the pointer stays good when the vector grows.
  geTexture* LoadMaterialTexture(const char* name) override {
    textures.push_back(std::make_unique<geTexture>());
    geTexture::SetName(textures.back()->m_fileName, name);
    return textures.back().get();
  }
  std::vector<std::unique_ptr<geTexture>> textures;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int mode : {0, 1}) {
    // Mesh and stream are made anew for each mode, so the second pass reads from the first byte
    // again.
    FuzzMeshFile mesh;
    geMeshStream in(data, size);
    // A wrong version ends the input, as the other mode would meet the same bytes; a geometry
    // failure just moves on to the next mode.
    if (mesh.ReadVersion(in) != (uint32_t)GE_MESH_VERSION) return 0;
    uint32_t flags = 0;
    mesh.ReadHeader(in, &flags);
    mesh.m_headerFlags = flags;
    if (mesh.ReadMaterials(in) != 0) continue;
    if (mesh.ReadGeometry(in, mode) != 0) continue;
    mesh.Scale(1.5f, false);
    const Vector3 offset{0.25f, -1.0f, 2.0f};
    mesh.Translate(&offset, false);
    mesh.ComputeBounds();
    mesh.ComputeNormals();
    mesh.GetTriangleCount();
    mesh.Intersect(Vector3{0, 10, 0}, Vector3{0, -1, 0});
    if (mode == 0) {
      rhfuzz::ClearScratch();
      geFile f;
      const std::string path = (rhfuzz::ScratchDir() / "out.sdx").string();
      if (f.Open(path.c_str(), geFile::kWrite | geFile::kCreate, 0)) {
        // The chain stops at the first writer that fails, and its result is dropped.
        mesh.WriteVersion(&f) && mesh.WriteHeader(&f) && mesh.WriteMaterials(&f) && mesh.WriteMeshes(&f);
        f.Close();
      }
    }
  }
  return 0;
}
