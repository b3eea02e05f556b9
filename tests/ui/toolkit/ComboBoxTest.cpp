// Combo box: the list opening below or above the face and shortened to fit,
// an empty list one row high, Escape closing the open list before the dialog,
// a double click sending 1 then 9, and a row of
// the open list chosen by a click through the dialog manager, held or not.
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiListBox.h"

using namespace uitest;

namespace {

class ComboBoxTest : public UiFixture {
 protected:
  uiComboBox* Combo(int top, int rows) {
    if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
    auto* c =
        Add<uiComboBox>(dlg, UI_TYPE_COMBOBOX, geRect{100, top, 300, top + 24}, 6, UI_WS_VISIBLE | 0x10);
    for (int i = 0; i < rows; ++i) c->AddString(("choice " + std::to_string(i)).c_str());
    return c;
  }
  void TearDown() override {
    delete dlg;
    UiFixture::TearDown();
  }
  RecordingDlg* dlg = nullptr;
};

TEST_F(ComboBoxTest, OpensBelowAboveOrShortened) {
  struct Case {
    int top, rows;
    bool below;
    int shownRows;  // rows the open list is high
  } cases[] = {{100, 20, true, 10}, {700, 20, false, 10}, {100, 0, true, 1}, {700, 3, false, 3}};
  for (const Case& k : cases) {
    uiComboBox* c = Combo(k.top, k.rows);
    c->Click();
    ASSERT_TRUE(c->IsDropped());
    const geRect& face = c->GetFaceRect();
    const geRect& list = c->GetList()->GetScreenRect();
    const int h = c->GetItemHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(list.top >= face.bottom, k.below) << k.top << " " << k.rows;
    EXPECT_EQ(list.bottom - list.top, k.shownRows * h + 4) << k.top << " " << k.rows;
    c->Click();
    EXPECT_FALSE(c->IsDropped());
  }
  // Neither side holds ten rows: the list shrinks row by row until one side does.
  uiComboBox* c = Combo(300, 60);
  c->m_visibleRows = 60;
  c->Click();
  const geRect& list = c->GetList()->GetScreenRect();
  const int h = c->GetItemHeight();
  EXPECT_LT(list.bottom - list.top, 768 - c->GetFaceRect().bottom);
  EXPECT_GE(list.bottom - list.top + h, 768 - c->GetFaceRect().bottom);
}

// The sorted-insertion position is where AddString then puts the text; an
// unsorted list adds at its end.
TEST_F(ComboBoxTest, FindSortPositionIsWhereTheTextGoes) {
  dlg = MakeDialog(geRect{0, 0, 1024, 768});
  auto* sorted = Add<uiComboBox>(dlg, UI_TYPE_COMBOBOX, geRect{100, 100, 300, 124}, 6,
                                 UI_WS_VISIBLE | 0x10 | UI_LBS_SORT);
  auto* plain = Add<uiComboBox>(dlg, UI_TYPE_COMBOBOX, geRect{100, 200, 300, 224}, 7, UI_WS_VISIBLE | 0x10);
  for (uiComboBox* c : {sorted, plain})
    for (const char* t : {"b", "d"}) c->AddString(t);
  const struct {
    const char* text;
    int sortedAt;
  } cases[] = {{"a", 0}, {"c", 1}, {"d", 2}, {"e", 2}};
  for (const auto& k : cases) {
    EXPECT_EQ(sorted->FindSortPosition(k.text), k.sortedAt) << k.text;
    EXPECT_EQ(plain->FindSortPosition(k.text), 2) << k.text;
  }
  EXPECT_EQ(sorted->AddString("c"), 1);
  sorted->SetSortStart(3);
  EXPECT_EQ(sorted->FindSortPosition("a"), 3) << "rows before the sort start stay put";
}

// Escape closes an open list and no more; with the list closed it is the dialog's again.
TEST_F(ComboBoxTest, EscapeClosesAnOpenListBeforeItCancelsTheDialog) {
  uiComboBox* c = Combo(100, 5);
  dlg->SetStyle(dlg->GetStyle() | UI_DS_ESCAPECANCELS);
  c->Click();
  ASSERT_TRUE(c->IsDropped());
  ASSERT_EQ(dlg->GetKeyFocusWindow(), c);
  dlg->NotifyMsg(WM_KEYUP, UI_KEY_ESCAPE, 0);
  EXPECT_FALSE(c->IsDropped());
  EXPECT_FALSE(c->GetList()->IsWindowVisible());
  EXPECT_EQ(dlg->m_result, 0);
  dlg->NotifyMsg(WM_KEYUP, UI_KEY_ESCAPE, 0);
  EXPECT_EQ(dlg->m_result, UI_RESULT_CANCEL);
}

TEST_F(ComboBoxTest, DoubleClickOnARowSendsOneThenNine) {
  uiComboBox* c = Combo(100, 5);
  c->Click();
  dlg->msgs.clear();
  c->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWDBLCLK, uiComboBox::kListId), 0);
  EXPECT_EQ(dlg->Codes(6), (std::vector<uint32_t>{1u, 9u}));
  EXPECT_FALSE(c->IsDropped());
}

}  // namespace

struct ComboProbe : uiComboBox {
  using uiWnd::FontHeight;
};

