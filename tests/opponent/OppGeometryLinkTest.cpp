// The match's geometry link: hit limits report a full block as non-zero and
// the corner areas are the corner triangles.
#include <gtest/gtest.h>

#include "match/game/BallDisplayState.h"
#include "match/links/GeometryLink.h"
#include "opponent/OppGeometryLink.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

void Place(int ball, double x, double z) {
  g_BallStates[ball] = BallDisplayState{};
  g_BallStates[ball].d_loc[0] = x;
  g_BallStates[ball].d_loc[2] = z;
  g_BallStates[ball].d_orient[0] = 1.0;
  g_BallStates[ball].d_status = BALL_AT_REST;
}

}  // namespace

TEST(OppGeometryLink, HitLimitsAndCornerAreasThroughTheLink) {
  for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
  Geometry().SetupTableGeometry(PoolValues());
  OppGeometryLink link;
  link.Install();
  GeometryLink& g = links::Geometry();
  ASSERT_EQ(&g, &link);
  Place(0, 0, -20);
  Place(3, 0, 20);
  g.LoadBallPositions();
  double left[2], right[2];
  EXPECT_EQ(g.GetHitLimits(0, 3, left, right), 0);
  EXPECT_GT(left[0], 0.0);  // the first limit grazes the target on its +x side
  EXPECT_GT(opptest::Cross({left[0], left[1]}, {right[0], right[1]}), 0.0);
  Place(5, 0.5, 0);
  g.LoadBallPositions();
  EXPECT_NE(g.GetHitLimits(0, 3, left, right), 0);
  EXPECT_NE(g.GetHitLimits(0, 40, left, right), 0);  // no such ball: nothing reachable

  Place(4, -22, -47);
  g.LoadBallPositions();
  EXPECT_EQ(g.FindCrotchArea(4), 0);
  EXPECT_EQ(g.FindCrotchArea(3), -1);
  EXPECT_EQ(g.IsInCrotchArea(22, 47, 3), 1);
  EXPECT_EQ(g.IsInCrotchArea(22, 47, 0), 0);
  link.Uninstall();
  EXPECT_NE(&links::Geometry(), &link);
  for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
}
