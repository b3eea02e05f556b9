// The game's choices around the search: re-racks, resignations, push outs,
// restarts, free balls and called shots.
#include <algorithm>

#include "match/control/Control.h"
#include "match/links/GameProcLink.h"
#include "tests/opponent/search/SearchTestSupport.h"

using namespace searchtest;

namespace {

struct CallDialog : OppCallShotDialog {
  int opened = 0, kind = 0, ball = 0, pocket = 0;
  bool open = false;
  bool Open(int32_t k, int32_t b, int32_t p) override {
    ++opened;
    kind = k, ball = b, pocket = p;
    open = true;
    return true;
  }
  bool IsOpen() override { return open; }
};

class TurnTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    StraightShot(3, 12.0, 15.0);
    Put(9, -10.0, 20.0);
    Make(2);
  }
  // Makes the idea the search's choice with context 0's best score and make figure.
  void Choose(uint8_t type, uint8_t ball, uint8_t second, uint8_t pocket, double score, double make = 0.0) {
    OpponentContext& c = opp->Context(0);
    c.bestIdea = ShotIdea{};
    c.bestIdea.shotType = type;
    c.bestIdea.objectBall = ball;
    c.bestIdea.secondBall = second;
    c.bestIdea.pocket = pocket;
    c.bestScore = score;
    c.bestMake = make;
    c.bestTie = 0.0;
    opp->ResetBest();
    if (score == 0.0) c.bestTie = -1.0;  // still taken over
    opp->PickBest();
  }
  int After(int32_t* result, bool* pushOut) {
    *result = OPP_SHOT_READY;
    return opp->AfterSearchDecisions(result, pushOut);
  }
};

}  // namespace

TEST_F(TurnTest, StraightPoolReRacksWhenTheChoiceIsOffered) {
  game->h_Flags = GF_CHOICE;
  EXPECT_EQ(opp->Process(OPP_FIRST_FRAME), OPP_RERACK);
  EXPECT_FALSE(opp->Prepared());
  EXPECT_TRUE(opp->IsStackEmpty());
  // In kibitz mode no decision runs.
  opp->SetKibitzMark(true);
  EXPECT_EQ(opp->Process(OPP_FIRST_FRAME), 0);
  EXPECT_TRUE(opp->Prepared());
  EXPECT_EQ(opp->FinishTurnDecision(OPP_PASS, false), 1);
  EXPECT_EQ(opp->CallChosenShot(OPP_PASS), 1);
  opp->CallShot(1, 3, CALL_BALL_AND_POCKET, false);
  EXPECT_EQ(game->h_CalledBall, -1) << "nothing is called for the player";
  opp->Process(OPP_STOP);
}

// Two computers whose breaks keep fouling: the incoming one makes the fouler
// break again twice in a row, then takes the table as it lies (the choice is
// gone and the search runs), so the game goes on to its end; a turn without
// the choice starts the count again.
TEST_F(TurnTest, StraightPoolTakesTheTableAfterTwoReBreaksInARow) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int rebreak = 0; rebreak < 2; ++rebreak) {
      game->h_Flags = GF_CHOICE;
      EXPECT_EQ(opp->Process(OPP_FIRST_FRAME), OPP_RERACK) << rebreak;
    }
    game->h_Flags = GF_CHOICE;
    EXPECT_EQ(opp->Process(OPP_FIRST_FRAME), 0);
    EXPECT_TRUE(opp->Prepared()) << "the search runs on the table as it lies";
    EXPECT_EQ(game->h_Flags & GF_CHOICE, 0u);
    opp->Process(OPP_STOP);
    // A plain turn in between starts the count again.
    game->h_Flags = 0;
    EXPECT_EQ(opp->Process(OPP_FIRST_FRAME), 0);
    opp->Process(OPP_STOP);
  }
}

