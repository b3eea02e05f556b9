// The lag for the break with real strokes on the pool table, and the lag's
// legality and decision on hand-made tallies.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/bde.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/physics/TableTestSupport.h"

namespace {

using flowtest::MatchWorld;

constexpr uint32_t kSearchSlot = 3;

// The resting z of a lone cue ball struck along +z from (x, -0.75 L), and its
// foot-cushion contacts (zone 5).
struct LagProbe {
  double z;
  int footContacts;
};

LagProbe Probe(double x, double speed) {
  const double L = g_TableData.tableLength;
  tabletest::StartLoneBallShot(kSearchSlot, x, -0.75 * L, 0.0, 1.0, speed, 0.0);
  for (int i = 0; i < 20000 && bde_gen_next_events(kSearchSlot) == BDE_OK; ++i) {
  }
  BDEBallState s{};
  bde_get_ball_state(kSearchSlot, 0, 1000.0, &s);
  BDEShotResult r{};
  bde_get_shot_result(kSearchSlot, &r);
  return {s.location[2], r.cue_zone_counts[5]};
}

// The softest speed (in steps of 5) whose lag comes back into the head half.
double GoodLagSpeed(double x) {
  const double L = g_TableData.tableLength;
  for (double v = 20; v < 400; v += 5) {
    const LagProbe p = Probe(x, v);
    if (p.footContacts == 1 && p.z < -0.5 * L && p.z > -L) return v;
  }
  return 0.0;
}

class FlowLag : public ::testing::Test {
 protected:
  void SetUp() override {
    flowtest::DrivenClock::Install();
    GameClockStart();
    flowtest::LoadTable("HardTimes");
    w = std::make_unique<MatchWorld>();
    w->StartMatch(GT_EIGHT_BALL_US2, 2);
    Game& g = *w->game;
    g.h_RuleOptions.lag = 2;
    g.h_Shooter = 0;
    RandomSeed(11);
  }
  void TearDown() override {
    w.reset();
    flowtest::DrivenClock::Uninstall();
  }
  // Plays the current lagger's stroke through the shot playback.
  void Lag(double dx, double speed) {
    flowtest::SetStroke(dx, 1.0, speed);
    w->game->StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
  }
  uint16_t Expected(double z) const {
    const double L = g_TableData.tableLength;
    return uint16_t(int64_t((L + z) * 65536.0 / (2.0 * L)) & 0xffff);
  }
  std::unique_ptr<MatchWorld> w;
};

TEST_F(FlowLag, FirstRackIsTheLagSetUp) {
  Game& g = *w->game;
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
  EXPECT_EQ(g.RackNewGame(GT_EIGHT_BALL_US2), -1);
  EXPECT_EQ(g.h_Flags, uint32_t(GF_LAG_PLAYING));
  EXPECT_EQ(g_BallStates[0].d_loc[0], W / 2);
  EXPECT_EQ(g_BallStates[0].d_loc[2], -0.75 * L);
  for (int i = 1; i < kBallDisplayCount; ++i) EXPECT_EQ(g_BallStates[i].d_status, 0);
  // Without the lag option, or once decided, the rack is made at once.
  g.h_RuleOptions.lag = 0;
  g.RackNewGame(GT_EIGHT_BALL_US2);
  EXPECT_EQ(g.h_Flags, uint32_t(GF_BREAK | GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING));
}

// Player 0 lags well, player 1 too softly to reach the foot cushion: player 0
// breaks and the rack is made.
TEST_F(FlowLag, LegalAgainstShortLagDecidesAndRacks) {
  Game& g = *w->game;
  const double W = g_TableData.tableWidth;
  g.RackNewGame(GT_EIGHT_BALL_US2);
  const double speed = GoodLagSpeed(W / 2);
  ASSERT_GT(speed, 0.0);

  Lag(0.0, speed);
  const double z0 = g.h_EndBallStates[0].d_loc[2];
  EXPECT_EQ(g.h_LagDistance[0], Expected(z0));
  EXPECT_EQ(g.h_LagDistance[1], kLagNotYet);
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g_BallStates[0].d_loc[0], -W / 2);
  EXPECT_TRUE(g.h_Flags & GF_LAG_PLAYING);
  EXPECT_TRUE(w->recorder.restarts.empty());  // the shot clock stays off during the lag

  Lag(0.0, 15.0);
  EXPECT_EQ(g.h_LagDistance[1], kLagIllegal);
  EXPECT_EQ(g.h_Breaker, 0);
  EXPECT_EQ(g.h_Shooter, 0);
  EXPECT_EQ(g.h_Flags, uint32_t(GF_BREAK | GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING));
  int onTable = 0;
  for (const BallDisplayState& b : g_BallStates) onTable += b.d_status != 0;
  EXPECT_EQ(onTable, 16);
}

