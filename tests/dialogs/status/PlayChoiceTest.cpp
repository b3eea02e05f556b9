// The play-choice prompt: which buttons show, what every answer asks of the
// game procedure, and what the box restores when it closes.
#include "dialogs/status/gwPlayChoice.h"
#include "tests/dialogs/status/StatusTestSupport.h"

using namespace statustest;

namespace {

class PlayChoice : public uitest::UiFixture {
 protected:
  // Opens a prompt with the labels given (null hides a button) and answers it.
  std::string Answer(int id, int answer, const char* l1 = "A", const char* l2 = "B", const char* l3 = "C",
                     const char* l4 = "D") {
    gwPlayChoice box;
    EXPECT_TRUE(box.CreateDlg(&display, nullptr, nullptr, nullptr));
    box.Setup(id, "Title", "Body", l1, l2, l3, l4);
    box.InitDialog();
    calls.list.clear();
    const int32_t ids[4] = {gwFSMsgBox::ID_ANSWER_1, gwFSMsgBox::ID_ANSWER_2, gwFSMsgBox::ID_ANSWER_3,
                            gwFSMsgBox::ID_ANSWER_4};
    box.NotifyMsg(WM_COMMAND, (uint32_t)ids[answer - 1], 0);
    closed = box.m_result != 0;
    return calls.Joined();
  }
  Inputs in;
  Calls calls;
  rhtest::RecordingDialogsLink dialogs;
  bool closed = false;
};

TEST_F(PlayChoice, EveryAnswerCallsTheGameProcedure) {
  MatchRecord m(GT_NINE_BALL, 10);
  struct Case {
    int id, answer;
    const char* calls;
  };
  const Case cases[] = {
      {158, 1, "SpotBall 8"},
      {158, 2, "RackAgain 0; OwnBreakCue"},
      {160, 1, ""},
      {160, 2, "SpotCueBall"},
      {161, 1, ""},
      {161, 2, "RackAgain 0; OwnBreakCue"},
      {161, 3, "RackAgain 0; ChangeTurn 1 0 0 0"},
      {162, 1, ""},
      {162, 2, "RackAgain 0; OwnBreakCue"},
      {164, 1, "SpotCueBall"},
      {164, 2, ""},
      {165, 1, "SpotCueBall"},
      {165, 2, "NotifyGameFlags"},
      {165, 3, "RackAgain 0; OwnBreakCue; NotifyGameFlags"},
      {166, 2, "ChangeTurn 1 43 0 0"},
      {166, 3, "SpotBall 1"},
      {167, 2, "RackAgain 0; ChangeTurn 1 0 0 0"},
      {168, 1, "RackAgain 0; OwnBreakCue"},
      {168, 2, "RackAgain 0; ChangeTurn 1 0 0 0"},
      {169, 1, ""},
      {169, 2, "RackAgain 0; OwnBreakCue"},
      {170, 1, "SpotCueBall"},
      {170, 2, "Prompt 31"},
      {170, 3, ""},
      {171, 2, "ChangeTurn 1 43 0 0"},
      {171, 3, "UndoShotChoice 0"},
      {171, 4, "Prompt 31"},
      {172, 2, "SpotCueBall"},
      {173, 1, ""},
      {173, 2, "SpotAllBalls"},
      {174, 2, "ChangeTurn 1 43 0 0"},
      {159, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "prompt " << c.id << " answer " << c.answer);
    EXPECT_EQ(Answer(c.id, c.answer), c.calls);
    // Only the free-ball nomination keeps the box open under it.
    EXPECT_EQ(closed, std::string(c.calls) != "Prompt 31");
  }
}

TEST_F(PlayChoice, AnswersThatDependOnTheTable) {
  MatchRecord m(GT_ROTATION);
  dialogs.cueBallOff = true;
  EXPECT_EQ(Answer(161, 1), "SpotCueBall");
  EXPECT_EQ(Answer(162, 1), "SpotCueBall");  // rotation takes the ball in hand
  m.game.h_GameType = GT_NINE_BALL;
  EXPECT_EQ(Answer(162, 1), "");
  // Re-break after an illegal pub break gives a free shot; the other answers
  // take ball in hand away.
  m.game.h_Flags = 0x6;
  Answer(165, 3);
  EXPECT_EQ(m.game.h_Flags & 0x10000u, 0x10000u);
  Answer(165, 2);
  EXPECT_EQ(m.game.h_Flags & 0x6u, 0u);
  m.game.h_Flags = 0x6;
  Answer(173, 1);
  EXPECT_EQ(m.game.h_Flags & 0x6u, 0u);
}

TEST_F(PlayChoice, ButtonsEscapeAndWhatClosingRestores) {
  MatchRecord m(GT_NINE_BALL, 10);
  gwPlayChoice box;
  ASSERT_TRUE(box.CreateDlg(&display, nullptr, nullptr, nullptr));
  box.Setup(174, "Miscall", "Body", "Play", "Opp Play", nullptr, nullptr);
  // Two labels: only the two rightmost buttons.
  EXPECT_TRUE(box.GetDlgItem(gwFSMsgBox::ID_ANSWER_1)->IsWindowVisible());
  EXPECT_TRUE(box.GetDlgItem(gwFSMsgBox::ID_ANSWER_2)->IsWindowVisible());
  EXPECT_FALSE(box.GetDlgItem(gwFSMsgBox::ID_ANSWER_3)->IsWindowVisible());
  EXPECT_FALSE(box.GetDlgItem(gwFSMsgBox::ID_ANSWER_4)->IsWindowVisible());
  calls.ShowStick(true);
  m.stack.currentState = GS_AIM;
  box.InitDialog();
  // The prompt paints in the frame's 2-D mode at the client's pixels.
  in.renderModes.clear();
  box.OnPaint(&box.GetRect(), false);
  EXPECT_EQ(in.renderModes, std::vector<int>{3});
  EXPECT_EQ(m.stack.currentState, GS_NOOP);
  EXPECT_FALSE(calls.IsStickVisible());
  // Escape acts on button 3, which is not in use: nothing happens.
  box.OnCancel();
  EXPECT_TRUE(calls.list.empty());
  EXPECT_EQ(box.m_result, 0);
  // Alt: the free view and back.
  box.Show3DView(true);
  EXPECT_EQ(m.stack.currentState, GS_VIEW);
  box.Show3DView(false);
  EXPECT_EQ(m.stack.currentState, GS_NOOP);
  box.NotifyMsg(WM_COMMAND, gwFSMsgBox::ID_ANSWER_2, 0);
  EXPECT_EQ(calls.Joined(), "ChangeTurn 1 43 0 0");
  EXPECT_EQ(m.stack.currentState, GS_AIM);
  EXPECT_TRUE(calls.IsStickVisible());
  EXPECT_EQ(calls.restoredAids, 1);
}

TEST_F(PlayChoice, TheFontsFollowThePreferenceAndTheDisplaySize) {
  MatchRecord m(GT_NINE_BALL, 10);
  struct Case {
    int pref, width;
    const char *body, *title, *button;
  };
  const Case cases[] = {
      {4, 1024, "Verdana11K0_AA", "Verdana12K0_AA", "Times New Roman18K0_AA"},
      {4, 1229, "Verdana12K0_AA", "Verdana13K0_AA", "Times New Roman20K0_AA"},
      {40, 1024, "Verdana32K0_AA", "Verdana32K0_AA", "Times New Roman36K0_AA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    in.SetPref(UP_GAME_FONT_SIZE, c.pref);
    display.m_width = c.width;
    gwPlayChoice box;
    ASSERT_TRUE(box.CreateDlg(&display, nullptr, nullptr, nullptr));
    box.Setup(160, "T", "B", "Play", "In Hand", nullptr, nullptr);
    EXPECT_STREQ(box.GetDlgItem(gwFSMsgBox::ID_BODY)->GetFont()->GetName(), c.body);
    EXPECT_STREQ(box.GetDlgItem(gwFSMsgBox::ID_TITLE)->GetFont()->GetName(), c.title);
    EXPECT_STREQ(box.GetDlgItem(gwFSMsgBox::ID_ANSWER_1)->GetFont()->GetName(), c.button);
  }
  display.m_width = 1024;
}

}  // namespace
