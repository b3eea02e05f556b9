// The computer's turn: the step machine over scripted opponent answers, the
// camera presets, and the carry, practice strokes and strike on the driven game
// clock.
#include <cmath>
#include <deque>

#include "engine/log/geMessageLogger.h"
#include "tests/match/ControlTestSupport.h"

namespace {

using ctltest::PlaceBall;

// Answers of Process in order; requests and plans recorded.
class ScriptedOpponent : public OpponentLink {
 public:
  // The request is noted before anything else. A stop takes no answer from the script, and an
  // exhausted script gives 0, which the turn reads as still thinking.
  int Process(int request) override {
    requests.push_back(request);
    if (request == OPP_STOP || answers.empty()) return 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  // Hands out the test's own array, so a plan may be filled in after the link has been installed.
  const double* GetAimView() override { return plan; }
  std::deque<int> answers;
  std::vector<int> requests;
  double plan[PLAN_VALUES] = {};
};

// Writes each call with its arguments as text, so that one comparison covers which calls were
// made, with what values and in what order.
class RecordingGameProc : public GameProcLink {
 public:
  void ChangeTurn(int flag, int next, int a, int b) override {
    calls.push_back("ChangeTurn " + std::to_string(flag) + " " + std::to_string(next) + " " +
                    std::to_string(a) + " " + std::to_string(b));
  }
  void Resign(int flag) override { calls.push_back("Resign " + std::to_string(flag)); }
  void UndoShotChoice(int flag) override { calls.push_back("UndoShotChoice " + std::to_string(flag)); }
  void RackAgain(int flag) override { calls.push_back("RackAgain " + std::to_string(flag)); }
  std::vector<std::string> calls;
};

// Player 1 is the computer and has the shot. The cue ball lies at z = -30 and the one ball at z =
// 20.
class ComputerTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::LoadTable("HardTimes");
    match.TwoPlayers(GT_NINE_BALL, 10);
    links.players.kinds[1] = PLAYER_COMPUTER;
    g.h_Shooter = 1;
    PlaceBall(0, 0, -30);
    PlaceBall(1, 0, 20);
  }
  ctltest::Links links;
  ctltest::Match match;
  Game& g = *match.game;
  AdversaryControl& adv = *match.adversary;
  ScriptedOpponent opponent;
  RecordingGameProc proc;
  // The two links are declared after the objects they point to. Members are destroyed in reverse
  // order, so the links go first and do not outlive their targets.
  ScopedLink<OpponentLink> opponentLink{&opponent};
  ScopedLink<GameProcLink> procLink{&proc};
};

