// The in-game options: the turn change of a play choice per game type, the
// ball table, the match commands, the kibitz's steps and the training aids.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "match/links/AimAidsLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/TrainerLink.h"
#include "match/links/ViewLink.h"
#include "match/rules/GameOption.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

// The members are built in the order written, so world must stay above g, which binds to the game
// world owns. The driven clock is put in place only in SetUp, once the members exist, and TearDown
// takes it out again after each test.
struct Options : ::testing::Test {
  MatchWorld world;
  GameOption option;
  Game& g = *world.game;
  void SetUp() override {
    flowtest::DrivenClock::Install();
    flowtest::LoadTable("HardTimes");
  }
  void TearDown() override { flowtest::DrivenClock::Uninstall(); }
  // Called several times within one test by the table-driven cases, so it clears the shooter,
  // breaker, flags and result that the last case left. It does not touch the called ball or
  // pocket; a case that depends on them sets them itself.
  void Start(int32_t type, int players) {
    world.StartMatch(type, players);
    g.h_Shooter = 0;
    g.h_Breaker = 0;
    g.h_Flags = 0;
    g.h_ResultCode = g.h_ResultDetail = 0;
  }
};

// Each row starts a match, puts the game in a chosen state and calls ChangeTurn once. A row with
// message set must be refused and change nothing; the others must pass the turn, record the
// reason, show the result once and restart the shot clock once.
TEST_F(Options, ChangeTurnPerGameType) {
  struct Case {
    const char* name;
    int32_t type;
    int players;
    uint8_t teams;
    // Runs after Start and after h_TeamPlay is set, so the shooter and flags it writes replace the
    // zeros from Start.
    std::function<void(Game&)> setup;
    int reason;
    bool partnerRule;
    // Then:
    int shooter, result;
    // Bits in flagsOn must all be set afterwards and bits in flagsOff must all be clear; a zero
    // checks nothing. The last row starts with SF_BREAK and 0x20 and names 0x20 in flagsOn, so
    // that bit has to survive the change.
    uint32_t flagsOn, flagsOff;
    int calledBall;  // -2: not checked
    bool message;
  };
  const auto at = [](int shooter, uint32_t flags, int called) {
    // Captures by value, because the arguments of at are gone by the time the row's setup runs.
    return [=](Game& g) {
      g.h_Shooter = static_cast<int8_t>(shooter);
      g.h_Flags = flags;
      g.h_CalledBall = static_cast<int8_t>(called);
      g.h_CalledPocket = 2;
    };
  };
  // The reason decides where the turn goes and what happens to the call. With 43 or 44 the turn
  // goes back, from shooter 1 to 0, or from 2 to 1 with four players in teams. In 9-Ball, 43
  // clears the called ball 5 to -1 while 44 keeps it; in Snooker, 43 keeps the called ball 3.
  const Case cases[] = {
      {"3 Cushion: the turn and the whites change", GT_THREE_CUSHION, 2, 0, at(0, 0, 0), 0, false, 1, 0, 0, 0,
       -2, false},
      {"Bowlliards at the start of a rack: passed silently", GT_BOWLLIARDS, 2, 0, at(0, SF_BREAK, -1), 0,
       false, 1, RESULT_TURN_PASSED, SF_BREAK, 0, -2, false},
      {"Bowlliards after the opening shot: not allowed", GT_BOWLLIARDS, 2, 0, at(0, 0, -1), 0, false, 0, 0, 0,
       0, -2, true},
      {"Snooker: the free-ball offer is declined", GT_SNOOKER, 2, 0, at(0, 0x100, 3), 0, false, 1,
       RESULT_TURN_PASSED, 0, 0x100, -1, false},
      {"Snooker, opponent shoot again: back to the previous player", GT_SNOOKER, 2, 0, at(1, 0x100, 3), 43,
       false, 0, RESULT_TURN_PASSED, 0, 0x100, 3, false},
      {"Snooker in teams, shoot again: back to the previous team's partner", GT_SNOOKER, 4, 1, at(2, 0, 0),
       43, false, 1, RESULT_TURN_PASSED, 0, 0, -2, false},
      {"9-Ball: a push out passed back", GT_NINE_BALL, 2, 0, at(0, 0x20, 5), 0, false, 1, RESULT_PUSH_PASSED,
       0, 0x20, -1, false},
      {"9-Ball, shoot again: the call cleared", GT_NINE_BALL, 2, 0, at(1, 0, 5), 43, false, 0,
       RESULT_TURN_PASSED, 0, 0, -1, false},
      {"9-Ball, same shot over: the call kept", GT_NINE_BALL, 2, 0, at(1, 0, 5), 44, false, 0,
       RESULT_TURN_PASSED, 0, 0, 5, false},
      {"9-Ball on the break: the push-out choice stands and the new shooter breaks", GT_NINE_BALL, 2, 0,
       at(0, SF_BREAK | 0x20, -1), 0, false, 1, RESULT_TURN_PASSED, 0x20, 0, -2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.type, c.players);
    g.h_TeamPlay = c.teams;
    c.setup(g);
    // The two balls get different spots so that a swap shows: in 3 Cushion the x of ball 0 must go
    // from 1 to 3.
    flowtest::PlaceBall(0, 1, 2);
    flowtest::PlaceBall(1, 3, 4);
    world.status.messages.clear();
    world.recorder.restarts.clear();
    // The world lives through all rows and this counter keeps running, so the row compares against
    // its value before the call.
    const int results = world.status.results;
    // The refused row returns 1 as well, so the return value does not tell whether the turn
    // changed; the checks below do.
    EXPECT_EQ(option.ChangeTurn(false, c.reason, false, c.partnerRule), 1);
    EXPECT_EQ(g.h_Shooter, c.shooter);
    EXPECT_EQ(g.h_ResultCode, c.result);
    EXPECT_EQ(g.h_Flags & c.flagsOn, c.flagsOn) << std::hex << g.h_Flags;
    EXPECT_EQ(g.h_Flags & c.flagsOff, 0u) << std::hex << g.h_Flags;
    if (c.calledBall != -2) {
      EXPECT_EQ(g.h_CalledBall, c.calledBall);
    }
    if (c.message) {
      ASSERT_EQ(world.status.messages.size(), 1u);
      EXPECT_EQ(world.status.messages[0].first, "Not Allowed");
      EXPECT_EQ(world.status.messages[0].second,
                "Bowlliards only allows turn changes at the start of the game.");
      EXPECT_EQ(world.status.results, results) << "nothing changes";
      EXPECT_TRUE(world.recorder.restarts.empty());
      // The refused row stops here, since the checks below describe a turn that did pass. Its
      // unchanged shooter and result code were already compared above.
      continue;
    }
    EXPECT_TRUE(world.status.messages.empty());
    EXPECT_EQ(g.h_ResultDetail, c.reason);
    EXPECT_EQ(world.status.results, results + 1) << "the status display shows the result";
    ASSERT_EQ(world.recorder.restarts.size(), 1u) << "the shot clock starts again";
    if (c.type == GT_THREE_CUSHION) {
      EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[0], 3.0) << "the whites changed hands";
    }
    // If the break is still to be played, the new shooter must also become the breaker. In the
    // silent Bowlliards pass both go from 0 to 1.
    if (g.h_Flags & SF_BREAK) {
      EXPECT_EQ(g.h_Breaker, g.h_Shooter);
    }
  }
}

