// A whole two-player 8-Ball US2 match, headless, through the state machine, the
// mouse stroke and the shot playback on the real pool table: the lag decides
// the breaker, and the breaker wins the match from a late position.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/bde.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/physics/TableTestSupport.h"

namespace {

using flowtest::DrivenClock;
using flowtest::MatchWorld;

class FlowMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    DrivenClock::Install();
    GameClockStart();
    flowtest::LoadTable("HardTimes");
    w = std::make_unique<MatchWorld>();
    RandomSeed(21);
  }
  void TearDown() override {
    w.reset();
    DrivenClock::Uninstall();
  }

  // One pass of the game tick: clock, state machine, playback, and the pop of
  // the state to return to when the shot's playback has ended.
  void Tick() {
    DrivenClock::Advance(1.0 / 60.0);
    GameClockTick();
    g_GameStack->currentState = g_Control->Run(g_GameStack->currentState, MouseEvent{}, 0);
    bool shotEnded = false;
    if (g_Animation->Frame()) {
      g_Animation->Next();
      shotEnded = g_Animation->GetAction() == AS_IDLE;
    }
    if (shotEnded && g_GameStack->currentState == GS_ACTION)
      g_GameStack->currentState = GameStack::BaseState(g_GameStack->Pop(GS_AIM));
  }

  // The shooter aims along (dx, dz), draws the cue back with the mouse and
  // strikes at the cue speed; true once the shot has played out and the game
  // is back in an aim state.
  bool Shoot(double dx, double dz, double speed) {
    for (int i = 0; i < 200 && g_GameStack->currentState != GS_AIM_2; ++i) Tick();
    if (g_GameStack->currentState != GS_AIM_2) return false;
    Game& g = *w->game;
    const double l = std::hypot(dx, dz);
    g.h_Stroke.aim[0] = -dx / l;
    g.h_Stroke.aim[1] = 0.0;
    g.h_Stroke.aim[2] = -dz / l;
    g.h_Stroke.englishX = g.h_Stroke.englishY = 0.0;
    g_GameStack->currentState = GS_SHOOT;  // the "Stroke Stick" command
    Tick();
    Tick();  // the stroke's first frame
    w->recorder.strokeSpeed = speed / g_Control->MouseToSpeed(1.0);
    w->shell.raw = {{0, 0, 60, 1}, {0, 0, -150, 2}};
    w->shell.rawRead = 0;
    Tick();
    if (g_GameStack->currentState != GS_ACTION) return false;
    for (int i = 0; i < 5000 && g_GameStack->currentState == GS_ACTION; ++i) Tick();
    return g_GameStack->currentState == GS_AIM || g_GameStack->currentState == GS_AIM_2 ||
           g_GameStack->currentState == GS_AIM_1;
  }

  // A lag speed from x whose ball comes back into the head half after one
  // foot-cushion contact: the nearest to the head cushion, or the farthest.
  double LagSpeed(double x, bool best) {
    const double L = g_TableData.tableLength;
    double chosen = 0.0, chosenZ = best ? 1e9 : -1e9;
    for (double v = 20; v < 300; v += 4) {
      tabletest::StartLoneBallShot(3, x, -0.75 * L, 0.0, 1.0, v, g_Game->h_Stroke.buttAngle);
      for (int i = 0; i < 20000 && bde_gen_next_events(3) == BDE_OK; ++i) {
      }
      BDEBallState s{};
      bde_get_ball_state(3, 0, 1000.0, &s);
      BDEShotResult r{};
      bde_get_shot_result(3, &r);
      const double z = s.location[2];
      if (r.cue_zone_counts[5] != 1 || z < -L + 1.0 || z > -0.3 * L || !(r.on_table_mask & 1)) continue;
      if (best ? z < chosenZ : z > chosenZ) chosen = v, chosenZ = z;
    }
    return chosen;
  }

  std::unique_ptr<MatchWorld> w;
};

TEST_F(FlowMatch, LagThenWinFromALatePosition) {
  Game& g = *w->game;
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
  w->StartMatch(GT_EIGHT_BALL_US2, 2);
  g.h_RuleOptions.lag = 2;
  g.h_MatchGoal = 2;
  g.h_Shooter = 0;
  g_Control->Reset(false, true);
  g_GameStack->currentState = GS_INITIALIZE;
  Tick();
  EXPECT_EQ(g_GameStack->currentState, GS_NOOP);
  ASSERT_EQ(g.RackNewGame(GT_EIGHT_BALL_US2), -1);
  ASSERT_EQ(g.h_Flags, uint32_t(GF_LAG_PLAYING));
  g_GameStack->currentState = GS_AIM;

  // The lag: player 0 leaves the ball far from the head cushion, player 1 near it.
  g_Control->ResetAim();
  const double far = LagSpeed(W / 2, false), near = LagSpeed(-W / 2, true);
  ASSERT_GT(far, 0.0);
  ASSERT_GT(near, 0.0);
  ASSERT_TRUE(Shoot(0.0, 1.0, far));
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_NE(g.h_LagDistance[0], kLagNotYet);
  EXPECT_NE(g.h_LagDistance[0], kLagIllegal);
  ASSERT_TRUE(Shoot(0.0, 1.0, near));
  EXPECT_LT(g.h_LagDistance[1], g.h_LagDistance[0]);
  EXPECT_EQ(g.h_Breaker, 1);
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_Flags, uint32_t(GF_BREAK | GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING));
  int racked = 0;
  for (const BallDisplayState& b : g_BallStates) racked += b.d_status != 0;
  EXPECT_EQ(racked, 16);
  EXPECT_TRUE(w->recorder.restarts.empty());  // no shot clock during the lag

  // Late in the match: player 1 has a game, owns the solids and has cleared
  // them; the eight sits before the top right corner with the cue ball behind it.
  g.h_GamesWon[1] = 1;
  g.h_GroupOwner = 2;
  g.h_Flags = 0;
  for (int i = 1; i <= 7; ++i) g_BallStates[i].d_status = BALL_OFF_TABLE;
  for (int i = 11; i <= 15; ++i) g_BallStates[i].d_status = BALL_OFF_TABLE;
  flowtest::PlaceBall(9, -10.0, -10.0);
  flowtest::PlaceBall(10, -12.0, 15.0);
  const double ex = W - 10.0, ez = L - 10.0;
  flowtest::PlaceBall(8, ex, ez);
  flowtest::PlaceBall(0, ex - 4.0 / std::sqrt(2.0), ez - 4.0 / std::sqrt(2.0));
  g.h_CalledBall = 8;
  g.h_CalledPocket = 3;
  ASSERT_TRUE(w->set->IsGameActive());
  ASSERT_TRUE(Shoot(1.0, 1.0, 35.0));

  EXPECT_EQ(g_BallStates[8].d_status, BALL_OFF_TABLE);
  EXPECT_EQ(g.h_ResultCode, RC_GAME_OVER);
  EXPECT_EQ(g.h_ResultDetail, REASON_WINS);
  EXPECT_EQ(g.h_ResultPlayer, 1);
  EXPECT_EQ(g.h_GamesWon[1], 2);
  EXPECT_EQ(g.CheckMatchWinner(), 1);
  EXPECT_FALSE(w->set->IsGameActive());  // the match is over
  ASSERT_FALSE(w->players.gameOvers.empty());
  EXPECT_EQ(w->players.gameOvers.back(), 1);
}

}  // namespace
