// The shot and aim state machine: (state, situation) -> next state and effects,
// with link fakes; the mouse stroke, the stroke limits, the replay bar, the new
// turn's line-up and the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "match/links/AimAidsLink.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/OnlineLink.h"
#include "match/record/Recorder.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

struct FakeCamera : CameraLink {
  std::vector<std::string> calls;
  void LineUpOnBall(int ball) override { calls.push_back("LineUpOnBall " + std::to_string(ball)); }
  void LineUpAimView(bool) override { calls.push_back("LineUpAimView"); }
  void ResetAimView() override { calls.push_back("ResetAimView"); }
  double GetTanHalfFov() override { return 0.5; }
};

struct FakeCue : CueLink {
  double maxSpeed = 300.0;
  double GetMaxStrokeSpeed(double) override { return maxSpeed; }
};

class FlowControl : public ::testing::Test {
 protected:
  void SetUp() override {
    flowtest::DrivenClock::Install();
    GameClockStart();
    flowtest::LoadTable("HardTimes");
    w = std::make_unique<MatchWorld>();
    w->StartMatch(GT_EIGHT_BALL_US2, 2);
    w->game->RackNewGame(GT_EIGHT_BALL_US2);
    w->game->h_Flags = 0;
  }
  void TearDown() override {
    w.reset();
    flowtest::DrivenClock::Uninstall();
  }
  int Run(int state, int dx = 0, int dy = 0, int key = 0) {
    return g_Control->Run(state, MouseEvent{dx, dy}, key);
  }
  std::unique_ptr<MatchWorld> w;
  FakeCamera camera;
  FakeCue cue;
  ScopedLink<CameraLink> cameraLink{&camera};
  ScopedLink<CueLink> cueLink{&cue};
};

TEST_F(FlowControl, IdleGameRunsOnlyTheInitialState) {
  w->set->m_GameActive = 0;
  for (int s = 1; s <= 43; ++s) EXPECT_EQ(Run(s, 3, 4, 65), s) << s;
  EXPECT_EQ(Run(GS_INITIALIZE), GS_NOOP);
  EXPECT_EQ(w->game->h_ReturnState, GS_AIM);
  EXPECT_EQ(g_Control->previousState, GS_INITIALIZE);
}

// The computer's turn takes over from the view and aim states, except during
// a playback or in free practice; a remote shooter goes to the remote start.
TEST_F(FlowControl, ComputerAndRemoteShooters) {
  Game& g = *w->game;
  w->players.kinds[1] = PLAYER_COMPUTER;
  g.h_Shooter = 1;
  for (int s : {GS_VIEW, GS_AIM, GS_AIM_2}) EXPECT_EQ(Run(s), GS_COMPUTER) << s;
  g_Control->recorderState = RECORDER_PLAYING;
  EXPECT_EQ(Run(GS_VIEW), GS_VIEW_1);
  EXPECT_NE(Run(GS_AIM), GS_COMPUTER);
  g_Control->recorderState = RECORDER_NONE;
  g.h_PlayerKinds = PK_NONE;
  EXPECT_NE(Run(GS_AIM_2), GS_COMPUTER);
  g.UpdatePlayerKinds();
  // The computer's state: it thinks while the view can be turned.
  EXPECT_EQ(Run(GS_COMPUTER), GS_VIEW_1);
  EXPECT_EQ(g.h_ReturnState, GS_VIEW_1);
  EXPECT_EQ(g_Control->aimMode, AIM_COMPUTER_THINKS);
  EXPECT_EQ(g_Control->mouseMode, MM_VIEW);

  w->players.kinds[1] = PLAYER_REMOTE;
  EXPECT_EQ(Run(GS_AIM), GS_REMOTE_SHOT_INIT);
  EXPECT_EQ(Run(GS_REMOTE_SHOT_INIT), GS_VIEW);  // no replay allowed: straight to the view
  // During a lag the remote side shoots here only when the online match says so.
  g.h_Flags |= GF_LAG_PLAYING;
  EXPECT_NE(Run(GS_AIM), GS_REMOTE_SHOT_INIT);
  struct LagOnline : OnlineLink {
    bool IsOnline() override { return true; }
    bool RemoteLagShot() override { return true; }
  } online;
  {
    ScopedLink<OnlineLink> onlineLink(&online);
    EXPECT_EQ(Run(GS_AIM), GS_REMOTE_SHOT_INIT);
  }
  g.h_Flags &= ~GF_LAG_PLAYING;
}

