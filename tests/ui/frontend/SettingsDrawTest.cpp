// The settings dialog drawn by the device display under Xvfb on each of its
// pages, with the program folder's fonts and interface art, checked at chosen
// pixels and saved to the test-output folder for a person to look at.
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/strings/geStrings.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "tests/platform/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/frontend/SettingsTestSupport.h"
#include "ui/frontend/settings/gwKeyMap.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"

using namespace settingstest;

namespace {

constexpr int kW = 1024, kH = 768;

class SettingsDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    window = rhWindow::Create("settings test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display->m_baseFolder, sizeof(display->m_baseFolder), game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->SetScreenProjection(kW, kH, 1.0f, 1.0f, 1.0f);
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
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }
  std::vector<uint32_t> Draw(uiDlg* dlg) {
    display->Clear();
    display->BeginScene();
    const geRect all{0, 0, kW, kH};
    dlg->Invalidate(false);
    dlg->Draw(&all);
    display->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(display->GetDevice()->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    return px;
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    return px[(size_t)y * kW + x] & 0xFFFFFF;
  }
  static int Ch(uint32_t c, int shift) { return (int)((c >> shift) & 255); }
  static void Save(const std::string& name, const std::vector<uint32_t>& px) {
    const std::filesystem::path dir = std::filesystem::path(rhtest::BinaryDir()) / "test-output";
    std::filesystem::create_directories(dir);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> opaque(px);
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    png_image_write_to_file(&image, (dir / name).string().c_str(), 0, opaque.data(), kW * 4, nullptr);
  }

  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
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
  EXPECT_TRUE(red(At(px, 420, 180))) << std::hex << At(px, 420, 180);
  EXPECT_TRUE(red(At(px, 420, 200))) << std::hex << At(px, 420, 200);
  EXPECT_TRUE(blue(At(px, 420, 220))) << std::hex << At(px, 420, 220);
}

}  // namespace
