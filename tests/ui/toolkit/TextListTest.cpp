// Value selector: steps at both ends and their bounds, keys handing the focus
// on, sorted insertion, index refusals, drawn arrows hidden at the ends and a
// click just outside a drawn arrow.
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiTextList.h"

using namespace uitest;

namespace {

class TextListTest : public UiFixture {
 protected:
  uiTextList* List(uint32_t style = 0, std::initializer_list<const char*> rows = {"low", "mid", "high"}) {
    if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
    auto* t = Add<uiTextList>(dlg, UI_TYPE_TEXTLIST, geRect{100, 100, 500, 130}, 9, UI_WS_VISIBLE | style, 0,
                              "Label");
    for (const char* r : rows) t->AddString(r);
    return t;
  }
  void TearDown() override {
    delete dlg;
    UiFixture::TearDown();
  }
  RecordingDlg* dlg = nullptr;
};

TEST_F(TextListTest, StepsStopAtTheBoundsAndNotifyOnlyWhenTheyMove) {
  uiTextList* t = List();
  EXPECT_EQ(t->m_highest, 2);
  t->SetCurSel(2);
  t->NotifyMsg(WM_KEYUP, UI_KEY_RIGHT, 0);
  EXPECT_EQ(t->GetCurSel(), 2);
  EXPECT_TRUE(dlg->Codes(9).empty());
  t->NotifyMsg(WM_KEYUP, UI_KEY_LEFT, 0);
  EXPECT_EQ(t->GetCurSel(), 1);
  EXPECT_EQ(t->m_lastDirection, 0);
  EXPECT_EQ(dlg->Codes(9), std::vector<uint32_t>{UI_CODE_ROWCLICK});
  // The owner raises the lowest index: Left refuses below it.
  t->m_lowest = 1;
  t->NotifyMsg(WM_KEYUP, UI_KEY_LEFT, 0);
  EXPECT_EQ(t->GetCurSel(), 1);
  // Up and Down never change the value: they hand the focus on with 17.
  dlg->msgs.clear();
  t->NotifyMsg(WM_KEYUP, UI_KEY_DOWN, 0);
  EXPECT_EQ(t->GetCurSel(), 1);
  ASSERT_FALSE(dlg->Codes(9).empty());
  EXPECT_EQ(dlg->Codes(9).back(), UI_CODE_LISTKILLFOCUS);
}

TEST_F(TextListTest, SortedInsertionAndIndexRefusals) {
  uiTextList* t = List(UI_TLS_SORTED, {"first"});
  t->SetSortStart(1);
  for (const char* r : {"delta", "alpha", "charlie", "alpha"}) t->AddString(r);
  const char* want[] = {"first", "alpha", "alpha", "charlie", "delta"};
  char buf[16];
  for (int i = 0; i < 5; ++i) {
    ASSERT_GE(t->GetText(i, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, want[i]) << i;
  }
  EXPECT_EQ(t->FindString("charlie"), 3);
  EXPECT_EQ(t->FindString("Charlie"), -1);
  for (int bad : {-2, 5}) {
    EXPECT_EQ(t->GetText(bad, buf, sizeof buf), -1);
    EXPECT_EQ(t->SetItemData(bad, 1), -1);
    EXPECT_EQ(t->GetItemData(bad), -1);
    EXPECT_EQ(t->GetTextWidth(bad), 0);
    EXPECT_EQ(t->DeleteString(bad), -1);
  }
  t->SetCurSel(2);
  EXPECT_EQ(t->SetCurSel(-5), -1);
  EXPECT_EQ(t->GetCurSel(), 2);  // only -1 clears the value
  EXPECT_EQ(t->SetCurSel(-1), -1);
  EXPECT_EQ(t->GetCurSel(), -1);
  EXPECT_EQ(t->GetTextWidth(1), t->GetFont()->GetTextWidth("alpha"));
  EXPECT_FALSE(t->SetBitmap("x.tga", kFolder, kArchive, 4));
  EXPECT_TRUE(log.Contains("ERROR - uiTextList::SetBitmap - bitmap idx not valid"));
}

TEST_F(TextListTest, DrawnArrowsHideAtTheEndsAndClickJustOutside) {
  uiTextList* t = List(UI_TLS_HIDEATEND);
  const geRect all = t->GetScreenRect();
  t->Draw(&all);
  EXPECT_TRUE(uiWnd::IsRectEmpty(t->GetPrevHit()));
  ASSERT_FALSE(uiWnd::IsRectEmpty(t->GetNextHit()));
  EXPECT_EQ(display.triangles, 1);
  // One border width to the right of the next arrow still steps.
  const geRect n = t->GetNextHit();
  const int bw = t->GetBorderWidth();
  t->OnLButtonUp(0, Point(n.right + bw - 1, (n.top + n.bottom) / 2));
  EXPECT_EQ(t->GetCurSel(), 1);
  t->OnLButtonUp(0, Point(n.right + bw + 3, (n.top + n.bottom) / 2));
  EXPECT_EQ(t->GetCurSel(), 1);
  // A selector without rows draws no value and no arrows.
  uiTextList* e = List(0, {});
  display.Forget();
  const geRect er = e->GetScreenRect();
  e->Draw(&er);
  EXPECT_EQ(display.triangles, 0);
}

// A selector with its right arrow at the far end (the quick-play player
// fields) cuts a value wider than the place between its arrows with the
// font's dots and keeps it between them; a value that fits is drawn whole.
TEST_F(TextListTest, AValueWiderThanItsPlaceIsCutBetweenTheArrows) {
  if (!dlg) dlg = MakeDialog(geRect{0, 0, 1024, 768});
  auto* t = Add<uiTextList>(dlg, UI_TYPE_TEXTLIST, geRect{100, 100, 400, 130}, 9, UI_WS_VISIBLE | 0x1,
                            UI_TLSX_RIGHTARROW, "");
  t->SetFont(font);
  const std::string longName = "MMWWMMWWMMWWMMWWMMWWMMWWMMWWMMW";
  t->AddString(longName.c_str());
  t->AddString("Ann");
  auto* rf = static_cast<RecordingFont*>(font);
  const geRect all = t->GetScreenRect();
  auto drawn = [&]() {
    rf->calls.clear();
    t->Draw(&all);
    for (const auto& c : rf->calls) {
      const std::string text(c.codes.begin(), c.codes.end());
      if (!text.empty()) return std::make_pair(text, c.x);
    }
    return std::make_pair(std::string(), 0);
  };
  const auto [cut, x] = drawn();
  ASSERT_FALSE(cut.empty());
  EXPECT_LT(cut.size(), longName.size());
  EXPECT_EQ(cut.substr(cut.size() - 2), "..");
  EXPECT_EQ(longName.rfind(cut.substr(0, cut.size() - 2), 0), 0u);
  const geRect next = t->GetNextHit();
  EXPECT_LE(x + font->GetTextWidth(cut.c_str()), next.left) << "over the right arrow";
  EXPECT_GE(x, t->GetPrevHit().right) << "over the left arrow";
  t->SetCurSel(1);
  EXPECT_EQ(drawn().first, "Ann");
}

}  // namespace
