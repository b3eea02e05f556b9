// The shot finders on small layouts whose answer is known by construction.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

class FinderTest : public GeometryTest {
 protected:
  void ExpectScratchFree() {
    EXPECT_EQ(geo.Ball(kScratchSlot).x, 100.0);
    EXPECT_EQ(geo.Ball(kScratchSlot).y, 100.0);
  }
  Vec2 Pocket(int k) const { return Geometry::Tables().table.pocketCenters[k]; }
};

}  // namespace

// Cue ball, first and second ball in a line with the side pocket.
TEST_F(FinderTest, StraightCombination) {
  geo.SetBall(0, -10, 0);
  geo.SetBall(1, 0, 0);
  geo.SetBall(2, 10, 0);
  geo.ComputeAllPocketWindows();
  NextShot r;
  const double score = geo.FindCombination(1, 2, &r);
  ASSERT_LT(score, 1.0);
  EXPECT_EQ(r.score, score);
  EXPECT_EQ(r.pocket, 5);
  EXPECT_EQ(r.firstBall, 1);
  EXPECT_EQ(r.secondBall, 2);
  EXPECT_VEC_NEAR(r.aimPoint, Vec2({-2, 0}), 1e-9);  // the ghost point on the first ball
  EXPECT_VEC_NEAR(r.aimDirection, Vec2({1, 0}), 1e-9);
  EXPECT_VEC_NEAR(r.objectDirection, Vec2({1, 0}), 1e-9);
  EXPECT_NEAR(r.firstCut, 1.0, 1e-9);
  EXPECT_NEAR(r.secondCut, 1.0, 1e-9);
  EXPECT_GT(Cross(r.aimWindow.first, r.aimWindow.second), 0.0);
  ExpectScratchFree();

  // Backwards from the first ball: nothing; a ball between the two: not that pocket.
  NextShot none;
  geo.SetBall(2, -5, 4);
  geo.ComputeAllPocketWindows();
  EXPECT_EQ(geo.FindCombination(1, 2, &none), 1000.0);
  geo.SetBall(2, 10, 0);
  geo.SetBall(3, 5, 0.5);
  geo.ComputeAllPocketWindows();
  geo.FindCombination(1, 2, &none);
  EXPECT_NE(none.pocket, 5);
}

// The first ball glances off a second ball near the +x cushion into the side
// pocket: the kiss position touches the second ball and lies on a tangent
// from the pocket centre.
TEST_F(FinderTest, KissGeometry) {
  geo.SetBall(0, 0, 0);
  geo.SetBall(1, 12, 0);
  geo.SetBall(2, 22, 2.5);
  geo.ComputeAllPocketWindows();
  NextShot r;
  ASSERT_LT(geo.FindKiss(1, 2, &r), 1000.0);
  ExpectScratchFree();
  const Vec2 V = r.aimPoint, P = Pocket(r.pocket), a = geo.Ball(1), b = geo.Ball(2);
  EXPECT_NEAR(Len(V - b), 2.0, 1e-9);
  EXPECT_NEAR(Dot(V - P, V - b), 0.0, 1e-9);
  const Vec2 d2 = Unit(V - a);
  const double deflection = Dot(d2, Unit(P - V));
  EXPECT_GT(deflection, 0.0);
  EXPECT_LT(deflection, std::cos(Deg(15)));
  EXPECT_NEAR(r.firstCut, Dot(Unit(a - geo.Ball(0)), d2), 1e-12);
  EXPECT_EQ(r.secondCut, -1.0);
  EXPECT_EQ(r.rail, -1);
  EXPECT_EQ(r.secondBall, 2);

  // A ball grazing the middle of the first ball's way to the kiss position
  // neither stops the kiss nor narrows its windows ...
  const Vec2 mid = 0.5 * (a + V);
  const Vec2 side = Vec2({-d2.y, d2.x});
  geo.SetBall(3, mid.x + 2.0 * side.x, mid.y + 2.0 * side.y);
  NextShot partial;
  geo.FindKiss(1, 2, &partial);
  EXPECT_EQ(partial.pocket, r.pocket);
  EXPECT_VEC_NEAR(partial.ballWindow.first, r.ballWindow.first, 1e-12);
  EXPECT_VEC_NEAR(partial.ballWindow.second, r.ballWindow.second, 1e-12);
  {
    // Though it does narrow the same window taken the ordinary way round.
    Geometry probe = geo;
    probe.SetBall(kScratchSlot, V.x, V.y);
    Window w{r.ballWindow.second, r.ballWindow.first};
    EXPECT_EQ(probe.IsPathBlocked(1, kScratchSlot, &w), 0);
    EXPECT_FALSE(w.first == r.ballWindow.second && w.second == r.ballWindow.first);
  }
  // ... one squarely in it does.
  geo.SetBall(3, mid.x, mid.y);
  NextShot blocked;
  geo.FindKiss(1, 2, &blocked);
  EXPECT_NE(blocked.pocket, r.pocket);
  ExpectScratchFree();
}

