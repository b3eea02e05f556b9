// The quick reference: the font by game font size, the priority rows with
// help texts and shortened keys, hidden or help-less commands, the rest by
// name, and the game cursor switched on for it.
#include <string>
#include <vector>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwQuickRef.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiMessages.h"

using namespace uitest;

namespace {

struct Keys : SettingsHost {
  int KeyCommandCount() override { return 50; }
  SettingsKeyCommand KeyCommand(int c) override {
    SettingsKeyCommand k;
    k.key = (uint16_t)c;
    if (c == 7) k.name = "Aim Mode", k.help = "Aim with the mouse";
    if (c == 39) k.name = "Stroke Stick", k.help = "Stroke", k.flags = 0x4;  // hidden
    if (c == 35) k.name = "English";                                         // no help text
    if (c == 9) k.name = "Move Mode", k.help = "Move the cue ball";
    if (c == 2) k.name = "Quit";
    return k;
  }
  const char* KeyString(uint16_t code) override {
    return code == 9 ? "Ctrl+Shift+Alt+Numpad Multiply Very Long" : code == 7 ? "A" : "Q";
  }
  void LoadEditKeys(bool) override {}
};

struct CursorHost : FrontEndHost {
  void SetGameCursor(bool on) override { cursor.push_back(on); }
  std::vector<bool> cursor;
};

class QuickRefTest : public UiFixture {};

TEST_F(QuickRefTest, FontsFollowTheGameFontSize) {
  const char* expect[11] = {"Verdana9K0_AA",  "Verdana10K0_AA", "Verdana10K0_AA", "Verdana11K0_AA",
                            "Verdana11K0_AA", "Verdana11K0_AA", "Verdana11K0_AA", "Verdana12K0_AA",
                            "Verdana12K0_AA", "Verdana12K0_AA", "Verdana13K0_AA"};
  for (int s = 0; s <= 10; ++s) EXPECT_STREQ(gwQuickRef::FontFor(s), expect[s]) << s;
  EXPECT_STREQ(gwQuickRef::FontFor(-3), "Verdana9K0_AA");
}

TEST_F(QuickRefTest, PriorityRowsFirstThenTheNamedCommands) {
  Keys keys;
  SetSettingsHost(&keys);
  CursorHost host;
  SetFrontEndHost(&host);
  RecordingDlg* status = MakeDialog({0, 0, 1024, 768});
  auto* q = new gwQuickRef();
  ASSERT_TRUE(q->CreateDlg(&display, nullptr, nullptr, status)) << log.Text();
  q->NotifyMsg(WM_INITDIALOG, 0, 0);
  uiListBox* l = q->List();
  ASSERT_NE(l, nullptr);
  // A text wider than the rows goes on below its key, on rows of its own
  // that start at the text's column: joined again, one row per command.
  std::vector<std::string> rows;
  char b[512];
  int continued = 0;
  for (int i = 0; i < l->GetCount(); ++i) {
    l->GetText(i, b, sizeof b);
    if (b[0] == '\t' && !rows.empty())
      rows.back() += " " + std::string(b + 1), ++continued;
    else
      rows.push_back(b);
  }
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_GT(continued, 0) << "the Alt row's long text is not wrapped";
  EXPECT_NE(rows[0].find("Alt\x03\tCursor - brings cursor up/down, use on X to take down quick ref, playback "
                         "controls, etc."),
            std::string::npos)
      << rows[0];
  EXPECT_EQ(rows[1],
            "\x02"
            "FFFFFF60A\x03\tAim with the mouse");
  // The long key is shortened with dots in a priority row.
  EXPECT_NE(rows[2].find("..\x03\tMove the cue ball"), std::string::npos) << rows[2];
  EXPECT_EQ(rows[2].find("Very Long"), std::string::npos);
  // The rest by name in table order: Quit; never the hidden one, nor English, a
  // priority command without a help text.
  EXPECT_EQ(rows[3],
            "\x02"
            "FFF0F040Q\x03\tQuit");
  EXPECT_NE(l->GetVerticalBar(), nullptr);
  EXPECT_NE(l->GetHorizontalBar(), nullptr);
  // The panel is closed with the mouse, so filling it switches the game cursor on.
  EXPECT_EQ(host.cursor, std::vector<bool>{true});
  SetFrontEndHost(nullptr);
  SetSettingsHost(nullptr);
  delete status;
}

TEST_F(QuickRefTest, SitsAtTheRightEdgeOfAStatusDisplayStretchedToALargerScreen) {
  Keys keys;
  SetSettingsHost(&keys);
  CursorHost host;
  SetFrontEndHost(&host);
  display.present = geRect{0, 0, 1280, 1024};
  RecordingDlg* status = MakeDialog({0, 0, 1024, 768}, UI_WS_VISIBLE | UI_WS_FOLLOWDISPLAY);
  auto* q = new gwQuickRef();
  ASSERT_TRUE(q->CreateDlg(&display, nullptr, nullptr, status)) << log.Text();
  q->NotifyMsg(WM_INITDIALOG, 0, 0);
  q->ReCalcLayout();
  const geRect& r = q->GetScreenRect();
  const int w = r.right - r.left;
  EXPECT_LT(w, 400);  // its own size, not grown with the status display
  EXPECT_EQ(r.right, 1280 - w / 64);
  EXPECT_EQ(r.top, 200 + 20 * host.GetPref(24));
  SetFrontEndHost(nullptr);
  SetSettingsHost(nullptr);
  delete status;
}

}  // namespace