// With the turn unprepared the first frame only prepares, and the second asks the opponent. A
// decision that hands over to the game flow gives 2. A re-rack gives 0 and is the one case here
// that also sends the opponent a stop.
TEST_F(ComputerTurn, DecisionsOfTheFirstThinkingFrameGoToTheGameFlow) {
  struct Case {
    const char* name;
    int answer;
    int result;
    std::vector<std::string> calls;
    bool stopped;
  } cases[] = {
      {"resign", OPP_RESIGN, 2, {"Resign 1"}, false},
      {"pass", OPP_PASS, 2, {"ChangeTurn 1 0 0 0"}, false},
      {"pass keeping the view", OPP_PASS_KEEP_VIEW, 2, {"ChangeTurn 1 43 0 0"}, false},
      {"undo", OPP_UNDO, 2, {"UndoShotChoice 0"}, false},
      {"re-rack", OPP_RERACK, 0, {"RackAgain 0", "ChangeTurn 1 0 0 0"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    proc.calls.clear();
    opponent.requests.clear();
    opponent.answers = {c.answer};
    // Cleared for each case, since the previous one left it at 1 and the turn would then skip its
    // preparing frame.
    match.control->computerTurnPrepared = 0;
    match.stack->Clear();
    // The undo pops this entry and leaves the base state GS_AIM, which is checked below.
    match.stack->Push(GS_AIM_2);
    EXPECT_EQ(adv.Run(true), 0) << "the first frame prepares";
    EXPECT_TRUE(adv.IsActive());
    EXPECT_EQ(match.control->computerTurnPrepared, 1);
    EXPECT_EQ(adv.Run(false), c.result);
    EXPECT_EQ(proc.calls, c.calls);
    EXPECT_FALSE(adv.IsActive());
    EXPECT_EQ(opponent.requests.front(), OPP_FIRST_FRAME);
    EXPECT_EQ(opponent.requests.back() == OPP_STOP, c.stopped);
    if (c.answer == OPP_UNDO) {
      EXPECT_EQ(match.stack->currentState, GS_AIM) << "base state of the popped one";
    }
    EXPECT_EQ(adv.Run(false), 1) << "ended";
    EXPECT_TRUE(opponent.answers.empty());
  }
}

// The same decisions, arriving one frame later. A plain pass now gives 0, not the 2 of the first
// thinking frame, and OPP_NOTHING ends the turn without a call to the game flow.
TEST_F(ComputerTurn, AnswersWhileThinking) {
  struct Case {
    int answer;
    int result;
    std::vector<std::string> calls;
    bool active;
  } cases[] = {
      {0, 0, {}, true},  // still thinking
      {OPP_NOTHING, 0, {}, false},
      {OPP_PASS, 0, {"ChangeTurn 1 0 0 0"}, false},
      {OPP_PASS_KEEP_VIEW, 2, {"ChangeTurn 1 43 0 0"}, false},
      {OPP_UNDO, 2, {"UndoShotChoice 0"}, false},
      {OPP_RESIGN, 2, {"Resign 1"}, false},
      {OPP_RERACK, 0, {"RackAgain 0", "ChangeTurn 1 0 0 0"}, false},
  };
  for (const Case& c : cases) {
    proc.calls.clear();
    match.control->computerTurnPrepared = 1;
    // The 9 matches no decision, so the turn goes on thinking and the second answer is handled in
    // step 7, not in the first frame.
    opponent.answers = {9, c.answer};  // the first frame: still thinking
    ASSERT_EQ(adv.Run(true), 0);
    ASSERT_EQ(adv.RunStep(), 7);
    EXPECT_EQ(adv.Run(false), c.result) << c.answer;
    EXPECT_EQ(proc.calls, c.calls) << c.answer;
    EXPECT_EQ(adv.IsActive(), c.active) << c.answer;
  }
}

TEST_F(ComputerTurn, AReadyShotIsShownAndFired) {
  ctltest::DrivenClock clock;
  links.shell.Set(UP_ADVERSARY_CAMERA, 0);  // no preset view
  opponent.answers = {9, OPP_SHOT_READY};
  double* plan = opponent.plan;
  plan[PLAN_SPEED] = 32.0;
  plan[PLAN_BUTT_ANGLE] = 0.2;
  // The plan's aim points the opposite way to the stroke's: (-0.6, -0.8) here must arrive as (0.6,
  // 0.8).
  plan[PLAN_AIM_X] = -0.6;
  plan[PLAN_AIM_Z] = -0.8;
  plan[PLAN_ENGLISH_X] = 0.1;
  plan[PLAN_ENGLISH_Y] = -0.2;
  match.control->computerTurnPrepared = 1;
  const int startStarts = links.camera.starts;
  int result = adv.Run(true);
  int frames = 0;
  // The limit of 1000 frames lets a turn that gets stuck fail the checks below instead of looping
  // for ever.
  while (result == 0 && frames < 1000) {
    clock.Frame(1.0 / 60.0);
    result = adv.Run(false);
    ++frames;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(links.camera.starts, startStarts) << "Adversary Camera 0 moves no camera";
  const GameStroke& s = g.h_Stroke;
  EXPECT_DOUBLE_EQ(s.aim[0], 0.6);
  EXPECT_DOUBLE_EQ(s.aim[2], 0.8);
  EXPECT_DOUBLE_EQ(s.englishX, 0.1);
  EXPECT_DOUBLE_EQ(s.englishY, -0.2);
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.2);
  EXPECT_DOUBLE_EQ(s.speed, 32.0);
  EXPECT_DOUBLE_EQ(s.stickDistance, 1.0) << "the stick ends at the ball";
  EXPECT_EQ(g_BallStates[0].d_loc[2], -30) << "no carry without ball in hand";
  EXPECT_EQ(match.control->justShot, 1) << "fired through RemoteShoot";
  EXPECT_FALSE(adv.IsActive());
  EXPECT_EQ(match.control->undoBlocked, 0);
  // Three practice eases of a third of a second, then the strike: about 1.1 s.
  EXPECT_GT(frames, 60);
  // Three eases take 60 frames at 60 per second. The strike adds about four and the calls that
  // merely start a phase a few more, hence the range.
  EXPECT_LT(frames, 80);
  EXPECT_EQ(adv.Run(false), 1);
  // The shot itself runs in GS_ACTION. The state pushed is the one to return to: the computer's
  // turn goes back to aiming, while the momentary overhead view returns to itself.
  EXPECT_EQ(adv.StartShot(GS_COMPUTER), GS_ACTION);
  EXPECT_EQ(match.stack->Top(), GS_AIM);
  EXPECT_EQ(adv.StartShot(GS_MOMENTARY_OVERHEAD), GS_ACTION);
  EXPECT_EQ(match.stack->Top(), GS_MOMENTARY_OVERHEAD);
}

// Progress is c = 1.5 x seconds and the share covered is 1 - (1 - c)^2, so the ball starts fast
// and slows towards the spot. It keeps its height all the way and comes down only on arrival.
TEST_F(ComputerTurn, TheCueBallCarryEasesOutOverTwoThirdsOfASecond) {
  ctltest::DrivenClock clock;
  opponent.plan[PLAN_TARGET_X] = 6.0;
  opponent.plan[PLAN_TARGET_Z] = -12.0;
  EXPECT_FALSE(adv.PlaceCueBall(true));
  EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[1], -2.0) << "lifted two radii";
  clock.Frame(0.2);  // c = 0.3: 1 - 0.7^2 of the way
  EXPECT_FALSE(adv.PlaceCueBall(false));
  // After 0.2 s the ball has done 51 percent: x is 3.06 and z is -30 + 9.18 = -20.82.
  EXPECT_NEAR(g_BallStates[0].d_loc[0], 0.51 * 6.0, 1e-9);
  EXPECT_NEAR(g_BallStates[0].d_loc[2], -30.0 + 0.51 * 18.0, 1e-9);
  EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[1], -2.0);
  clock.Frame(0.4);
  EXPECT_FALSE(adv.PlaceCueBall(false));
  // The total of 0.6667 s just passes two thirds. The frame before, at 0.6 s, had c = 0.9 and was
  // still carrying.
  clock.Frame(0.0667);
  EXPECT_TRUE(adv.PlaceCueBall(false));
  // Compared exactly: on arrival the ball must be on the plan's spot itself, not at a rounded end
  // of the ease.
  EXPECT_EQ(g_BallStates[0].d_loc[0], 6.0);
  EXPECT_EQ(g_BallStates[0].d_loc[2], -12.0);
  EXPECT_EQ(g_BallStates[0].d_loc[1], 0.0);
}