struct StateCase {
  int state, from, next;
};

// Handlers whose next state depends only on the state and where it came from.
TEST_F(FlowControl, HandlerTable) {
  const StateCase cases[] = {
      {GS_VIEW, GS_AIM, GS_VIEW_1},
      {GS_VIEW_1, GS_VIEW_1, GS_VIEW_1},
      {GS_SHOOT, GS_AIM_2, GS_SHOOT_1},
      {GS_ENGLISH, GS_ENGLISH, GS_ENGLISH},
      {GS_BUTT_ANGLE, GS_BUTT_ANGLE, GS_BUTT_ANGLE},
      {GS_OVERHEAD, GS_AIM, GS_VIEW},
      {GS_MOMENTARY_OVERHEAD, GS_AIM, GS_MOMENTARY_OVERHEAD},
      {GS_KIBITZ, GS_AIM, GS_VIEW},
      {GS_GOTO_ADVERSARY_VIEW, GS_AIM, GS_VIEW},
      {GS_NOOP, GS_NOOP, GS_NOOP},
      {GS_MOMENTARY_USER_OVERHEAD, 0, GS_MOMENTARY_USER_OVERHEAD},
      {GS_ORIENT_ON_USER_VIEW, 0, GS_ORIENT_ON_USER_VIEW},
  };
  for (const StateCase& c : cases) {
    g_GameStack->Clear();
    // The state arrives as `state`; `from` says what the previous frame ran.
    g_Control->previousState = c.from;
    EXPECT_EQ(Run(c.state), c.next) << c.state;
  }
  // The step-back view starts only when the frame came in as GS_AIM_2 and its
  // key turned it into GS_STEPBACK.
  EXPECT_EQ(Run(GS_STEPBACK), GS_STEPBACK);
  struct StepKeys : flowtest::FakeShell {
    int HandleInput(int, int) override { return GS_STEPBACK; }
  } keys;
  ScopedLink<ShellLink> shellLink(&keys);
  EXPECT_EQ(g_Control->Run(GS_AIM_2, MouseEvent{}, 1), GS_STEPBACK_1);
  EXPECT_DOUBLE_EQ(g_Control->viewDistance, 30.0 / 0.5);
}

TEST_F(FlowControl, UndoWithAndWithoutAPlayingShot) {
  Game& g = *w->game;
  g.h_ReturnState = GS_VIEW_1;
  g.SaveUndo();
  EXPECT_EQ(Run(GS_UNDO), GS_VIEW_1);  // nothing plays: straight back
  EXPECT_TRUE(g_GameStack->IsEmpty());

  // A shot on the table: the undo rewinds it; the view return state is pushed
  // as its first state.
  flowtest::SetStroke(0.0, 1.0, 60.0);
  g.h_Flags = 0;
  g.SaveUndo();
  g.StartShot();
  g_Animation->ForceTransition(AT_SHOT);
  for (int i = 0; i < 5; ++i) flowtest::PlaybackFrame(1.0 / 60.0);
  ASSERT_EQ(g_Animation->GetAction(), AS_FOREWARD_ACTION);
  EXPECT_EQ(Run(GS_UNDO), GS_ACTION);
  EXPECT_EQ(g_Animation->GetAction(), AS_REWIND);
  ASSERT_FALSE(g_GameStack->IsEmpty());
  EXPECT_EQ(g_GameStack->Top(), GS_VIEW);
}

