/*
 * Saves small meshes to disk, reads the bytes back into a second mesh and compares the outcome
 * with the source or with hand-computed values. BuildSample fills a mesh, Write stores it and
 * returns the file's bytes, and Read parses such bytes. Both helpers go through version, header,
 * materials and geometry in that order, as each section starts where the last one ended. Since a
 * file travels as a string, a test can patch, cut or extend it before reading, using offsets that
 * hold only for the exact content written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"
#include "engine/mesh/geMesh.h"
#include "engine/mesh/geMeshStream.h"
#include "tests/engine/MediaTestSupport.h"

namespace {

// A mesh whose texture "cache" hands out named textures without files.
class TestMesh : public geMesh {
 public:
  // The mesh gets a raw pointer while textures keeps ownership, so the pointer is valid only as
  // long as this object. Each texture is its own heap object, so growth of the vector doesn't move
  // it. Names are recorded in call order, repeats included.
  geTexture* LoadMaterialTexture(const char* name) override {
    auto t = std::make_unique<geTexture>();
    geTexture::SetName(t->m_fileName, name);
    requested.push_back(name);
    textures.push_back(std::move(t));
    return textures.back().get();
  }
  geTexture* Named(const char* name) { return LoadMaterialTexture(name); }
  std::vector<std::string> requested;
  std::vector<std::unique_ptr<geTexture>> textures;
};

geMeshMaterial Mat(float alpha) {
  geMeshMaterial m{};
  m.diffuse[0] = m.diffuse[1] = m.diffuse[2] = 0.5f;
  m.diffuse[3] = alpha;
  m.power = 10.0f;
  return m;
}

// Two materials with distinct names and textures; one submesh of two parts, one empty submesh.
void BuildSample(TestMesh& mesh) {
  mesh.SetVertexType(0);
  const int m0 = mesh.AddMaterial(Mat(1.0f), "wood");
  const int m1 = mesh.AddMaterial(Mat(0.5f), "glass");
  mesh.MaterialTexture(m0, GE_SLOT_DIFFUSE) = mesh.Named("wood.tga");
  mesh.MaterialTexture(m1, GE_SLOT_DIFFUSE) = mesh.Named("_glass.tga");
  mesh.MaterialTexture(m1, GE_SLOT_LIGHTMAP) = mesh.Named("glass_lm.tga");
  geSubmesh& sm = mesh.AddSubmesh("frame");
  sm.vertexCount = 4;
  // Eight floats per vertex: position, normal, texture coordinates. Vertex 3 is (0, 1, 2), with y
  // and z different, so that an exchange of axes shows.
  const float verts[4][8] = {
      {0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 2, 0, 0, 1, 0, 1}};
  sm.vertices.resize(sizeof verts);
  std::memcpy(sm.vertices.data(), verts, sizeof verts);
  sm.matrix.m[3][0] = 5.0f;
  sm.parts.resize(2);
  sm.partCount = 2;
  // Not the natural order, so a reader that simply numbered the parts 0, 1 would be caught.
  sm.drawOrder = {1, 0};
  mesh.BindPart(sm.parts[0], m0);
  mesh.BindPart(sm.parts[1], m1);
  sm.parts[0].indices = {0, 1, 2};
  sm.parts[0].indexCount = 3;
  sm.parts[1].indices = {0, 2, 3};
  sm.parts[1].indexCount = 3;
  mesh.AddSubmesh("nothing");
}

std::string Write(geMesh& mesh, const std::string& path) {
  geFile f;
  // ASSERT macros need a void function, so a failed step here is recorded and the later ones still
  // run.
  EXPECT_TRUE(f.Open(path.c_str(), geFile::kWrite | geFile::kCreate, 0));
  EXPECT_TRUE(mesh.WriteVersion(&f));
  EXPECT_TRUE(mesh.WriteHeader(&f));
  EXPECT_TRUE(mesh.WriteMaterials(&f));
  EXPECT_TRUE(mesh.WriteMeshes(&f));
  f.Close();
  return rhtest::ReadWholeFile(path);
}

// Returns -1 for a wrong version, -2 for refused materials and otherwise ReadGeometry's own
// result, so 0 means that these stages passed.
int Read(geMesh& mesh, const std::string& bytes, int mode = 0) {
  geMeshStream in((const uint8_t*)bytes.data(), bytes.size());
  if (mesh.ReadVersion(in) != (uint32_t)GE_MESH_VERSION) return -1;
  uint32_t flags = 0;
  mesh.ReadHeader(in, &flags);
  mesh.m_headerFlags = flags;
  if (mesh.ReadMaterials(in) != 0) return -2;
  return mesh.ReadGeometry(in, mode);
}

}  // namespace

TEST(MeshFile, WrittenMeshReadsBackByteForByte) {
  rhtest::TempDir dir;
  TestMesh a;
  BuildSample(a);
  a.m_headerFlags = 0xDEADBEEF;
  const std::string first = Write(a, dir.file("a.sdx"));

  TestMesh b;
  ASSERT_EQ(Read(b, first), 0);
  EXPECT_EQ(b.m_vertexType, 0);
  EXPECT_EQ(b.m_stride, 32);
  EXPECT_EQ(b.m_vertexFormat, 0x112);
  EXPECT_TRUE(b.m_lighting);
  EXPECT_EQ(b.m_headerFlags, 0xDEADBEEFu);
  ASSERT_EQ(b.SubmeshCount(), 2);
  EXPECT_STREQ(b.Submesh(0).name, "frame");
  EXPECT_EQ(b.Submesh(0).drawOrder, (std::vector<uint16_t>{1, 0}));
  EXPECT_EQ(b.Submesh(0).parts[1].material, &b.Material(1));
  EXPECT_STREQ(b.Submesh(0).parts[1].textures[GE_SLOT_LIGHTMAP]->m_fileName, "glass_lm.tga");
  EXPECT_EQ(b.Submesh(0).parts[0].textures[GE_SLOT_LIGHTMAP], nullptr);
  EXPECT_EQ(b.Submesh(1).parts.size(), 0u);
  // Writing the copy again also covers what isn't compared above, such as the matrix and the
  // indices: a value lost in reading would change these bytes.
  EXPECT_EQ(Write(b, dir.file("b.sdx")), first);

  // Layout spot checks: header, first material's name string, the empty submesh's four bytes at the end.
  uint32_t w[3];
  std::memcpy(w, first.data(), 12);
  EXPECT_EQ(w[0], 0x107u);
  EXPECT_EQ(w[1], 0u);
  uint32_t nameLen;
  // Skips 16 bytes up to the end of the material count and the 68-byte material record. The length
  // 5 for "wood" counts the terminator.
  std::memcpy(&nameLen, first.data() + 16 + 68, 4);
  EXPECT_EQ(nameLen, 5u);
  EXPECT_EQ(first.substr(first.size() - 4), std::string(4, '\0'));
}

TEST(MeshFile, TexturePrefixIsPutBeforeStoredNames) {
  rhtest::TempDir dir;
  TestMesh a;
  BuildSample(a);
  const std::string bytes = Write(a, dir.file("a.sdx"));
  TestMesh b;
  std::strcpy(b.m_texturePrefix, "props/");
  ASSERT_EQ(Read(b, bytes), 0);
  // Empty slots cause no request: the two materials give three names, in material order and then
  // slot order.
  EXPECT_EQ(b.requested,
            (std::vector<std::string>{"props/wood.tga", "props/_glass.tga", "props/glass_lm.tga"}));
}

TEST(MeshFile, ModeThreeSwapsAxesAndWinding) {
  rhtest::TempDir dir;
  TestMesh a;
  BuildSample(a);
  const std::string bytes = Write(a, dir.file("a.sdx"));
  TestMesh b;
  ASSERT_EQ(Read(b, bytes, 3), 0);
  const float* v3 = reinterpret_cast<const float*>(b.Submesh(0).vertices.data() + 3 * 32);
  EXPECT_EQ(v3[0], 0.0f);
  EXPECT_EQ(v3[1], 2.0f);  // z and y exchanged
  EXPECT_EQ(v3[2], 1.0f);
  EXPECT_EQ(v3[4], 1.0f);  // normal (0, 0, 1) becomes (0, 1, 0)
  EXPECT_EQ(v3[5], 0.0f);
  // Exchanging two axes mirrors the mesh, so the last two indices are swapped, {0, 2, 3} to {0, 3,
  // 2}, to keep the triangle facing the same way.
  EXPECT_EQ(b.Submesh(0).parts[1].indices, (std::vector<uint32_t>{0, 3, 2}));
}

TEST(MeshFile, WriterLogsUnmatchedReferences) {
  rhtest::LogCapture log;
  TestMesh a;
  BuildSample(a);
  geTexture stray;
  // This texture belongs to no material of the mesh, so the writer's search for its index fails.
  // Write still expects success from each step: the reference is logged and the save goes on.
  a.Submesh(0).parts[0].textures[GE_SLOT_BUMP] = &stray;
  Write(a, log.Dir().file("a.sdx"));
  EXPECT_TRUE(log.Contains("geMeshDX::WriteMeshes - Whut Whoa - element not found in resource array"));
}

// Cuts and corruptions of a good file; each is refused with a logged error and nothing read past the data.
TEST(MeshFile, DamagedFilesAreRefused) {
  rhtest::TempDir dir;
  TestMesh a;
  BuildSample(a);
  const std::string good = Write(a, dir.file("a.sdx"));
  // Each present string adds its reserved word and its bytes to the 36 bytes of nine lengths.
  const size_t materialsEnd = 16 + 2 * (68 + 36) + (5 + 4) + (9 + 4) + (6 + 4) + (11 + 4) + (13 + 4);
  // The sample's strings take 64 bytes, so materialsEnd is 16 + 208 + 64 = 288. The submesh count
  // stands there, which puts the first submesh at 292.
  const size_t submesh0 = materialsEnd + 4;
  const size_t vertices = submesh0 + 4 + 128 + 8;
  // Four 32-byte vertices and a 48-byte matrix follow 432, giving 608. A part record takes 60
  // bytes here: 4 of draw order, 12 for index count, material and name, 32 of texture indices and
  // 12 of vertex indices. The draw order is repeated in front of each part, so part0 + 60 is its
  // second copy.
  const size_t part0 = vertices + 4 * 32 + 48;
  auto patch = [&](size_t at, uint32_t v) {
    std::string s = good;
    std::memcpy(&s[at], &v, 4);
    return s;
  };
  struct Case {
    const char* what;
    std::string file;
  };
  // Some values are the smallest that must fail: material index 2 with two materials, vertex index
  // 4 with four vertices.
  std::vector<Case> cases = {
      {"material count huge", patch(12, 0x7FFFFFFF)},
      {"string too long", patch(16 + 68, 100000)},
      {"submesh count huge", patch(materialsEnd, 0x40000000)},
      {"part count huge", patch(submesh0, 0x10000)},
      {"vertex type unknown", patch(submesh0 + 4 + 128, 12)},
      {"vertex count huge", patch(submesh0 + 4 + 128 + 4, 0x10000000)},
      {"draw order out of range", patch(part0 + 60, 0x00000007)},  // the last copy is the one kept
      {"index count huge", patch(part0 + 4, 0x40000000)},
      {"material index out of range", patch(part0 + 8, 2)},
      {"name index out of range", patch(part0 + 12, 9)},
      {"texture index out of range", patch(part0 + 16 + 12, 5)},
      {"vertex index out of range", patch(part0 + 48, 4)},
  };
  // The cuts fall inside fields, not between them: 13 splits the material count, and good.size() -
  // 5 takes the empty submesh's four bytes and one byte of the last vertex index.
  for (size_t cut : {size_t(13), size_t(40), materialsEnd + 2, vertices + 10, part0 + 30, good.size() - 5})
    cases.push_back({"cut", good.substr(0, cut)});
  for (const Case& c : cases) {
    // A new capture for each file, so a message from an earlier case can't satisfy the check.
    rhtest::LogCapture log;
    TestMesh m;
    EXPECT_LT(Read(m, c.file), 0) << c.what;
    EXPECT_TRUE(log.Contains("mesh") || log.Contains("Mesh")) << c.what;
  }
}

// A file whose first submesh holds 24-byte vertices and whose second holds 64-byte ones: every loop over
// vertices (scaling, bounds, normals, picking, saving) must step each submesh by its own stride.
TEST(MeshFile, SubmeshesOfDifferentVertexTypesKeepTheirOwnStride) {
  rhtest::TempDir dir;
  TestMesh a;
  a.SetVertexType(0);
  a.AddMaterial(Mat(1.0f), "felt");
  std::string bytes = Write(a, dir.file("head.sdx"));
  bytes.resize(bytes.size() - 4);  // the empty geometry block's submesh count
  auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  auto floats = [&](std::initializer_list<float> f) {
    bytes.append(reinterpret_cast<const char*>(f.begin()), f.size() * 4);
  };
  u32(2);
  // The header says type 0 and neither submesh uses it, so the reader has to take the type from
  // each submesh's own record.
  for (uint32_t type : {9u, 8u}) {
    u32(1);  // one part
    std::string name(128, '\0');
    name.replace(0, 4, type == 9 ? "thin" : "wide");
    bytes += name;
    u32(type);
    u32(3);
    // With the position this makes 6 floats, 24 bytes, for type 9 and 16 floats, 64 bytes, for
    // type 8.
    const int extra = type == 9 ? 3 : 13;  // floats after the position
    const float corners[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& c : corners) {
      floats({c[0], c[1], type == 9 ? 1.0f : 2.0f});
      for (int k = 0; k < extra; ++k) floats({0.0f});
    }
    const geMatrix43 identity = geMatrix43::Identity();
    bytes.append(reinterpret_cast<const char*>(&identity), sizeof identity);
    bytes.append(2, '\0');  // draw order
    u32(3);
    u32(0);
    u32(0);
    for (int k = 0; k < GE_MESH_TEXTURE_SLOTS; ++k) u32(0);
    u32(0);
    u32(1);
    u32(2);
  }

  TestMesh m;
  ASSERT_EQ(Read(m, bytes), 0);
  ASSERT_EQ(m.SubmeshCount(), 2);
  EXPECT_EQ(m.StrideOf(m.Submesh(0)), 24);
  EXPECT_EQ(m.StrideOf(m.Submesh(1)), 64);
  m.Scale(2.0f, false);
  m.ComputeBounds();
  EXPECT_FLOAT_EQ(m.Submesh(0).bounds.maximum.x, 2.0f);
  EXPECT_FLOAT_EQ(m.Submesh(0).bounds.maximum.z, 2.0f);
  EXPECT_FLOAT_EQ(m.Submesh(1).bounds.maximum.z, 4.0f);
  m.ComputeNormals();
  const float* n0 = reinterpret_cast<const float*>(m.Submesh(0).vertices.data() + 2 * 24 + 12);
  EXPECT_FLOAT_EQ(std::abs(n0[2]), 1.0f);
  // The point (0.1, 0.1) lies inside both triangles, so the ray going down crosses the scaled
  // planes z = 4 and z = 2 and must count two hits.
  const Vector3 origin{0.1f, 0.1f, 10.0f}, down{0, 0, -1};
  EXPECT_TRUE(m.Intersect(origin, down));
  EXPECT_EQ(m.m_hitCount, 2);

  const std::string saved = Write(m, dir.file("saved.sdx"));
  TestMesh back;
  ASSERT_EQ(Read(back, saved), 0);
  EXPECT_EQ(back.StrideOf(back.Submesh(0)), 24);
  EXPECT_EQ(back.Submesh(0).vertices, m.Submesh(0).vertices);
  EXPECT_EQ(back.Submesh(1).vertices, m.Submesh(1).vertices);
}
