// The ball renderer's rules without a display: levels of detail, the pro-cue
// mesh, colour sets and the carom swap, the reload rule, shadows and the main
// pass's culling geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "render/balls/BallD3D.h"
#include "render/balls/TRenderBall.h"
#include "tests/support/LogCapture.h"

namespace {

// The poly-count flag lifts the floor on detail: without it the finest level is 2, with it level 0
// is reachable. The 28.0 and 84.0 cases show that a boundary distance already belongs to the
// coarser level.
TEST(BallLevels, DistanceAndPolyCountPickTheMesh) {
  struct Case {
    double d;
    bool poly;
    int level;
  } cases[] = {
      {0.0, false, 2},  {27.9, false, 2},  {28.0, false, 2},
      {56.0, false, 3}, {500.0, false, 3},  // never 0 or 1
      {0.0, true, 0},   {27.9, true, 0},   {28.0, true, 1},
      {84.0, true, 3},  {500.0, true, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TRenderBall::MainPassLevel(c.d, c.poly), c.level) << c.d << " " << c.poly;
  // The level is an index into kBallFiles, so the order of that table matters: at distance 1.0
  // level 2 must name the 1224 mesh and level 0 the 5040 one.
  EXPECT_STREQ(TRenderBall::kBallFiles[TRenderBall::MainPassLevel(1.0, false)], "Template/Ball_1224.DAE");
  EXPECT_STREQ(TRenderBall::kBallFiles[TRenderBall::MainPassLevel(1.0, true)], "Template/Ball_5040.DAE");
  // On screen no coarser than half a pixel off the outline: the segments of
  // levels 4 to 1 (16, 24, 36, 50) hold it to radii of 26, 58, 131 and 253 pixels.
  const std::pair<double, int> outline[] = {{5.0, 4},   {25.9, 4},  {26.2, 3},  {58.3, 3},  {58.6, 2},
                                            {131.2, 2}, {131.6, 1}, {253.2, 1}, {253.6, 0}, {1e9, 0}};
  // The limits follow from the gap between a circle and its n-sided outline, r * (1 - cos(pi /
  // n)). With 16 segments the gap is 0.0192 * r, which reaches half a pixel at r = 26.02, so 25.9
  // keeps level 4 and 26.2 needs level 3.
  for (auto [r, level] : outline) EXPECT_EQ(TRenderBall::OutlineLevel(r), level) << r;
  EXPECT_EQ(TRenderBall::ReflectionLevel(false), 3);
  EXPECT_EQ(TRenderBall::ReflectionLevel(true), 4);
  // Exactly 20.0 already takes the next level, and distances far past the last step stay at 4
  // instead of running off the end of the mesh list.
  const std::pair<double, int> at[] = {{0.0, 1}, {19.9, 1}, {20.0, 2}, {79.9, 4}, {300.0, 4}};
  for (auto [d, level] : at) EXPECT_EQ(TRenderBall::DrawAtLevel(d), level) << d;
}

// Ball 1 counts as a cue ball only in some games, so the game type matters as well as the index. A
// ball index equal to the ball count, here 3 of 3, also gets the mesh, while ball 2 does not.
TEST(BallLevels, TheProCueMeshGoesToTheCueBallsOfTheProCueGames) {
  struct Case {
    int ball, ballCount, gameType;
    bool useProCue, want;
  } cases[] = {
      {0, 3, 16, true, true},   {1, 3, 16, true, true},  {1, 3, 22, true, false},  // not in English Billiards
      {1, 3, 24, true, true},   {2, 3, 16, true, false}, {3, 3, 16, true, true},   // the spare record
      {0, 16, 2, false, false}, {1, 16, 2, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TRenderBall::UsesProCueMesh(c.ball, c.ballCount, c.gameType, c.useProCue), c.want)
        << c.ball << " in " << c.gameType;
}

// The result is an index into the set's colours, with -1 where the set gives the ball none.
// Snooker balls 1 to 6 map to 0 to 5 and the balls tested from 7 up share entry 6; English ball 2
// also uses entry 6, not 1.
TEST(BallColours, ColourSetsMapBallsToColours) {
  struct Case {
    int set, ball, k;
  } cases[] = {{COLORSET_PUB, 8, 0},     {COLORSET_PUB, 1, 1},      {COLORSET_PUB, 7, 1},
               {COLORSET_PUB, 9, 2},     {COLORSET_PUB, 15, 2},     {COLORSET_SNOOKER, 1, 0},
               {COLORSET_SNOOKER, 6, 5}, {COLORSET_SNOOKER, 7, 6},  {COLORSET_SNOOKER, 21, 6},
               {COLORSET_CAROM, 3, 2},   {COLORSET_CAROM, 4, -1},   {COLORSET_ENGLISH, 1, 0},
               {COLORSET_ENGLISH, 2, 6}, {COLORSET_ENGLISH, 3, -1}, {COLORSET_POOL, 3, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(TRenderBall::ColorIndexFor(c.set, c.ball), c.k) << c.set << "/" << c.ball;
  const float rgb[3] = {1.0f, 0.5f, 0.0f};
  // Channels pack as alpha, red, green, blue with alpha full: 1.0 gives FF, 0.5 * 255 = 127.5
  // gives 80, and 0.0 gives 00.
  EXPECT_EQ(TRenderBall::PackColor(rgb), 0xFFFF8000u) << "127.5 rounds to 128";
  char file[64];
  EXPECT_STREQ(TRenderBall::TextureFile(COLORSET_POOL, 0, false, 15, file, sizeof(file)), "Futura/15.tga");
  EXPECT_STREQ(TRenderBall::TextureFile(COLORSET_POOL, 7, false, 3, file, sizeof(file)),
               "BrunswickCentennial_TV/3.tga");
  EXPECT_STREQ(TRenderBall::TextureFile(COLORSET_PUB, 10, false, 8, file, sizeof(file)), "pub/8.tga");
  EXPECT_STREQ(TRenderBall::TextureFile(COLORSET_PUB, 10, false, 3, file, sizeof(file)), "");
  EXPECT_STREQ(TRenderBall::TextureFile(COLORSET_CAROM, 9, true, 1, file, sizeof(file)),
               "procue/procue_yellow.tga");
  EXPECT_STREQ(TRenderBall::TextureFile(COLORSET_CAROM, 9, false, 1, file, sizeof(file)), "");
}

// The renderer is built with a null display, so these tests may only use calls that work on its
// records and counters. It is declared after the game and is therefore destroyed first.
class BallSets : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<Game>();
    g_Game = game.get();
  }
  // This runs before the members are destroyed, so the global never points at a deleted Game.
  void TearDown() override { g_Game = nullptr; }
  std::unique_ptr<Game> game;
  TRenderBall renderer{nullptr};
};

TEST_F(BallSets, SnookerColoursAndTheReloadRule) {
  // SetBallColors takes the ball count from g_Game, not from its argument, so the count must be
  // set before the call.
  game->h_BallCount = 22;
  TableBallInfo info{0.96761906f, 8, 2, 0.05f, 0};
  renderer.SetBallInfo(info);
  BallColorSetRecord set;
  set.colorSet = COLORSET_SNOOKER;
  const float colours[7][3] = {{1, 1, 0},       {0, 0.5f, 0}, {0.5f, 0.25f, 0}, {0, 0, 1},
                               {1, 0.5f, 0.5f}, {0, 0, 0},    {0.8f, 0, 0}};
  std::memcpy(set.colors, colours, sizeof(colours));
  renderer.SetBallColors(set);
  // The cue ball's colour does not come from the record, and its alpha byte is 0 where the
  // coloured balls have FF. Comparisons of whole values must allow for that.
  EXPECT_EQ(renderer.GetBallColor(0), 0x00E5E5D5u) << "the cue ball keeps its colour";
  EXPECT_EQ(renderer.GetBallColor(1), 0xFFFFFF00u);
  EXPECT_EQ(renderer.GetBallColor(6), 0xFF000000u);
  // Ball 7 is the first red and takes the seventh colour: 0.8 * 255 = 204, which is CC. Ball 21
  // gives the same value.
  EXPECT_EQ(renderer.GetBallColor(7), 0xFFCC0000u);
  EXPECT_EQ(renderer.GetBallColor(21), 0xFFCC0000u);
  EXPECT_EQ(renderer.TextureLoads(), 1);
  EXPECT_EQ(renderer.DirtPaints(), 1);
  // The swap is set first so that the repeated call has something to clear. Clearing must happen
  // even when the reload is skipped.
  renderer.SetCueBallSwap(1);
  renderer.SetBallColors(set);
  EXPECT_EQ(renderer.TextureLoads(), 1) << "same style, set and count: nothing reloaded";
  EXPECT_EQ(renderer.DirtPaints(), 1);
  EXPECT_EQ(renderer.CueBallSwap(), 0) << "but the swap is cleared";
  // Only the count changes here; style and set stay as loaded, so the second load can have no
  // other cause.
  game->h_BallCount = 15;
  renderer.SetBallColors(set);
  EXPECT_EQ(renderer.TextureLoads(), 2) << "a new ball count reloads";
}

TEST_F(BallSets, TheCaromSwapTradesTheCueBallsLooks) {
  game->h_BallCount = 3;
  TableBallInfo info{0.82644624f, 9, 3, 0.05f, 0};
  renderer.SetBallInfo(info);
  BallColorSetRecord set;
  set.colorSet = COLORSET_CAROM;
  const float colours[3][3] = {{1, 1, 0.8f}, {1, 0.8f, 0}, {0.8f, 0, 0}};
  std::memcpy(set.colors, colours, sizeof(colours));
  renderer.SetBallColors(set);
  // Both colours are read while no swap is active, as the reference for the loop below.
  const uint32_t white = renderer.GetBallColor(0), yellow = renderer.GetBallColor(1);
  // The game type changes without another SetBallColors, so the swap has to be applied when a
  // colour is asked for, not when the colours are stored. Each round ends with the swap off,
  // leaving the next type a plain start.
  for (int type : {16, 17, 22, 23, 24, 25}) {
    game->h_GameType = (int16_t)type;
    renderer.SetCueBallSwap(1);
    EXPECT_EQ(renderer.GetBallColor(0), yellow) << type;
    EXPECT_EQ(renderer.GetBallColor(1), white) << type;
    renderer.SetCueBallSwap(0);
    EXPECT_EQ(renderer.GetBallColor(0), white) << type;
  }
  game->h_GameType = 2;
  renderer.SetCueBallSwap(1);
  EXPECT_EQ(renderer.GetBallColor(0), white) << "no swap outside the carom family";
}

// The fallback also overwrites the stored style, so later readers of BallInfo see 0 and not the
// rejected 12.
TEST_F(BallSets, AnInvalidPoolStyleFallsBackToTheFirst) {
  rhtest::LogCapture log;
  game->h_BallCount = 16;
  TableBallInfo info{0.8888889f, 12, 1, 0.05f, 0};
  renderer.SetBallInfo(info);
  renderer.SetBallColors(BallColorSetRecord{});
  EXPECT_TRUE(log.Contains("TRenderBall::SetBallColors - Whut Whoa - invalid textureDirName index = 12"));
  EXPECT_EQ(renderer.BallInfo().type, 0);
  EXPECT_EQ(renderer.LoadedStyle(), 0);
}

// With a second argument of 1, the strengths below zero fit 1 / (1 - height): -1 gives 1/2 and -9
// gives 1/10. A ball above that, here at 0.3, keeps full scale and strength.
TEST(BallShadows, DroppingBallsShrinkAndFade) {
  const float L = 40.0f, bed = -1.0f;
  TRenderBall::Shadow s = TRenderBall::ShadowFor(0.3f, 1.0f, L, bed);
  EXPECT_EQ(s.scale, 1.0f);
  EXPECT_EQ(s.strength, 1.0f);
  s = TRenderBall::ShadowFor(-1.0f, 1.0f, L, bed);
  EXPECT_FLOAT_EQ(s.strength, 0.5f);
  EXPECT_FLOAT_EQ(s.scale, 40.0f / 40.0f);
  // The divisor is the light's height less the drop below the bed: 40 + (-9 - -1) = 32, so the
  // scale is 1.25. At -1 the ball is level with the bed and the scale is still 1.
  s = TRenderBall::ShadowFor(-9.0f, 1.0f, L, bed);
  EXPECT_FLOAT_EQ(s.scale, 40.0f / 32.0f) << "the scale follows the light over the bed";
  EXPECT_FLOAT_EQ(s.strength, 0.1f);
  EXPECT_TRUE(TRenderBall::ShadowFor(-49.0f, 1.0f, L, bed).drawn) << "1 / 50 is the last drawn";
  EXPECT_FALSE(TRenderBall::ShadowFor(-49.1f, 1.0f, L, bed).drawn);
  // At -40 a second argument of 1 would give 1 / 41, above the 1 / 50 limit; lowering it to 0.8
  // takes the shadow below the limit.
  EXPECT_FALSE(TRenderBall::ShadowFor(-40.0f, 0.8f, L, bed).drawn);
}

TEST(BallPass, DepthRadiusAndTheViewportSquare) {
  // For a ball of radius 1 the outline is set by the tangent from the eye, hence 2.5 * 2.5 - 1 =
  // 5.25 under the root rather than the plain distance. The added 0.5 is a margin in pixels.
  EXPECT_NEAR(BallD3D::ScreenRadius(2.5, 1000.0), 1000.0 / std::sqrt(5.25) + 0.5, 1e-12);
  const double loc[3] = {0.0, 0.0, 2.0}, eye[3] = {0, 0, 0}, z[3] = {0, 0, 1};
  EXPECT_EQ(BallD3D::BallDepth(loc, eye, z), 2.0);
  const double above[3] = {0.0, -3.0, 0.0}, up[3] = {0, 1, 0};
  EXPECT_EQ(BallD3D::BallDepth(above, eye, up), 3.0) << "records keep y downward";
  // A square just left of the screen: right = ceil(cx + r).
  EXPECT_TRUE(BallD3D::SquareOnViewport(-11.0, 50.0, 10.0, 0, 0, 160, 120)) << "right = -1 is still drawn";
  // Here right = -12 + 10 = -2, one pixel beyond the margin that still accepts -1.
  EXPECT_FALSE(BallD3D::SquareOnViewport(-12.0, 50.0, 10.0, 0, 0, 160, 120));
  EXPECT_TRUE(BallD3D::SquareOnViewport(170.0, 50.0, 10.0, 0, 0, 160, 120)) << "left - 1 = 159";
  EXPECT_FALSE(BallD3D::SquareOnViewport(171.0, 50.0, 10.0, 0, 0, 160, 120));
  // The vertical test has the same margin: top - 1 = 131 - 10 - 1 = 120, which is no longer inside
  // a height of 120.
  EXPECT_FALSE(BallD3D::SquareOnViewport(50.0, 131.0, 10.0, 0, 0, 160, 120));
  EXPECT_STREQ(BallD3D::Technique(true, true), "PoolBallSpecularPP");
  EXPECT_STREQ(BallD3D::Technique(true, false), "PoolBallSpecularMap");
  EXPECT_STREQ(BallD3D::Technique(false, true), "PoolBallLQ");
  // The expected ranges fit 100 * shine held between 2 and 20: 0.05 gives 5, 0.01 is raised from 1
  // to 2, and 0.5 is cut from 50 to 20.
  const std::pair<float, float> ranges[] = {{0.05f, 5.0f}, {0.01f, 2.0f}, {0.5f, 20.0f}};
  for (auto [shine, range] : ranges) {
    BallD3D::SetReflectivity(shine);
    EXPECT_FLOAT_EQ(BallD3D::ReflectionRange(), range) << shine;
  }
}

TEST(BallPass, OnlyTheEightNearestNeighboursAreReflected) {
  // The ball states are global, so the whole table is reset first; a ball left by another test
  // could otherwise join the neighbours.
  for (BallDisplayState& b : g_BallStates)
    b = BallDisplayState{{100, 0, 100}, {1, 0, 0, 0}, 0, 0, BALL_OFF_TABLE, 0};
  g_BallStates[0] = {{0, 0, 0}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 0};
  // The nine balls stand at distances 2.2 to 3.8, all within the range of 5, so only the list's
  // limit of eight can drop ball 9.
  for (int j = 1; j <= 9; ++j) g_BallStates[j] = {{0, 0, 2.0 + 0.2 * j}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 0};
  // At 2.5 it would rank between balls 2 (2.4) and 3 (2.6), so counting it would break the order
  // checked below.
  g_BallStates[10] = {{0, 0, 2.5}, {1, 0, 0, 0}, 0, 0, BALL_OFF_TABLE, 0};  // pocketed: never reflected
  BallD3D::Neighbour list[8];
  const int n = BallD3D::GatherNeighbours(0, 16, 5.0f, list);
  ASSERT_EQ(n, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(list[i].ball, i + 1) << "nearest first";
  EXPECT_FLOAT_EQ(list[0].direction[1], 1.0f) << "drawing frame: table z is the second axis";
  // The range is measured between centres: 2.3 takes in ball 1 at 2.2 and leaves out ball 2 at
  // 2.4.
  EXPECT_EQ(BallD3D::GatherNeighbours(0, 16, 2.3f, list), 1);
}

}  // namespace
