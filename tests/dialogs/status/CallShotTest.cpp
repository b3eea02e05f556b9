// The call-shot prompt: what may be called in each situation, the pictures,
// the texts, the stepping between pockets, and the prompt itself: picks, OK,
// Cancel and the computer's call closing by itself.
#include <memory>

#include "dialogs/status/CallShotRules.h"
#include "dialogs/status/gwCallShot.h"
#include "tests/dialogs/status/StatusTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPictureButton.h"

using namespace statustest;

namespace {

using callshot::Situation;

// Runs callshot::Compute on one situation per row. In the ball masks, ball n is bit n - 1, so the
// 9 is 0x100; in the pocket masks, pocket p is bit p, so 63 means all six pockets.
TEST(CallShotRules, CallableBallsAndPockets) {
  struct Case {
    const char* what;
    Situation s;
    uint32_t balls, pockets;
    bool cancel;
    int preset;
  };
  // The base case: with callMoney set and no call shot in force, only the 9 may be called. The
  // variants below each change a few fields of a copy.
  auto nine = [](int kind = 0) {
    Situation s;
    s.gameType = 2;
    s.kind = kind;
    s.callMoney = true;
    return s;
  };
  Situation sevenOut = nine();
  // 0xC0 is balls 7 and 8; together with the 9 (0x100) the row expects 0x1C0.
  sevenOut.handicapKind = 3, sevenOut.handicapSide = 0, sevenOut.handicapValue = 0xC0;
  Situation lastTwoThree = nine();
  // This handicap depends on the balls left: with three on the table the mask stays at the 9, with
  // two it opens to all 22 bits.
  lastTwoThree.handicapKind = 3, lastTwoThree.handicapValue = 0x8000, lastTwoThree.objectBallsOnTable = 3;
  Situation lastTwoTwo = lastTwoThree;
  lastTwoTwo.objectBallsOnTable = 2;
  Situation otherSide = sevenOut;
  // The handicap belongs to side 0, so a shooter on side 1 gets only the 9.
  otherSide.shooterSide = 1;
  Situation called = nine();
  called.callShotInForce = true;
  Situation eightOpen;
  // On an open table both groups may be called but not the 8: 0x7F7F is bits 0 to 14 without bit
  // 7.
  eightOpen.gameType = 18;
  Situation eightLow = eightOpen;
  // Owner 1 means side 0, so the same value gives side 0 the balls 1 to 7 and side 1 the balls 9
  // to 15.
  eightLow.lowGroupOwner = 1;
  Situation eightHigh = eightLow;
  eightHigh.shooterSide = 1;
  Situation freeBallLow = eightLow;
  // A free ball turns the choice round: 0x7F80 is balls 8 to 15, the ones the owner of 1 to 7
  // could not otherwise call.
  freeBallLow.kind = 1;
  Situation onEight = eightLow;
  // Each side has its own byte: side 0 reads 0x10 from the low one, and the 0x04 in the high one
  // does not reach its result. A single allowed pocket is also preset, here pocket 4.
  onEight.groupCleared = true, onEight.eightRule = 1, onEight.eightPockets = 0x0410;  // side 0: pocket 4
  Situation onEightTwo = onEight;
  // Two pockets, 0 and 1, leave a real choice, so the preset stays -1.
  onEightTwo.eightPockets = 0x0003;
  Situation onePocket;
  onePocket.gameType = 7;
  Situation colour = eightLow;
  colour.kind = 3;
  const Case cases[] = {
      {"9-ball money ball only", nine(), 0x100, 63, true, -1},
      {"seven out handicap", sevenOut, 0x1C0, 63, true, -1},
      {"last two, three left", lastTwoThree, 0x100, 63, true, -1},
      {"last two, two left", lastTwoTwo, 0x3FFFFF, 63, true, -1},
      {"handicap of the other side", otherSide, 0x100, 63, true, -1},
      {"call shot in force", called, 0x3FFFFF, 63, true, -1},
      {"8-ball open table", eightOpen, 0x7F7F, 63, true, -1},
      {"8-ball owner of the solids", eightLow, 0x7F, 63, true, -1},
      {"8-ball owner of the stripes", eightHigh, 0x7F00, 63, true, -1},
      {"free ball for the solids' owner", freeBallLow, 0x7F80, 63, true, -1},
      {"on the 8, last pocket, one pocket", onEight, 0x3FFFFF, 0x10, false, 4},
      {"on the 8, last pocket, two pockets", onEightTwo, 0x3FFFFF, 0x3, false, -1},
      {"one pocket", onePocket, 0x3FFFFF, 12, false, -1},
      {"colour nomination: no cancel", colour, 0x7F, 63, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const callshot::Setup r = callshot::Compute(c.s);
    EXPECT_EQ(r.allowedBalls, c.balls);
    EXPECT_EQ(r.allowedPockets, c.pockets);
    EXPECT_EQ(r.cancelAllowed, c.cancel);
    EXPECT_EQ(r.presetPocket, c.preset);
  }
  EXPECT_EQ(callshot::Compute(onEight).sentence,
            " - The 8 ball must be shot into the pocket where the last object ball was pocketed");
}

// Covers the helpers that turn a game type, prompt kind, ball or pocket into a picture, a text or
// a step. The same ball number may give another picture in another game: 3 is yellow in game 27,
// while game 15 has yellow at 1.
TEST(CallShotRules, PicturesTextsAndPocketSteps) {
  EXPECT_EQ(callshot::BallPicture(2, 9), "Ball9Med.tga");
  EXPECT_EQ(callshot::BallPicture(2, 0), "0_large.tga");
  EXPECT_EQ(callshot::BallPicture(15, 1), "TargetBallYellow_IconHi.tga");
  EXPECT_EQ(callshot::BallPicture(15, 4), "TargetBallBlue_IconHi.tga");
  EXPECT_EQ(callshot::BallPicture(15, 6), "TargetBallBlack_IconHi.tga");
  EXPECT_EQ(callshot::BallPicture(27, 3), "TargetBallYellow_IconHi.tga");
  EXPECT_EQ(callshot::BallPicture(27, 12), "TargetBallRed_IconHi.tga");
  EXPECT_EQ(callshot::BallPicture(27, 8), "Ball8Med.tga");
  EXPECT_EQ(callshot::BallPicture(2, -2), "");
  // In nomination (kind 3) of game 15 the limit lies between 6 and 7; in game 27 ball 8 is refused
  // for kind 3 but accepted for kind 0.
  EXPECT_FALSE(callshot::BallSelectable(15, 3, 7));
  EXPECT_TRUE(callshot::BallSelectable(15, 3, 6));
  EXPECT_FALSE(callshot::BallSelectable(27, 3, 8));
  EXPECT_TRUE(callshot::BallSelectable(27, 0, 8));
  EXPECT_EQ(callshot::Title(0, 7, "Ann"), "Ann - Pick Your Pocket");
  EXPECT_EQ(callshot::Title(10, 2, "Ann"), "Nominate Free Ball");
  EXPECT_EQ(callshot::Body(0, true, true), "Select a ball and a pocket");
  EXPECT_EQ(callshot::Body(0, false, false), "Must shoot this shot");
  EXPECT_EQ(callshot::Body(9, false, false), "Opponent Call Shot");
  EXPECT_EQ(callshot::Body(14, true, true), "");
  // up, down, left, right from each pocket; One Pocket bars 2 -> 4 and 3 -> 5.
  const int steps[6][4] = {{0, 1, 0, 4}, {0, 1, 1, 5}, {2, 3, 4, 2},
                           {2, 3, 5, 3}, {4, 5, 0, 2}, {4, 5, 1, 3}};
  for (int p = 0; p < 6; ++p)
    for (int d = 0; d < 4; ++d) EXPECT_EQ(callshot::StepPocket(p, d, false), steps[p][d]) << p << " " << d;
  // With the One Pocket flag a barred step stays where it is, while 4 to 0 still works because
  // only the steps out of 2 and 3 are barred.
  EXPECT_EQ(callshot::StepPocket(2, 2, true), 2);
  EXPECT_EQ(callshot::StepPocket(3, 2, true), 3);
  EXPECT_EQ(callshot::StepPocket(4, 2, true), 0);
}

class CallShot : public uitest::UiFixture {
 protected:
  // Creates, sets up and initialises a prompt in that order. The fixture owns it, and the next
  // Open destroys it, so a pointer from an earlier call must not be used after that.
  gwCallShot* Open(int kind, int ball, int pocket, bool selectBall, bool selectPocket, bool escape = false) {
    prompt = std::make_unique<gwCallShot>();
    EXPECT_TRUE(prompt->CreateDlg(&display, nullptr, nullptr, nullptr));
    prompt->Setup(kind, ball, pocket, selectBall, selectPocket, escape);
    prompt->InitDialog();
    return prompt.get();
  }
  // Reads the state of the OK button. Pass p for a prompt that was not made by Open, since the
  // fixture's own pointer is then empty.
  int OkState(gwCallShot* p = nullptr) {
    return static_cast<uiPictureButton*>((p ? p : prompt.get())->GetDlgItem(gwFSMsgBox::ID_ANSWER_1))
        ->GetCheck();
  }
  Inputs in;
  Calls calls;
  rhtest::RecordingDialogsLink dialogs;
  std::unique_ptr<gwCallShot> prompt;
};

// Follows a whole call: OK stays greyed until both a ball and a pocket are picked, then writes the
// call into the game, restores the game state and clears g_CallShot.
TEST_F(CallShot, PicksThenOKCallsTheShot) {
  MatchRecord m(GT_NINE_BALL, 10);
  m.game.h_RuleOptions.callShot = 2;
  // Set before Open, because the prompt switches the state to GS_NOOP and must have GS_AIM to go
  // back to.
  m.stack.currentState = GS_AIM;
  gwCallShot* p = Open(0, -1, -1, true, true);
  EXPECT_EQ(g_CallShot, p);
  EXPECT_EQ(m.stack.currentState, GS_NOOP);
  EXPECT_TRUE(p->InUse(1));
  EXPECT_TRUE(p->InUse(3));  // Cancel
  EXPECT_EQ(OkState(), UI_PB_GREYED);
  p->NotifyMsg(WM_COMMAND, gwFSMsgBox::ID_ANSWER_1, 0);  // greyed: nothing
  EXPECT_EQ(p->m_result, 0);
  // The scene's answer to a pick is set here: a ball is its own number, a pocket is 23 plus its
  // index, so 25 is pocket 2.
  calls.pick = 23 + 2;
  p->OnPick(10, 10);
  EXPECT_EQ(p->Pocket(), 2);
  calls.pick = 5;
  p->OnPick(10, 10);
  EXPECT_EQ(p->Ball(), 5);
  EXPECT_EQ(OkState(), UI_PB_NORMAL);
  p->NotifyMsg(WM_COMMAND, gwFSMsgBox::ID_ANSWER_1, 0);
  EXPECT_NE(p->m_result, 0);
  EXPECT_EQ(m.game.h_CalledBall, 5);
  EXPECT_EQ(m.game.h_CalledPocket, 2);
  EXPECT_EQ(m.stack.currentState, GS_AIM);
  EXPECT_EQ(g_CallShot, nullptr);
}

// Each block has its own match record and shows one refused pick followed by an accepted one. A
// refused pick leaves the earlier value, here still -1.
TEST_F(CallShot, DisallowedPicksChangeNothing) {
  {
    // 9-ball with "Call Money", call shot off: only the 9.
    MatchRecord m(GT_NINE_BALL, 10);
    m.game.h_RuleOptions.callShot = 1;
    m.game.h_RuleOptions.variant = 1;
    gwCallShot* p = Open(0, -1, -1, true, true);
    EXPECT_EQ(p->AllowedBalls(), 0x100u);
    calls.pick = 7;
    p->OnPick(0, 0);
    EXPECT_EQ(p->Ball(), -1);
    calls.pick = 9;
    p->OnPick(0, 0);
    EXPECT_EQ(p->Ball(), 9);
  }
  {
    // Snooker nomination: a red cannot be picked.
    MatchRecord m(GT_SNOOKER, 22);
    gwCallShot* p = Open(3, -1, -2, true, false);
    calls.pick = 9;
    p->OnPick(0, 0);
    EXPECT_EQ(p->Ball(), -1);
    calls.pick = 4;
    p->OnPick(0, 0);
    EXPECT_EQ(p->Ball(), 4);
    EXPECT_STREQ(p->GetDlgItem(gwFSMsgBox::ID_BALL_PICTURE)->GetBitmap(0)->m_fileName,
                 "TargetBallBlue_IconHi.tga");
  }
  {
    // One Pocket: pockets 2 and 3 only, no ball picture, no Cancel.
    MatchRecord m(GT_ONE_POCKET);
    gwCallShot* p = Open(0, 0, -1, false, true);
    EXPECT_FALSE(p->InUse(3));
    EXPECT_FALSE(p->GetDlgItem(gwFSMsgBox::ID_BALL_PICTURE)->IsWindowVisible());
    // One Pocket allows the mask 12, bits 2 and 3: pocket 0 is refused and pocket 3 is taken.
    calls.pick = 23 + 0;
    p->OnPick(0, 0);
    EXPECT_EQ(p->Pocket(), -1);
    calls.pick = 23 + 3;
    p->OnPick(0, 0);
    EXPECT_EQ(p->Pocket(), 3);
  }
}

TEST_F(CallShot, TheComputersCallClosesAfterThreeSeconds) {
  MatchRecord m(GT_NINE_BALL, 10);
  m.stack.currentState = GS_AIM;
  // The clock must be set before Open, as the three seconds count from there: 52.9 is 2.9 seconds
  // in and too early, 53.1 is past the limit.
  in.now = 50.0;
  gwCallShot* p = Open(9, 9, 3, false, false, true);
  EXPECT_FALSE(p->InUse(1));
  EXPECT_TRUE(p->InUse(3));  // "Continue"
  p->CheckTimeout(52.9);
  EXPECT_EQ(p->m_result, 0);
  p->CheckTimeout(53.1);
  EXPECT_NE(p->m_result, 0);
  EXPECT_EQ(m.stack.currentState, GS_AIM);
  // Escape closes it at once; a player's prompt never times out.
  gwCallShot* q = Open(9, 9, 3, false, false, true);
  q->OnCancel();
  EXPECT_NE(q->m_result, 0);
  gwCallShot* r = Open(0, -1, -1, true, true);
  // This prompt opened at 50 as well, so 950 seconds have passed without closing it.
  r->CheckTimeout(1000.0);
  EXPECT_EQ(r->m_result, 0);
}

TEST_F(CallShot, StepsBetweenPocketsAndBalls) {
  MatchRecord m(GT_EIGHT_BALL_US2);
  gwCallShot* p = Open(0, 1, 0, true, true);
  // Mode 2 makes the arrows step between pockets: from 0 right leads to 4, then down leads to 5,
  // as in the table of steps above.
  p->SetDirectionMode(2);
  p->NotifyMsg(WM_COMMAND, gwFSMsgBox::ID_RIGHT, 0);
  EXPECT_EQ(p->Pocket(), 4);
  p->NotifyMsg(WM_COMMAND, gwFSMsgBox::ID_DOWN, 0);
  EXPECT_EQ(p->Pocket(), 5);
  // Balls: the nearest one ahead along +x is taken.
  for (int b = 0; b < kBallDisplayCount; ++b) g_BallStates[b].d_loc[0] = g_BallStates[b].d_loc[2] = 0;
  g_BallStates[1].d_loc[0] = 0;
  // Ball 2 lies about 12.8 from ball 1 and ball 3 lies 20 away. Ball 2 wins although ball 3 is
  // straight ahead.
  g_BallStates[2].d_loc[0] = 10, g_BallStates[2].d_loc[2] = 8;
  g_BallStates[3].d_loc[0] = 20, g_BallStates[3].d_loc[2] = 0;
  // The remaining balls also sit at the origin, so they are taken off the table to keep them out
  // of the search.
  for (int b = 4; b < 16; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  p->StepBall(1);
  EXPECT_EQ(p->Ball(), 2);
}

// 8-Ball US2 on the 8 under "Last Pocket": the game's own word, as the shot
// that cleared the shooter's solids left it, gives the pockets the prompt
// takes from a player's clicks.
TEST_F(CallShot, OnTheEightTheLastPocketsAreTheOnesThatCanBeCalled) {
  // Joins the rules to the prompt: the game computes the mask from a prepared shot result, and
  // real mouse messages then go through a dialog manager instead of direct calls to OnPick.
  MatchRecord m(GT_EIGHT_BALL_US2, 16);
  m.stack.currentState = GS_AIM;
  Game& g = m.game;
  g.h_PlayerKinds = PK_LOCAL;  // two players at this machine: the rules are on
  g.h_RuleOptions.variant = 1;
  g.h_GroupOwner = 1;  // the shooter, side 0, owns 1-7
  for (int b = 1; b <= 7; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  // g_ShotResult is global, so it is saved here and put back as soon as the mask has been computed
  // from the prepared values.
  const BDEShotResult saved = g_ShotResult;
  g_ShotResult = BDEShotResult{};
  g_ShotResult.pocket_masks[2] = 1 << 6;  // the last two solids fell in pockets 2 and 4
  g_ShotResult.pocket_masks[4] = 1 << 7;
  g.ComputeNominationMask();
  g_ShotResult = saved;
  // Pockets 2 and 4 as bits: 4 + 16 = 0x14.
  EXPECT_EQ(g.h_NominationMask, 0x14u);

  uiDlgMan man{nullptr};
  auto* p = new gwCallShot();
  ASSERT_TRUE(p->CreateDlg(&display, nullptr, nullptr, nullptr));
  p->Setup(0, -1, -1, true, true, false);
  man.Push(p, 0);
  // One click is a move, a press and a release, each in its own Tick. wParam is 1 for the press
  // only, the flag for the left button held down.
  auto click = [&](int x, int y) {
    for (uint32_t message : {(uint32_t)WM_MOUSEMOVE, (uint32_t)WM_LBUTTONDOWN, (uint32_t)WM_LBUTTONUP}) {
      uiInputEvent e;
      e.message = message;
      e.wParam = message == WM_LBUTTONDOWN ? 1 : 0;
      e.lParam = uitest::Point(x, y);
      man.Tick(&e);
    }
  };
  EXPECT_FALSE(p->InUse(3)) << "no Cancel on the 8";
  // A refused pocket keeps the last accepted one, so clicking 0 to 5 in turn reads -1, -1, 2, 2,
  // 4, 4.
  for (int pocket = 0; pocket < 6; ++pocket) {
    calls.pick = 23 + pocket;  // the scene answers the clicked pocket
    click(512, 40);
    EXPECT_EQ(p->Pocket(), pocket == 2 || pocket == 4 ? pocket
                           : pocket < 2               ? -1
                           : pocket < 4               ? 2
                                                      : 4)
        << pocket;
  }
  calls.pick = 8;
  click(512, 40);
  EXPECT_EQ(p->Ball(), 8);
  ASSERT_EQ(OkState(p), UI_PB_NORMAL);
  // OK is pressed by a click at its centre on the screen, so the manager has to route it to the
  // button. The call then holds pocket 4, the last one accepted.
  const geRect r = p->GetDlgItem(gwFSMsgBox::ID_ANSWER_1)->GetScreenRect();
  click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(g.h_CalledBall, 8);
  EXPECT_EQ(g.h_CalledPocket, 4);
  // The prompt was made with new and handed to the manager, so it is popped and disposed of here,
  // while the match record still exists.
  man.PopAll(true);
  uiInputEvent none;
  man.Tick(&none);
  man.DeleteDeferred();
}

}  // namespace
