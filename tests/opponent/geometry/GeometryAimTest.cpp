// Ghost-ball aiming, hit limits, free distances and the speed formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

TEST_F(GeometryTest, ContactPointAndContactDistanceOnHitAndMiss) {
  struct Case {
    Vec2 target;
    Vec2 contact;
    double distance;
  } cases[] = {
      {{0, 10}, {0, 8}, 8.0},                                    // full ball
      {{1, 10}, {0, 10 - std::sqrt(3.0)}, 10 - std::sqrt(3.0)},  // half of the contact circle off
      {{5, 10}, {0, 10}, 10.0},                                  // a miss: the closest approach
  };
  for (const Case& c : cases) {
    Vec2 out;
    Geometry::ContactPoint({0, 0}, c.target, {0, 1}, &out);
    EXPECT_VEC_NEAR(out, c.contact, 1e-12);
    geo.SetBall(1, c.target.x, c.target.y);
    ShotIdea idea;
    idea.objectBall = 1;
    idea.cueBallPosition = {0, 0};
    PlannedStroke stroke;
    stroke.aimX = 0;
    stroke.aimY = 1;
    const double d = geo.ContactDistance(stroke, idea);
    EXPECT_FALSE(std::isnan(d));
    EXPECT_NEAR(d, c.distance, 1e-12);
  }
}

// The ghost ball sits two radii behind the object ball, opposite its travel;
// the cut value is the cosine between the cue line and the pocket line.
TEST_F(GeometryTest, GhostAimWindowAndCut) {
  geo.SetBall(0, -10, 0);
  geo.SetBall(1, 0, 10);
  const Window pocket{Dir(Deg(-1)), Dir(Deg(1))};  // towards +z
  Window aim;
  Vec2 od;
  double cut = 0;
  const Vec2 toBall = Unit(geo.Ball(1) - geo.Ball(0));
  ASSERT_EQ(geo.CueAimWindow(1, pocket, toBall, &cut, &aim, &od), 0);
  EXPECT_NEAR(cut, Dot(toBall, Unit(pocket.first + pocket.second)) * std::cos(Deg(1)), 1e-12);
  EXPECT_VEC_NEAR(od, Vec2({0, 1}), 1e-12);
  const Vec2 ghostS = geo.Ball(1) - 2.0 * pocket.second, ghostF = geo.Ball(1) - 2.0 * pocket.first;
  EXPECT_VEC_NEAR(aim.first, Unit(ghostS - geo.Ball(0)), 1e-12);
  EXPECT_VEC_NEAR(aim.second, Unit(ghostF - geo.Ball(0)), 1e-12);
  EXPECT_GT(Cross(aim.first, aim.second), 0.0);
  // The object ball's direction from the window's middle: along the line of centres at contact.
  geo.ObjectBallDirection(0, 1, aim, &od);
  EXPECT_NEAR(Dot(od, Vec2({0, 1})), 1.0, 1e-5);
  // Behind the cue ball's line: impossible.
  EXPECT_EQ(geo.CueAimWindow(1, {Dir(Deg(179)), Dir(Deg(181))}, toBall, &cut, &aim, &od), 1);
  EXPECT_LT(cut, 0.0);
  // A ball on the cue ball's way to the ghost point blocks it.
  geo.SetBall(2, -5, 4.2);
  EXPECT_EQ(geo.CueAimWindow(1, pocket, toBall, &cut, &aim, &od), 1);
}

TEST_F(GeometryTest, GhostPointsAreClampedOntoTheTable) {
  geo.SetBall(1, kXMax - 0.5, 0);
  Vec2 p = geo.Ball(1) + Vec2({2, 0}), q = geo.Ball(1) + Vec2({1.8, -0.8});
  geo.ClampGhostPoints(1, &p, &q);
  for (const Vec2& g : {p, q}) {
    EXPECT_DOUBLE_EQ(g.x, kXMax + 0.05);
    EXPECT_NEAR(Len(g - geo.Ball(1)), 2.0, 1e-12);
  }
  EXPECT_GT(p.y, 0.0);  // no side to keep: the +z root
  EXPECT_LT(q.y, 0.0);  // it was below the ball
}