// The mouse stroke: samples before the first pull-back are dropped, the stick
// follows the accumulated count, and pushing through the ball strikes it.
TEST_F(FlowControl, MouseStrokeToTheStrike) {
  Game& g = *w->game;
  g.h_Stroke.tipDepth = 1.0;
  g.h_Stroke.stickDistance = 1.5;
  flowtest::SetStroke(0.0, 1.0, 0.0, 0.07);
  EXPECT_DOUBLE_EQ(g_Control->MouseToStickDistance(100), 7.75);
  g.h_AmplifyMode = 2;
  EXPECT_DOUBLE_EQ(g_Control->MouseToStickDistance(100), 0.01 * 50 * 0.125 * 100 * 4 + 1.5);
  g.h_AmplifyMode = 0;

  EXPECT_EQ(Run(GS_SHOOT), GS_SHOOT_1);
  EXPECT_EQ(g_Control->aimMode, AIM_STROKING);
  EXPECT_EQ(Run(GS_SHOOT_1), GS_SHOOT_1);  // first frame: the clearance and the limit
  EXPECT_EQ(g_Control->mouseMode, MM_STROKE);
  w->shell.raw = {{0, 0, -5, 10}, {0, 0, 0, 20}};
  w->shell.rawRead = 0;
  EXPECT_EQ(Run(GS_SHOOT_1), GS_SHOOT_1);
  EXPECT_EQ(g.h_Stroke.stickDistance, 1.5);  // nothing pulled back yet
  w->shell.raw = {{0, 0, 100, 30}};
  w->shell.rawRead = 0;
  EXPECT_EQ(Run(GS_SHOOT_1), GS_SHOOT_1);
  EXPECT_DOUBLE_EQ(g.h_Stroke.stickDistance, 7.75);
  w->recorder.strokeSpeed = 400.0;
  w->shell.raw = {{0, 0, -60, 40}, {0, 0, -60, 50}, {0, 0, -60, 60}};
  w->shell.rawRead = 0;
  EXPECT_EQ(Run(GS_SHOOT_1), GS_ACTION);
  EXPECT_EQ(g.h_Stroke.stickDistance, g.h_Stroke.tipDepth);
  EXPECT_DOUBLE_EQ(g.h_Stroke.speed, g_Control->MouseToSpeed(400.0));
  EXPECT_EQ(g_Animation->GetAction(), AS_FOREWARD_ACTION);
  EXPECT_EQ(g_Control->aimMode, AIM_SHOT);
  ASSERT_FALSE(g_GameStack->IsEmpty());
  EXPECT_EQ(g_GameStack->Top(), GS_AIM);
  EXPECT_EQ(g.h_ShotFlags, g.h_Flags);
}

TEST_F(FlowControl, StrokeWithoutAMeasurementStrikesAtTen) {
  Game& g = *w->game;
  flowtest::SetStroke(0.0, 1.0, 0.0);
  Run(GS_SHOOT);
  Run(GS_SHOOT_1);
  w->shell.raw = {{0, 0, 40, 1}, {0, 0, -200, 2}};
  w->shell.rawRead = 0;
  EXPECT_EQ(Run(GS_SHOOT_1), GS_ACTION);
  EXPECT_DOUBLE_EQ(g.h_Stroke.speed, 10.0);
}

