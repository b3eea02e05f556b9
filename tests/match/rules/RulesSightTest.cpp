// Sight lines with hand-placed balls on the snooker and pub tables.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "match/rules/SnookerSight.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

struct SightFixture : ::testing::Test {
  MatchWorld world;
  void Use(const char* table, int32_t type) {
    flowtest::LoadTable(table);
    world.StartMatch(type, 2);
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
    world.game->h_Flags = 0;
    world.game->h_GroupOwner = 0;
    world.game->h_Shooter = 0;
  }
  static void Put(int ball, double x, double z) {
    g_BallStates[ball].d_loc[0] = x;
    g_BallStates[ball].d_loc[2] = z;
    g_BallStates[ball].d_status = BALL_AT_REST;
  }
};

TEST_F(SightFixture, BlockersBehindTheCueBallOrExactlyTwoFromTheLineDoNotBlock) {
  Use("VovaRazova", GT_SNOOKER);
  Put(0, 0, 0);
  Put(7, 0, 20);  // the only red
  Put(1, 0, -5);  // behind the cue ball
  EXPECT_FALSE(SnookerSight::IsSnookered(false));
  EXPECT_TRUE(SnookerSight::CanHitBallOnFull(false));

  Put(1, 2.0, 10);  // exactly 2 from the centre line
  EXPECT_TRUE(SnookerSight::CanHitBallOnFull(false));
  EXPECT_TRUE(SnookerSight::IsSnookered(false)) << "it hides one edge, and one edge is a snooker";
  Put(1, 1.999, 10);
  EXPECT_FALSE(SnookerSight::CanHitBallOnFull(false));

  Put(1, 4.5, 10);  // clear of both edges
  EXPECT_FALSE(SnookerSight::IsSnookered(false));
  // Reds are no obstacles while reds are on: another red in the way does not hide.
  Put(1, 30, 30);
  Put(8, 0, 10);
  EXPECT_FALSE(SnookerSight::IsSnookered(false));
}