TEST_F(TurnTest, NineBallSearchesPushOutsOnceATurn) {
  game->h_GameType = GT_NINE_BALL;
  game->h_Flags = GF_PUSH_OUT_AVAILABLE | GF_TWO_VISITS;
  opp->PrepareSearch();
  Choose(IDEA_SAFETY, 1, 0, 3, 0.01, 0.001);
  int32_t result = 0;
  bool pushOut = false;
  EXPECT_EQ(After(&result, &pushOut), -1);
  EXPECT_TRUE(pushOut);
  EXPECT_EQ(opp->GetChosenIdea().shotType, IDEA_PUSH_OUT) << "the plan is the push-out search's";
  // Searched: the second push-out test of the called-shot step is skipped.
  const uint32_t flags = game->h_Flags;
  Choose(IDEA_SAFETY, 1, 0, 3, 0.01, 0.001);
  EXPECT_NE(opp->FinishTurnDecision(OPP_SHOT_READY, true), OPP_NOTHING);
  EXPECT_EQ(game->h_Flags, flags);
  // Not searched and still poor: the push out is declared and the turn ends.
  game->h_Flags = GF_PUSH_OUT_AVAILABLE | GF_TWO_VISITS;
  EXPECT_EQ(opp->FinishTurnDecision(OPP_SHOT_READY, false), OPP_NOTHING);
  // A good shot keeps the turn.
  game->h_Flags = GF_PUSH_OUT_AVAILABLE | GF_TWO_VISITS;
  Choose(IDEA_POT_STUN, 1, 0, 3, 1.5, 0.5);
  pushOut = false;
  After(&result, &pushOut);
  EXPECT_FALSE(pushOut);
  opp->Process(OPP_STOP);
}

TEST_F(TurnTest, CribbageRestartsAtMostOnceATurn) {
  game->h_GameType = GT_CRIBBAGE;
  game->h_ResultCode = RC_FOUL;
  game->h_Flags = 0;
  opp->PrepareSearch();
  Choose(IDEA_POT_STUN, 1, 0, 3, 0.5);
  int32_t result = 0;
  bool pushOut = false;
  EXPECT_EQ(After(&result, &pushOut), 0) << "restart";
  EXPECT_EQ(opp->SearchState(), 0);
  EXPECT_EQ(game->h_Flags & 0x6u, 0x6u);
  EXPECT_EQ(opp->Context(1).snapshot.shotFlags & 0x6, 0x6);
  Choose(IDEA_POT_STUN, 1, 0, 3, 0.5);
  EXPECT_EQ(After(&result, &pushOut), -1) << "no second restart";
  EXPECT_EQ(result, OPP_SHOT_READY);
  opp->Process(OPP_STOP);
}

TEST_F(TurnTest, PubGamesSearchASecondTimeThenPlayTheirBest) {
  game->h_GameType = GT_PUB_OLD_1;
  game->h_Flags = 0x10000 | 0x4;
  opp->PrepareSearch();
  Choose(IDEA_SAFETY, 1, 0, 3, 0.5);
  int32_t result = 0;
  bool pushOut = false;
  EXPECT_EQ(After(&result, &pushOut), 0);
  EXPECT_EQ(opp->Mode(), 1) << "second search, open table";
  EXPECT_EQ(game->h_Flags & 0x6u, 0u);
  game->h_Flags |= 0x4;  // as if the flags came back
  Choose(IDEA_SAFETY, 1, 0, 3, 0.5);
  EXPECT_EQ(After(&result, &pushOut), -1);
  EXPECT_EQ(opp->Mode(), 0);
  EXPECT_EQ(result, OPP_SHOT_READY);
  // Without bit 0x4 a poor first search restarts with ball in hand in the kitchen.
  game->h_Flags = 0x10000;
  Choose(IDEA_SAFETY, 1, 0, 3, 0.5);
  EXPECT_EQ(After(&result, &pushOut), 0);
  EXPECT_EQ(game->h_Flags & 0x6u, 0x6u);
  // A good first search plays at once.
  game->h_Flags = 0x10000;
  Choose(IDEA_POT_STUN, 1, 0, 3, 1.3);
  EXPECT_EQ(After(&result, &pushOut), -1);
  opp->Process(OPP_STOP);
}

TEST_F(TurnTest, SnookerFreeBallsAreNominatedUnlessARedIsPlayed) {
  game->h_GameType = GT_SNOOKER;
  game->h_BallCount = 22;
  opp->PrepareSearch();
  const struct {
    uint32_t flags;
    uint8_t ball;
    int result;
    int nominated;  // the ball the game holds as nominated, -1 none
  } cases[] = {
      {GF_FREE_BALL, 7, OPP_SHOT_READY, -1},         // a red: no nomination
      {GF_FREE_BALL, 3, 1, 3},                       // a colour as the free ball
      {GF_FREE_BALL | 0x10, 1, OPP_SHOT_READY, -1},  // colours on: the first ball on the table
      {GF_FREE_BALL | 0x10, 9, 1, 9},
  };
  for (const auto& c : cases) {
    game->h_Flags = c.flags;
    game->h_CalledPocket = game->h_CalledBall = -1;
    Choose(IDEA_POT_STUN, c.ball, 0, 3, 1.0);
    EXPECT_EQ(opp->FinishTurnDecision(OPP_SHOT_READY, false), c.result) << int(c.ball);
    EXPECT_EQ(std::max<int>(game->h_CalledPocket, game->h_CalledBall), c.nominated) << int(c.ball);
  }
  // A foul called a miss with a poor reply asks for the replay.
  game->h_Flags = 0;
  game->h_ResultCode = RC_FOUL;
  game->h_Foul = 47;
  Choose(IDEA_SAFETY, 7, 0, 3, 0.5);
  int32_t result = 0;
  bool pushOut = false;
  EXPECT_EQ(After(&result, &pushOut), -1);
  EXPECT_EQ(result, OPP_UNDO);
  game->h_Foul = 0;
  Choose(IDEA_SAFETY, 7, 0, 3, 0.1);
  After(&result, &pushOut);
  EXPECT_EQ(result, OPP_PASS_KEEP_VIEW);
  opp->Process(OPP_STOP);
}