// The cue ball glances off the first ball onto the second, which drops.
TEST_F(FinderTest, CaromPotGeometry) {
  geo.SetBall(0, 0, -10);
  geo.SetBall(1, 0, 0);
  geo.SetBall(2, 6, 30);
  geo.ComputeAllPocketWindows();
  NextShot r;
  ASSERT_LT(geo.FindCaromPot(1, 2, &r), 1000.0);
  ExpectScratchFree();
  const Vec2 P = Pocket(r.pocket), b = geo.Ball(2), a = geo.Ball(1);
  const Vec2 G = b - 2.0 * Unit(P - b);  // where the cue ball must meet b
  const Vec2 V = r.aimPoint;
  EXPECT_NEAR(Len(V - a), 2.0, 1e-9);
  EXPECT_NEAR(Dot(V - G, V - a), 0.0, 1e-9);  // it leaves a along the tangent to G
  EXPECT_LE(Len(V - geo.Ball(0)), Len(a - geo.Ball(0)));
  EXPECT_VEC_NEAR(r.objectDirection, Unit(P - V), 1e-12);
  EXPECT_EQ(r.secondCut, -1.0);
  EXPECT_EQ(r.rail, -1);
  // Away from the first ball's far side: nothing.
  geo.SetBall(2, 0, -20);
  geo.ComputeAllPocketWindows();
  EXPECT_EQ(geo.FindCaromPot(1, 2, &r), 1000.0);
  ExpectScratchFree();
}

// Banks obey the mirror law at the bank point; the runner-up keeps its own values.
TEST_F(FinderTest, BankByMirrorGeometry) {
  geo.SetBall(0, 0, 10);
  geo.SetBall(1, 10, 10);
  NextShot best, runner;
  ASSERT_LT(geo.FindBank(1, &best, &runner), 1000.0);
  ASSERT_LT(runner.score, 1000.0);
  EXPECT_LE(best.score, runner.score);
  for (const NextShot* r : {&best, &runner}) {
    const Vec2 in = Unit(r->aimPoint - geo.Ball(1)), out = Unit(Pocket(r->pocket) - r->aimPoint);
    if (r->rail == RAIL_LEFT || r->rail == RAIL_RIGHT) {
      EXPECT_NEAR(std::fabs(r->aimPoint.x), kXMax, 1e-12);
      EXPECT_NEAR(out.x, -in.x, 1e-9);
      EXPECT_NEAR(out.y, in.y, 1e-9);
      EXPECT_GE(std::fabs(r->aimPoint.y), 2.0 + 1.0);  // never within the side mouth + 1
    } else {
      EXPECT_NEAR(std::fabs(r->aimPoint.y), kZMax, 1e-12);
      EXPECT_NEAR(out.y, -in.y, 1e-9);
      EXPECT_NEAR(out.x, in.x, 1e-9);
    }
    EXPECT_VEC_NEAR(r->objectDirection, in, 1e-12);
    EXPECT_NEAR(r->firstCut, Dot(r->aimDirection, r->objectDirection), 1e-12);
    EXPECT_EQ(r->firstBall, 1);
  }
  EXPECT_EQ(best.rail, RAIL_RIGHT);
  // The cue ball itself, or a ball behind another: no bank.
  EXPECT_EQ(geo.FindBank(0, &best, &runner), 1000.0);
  geo.SetBall(2, 5, 10.5);
  EXPECT_EQ(geo.FindBank(1, &best, &runner), 1000.0);
  EXPECT_EQ(runner.score, 1000.0);
  ExpectScratchFree();
}

TEST_F(FinderTest, BankPointAtTheSidePocketIsNeverUsed) {
  // Straight across to the far side pocket would bank at z = 0 on the +x rail.
  geo.SetBall(0, 0, 0);
  geo.SetBall(1, 10, 0);
  NextShot best, runner;
  geo.FindBank(1, &best, &runner);
  for (const NextShot* r : {&best, &runner}) {
    if (r->score < 1000.0) {
      EXPECT_FALSE(r->rail == RAIL_RIGHT && r->pocket == 4);
    }
  }
}

TEST_F(FinderTest, CueAimWindowViaCushionTestsTheMirroredLeg) {
  geo.SetBall(0, 20, -10);
  geo.SetBall(1, 20, 10);
  const Window toward{Dir(Deg(-1)), Dir(Deg(1))};
  double cut;
  Window w;
  Vec2 od;
  EXPECT_EQ(geo.CueAimWindowViaCushion(1, toward, {0, 1}, &cut, &w, &od, 1), 0);
  geo.SetBall(2, 28, 3);  // its image in the +x line stands on the cue ball's path
  EXPECT_EQ(geo.CueAimWindowViaCushion(1, toward, {0, 1}, &cut, &w, &od, 1), 1);
  EXPECT_EQ(geo.CueAimWindowViaCushion(1, toward, {0, 1}, &cut, &w, &od, 0), 0);
}
