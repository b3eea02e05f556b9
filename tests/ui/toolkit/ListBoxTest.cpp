// List box of text rows: selection, caret and top, the row under a point for
// a click and a double click in the spacing gap, sorted insertion, keys with
// 0x300 last, the wheel on an empty list, index refusals and the bar.
#include <algorithm>
#include <tuple>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiScrollBar.h"

using namespace uitest;

namespace {

class ListBoxTest : public UiFixture {
 protected:
  uiListBox* List(uint32_t style = 0x10, int rows = 0) {
    if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
    auto* l = Add<uiListBox>(dlg, UI_TYPE_LISTBOX, geRect{100, 100, 400, 400}, 4, UI_WS_VISIBLE | style);
    for (int i = 0; i < rows; ++i) l->AddString(("row " + std::to_string(100 + i)).c_str());
    return l;
  }
  void TearDown() override {
    delete dlg;
    UiFixture::TearDown();
  }
  RecordingDlg* dlg = nullptr;
};

TEST_F(ListBoxTest, SelectionBeyondTheVisibleRowsBecomesTheLastVisibleRow) {
  uiListBox* l = List(0x10, 40);
  const int v = l->GetVisibleRows();
  ASSERT_GT(v, 3);
  l->SetCurSel(5);
  EXPECT_EQ(l->SetCurSel(v + 2), 5);
  EXPECT_EQ(l->GetTopIndex(), 3);
  l->SetCurSel(1);  // above top: top follows
  EXPECT_EQ(l->GetTopIndex(), 1);
  // At or above count is ignored, -1 clears, other negatives are refused.
  for (int bad : {40, 41, -2, -100}) {
    EXPECT_EQ(l->SetCurSel(bad), 1) << bad;
    EXPECT_EQ(l->GetCurSel(), 1);
    EXPECT_EQ(l->SetCaretIndex(bad), -1);
    EXPECT_EQ(l->GetItemData(bad), -1);
    EXPECT_EQ(l->SetItemData(bad, 3), -1);
    EXPECT_EQ(l->SetString(bad, "x"), -1);
    EXPECT_EQ(l->DeleteString(bad), -1);
  }
  l->SetCurSel(-1);
  EXPECT_EQ(l->GetCurSel(), -1);
  EXPECT_EQ(l->GetTopIndex(), 0);
}

TEST_F(ListBoxTest, ClickDividesTheGapAtItsMiddleDoubleClickAtItsEnd) {
  uiListBox* l = List(0x10, 10);
  l->SetMargins(16, 0, 8, 0, 10);
  l->ReCalcLayout();
  const int rh = l->GetRowHeight();
  const geRect& s = l->GetScreenRect();
  // y' measured inside the rows: the end of row 0 plus 7 of the 10 gap pixels.
  const int yPrime = rh + 7;
  const int y = yPrime + 8 + l->GetFrameInset() + s.top + l->GetBorderWidth();
  EXPECT_EQ(l->RowFromPoint({s.left + 30, y}, false), 1);
  EXPECT_EQ(l->RowFromPoint({s.left + 30, y}, true), 0);
  l->OnLButtonUp(0, Point(s.left + 30, y));
  EXPECT_EQ(l->GetCurSel(), 1);
  l->OnLButtonDblClk(0, Point(s.left + 30, y));
  EXPECT_EQ(l->GetCurSel(), 0);
  EXPECT_EQ(dlg->Codes(4), (std::vector<uint32_t>{UI_CODE_ROWCLICK, UI_CODE_ROWDBLCLK}));
}

TEST_F(ListBoxTest, SortedInsertion) {
  // style, sort start, sort key, rows added, the order expected
  const std::vector<
      std::tuple<uint32_t, int, const char*, std::vector<const char*>, std::vector<const char*>>>
      cases = {
          {UI_LBS_SORT, 0, "", {"b", "a", "C", "a"}, {"C", "a", "a", "b"}},
          {UI_LBS_SORTNOCASE, 0, "", {"b", "a", "C"}, {"a", "b", "C"}},
          {UI_LBS_SORT, 1, "", {"zz", "b", "a"}, {"zz", "a", "b"}},
          // The key starts the new text at its first ":", compared with whole rows.
          {UI_LBS_SORT, 0, ":", {":m", "x:a", ":z"}, {":z", "x:a", ":m"}},
      };
  for (const auto& [style, start, key, in, out] : cases) {
    uiListBox* l = List(0x10 | style);
    l->SetSortStart(start);
    l->SetSortKey(key);
    for (const char* r : in) l->AddString(r);
    ASSERT_EQ(l->GetCount(), (int)out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      char buf[16];
      l->GetText((int)i, buf, sizeof buf);
      EXPECT_STREQ(buf, out[i]) << "style " << style << " start " << start << " row " << i;
    }
  }
}

TEST_F(ListBoxTest, KeysMoveTheCaretAndEndWithKeyHandled) {
  uiListBox* l = List(0x10, 30);
  const int v = l->GetVisibleRows();
  l->SetCaretIndex(0);
  for (uint32_t key : {UI_KEY_DOWN, 34u, UI_KEY_UP, 33u, UI_KEY_TAB, 65u}) {
    dlg->msgs.clear();
    l->NotifyMsg(WM_KEYUP, key, 0);
    const std::vector<uint32_t> codes = dlg->Codes(4);
    ASSERT_FALSE(codes.empty()) << key;
    EXPECT_EQ(codes.back(), UI_CODE_KEYHANDLED) << key;
  }
  EXPECT_EQ(l->GetCaretIndex(), 0);  // 1, 1 + v, v, 0
  l->NotifyMsg(WM_KEYUP, 34u, 0);
  EXPECT_EQ(l->GetCaretIndex(), v);
  l->NotifyMsg(WM_KEYUP, UI_KEY_ENTER, 0);
  EXPECT_EQ(l->GetCurSel(), v);
}

TEST_F(ListBoxTest, WheelOnAnEmptyListKeepsTopZeroAndTheBarFollowsScrolls) {
  uiListBox* e = List(0x10);
  const geRect& s = e->GetScreenRect();
  e->OnMouseWheel((uint32_t)(uint16_t)-3, Point(s.left + 5, s.top + 5));
  EXPECT_EQ(e->GetTopIndex(), 0);
  e->OnMouseWheel(3, Point(s.left + 5, s.top + 5));
  EXPECT_EQ(e->GetTopIndex(), 0);
  uiListBox* l = List(0x10 | UI_LBS_VSCROLL, 20);
  ASSERT_NE(l->GetVerticalBar(), nullptr);
  ASSERT_GT(l->GetVisibleRows(), 1);
  ASSERT_LT(l->GetVisibleRows(), 20);
  const int last = 20 - l->GetVisibleRows();
  // The bar, the wheel and a dragged thumb all end where the last row is the
  // bottom one: the thumb reaches the bar's end with the last row.
  int32_t lo = -1, hi = -1;
  l->GetVerticalBar()->GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, last);
  l->NotifyMsg(WM_VSCROLL, (50u << 16) | UI_SB_THUMBTRACK, 0);
  EXPECT_EQ(l->GetTopIndex(), last);
  l->OnMouseWheel(40, Point(s.left + 5, s.top + 5));
  EXPECT_EQ(l->GetTopIndex(), 0);
  EXPECT_EQ(l->GetVerticalBar()->GetScrollPos(), 0);
  l->OnMouseWheel((uint32_t)(uint16_t)-40, Point(s.left + 5, s.top + 5));
  EXPECT_EQ(l->GetTopIndex(), last);
  EXPECT_EQ(l->GetVerticalBar()->GetScrollPos(), hi);
  // Rows taken away shorten the bar; the top follows when it must.
  for (int i = 0; i < 5; ++i) l->DeleteString(0);
  l->GetVerticalBar()->GetScrollRange(&lo, &hi);
  EXPECT_EQ(hi, std::max(0, last - 5));
  EXPECT_EQ(l->GetTopIndex(), hi);
  l->ResetContent();
  l->GetVerticalBar()->GetScrollRange(&lo, &hi);
  EXPECT_EQ(hi, 0);
}