TEST_F(TurnTest, CalledShotsNameTheRightBallAndOpenTheDialogOnlyWhenAsked) {
  CallDialog dialog;
  Opponent::SetCallShotDialog(&dialog);
  game->h_GameType = GT_BANK_POOL;
  const struct {
    uint8_t type, ball, second;
    int returned, dialogs, called;
  } cases[] = {
      {IDEA_POT_STUN, 1, 0, 1, 0, 1},    // a plain pot: no dialog
      {IDEA_BANK_STUN, 1, 0, 0, 1, 1},   // a bank: shown
      {IDEA_COMBO_STUN, 1, 9, 0, 1, 9},  // a combination calls its second ball
      {IDEA_CAROM_POT_DRAW, 1, 9, 0, 1, 9}, {IDEA_SAFETY, 1, 0, 5, 0, -1},  // nothing to call
  };
  for (const auto& c : cases) {
    dialog.opened = 0;
    dialog.open = false;
    game->h_CalledBall = -1;
    Choose(c.type, c.ball, c.second, 3, 1.0);
    EXPECT_EQ(opp->CallChosenShot(5), c.returned) << int(c.type);
    EXPECT_EQ(dialog.opened, c.dialogs) << int(c.type);
    EXPECT_EQ(game->h_CalledBall, c.called) << int(c.type);
  }
  Opponent::SetCallShotDialog(nullptr);
  // Without a dialog the call is set and nothing waits.
  game->h_CalledBall = -1;
  Choose(IDEA_BANK_STUN, 1, 0, 3, 1.0);
  EXPECT_EQ(opp->CallChosenShot(5), 0);
  EXPECT_EQ(game->h_CalledBall, 1);
}

// While the computer's call is shown the shot control is held and shows the
// call mode; the stroke is ready once the dialog has closed.
TEST_F(TurnTest, AShownCallHoldsTheShotControlUntilTheDialogCloses) {
  Control control;
  g_Control = &control;
  CallDialog dialog;
  Opponent::SetCallShotDialog(&dialog);
  game->h_GameType = GT_BANK_POOL;
  Choose(IDEA_BANK_STUN, 1, 0, 3, 1.0);
  ASSERT_EQ(opp->CallChosenShot(5), 0);
  EXPECT_EQ(control.transition, 1);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(opp->Process(OPP_THINK), OPP_THINKING);
    EXPECT_EQ(control.aimMode, 11);
  }
  dialog.open = false;
  EXPECT_EQ(opp->Process(OPP_THINK), OPP_SHOT_READY);
  EXPECT_EQ(control.transition, 0);
  Opponent::SetCallShotDialog(nullptr);
  g_Control = nullptr;
}

// Ten-ball is a call-shot game: the shot the computer plays is called, or a
// made ten could only ever be a miscall.
TEST_F(TurnTest, TenBallCallsTheShotItPlays) {
  game->h_GameType = GT_TEN_BALL;
  game->h_PlayerCount = 2;
  game->UpdatePlayerKinds();
  game->h_RuleOptions = game->GetDefaultRuleOptions(GT_TEN_BALL, 2);
  game->h_Flags = 0;
  ASSERT_TRUE(game->IsCallShotRequired());
  opp->PrepareSearch();
  Choose(IDEA_POT_STUN, 3, 0, 2, 1.5, 0.5);
  EXPECT_EQ(opp->FinishTurnDecision(OPP_SHOT_READY, true), OPP_SHOT_READY) << "no dialog to wait for";
  EXPECT_EQ(game->h_CalledBall, 3);
  EXPECT_EQ(game->h_CalledPocket, 2);
  opp->Process(OPP_STOP);
}
