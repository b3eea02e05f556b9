// Combo box: the list opening below or above the face and shortened to fit,
// an empty list one row high, and a double click sending 1 then 9.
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

TEST_F(ComboBoxTest, DoubleClickOnARowSendsOneThenNine) {
  uiComboBox* c = Combo(100, 5);
  c->Click();
  dlg->msgs.clear();
  c->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWDBLCLK, uiComboBox::kListId), 0);
  EXPECT_EQ(dlg->Codes(6), (std::vector<uint32_t>{1u, 9u}));
  EXPECT_FALSE(c->IsDropped());
}

}  // namespace
