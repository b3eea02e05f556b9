// The ghost ball on the loaded table's flat geometry: for a straight pot it
// sits two radii behind the object ball on the line to the pocket; without a
// loaded table there is none.
#include <gtest/gtest.h>

#include <cmath>

#include "match/game/BallDisplayState.h"
#include "physics/table/TableData.h"
#include "program/ProgramCueDisplay.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class ProgramCueDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
  }
  void TearDown() override {
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
  }
  static void Place(int ball, double x, double z) {
    g_BallStates[ball].d_loc[0] = x;
    g_BallStates[ball].d_loc[2] = z;
    g_BallStates[ball].d_status = BALL_AT_REST;
  }
  ProgramCueDisplay display;
  rhtest::LogCapture log;
};

TEST_F(ProgramCueDisplayTest, AStraightPotPutsTheGhostBallTwoRadiiBehindTheObjectBall) {
  const int on[] = {1};
  const double up[2] = {0.0, 1.0};
  double at[2] = {};
  // No table: the aid finds nothing, and a failed location load does not make one.
  EXPECT_FALSE(display.FindGhostBallPosition(on, 1, up, at));
  ProgramLocation location(&display);
  EXPECT_NE(location.LoadLocation("Hard Times", 2, TableSettings()), 0);
  EXPECT_FALSE(display.TableReady());

  flowtest::LoadTable("HardTimes");
  display.TableLoaded();
  for (int k : {0, 5}) {
    const TablePoint3& pocket = g_TableData.pocketCenters[k];
    // Object ball two thirds of the way to the pocket, cue ball on the far side of the centre.
    const double ox = pocket.x * 0.6, oz = pocket.z * 0.6;
    Place(0, -pocket.x * 0.2, -pocket.z * 0.2);
    Place(1, ox, oz);
    double dir[2] = {ox + pocket.x * 0.2, oz + pocket.z * 0.2};
    const double l = std::hypot(dir[0], dir[1]);
    dir[0] /= l, dir[1] /= l;
    ASSERT_TRUE(display.FindGhostBallPosition(on, 1, dir, at)) << k;
    EXPECT_NEAR(std::hypot(at[0] - ox, at[1] - oz), 2.0, 1e-9) << k;
    // The object ball leaves the ghost ball towards the pocket.
    const double px = pocket.x - ox, pz = pocket.z - oz, pl = std::hypot(px, pz);
    EXPECT_GT(((ox - at[0]) * px + (oz - at[1]) * pz) / (2.0 * pl), 0.995) << k;
    // Aiming away from the ball finds none.
    const double away[2] = {-dir[0], -dir[1]};
    EXPECT_FALSE(display.FindGhostBallPosition(on, 1, away, at)) << k;
  }
}

}  // namespace
