// The generated cue archives: every description reads, the defaults are there,
// and the meshes measure as real cues (read headless from the archives).
#include <memory>

#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/mesh/geMesh.h"
#include "engine/mesh/geMeshStream.h"
#include "tests/match/cues/CueTestSupport.h"
#include "tests/support/Skip.h"

using namespace cuetest;

namespace {

// Reads a mesh member and returns its vertex positions scaled to ball radii.
bool ReadPositions(const std::string& folder, const std::string& archive, const std::string& member,
                   std::vector<float>* out, int* firstSubmeshVertices) {
  geARKMan ark;
  ark.SetBasePath(folder.c_str());
  std::unique_ptr<geFile> f(
      ark.Open(member.c_str(), "", archive.c_str(), geFile::kRead, geFile::kShareReadWrite));
  if (!f) return false;
  // The whole member is held in memory, and the stream reads from this buffer, so it has to live
  // until the geometry has been read.
  std::vector<uint8_t> data((size_t)f->Size());
  f->Read(data.data(), (int)data.size());
  geMesh mesh;
  geMeshStream in(data.data(), data.size());
  uint32_t flags = 0;
  // The stream is read in file order, so version, header and materials have to be consumed before
  // the geometry, even though just the positions are wanted.
  if (mesh.ReadVersion(in) != (uint32_t)GE_MESH_VERSION) return false;
  mesh.ReadHeader(in, &flags);
  if (mesh.ReadMaterials(in) != 0 || mesh.ReadGeometry(in, GE_MESH_NO_VERTEX_TYPE) != 0) return false;
  const int stride = geMeshVertexStride(mesh.m_vertexType);
  for (int s = 0; s < mesh.SubmeshCount(); ++s) {
    geSubmesh& sm = mesh.Submesh(s);
    if (s == 0) *firstSubmeshVertices = sm.vertexCount;
    for (int i = 0; i < sm.vertexCount; ++i) {
      float p[3];
      // The position is taken from the first 12 bytes of each vertex, whatever else the layout
      // carries.
      std::memcpy(p, &sm.vertices[(size_t)i * (size_t)stride], sizeof(p));
      // 1.125 inches is the radius of a pool ball; the test multiplies by it again to get inches.
      for (float v : p) out->push_back(v / 1.125f);
    }
  }
  return true;
}

// Offers the read positions to CueStick::Measure, part 0 being the butt and part 1 the shaft. The
// moving and drawing members do nothing, so the positions stay as they were read.
struct PositionMeshes : CueStickMeshes {
  std::vector<float> pos[2];
  int shadow = 0;
  int VertexCount(int part) const override { return int(pos[part].size() / 3); }
  void GetPosition(int part, int i, float out[3]) const override {
    std::memcpy(out, &pos[part][size_t(i) * 3], 12);
  }
  int ShadowVertexCount() const override { return shadow; }
  void TranslateZ(int, float) override {}
  void WriteShadow(const float[5][3]) override {}
  void Draw(const CueStick&, bool) override {}
  void DrawShadow(const CueStick&, bool) override {}
};

}  // namespace

TEST(CueGenerated, TheCatalogueAndItsMeshesAreRealCues) {
  CueWorld w;
  const std::string game = rhtest::BinaryDir() + "/game";
  const std::string cues = game + "/art/cues";
  if (!std::filesystem::exists(cues)) RH_SKIP() << "content not built";
  CueManager c(game.c_str());
  EXPECT_GE(c.Count(), 15);
  EXPECT_GE(c.DefaultPlayCue(), 0);
  EXPECT_GE(c.DefaultShaft(), 0);
  EXPECT_STREQ(c.GetCueName(c.DefaultUKCue()), "c153");
  int jumps = 0, breaks = 0, shafts = 0;
  for (int i = 0; i < c.Count(); ++i) {
    const CueEntry& e = c.Entry(i);
    jumps += e.type == CUE_TYPE_JUMP, breaks += e.type == CUE_TYPE_BREAK, shafts += e.type == CUE_TYPE_SHAFT;
    EXPECT_GT(e.deflection, 0.0f) << e.baseName;
    PositionMeshes m;
    int first = 0;
    const std::string base = e.baseName;
    ASSERT_TRUE(ReadPositions(cues, base + ".ark", base + "_butt.DAE", &m.pos[0], &first)) << base;
    ASSERT_TRUE(ReadPositions(cues, base + ".ark", base + "_shaft.DAE", &m.pos[1], &first)) << base;
    std::vector<float> shadow;
    // The shadow's positions are thrown away; its first submesh's vertex count goes into m.shadow,
    // which must be set before Measure runs.
    ASSERT_TRUE(ReadPositions(cues, "cueshadow.ark", "cue_shadow.DAE", &shadow, &m.shadow));
    CueStick stick;
    ASSERT_TRUE(stick.Measure(m)) << base;
    const double inches = (double(stick.buttLength) + stick.shaftLength) * 1.125;
    // Half-width in ball radii to a diameter in millimetres: a 13 mm tip has a half-width of 13 /
    // (2 * 1.125 * 25.4), about 0.227.
    const double tipMm = stick.tipHalfWidth * 2.0 * 1.125 * 25.4;
    if (e.type == CUE_TYPE_JUMP) {
      EXPECT_NEAR(inches, 41.0, 0.1) << base;
    } else {
      EXPECT_GE(inches, 56.9) << base;
      EXPECT_LE(inches, 58.1) << base;
    }
    if (e.type == CUE_TYPE_PLAY_UK) {
      EXPECT_NEAR(tipMm, 9.5, 0.1) << base;
    }
    if (e.type == CUE_TYPE_PLAY) {
      EXPECT_NEAR(tipMm, 13.0, 0.1) << base;
    }
    // A dome whose radius equalled the half-width would be a full hemisphere; a larger radius
    // gives the flatter curve of a cue tip.
    EXPECT_GT(stick.tipRadius, stick.tipHalfWidth) << base << ": a domed tip";
    EXPECT_LT(stick.tipRadius, 0.5f) << base;
    // 0.45 ball radii is about 0.51 inches, so the butt must be more than an inch thick.
    EXPECT_GT(stick.buttRadius, 0.45f) << base;
  }
  EXPECT_GE(jumps, 2);
  EXPECT_GE(breaks, 2);
  EXPECT_GE(shafts, 2);
}