// The same call with a first argument of true: the reason is still stored, but the shot clock must
// not restart, unlike in the table above.
TEST_F(Options, LagBreakPassedKeepsTheClock) {
  Start(GT_NINE_BALL, 2);
  option.ChangeTurn(true, 50, false, false);
  EXPECT_TRUE(world.recorder.restarts.empty());
  EXPECT_EQ(g.h_ResultDetail, 50);
  EXPECT_TRUE(world.players.endTurns.empty()) << "no statistics asked for";
}

// The table holds one code per ball: 0 for off the table, 1 for on it, 2 for a ball the game type
// does not use. 9-Ball uses balls up to 9, so slots from 10 on read 2.
TEST_F(Options, BallTableRoundTrip) {
  Start(GT_NINE_BALL, 2);
  for (int b = 0; b < 10; ++b) flowtest::PlaceBall(b, -20.0 + 4.0 * b, 10.0);
  g_BallStates[5].d_status = BALL_OFF_TABLE;
  uint8_t table[kBallTableSize];
  // A value that is none of the three codes, so a write to slot 0 would show.
  table[0] = 77;
  option.GetBallsOnTable(table);
  EXPECT_EQ(table[0], 77) << "slot 0 untouched";
  for (int b = 1; b < kBallTableSize; ++b) EXPECT_EQ(table[b], b >= 10 ? 2 : (b == 5 ? 0 : 1)) << b;

  // Kept so that ball 7, whose code stays 1, can be compared exactly: SetBallsOnTable may place
  // only balls that come back, such as ball 5.
  const double x7 = g_BallStates[7].d_loc[0];
  table[3] = 0;  // off
  table[5] = 1;  // back on
  option.SetBallsOnTable(table);
  EXPECT_EQ(g_BallStates[3].d_status, BALL_OFF_TABLE);
  EXPECT_NE(g_BallStates[5].d_status, BALL_OFF_TABLE);
  EXPECT_EQ(g_BallStates[7].d_loc[0], x7) << "a ball already on the table is not moved";
  uint8_t again[kBallTableSize];
  option.GetBallsOnTable(again);
  for (int b = 1; b < kBallTableSize; ++b) EXPECT_EQ(again[b], table[b]) << b;
}

