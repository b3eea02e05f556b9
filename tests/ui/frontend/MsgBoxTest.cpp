// Message boxes: filling, the small/large answer rule, cut texts, and each
// answer's result and callback.
#include <cstring>
#include <string>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/frontend/gwMsgBoxAnim.h"
#include "ui/frontend/gwMsgBoxLarge.h"
#include "ui/frontend/gwMsgSimpleDlg.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace uitest;

namespace {

struct Calls {
  int count = 0, answer = 0;
  intptr_t user = 0;
};
// The callback is a plain function and can't reach the fixture, so its record is global. SetUp
// clears it, and a test that loops over cases must clear it again for each one.
Calls g_calls;
int Record(int answer, intptr_t user) {
  ++g_calls.count, g_calls.answer = answer, g_calls.user = user;
  return 0;
}

// Boxes are pushed over a recording dialog, which receives the UIM_DLGCLOSED message when one of
// them ends. Tests that only fill or draw a box never push it and keep it as a local variable.
class MsgBoxTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    g_calls = {};
    below = MakeDialog({0, 0, 1024, 768}, UI_WS_VISIBLE, 0, 900);
    man.Push(below, 0);
  }
  // Runs one pass of the dialog manager, with no input by default. The time stays at 10, so
  // nothing here may depend on time passing between ticks.
  void Tick(uint32_t message = 0, uint32_t wParam = 0) {
    uiInputEvent e;
    e.message = message;
    e.wParam = wParam;
    e.time = 10;
    man.Tick(&e);
  }
  // Finds the first close notification since the messages were last cleared. The outputs are
  // written only when it returns true, so a caller must check the result before reading them.
  bool Closed(uint32_t* wParam, uint32_t* lParam) const {
    for (const auto& m : below->msgs)
      if (m.message == UIM_DLGCLOSED) return *wParam = m.wParam, *lParam = m.lParam, true;
    return false;
  }
  // Tests the control's own style bit, so it also works on a box that was never pushed. A missing
  // control counts as not shown.
  static bool Shown(uiWnd* w) { return w && (w->GetStyle() & UI_WS_VISIBLE); }
  static std::string Text(uiWnd* w) {
    char b[256] = {};
    w->GetWindowText(b, sizeof(b));
    return b;
  }
  uiDlgMan man{nullptr};
  RecordingDlg* below = nullptr;
};

