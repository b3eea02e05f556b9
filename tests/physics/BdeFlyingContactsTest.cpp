// Contact times of flying balls against the bed level, planes and walls,
// checked against the parabola of flight.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bdetest;

namespace {

const double G = (double)(float)kGravity;

// The first contact of ball b; its object through `hit`.
double Search(BDEEvent& b, int flags, const BDEObject** hit) {
  BDEPendingItem cand{BDE_TIME_UNKNOWN, nullptr, 0, 0, 0, 0};
  bde::SearchContext ctx{&b, &cand, flags, 0, 0.0, 0.0, 0.0};
  bde::flying_object_search(ctx);
  *hit = cand.object;
  return cand.time;
}

}  // namespace

TEST(BdeFlyingContacts, BedLevel) {
  Table t;
  ASSERT_EQ(t.Install(BDE_EV_MINIMAL_LIST), BDE_OK);
  const struct {
    double y, vy, expected;
  } cases[] = {
      {0.0, 5.0, 0.0},                        // at the bed moving down: now
      {0.0, -5.0, 10.0 / G},                  // moving up: back down after 2 vy / G
      {-10.0, 0.0, std::sqrt(20.0 / G)},      // dropped from 10 radii
      {-10.0, -4.0, (4.0 + std::sqrt(16.0 + 20.0 * G)) / G},
  };
  for (const auto& c : cases) {
    BDEEvent b = FlyingBall(0, c.y, 0, 3.0, c.vy, 0);
    const BDEObject* hit = nullptr;
    const double time = Search(b, bde::CTX_MINIMAL, &hit);
    EXPECT_EQ(hit, &t.bed) << c.y << " " << c.vy;
    EXPECT_NEAR(time, c.expected, 1e-9) << c.y << " " << c.vy;
  }
  // The full search finds the same landing on the bed plane.
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEEvent b = FlyingBall(0, -10.0, 0, 3.0, -4.0, 0);
  const BDEObject* hit = nullptr;
  EXPECT_NEAR(Search(b, 0, &hit), (4.0 + std::sqrt(16.0 + 20.0 * G)) / G, 1e-9);
  EXPECT_EQ(hit, &t.bed);
}

TEST(BdeFlyingContacts, InclinedPlaneOnlyWhereTheBallApproaches) {
  Table t;
  const double nl = std::hypot(1.0, 0.5);
  double g[BDE_GEOMETRY_DOUBLES] = {50, 0, 0, -1.0 / nl, -0.5 / nl, 0};
  BDEObject ramp = Table::Obj(0, &t.cushion, 8, 0, BDE_SHAPE_PLANE, g);
  t.full.push_back(&ramp);
  ASSERT_EQ(t.Install(), BDE_OK);
  // Thrown up and along +x towards the plane facing -x and up.
  const double x0 = 30, y0 = -3, vx = 40, vy = -150;
  BDEEvent b = FlyingBall(x0, y0, 0, vx, vy, 0);
  auto clearance = [&](double s) {
    const double x = x0 + vx * s, y = y0 + vy * s + G / 2 * s * s;
    return (x - g[0]) * g[3] + (y - g[1]) * g[4] - 1.0;
  };
  // The first time the clearance reaches 0, by bisection on a fine scan.
  double lo = 0, hi = 0;
  for (double s = 0; s < 2.0; s += 1e-4)
    if (clearance(s) <= 0.0) {
      hi = s;
      lo = s - 1e-4;
      break;
    }
  ASSERT_GT(hi, 0.0);
  for (int i = 0; i < 60; ++i) (clearance((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
  const BDEObject* hit = nullptr;
  const double time = Search(b, 0, &hit);
  ASSERT_EQ(hit, &ramp);
  EXPECT_NEAR(time, hi, 1e-7);
  // Started inside the ramp and rising out of it: leaving through the plane is
  // no contact; falling back onto it is.
  const double ax = 60, ay = -10, avx = -5, avy = -120;
  BDEEvent away = FlyingBall(ax, ay, 0, avx, avy, 0);
  const double w0 = (ax - g[0]) * g[3] + ay * g[4] - 1.0, w1 = avx * g[3] + avy * g[4], gq = G / 2 * g[4];
  ASSERT_LT(w0, 0.0);
  const double r = std::sqrt(w1 * w1 - 4 * w0 * gq);
  const double leave = (-w1 + r) / (2 * gq), back = (-w1 - r) / (2 * gq);
  ASSERT_GT(leave, 0.0);
  ASSERT_GT(back, leave);
  EXPECT_NEAR(Search(away, 0, &hit), back, 1e-9);
  EXPECT_EQ(hit, &ramp);
}

TEST(BdeFlyingContacts, InsideOfAWallIsMetAgainOnTheWayBack) {
  Table t;
  // A vertical cylinder seen from inside, radius 10 around (0, 0).
  double g[BDE_GEOMETRY_DOUBLES] = {0, -50, 0, 0, 50, 0, 10};
  BDEObject wall = Table::Obj(0, &t.cushion, 8, 0, BDE_SHAPE_CYLINDER_INSIDE, g);
  t.full.push_back(&wall);
  ASSERT_EQ(t.Install(), BDE_OK);
  // Touching the wall and moving inwards: it comes back to the wall when
  // |offset + V t| = 9 again, t = -2 (offset . V)/|V|^2.
  BDEEvent b = FlyingBall(9, 0, 0, -50, -60, 30);
  const BDEObject* hit = nullptr;
  const double time = Search(b, 0, &hit);
  EXPECT_EQ(hit, &wall);
  EXPECT_NEAR(time, 900.0 / 3400.0, 1e-9);
  // Moving outwards while touching: now.
  BDEEvent out = FlyingBall(9, 0, 0, 20, -60, 0);
  EXPECT_EQ(Search(out, 0, &hit), 0.0);
  EXPECT_EQ(hit, &wall);
}