// Three eases between the back swing and the ball are followed by the strike. A phase is started
// by a call of its own that does not move the stick, which is why the test calls once more between
// eases without advancing the clock.
TEST_F(ComputerTurn, PracticeStrokesAndTheStrike) {
  ctltest::DrivenClock clock;
  g.h_Stroke.speed = 48.0;  // back swing 48 / 16 + 1 = 4
  const double b = 4.0;
  double& d = g.h_Stroke.stickDistance;
  EXPECT_FALSE(adv.AnimateStroke(true));
  EXPECT_DOUBLE_EQ(d, 1.5);
  // Each ease: start + change x (1 - (1 - 2c)^2), c = 1.5 x seconds.
  const struct { double from, to; } eases[] = {{1.5, b}, {b, 2.0}, {2.0, b}};
  for (int e = 0; e < 3; ++e) {
    if (e > 0) {
      EXPECT_FALSE(adv.AnimateStroke(false));  // the next ease starts
      EXPECT_DOUBLE_EQ(d, eases[e].from);
    }
    clock.Frame(0.1);  // c = 0.15: 1 - 0.7^2 of the change
    EXPECT_FALSE(adv.AnimateStroke(false));
    // For the first ease this is 1.5 + 0.51 x 2.5 = 2.775. The curve reaches its end at c = 0.5,
    // one third of a second.
    EXPECT_NEAR(d, eases[e].from + 0.51 * (eases[e].to - eases[e].from), 1e-9);
    clock.Frame(0.25);  // past a third of a second: exactly there
    EXPECT_FALSE(adv.AnimateStroke(false));
    EXPECT_DOUBLE_EQ(d, eases[e].to);
  }
  // The final stroke: an ease starts, then the strike runs at 8 x change per second.
  EXPECT_FALSE(adv.AnimateStroke(false));
  EXPECT_DOUBLE_EQ(d, b);
  EXPECT_FALSE(adv.AnimateStroke(false));
  clock.Frame(0.05);
  EXPECT_FALSE(adv.AnimateStroke(false));
  // 4 - 8 x 0.05 x 3 = 2.8. At this rate one sixteenth of a second covers half the way, so the
  // strike ends by time and its last frame jumps to the ball.
  EXPECT_NEAR(d, b + 8.0 * 0.05 * (1.0 - b), 1e-9);
  clock.Frame(0.02);  // past one sixteenth of a second since the strike began
  EXPECT_TRUE(adv.AnimateStroke(false));
  EXPECT_DOUBLE_EQ(d, 1.0);
}