TEST_F(MsgBoxTest, SetMessageTakesFirstThirdSecondAndHidesNullButtons) {
  gwMsgBox box(false);
  ASSERT_TRUE(box.CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
  // The texts are passed as first, third, second, while the controls are indexed first, second,
  // third: "Later" is the middle argument but lands in buttons[2]. The second index picks the
  // small (0) or large (1) button of a pair.
  box.SetMessage("T", "B", "Yes", "Later", "No", 1, false);
  const fe::MsgBoxControls& c = box.Controls();
  EXPECT_EQ(Text(c.buttons[0][0]), "Yes");
  EXPECT_EQ(Text(c.buttons[1][0]), "No");
  EXPECT_EQ(Text(c.buttons[2][0]), "Later");
  for (int a = 0; a < 3; ++a) EXPECT_FALSE(Shown(c.buttons[a][1]));

  gwMsgBox none(false);
  none.CreateDlg(&display, nullptr, nullptr, nullptr);
  none.SetMessage("T", "B", nullptr, nullptr, nullptr, 0, false);
  for (auto& pair : none.Controls().buttons)
    for (uiPictureButton* b : pair) EXPECT_FALSE(Shown(b));
  // The last argument of SetMessage decides whether Escape may cancel the box. It was false here,
  // so the style bit must be clear.
  EXPECT_EQ(none.GetStyle() & UI_DS_ESCAPECANCELS, 0u);
}

// The match-over box's "name Loses", a line break and the reason: two lines,
// the second below the first (the body wraps but honours no codes).
TEST_F(MsgBoxTest, ALineBreakInTheBodyStartsASecondLine) {
  gwMsgBox box(false);
  ASSERT_TRUE(box.CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
  box.SetMessage("MATCH OVER", "Player 2 Loses\n8 Miscall", "OK", nullptr, nullptr, 1, true);
  box.NotifyMsg(WM_INITDIALOG, 0, 0);
  uiWnd* body = box.Controls().body;
  auto* rf = static_cast<RecordingFont*>(body->GetFont());
  ASSERT_NE(rf, nullptr);
  // Forget anything the font recorded earlier, so that the count below covers this one Draw of the
  // body alone.
  rf->calls.clear();
  const geRect all{0, 0, 1024, 768};
  body->Draw(&all);
  std::vector<std::pair<std::string, int>> lines;
  // Each recorded text call becomes its characters and its y. Exactly two calls are expected, and
  // comparing whole strings also proves that the line break itself is not drawn as a character.
  for (const auto& call : rf->calls)
    lines.push_back({std::string(call.codes.begin(), call.codes.end()), call.y});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "Player 2 Loses");
  EXPECT_EQ(lines[1].first, "8 Miscall");
  EXPECT_GT(lines[1].second, lines[0].second);
}

TEST_F(MsgBoxTest, ATextAtTheThresholdGoesToTheLargeButton) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large);
    gwMsgBox small(false);
    gwMsgBoxLarge big(false);
    uiDlg* d = large ? (uiDlg*)&big : (uiDlg*)&small;
    // This reference is taken before CreateDlg has made the controls, so the buttons may be read
    // through it only after the next statement.
    const fe::MsgBoxControls& c = large ? big.Controls() : small.Controls();
    large ? big.CreateDlg(&display, nullptr, nullptr, nullptr)
          : small.CreateDlg(&display, nullptr, nullptr, nullptr);
    const double threshold = fe::AnswerThreshold(c, 0.85, fe::ThresholdRounding::kTruncated);
    EXPECT_EQ(threshold, (double)(int)threshold) << "whole pixels";
    // A threshold of zero would skip the loop below and leave the text empty, with no last letter
    // to take off for the shorter one.
    ASSERT_GT(threshold, 0);
    // Grow a text until it measures at least the threshold.
    std::string text;
    int w = 0, h = 0;
    // The text grows by one M at a time, so it ends at the threshold or less than one letter's
    // width past it. Without its last letter it is below the threshold again, which gives one text
    // for each side of the limit.
    while (w < threshold) {
      text += 'M';
      display.MeasureText(c.buttons[0][0]->GetFont(), text.c_str(), &w, &h, false);
    }
    std::string shorter = text.substr(0, text.size() - 1);
    display.MeasureText(c.buttons[0][0]->GetFont(), shorter.c_str(), &w, &h, false);
    ASSERT_LT(w, threshold);
    if (large)
      big.SetMessage("T", "B", shorter.c_str(), nullptr, text.c_str(), 0, false);
    else
      small.SetMessage("T", "B", shorter.c_str(), nullptr, text.c_str(), 0, false);
    // One call tests both sides, because the size is chosen for each answer separately: the
    // shorter text, as first answer, stays on the small button while the longer one, as second
    // answer, moves to the large button.
    EXPECT_TRUE(Shown(c.buttons[0][0]));
    EXPECT_FALSE(Shown(c.buttons[0][1]));
    EXPECT_TRUE(Shown(c.buttons[1][1]));
    EXPECT_FALSE(Shown(c.buttons[1][0]));
    (void)d;
  }
}

TEST_F(MsgBoxTest, TitlesAndBodiesAreCutToTheirBuffers) {
  const std::string body(1200, 'b'), title(120, 't');
  gwMsgBox small(false);
  small.CreateDlg(&display, nullptr, nullptr, nullptr);
  small.SetMessage(title.c_str(), body.c_str(), "OK", nullptr, nullptr, 1, true);
  // The expected lengths are one less than 512, 64, 1024 and 96, leaving room for the terminating
  // zero. The 1200 and 120 characters passed in exceed the limits of both kinds of box.
  EXPECT_EQ(std::strlen(small.Body()), 511u);
  EXPECT_EQ(std::strlen(small.Title()), 63u);
  EXPECT_NE(small.GetStyle() & UI_DS_ESCAPECANCELS, 0u);
  gwMsgBoxLarge big(false);
  big.CreateDlg(&display, nullptr, nullptr, nullptr);
  big.SetMessage(title.c_str(), body.c_str(), "OK", nullptr, nullptr, 1, true);
  EXPECT_EQ(std::strlen(big.Body()), 1023u);
  EXPECT_EQ(std::strlen(big.Title()), 95u);
}