// A forward push pulled back 40 counts and driven 60 counts through the ball
// in n evenly spaced reports at v counts per second: the ball's speed is the
// stroke fit's over its entries (an entry once 8 ms have gathered), or, with
// fewer than two entries, the push over the time its reports took (the first
// one's own time at most 8 ms); converted and held to the cue's limit. The
// harder the push, the faster the ball, whatever the count of reports.
TEST_F(FlowControl, StrokeSpeedFollowsThePushInAnyNumberOfReports) {
  // The program's recorder link, on the stroke fit itself; the links as they
  // were before it afterwards.
  struct RealFit {
    ScopedLink<RecorderLink> recorder{LinkSlot<RecorderLink>::Installed()};
    ScopedLink<AimAidsLink> aids{LinkSlot<AimAidsLink>::Installed()};
    RealFit() { InstallMatchRecorder(); }
  } real;
  Game& g = *w->game;
  constexpr int kBack = 40, kPush = 60;
  constexpr double kAccum = 8000.0, kTicks = 1e6;
  // Time over position, least squares, inverted (forward positive).
  auto fit = [](const std::vector<std::pair<double, double>>& e) {
    double sp = 0, sp2 = 0, st = 0, spt = 0;
    const double n = double(e.size());
    for (auto [p, t] : e) sp += p, sp2 += p * p, st += t, spt += p * t;
    return -(n * sp2 - sp * sp) / (n * spt - sp * st) * kTicks;
  };
  for (int n : {1, 2, 3, 5}) {
    double last = 0.0;
    for (double v : {300.0, 700.0, 1500.0, 3000.0, 6000.0, 12000.0, 25000.0, 60000.0}) {
      flowtest::SetStroke(0.0, 1.0, 0.0);
      Run(GS_SHOOT);
      Run(GS_SHOOT_1);
      const uint32_t dt = uint32_t(std::lround(kTicks * kPush / n / v));
      const uint32_t t0 = 5000000;
      w->shell.raw = {{0, 0, kBack, t0}};
      for (int k = 1; k <= n; ++k) w->shell.raw.push_back({0, 0, -kPush / n, t0 + uint32_t(k) * dt});
      w->shell.rawRead = 0;
      ASSERT_EQ(Run(GS_SHOOT_1), GS_ACTION) << n << " " << v;
      // The fit's entries: (position, time since the first forward report).
      std::vector<std::pair<double, double>> entries{{double(kBack - kPush / n), 0.0}};
      double pending = 0.0;
      for (int k = 2; k <= n; ++k) {
        pending += dt;
        if (pending >= kAccum) {
          entries.push_back({double(kBack - k * (kPush / n)), double((k - 1) * dt)});
          pending = 0.0;
        }
      }
      if (pending > 0.0 && entries.size() >= 2) {
        entries.back().first = kBack - kPush;
        entries.back().second += pending;
      }
      double counts = 0.0;
      if (entries.size() > 2)
        counts = fit(entries);
      else if (entries.size() == 2)
        counts = (entries[0].first - entries[1].first) * kTicks / (entries[1].second - entries[0].second);
      else
        counts = kPush * kTicks / ((n - 1) * double(dt) + std::min(double(dt), kAccum));
      const double want = std::min(g_Control->MouseToSpeed(counts), cue.maxSpeed);
      EXPECT_NEAR(g.h_Stroke.speed, want, want * 1e-9) << n << " reports at " << v;
      EXPECT_NE(g.h_Stroke.speed, 10.0) << n << " reports at " << v;
      EXPECT_GE(g.h_Stroke.speed, last) << n << " reports at " << v;
      last = g.h_Stroke.speed;
    }
    EXPECT_EQ(last, cue.maxSpeed) << n << " reports: the hardest push reaches the limit";
  }
}

TEST_F(FlowControl, StrokeSpeedLimits) {
  Game& g = *w->game;
  struct Case {
    double in, out;
    bool freePractice;
  } cases[] = {{0.5, 1.0, false},
               {0.0, 0.0, false},
               {250.0, 250.0, false},
               {5000.0, 300.0, false},
               {5000.0, 1000.0, true}};
  for (const Case& c : cases) {
    g.h_PlayerKinds = c.freePractice ? PK_NONE : PK_LOCAL;
    EXPECT_DOUBLE_EQ(g_Control->ClampStrokeSpeed(c.in, 0.1), c.out) << c.in;
  }
}