TEST_F(Options, MatchCommands) {
  Start(GT_NINE_BALL, 2);
  g.h_Score[0] = 4;
  g.h_Score[1] = 6;
  g.h_FoulStreak[1] = 2;
  EXPECT_EQ(option.ResetMatchScore(false), 1);
  EXPECT_EQ(g.h_Score[0] + g.h_Score[1] + g.h_FoulStreak[1], 0);
  EXPECT_EQ(g.h_ResultCode, RESULT_GAME_OVER);
  EXPECT_EQ(g.h_ResultDetail, 0);

  // ResetMatchScore left RESULT_GAME_OVER behind; it is cleared so that Miscall finds no result to
  // act on.
  g.h_ResultCode = 0;
  EXPECT_EQ(option.Miscall(), 0) << "nothing to miscall";

  // The resigning player is the current shooter, so with shooter 1 the game must be credited to
  // player 0.
  g.h_Shooter = 1;
  EXPECT_EQ(option.Resign(), 1);
  EXPECT_EQ(g.h_ResultDetail, REASON_RESIGNS);
  EXPECT_EQ(g.h_GamesWon[0], 1);

  Start(GT_NINE_BALL, 2);
  EXPECT_EQ(option.QuitGame(1, 0), 1);
  EXPECT_EQ(g.h_ResultCode, RESULT_MATCH_QUIT);
  EXPECT_EQ(g.h_ResultPlayer, 1);
  EXPECT_FALSE(world.set->m_GameActive);
}

// RemoveSelectedBall returns 0 in both states, so only the ball's status shows whether it acted.
// The held ball is the same both times; the move-ball state makes the difference.
TEST_F(Options, RemoveSelectedBallOnlyWhileMovingOne) {
  Start(GT_NINE_BALL, 2);
  flowtest::PlaceBall(4, 0, 0);
  world.ballControl->SetHeldBall(4);
  world.control->currentState = GS_AIM;
  EXPECT_EQ(option.RemoveSelectedBall(), 0);
  EXPECT_NE(g_BallStates[4].d_status, BALL_OFF_TABLE);
  world.control->currentState = GS_MOVE_BALL_1;
  EXPECT_EQ(option.RemoveSelectedBall(), 0);
  EXPECT_EQ(g_BallStates[4].d_status, BALL_OFF_TABLE);
}