// Each answer: the close notification's result and the callback's answer.
TEST_F(MsgBoxTest, AnswersEndTheBoxAndCallTheCallbackOnce) {
  struct Case {
    const char* name;
    bool callback;
    int answerId;  // small button id, 0: Escape key, -1: other code ends it
    int endWith;   // for other code
    uint32_t result;
    int called;  // expected callback answer, 0 none
  };
  // Escape counts as the second answer, result 2. The third button differs by kind: a plain box
  // closes with 11, while a callback box closes with 1 and passes the 11 to its callback. Ending a
  // callback box directly with 11 gives 11 in both places.
  const Case cases[] = {
      {"plain first", false, 32, 0, 1, 0},     {"plain second", false, 31, 0, 2, 0},
      {"plain third", false, 38, 0, 11, 0},    {"plain escape", false, 0, 0, 2, 0},
      {"callback first", true, 32, 0, 1, 1},   {"callback second", true, 31, 0, 2, 2},
      {"callback third", true, 38, 0, 1, 11},  {"callback escape", true, 0, 0, 2, 2},
      {"callback other 2", true, -1, 2, 2, 2}, {"callback other 11", true, -1, 11, 11, 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Closed returns the first match, so a notification left from the previous case would be
    // mistaken for this one.
    below->msgs.clear();
    g_calls = {};
    gwMsgBox* box = k.callback ? new gwMsgSimpleDlg(false, Record, 77) : new gwMsgBox(false);
    ASSERT_TRUE(box->CreateDlg(&display, nullptr, nullptr, nullptr));
    box->SetMessage("Title", "Body", "Yes", "Maybe", "No", 1, true);
    // The 5 is the request code, which must come back in the upper half of the close
    // notification's wParam.
    man.Push(box, 5);
    Tick();
    if (k.answerId > 0)
      box->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, k.answerId), 0);
    else if (k.answerId == 0)
      Tick(WM_KEYUP, UI_KEY_ESCAPE);
    else
      box->EndDialog(k.endWith);
    // EndDialog alone is not enough for the checks: the manager gets another pass to take the box
    // off the stack before they run.
    Tick();
    uint32_t w = 0, l = 0;
    ASSERT_TRUE(Closed(&w, &l));
    // The upper half is the request code from Push and the lower half is the 900 given to the
    // dialog below: 5 * 65536 + 900 = 328580.
    EXPECT_EQ(w, (5u << 16) | 900u);
    EXPECT_EQ(l, k.result);
    // The exact count catches a callback that runs twice, for instance once for the button and
    // again for the close. Plain boxes must leave the record at zero.
    EXPECT_EQ(g_calls.count, k.called ? 1 : 0);
    EXPECT_EQ(g_calls.answer, k.called);
    if (k.called) {
      EXPECT_EQ(g_calls.user, 77);
    }
    EXPECT_EQ(man.GetStackCount(), 1);
  }
}

TEST_F(MsgBoxTest, EscapeWithoutTheFlagKeepsTheBoxOpen) {
  gwMsgBox* box = new gwMsgBox(false);
  box->CreateDlg(&display, nullptr, nullptr, nullptr);
  box->SetMessage("T", "B", "OK", nullptr, nullptr, 1, false);
  man.Push(box, 0);
  Tick();
  Tick(WM_KEYUP, UI_KEY_ESCAPE);
  // One more pass after the key, so that a close begun by Escape would have taken effect. Both the
  // box and the dialog below must still be on the stack.
  Tick();
  EXPECT_EQ(man.GetStackCount(), 2);
}

TEST_F(MsgBoxTest, TheOpenerPushesACallbackBox) {
  feMessageBoxArgs a;
  a.callback = Record;
  a.userValue = 3;
  a.title = "Information";
  a.body = "Body";
  a.first = "OK";
  a.second = "";  // empty hides
  // A negative request code is stored as 0.
  a.requestCode = -4;
  feMessageBox(&man, &display, a);
  ASSERT_EQ(man.GetStackCount(), 2);
  auto* box = dynamic_cast<gwMsgSimpleDlg*>(man.GetStackEntry(1));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Kind(), MSG_KIND_CALLBACK);
  EXPECT_EQ(box->m_requestCode, 0);
  EXPECT_FALSE(Shown(box->Controls().buttons[1][0]));
  // Without a dialog manager there is nowhere to push the box, and the opener returns -1.
  EXPECT_EQ(feMessageBox(nullptr, &display, a), -1);
}

TEST_F(MsgBoxTest, TheProgressBoxAddsADotPerStepAndStepOneEndsIt) {
  gwMsgBoxAnim* box = new gwMsgBoxAnim();
  box->CreateDlg(&display, nullptr, nullptr, nullptr);
  box->SetMessage("Saving", "Please wait", nullptr, nullptr, nullptr, 1, false);
  man.Push(box, 0);
  // The steps are called directly and the manager is not ticked in between, so exactly two are
  // counted. "Please wait" has 11 characters, and two dots make the 13 compared below.
  box->OnTick(0, 0);
  box->OnTick(0, 0);
  EXPECT_EQ(std::string(box->Body()).substr(0, 13), "Please wait..");
  // A first argument of 1 ends the box with result 1, and the following Tick lets the notification
  // reach the dialog below.
  box->OnTick(1, 0);
  Tick();
  uint32_t w = 0, l = 0;
  ASSERT_TRUE(Closed(&w, &l));
  EXPECT_EQ(l, 1u);
}

}  // namespace
