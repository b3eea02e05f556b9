// Scroll bar: thumb placement, range and page, arrows and keys with their
// refusals, paging toward the pointer, dragging, and a bar with no travel.
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiScrollBar.h"

using namespace uitest;

namespace {

// Holds one dialog per test, built on demand. A test that needs another dialog class has to set
// dlg before anything calls Bar.
class ScrollBarTest : public UiFixture {
 protected:
  // Creates a bar at the given pixel rectangle, with id 7. The dialog is made only when dlg is
  // still null, so a second call in the same test puts its bar beside the first.
  uiScrollBar* Bar(bool vertical, const geRect& px, uint32_t exStyle = UI_WSX_REPEATCLICKS) {
    if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
    const uint32_t style = UI_WS_VISIBLE | UI_SBS_KIND_BUTTONS | (vertical ? UI_SBS_VERT : 0);
    uiScrollBar* b = new uiScrollBar();
    const geRect l = Layout(px.left, px.top, px.right, px.bottom);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and so
    // cannot be used in a function that returns a pointer.
    EXPECT_TRUE(b->Create(&display, dlg, &l, "", UI_TYPE_SCROLLBAR, style, exStyle, 7, 0));
    b->ReCalcLayout();
    return b;
  }
  // The dialog goes first, while what the base fixture set up still exists. Deleting a null dlg is
  // harmless in a test that made none.
  void TearDown() override {
    delete dlg;
    UiFixture::TearDown();
  }
  RecordingDlg* dlg = nullptr;
};

// A dialog that also keeps the scroll and key messages.
class ScrollDlg : public RecordingDlg {
 public:
  // Keeps a copy of the three message kinds in order of arrival, then passes every message on, so
  // RecordingDlg still sees them all.
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override {
    if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_KEYUP)
      got.push_back({message, wParam, lParam});
    return RecordingDlg::NotifyMsg(message, wParam, lParam);
  }
  std::vector<Msg> got;
};