TEST_F(ComputerTurn, PresetViewsFollowTheAdversaryCameraSetting) {
  CameraView user{{1, 2, 3}, {1, 0, 0, 0}, 55.0, 0.4, 0.6};
  // The distance of 55 marks the user's own view, which setting 5 must bring back and GetView must
  // still return at the end.
  adv.SetView(user);
  links.view.tanX = 0.6;
  links.view.tanY = 0.3;  // wide: t > 1.5 v
  adv.ComputeViewPresets();
  // Both presets are real views: unit quaternions, view 2 looking down 0.4 rad along the table.
  for (int which : {2, 3}) {
    const double* q = adv.Preset(which).orient;
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-12) << which;
  }
  // A quaternion holds half the angle, so 0.4 radians appears as 0.2. Negating all components
  // describes the same rotation.
  EXPECT_DOUBLE_EQ(adv.Preset(2).orient[0], -std::cos(0.2));
  EXPECT_DOUBLE_EQ(adv.Preset(2).orient[1], -std::sin(0.2));
  const double l = g_TableData.tableLength, w = g_TableData.tableWidth;
  EXPECT_DOUBLE_EQ(adv.Preset(2).distance, l / 0.6);
  EXPECT_DOUBLE_EQ(adv.Preset(2).eye[2], -0.7 * l);
  EXPECT_DOUBLE_EQ(adv.Preset(3).distance, 0.55 * (l + 5) / (0.3 * 0.7));
  EXPECT_DOUBLE_EQ(adv.Preset(3).eye[2], 0.3 * l);
  EXPECT_DOUBLE_EQ(adv.Preset(3).orient[2], std::cos(0.6 / 5 + 0.25));
  EXPECT_DOUBLE_EQ(adv.Preset(3).orient[3], -std::sin(0.6 / 5 + 0.25));
  // Now 0.6 is less than 1.5 x 0.45 = 0.675, so the other branch applies and the table's width,
  // not its length, sets the distances.
  links.view.tanY = 0.45;
  adv.ComputeViewPresets();
  EXPECT_DOUBLE_EQ(adv.Preset(2).distance, 1.6 * w / 0.6);
  EXPECT_DOUBLE_EQ(adv.Preset(3).distance, 1.5 * (w + 5) / 0.6);
  EXPECT_DOUBLE_EQ(adv.Preset(3).eye[2], (0.6 / 5 + 0.35) * l);

  const struct {
    int setting;
    double distance;  // 0: no move
  } cases[] = {{0, 0},   {1, adv.Preset(2).distance}, {2, adv.Preset(3).distance}, {3, 99.0}, {4, 0},
               {5, 55.0}};
  for (const auto& c : cases) {
    links.shell.Set(UP_ADVERSARY_CAMERA, c.setting);
    // Each setting starts from distance 7, a value no preset has, so a setting that must not move
    // the camera is recognised by the 7 remaining.
    CameraView start{{0, 0, 0}, {1, 0, 0, 0}, 7.0, 0.5, 0.5};
    links.camera.SetCurrent(start);
    links.camera.steps = 2;
    bool done = adv.MoveToPresetView(true);
    while (!done) done = adv.MoveToPresetView(false);
    EXPECT_DOUBLE_EQ(links.camera.Current().distance, c.distance == 0 ? 7.0 : c.distance) << c.setting;
    if (c.distance != 0) {
      EXPECT_DOUBLE_EQ(g.h_ShotView[1].distance, c.distance) << "the shooter's shot view";
    }
    EXPECT_EQ(match.control->transition, 0);
  }
  CameraView out;
  adv.GetView(&out);
  EXPECT_EQ(out.distance, 55.0);
}

