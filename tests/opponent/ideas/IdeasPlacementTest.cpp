// Snooker's ball-in-hand placements in the D with stubs for the game's
// placement check and placement point: refused points are never offered, a
// ball on a point takes it away, and when every point is refused the game's
// own point, or else a point of the D, is the placement.
#include <gtest/gtest.h>

#include <cmath>

#include "opponent/ideas/Ideas.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

int RefuseRightHalf(const Vec2& p) { return p.x > 0.0 ? 1 : 0; }
int RefuseAll(const Vec2&) { return 1; }
int GamePoint(Vec2* out) {
  *out = {1.5, -27.0};
  return 0;
}
int NoGamePoint(Vec2*) { return 1; }

class IdeasPlacement : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    // The D: 23 points on a half circle of radius 6 behind the baulk line.
    for (int i = 0; i < kSnookerDPoints; ++i) {
      const double a = M_PI * i / (kSnookerDPoints - 1);
      g_SnookerDPoints[i] = {6.0 * std::cos(a), -25.0 - 6.0 * std::sin(a)};
    }
    geo.SetBall(0, 0, -30);
    geo.SetBall(7, 8, 30);  // a red with open pockets
    geo.SetBall(8, -6, 20);
    geo.ComputeAllPocketWindows();
    snap.gameType = 15;
    snap.ballCount = 22;
    snap.shotFlags = SNAP_BALL_IN_HAND;
    profile.ideas = CHAMPION_PLAYER_SHOT_IDEAS;
  }
  void TearDown() override { Ideas::SetPlacementCallbacks(nullptr, nullptr); }
  static bool InTheD(const Vec2& p) {
    for (const Vec2& q : g_SnookerDPoints)
      if (q.x == p.x && q.y == p.y) return true;
    return false;
  }
  GameSnapshot snap;
  OpponentProfile profile;
};

TEST_F(IdeasPlacement, SnookerPlacementsInTheDWithTheGamesCheck) {
  const struct {
    const char* name;
    PlacementCheckFn check;
    PlacementPointFn point;
    bool gamePoint;  // the one placement is the game's own point
  } cases[] = {
      {"the check refuses the right half", RefuseRightHalf, NoGamePoint, false},
      {"every point refused: the game's point", RefuseAll, GamePoint, true},
      {"every point refused, no game point: a point of the D", RefuseAll, NoGamePoint, false},
  };
  // No colour has a pot from the D: the last case falls back on its first point.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ideas::SetPlacementCallbacks(c.check, c.point);
    Ideas ideas(&geo, 1024);
    const int32_t n = ideas.BuildPlacements(profile, snap);
    ASSERT_GE(n, 1);
    EXPECT_LE(n, 2) << "the best and the second";
    for (int32_t i = 0; i < n; ++i) {
      const Vec2 p = ideas.Placement(i);
      if (c.gamePoint) {
        EXPECT_EQ(n, 1);
        EXPECT_VEC_NEAR(p, (Vec2{1.5, -27.0}), 0.0);
        continue;
      }
      EXPECT_TRUE(InTheD(p)) << p.x << ", " << p.y;
      if (c.check == RefuseRightHalf) {
        EXPECT_LE(p.x, 0.0) << "a refused point";
      } else {
        EXPECT_EQ(n, 1);
        EXPECT_VEC_NEAR(p, g_SnookerDPoints[0], 0.0);
      }
    }
  }
}

// A ball lying on a point of the D (within a distance whose square is below 5)
// takes that point out of the list, even when every other one is refused.
TEST_F(IdeasPlacement, ABallOnAPointOfTheDTakesItAway) {
  const Vec2 taken = g_SnookerDPoints[11];
  geo.SetBall(9, taken.x + 1.5, taken.y + 1.5);  // 2.12 away
  geo.ComputeAllPocketWindows();
  for (PlacementCheckFn check : {static_cast<PlacementCheckFn>(nullptr), RefuseAll}) {
    Ideas::SetPlacementCallbacks(check, NoGamePoint);
    Ideas ideas(&geo, 1024);
    const int32_t n = ideas.BuildPlacements(profile, snap);
    ASSERT_GE(n, 1);
    for (int32_t i = 0; i < n; ++i) {
      const Vec2 p = ideas.Placement(i);
      EXPECT_GE((p.x - geo.Ball(9).x) * (p.x - geo.Ball(9).x) + (p.y - geo.Ball(9).y) * (p.y - geo.Ball(9).y),
                5.0);
    }
  }
}

// 8-Ball Pub Old #2 with a ball near every kitchen point: the one placement is
// the free point of the head string nearest its middle (whole radii out).
TEST_F(IdeasPlacement, PubKitchenFullGivesTheFirstFreePointOfTheHeadString) {
  for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
  geo.SetBall(0, 0, -40);
  Ideas ideas(&geo, 64);
  for (int32_t i = 0; i < 11; ++i) {
    Vec2 p;
    ideas.KitchenPoint(i, &p);
    geo.SetBall(1 + i, p.x + 0.5, p.y);
  }
  geo.ComputeAllPocketWindows();
  GameSnapshot s;
  s.gameType = 20;
  s.ballCount = 16;
  s.shotFlags = SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN;
  const auto free = [&](const Vec2& p) {
    for (int b = 1; b <= 15; ++b)
      if (geo.OnTable(b) &&
          (p.x - geo.Ball(b).x) * (p.x - geo.Ball(b).x) + (p.y - geo.Ball(b).y) * (p.y - geo.Ball(b).y) < 5.0)
        return false;
    return true;
  };
  ASSERT_EQ(ideas.BuildPlacements(profile, s), 1);
  const Vec2 p = ideas.Placement(0);
  EXPECT_EQ(p.y, -kL / 2);
  EXPECT_TRUE(free(p));
  EXPECT_EQ(p.x, std::round(p.x));
  for (double x = 0; x < std::fabs(p.x); x += 1.0) {
    EXPECT_FALSE(free({x, -kL / 2})) << x;
    EXPECT_FALSE(free({-x, -kL / 2})) << -x;
  }
}

}  // namespace
