// Shot playback on physics row 0 with the driven clock: display against the
// physics at game time, the per-frame generation budget, skip to end, the
// one-second rewind, a scratch and the error path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/bde.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using flowtest::DrivenClock;
using flowtest::MatchWorld;

class FlowPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    DrivenClock::Install();
    GameClockStart();
    flowtest::LoadTable("HardTimes");
    w = std::make_unique<MatchWorld>();
    w->StartMatch(GT_NINE_BALL, 2);
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  }
  void TearDown() override {
    w.reset();
    DrivenClock::Uninstall();
  }
  // The cue ball below the table centre, an object ball up the table, a long
  // straight shot into it.
  void LongShot(double speed = 80.0) {
    flowtest::PlaceBall(0, 0.0, -20.0);
    flowtest::PlaceBall(1, 0.3, 10.0);
    flowtest::SetStroke(0.0, 1.0, speed);
  }
  void Strike() {
    w->game->SaveUndo();
    w->game->StartShot();
    g_Animation->ForceTransition(AT_SHOT);
  }
  std::unique_ptr<MatchWorld> w;
};

// Each frame shows the balls where the physics has them at the game time, and
// the shot ends on the physics' final states.
TEST_F(FlowPlayback, BallsFollowTheGameClockAndEndOnTheFinalStates) {
  LongShot();
  Strike();
  ASSERT_EQ(g_Animation->GetAction(), AS_FOREWARD_ACTION);
  int frames = 0;
  bool moved = false;
  while (g_Animation->GetAction() == AS_FOREWARD_ACTION && frames < 5000) {
    DrivenClock::Advance(1.0 / 60.0);
    GameClockTick();
    const bool done = g_Animation->Frame();
    ++frames;
    const double t = GameClockGetSeconds();
    BDEBallState s{};
    bde_get_ball_state(0, 0, t, &s);
    if (!done) {
      ASSERT_EQ(g_BallStates[0].d_loc[0], s.location[0]) << "frame " << frames;
      ASSERT_EQ(g_BallStates[0].d_loc[2], s.location[2]) << "frame " << frames;
      moved = moved || g_BallStates[0].d_status == BALL_MOVING;
    }
    if (done) g_Animation->Next();
  }
  EXPECT_TRUE(moved);
  double end = 0.0;
  EXPECT_EQ(bde_get_time(0, &end), BDE_FINISHED);
  // Frames of a sixtieth of a second until the physics' end time.
  EXPECT_NEAR(frames, end * 60.0, 2.0);
  BDEBallState final[BDE_MAX_BALLS]{};
  bde_get_ball_states(0, 1000.0, final);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(g_BallStates[i].d_loc[0], final[i].location[0]);
    EXPECT_EQ(g_BallStates[i].d_loc[2], final[i].location[2]);
    EXPECT_EQ(g_BallStates[i].d_status, final[i].state == POCKETED ? BALL_OFF_TABLE : BALL_AT_REST);
  }
  // The result is processed over three frames, then the next turn starts.
  EXPECT_EQ(g_Animation->GetAction(), AS_SHOT_RESULT);
  EXPECT_EQ(w->game->h_ShooterAtShot, 0);
  EXPECT_EQ(flowtest::PlayToIdle(1.0 / 60.0), 2);
  EXPECT_FALSE(w->shell.sounds.empty());  // the tip and the ball-ball contact at least
}