// Three open pockets pass; the records hold the widest and the second widest.
TEST_F(GeometryTest, BestPocketsForBallKeepsTheTwoWidest) {
  // Found narrowest, middle, widest and middle, narrowest, widest.
  for (double z : {3.0, -3.0}) {
    geo.SetBall(0, -10, 0);
    geo.SetBall(1, 15, z);
    geo.ComputePocketWindows(1);
    double scores[6];
    int passing = 0;
    for (int k = 0; k < 6; ++k) {
      scores[k] = 1000;
      if (!geo.PocketOpen(1, k)) continue;
      double cut;
      Window aim;
      Vec2 od;
      if (geo.CueAimWindow(1, geo.PocketWindow(1, k), Unit(geo.Ball(1) - geo.Ball(0)), &cut, &aim, &od) ==
          0) {
        scores[k] = Dot(aim.first, aim.second);
        ++passing;
      }
    }
    ASSERT_EQ(passing, 3);
    int best = 0, second = -1;
    for (int k = 1; k < 6; ++k)
      if (scores[k] < scores[best]) best = k;
    for (int k = 0; k < 6; ++k)
      if (k != best && (second < 0 || scores[k] < scores[second])) second = k;
    EXPECT_EQ(best, 5);
    NextShot b, s;
    ASSERT_EQ(geo.BestPocketsForBall(1, &b, &s), 0);
    EXPECT_EQ(b.pocket, best);
    EXPECT_EQ(s.pocket, second);
    EXPECT_DOUBLE_EQ(b.score, scores[best]);
    EXPECT_DOUBLE_EQ(s.score, scores[second]);
    EXPECT_EQ(b.firstBall, 1);
  }
  NextShot b, s;

  // With one pocket passing, the second record stays empty.
  geo.SetBall(1, -20, 45);
  const Vec2 to3 = Unit(Vec2({kW + 1.5, kL + 1.5}) - geo.Ball(1));
  const Vec2 blocker = geo.Ball(1) + 4.0 * to3;
  geo.SetBall(2, blocker.x, blocker.y);
  geo.SetBall(0, -20, 0);
  geo.ComputePocketWindows(1);
  ASSERT_EQ(geo.BestPocketsForBall(1, &b, &s), 0);
  EXPECT_EQ(b.pocket, 2);
  EXPECT_EQ(s.score, 1000.0);
  // None at all.
  geo.RemoveBall(1);
  geo.ComputePocketWindows(1);
  EXPECT_EQ(geo.BestPocketsForBall(1, &b, &s), 1);
  EXPECT_EQ(b.score, 1000.0);
}

TEST_F(GeometryTest, FirstBallInDirectionAndGhostBallPosition) {
  geo.SetBall(0, 0, 0);
  geo.SetBall(3, 0, 20);
  geo.SetBall(5, 0.5, 10);
  geo.SetBall(7, -20, 0);  // as far as ball 3
  int32_t list[3] = {3, 7, 5};
  EXPECT_EQ(geo.FirstBallInDirection(list, 3, {0, 1}), 5);
  EXPECT_EQ(list[0], 5);  // sorted nearest first, equal distances in order
  EXPECT_EQ(list[1], 3);
  EXPECT_EQ(list[2], 7);
  EXPECT_EQ(geo.FirstBallInDirection(list, 3, {-1, 0}), 7);
  EXPECT_EQ(geo.FirstBallInDirection(list, 3, {1, 0}), -1);

  // The ghost point of the pocket best along the aim, two radii off the ball.
  geo.RemoveBall(3);
  geo.RemoveBall(7);
  geo.ComputePocketWindows(5);
  int32_t one[1] = {5};
  Vec2 g;
  ASSERT_EQ(geo.FindGhostBallPosition(one, 1, {0, 1}, &g), 1);
  EXPECT_NEAR(Len(g - geo.Ball(5)), 2.0, 1e-12);
  // Overlapping the cue ball: refused.
  geo.SetBall(5, 0, 2.5);
  geo.ComputePocketWindows(5);
  EXPECT_EQ(geo.FindGhostBallPosition(one, 1, {0, 1}, &g), 0);
}

TEST_F(GeometryTest, OffsetHitWindowAndBallBlocksCuePath) {
  geo.SetBall(0, 0, 0);
  geo.SetBall(1, 0, 20);
  // Offset 0: the tangents to a circle of the radius around the ball's centre.
  Window w;
  EXPECT_EQ(geo.OffsetHitWindow(0, 1, 0.0, 0.5, &w), 0);
  EXPECT_NEAR(AngleOf(w.first), -std::asin(0.5 / 20), 1e-12);
  EXPECT_NEAR(AngleOf(w.second), std::asin(0.5 / 20), 1e-12);
  // Offset 1 on the positive side: around the grazing contact point.
  EXPECT_EQ(geo.OffsetHitWindow(0, 1, 1.0, 0.5, &w), 0);
  const Vec2 mid = Unit(w.first + w.second);
  const Vec2 contact = geo.Ball(1) + 2.0 * Unit(std::sqrt(396.0) * Dir(-std::asin(0.1)) - geo.Ball(1));
  EXPECT_NEAR(Cross(mid, Unit(contact)), 0.0, 1e-12);

  geo.SetBall(2, 10, 10);
  EXPECT_EQ(geo.BallBlocksCuePath(1, 2), 0);
  geo.SetBall(2, 1.5, 10);
  EXPECT_EQ(geo.BallBlocksCuePath(1, 2), 1);
  geo.SetBall(2, 0, 10);
  geo.SetBall(3, 0, 12);  // set aside during the test, back afterwards
  EXPECT_EQ(geo.BallBlocksCuePath(1, 2), 2);
  EXPECT_VEC_NEAR(geo.Ball(3), Vec2({0, 12}), 0.0);
}

