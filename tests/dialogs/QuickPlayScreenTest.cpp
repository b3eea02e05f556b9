// The quick-play set-up drawn by the device display under Xvfb with the
// program folder's fonts and art, saved for a person to look at, and driven
// by SDL events through the window layer into the dialog manager: the play
// mode stepped by its arrow and OK clicked start 9-Ball against the computer.
#include "dialogs/ingame/gwInGame.h"
#include "dialogs/ingame/gwRecord.h"
#include "dialogs/setup/gwCustomTable.h"
#include "dialogs/setup/gwGameRules.h"
#include "dialogs/setup/gwNewPlayer.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "tests/dialogs/QuickPlayTestSupport.h"
#include "tests/ui/toolkit/CaptionFit.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "tests/ui/toolkit/SdlTestEvents.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

using namespace qptest;

namespace {

using uitest::kH;
using uitest::kW;

class QuickPlayScreen : public uitest::DisplayWindowFixture {
 protected:
  void SetUp() override {
    uitest::DisplayWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    g_Game = &game_;
    QuickPlayLast().Reset();
    link.rooms = {{"Garage", "The Garage", "A garage.", ""}};
    link.tables = {{"Pool Table", 0, 0}};
    link.roomDefaults = {0};
    for (const char* n : {"Player 1", "Player 2"}) link.AddPlayer(n, 0);
    link.opponents = {{"11 to 5", kRookie}, {"Carl", kPro}};
    link.AddPlayer("11 to 5", 1);
    link.AddPlayer("Carl", 1);
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    g_Game = saved;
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
  // One synthetic SDL event through the window layer into the dialog manager.
  void Feed(const SDL_Event& ev) {
    uitest::TranslateOnly(pump, ev, now);
    rhMsg m;
    while (pump.PeekMessage(&m, true)) {
      if (m.message < WM_MOUSEMOVE || m.message > WM_MOUSEWHEEL) continue;
      uiInputEvent e;
      e.time = now;
      e.message = m.message;
      e.wParam = (uint32_t)m.wParam;
      e.lParam = (uint32_t)m.lParam;
      man.Tick(&e);
      now += 16;
    }
  }
  void Click(int x, int y) {
    for (const SDL_Event& ev : uitest::LeftClick(x, y)) Feed(ev);
  }
  static gePoint Centre(const uiWnd* w) {
    const geRect& r = w->GetScreenRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink dialogs;
  FakeSetupLink link;
  Game game_;
  Game* saved = g_Game;
  uiDlgMan man{nullptr};
  rhEventPump pump;
  uint32_t now = 1000;
};

TEST_F(QuickPlayScreen, SetUpDrawnAndAComputerGameStartedWithTheMouse) {
  pump.SetMainWindow(window);
  QuickPlayLast().playMode = 2;  // opens against a friend; the arrow steps it to the computer
  auto* q = new gwQuickPlay2();
  ASSERT_TRUE(q->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(q, 0);
  uiTextList* mode = q->List(gwQuickPlay2::ID_PLAY_MODE);
  ASSERT_EQ(mode->GetCurSel(), 2);

  Frame();  // the selectors place their arrows when drawn
  const uiWnd* next = mode->GetButton(1);
  ASSERT_NE(next, nullptr);
  const gePoint arrow = Centre(next);
  Click(arrow.x, arrow.y);
  EXPECT_EQ(mode->GetCurSel(), 3);
  EXPECT_EQ(
      q->HelpText(),
      std::string("Play a match against a computer opponent. Available skill levels are Novice, Rookie, "
                  "Skilled, Shark, Pro, and Champion."));
  EXPECT_TRUE(q->List(gwQuickPlay2::ID_SKILL)->IsWindowVisible());

  const std::vector<uint32_t> px = Frame();
  Save("quickplay-setup.png", px);
  // The page is drawn: its background is not the clear colour across the middle.
  int lit = 0;
  for (int x = 0; x < kW; x += 16) lit += (px[(size_t)(kH / 2) * kW + x] & 0xFFFFFF) != 0;
  EXPECT_GT(lit, kW / 32);

  const gePoint ok = Centre(q->GetDlgItem(gwQuickPlay2::ID_OK));
  Click(ok.x, ok.y);
  ASSERT_EQ(link.starts.size(), 1u) << log.Text();
  const GameSetup& s = link.starts[0];
  EXPECT_EQ(s.settings.gameType, 2);
  EXPECT_EQ(s.playerCount, 2);
  EXPECT_STREQ(s.slots[0].name, "Player 1");
  EXPECT_EQ(s.slots[1].kind, 1);
  EXPECT_STREQ(s.slots[1].name, "11 to 5");
  EXPECT_EQ(man.GetStackCount(), 0);  // ended with OK and closed
}

TEST_F(QuickPlayScreen, InGameMenuAndRecordBarDrawnOverTheTable) {
  game_.h_PlayerCount = 2;
  gwInGame menu;
  ASSERT_TRUE(menu.CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  gwRecord bar;
  ASSERT_TRUE(bar.CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  bar.OnInitDialog();
  display->m_clearColour = 0xFF0E6B34;  // the cloth behind them
  display->Clear();
  display->BeginScene();
  const geRect m = menu.GetScreenRect(), b = bar.GetScreenRect();
  menu.Draw(&m);
  bar.Draw(&b);
  display->EndScene();
  const std::vector<uint32_t> px = Back();
  Save("ingame-menu.png", px);
  // The menu is centred and the bar sits in the lower right corner.
  EXPECT_NEAR((m.left + m.right) / 2, kW / 2, 2);
  EXPECT_GT(b.left, kW / 2);
  EXPECT_GT(b.top, kH * 3 / 4);
  ASSERT_FALSE(menu.Items().empty());
  EXPECT_EQ(menu.Items().back().label, "Resume");
}

// Every label, button and selector row of the set-up dialogs fits its box in
// the baked fonts at the smallest display, whichever rows a mode shows.
TEST_F(QuickPlayScreen, EveryCaptionFitsItsBox) {
  auto check = [&](uiDlg* d, const char* what, const char* picture = nullptr) {
    man.Push(d, 0);
    const std::vector<uint32_t> px = Frame();  // places the selectors' arrows
    if (picture) Save(picture, px);
    for (const std::string& f : uitest::CaptionsThatDoNotFit(d)) ADD_FAILURE() << what << ": " << f;
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
  };
  for (int mode = 0; mode < 4; ++mode) {
    QuickPlayLast().playMode = mode;
    auto* q = new gwQuickPlay2();
    ASSERT_TRUE(q->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    check(q, ("quick play, mode " + std::to_string(mode)).c_str());
  }
  for (int type : {2, 1, 7, 16, 20}) {
    GameSettings s{};
    s.gameType = type;
    s.matchGoal = 5;
    s.pointGoal = 25;
    char names[2][128] = {"Player 1", "11 to 5"};
    auto* r = new gwGameRules(s, 2, &names[0][0], true, false);
    ASSERT_TRUE(r->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    check(r, ("rules, type " + std::to_string(type)).c_str(), type == 2 ? "quickplay-rules.png" : nullptr);
  }
  TableSettings t{};
  for (bool viewOnly : {false, true}) {
    auto* c = new gwCustomTable(0, 2, t, viewOnly);
    ASSERT_TRUE(c->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    check(c, viewOnly ? "table, view only" : "custom table", viewOnly ? nullptr : "quickplay-table.png");
  }
  auto* p = new gwNewPlayer(0);
  ASSERT_TRUE(p->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  check(p, "new player");
  game_.h_PlayerCount = 2;
  auto* m = new gwInGame();
  ASSERT_TRUE(m->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  check(m, "in-game menu");
}

}  // namespace
