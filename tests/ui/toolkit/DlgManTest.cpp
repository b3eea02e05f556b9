// Dialog manager: the lifecycle of modal and modeless dialogs, the close
// notice, deferred deletion, input routing and auto-repeat.
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"

using namespace uitest;

namespace {

class DlgManTest : public UiFixture {
 protected:
  // A dialog with one clickable picture (id 5) that ends the dialog with its user value.
  RecordingDlg* Dialog(int id, const geRect& pixels = {100, 100, 400, 300}) {
    RecordingDlg* d = new RecordingDlg(&deletions);
    const geRect l = Layout(pixels.left, pixels.top, pixels.right, pixels.bottom);
    d->Create(&display, nullptr, &l, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, id, 0);
    Add<uiPicture>(d, UI_TYPE_PICTURE, {10, 10, 60, 40}, 5);
    d->onCommand = [](RecordingDlg* self, uint32_t wParam) {
      if (wParam == uiCommand(UI_CODE_CLICKED, 5)) self->EndDialog(self->endWith);
    };
    return d;
  }
  int32_t Event(uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t time = 10) {
    uiInputEvent e;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    e.time = time;
    return man.Tick(&e);
  }
  // A click on the picture of a dialog laid out at (100, 100).
  void Click(int x = 120, int y = 120) {
    Event(WM_LBUTTONDOWN, 0, Point(x, y));
    Event(WM_LBUTTONUP, 0, Point(x, y));
  }
  static uint32_t Closed(const RecordingDlg* d, uint32_t* lParam) {
    for (const auto& m : d->msgs)
      if (m.message == UIM_DLGCLOSED) {
        *lParam = m.lParam;
        return m.wParam;
      }
    return 0;
  }

  int deletions = 0;
  uiDlgMan man{nullptr};
};

}  // namespace

TEST_F(DlgManTest, AClosedModalDialogNotifiesTheOneBelowAndIsDeletedInTheSameTick) {
  RecordingDlg* a = Dialog(1);
  RecordingDlg* b = Dialog(2);
  b->endWith = UI_RESULT_OK;
  man.Push(a, 3);
  man.Push(b, 7);
  EXPECT_EQ(man.GetTop(), b);
  EXPECT_TRUE(man.IsTopDialog(2, 1));
  EXPECT_TRUE(man.IsDialogOpen(1, 1));
  EXPECT_FALSE(man.IsDialogOpen(1, 2));
  Event(WM_LBUTTONDOWN, 0, Point(120, 120));
  EXPECT_EQ(Event(WM_LBUTTONUP, 0, Point(120, 120)), 0);  // index of the new top
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(man.GetTop(), a);
  uint32_t lParam = 0;
  EXPECT_EQ(Closed(a, &lParam), (7u << 16) | 1u);
  EXPECT_EQ(lParam, 1u);
  // Closing the last modal dialog sends no notice and leaves no top.
  a->endWith = UI_RESULT_CANCEL;
  a->msgs.clear();
  Event(WM_LBUTTONDOWN, 0, Point(120, 120));
  EXPECT_EQ(Event(WM_LBUTTONUP, 0, Point(120, 120)), -1);
  EXPECT_EQ(deletions, 2);
  EXPECT_FALSE(man.HasDialogs(3));
}

TEST_F(DlgManTest, PushBottomReplaceTopAndResultsThatKeepADialogOpen) {
  RecordingDlg* a = Dialog(1);
  RecordingDlg* b = Dialog(2);
  man.Push(a, 0);
  man.PushBottom(b, 4);
  EXPECT_EQ(man.GetTop(), a);
  EXPECT_EQ(man.GetStackEntry(0), b);
  EXPECT_FALSE(b->msgs.empty());  // started although not on top
  EXPECT_EQ(b->msgs[0].message, WM_INITDIALOG);

  RecordingDlg* c = Dialog(3);
  man.ReplaceTop(c, 9);
  EXPECT_EQ(man.GetTop(), c);
  EXPECT_EQ(man.GetStackCount(), 2);
  EXPECT_EQ(deletions, 0);  // queued, deleted at the end of the next tick
  EXPECT_EQ(Event(0, 0, 0), 1);
  EXPECT_EQ(deletions, 1);

  // Result 5: stays on top, no ticks, no input, never closed.
  c->EndDialog(5);
  const int ticks = c->ticks;
  c->msgs.clear();
  Click();
  Event(0, 0, 0);
  EXPECT_EQ(man.GetTop(), c);
  EXPECT_EQ(c->ticks, ticks);
  EXPECT_TRUE(c->msgs.empty());
  EXPECT_EQ(deletions, 1);

  // RemoveById from the middle of the stack, queued.
  EXPECT_EQ(man.RemoveById(2, true), c);
  EXPECT_EQ(man.GetStackCount(), 1);
  EXPECT_EQ(man.RemoveById(77, true), c);  // not there: nothing but the re-activation
  Event(0, 0, 0);
  EXPECT_EQ(deletions, 2);
  // Pop without queueing leaves the dialog to its opener.
  EXPECT_EQ(man.Pop(false), c);
  EXPECT_EQ(man.Pop(false), nullptr);
  Event(0, 0, 0);
  EXPECT_EQ(deletions, 2);
  delete c;
}