TEST_F(GeometryTest, DistancesToCushionsAndBalls) {
  struct Case {
    Vec2 p, d;
    double distance;
  } cases[] = {
      {{0, 0}, {0, 1}, kZMax},  // parallel to z: the 4096 across loses
      {{0, 0}, {1, 0}, kXMax},
      {{kXMax, 0}, {1, 0}, 0.0},  // frozen on the cushion, into it
      {{0, 0}, Unit({1, 1}), kXMax * std::sqrt(2.0)},
      {{kXMax - 1, 0}, {1, 0}, 0.0},  // two radii ahead is beyond the limit
  };
  for (const Case& c : cases) {
    geo.SetBall(1, c.p.x, c.p.y);
    EXPECT_NEAR(geo.DistanceToCushion(1, c.d), c.distance, 1e-12);
    EXPECT_NEAR(geo.FreeTravelDistance(1, c.d), c.distance, 1e-12);
  }
  geo.SetBall(1, 0, 0);
  geo.SetBall(2, 0.5, 20);
  EXPECT_DOUBLE_EQ(geo.FreeTravelDistance(1, {0, 1}), 18.0);
  geo.SetBall(2, 2.5, 20);
  EXPECT_DOUBLE_EQ(geo.FreeTravelDistance(1, {0, 1}), kZMax);
}

TEST_F(GeometryTest, CorridorsWidenWithTheSpread) {
  geo.SetBall(4, 2.5, 10);
  EXPECT_EQ(geo.IsCorridorBlocked({0, 0}, {0, 20}, 0, 0.0), 0);  // half-width 2
  EXPECT_EQ(geo.IsCorridorBlocked({0, 0}, {0, 20}, 0, 1.1), 1);  // 2 + 10 * 1.1 / 20 > 2.5
  EXPECT_EQ(geo.IsCorridorBlocked({0, 0}, {0, 20}, 4, 1.1), 0);  // the excluded ball
  EXPECT_EQ(geo.IsCorridorBlocked({0, 0}, {0, 5}, 0, 5.0), 0);   // beyond the end and one more
  EXPECT_EQ(geo.IsCorridorBlocked({3, 3}, {3, 3}, 0, 1.0), 0);   // no length: nothing in it
  geo.SetBall(4, 0, 20.9);
  EXPECT_EQ(geo.IsCorridorBlocked({0, 0}, {0, 20}, 0, 0.0), 1);
}

TEST(GeometrySpeeds, FormulasAndTheirGuards) {
  // Rolling to rest: the speed grows with the root of the distance.
  EXPECT_NEAR(RollSpeedForDistance(40.0), 2.0 * RollSpeedForDistance(10.0), 1e-9);
  EXPECT_GT(RollSpeedForDistance(10.0), 0.0);
  ShotIdea idea;
  idea.quality = 0.5;
  EXPECT_DOUBLE_EQ(SpeedForCut(idea, 30.0), 60.0);
  idea.quality = 0.0;
  EXPECT_DOUBLE_EQ(SpeedForCut(idea, 30.0), 30.0);
  double product, speed, e, f;
  Geometry::SpeedOverSlide(0.0, 12.0, &product, &speed, 0.5);
  EXPECT_DOUBLE_EQ(product, 6.0);
  EXPECT_DOUBLE_EQ(speed, 12.0);
  Geometry::SpinEnergySpeed(10.0, 20.0, 5.0, &speed, &e, &f);
  EXPECT_DOUBLE_EQ(e, 0.2);
  EXPECT_DOUBLE_EQ(f, 0.75);
  EXPECT_DOUBLE_EQ(speed, 20.0 * (2.5 * (0.04 + 0.5625) + 1.0));
  Geometry::SpinEnergySpeed(10.0, 0.0, 5.0, &speed, &e, &f);
  EXPECT_EQ(speed, 0.0);
  EXPECT_FALSE(std::isnan(e) || std::isnan(f));
}
