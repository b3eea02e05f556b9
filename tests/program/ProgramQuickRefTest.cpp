// The quick reference as F1 opens it over the status display, through the
// program's status inputs, its hosts and its key table: at the right of the
// client, below the player panels, with its rows, bars and buttons inside its
// picture and on the display, and every row's text inside the panel (long
// ones wrapped below their keys); at 1024 x 768 and at a 1280 x 1024 mode (the layout stays
// 1024 x 768 pixels, the client follows the mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/keys/CommandTable.h"
#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geFont.h"
#include "engine/prefs/UserPrefs.h"
#include "match/links/LinkSlot.h"
#include "program/ProgramHost.h"
#include "program/ProgramSettingsHost.h"
#include "program/ProgramStatusInputs.h"
#include "tests/support/FixtureLinks.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwQuickRef.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

namespace {

class ProgramQuickRef : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    g_UserPrefs = new UserPrefs;
    SetupCommandTable();
    SetFrontEndHost(&host);
    InstallProgramSettings();
    installed.Install<StatusInputs>(&inputs);
  }
  void TearDown() override {
    installed.Remove();
    RemoveProgramSettings();
    SetFrontEndHost(nullptr);
    delete g_UserPrefs;
    g_UserPrefs = nullptr;
    UiFixture::TearDown();
  }
  static bool Inside(const geRect& r, const geRect& in) {
    return r.left >= in.left && r.top >= in.top && r.right <= in.right && r.bottom <= in.bottom;
  }
  static std::string Str(const geRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  ProgramHost host;
  ProgramStatusInputs inputs;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramQuickRef, ItOpensAtTheClientsRightWithEverythingInsideItsPicture) {
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{1024, 768}, Size{1280, 1024}}) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    // The display keeps the 1,024 x 768 it started with; the client follows the mode.
    gwStatus status;
    ASSERT_TRUE(status.CreateDlg(&display, nullptr, nullptr, nullptr));
    status.InitDialog();
    int32_t client[4] = {0, 0, s.w, s.h};
    const double size[2] = {(double)s.w, (double)s.h};
    status.AdjustClientRect(client, size);
    status.DisplayResize();
    status.ShowQuickRef(true);
    auto* q = dynamic_cast<gwQuickRef*>(status.m_quickRef);
    ASSERT_NE(q, nullptr) << log.Text();

    // The panel keeps its 386 x 334 and stands 1/64 of its width in from the
    // client's right edge, 200 + 20 x the game font size (4) from the top:
    // clear of the player panels at the top left.
    const geRect& panel = q->GetScreenRect();
    EXPECT_EQ(panel.right - panel.left, 386);
    EXPECT_EQ(panel.bottom - panel.top, 334);
    EXPECT_EQ(panel.left, s.w - 386 - 386 / 64);
    EXPECT_EQ(panel.top, 280);
    EXPECT_TRUE(Inside(panel, geRect{0, 0, s.w, s.h})) << Str(panel);
    const geRect picture = q->GetDlgItem(72)->GetScreenRect();
    EXPECT_TRUE(Inside(picture, panel)) << Str(picture);

    // Every control, and every part of both bars as drawn, inside the picture.
    uiListBox* list = q->List();
    ASSERT_NE(list, nullptr);
    const geRect all{0, 0, s.w, s.h};
    list->Draw(&all);
    uiScrollBar* vbar = list->GetVerticalBar();
    uiScrollBar* hbar = list->GetHorizontalBar();
    ASSERT_NE(vbar, nullptr);
    ASSERT_NE(hbar, nullptr);
    for (uiWnd* w : {static_cast<uiWnd*>(list), q->GetDlgItem(71), q->GetDlgItem(73), q->GetDlgItem(5),
                     static_cast<uiWnd*>(vbar), static_cast<uiWnd*>(hbar)}) {
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(Inside(w->GetScreenRect(), picture))
          << "control " << w->GetId() << " at " << Str(w->GetScreenRect());
    }
    for (uiScrollBar* bar : {vbar, hbar})
      for (int part = 0; part < 3; ++part) {
        const geRect r = bar->GetPart(part)->GetScreenRect();
        EXPECT_TRUE(Inside(r, picture))
            << (bar == vbar ? "vertical" : "horizontal") << " part " << part << " at " << Str(r);
      }
    // The bars lie beside and under the rows, not over them.
    EXPECT_GE(hbar->GetScreenRect().top, vbar->GetScreenRect().top);
    EXPECT_LE(hbar->GetScreenRect().right, vbar->GetScreenRect().left);
    // The status display's paint draws both bars' thumbs, wherever the mode puts them.
    display.Forget();
    status.Paint(false);
    for (uiScrollBar* bar : {vbar, hbar}) {
      const geRect thumb = bar->GetPart(1)->GetScreenRect();
      bool drawn = false;
      for (const uitest::HeadlessDisplay::Blit& b : display.blits) drawn = drawn || Inside(b.target, thumb);
      EXPECT_TRUE(drawn) << (bar == vbar ? "vertical" : "horizontal") << " thumb at " << Str(thumb);
    }

    // Every row's text, wrapped below its key where it is long, ends left of
    // the vertical bar with the rows where they start: nothing left to scroll to.
    ASSERT_GT(list->GetCount(), 15);
    geFont* font = list->GetFont();
    ASSERT_NE(font, nullptr);
    int widest = 0, continued = 0;
    char row[512];
    for (int i = 0; i < list->GetCount(); ++i) {
      list->GetText(i, row, sizeof row);
      const char* tab = std::strchr(row, '\t');
      int w = 0;
      if (tab) display.MeasureText(font, tab + 1, &w, nullptr, false);
      widest = std::max(widest, w);
      continued += row[0] == '\t';
    }
    display.ReleaseFont(font);
    EXPECT_GT(continued, 0) << "no long help text went on below its key";
    int32_t lo = 0, hi = 0;
    hbar->GetScrollRange(&lo, &hi);
    EXPECT_EQ(hi, 0) << "the rows reach past the panel";
    list->Draw(&all);
    uiPictureButton* button = list->GetRowButton(list->GetTopIndex());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsWindowVisible());
    const int textEnd = button->GetScreenRect().left + 2 * button->GetBorderWidth() + 100 + widest;
    EXPECT_LE(textEnd, vbar->GetScreenRect().left)
        << "the widest text, " << widest << " pixels, cut at the right";
    status.ShowQuickRef(false);
  }
}

}  // namespace