struct RecordingAids : AimAidsLink {
  int saves = 0;
  bool CueOnly() const { return cueBallOnly; }
  void SaveSwitches() override { ++saves; }
};
struct RunningTrainer : TrainerLink {
  bool IsRunning() override { return true; }
};

// Level 2 also sets the stroke speed to 96, while the other levels leave the 20 set before the
// call. Level 7 leaves the switches as they are.
TEST_F(Options, TrainingAidLevels) {
  struct Row {
    int level;
    bool tracking, ghost, cueOnly;
    double speed;
  };
  const Row rows[] = {
      {0, false, false, false, 20.0}, {1, false, true, true, 20.0}, {2, true, true, true, 96.0},
      {3, true, false, false, 20.0},  {7, true, false, true, 20.0},
  };
  Start(GT_NINE_BALL, 2);
  RecordingAids aids;
  ScopedLink<AimAidsLink> aimAidsLink(&aids);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    // Every switch starts on its opposite, cue-ball-only tracking on.
    aids.SetTrackingLines(!row.tracking);
    aids.SetGhostBall(!row.ghost);
    aids.SetCueBallOnlyTracking(true);
    // Level 7 must change no switch, so here they start at the expected values instead of the
    // opposite ones.
    if (row.level == 7) aids.SetTrackingLines(true), aids.SetGhostBall(false);
    // Set again for each row, or the 96 from level 2 would carry over into the rows after it.
    world.control->strokeSpeed = 20.0;
    const int saves = aids.saves;
    option.SetTrainingAids(row.level);
    EXPECT_EQ(aids.TrackingLines(), row.tracking);
    EXPECT_EQ(aids.GhostBall(), row.ghost);
    EXPECT_EQ(aids.CueOnly(), row.cueOnly);
    EXPECT_EQ(world.control->strokeSpeed, row.speed);
    EXPECT_EQ(g.h_TrainingAids, row.level);
    EXPECT_EQ(aids.saves, saves + 1);
  }
  // While a training exercise runs only the switches are saved.
  RunningTrainer trainer;
  ScopedLink<TrainerLink> trainerLink(&trainer);
  aids.SetGhostBall(false);
  // Level 1 would normally turn the ghost ball on and be stored. Here the ghost ball stays off and
  // the stored level stays 7, left by the last row of the loop, so that row has to remain last.
  option.SetTrainingAids(1);
  EXPECT_FALSE(aids.GhostBall());
  EXPECT_EQ(g.h_TrainingAids, 7);
}

// The computer opponent as the kibitz drives it.
struct KibitzOpponent : OpponentLink {
  // Profiles 1 and 2 tie for the highest rating, which shows that the first one is taken. The
  // current profile, 3, is the lowest, so selecting it again at the end can only be a restore.
  int ratings[4] = {1500, 1800, 1800, 1200};
  int current = 3, thinkFrames = 2;
  std::vector<int> requests, selected;
  std::vector<bool> marks;
  int Process(int request) override {
    requests.push_back(request);
    // Only OPP_THINK requests use up thinkFrames, because && stops at the first false operand.
    // Starting from 2, the first such request answers 0 and the second 1.
    return request == OPP_THINK && --thinkFrames <= 0 ? 1 : 0;
  }
  int ProfileCount() override { return 4; }
  int ProfileRating(int profile, int) override { return ratings[profile]; }
  int CurrentProfile() override { return current; }
  void SelectProfile(int profile) override {
    selected.push_back(profile);
    current = profile;
  }
  void SetKibitzMark(bool on) override { marks.push_back(on); }
};

// Which view the kibitz's last step asks for.
struct KibitzViews : ViewLink {
  int cameraViews = 0, shooterViews = 0;
  void SetCueStickView() override { ++cameraViews; }
  void SetShooterCueStickView() override { ++shooterViews; }
};