TEST_F(ScrollBarTest, CreateRefusesKindsOtherThanButtonsAndPictures) {
  dlg = MakeDialog(geRect{0, 0, 1024, 768});
  const geRect l = Layout(0, 0, 20, 200);
  // 0x30 contains the accepted bit 0x20 and must still be refused, so the kind has to be compared
  // as a whole and not tested bit by bit.
  for (uint32_t kind : {0x0u, 0x10u, 0x30u}) {
    uiScrollBar* b = new uiScrollBar();
    EXPECT_FALSE(b->Create(&display, dlg, &l, "", UI_TYPE_SCROLLBAR, UI_WS_VISIBLE | kind, 0, 1, 0)) << kind;
    EXPECT_EQ(b->GetChildCount(), 0u);
    EXPECT_EQ(b->GetPart(1), nullptr);
  }
  uiScrollBar* b = new uiScrollBar();
  EXPECT_TRUE(b->Create(&display, dlg, &l, "", UI_TYPE_SCROLLBAR, UI_WS_VISIBLE | 0x20, 0, 1, 0));
  EXPECT_EQ(b->GetChildCount(), 3u);
  EXPECT_FALSE(b->SetBitmap("x.tga", kFolder, kArchive, 5));
  EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(ScrollBarTest, RangeSetsThePageAndPositionIsClamped) {
  uiScrollBar* b = Bar(true, {100, 100, 120, 300});
  uiScrollInfo info;
  b->GetScrollInfo(&info);
  EXPECT_EQ(info.size, 28);
  EXPECT_EQ(info.page, 10);
  // The expected pages fit a tenth of the range with a floor of 1: a range of 5 would give 0 by
  // integer division, and 100 gives 10.
  b->SetScrollRange(0, 5, false);
  b->GetScrollInfo(&info);
  EXPECT_EQ(info.page, 1);
  b->SetScrollRange(0, 100, false);
  b->GetScrollInfo(&info);
  EXPECT_EQ(info.page, 10);
  // SetScrollPos returns the position it replaces. The second call therefore returns 100, which
  // shows that the clamped value was stored and not 150.
  EXPECT_EQ(b->SetScrollPos(150, false), 0);
  EXPECT_EQ(b->GetScrollPos(), 100);
  EXPECT_EQ(b->SetScrollPos(-4, false), 100);
  EXPECT_EQ(b->GetScrollPos(), 0);
}

TEST_F(ScrollBarTest, ThumbPlacementFollowsThePosition) {
  uiScrollBar* b = Bar(true, {100, 100, 120, 300});
  const int a = b->GetArrowSize();
  ASSERT_GE(a, 8);
  // The two arrows and the thumb are each a pixels long, and the rest is the thumb's travel. With
  // a = 20 that leaves 140, and position 37 puts the thumb at 20 + 37 * 140 / 100 = 71.
  const int travel = 200 - 3 * a;
  b->SetScrollRange(0, 100, false);
  for (int pos : {0, 37, 100}) {
    b->SetScrollPos(pos, false);
    EXPECT_EQ(b->GetPart(1)->GetRect().top, a + pos * travel / 100) << pos;
    EXPECT_EQ(b->GetPart(1)->GetRect().bottom - b->GetPart(1)->GetRect().top, a);
  }
  // Part rectangles are relative to the bar, so its screen offset of 100 does not appear here.
  EXPECT_EQ(b->GetPart(2)->GetRect().top, 200 - a);
  const geRect& t = b->GetTrackRect();
  EXPECT_EQ(t.top, a);
  EXPECT_EQ(t.bottom, 200 - a);
}

TEST_F(ScrollBarTest, ArrowsAndKeysRefuseAStepPastABound) {
  dlg = MakeDialog<ScrollDlg>(geRect{0, 0, 1024, 768});
  ScrollDlg* sd = static_cast<ScrollDlg*>(dlg);
  uiScrollBar* b = new uiScrollBar();
  const geRect l = Layout(100, 100, 120, 300);
  ASSERT_TRUE(b->Create(&display, dlg, &l, "", UI_TYPE_SCROLLBAR, UI_WS_VISIBLE | 0x21, 0, 7, 0));
  b->SetScrollRange(0, 100, false);
  // A line step here is 20, twice the page of 10. A step that would cross a bound is refused
  // outright, not shortened to reach it.
  b->SetScrollPos(15, false);
  b->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, uiScrollBar::kArrowOneId), 0);  // 15 < 0 + 20
  EXPECT_EQ(b->GetScrollPos(), 15);
  EXPECT_TRUE(sd->got.empty());
  b->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, uiScrollBar::kArrowTwoId), 0);
  EXPECT_EQ(b->GetScrollPos(), 35);
  b->NotifyMsg(WM_KEYUP, UI_KEY_DOWN, 0);
  b->NotifyMsg(WM_KEYUP, UI_KEY_DOWN, 0);
  b->NotifyMsg(WM_KEYUP, UI_KEY_DOWN, 0);
  // Three steps from 35 give 55, 75 and 95.
  EXPECT_EQ(b->GetScrollPos(), 95);
  b->NotifyMsg(WM_KEYUP, UI_KEY_DOWN, 0);  // 95 > 100 - 20
  EXPECT_EQ(b->GetScrollPos(), 95);
  b->NotifyMsg(WM_KEYUP, UI_KEY_LEFT, 0);  // the other orientation's key
  EXPECT_EQ(b->GetScrollPos(), 95);
  // One accepted arrow click and three accepted keys; the refused steps sent nothing.
  ASSERT_EQ(sd->got.size(), 4u);
  EXPECT_EQ(sd->got[0].message, WM_VSCROLL);
  // The high word carries the position after the step, the low word the scroll code.
  EXPECT_EQ(sd->got[0].wParam, (35u << 16) | UI_SB_LINEDOWN);
  EXPECT_EQ(sd->got[3].wParam, (95u << 16) | UI_SB_LINEDOWN);
  // Tab goes on to the parent unchanged.
  b->NotifyMsg(WM_KEYUP, UI_KEY_TAB, 0);
  ASSERT_EQ(sd->got.size(), 5u);
  EXPECT_EQ(sd->got[4].message, WM_KEYUP);
  EXPECT_EQ(sd->got[4].wParam, UI_KEY_TAB);
}

TEST_F(ScrollBarTest, LargeArrowVerticalBarSendsKeysInsteadOfScrolls) {
  dlg = MakeDialog<ScrollDlg>(geRect{0, 0, 1024, 768});
  ScrollDlg* sd = static_cast<ScrollDlg*>(dlg);
  uiScrollBar* b = new uiScrollBar();
  const geRect l = Layout(100, 100, 120, 300);
  ASSERT_TRUE(
      b->Create(&display, dlg, &l, "", UI_TYPE_SCROLLBAR, UI_WS_VISIBLE | 0x21, UI_SBSX_LARGEARROWS, 7, 0));
  EXPECT_EQ(b->GetArrowSize(), std::max(2 * b->GetFont()->GetHeight(), 8));
  b->SetScrollRange(0, 100, false);
  b->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, uiScrollBar::kArrowTwoId), 0);
  // The parent gets a key message and no scroll message, so exactly one entry is recorded.
  ASSERT_EQ(sd->got.size(), 1u);
  EXPECT_EQ(sd->got[0].message, WM_KEYUP);
  EXPECT_EQ(sd->got[0].wParam, UI_KEY_DOWN);
}