TEST_F(SightFixture, BallsOnBySnookerPhaseAndPubGroup) {
  Use("VovaRazova", GT_SNOOKER);
  for (int b = 0; b < 22; ++b) Put(b, 0, 0);
  SnookerSight::BallsOn on = SnookerSight::MarkBallsOn(false);
  EXPECT_EQ(on.state[7], 2);
  EXPECT_EQ(on.state[3], 1);
  world.game->h_Flags = 0x8;  // a colour on
  on = SnookerSight::MarkBallsOn(false);
  EXPECT_EQ(on.state[3], 2);
  EXPECT_EQ(on.state[7], 1);
  world.game->h_Flags = 0x100;  // a free ball nominated with the reds on
  world.game->h_CalledPocket = 4;
  on = SnookerSight::MarkBallsOn(false);
  EXPECT_EQ(on.state[4], 2);
  EXPECT_EQ(on.state[3], 1);
  EXPECT_EQ(on.state[9], 2);
  for (int b = 1; b <= 21; ++b) g_BallStates[b].d_status = b >= 3 ? BALL_AT_REST : BALL_OFF_TABLE;
  world.game->h_Flags = 0x10;  // the colours in order
  on = SnookerSight::MarkBallsOn(false);
  EXPECT_EQ(on.state[3], 2);
  EXPECT_EQ(on.state[4], 1);
  EXPECT_EQ(on.state[1], 0);

  Use("EnglishPub", GT_PUB_WORLD);
  for (int b = 0; b < 16; ++b) Put(b, 0, 0);
  on = SnookerSight::MarkBallsOn(false);
  EXPECT_EQ(on.state[12], 2) << "an open table: every ball on";
  world.game->h_GroupOwner = 2;  // the other side owns 1-7
  on = SnookerSight::MarkBallsOn(false);
  EXPECT_EQ(on.state[12], 2);
  EXPECT_EQ(on.state[3], 1);
  EXPECT_EQ(on.state[8], 1);
  for (int b = 9; b <= 15; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  on = SnookerSight::MarkBallsOn(false);
  EXPECT_EQ(on.state[8], 2) << "group cleared: the eight";
}

TEST_F(SightFixture, BallInHandSeesFromAnyPointOfTheD) {
  Use("VovaRazova", GT_SNOOKER);
  const double B = BaulkLineZ(), r = DRadius();
  world.game->h_Flags = SF_BALL_IN_HAND;
  Put(0, 0, B - 5);
  Put(7, 0, 40);
  SnookerSight::Point p;
  EXPECT_FALSE(SnookerSight::IsSnookered(false));
  EXPECT_FALSE(SnookerSight::FindClearCuePosition(&p));
  EXPECT_NEAR(p.x, 0.5 * r, 1e-12) << "the first candidate sees it";
  EXPECT_NEAR(p.z, B, 1e-12);

  // A wall of the six colours across the table hides the red from the whole D.
  for (int c = 1; c <= 6; ++c) Put(c, -7.0 + 2.0 * c, 30);
  EXPECT_TRUE(SnookerSight::IsSnookered(false));
  EXPECT_TRUE(SnookerSight::FindClearCuePosition(&p));

  // The red off to one side can be seen past the wall's end from the far side
  // of the D; the black, just above the baulk line, hides it from the first
  // candidate. The place found sees it.
  Put(7, 8, 40);
  Put(6, 0.5 * r + 0.1 * (8 - 0.5 * r), B + 0.1 * (40 - B));
  ASSERT_TRUE(SnookerSight::IsPointInD({0.5 * r, B}));
  EXPECT_FALSE(SnookerSight::IsSnookered(false));
  ASSERT_FALSE(SnookerSight::FindClearCuePosition(&p));
  EXPECT_TRUE(SnookerSight::IsPointInD(p));
  EXPECT_FALSE(p.x == 0.5 * r && p.z == B);
  world.game->h_Flags = 0;
  // The place found may graze the ball it was built from exactly: a hair to
  // one side of it the red is in sight from the cue ball.
  bool seen = false;
  for (const auto& d : {std::pair{1e-7, 0.0}, {-1e-7, 0.0}, {0.0, 1e-7}, {0.0, -1e-7}}) {
    Put(0, p.x + d.first, p.z + d.second);
    seen = seen || !SnookerSight::IsSnookered(false);
  }
  EXPECT_TRUE(seen) << "from the place found the red is in sight " << p.x << " " << p.z;
  Put(0, 0.5 * r, B);
  EXPECT_TRUE(SnookerSight::IsSnookered(false)) << "but not from the first candidate";

  // Without ball in hand the search answers the cue ball's place.
  ASSERT_FALSE(SnookerSight::FindClearCuePosition(&p));
  EXPECT_EQ(p.x, 0.5 * r);
  EXPECT_FALSE(SnookerSight::IsPointInD({0, B + 0.5}));
  EXPECT_FALSE(SnookerSight::IsPointInD({r + 0.1, B - 0.1}));
  EXPECT_FALSE(SnookerSight::IsPointInAlternateArea({0, 0}));
}

TEST_F(SightFixture, FreeBallSnookersOnlyWithoutANearerColourHidingTheRed) {
  Use("VovaRazova", GT_SNOOKER);
  Put(0, 0, 0);
  Put(7, 0, 30);
  Put(1, 1.5, 20);  // the free ball: hides one edge of the red
  EXPECT_TRUE(SnookerSight::IsSnookeredByFreeBall(1));
  Put(2, 0, 10);  // a nearer colour hiding the red by itself
  EXPECT_FALSE(SnookerSight::IsSnookeredByFreeBall(1));
  Put(2, 0, 25);  // the same colour farther than the free ball does not count
  EXPECT_TRUE(SnookerSight::IsSnookeredByFreeBall(1));
  Put(1, 10, 20);  // the free ball hides nothing
  EXPECT_FALSE(SnookerSight::IsSnookeredByFreeBall(1));
}

// The other games ask the computer opponent's geometry (shown with it in the
// program's tests); without one nobody is snookered.
TEST_F(SightFixture, OtherGamesWithoutTheOpponentsGeometryAreNeverSnookered) {
  Use("HardTimes", GT_NINE_BALL);
  Put(0, 0, 0);
  Put(1, 0, 10);
  Put(2, 0, 20);
  EXPECT_FALSE(SnookerSight::IsSnookered(false));
}

// The D search against a dense scan of the D: whenever some place of the D
// sees a red robustly (a hair around it too), the search finds a place, and
// the place it finds sees the red.
TEST_F(SightFixture, TheDSearchAgreesWithAScanOfTheD) {
  Use("VovaRazova", GT_SNOOKER);
  const double B = BaulkLineZ(), r = DRadius();
  int seen = 0, hidden = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    RandomSeed(seed);
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
    // Six colours scattered between the D and the red, the red beyond them.
    for (int c = 1; c <= 6; ++c) Put(c, (RandomFloat() - 0.5) * 16.0, B + 4.0 + RandomFloat() * 14.0);
    Put(7, (RandomFloat() - 0.5) * 20.0, B + 22.0 + RandomFloat() * 10.0);
    auto seesFrom = [&](double x, double z) {
      for (int b = 1; b <= 7; ++b) {
        const double dx = g_BallStates[b].d_loc[0] - x, dz = g_BallStates[b].d_loc[2] - z;
        if (dx * dx + dz * dz < 4.0) return false;
      }
      world.game->h_Flags = 0;
      Put(0, x, z);
      return !SnookerSight::IsSnookered(false);
    };
    bool scanSees = false;
    for (int i = 0; i <= 60 && !scanSees; ++i)
      for (int j = 0; j <= 30 && !scanSees; ++j) {
        const double x = -r + 2.0 * r * i / 60.0, z = B - r * j / 30.0;
        if (!SnookerSight::IsPointInD({x, z}) || !SnookerSight::IsPointInD({x + 1e-3, z - 1e-3}) ||
            !SnookerSight::IsPointInD({x - 1e-3, z - 1e-3}))
          continue;
        scanSees = seesFrom(x, z) && seesFrom(x + 1e-3, z) && seesFrom(x - 1e-3, z) && seesFrom(x, z - 1e-3);
      }
    world.game->h_Flags = SF_BALL_IN_HAND;
    SnookerSight::Point p;
    const bool none = SnookerSight::FindClearCuePosition(&p);
    if (scanSees) {
      EXPECT_FALSE(none) << "seed " << seed << ": a place of the D sees the red";
    }
    if (!none) {
      EXPECT_TRUE(SnookerSight::IsPointInD(p)) << seed;
      bool ok = false;
      for (const auto& d : {std::pair{0.0, 0.0}, {1e-7, 0.0}, {-1e-7, 0.0}, {0.0, 1e-7}, {0.0, -1e-7}})
        ok = ok || seesFrom(p.x + d.first, p.z + d.second);
      EXPECT_TRUE(ok) << "seed " << seed << ": the place found sees the red " << p.x << " " << p.z;
    }
    (none ? hidden : seen)++;
  }
  EXPECT_GT(seen, 0);
  EXPECT_GT(hidden, 0) << "the layouts include real snookers";
}

}  // namespace