TEST_F(ComboBoxTest, FaceTextSpanFollowsTheMarginsAndTheInsetFrame) {
  struct Case {
    int left;
    uint32_t style;
    int dx, dtop, dbottom;  // the margins, before the inset frame's share
    bool byFont;
  } cases[] = {
      {6, 0, 6, 2, 3, false},
      {6, 0x800000, 6, 2, 3, false},  // each moved in by half a border more
      {-1, 0x800000, 0, 0, 0, true},  // a quarter of the font height plus half a border
      {-1, 0, 0, 0, 0, false},        // nothing moves
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "left " << k.left << " style " << k.style);
    if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
    auto* c = Add<ComboProbe>(dlg, UI_TYPE_COMBOBOX, geRect{100, 100, 300, 130}, 7, UI_WS_VISIBLE | k.style);
    c->SetMargins(k.left, 0, 2, 3, 0);
    c->ReCalcLayout();
    const geRect& face = c->GetFaceRect();
    const geRect& span = c->GetFaceTextSpan();
    const int half = (k.style & 0x800000) ? c->GetBorderWidth() / 2 : 0;
    if (k.byFont) {
      const int in = c->FontHeight() / 4 + half;
      EXPECT_EQ(span.left, face.left + in);
      EXPECT_EQ(span.top, face.top + in);
      EXPECT_EQ(span.bottom, face.bottom - half);
    } else if (k.left == -1) {
      EXPECT_EQ(span.left, face.left);
      EXPECT_EQ(span.top, face.top);
      EXPECT_EQ(span.bottom, face.bottom);
    } else {
      EXPECT_EQ(span.left, face.left + k.dx + half);
      EXPECT_EQ(span.top, face.top + k.dtop + half);
      EXPECT_EQ(span.bottom, face.bottom - k.dbottom - half);
    }
  }
}

#include <algorithm>

#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

// The mouse as the running program hands it to the dialog manager, one event a tick.
class ComboBoxMouseTest : public ComboBoxTest {
 protected:
  void Event(uint32_t message, int x, int y) {
    uiInputEvent e;
    e.message = message;
    e.lParam = Point(x, y);
    e.time = now += 16;
    man.Tick(&e);
    const geRect all = dlg->GetScreenRect();
    dlg->Draw(&all);  // the frame's paint: the open list places its rows
  }
  // held: the button stays down for half a second, the frame repeating the
  // press every frame as it does while a button is held over dialogs.
  void Click(int x, int y, bool moveFirst, bool held = false) {
    if (moveFirst) Event(WM_MOUSEMOVE, x, y);
    Event(WM_LBUTTONDOWN, x, y);
    for (int i = 0; held && i < 30; ++i) Event(WM_LBUTTONDOWN, x, y);
    Event(WM_LBUTTONUP, x, y);
  }
  uiDlgMan man{nullptr};
  uint32_t now = 1000;
};

TEST_F(ComboBoxMouseTest, ClickingARowOfTheOpenListChoosesIt) {
  // Text rows and picture-button rows (the set-up's game list: no drop button,
  // the face opens the list; its rows without pictures), each clicked with and
  // without a move first, and held.
  struct Case {
    uint32_t style, exStyle;
    bool moveFirst, held, strips;  // strips: the row buttons carry pictures
  } cases[] = {{UI_WS_VISIBLE | 0x10, 0, true, false, false}, {UI_WS_VISIBLE | 0x10, 0, false, false, false},
               {UI_WS_VISIBLE | 0x10, 0, true, true, false},  {0x10210041, 0x820, true, false, true},
               {0x10210041, 0x820, false, false, true},       {0x10210041, 0x820, true, true, true},
               {0x10210041, 0x820, true, false, false},       {0x10210041, 0x820, true, true, false}};
  for (const Case& k : cases) {
    dlg = MakeDialog(geRect{0, 0, 1024, 768});
    man.Push(dlg, 0);
    auto* c = Add<uiComboBox>(dlg, UI_TYPE_COMBOBOX, geRect{100, 100, 300, 124}, 6, k.style, k.exStyle);
    if (k.strips) c->GetList()->SetBitmap("FadeOffBlue_Button.tga", kFolder, kArchive, 5);
    for (int i = 0; i < 5; ++i) c->AddString(("choice " + std::to_string(i)).c_str());
    c->SetCurSel(0);
    const geRect face = c->GetFaceRect();
    const int fx = (face.left + face.right) / 2, fy = (face.top + face.bottom) / 2;
    if (k.exStyle & 0x20)
      Click(fx, fy, k.moveFirst);
    else
      c->Click();
    ASSERT_TRUE(c->IsDropped()) << k.style;
    dlg->msgs.clear();
    // Row 3's middle.
    int x = 0, y = 0;
    if (uiPictureButton* b = c->GetList()->IsButtonKind() ? c->GetList()->GetRowButton(3) : nullptr) {
      const geRect& r = b->GetScreenRect();
      x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    } else {
      const geRect& r = c->GetList()->GetScreenRect();
      const int bw = c->GetList()->GetBorderWidth(), h = c->GetItemHeight();
      x = (r.left + r.right) / 2, y = r.top + bw / 2 + bw + 3 * h + h / 2;
    }
    Click(x, y, k.moveFirst, k.held);
    EXPECT_EQ(c->GetCurSel(), 3) << k.style << " " << k.moveFirst << k.held << k.strips;
    const std::vector<uint32_t> codes = dlg->Codes(6);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1u), codes.end())
        << k.style << " " << k.moveFirst << k.held << k.strips;
    EXPECT_FALSE(c->IsDropped());
    // The list let go of the mouse: a later click elsewhere reaches the dialog's other windows.
    EXPECT_EQ(dlg->GetCaptureWindow(), nullptr);
    man.PopAll(true);
    uiInputEvent none;
    man.Tick(&none);
    dlg = nullptr;
  }
}

}  // namespace