TEST_F(ScrollBarTest, PagingStopsOnceTheThumbHasPassedThePointer) {
  dlg = MakeDialog<ScrollDlg>(geRect{0, 0, 1024, 768});
  ScrollDlg* sd = static_cast<ScrollDlg*>(dlg);
  uiScrollBar* b = new uiScrollBar();
  const geRect l = Layout(100, 100, 120, 300);
  ASSERT_TRUE(
      b->Create(&display, dlg, &l, "", UI_TYPE_SCROLLBAR, UI_WS_VISIBLE | 0x21, UI_WSX_REPEATCLICKS, 7, 0));
  b->SetScrollRange(0, 100, false);
  const int a = b->GetArrowSize();
  // A point half-way down the track; press and hold (repeats) until refused.
  const uint32_t at = Point(110, 100 + a + (200 - 3 * a) / 2 + a / 2);
  b->OnLButtonDown(0, at);
  // Pages are 10 and the pointer lies at the middle of a range of 100, so twenty repeats are more
  // than enough to reach it.
  for (int i = 0; i < 20; ++i) b->OnLButtonDown(UI_REPEAT_BIT, at);
  const int stopped = b->GetScrollPos();
  // The point is the thumb's centre at position 50, and the bounds allow one page either side.
  EXPECT_GE(stopped, 40);
  EXPECT_LE(stopped, 60);
  // Without this memory of the direction, a held button would make the thumb jump back and forth
  // across the pointer.
  EXPECT_EQ(b->GetPagingState(), 2);  // paged down last, so the page back up is refused
  const size_t sent = sd->got.size();
  b->OnLButtonDown(UI_REPEAT_BIT, at);
  EXPECT_EQ(b->GetScrollPos(), stopped);
  b->OnLButtonUp(0, at);
  EXPECT_EQ(b->GetPagingState(), 0);
  EXPECT_GE(sent, 2u);
  // Page up near the top clamps to the minimum.
  b->SetScrollPos(5, false);
  // Just inside the start of the track. Unlike a line step, a page from 5 to -5 is clamped to 0,
  // and the second press leaves it there.
  b->OnLButtonDown(0, Point(110, 100 + a + 1));
  b->OnLButtonDown(0, Point(110, 100 + a + 1));
  EXPECT_EQ(b->GetScrollPos(), 0);
}

TEST_F(ScrollBarTest, DragMapsThePointerOntoTheRange) {
  uiScrollBar* b = Bar(false, {100, 100, 400, 120});
  b->SetScrollRange(0, 1000, false);
  const int a = b->GetArrowSize();
  const int travel = 300 - 3 * a;
  const geRect thumb = b->GetPart(1)->GetScreenRect();
  // The thumb is gripped 2 pixels from its left edge, and later moves count from that grip, so
  // moving the pointer by travel / 2 moves the thumb equally far.
  b->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_PRESSED, uiScrollBar::kThumbId), Point(thumb.left + 2, 110));
  EXPECT_EQ(b->GetCaptureWindow(), b);
  b->OnMouseMove(0, Point(thumb.left + 2 + travel / 2, 110));
  // The same integer division as the bar, since travel may be odd: with a = 20 it is 240, and 1000
  // * 120 / 240 = 500.
  EXPECT_EQ(b->GetScrollPos(), 1000 * (travel / 2) / travel);
  b->OnMouseMove(0, Point(1000, 110));  // clamped to the track's end
  EXPECT_EQ(b->GetScrollPos(), 1000);
  b->OnMouseMove(0, Point(0, 110));
  EXPECT_EQ(b->GetScrollPos(), 0);
  // The thumb's click message ends the drag and gives up the capture.
  b->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, uiScrollBar::kThumbId), 0);
  EXPECT_EQ(b->GetCaptureWindow(), nullptr);
}

TEST_F(ScrollBarTest, NoTravelOrNoRangeKeepsTheThumbAtTheStart) {
  // A bar shorter than its arrows and thumb: no travel.
  uiScrollBar* b = Bar(true, {100, 100, 120, 110});
  b->SetScrollRange(0, 100, false);
  b->SetScrollPos(50, false);
  EXPECT_EQ(b->GetPart(1)->GetRect().top, b->GetArrowSize());
  const geRect thumb = b->GetPart(1)->GetScreenRect();
  b->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_PRESSED, uiScrollBar::kThumbId), Point(110, thumb.top));
  b->OnMouseMove(0, Point(110, thumb.top + 40));
  // With no travel to map the pointer onto, the drag must leave the position alone.
  EXPECT_EQ(b->GetScrollPos(), 50);
  // Range 0: thumb at the start, paging leaves the position.
  uiScrollBar* c = Bar(true, {200, 100, 220, 300});
  // Minimum equals maximum, so a thumb placement that divided by the span would divide by zero.
  c->SetScrollRange(30, 30, false);
  c->SetScrollPos(30, false);
  EXPECT_EQ(c->GetPart(1)->GetRect().top, c->GetArrowSize());
  // With an arrow size of 20 this is y = 250, on the track beyond the thumb, so a page down is
  // really attempted.
  c->OnLButtonDown(0, Point(210, 290 - 2 * c->GetArrowSize()));
  EXPECT_EQ(c->GetScrollPos(), 30);
}

}  // namespace