// With wall time passing at every read of the counter, a frame generates events
// ahead of the display for about 10 ms, never the whole shot; a lag shot is
// generated whole in its first frame.
TEST_F(FlowPlayback, GenerationKeepsToTheFrameBudget) {
  LongShot(200.0);
  Strike();
  DrivenClock::StepPerRead() = 1000;  // 1 ms per read
  int frames = 0, maxBatches = 0;
  while (g_Animation->GetAction() == AS_FOREWARD_ACTION && frames < 20000) {
    const int before = g_Animation->generationCount;
    const int64_t wallBefore = DrivenClock::Now();
    GameClockTick();
    const bool done = g_Animation->Frame();
    ++frames;
    const int batches = g_Animation->generationCount - before;
    maxBatches = std::max(maxBatches, batches);
    // Ahead of the display the frame stops once 10 ms are spent.
    if (frames > 1 && !g_Animation->physicsDone) {
      ASSERT_LE(DrivenClock::Now() - wallBefore, 20000) << frames;
    }
    if (done) g_Animation->Next();
  }
  EXPECT_GT(frames, 3);
  EXPECT_LE(maxBatches, 15);

  // The lag.
  DrivenClock::StepPerRead() = 0;
  flowtest::PlayToIdle(1.0 / 60.0);
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  flowtest::PlaceBall(0, 10.0, -30.0);
  flowtest::SetStroke(0.0, 1.0, 150.0);
  w->game->h_Flags = GF_LAG_PLAYING;
  Strike();
  DrivenClock::StepPerRead() = 1000;
  GameClockTick();
  g_Animation->Frame();
  EXPECT_TRUE(g_Animation->physicsDone);
  double end = 0.0;
  EXPECT_EQ(bde_get_time(0, &end), BDE_FINISHED);
  DrivenClock::StepPerRead() = 0;
}

// Skip to end shows the final places in the first frame and plays no sounds.
TEST_F(FlowPlayback, SkipToEndShowsTheEndSilently) {
  LongShot();
  g_Animation->SetSkipToEnd(true);
  Strike();
  g_Animation->SetSkipToEnd(true);
  flowtest::PlaybackFrame(1.0 / 60.0);
  EXPECT_EQ(g_Animation->GetAction(), AS_SHOT_RESULT);
  BDEBallState final[BDE_MAX_BALLS]{};
  bde_get_ball_states(0, 1000.0, final);
  EXPECT_EQ(g_BallStates[1].d_loc[2], final[1].location[2]);
  EXPECT_TRUE(w->shell.sounds.empty());
  EXPECT_EQ(g_Animation->skipToEnd, 0);  // cleared by the result step
}