TEST_F(DlgManTest, OutsideEventsReachTheTopAndTheModelessDialogUnderThePointer) {
  RecordingDlg* top = Dialog(1, {100, 100, 400, 300});
  RecordingDlg* side = Dialog(2, {600, 100, 900, 300});
  RecordingDlg* under = Dialog(3, {300, 200, 500, 400});  // overlaps the top dialog
  man.Push(top, 0);
  man.AddModeless(side, 0);
  man.AddModeless(under, 0);
  // A click outside the top dialog, on the modeless one: both get it.
  side->endWith = UI_RESULT_OK;
  Event(WM_LBUTTONDOWN, 0, Point(620, 120));
  EXPECT_EQ(top->m_pressed, 1u);  // the top dialog had the press too
  Event(WM_LBUTTONUP, 0, Point(620, 120));
  EXPECT_EQ(deletions, 1);  // the modeless dialog ended and was deleted, without a notice
  uint32_t lParam = 0;
  EXPECT_EQ(Closed(top, &lParam), 0u);
  EXPECT_EQ(man.GetModelessCount(), 1);
  // A wheel inside the top dialog also reaches a modeless dialog under the point;
  // a press inside it does not.
  under->msgs.clear();
  Event(WM_MOUSEWHEEL, 0x78, Point(350, 250));
  EXPECT_EQ(under->Codes(3), std::vector<uint32_t>{UI_CODE_WHEEL});
  Event(WM_LBUTTONDOWN, 0, Point(350, 250));
  Event(WM_KEYUP, UI_KEY_ESCAPE, 0);
  EXPECT_EQ(under->m_pressed, 0u);
  // Each running dialog gets a tick with the event's time; the first one is kept.
  Event(0, 0, 0, 1234);
  Event(0, 0, 0, 1300);
  EXPECT_EQ(top->m_firstTick, 10u);
  EXPECT_GT(under->ticks, 0);
  // With nothing open, Tick deletes what is queued and leaves the event alone.
  man.PopAll(true);
  man.RemoveById(1, true);
  under->EndDialog(UI_RESULT_OK);
  man.CloseFinished();
  uiInputEvent e;
  e.message = WM_LBUTTONDOWN;
  e.wParam = 0x1234;
  EXPECT_EQ(man.Tick(&e), -1);
  EXPECT_EQ(e.message, WM_LBUTTONDOWN);
  EXPECT_EQ(e.wParam, 0x1234u);
  EXPECT_EQ(deletions, 3);
}

TEST_F(DlgManTest, EveryDialogTakenOffForDeletionIsDeleted) {
  for (int i = 0; i < 40; ++i) man.Push(Dialog(10 + i), 0);
  man.PopAll(true);
  EXPECT_EQ(man.GetQueuedCount(), 40);
  man.DeleteDeferred();
  EXPECT_EQ(deletions, 40);
  EXPECT_TRUE(man.NeedsRedraw());
}

