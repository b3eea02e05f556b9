// Window narrowing, path tests and the pocket windows with their exclusion
// and adjustment rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "opponent/geometry/GeometryMath.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

// The window from 30 degrees right of +z to 30 degrees left of it.
Window Wide() { return {Dir(Deg(-30)), Dir(Deg(30))}; }

Vec2 AimPoint(int pocket, int which) {
  const double* r = Geometry::Tables().pocketAim[pocket];
  return {r[2 * which], r[2 * which + 1]};
}

}  // namespace

// An obstacle at angle a and distance r shadows a +- asin(2 / r).
TEST_F(GeometryTest, NarrowWindowCases) {
  const double h20 = std::asin(2.0 / 20.0);
  struct Case {
    const char* what;
    double angle, distance;
    int result;
    double first, second;  // the window's limits afterwards, radians
  } cases[] = {
      {"beyond the second limit", Deg(50), 20, 0, Deg(-30), Deg(30)},
      {"before the first limit", Deg(-50), 20, 0, Deg(-30), Deg(30)},
      {"wholly inside: the part towards the second limit stays", 0, 20, 1, h20, Deg(30)},
      {"over the second limit", Deg(30), 20, 1, Deg(-30), Deg(30) - h20},
      {"over the first limit", Deg(-30), 20, 1, Deg(-30) + h20, Deg(30)},
      {"covering", 0, 2.5, 2, Deg(-30), Deg(30)},
      {"closer than two radii: a half-plane", 0, 1.5, 2, Deg(-30), Deg(30)},
  };
  for (const Case& c : cases) {
    Window w = Wide();
    EXPECT_EQ(geo.NarrowWindow(c.distance * Dir(c.angle), &w), c.result) << c.what;
    EXPECT_NEAR(AngleOf(w.first), c.first, 1e-12) << c.what;
    EXPECT_NEAR(AngleOf(w.second), c.second, 1e-12) << c.what;
  }
}

TEST_F(GeometryTest, PathBlockedStopsAtAFullCoverOrCollectsEveryBlocker) {
  geo.SetBall(0, 0, -20);
  geo.SetBall(1, 0, 20);
  geo.SetBall(2, 0.3, 0);    // squarely in the way
  geo.SetBall(3, -0.2, 10);  // also in the way
  geo.SetBall(4, 0, -25);    // behind the start
  geo.SetBall(5, 0, 23);     // beyond the target
  geo.SetBall(6, 5, 0);      // clear to the side
  Window w;
  EXPECT_EQ(geo.GetHitLimits(0, 1, &w), 1);
  geo.SetCollectBlockers(true);
  EXPECT_EQ(geo.GetHitLimits(0, 1, &w), 1);
  ASSERT_EQ(geo.BlockerCount(), 2);
  EXPECT_EQ(geo.Blockers()[0], 2);
  EXPECT_EQ(geo.Blockers()[1], 3);
  // Narrowed only: listed, not blocked.
  geo.RemoveBall(2);
  geo.SetBall(3, 2.2, 0);
  EXPECT_EQ(geo.GetHitLimits(0, 1, &w), 0);
  EXPECT_EQ(geo.BlockerCount(), 1);
  geo.SetCollectBlockers(false);
  // The hit window grazes the target from either side.
  geo.RemoveBall(3);
  EXPECT_EQ(geo.GetHitLimits(0, 1, &w), 0);
  EXPECT_NEAR(AngleOf(w.first), -std::asin(2.0 / 40.0), 1e-12);
  EXPECT_NEAR(AngleOf(w.second), std::asin(2.0 / 40.0), 1e-12);
}

// A ball mirrored in a cushion's ball-centre line blocks the leg after it.
TEST_F(GeometryTest, MirroredPathAndNarrowingByBalls) {
  geo.SetBall(0, 20, -10);
  geo.SetBall(1, 20, 10);
  geo.SetBall(2, 28, 0);  // its image in the +x line (x = 24) lies at x = 20
  Window w = {Unit(Vec2({0.1, 1})), Unit(Vec2({-0.1, 1}))};
  EXPECT_EQ(geo.IsPathBlockedMirrored(CUSHION_NONE, 0, 1, &w), 0);
  w = {Unit(Vec2({0.1, 1})), Unit(Vec2({-0.1, 1}))};
  EXPECT_EQ(geo.IsPathBlockedMirrored(CUSHION_RIGHT, 0, 1, &w), 1);
  // Narrowing by balls has no distance limit and repeats in the mirror.
  geo.RemoveBall(1);
  geo.SetBall(2, 20, 45);
  w = {Unit(Vec2({0.01, 1})), Unit(Vec2({-0.01, 1}))};
  EXPECT_EQ(geo.NarrowWindowByBalls(0, CUSHION_NONE, &w), 1);
  geo.SetBall(2, 28, 30);
  w = {Unit(Vec2({0.01, 1})), Unit(Vec2({-0.01, 1}))};
  EXPECT_EQ(geo.NarrowWindowByBalls(0, CUSHION_NONE, &w), 0);
  EXPECT_EQ(geo.NarrowWindowByBalls(0, CUSHION_RIGHT, &w), 1);
}