// The rewind of an undo lasts one second of game time, short shot or long,
// ends on the places at the stroke and returns the view with the state before.
TEST_F(FlowPlayback, RewindLastsOneSecond) {
  for (double speed : {30.0, 250.0}) {
    SCOPED_TRACE(speed);
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
    LongShot(speed);
    w->game->h_Shooter = 0;
    w->game->h_ReturnState = GS_AIM;
    BallDisplayState atStroke[kBallDisplayCount];
    std::memcpy(atStroke, g_BallStates, sizeof(atStroke));
    Strike();
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
    w->game->h_Shooter = 1;  // the turn passed on the shot
    g_Animation->ForceTransition(AT_UNDO);
    ASSERT_EQ(g_Animation->GetAction(), AS_REWIND);
    int frames = 0;
    while (g_Animation->GetAction() == AS_REWIND && frames < 1000) {
      flowtest::PlaybackFrame(1.0 / 60.0);
      ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(g_BallStates[0].d_loc[2], atStroke[0].d_loc[2]);
    EXPECT_EQ(g_BallStates[1].d_loc[0], atStroke[1].d_loc[0]);
    flowtest::PlayToIdle(1.0 / 60.0);
    EXPECT_EQ(w->game->h_Shooter, 0);  // the undo copy: the turn is not passed
  }
}

// A cue ball that drops in a pocket sets h_Scratched and is back on its spot
// when the result is processed, with ball in hand in a match.
TEST_F(FlowPlayback, ScratchPutsTheCueBallBack) {
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
  flowtest::PlaceBall(0, W - 8.0, L - 8.0);
  flowtest::SetStroke(1.0, 1.0, 40.0);
  Strike();
  ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
  EXPECT_EQ(w->game->h_Scratched, 1);
  EXPECT_EQ(g_BallStates[0].d_status, BALL_AT_REST);
  EXPECT_NE(g_BallStates[0].d_loc[2], L - 8.0);
  EXPECT_EQ(w->game->h_EndBallStates[0].d_status, BALL_AT_REST);
  EXPECT_TRUE(w->game->h_Flags & GF_BALL_IN_HAND);
}

// A physics error ends the shot without judging it; the table is put back as
// it was at the stroke and the same player shoots.
TEST_F(FlowPlayback, PhysicsErrorRestoresTheTableAndKeepsTheShooter) {
  LongShot();
  BallDisplayState atStroke[kBallDisplayCount];
  std::memcpy(atStroke, g_BallStates, sizeof(atStroke));
  Strike();
  for (int i = 0; i < 10; ++i) flowtest::PlaybackFrame(1.0 / 60.0);
  ASSERT_EQ(g_Animation->GetAction(), AS_FOREWARD_ACTION);
  ASSERT_NE(g_BallStates[0].d_loc[2], atStroke[0].d_loc[2]);
  g_Animation->errorFlag = 1;  // as the generation sets it on an engine error
  flowtest::PlaybackFrame(1.0 / 60.0);
  EXPECT_EQ(g_Animation->GetAction(), AS_SHOT_RESULT);
  ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
  EXPECT_EQ(w->game->h_ShooterAtShot, -1);  // nothing judged
  EXPECT_EQ(w->game->h_Shooter, 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(g_BallStates[i].d_loc[0], atStroke[i].d_loc[0]);
    EXPECT_EQ(g_BallStates[i].d_loc[2], atStroke[i].d_loc[2]);
    EXPECT_EQ(g_BallStates[i].d_status, atStroke[i].d_status);
  }

  // An engine that refuses the shot reports the error in the log.
  rhtest::LogCapture log;
  w->game->h_BallCount = 0;
  Strike();
  flowtest::PlayToIdle(1.0 / 60.0);
  EXPECT_TRUE(log.Contains("Whut Whoa - BDE gen error = "));
}

// A shot of speed 0 (the shot clock ran out) starts no simulation and is judged
// at once.
TEST_F(FlowPlayback, SpeedZeroEndsAtTheFirstFrame) {
  LongShot(0.0);
  Strike();
  EXPECT_EQ(g_Animation->noPhysics, 1);
  flowtest::PlaybackFrame(1.0 / 60.0);
  EXPECT_EQ(g_Animation->GetAction(), AS_SHOT_RESULT);
  EXPECT_EQ(g_BallStates[0].d_loc[2], -20.0);
}

// Snooker's replace-the-balls choice: when the undo's steps have run, the saved
// scores and foul streaks come back and the miss rule applies to the next shot.
TEST_F(FlowPlayback, SnookerReplaceTheBalls) {
  Game& g = *w->game;
  w->StartMatch(GT_SNOOKER, 2);
  g.h_Shooter = 1;
  g.h_Flags = GF_BREAK;
  g.h_Score[0] = 4;
  g.SaveUndo();
  g.h_SavedScores[0][0] = 12, g.h_SavedScores[0][1] = 30;
  g.h_SavedScores[1][0] = 0, g.h_SavedScores[1][1] = 1;
  g.h_PendingSpots[1] = 7;
  g.h_ReplaceBalls = 1;
  g_Animation->ForceTransition(AT_UNDO);
  flowtest::PlayToIdle(1.0 / 60.0);
  EXPECT_EQ(g_Animation->GetAction(), AS_IDLE);
  EXPECT_EQ(g.h_Score[0], 12);
  EXPECT_EQ(g.h_Score[1], 30);
  EXPECT_EQ(g.h_FoulStreak[1], 1);
  EXPECT_EQ(g.h_ReplaceBalls, 0);
  EXPECT_EQ(g.h_Flags & (GF_BREAK | GF_MISS_RULE), uint32_t(GF_MISS_RULE));
  EXPECT_EQ(g.h_PendingSpots[1], 0);
}

TEST(FlowPlaybackSteps, StackHoldsSixtyFourSteps) {
  Animation a;
  for (int i = 0; i < 64; ++i) EXPECT_EQ(a.PushStep(2), i);
  EXPECT_EQ(a.PushStep(5), 64);
  EXPECT_EQ(a.stepCount, 64);
  EXPECT_EQ(a.PopStep(9), 2);
  a.ClearSteps();
  EXPECT_EQ(a.PopStep(9), 9);
}

}  // namespace
