// The career statistics dialog and the load-game dialog drawn by the device
// display under Xvfb with the program folder's fonts and art, saved for a
// person to look at (test-output/profiles-stats.png, profiles-load-game.png)
// and checked at pixels: shown rows carry text, hidden rows none. The new
// profile dialog is saved beside them (profiles-new-profile.png). The name
// frames of Save Game, New Profile and Rename File keep both round ends and
// their rims inside their boxes (profiles-*-frame.png).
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
#include "profiles/dialogs/gwRenameFile.h"
#include "profiles/dialogs/gwSaveGame.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/profiles_dialogs/ProfileDialogsTestSupport.h"
#include "tests/ui/toolkit/CaptionFit.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"

using namespace profdlgtest;

namespace {

using uitest::kH;
using uitest::kW;

class ProfileDialogsGL : public uitest::DisplayWindowFixture {
 protected:
  void SetUp() override {
    uitest::DisplayWindowFixture::SetUp();
    if (HasFatalFailure()) return;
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
    uitest::DisplayWindowFixture::TearDown();
  }
  std::vector<uint32_t> Frame() {
    display->m_clearColour = 0xFF000000;
    display->Clear();
    display->BeginScene();
    man.Draw();
    display->EndScene();
    return Back();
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

  // Shown windows that run past the display's right edge, and shown pictures
  // whose image is wider than the window (drawn cut from the top-left, so a
  // frame loses its right edge) unless they stretch their middle to fit.
  static void CutOff(uiWnd* w, std::vector<std::string>* out, bool images = true, bool parentShown = true) {
    const bool shown = parentShown && (w->GetStyle() & UI_WS_VISIBLE);
    if (!shown) return;
    const geRect& r = w->GetScreenRect();
    const std::string what = std::string(w->GetCaption()) + " (id " + std::to_string(w->GetId()) + ")";
    if (r.right > kW) out->push_back(what + " ends at x " + std::to_string(r.right));
    const geTexture* image = w->GetBitmap(0);
    const auto* picture = dynamic_cast<const uiPicture*>(w);
    if (images && w->GetType() == UI_TYPE_PICTURE && image && !(w->GetExStyle() & UI_WSX_NOBACKGROUND) &&
        !(picture && picture->HasStretchedMiddle()) && uiWnd::ImageWidth(image) > r.right - r.left)
      out->push_back(what + " image " + std::to_string(uiWnd::ImageWidth(image)) + " px in " +
                     std::to_string(r.right - r.left) + " at x " + std::to_string(r.left));
    for (uint32_t i = 0; i < w->GetChildCount(); ++i) CutOff(w->GetChild(i), out, images, shown);
  }

  static uiPicture* StretchedFrame(uiWnd* w) {
    for (uint32_t i = 0; i < w->GetChildCount(); ++i) {
      auto* p = dynamic_cast<uiPicture*>(w->GetChild(i));
      if (p && p->GetType() == UI_TYPE_PICTURE && p->HasStretchedMiddle()) return p;
      if (uiPicture* inner = StretchedFrame(w->GetChild(i))) return inner;
    }
    return nullptr;
  }

  // The dialog's name frame drawn over what lies behind it: its box stays in
  // its dialog, its four corners show the background (the ends are round),
  // and the dark rim shows at both ends and along the top and bottom (not cut).
  template <class Dialog>
  void CheckNameFrame(Dialog* d, const char* what, const char* picture) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(d->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(d, 0);
    uiPicture* frame = StretchedFrame(d);
    ASSERT_NE(frame, nullptr) << "no name frame";
    const std::vector<uint32_t> px = Frame();
    Save(picture, px);
    frame->SetStyle(frame->GetStyle() & ~UI_WS_VISIBLE);
    man.InvalidateTop();
    man.CheckRedraw();
    const std::vector<uint32_t> bare = Frame();
    frame->SetStyle(frame->GetStyle() | UI_WS_VISIBLE);
    const geRect r = frame->GetScreenRect(), box = d->GetScreenRect();
    EXPECT_TRUE(r.left >= box.left && r.top >= box.top && r.right <= box.right && r.bottom <= box.bottom &&
                r.right <= kW && r.bottom <= kH)
        << "frame " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    ASSERT_TRUE(r.right - r.left > 20 && r.bottom - r.top > 10);
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const int fill = Luma(At(px, midX, midY));
    EXPECT_GT(fill, 150) << "the frame's middle is light";
    for (const auto& [x, y] : {std::pair{r.left, r.top}, std::pair{r.right - 1, r.top},
                               std::pair{r.left, r.bottom - 1}, std::pair{r.right - 1, r.bottom - 1}})
      EXPECT_EQ(At(px, x, y), At(bare, x, y)) << "corner " << x << "," << y << " is drawn over";
    // A rim pixel within three pixels of an edge, starting at (x, y) and stepping by (dx, dy).
    auto rim = [&](int x, int y, int dx, int dy) {
      for (int i = 0; i < 3; ++i, x += dx, y += dy)
        if (At(px, x, y) != At(bare, x, y) && Luma(At(px, x, y)) < fill * 6 / 10) return true;
      return false;
    };
    EXPECT_TRUE(rim(r.left, midY, 1, 0)) << "left end";
    EXPECT_TRUE(rim(r.right - 1, midY, -1, 0)) << "right end";
    EXPECT_TRUE(rim(midX, r.top, 0, 1)) << "top edge";
    EXPECT_TRUE(rim(midX, r.bottom - 1, 0, -1)) << "bottom edge";
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
  }

  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink dialogs;
  FakeProfileDialogsLink profileLink;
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
  for (const std::string& f : uitest::CaptionsThatDoNotFit(stats)) ADD_FAILURE() << "stats: " << f;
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
  for (const std::string& f : uitest::CaptionsThatDoNotFit(load)) ADD_FAILURE() << "load: " << f;
  std::vector<std::string> cut;
  CutOff(load, &cut);
  for (const std::string& f : cut) ADD_FAILURE() << "load: " << f;
  // Rows are drawn with text in the list's upper part; the list below the last row stays dark.
  const geRect list = load->List()->GetScreenRect();
  const int rowHeight = std::max(1, load->List()->GetRowHeight());
  EXPECT_GT(Bright(px, {list.left, list.top, list.right - 30, list.top + 4 * rowHeight}), 40);
  EXPECT_EQ(Bright(px, {list.left + 20, list.top + 6 * rowHeight, list.right - 40, list.bottom - 20}), 0);
  man.PopAll(true);
  man.Tick(&e);

  // The save dialog's side column stays inside the display, its pictures whole.
  auto* save = new gwSaveGame(nullptr, 4, false);
  ASSERT_TRUE(save->CreateDlg(display, nullptr, nullptr, nullptr));
  man.Push(save, 0);
  Save("profiles-save-game.png", Frame());
  for (const std::string& f : uitest::CaptionsThatDoNotFit(save)) ADD_FAILURE() << "save: " << f;
  cut.clear();
  CutOff(save, &cut);
  for (const std::string& f : cut) ADD_FAILURE() << "save: " << f;
  man.PopAll(true);
  man.Tick(&e);

  // The new Pro Tour profile shows its advice in orange.
  auto* create = new gwNewProfile2(CAREER_PRO_TOUR);
  ASSERT_TRUE(create->CreateDlg(display, nullptr, nullptr, nullptr));
  man.Push(create, 0);
  px = Frame();
  Save("profiles-new-profile.png", px);
  for (const std::string& f : uitest::CaptionsThatDoNotFit(create)) ADD_FAILURE() << "create: " << f;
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

TEST_F(ProfileDialogsGL, NameFramesKeepTheirRoundEnds) {
  CheckNameFrame(new gwSaveGame(nullptr, 4, false), "save game", "profiles-save-game-frame.png");
  CheckNameFrame(new gwNewProfile2(CAREER_ZARAROR), "new profile", "profiles-new-profile-frame.png");
  CheckNameFrame(new gwRenameFile(IF_FILE_SAVED, "Club night.rhg"), "rename", "profiles-rename-frame.png");
}

}  // namespace