TEST_F(GeometryTest, PocketExclusionRules) {
  Window w;
  int32_t code;
  struct Case {
    double x, z;
    int pocket, excluded;
  } cases[] = {
      {kW - 2, 0, 0, 1}, {kW - 2, 0, 2, 1}, {kW - 2.1, 0, 0, 0}, {2 - kW, 5, 1, 1},
      {2 - kW, 5, 3, 1}, {-21, 10, 4, 1},  // 4 off the -x cushion, 10 along: |z| / 2 = 5 > 4
      {-21, 7, 4, 0},    {-21.5, 8, 4, 1},  {-21.5, -8, 4, 0},  // the rule takes z >= 8 or z < -8
      {21, 10, 5, 1},    {21, 10, 4, 0},    {-20, 10, 5, 0},     {24.5, 0, 0, 0},  // outside the playing area
                                                                                   // no rule applies
  };
  for (const Case& c : cases) {
    geo.SetBall(1, c.x, c.z);
    EXPECT_EQ(geo.WindowToPocket(1, c.pocket, &w, &code), c.excluded)
        << c.x << "," << c.z << " p" << c.pocket;
  }
}

TEST_F(GeometryTest, PoolCornerAdjustments) {
  Window w;
  int32_t code = -1;
  const Vec2 A0 = AimPoint(0, 0), B0 = AimPoint(0, 1), E0 = AimPoint(0, 2), F0 = AimPoint(0, 3);
  // Steeper than 45 degrees and off the -x rail: the first limit uses E (mirror in cushion 1).
  geo.SetBall(1, -22, -20);
  ASSERT_EQ(geo.WindowToPocket(1, 0, &w, &code), 0);
  EXPECT_EQ(code, CUSHION_LEFT);
  EXPECT_VEC_NEAR(w.first, Unit(E0 - geo.Ball(1)), 1e-12);
  EXPECT_VEC_NEAR(w.second, Unit(B0 - geo.Ball(1)), 1e-12);
  // Flatter: the second limit uses F (mirror in cushion 3).
  geo.SetBall(1, -5, -45);
  ASSERT_EQ(geo.WindowToPocket(1, 0, &w, &code), 0);
  EXPECT_EQ(code, CUSHION_HEAD);
  EXPECT_VEC_NEAR(w.first, Unit(A0 - geo.Ball(1)), 1e-12);
  EXPECT_VEC_NEAR(w.second, Unit(F0 - geo.Ball(1)), 1e-12);
  // Frozen to the -x rail: no replacement, the plain jaws.
  geo.SetBall(1, -23.8, -20);
  ASSERT_EQ(geo.WindowToPocket(1, 0, &w, &code), 0);
  EXPECT_EQ(code, CUSHION_NONE);
  EXPECT_VEC_NEAR(w.first, Unit(A0 - geo.Ball(1)), 1e-12);
  // Beyond the -x limit: the window as if the ball stood on it.
  geo.SetBall(1, -24.5, -20);
  ASSERT_EQ(geo.WindowToPocket(1, 0, &w, &code), 0);
  EXPECT_VEC_NEAR(w.first, Unit(A0 - Vec2({-24, -20})), 1e-12);
  EXPECT_VEC_NEAR(w.second, Unit(B0 - Vec2({-24, -20})), 1e-12);
  // Past the jaws on both axes: both limits replaced, no cushion.
  geo.SetBall(1, -23.9, -48.5);
  ASSERT_EQ(geo.WindowToPocket(1, 0, &w, &code), 0);
  EXPECT_EQ(code, CUSHION_NONE);
  EXPECT_VEC_NEAR(w.first, Unit(E0 - geo.Ball(1)), 1e-12);
  EXPECT_VEC_NEAR(w.second, Unit(F0 - geo.Ball(1)), 1e-12);
}

TEST_F(GeometryTest, SidePocketAdjustmentsAndOtherKinds) {
  Window w;
  int32_t code = -1;
  // Pool: a ball well below the side pocket aims past the near jaw at E.
  geo.SetBall(1, -22, -5);
  ASSERT_EQ(geo.WindowToPocket(1, 4, &w, &code), 0);
  EXPECT_EQ(code, CUSHION_NONE);
  EXPECT_VEC_NEAR(w.first, Unit(AimPoint(4, 2) - geo.Ball(1)), 1e-12);
  // Straight across: the plain jaws, an open window.
  geo.SetBall(1, 0, 0);
  ASSERT_EQ(geo.WindowToPocket(1, 4, &w, &code), 0);
  EXPECT_VEC_NEAR(w.first, Unit(AimPoint(4, 0)), 1e-12);
  EXPECT_GT(Cross(w.first, w.second), 0.0);
  // Snooker corners take no single replacement, only both past a limit.
  Geometry s;
  s.SetupTableGeometry(SnookerValues());
  s.SetBall(1, -22, -20);
  ASSERT_EQ(s.WindowToPocket(1, 0, &w, &code), 0);
  EXPECT_EQ(code, CUSHION_NONE);
  EXPECT_VEC_NEAR(w.first, Unit(AimPoint(0, 0) - s.Ball(1)), 1e-12);
  s.SetBall(1, -24.2, -30);
  ASSERT_EQ(s.WindowToPocket(1, 0, &w, &code), 0);
  EXPECT_VEC_NEAR(w.first, Unit(AimPoint(0, 2) - s.Ball(1)), 1e-12);
  EXPECT_VEC_NEAR(w.second, Unit(AimPoint(0, 3) - s.Ball(1)), 1e-12);
}