// Both lags illegal (one never reaches the foot cushion, one rests past the
// middle of the table): both sides lag again.
TEST_F(FlowLag, BothIllegalLagAgain) {
  Game& g = *w->game;
  const double W = g_TableData.tableWidth;
  g.RackNewGame(GT_EIGHT_BALL_US2);
  const double speed = GoodLagSpeed(W / 2);
  ASSERT_GT(speed, 0.0);
  Lag(0.0, 15.0);
  EXPECT_EQ(g.h_LagDistance[0], kLagIllegal);
  // Player 1 starts at -W/2 and drifts across to positive x.
  Lag(0.25, speed);
  EXPECT_GT(g.h_EndBallStates[0].d_loc[0], -1.0);
  EXPECT_EQ(g.h_LagDistance[0], kLagNotYet);
  EXPECT_EQ(g.h_LagDistance[1], kLagNotYet);
  EXPECT_EQ(g.h_Shooter, 0);
  EXPECT_TRUE(g.h_Flags & GF_LAG_PLAYING);
  EXPECT_EQ(g_BallStates[0].d_loc[0], W / 2);
}

// The legality test on hand-made tallies and resting places.
TEST_F(FlowLag, LegalityCases) {
  Game& g = *w->game;
  const double L = g_TableData.tableLength;
  struct Case {
    const char* name;
    int side;
    double x, z;
    int foot, touched, marker, onTable, type;
    bool legal;
  } cases[] = {
      {"legal side 0", 0, 5.0, -30.0, 1, 0, 0, 1, GT_EIGHT_BALL_US2, true},
      {"legal side 1", 1, -5.0, -30.0, 1, 0, 0, 1, GT_EIGHT_BALL_US2, true},
      {"foot cushion twice", 0, 5.0, -30.0, 2, 0, 0, 1, GT_EIGHT_BALL_US2, false},
      {"foot cushion never", 0, 5.0, -30.0, 0, 0, 0, 1, GT_EIGHT_BALL_US2, false},
      {"touched an object", 0, 5.0, -30.0, 1, 1, 0, 1, GT_EIGHT_BALL_US2, false},
      {"touched a marker", 0, 5.0, -30.0, 1, 0, 1, 1, GT_EIGHT_BALL_US2, false},
      {"off the table", 0, 5.0, -30.0, 1, 0, 0, 0, GT_EIGHT_BALL_US2, false},
      {"side 0 past the middle", 0, 0.5, -30.0, 1, 0, 0, 1, GT_EIGHT_BALL_US2, false},
      {"side 1 past the middle", 1, -0.5, -30.0, 1, 0, 0, 1, GT_EIGHT_BALL_US2, false},
      {"behind the head cushion", 0, 5.0, -L - 0.5, 1, 0, 0, 1, GT_EIGHT_BALL_US2, false},
      {"carom: zone 3 counts", 0, 5.0, -30.0, 1, 0, 0, 1, GT_THREE_CUSHION, true},
  };
  for (const Case& c : cases) {
    g_ShotResult = BDEShotResult{};
    g_ShotResult.cue_zone_counts[c.type == GT_THREE_CUSHION ? 3 : 5] = c.foot;
    g_ShotResult.cue_touched_object = c.touched;
    g_ShotResult.cue_touched_marker = c.marker;
    g_ShotResult.on_table_mask = c.onTable;
    g.h_GameType = int16_t(c.type);
    flowtest::PlaceBall(0, c.x, c.z);
    EXPECT_EQ(g.IsLegalLag(0, c.side, false), c.legal) << c.name;
  }
}

// Equal distances go to the side that lagged in the lower slot; the distance
// is the resting z by the formula.
TEST_F(FlowLag, EqualLagsGoToTheLowerSlot) {
  Game& g = *w->game;
  const double W = g_TableData.tableWidth;
  g.RackNewGame(GT_EIGHT_BALL_US2);
  const double z = -35.25;
  g.h_LagDistance[0] = Expected(z);
  g.h_Shooter = 1;
  g.h_ShotFlags = g.h_Flags = GF_LAG_PLAYING;
  g_ShotResult = BDEShotResult{};
  g_ShotResult.cue_zone_counts[5] = 1;
  g_ShotResult.on_table_mask = 1;
  flowtest::PlaceBall(0, -W / 2, z);
  EXPECT_TRUE(g.UpdateLag());
  EXPECT_EQ(g.h_LagDistance[1], g.h_LagDistance[0]);
  EXPECT_EQ(g.h_Breaker, 0);
  EXPECT_EQ(g.h_Shooter, 0);
}

}  // namespace
