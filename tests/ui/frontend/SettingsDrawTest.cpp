// The settings dialog drawn by the device display under Xvfb on each of its
// pages, with the program folder's fonts and interface art, checked at chosen
// pixels and saved to the test-output folder for a person to look at.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/ui/frontend/SettingsTestSupport.h"
#include "tests/ui/toolkit/CaptionFit.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/frontend/settings/gwKeyMap.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"

using namespace settingstest;

namespace {

using uitest::kH;
using uitest::kW;

class SettingsDraw : public uitest::DisplayWindowFixture {
 protected:
  void SetUp() override {
    uitest::DisplayWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    SetSettingsHost(&host);
  }
  void TearDown() override {
    if (man) {
      man->PopAll(true);
      uiInputEvent e;
      man->Tick(&e);
      delete man;
    }
    SetSettingsHost(nullptr);
    uitest::DisplayWindowFixture::TearDown();
  }
  std::vector<uint32_t> Draw(uiDlg* dlg) {
    display->Clear();
    display->BeginScene();
    const geRect all{0, 0, kW, kH};
    dlg->Invalidate(false);
    dlg->Draw(&all);
    display->EndScene();
    return Back();
  }

  uiDlgMan* man = nullptr;
  RecordingHost host;
};

TEST_F(SettingsDraw, EveryPageDrawsOverTheDialog) {
  man = new uiDlgMan(nullptr);
  auto* dlg = new gwSettings2();
  ASSERT_TRUE(dlg->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man->Push(dlg, 0);
  auto green = [](uint32_t c) { return Ch(c, 8) > Ch(c, 16) + 30 && Ch(c, 8) > Ch(c, 0) + 30; };
  auto blue = [](uint32_t c) { return Ch(c, 0) > Ch(c, 16) + 30; };
  auto red = [](uint32_t c) { return Ch(c, 16) > Ch(c, 8) + 40 && Ch(c, 16) > Ch(c, 0) + 40; };
  const char* names[8] = {"none", "camera", "graphics", "mouse", "sound", "misc", "tracking", "keymap"};
  for (int page = 0; page <= 7; ++page) {
    SCOPED_TRACE(names[page]);
    dlg->SelectPage(page);
    const std::vector<uint32_t> px = Draw(dlg);
    Save(std::string("settings_") + names[page] + ".png", px);
    for (const std::string& f : uitest::CaptionsThatDoNotFit(dlg)) ADD_FAILURE() << f;
    // The OK button's glass, the info icon's disc and the dialog's background on every page.
    EXPECT_TRUE(blue(At(px, 866, 700))) << std::hex << At(px, 866, 700);
    EXPECT_TRUE(blue(At(px, 440, 567))) << std::hex << At(px, 440, 567);
    EXPECT_NE(At(px, 300, 300), 0u);
    // The first row's green label shows on the six value pages only.
    const uint32_t label = At(px, 400, 135);
    EXPECT_EQ(green(label), page >= 1 && page <= 6) << std::hex << label;
    if (page == 7) {
      EXPECT_TRUE(blue(At(px, 420, 180))) << std::hex << At(px, 420, 180);
      EXPECT_EQ(At(px, 420, 180), At(px, 420, 220)) << "even rows share their strip";
    }
  }
  // A shared key marks both rows red.
  gwKeyMap* km = dlg->KeyMapPage();
  km->m_list->SetCurSel(0);
  km->OnKey('V');
  const std::vector<uint32_t> px = Draw(dlg);
  Save("settings_keymap_conflict.png", px);
  // Probed right of the commands' names, which the text may cover at x 420.
  EXPECT_TRUE(red(At(px, 600, 180))) << std::hex << At(px, 600, 180);
  EXPECT_TRUE(red(At(px, 600, 200))) << std::hex << At(px, 600, 200);
  EXPECT_TRUE(blue(At(px, 600, 220))) << std::hex << At(px, 600, 220);
}

// Every icon of the info area is drawn on a disc: nothing of it may reach the
// corners of its picture outside the disc's rim (radius 44 of 96, ring 2.5 wide).
TEST_F(SettingsDraw, InfoIconsStayInsideTheirDiscs) {
  man = new uiDlgMan(nullptr);
  auto* dlg = new gwSettings2();
  ASSERT_TRUE(dlg->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man->Push(dlg, 0);
  uiWnd* icon = dlg->GetDlgItem(50);
  ASSERT_NE(icon, nullptr);
  for (const char* name :
       {"CameraSettings", "GraphicsSettings", "MouseSettings", "MiscSettings", "AudioSettings", "KeyMapping",
        "TrackingLines", "TrackingPaths", "TrackingGhostBalls", "TrackingGhostPath", "HUD"}) {
    SCOPED_TRACE(name);
    dlg->SetInfo((std::string("icons/") + name + "_Icon.tga").c_str(), "");
    ASSERT_EQ(dlg->InfoIcon(), std::string("icons/") + name + "_Icon.tga");
    icon->ShowWindow(5);
    const std::vector<uint32_t> shown = Draw(dlg);
    if (std::string(name) == "AudioSettings") Save("settings_sound_icon.png", shown);
    icon->ShowWindow(0);
    const std::vector<uint32_t> hidden = Draw(dlg);
    icon->ShowWindow(5);
    const geRect r = icon->GetScreenRect();
    const float scale = (r.right - r.left) / 96.0f;
    const float cx = r.left + 48 * scale, cy = r.top + 48 * scale, rim = 46.5f * scale;
    int outside = 0, inside = 0;
    for (int y = std::max(0, r.top); y < std::min(kH, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(kW, r.right); ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const bool differs = At(shown, x, y) != At(hidden, x, y);
        if (d > rim) outside += differs;
        if (d < rim - 4 * scale) inside += differs;
      }
    EXPECT_EQ(outside, 0) << "pixels drawn outside the disc";
    EXPECT_GT(inside, 1000) << "the disc itself";
  }
}

}  // namespace