// The bar's arrows, clicked with the mouse, scroll the rows a line each way
// and stop with the last row at the bottom or the first at the top; the
// caret stays. The arrows grey where the rows can go no further.
TEST_F(ListBoxTest, TheBarsArrowsScrollTheRows) {
  if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
  auto* l = Add<uiListBox>(dlg, UI_TYPE_LISTBOX, geRect{100, 100, 400, 400}, 4,
                           UI_WS_VISIBLE | 0x10 | UI_LBS_VSCROLL, UI_LBSX_BARS);
  for (int i = 0; i < 30; ++i) l->AddString(("row " + std::to_string(100 + i)).c_str());
  uiScrollBar* bar = l->GetVerticalBar();
  ASSERT_NE(bar, nullptr);
  const geRect all{0, 0, 1024, 768};
  l->Draw(&all);
  auto click = [&](int part) {
    const geRect r = bar->GetPart(part)->GetScreenRect();
    const uint32_t at = Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    dlg->OnLButtonDown(0, at);
    dlg->OnLButtonUp(0, at);
    l->Draw(&all);
  };
  click(2);
  EXPECT_EQ(l->GetTopIndex(), 1);
  click(2);
  EXPECT_EQ(l->GetTopIndex(), 2);
  EXPECT_EQ(l->GetCaretIndex(), -1);
  click(0);
  EXPECT_EQ(l->GetTopIndex(), 1);
  for (int i = 0; i < 40; ++i) click(2);
  const int v = l->GetVisibleRows();
  ASSERT_GT(v, 1);
  ASSERT_LT(v, 30);
  EXPECT_EQ(l->GetTopIndex(), 30 - v);
  int32_t lo = -1, hi = -1;
  bar->GetScrollRange(&lo, &hi);
  EXPECT_EQ(bar->GetScrollPos(), hi) << "the thumb at the bar's end with the last row";
  for (int i = 0; i < 40; ++i) click(0);
  EXPECT_EQ(l->GetTopIndex(), 0);
  // A bar a dialog attaches (the quick reference's) steps rows too.
  auto* attached =
      Add<uiScrollBar>(dlg, UI_TYPE_SCROLLBAR, geRect{500, 100, 520, 400}, 7, UI_WS_VISIBLE | 0x10000021);
  EXPECT_EQ(attached->GetLineStep(), 20);
  l->AttachControl(1, attached);
  EXPECT_EQ(attached->GetLineStep(), 1);
}

}  // namespace
