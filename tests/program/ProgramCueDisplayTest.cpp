// The ghost ball on the loaded table's flat geometry: for a straight pot it
// sits two radii behind the object ball on the line to the pocket; without a
// loaded table there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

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

// The distance from p to the segment a-b.
double SegmentDistance(const double p[2], const double a[2], const double b[2]) {
  const double ux = b[0] - a[0], uz = b[1] - a[1], l2 = ux * ux + uz * uz;
  double t = l2 > 0 ? ((p[0] - a[0]) * ux + (p[1] - a[1]) * uz) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p[0] - a[0] - t * ux, p[1] - a[1] - t * uz);
}

// Wherever the aid shows a ghost ball, the pot is on: the cue ball reaches
// the ghost without touching another ball (the object ball first touched
// there, not on the way), the ghost lies where a ball can stand, and the
// object ball sent from it runs to a pocket with no ball in its way. Random
// racks of an object ball, the cue ball and up to three others; aims at the
// object ball and beside it.
TEST_F(ProgramCueDisplayTest, AShownGhostBallIsAlwaysAPotTheCueBallCanPlay) {
  flowtest::LoadTable("HardTimes");
  display.TableLoaded();
  const TableData& t = g_TableData;
  std::mt19937 random(86);
  std::uniform_real_distribution<double> x(-t.ballMaxX, t.ballMaxX), z(-t.ballMaxZ, t.ballMaxZ),
      side(-0.9, 0.9);
  constexpr double kMouth = 3.0;
  const int on[] = {1};
  int shown = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
    const int balls = 2 + trial % 4;
    double at[6][2];
    for (int i = 0; i < balls; ++i) {
      bool apart = false;
      while (!apart) {
        at[i][0] = x(random), at[i][1] = z(random);
        apart = true;
        for (int j = 0; j < i; ++j)
          apart = apart && std::hypot(at[i][0] - at[j][0], at[i][1] - at[j][1]) > 2.05;
      }
      Place(i, at[i][0], at[i][1]);
    }
    // Aimed at the object ball, or beside its centre within its shadow.
    const double rx = at[1][0] - at[0][0], rz = at[1][1] - at[0][1], rl = std::hypot(rx, rz);
    const double off = side(random) * std::asin(std::min(1.0, 2.0 / rl));
    const double dir[2] = {(rx * std::cos(off) - rz * std::sin(off)) / rl,
                           (rx * std::sin(off) + rz * std::cos(off)) / rl};
    double g[2] = {};
    if (!display.FindGhostBallPosition(on, 1, dir, g)) continue;
    ++shown;
    std::string where = "trial " + std::to_string(trial) + ": cue (" + std::to_string(at[0][0]) + ", " +
                        std::to_string(at[0][1]) + "), object (" + std::to_string(at[1][0]) + ", " +
                        std::to_string(at[1][1]) + "), ghost (" + std::to_string(g[0]) + ", " +
                        std::to_string(g[1]) + ")";
    for (int j = 2; j < balls; ++j)
      where += ", (" + std::to_string(at[j][0]) + ", " + std::to_string(at[j][1]) + ")";
    EXPECT_NEAR(std::hypot(g[0] - at[1][0], g[1] - at[1][1]), 2.0, 1e-6) << where;
    EXPECT_TRUE(std::fabs(g[0]) <= t.ballMaxX + 1e-9 && std::fabs(g[1]) <= t.ballMaxZ + 1e-9) << where;
    // The cue ball comes onto the object ball at the ghost, not before it.
    const double ux = g[0] - at[0][0], uz = g[1] - at[0][1];
    const bool approaches = ux * (at[1][0] - g[0]) + uz * (at[1][1] - g[1]) > 0.0;
    EXPECT_TRUE(approaches) << "the object ball is behind the cue ball's line: " << where;
    for (int j = 2; j < balls; ++j) {
      const bool clear = SegmentDistance(at[j], at[0], g) >= 2.0 - 1e-6;
      EXPECT_TRUE(clear) << "ball " << j << " lies in the cue ball's way: " << where;
    }
    // The object ball leaves along the line of centres: some pocket's middle
    // lies within three radii of it (the corner mouths seen along the rail)
    // with no ball (the cue ball now at the ghost) in the way.
    const double vx = at[1][0] - g[0], vz = at[1][1] - g[1], vl = std::hypot(vx, vz);
    bool potted = false;
    for (int k = 0; k < 6 && !potted; ++k) {
      const double p[2] = {t.pocketCenters[k].x, t.pocketCenters[k].z};
      const double along = ((p[0] - at[1][0]) * vx + (p[1] - at[1][1]) * vz) / vl;
      const double across = std::fabs((p[0] - at[1][0]) * vz - (p[1] - at[1][1]) * vx) / vl;
      if (along <= 0.0 || across > kMouth) continue;
      const double end[2] = {at[1][0] + along * vx / vl, at[1][1] + along * vz / vl};
      bool free = true;
      for (int j = 2; j < balls; ++j) free = free && SegmentDistance(at[j], at[1], end) >= 2.0 - 1e-6;
      potted = free;
    }
    EXPECT_TRUE(potted) << "no pocket open along the object ball's line: " << where;
  }
  // The sweep found ghosts to check.
  EXPECT_GT(shown, 1000);
}

}  // namespace
