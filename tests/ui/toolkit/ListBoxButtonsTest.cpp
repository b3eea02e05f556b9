// List box of picture-button rows: one striped button per row carrying its
// text, the buttons' clicks as row notices (select, clear, keep), double and
// right clicks, the checked button following the selection, and rows deleted
// and reset with their buttons.
#include <string>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

using namespace uitest;

namespace {

class ListBoxButtonsTest : public UiFixture {
 protected:
  uiListBox* List(uint32_t style, int rows) {
    if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
    auto* l = Add<uiListBox>(dlg, UI_TYPE_LISTBOX, geRect{100, 100, 500, 400}, 4, UI_WS_VISIBLE | style);
    l->SetBitmap("FadeOffBlue_Button.tga", kFolder, kArchive, 5);
    l->SetBitmap("FadeOffYellow_Button.tga", nullptr, nullptr, 6);
    for (int i = 0; i < rows; ++i) l->AddString(("row " + std::to_string(i)).c_str());
    return l;
  }
  // Clicks the middle of row i's button the way the dialog hands the mouse on.
  void ClickRow(uiListBox* l, int i, bool twice = false) {
    const geRect all = l->GetScreenRect();
    l->Draw(&all);  // drawing places and shows the visible row buttons
    const geRect& r = l->GetRowButton(i)->GetScreenRect();
    const uint32_t at = Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    l->OnLButtonDown(0, at);
    if (twice)
      l->OnLButtonDblClk(0, at);
    else
      l->OnLButtonUp(0, at);
  }
  void TearDown() override {
    delete dlg;
    UiFixture::TearDown();
  }
  RecordingDlg* dlg = nullptr;
};

TEST_F(ListBoxButtonsTest, EachRowIsAStripedButtonWithItsText) {
  uiListBox* l = List(0x40 | UI_LBS_SORT, 0);
  for (const char* t : {"delta", "alpha", "charlie", "bravo"}) l->AddString(t);
  ASSERT_TRUE(l->IsButtonKind());
  const char* sorted[] = {"alpha", "bravo", "charlie", "delta"};
  for (int i = 0; i < 4; ++i) {
    uiPictureButton* b = l->GetRowButton(i);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->GetCaption(), sorted[i]);
    EXPECT_EQ(b->GetId(), i);
    EXPECT_EQ(b->GetType(), UI_TYPE_PICTUREBUTTON);
    EXPECT_NE(b->GetBitmap(0), nullptr) << "row strip of button " << i;
  }
  // Even and odd buttons carry different strips; the row height is the strip's frame.
  EXPECT_NE(l->GetRowButton(0)->GetBitmap(0), l->GetRowButton(1)->GetBitmap(0));
  EXPECT_EQ(l->GetRowButton(0)->GetBitmap(0), l->GetRowButton(2)->GetBitmap(0));
  int32_t fw = 0, fh = 0;
  l->GetRowButton(0)->GetFrameSize(&fw, &fh);
  EXPECT_EQ(l->GetRowHeight(), std::max(fh, l->GetFont()->GetHeight()));
  EXPECT_EQ(l->GetContentWidth(), fw);
  // Rows are shown only by drawing, and only those that fit.
  EXPECT_FALSE(l->GetRowButton(0)->GetStyle() & UI_WS_VISIBLE);
  const geRect all = l->GetScreenRect();
  l->Draw(&all);
  EXPECT_TRUE(l->GetRowButton(3)->GetStyle() & UI_WS_VISIBLE);
  EXPECT_EQ(l->GetRowButton(1)->GetRect().top - l->GetRowButton(0)->GetRect().top, l->GetRowHeight());
}

