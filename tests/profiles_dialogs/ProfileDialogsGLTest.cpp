// The career statistics dialog and the load-game dialog drawn by the device
// display under Xvfb with the program folder's fonts and art, saved for a
// person to look at (test-output/profiles-stats.png, profiles-load-game.png)
// and checked at pixels: shown rows carry text, hidden rows none. The new
// profile dialog is saved beside them (profiles-new-profile.png).
#include <png.h>
#include <utime.h>

#include <filesystem>

#include "dialogs/interface/IFFolders.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/strings/geStrings.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "profiles/dialogs/gwLoadGame.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/dialogs/gwProfileStats.h"
#include "tests/platform/GfxFixture.h"
#include "tests/profiles_dialogs/ProfileDialogsTestSupport.h"
#include "ui/toolkit/uiListBox.h"

using namespace profdlgtest;

namespace {

constexpr int kW = 1024, kH = 768;

class ProfileDialogsGL : public ::testing::Test {
 protected:
  void SetUp() override {
    window = rhWindow::Create("profile dialogs test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display->m_baseFolder, sizeof(display->m_baseFolder), game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->SetScreenProjection(kW, kH, 1.0f, 1.0f, 1.0f);
    UI_Free_Database();
    g_PlayerProfile = new PlayerProfile;
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    delete g_PlayerProfile;
    g_PlayerProfile = nullptr;
    UI_Free_Database();
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }
  std::vector<uint32_t> Frame() {
    display->m_clearColour = 0xFF000000;
    display->Clear();
    display->BeginScene();
    man.Draw();
    display->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(display->GetDevice()->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    return px;
  }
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
  // Pixels of a window's screen rectangle that are nearly white (text).
  static int Bright(const std::vector<uint32_t>& px, const geRect& r) {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(kH, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(kW, r.right); ++x) {
        const uint32_t p = px[(size_t)y * kW + x];
        if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200) ++n;
      }
    return n;
  }

  rhtest::LogCapture log;
  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink dialogs;
  FakeProfileDialogsLink profileLink;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  uiDlgMan man{nullptr};
};

TEST_F(ProfileDialogsGL, StatisticsAndLoadGameDrawn) {
  ASSERT_TRUE(g_PlayerProfile->Create("Shooter", 2, 1, CAREER_ZARAROR)) << log.Text();
  UIStatBlock& b = *UI_GetPlayerRecord(g_PlayerProfile->playerId())->Block(2);
  b.v[STAT_RATING] = 1810, b.v[STAT_GAMES_PLAYED] = 40, b.v[STAT_GAMES_WON] = 23, b.v[STAT_SHOTS] = 610;
  b.v[STAT_BALLS_MADE] = 344, b.v[STAT_TURNS] = 190, b.v[STAT_BREAKS] = 20, b.v[STAT_BREAKS_MADE_BALL] = 14;
  auto* stats = new gwProfileStats();
  ASSERT_TRUE(stats->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(stats, 0);
  std::vector<uint32_t> px = Frame();
  Save("profiles-stats.png", px);
  // 9-Ball's page fills rows 4 to 15: both show text; the name box shows the nickname.
  EXPECT_GT(Bright(px, stats->FindChild(gwProfileStats::ValueId(4))->GetScreenRect()), 5);
  EXPECT_GT(Bright(px, stats->FindChild(gwProfileStats::ValueId(15))->GetScreenRect()), 5);
  man.PopAll(true);
  uiInputEvent e;
  man.Tick(&e);

  // A page with hidden rows: Straight Pool shows rows 4 to 7 only.
  g_PlayerProfile->io().Scan();
  ASSERT_TRUE(g_PlayerProfile->Create("Straight", 1, 0, CAREER_ZARAROR)) << log.Text();
  auto* straight = new gwProfileStats();
  ASSERT_TRUE(straight->CreateDlg(display, nullptr, nullptr, nullptr));
  man.Push(straight, 0);
  px = Frame();
  EXPECT_GT(Bright(px, straight->FindChild(gwProfileStats::ValueId(7))->GetScreenRect()), 5);
  EXPECT_EQ(Bright(px, straight->FindChild(gwProfileStats::ValueId(9))->GetScreenRect()), 0);
  man.PopAll(true);
  man.Tick(&e);

  const std::string folder = IFGetDataFolder(IF_FILE_SAVED);
  int when = 1000000;
  for (const char* name : {"Break practice.rhg", "Club night.rhg", "Final frame.rhg", "Trick setup.rhp"}) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "x";
    utimbuf t{when, when};
    utime(path.c_str(), &t);
    when += 1000;
  }
  IFSetFileType(IF_FILE_SAVED);
  auto* load = new gwLoadGame();
  ASSERT_TRUE(load->CreateDlg(display, nullptr, nullptr, nullptr));
  man.Push(load, 0);
  ASSERT_EQ(load->List()->GetCount(), 4);
  load->List()->SetCurSel(1);
  px = Frame();
  Save("profiles-load-game.png", px);
  // Rows are drawn with text in the list's upper part; the list below the last row stays dark.
  const geRect list = load->List()->GetScreenRect();
  const int rowHeight = std::max(1, load->List()->GetRowHeight());
  EXPECT_GT(Bright(px, {list.left, list.top, list.right - 30, list.top + 4 * rowHeight}), 40);
  EXPECT_EQ(Bright(px, {list.left + 20, list.top + 6 * rowHeight, list.right - 40, list.bottom - 20}), 0);
  man.PopAll(true);
  man.Tick(&e);

  // The new Pro Tour profile shows its advice in orange.
  auto* create = new gwNewProfile2(CAREER_PRO_TOUR);
  ASSERT_TRUE(create->CreateDlg(display, nullptr, nullptr, nullptr));
  man.Push(create, 0);
  px = Frame();
  Save("profiles-new-profile.png", px);
  const geRect advice = create->FindChild(gwNewProfile2::ID_ADVICE)->GetScreenRect();
  int orange = 0;
  for (int y = advice.top; y < advice.bottom; ++y)
    for (int x = advice.left; x < advice.right; ++x) {
      const uint32_t p = px[(size_t)y * kW + x];
      orange +=
          ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 140 && ((p >> 8) & 0xFF) < 220 && (p & 0xFF) < 120;
    }
  EXPECT_GT(orange, 20);
}

}  // namespace