// The clock's expiry fires speed 0; the stored stroke fires the control's speed.
TEST_F(FlowControl, ForcedAndStoredShots) {
  Game& g = *w->game;
  EXPECT_EQ(Run(GS_CLOCK_SHOT_EXPIRED), GS_ACTION);
  EXPECT_EQ(g.h_Stroke.speed, 0.0);
  EXPECT_EQ(g_Control->forcedShot, 1);
  EXPECT_EQ(g_GameStack->Top(), GS_AIM);
  EXPECT_EQ(g_Animation->GetAction(), AS_FOREWARD_ACTION);
  EXPECT_EQ(g_Animation->noPhysics, 1);
  flowtest::PlayToIdle(1.0 / 60.0);

  g_GameStack->Clear();
  flowtest::SetStroke(0.0, 1.0, 0.0);
  g_Control->strokeSpeed = 96.0;
  EXPECT_EQ(Run(GS_SHOT_TAKEN), GS_ACTION);
  EXPECT_EQ(g.h_Stroke.speed, 96.0);
  EXPECT_EQ(g_Animation->GetAction(), AS_FOREWARD_ACTION);
  EXPECT_EQ(g_GameStack->Top(), GS_AIM);
  flowtest::PlayToIdle(1.0 / 60.0);
}

TEST_F(FlowControl, ReplayOfTheLastShot) {
  Game& g = *w->game;
  flowtest::SetStroke(0.0, 1.0, 50.0);
  g.SaveUndo();
  g.StartShot();
  g_Animation->ForceTransition(AT_SHOT);
  flowtest::PlayToIdle(1.0 / 60.0);
  g_GameStack->Clear();
  EXPECT_EQ(Run(GS_REPLAY), GS_ACTION);
  EXPECT_EQ(g_Control->replayCounter, 2);
  EXPECT_EQ(g_GameStack->Top(), GS_AIM);
  EXPECT_EQ(g_Animation->GetAction(), AS_REWIND);
  ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
  EXPECT_EQ(g_Control->replayCounter, 0);

  // Asked for from a view, the replay comes back to the view.
  struct ReplayKey : flowtest::FakeShell {
    int HandleInput(int, int) override { return GS_REPLAY; }
  } keys;
  ScopedLink<ShellLink> shellLink(&keys);
  g_GameStack->Clear();
  EXPECT_EQ(g_Control->Run(GS_VIEW_1, MouseEvent{}, 1), GS_ACTION);
  EXPECT_EQ(g_GameStack->Top(), GS_VIEW);
}

// With no shot to replay (stroke speed 0) a replay or recorded shot ends at
// once and leaves the record alone.
TEST_F(FlowControl, NothingToReplay) {
  Game& g = *w->game;
  g.h_Stroke.speed = 0.0;
  g.h_Shooter = 1;
  g.SaveUndo();
  g.h_Shooter = 0;
  EXPECT_EQ(g_Control->ReplayShot(true), 1);
  EXPECT_EQ(g_Control->PlayRecordedShot(true), 1);
  EXPECT_EQ(g.h_Shooter, 0);
  EXPECT_EQ(g_Control->replayShot, 0);
}

TEST_F(FlowControl, AmplifyAndForeignShots) {
  Game& g = *w->game;
  struct Case {
    int amplify, mouseMode;
    bool applies;
  } cases[] = {{0, MM_ENGLISH, false}, {1, MM_ENGLISH, true}, {2, MM_BUTT_ANGLE, true},
               {1, MM_VIEW, false},    {1, MM_STROKE, false}, {2, MM_HAND_BOX, false}};
  for (const Case& c : cases) {
    g.h_AmplifyMode = uint8_t(c.amplify);
    g_Control->mouseMode = c.mouseMode;
    EXPECT_EQ(g_Control->IsAmplifyApplicable(), c.applies) << c.amplify << " " << c.mouseMode;
  }
  EXPECT_FALSE(g_Control->IsForeignShot());
  g.h_Flags = GF_KIBITZ;
  EXPECT_TRUE(g_Control->IsForeignShot());
  g.h_Flags = 0;
  w->players.kinds[g.h_Shooter] = PLAYER_REMOTE;
  EXPECT_TRUE(g_Control->IsForeignShot());
}