// Runs once with the cue ball fixed and once with ball in hand. The opponent's plan must end up in
// the game's stroke, and the cue ball may move to the plan's target only with ball in hand.
TEST_F(Options, KibitzShowsTheStrongestOpponentsShot) {
  for (bool inHand : {false, true}) {
    SCOPED_TRACE(inHand ? "ball in hand" : "cue ball where it lies");
    Start(GT_NINE_BALL, 2);
    KibitzOpponent opponent;
    ScopedLink<OpponentLink> opponentLink(&opponent);
    RecordingAids aids;
    ScopedLink<AimAidsLink> aimAidsLink(&aids);
    KibitzViews views;
    ScopedLink<ViewLink> viewLink(&views);
    // The plan is written straight into the buffer the opponent hands out, in place of real
    // thinking; GetAimView only offers it as const.
    double* plan = const_cast<double*>(opponent.GetAimView());
    plan[PLAN_SPEED] = 55.0;
    plan[PLAN_BUTT_ANGLE] = 0.2;
    plan[PLAN_AIM_X] = 3.0;  // the plan's direction, negated, not of unit length
    plan[PLAN_AIM_Z] = -4.0;
    plan[PLAN_ENGLISH_X] = 0.1;
    plan[PLAN_ENGLISH_Y] = -0.2;
    plan[PLAN_TARGET_X] = 5.0;
    plan[PLAN_TARGET_Z] = -30.0;
    flowtest::PlaceBall(0, 0, -20);
    if (inHand) g.h_Flags = SF_BALL_IN_HAND;

    EXPECT_EQ(option.FindKibitzOpponent(), 1) << "the first of the highest rated";
    bool done = option.Kibitz(true);
    EXPECT_TRUE(g.h_Flags & GF_KIBITZ);
    EXPECT_EQ(world.animation->restoreAimAids, 1);
    int frames = 0;
    // The clock has to advance and tick before each step. The limit of 200 frames, 10 seconds of
    // driven time, makes a kibitz that never finishes fail at the assertion below instead of
    // hanging.
    for (; !done && frames < 200; ++frames) {
      flowtest::DrivenClock::Advance(0.05);
      GameClockTick();
      done = option.Kibitz(false);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(opponent.requests.front(), OPP_FIRST_FRAME);
    EXPECT_EQ(opponent.selected, (std::vector<int>{1, 3})) << "the former profile back";
    EXPECT_EQ(opponent.marks, (std::vector<bool>{true, false}));
    const GameStroke& s = g.h_Stroke;
    // The plan's direction (3, -4) has length 5; divided by 5 and negated it gives (-0.6, 0.8).
    EXPECT_NEAR(s.aim[0], -0.6, 1e-12);
    EXPECT_NEAR(s.aim[2], 0.8, 1e-12);
    EXPECT_DOUBLE_EQ(s.englishX, 0.1);
    EXPECT_DOUBLE_EQ(world.control->strokeSpeed, 55.0);
    EXPECT_TRUE(aids.TrackingLines());
    EXPECT_EQ(views.shooterViews, 1) << "the shooter's aim view looks down the cue";
    EXPECT_EQ(views.cameraViews, 0);
    if (inHand) {
      EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[0], 5.0);
      EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[2], -30.0);
    } else {
      EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[0], 0.0) << "the cue ball stays";
    }
  }
}

// With no opponent linked, the first call already reports done, and neither the stroke speed nor
// the kibitz flag may change.
TEST_F(Options, KibitzWithoutAnOpponentEndsAtOnce) {
  Start(GT_NINE_BALL, 2);
  const GameStroke before = g.h_Stroke;
  EXPECT_TRUE(option.Kibitz(true));
  EXPECT_EQ(option.KibitzStep(), KIBITZ_DONE);
  EXPECT_EQ(g.h_Stroke.speed, before.speed);
  EXPECT_FALSE(g.h_Flags & GF_KIBITZ);
}

}  // namespace