TEST_F(DlgManTest, AutoRepeatTimeline) {
  // The frame feeds a press every 10 ms while the left button is held.
  struct Run {
    uint32_t message, repeatMessage;
    std::vector<uint32_t> firstRepeats;
    uint32_t fastGap;
  } runs[] = {
      // Button: first repeat after 300 ms, then more than 160 ms apart, after 3 s more than 80.
      {WM_LBUTTONDOWN, WM_LBUTTONUP, {1310, 1480, 1650, 1820}, 90},
      // Keys: 80 and 40 ms.
      {WM_KEYDOWN, WM_KEYUP, {1310, 1400, 1490, 1580}, 50},
  };
  RecordingDlg* d = Dialog(1);
  man.Push(d, 0);
  for (const Run& run : runs) {
    std::vector<uint32_t> repeats;
    for (uint32_t t = 1000; t <= 5000; t += 10) {
      uiInputEvent e;
      e.message = run.message;
      e.lParam = Point(300, 250);  // inside the dialog, off its picture
      e.time = t;
      man.Tick(&e);
      if (e.message == run.repeatMessage) {
        EXPECT_TRUE(e.wParam & UI_REPEAT_BIT);
        repeats.push_back(t);
      } else {
        EXPECT_EQ(e.message, run.message);
      }
    }
    ASSERT_GT(repeats.size(), 8u);
    EXPECT_EQ(std::vector<uint32_t>(repeats.begin(), repeats.begin() + 4), run.firstRepeats);
    EXPECT_EQ(repeats.back() - repeats[repeats.size() - 2], run.fastGap);
    // A real release ends the repeat: the next press starts over.
    Event(run.repeatMessage, 0, Point(300, 250), 5010);
    uiInputEvent e;
    e.message = run.message;
    e.time = 5400;
    man.Tick(&e);
    EXPECT_EQ(e.message, run.message);
    Event(run.repeatMessage, 0, Point(300, 250), 5410);
  }
}

#include <algorithm>

#include "ui/toolkit/uiButton.h"

namespace {

TEST_F(DlgManTest, APressAndReleaseWithoutAMoveClickTheButtonUnderThem) {
  // The pointer last reported over one button; the click lands on the other
  // with no move before it.
  RecordingDlg* d = Dialog(40, {0, 0, 600, 400});
  uiButton* a = Add<uiButton>(d, UI_TYPE_BUTTON, {100, 100, 200, 140}, 21);
  uiButton* b = Add<uiButton>(d, UI_TYPE_BUTTON, {300, 100, 400, 140}, 22);
  man.Push(d, 0);
  Event(WM_MOUSEMOVE, 0, Point(150, 120), 100);
  EXPECT_EQ(d->GetFocusedControl(), a);
  d->msgs.clear();
  Event(WM_LBUTTONDOWN, 0, Point(350, 120), 116);
  EXPECT_EQ(d->GetFocusedControl(), b);
  Event(WM_LBUTTONUP, 0, Point(350, 120), 132);
  EXPECT_EQ(d->Codes(22), (std::vector<uint32_t>{6u, 2u, 0u}));  // focus, pressed, clicked
  const std::vector<uint32_t> fromA = d->Codes(21);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), 0u), 0) << "the button the pointer left was clicked";
  man.PopAll(true);
  Event(0, 0, 0);
}

}  // namespace

namespace {

// A box that lets the dialog below it show, and counts its paints.
class SeeThroughDlg : public RecordingDlg {
 public:
  using RecordingDlg::RecordingDlg;
  bool ShowsDialogBelow() const override { return true; }
  bool OnPaint(const geRect* update, bool erase) override {
    ++paints;
    return RecordingDlg::OnPaint(update, erase);
  }
  int paints = 0;
};

}  // namespace

// A box answered with another box opened over it stays on the stack until that
// one closes; the screen below them shows, the answered box does not.
TEST_F(DlgManTest, ABoxThatHasAnsweredIsNotDrawnUnderTheBoxItsAnswerOpened) {
  SeeThroughDlg* screen = new SeeThroughDlg(&deletions);
  SeeThroughDlg* question = new SeeThroughDlg(&deletions);
  SeeThroughDlg* answer = new SeeThroughDlg(&deletions);
  const geRect l = Layout(100, 100, 400, 300);
  for (SeeThroughDlg* d : {screen, question, answer})
    d->Create(&display, nullptr, &l, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, 1, 0);
  man.Push(screen, 0);
  man.Push(question, 0);
  man.Draw();
  EXPECT_EQ(question->paints, 1);
  question->EndDialog(UI_RESULT_OK);
  man.Push(answer, 0);
  man.Draw();
  EXPECT_EQ(answer->paints, 1);
  EXPECT_EQ(question->paints, 1) << "the answered box was drawn again";
  EXPECT_EQ(screen->paints, 2) << "the screen below the boxes was not drawn";
  // The answer closes: both boxes go, the screen stays and is drawn alone.
  answer->EndDialog(UI_RESULT_OK);
  Event(0, 0, 0);
  EXPECT_EQ(man.GetTop(), screen);
  man.Draw();
  EXPECT_EQ(screen->paints, 3);
  EXPECT_EQ(deletions, 2);
}