TEST_F(FlowControl, ReplayBarOutsideAPlaybackDoesNothing) {
  g_GameStack->currentState = GS_AIM_2;
  for (int c : {1, 2, 3, 5, 9, 11, 7}) {
    g_Control->recorderState = c % 2 ? RECORDER_NONE : RECORDER_RECORDING;
    EXPECT_EQ(g_Control->RecorderCommand(c), GS_AIM_2);
    EXPECT_TRUE(w->set->IsGameActive());
  }
  g_Control->recorderState = RECORDER_PAUSED;
  g_Control->RecorderCommand(RECCMD_STEP_FORWARD);
  EXPECT_EQ(g_Control->recorderState, RECORDER_PLAYING);
  // Stop ends the playback at once: nothing is left to step it later.
  g_Control->RecorderCommand(RECCMD_STOP);
  EXPECT_EQ(g_Control->recorderState, RECORDER_NONE);
  EXPECT_EQ(w->game->h_ResultCode, RC_MATCH_OVER);
  EXPECT_FALSE(w->set->IsGameActive());
}

// A new turn lines the view up by game type: on the lowest ball in 9-Ball, the
// aim view reset after a break in Snooker.
TEST_F(FlowControl, NewTurnLineUp) {
  Game& g = *w->game;
  struct Case {
    int type;
    uint32_t flags;
    const char* call;
  } cases[] = {
      {GT_NINE_BALL, 0, "LineUpOnBall 1"},
      {GT_SNOOKER, GF_BREAK, "ResetAimView"},
      {GT_SNOOKER, 0, "LineUpAimView"},
      {GT_EIGHT_BALL_US2, 0, "LineUpAimView"},
      {GT_EIGHT_BALL_US2, GF_BREAK, "ResetAimView"},
  };
  for (const Case& c : cases) {
    flowtest::LoadTable(c.type == GT_SNOOKER ? "VovaRazova" : "HardTimes");
    w->StartMatch(c.type, 2);
    g.RackNewGame(c.type);
    g.h_Flags = c.flags;
    camera.calls.clear();
    g_Control->NewTurn();
    ASSERT_EQ(camera.calls.size(), 1u) << c.type;
    EXPECT_EQ(camera.calls[0], c.call) << c.type;
    EXPECT_EQ(g_Control->aimMode, AIM_AIMING);
  }
  g.h_Flags = GF_BALL_IN_HAND;
  g_Control->NewTurn();
  EXPECT_EQ(g_Control->aimMode, AIM_BALL_IN_HAND);
  EXPECT_EQ(g.h_PivotMode, 0);
  w->players.kinds[g.h_Shooter] = PLAYER_COMPUTER;
  g_Control->NewTurn();
  EXPECT_EQ(g.h_PivotMode, 2);
}

TEST_F(FlowControl, ResetKeepsOrRefreshesTheUndoCopy) {
  Game& g = *w->game;
  g.h_Shooter = 0;
  g.SaveUndo();
  g.h_Shooter = 1;
  g_Control->recorderState = RECORDER_PLAYING;
  g_Control->Reset(true, false);
  EXPECT_EQ(g.h_Undo.h_Shooter, 0);
  EXPECT_EQ(g_Control->recorderState, RECORDER_NONE);
  EXPECT_EQ(g_Control->autoDistance, 1);
  EXPECT_EQ(w->shell.GetReplayRate(), -1);
  EXPECT_EQ(g.h_Stroke.stickDistance, 1.5);
  EXPECT_EQ(g.h_Stroke.buttAngle, 0.07451253612920211);
  g_Control->Reset(false, false);
  EXPECT_EQ(g.h_Undo.h_Shooter, 1);
}

}  // namespace