TEST_F(ListBoxButtonsTest, ClicksSelectClearOrKeepTheRow) {
  struct Case {
    uint32_t style;
    bool keeps;
  } cases[] = {{0x40, false}, {0x40 | UI_LBS_KEEPSELECTION, true}};
  for (const Case& c : cases) {
    uiListBox* l = List(c.style, 5);
    dlg->msgs.clear();
    ClickRow(l, 2);
    EXPECT_EQ(l->GetCurSel(), 2);
    EXPECT_EQ(dlg->Codes(4).back(), (uint32_t)UI_CODE_ROWCLICK);
    EXPECT_EQ(l->GetRowButton(2)->GetCheck(), UI_PB_CHECKED);
    ClickRow(l, 3);  // the other buttons go back to normal
    EXPECT_EQ(l->GetRowButton(2)->GetCheck(), UI_PB_NORMAL);
    EXPECT_EQ(l->GetCurSel(), 3);
    dlg->msgs.clear();
    ClickRow(l, 3);  // the selected row again
    if (c.keeps) {
      EXPECT_EQ(l->GetCurSel(), 3);
      EXPECT_TRUE(dlg->Codes(4).empty() || dlg->Codes(4).back() != (uint32_t)UI_CODE_ROWCLICKNONE);
    } else {
      EXPECT_EQ(l->GetCurSel(), -1);
      EXPECT_EQ(dlg->Codes(4).back(), (uint32_t)UI_CODE_ROWCLICKNONE);
    }
    delete l;
  }
}

TEST_F(ListBoxButtonsTest, DoubleAndRightClicksAndTheSelectionFollowingTheButtons) {
  uiListBox* l = List(0x40, 6);
  ClickRow(l, 4, true);
  EXPECT_EQ(l->GetCurSel(), 4);
  EXPECT_EQ(dlg->Codes(4).back(), (uint32_t)UI_CODE_ROWDBLCLK);
  const geRect& r = l->GetRowButton(1)->GetScreenRect();
  l->OnRButtonUp(0, Point(r.left + 5, r.top + 3));
  EXPECT_EQ(l->GetRightClickIndex(), 1);
  EXPECT_EQ(dlg->Codes(4).back(), (uint32_t)UI_CODE_ROWRCLICK);
  // SetCurSel checks exactly the selected row's button.
  l->SetCurSel(5);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(l->GetRowButton(i)->GetCheck(), i == 5 ? UI_PB_CHECKED : UI_PB_NORMAL) << i;
  l->SetCaretIndex(2);
  EXPECT_EQ(l->GetCaretIndex(), 2);
  EXPECT_TRUE(l->GetRowButton(2)->ShowsFocus());
  EXPECT_FALSE(l->GetRowButton(1)->ShowsFocus());
}

TEST_F(ListBoxButtonsTest, DeletingAndResettingTakeTheButtonsWithTheRows) {
  uiListBox* l = List(0x40, 4);
  const uint32_t children = l->GetChildCount();
  EXPECT_EQ(l->DeleteString(1), 3);
  EXPECT_EQ(l->GetChildCount(), children - 1);
  const char* left[] = {"row 0", "row 2", "row 3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(l->GetRowButton(i)->GetCaption(), left[i]);
    EXPECT_EQ(l->GetRowButton(i)->GetId(), i);
  }
  l->SetString(0, "first");
  EXPECT_STREQ(l->GetRowButton(0)->GetCaption(), "first");
  EXPECT_EQ(l->DeleteString(3), -1);
  l->ResetContent();
  EXPECT_EQ(l->GetChildCount(), children - 4);
  EXPECT_EQ(l->GetRowButton(0), nullptr);
  // A list of rows with its vertical bar keeps the bar as its first child.
  uiListBox* b = List(0x40 | UI_LBS_VSCROLL, 30);
  ASSERT_NE(b->GetVerticalBar(), nullptr);
  EXPECT_EQ(b->GetChild(0), b->GetVerticalBar());
  geRect rows;
  b->GetListRect(&rows);
  EXPECT_EQ(rows.left, b->GetScreenRect().left + 4 * b->GetBorderWidth());
}

}  // namespace