TEST_F(GeometryTest, ComputePocketWindowsClosesBlockedPockets) {
  geo.SetBall(1, 0, 40);
  geo.ComputePocketWindows(1);
  EXPECT_EQ(geo.PocketClosedMask(1), 0);  // every pocket open on an empty table
  // A ball just off the line to pocket 3 closes it only.
  const Vec2 to3 = Unit(Vec2({kW + 1.5, kL + 1.5}) - Vec2({0, 40}));
  const Vec2 p = Vec2({0, 40}) + 3.0 * to3;
  geo.SetBall(2, p.x, p.y);
  geo.ComputePocketWindows(1);
  EXPECT_EQ(geo.PocketClosedMask(1), 1 << 3);
  geo.RemoveBall(1);
  geo.ComputePocketWindows(1);
  EXPECT_EQ(geo.PocketClosedMask(1), 63);
}

namespace {

// The narrowing as the unit shadow edges give it, test by test.
int NarrowOnUnitShadow(const Vec2& r, Window* w) {
  Vec2 P, Q;
  geo::Shadow(r, 2.0, &P, &Q);
  if (geo::Cross(w->second, Q) >= 0.0) return 0;
  if (geo::Cross(P, w->first) >= 0.0) return 0;
  if (geo::Cross(w->second, P) < 0.0) {
    w->first = P;
    return 1;
  }
  if (geo::Cross(Q, w->first) > 0.0) return 2;
  w->second = Q;
  return 1;
}

}  // namespace

// Obstacles all round a window and at every distance, and shadows whose edge
// is exactly a limit of the window: the quick passes never change an answer.
TEST_F(GeometryTest, NarrowingAgreesWithTheUnitShadowToTheBit) {
  std::vector<std::pair<Vec2, Window>> cases;
  for (int a = -180; a < 180; a += 3)
    for (double d : {1.0, 2.0, 2.01, 2.5, 4.0, 9.0, 30.0, 80.0})
      cases.push_back({d * Dir(Deg(a + 0.37)), Wide()});
  for (double d : {2.2, 7.0, 40.0}) {
    const Vec2 r = d * Dir(Deg(12.0));
    Vec2 P, Q;
    geo::Shadow(r, 2.0, &P, &Q);
    cases.push_back({r, Window{Dir(Deg(-40)), Q}});  // the shadow starts at the second limit
    cases.push_back({r, Window{P, Dir(Deg(70))}});   // ... and ends at the first
  }
  for (const auto& [r, window] : cases) {
    Window fast = window, unit = window;
    const int expected = NarrowOnUnitShadow(r, &unit);
    EXPECT_EQ(geo.NarrowWindow(r, &fast), expected) << r.x << ", " << r.y;
    EXPECT_EQ(std::memcmp(&fast, &unit, sizeof(Window)), 0) << r.x << ", " << r.y;
  }
}

// A memo of the whole table's pocket windows answers as a computation does:
// after another ball's windows were computed on a changed table, after the
// cue ball moved (it never narrows a pocket window) and after an object ball
// moved (computed afresh); a closed pocket's record is left as it was.
TEST_F(GeometryTest, APocketWindowMemoAnswersAsAComputation) {
  const Vec2 at[] = {{0, 40}, {3, 43}, {-20, -10}, {10, 0}, {-24, 48}, {22, -30}};
  for (int b = 0; b < 6; ++b) geo.SetBall(b + 1, at[b].x, at[b].y);
  geo.SetBall(0, 5, -20);
  PocketWindowMemo memo;
  Geometry plain;
  const auto same = [&](const char* when) {
    plain = geo;
    plain.ComputeAllPocketWindows();
    geo.ComputeAllPocketWindows(&memo);
    for (int b = 1; b < kGeometryBalls; ++b) {
      EXPECT_EQ(geo.PocketClosedMask(b), plain.PocketClosedMask(b)) << when << " ball " << b;
      for (int k = 0; k < POCKET_COUNT; ++k)
        EXPECT_EQ(std::memcmp(&geo.PocketWindow(b, k), &plain.PocketWindow(b, k), sizeof(Window)), 0)
            << when << " ball " << b << " pocket " << k;
    }
  };
  same("first");
  ASSERT_NE(geo.PocketClosedMask(1), 0);  // the layout closes some pocket
  // Ball 1 alone on an emptied table: its windows and mask change.
  Geometry alone = geo;
  for (int b = 2; b <= 6; ++b) alone.RemoveBall(b);
  alone.ComputePocketWindows(1);
  geo.CopyPocketWindows(alone);
  same("after one ball's windows changed");
  geo.SetBall(0, -12, 30);
  same("after the cue ball moved");
  geo.SetBall(2, 8, 40);
  same("after an object ball moved");
}