// A running demo skips the preset even though setting 1 would choose one. With the goal of 3 games
// already won, the turn asks for a new match instead of thinking about a shot.
TEST_F(ComputerTurn, ADemoUsesNoPresetAndRestartsAtTheMatchGoal) {
  ctltest::DrivenClock clock;
  GameSet set;
  g_GameSet = &set;
  set.m_DemoActive = 1;
  links.shell.Set(UP_ADVERSARY_CAMERA, 1);
  links.camera.steps = 2;
  // Done on the first call although the camera has two steps to take, because no movement is
  // started at all.
  EXPECT_TRUE(adv.MoveToPresetView(true));
  EXPECT_EQ(links.camera.starts, 0);

  g.h_MatchGoal = 3;
  g.h_GamesWon[1] = 3;
  EXPECT_EQ(adv.Run(true), 0);  // turning to the aim view
  EXPECT_EQ(adv.RunStep(), 4);
  adv.Run(false);
  adv.Run(false);
  EXPECT_TRUE(set.DemoPending()) << "a new demo match";
  EXPECT_EQ(adv.RunStep(), 6);
  // The set is a local object, so the global pointer must be cleared before it goes out of scope.
  g_GameSet = nullptr;
}

}  // namespace

namespace {

// Follows a whole turn frame by frame, as the order is what matters: carry the ball, put it down,
// show the stick, stroke, strike.
TEST_F(ComputerTurn, WithBallInHandTheCueBallIsCarriedBeforeTheStrokes) {
  ctltest::DrivenClock clock;
  links.shell.Set(UP_ADVERSARY_CAMERA, 4);  // no preset; the view goes down the stick
  g.h_Flags = GF_BALL_IN_HAND;
  opponent.answers = {9, OPP_SHOT_READY};
  opponent.plan[PLAN_SPEED] = 16.0;
  opponent.plan[PLAN_AIM_Z] = -1.0;
  opponent.plan[PLAN_TARGET_X] = -4.0;
  opponent.plan[PLAN_TARGET_Z] = -25.0;
  match.control->computerTurnPrepared = 1;
  const int starts = links.camera.starts;
  // Hidden first, so that a visible stick later on can only have been shown by the turn.
  links::Cues().ShowStick(false);
  int result = adv.Run(true);
  bool lifted = false, stickWhileCarried = false, strokeSeen = false;
  int frames = 0;
  while (result == 0 && frames < 1000) {
    clock.Frame(1.0 / 50.0);
    result = adv.Run(false);
    // The height is exactly -2 while the ball is carried and 0 when it rests, so this one value
    // tells the phases apart.
    const bool carried = g_BallStates[0].d_loc[1] == -2.0;
    lifted = lifted || carried;
    stickWhileCarried = stickWhileCarried || (carried && links::Cues().IsStickVisible());
    // The practice strokes: the stick drawn back behind the cue ball, and shown.
    if (result == 0 && g.h_Stroke.stickDistance > 1.5) {
      // A speed of 16 gives a back swing of 16 / 16 + 1 = 2, so the practice strokes do draw the
      // stick beyond 1.5.
      EXPECT_TRUE(links::Cues().IsStickVisible()) << "frame " << frames;
      strokeSeen = true;
    }
    ++frames;
  }
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(lifted) << "carried two radii up";
  EXPECT_FALSE(stickWhileCarried) << "the stick waits for the ball to be down";
  EXPECT_TRUE(strokeSeen);
  EXPECT_FALSE(links::Cues().IsStickVisible()) << "the strike hides it";
  EXPECT_EQ(g_BallStates[0].d_loc[0], -4.0);
  EXPECT_EQ(g_BallStates[0].d_loc[2], -25.0);
  EXPECT_EQ(g_BallStates[0].d_loc[1], 0.0);
  EXPECT_EQ(links.camera.starts, starts);
  // The view is turned down the stick once, and the camera start count above shows that no camera
  // movement was used for it.
  EXPECT_EQ(links.view.cueStickViews, 1);
  EXPECT_EQ(match.control->replayShot, 0);
  // The carry's two thirds of a second come before the three practice strokes.
  EXPECT_GT(frames, 80);
}

TEST_F(ComputerTurn, FirstFrameOfADemoOrAPreparedTurn) {
  // With the flag already set the preparing frame is skipped: the first call goes straight to step
  // 7 and sets the modes for watching the computer think.
  match.control->computerTurnPrepared = 1;
  opponent.answers = {9};
  EXPECT_EQ(adv.Run(true), 0);
  EXPECT_EQ(adv.RunStep(), 7) << "a prepared turn thinks at once";
  EXPECT_EQ(match.control->aimMode, AIM_COMPUTER_THINKS);
  EXPECT_EQ(match.control->mouseMode, MM_VIEW);
}

}  // namespace
