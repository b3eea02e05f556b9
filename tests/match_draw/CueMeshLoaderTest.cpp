// The cue mesh loader without a device: which files it asks for, what a missing
// one does, and the v flip by vertex layout.
#include <cstring>

#include "engine/mesh/geMeshDX.h"
#include "match/draw/CueDrawing.h"
#include "match/draw/CueMeshLoader.h"
#include "match/draw/CueMeshesDX.h"
#include "tests/match/cues/CueTestSupport.h"

using namespace cuetest;

namespace {

// One submesh of n vertices of a type, float k of vertex i holding 100 i + k.
geMeshDX* Counted(int type, int n) {
  geMeshDX* m = new geMeshDX(nullptr);
  m->SetVertexType(type);
  geSubmesh& sm = m->AddSubmesh("s");
  sm.vertexCount = n;
  const int floats = geMeshVertexStride(type) / 4;
  sm.vertices.resize((size_t)n * (size_t)floats * 4);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < floats; ++k) {
      const float f = float(100 * i + k);
      std::memcpy(&sm.vertices[((size_t)i * (size_t)floats + (size_t)k) * 4], &f, 4);
    }
  return m;
}

float FloatAt(geMeshDX* m, int i, int k) {
  geSubmesh& sm = m->Submesh(0);
  float f;
  std::memcpy(&f, &sm.vertices[(size_t)i * (size_t)m->StrideOf(sm) + (size_t)k * 4], 4);
  return f;
}

TEST(CueMeshLoader, FlipsTheVOfLayoutsThatHaveOneAndNoOtherFloat) {
  struct Case {
    int type, vFloat;
  } cases[] = {{0, 7}, {1, 5}, {2, 8}, {3, 7}, {4, 4}, {9, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CueMeshesDX::VCoordinateFloat(c.type), c.vFloat) << c.type;
    std::unique_ptr<geMeshDX> m(Counted(c.type, 3));
    CueMeshesDX::FlipV(m.get());
    const int floats = geMeshVertexStride(c.type) / 4;
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < floats; ++k) {
        const float original = float(100 * i + k);
        EXPECT_EQ(FloatAt(m.get(), i, k), k == c.vFloat ? -original : original)
            << c.type << " " << i << " " << k;
      }
  }
}

TEST(CueMeshLoader, AsksForTheCuesArchivesAndFailsWholeOnAMissingMesh) {
  CueWorld w;
  std::vector<std::string> asked;
  std::vector<bool> loading;
  std::string missing;
  CueDrawHooks hooks;
  hooks.createMesh = [&](const char* file, const char* folder, const char* archive,
                         float scale) -> geMeshDX* {
    asked.push_back(std::string(folder) + "/" + archive + ":" + file);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    if (missing == file) return nullptr;
    // A stick-like lathe: the butt from -25 to 0, the shaft with a dome, the shadow of five.
    return Counted(0, 5);
  };
  hooks.meshScale = [] { return 0.5f; };
  hooks.meshLoading = [&](bool on) { loading.push_back(on); };
  hooks.lightHeight = [] { return 44.0; };
  CueMeshLoader loader(nullptr, hooks);
  char failed[64] = {};
  std::unique_ptr<CueStickMeshes> m(loader.Load("c120", "s400", failed, sizeof(failed)));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"art/cues/c120.ark:c120_butt.DAE", "art/cues/s400.ark:s400_shaft.DAE",
                                      "art/cues/cueshadow.ark:cue_shadow.DAE"}));
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
  EXPECT_EQ(m->ShadowVertexCount(), 5);
  EXPECT_EQ(loader.LightHeight(), 44.0);

  // The shadow missing: nothing is kept (the sanitizer sees the other two freed) and its name comes back.
  missing = "cue_shadow.DAE";
  EXPECT_EQ(loader.Load("c120", "c120", failed, sizeof(failed)), nullptr);
  EXPECT_STREQ(failed, "cue_shadow.DAE");
  EXPECT_EQ(loading.size(), 4u);
  EXPECT_FALSE(loading.back());

  // Installed, a failed load reaches the player's log through the cue manager.
  missing = "c100_butt.DAE";
  w.AddStandardCues();
  CueManager& c = w.Open();
  InstallCueDrawing(nullptr, hooks);
  EXPECT_FALSE(c.SelectCue(c.DefaultPlayCue(), c.DefaultShaft()));
  EXPECT_TRUE(w.log.Contains("CueStick::Load - failed to load - c100_butt.DAE"));
  EXPECT_TRUE(w.log.Contains("Error loading cue stick 'c100'"));
  UninstallCueDrawing();
}

}  // namespace
