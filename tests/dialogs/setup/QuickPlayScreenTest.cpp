// The quick-play set-up drawn by the device display under Xvfb with the
// program folder's fonts and art, saved for a person to look at, and driven
// by SDL events through the window layer into the dialog manager: the play
// mode stepped by its arrow and OK clicked start 9-Ball against the computer.
#include <algorithm>
#include <cstdlib>

#include "dialogs/ingame/gwInGame.h"
#include "dialogs/ingame/gwRecord.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/setup/gwCustomTable.h"
#include "dialogs/setup/gwEditPlayer.h"
#include "dialogs/setup/gwGameRules.h"
#include "dialogs/setup/gwNewPlayer.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "tests/dialogs/setup/QuickPlayTestSupport.h"
#include "tests/ui/toolkit/CaptionFit.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "tests/ui/toolkit/SdlTestEvents.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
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
  // The dividers between the groups run across the menu, centred on it: the
  // lit part of each line's brightest row is as far from either edge.
  int dividers = 0;
  for (uint32_t i = 0; i < menu.GetChildCount(); ++i) {
    uiWnd* c = menu.GetChild(i);
    if (c->GetType() != UI_TYPE_PICTURE || c->GetId() != 0) continue;
    ++dividers;
    const geRect d = c->GetScreenRect();
    EXPECT_NEAR(d.left + d.right, m.left + m.right, 2) << "divider " << dividers;
    EXPECT_GE(d.right - d.left, m.right - m.left - 2) << "divider " << dividers;
    // Halfway between the items above and below it.
    const geRect above = menu.GetChild(i - 1)->GetScreenRect(), below = menu.GetChild(i + 1)->GetScreenRect();
    EXPECT_NEAR(d.top + d.bottom, above.bottom + below.top, 2) << "divider " << dividers;
    int bestRow = -1, bestLit = 0, bestL = 0, bestR = 0;
    for (int y = d.top; y < d.bottom; ++y) {
      int lit = 0, l = kW, r = -1;
      for (int x = m.left; x < m.right; ++x)
        if (Luma(At(px, x, y)) > Luma(At(px, x, d.top - 2)) + 30)
          ++lit, l = std::min(l, x), r = std::max(r, x);
      if (lit > bestLit) bestRow = y, bestLit = lit, bestL = l, bestR = r;
    }
    ASSERT_GE(bestRow, 0) << "divider " << dividers << " not drawn";
    EXPECT_GT(bestR - bestL, (m.right - m.left) * 3 / 5) << "divider " << dividers;
    EXPECT_NEAR(bestL - m.left, m.right - 1 - bestR, 4) << "divider " << dividers;
  }
  EXPECT_GE(dividers, 3);
}

// The chosen game on the combo box's face reads as the selectors' values do:
// light lettering over the row frame. Its pixels are those that change when
// the face's text is taken away; they must stand well above what they cover.
// Opened, the list shows its rows over the page.
TEST_F(QuickPlayScreen, TheChosenGameReadsLightOverItsFrameAndTheListOpens) {
  auto* q = new gwQuickPlay2();
  ASSERT_TRUE(q->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(q, 0);
  uiComboBox* game = q->GameCombo();
  ASSERT_NE(game, nullptr);
  ASSERT_GE(game->GetCurSel(), 0);
  // The manager paints only what is invalid: every frame here repaints all.
  auto repaint = [&] {
    man.InvalidateTop();
    man.CheckRedraw();
    return Frame();
  };
  const std::vector<uint32_t> shown = Frame();
  Save("quickplay-game-choice.png", shown);
  const int sel = game->GetCurSel();
  game->SetCurSel(-1);
  game->SetWindowText("");
  const std::vector<uint32_t> bare = repaint();
  const geRect f = game->GetScreenRect();
  int64_t ink = 0, under = 0, n = 0;
  for (int y = f.top; y < f.bottom; ++y)
    for (int x = f.left; x < f.right; ++x) {
      const int a = Luma(At(shown, x, y)), b = Luma(At(bare, x, y));
      if (std::abs(a - b) > 40) ink += a, under += b, ++n;
    }
  ASSERT_GT(n, 40) << "no text on the face";
  EXPECT_GE((ink - under) / n, 110) << "text " << ink / n << " over " << under / n;
  // The face is the row frame's picture, dark like the selectors' frames,
  // drawn whole over the face's full width.
  EXPECT_LT(under / n, 90);
  game->ShowWindow(0);
  const std::vector<uint32_t> page = repaint();
  game->ShowWindow(5);
  int covered = 0;
  for (int x = f.left; x < f.right; ++x) {
    bool differs = false;
    for (int y = f.top; y < f.bottom && !differs; ++y) differs = At(bare, x, y) != At(page, x, y);
    covered += differs;
  }
  EXPECT_GE(covered, (f.right - f.left) * 19 / 20)
      << "the frame covers " << covered << " of the face's " << f.right - f.left << " columns";

  game->SetCurSel(sel);
  game->Click();
  ASSERT_TRUE(game->IsDropped());
  const std::vector<uint32_t> open = repaint();
  Save("quickplay-game-list.png", open);
  const geRect lr = game->GetList()->GetScreenRect();
  ASSERT_GT(lr.bottom - lr.top, 0);
  int changed = 0, all = 0;
  for (int y = lr.top; y < lr.bottom; y += 2)
    for (int x = lr.left; x < lr.right; x += 2) changed += At(open, x, y) != At(shown, x, y), ++all;
  EXPECT_GT(changed, all * 3 / 4) << "the open list's rows cover the page";
}

// The information tells of the game row under the pointer while the list is
// open: as the pointer moves over the rows, and when the wheel moves the rows
// under a pointer that stays.
TEST_F(QuickPlayScreen, TheInformationFollowsTheGameRowUnderThePointer) {
  pump.SetMainWindow(window);
  auto* q = new gwQuickPlay2();
  ASSERT_TRUE(q->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(q, 0);
  Frame();
  uiComboBox* game = q->GameCombo();
  ASSERT_NE(game, nullptr);
  const gePoint face = Centre(game);
  Click(face.x, face.y);
  ASSERT_TRUE(game->IsDropped());
  Frame();  // the rows take their places when drawn
  uiListBox* list = game->GetList();
  ASSERT_GT(list->GetCount(), 8);
  auto told = [&](int row) { return std::string(IFGetGameDescription(q->GameTypeOfRow(row))); };
  auto over = [&](int row) {
    const uiPictureButton* b = list->GetRowButton(row);
    return b ? Centre(b) : gePoint{-1, -1};
  };
  for (int row : {3, 1, 5}) {
    const gePoint p = over(row);
    Feed(uitest::MouseEvent(SDL_MOUSEMOTION, p.x, p.y));
    EXPECT_EQ(q->HelpText(), told(row)) << "pointer over row " << row;
  }
  // One notch down, as the frame hands the wheel to the dialogs: the rows move
  // up one under the pointer, which is now over the next row.
  const gePoint p = over(5);
  uiInputEvent wheel;
  wheel.time = now;
  wheel.message = WM_MOUSEWHEEL;
  wheel.wParam = (uint16_t)-1;
  wheel.lParam = (uint32_t)(p.y & 0xFFFF) << 16 | (uint32_t)(p.x & 0xFFFF);
  man.Tick(&wheel);
  ASSERT_EQ(list->GetTopIndex(), 1);
  EXPECT_EQ(list->GetCaretIndex(), 6);
  EXPECT_EQ(q->HelpText(), told(6));
  EXPECT_NE(told(6), told(5));
  Frame();
  EXPECT_EQ(Centre(list->GetRowButton(6)).y, p.y);  // drawn where the pointer is
}

// The open game list's bar runs the rows' full height: its down arrow beside
// the last row shown, not a row above it with that row spilling below the bar,
// and the thumb travels the track between the arrows.
TEST_F(QuickPlayScreen, TheGameListsBarRunsBesideEveryRowShown) {
  auto* q = new gwQuickPlay2();
  ASSERT_TRUE(q->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(q, 0);
  uiComboBox* game = q->GameCombo();
  ASSERT_NE(game, nullptr);
  game->Click();
  ASSERT_TRUE(game->IsDropped());
  Frame();
  uiListBox* list = game->GetList();
  uiScrollBar* bar = list->GetVerticalBar();
  ASSERT_NE(bar, nullptr);
  const int shown = list->GetVisibleRows();
  ASSERT_GT(list->GetCount(), shown);
  ASSERT_TRUE(bar->IsWindowVisible());
  const geRect l = list->GetScreenRect(), b = bar->GetScreenRect();
  const geRect up = bar->GetPart(0)->GetScreenRect(), down = bar->GetPart(2)->GetScreenRect();
  const geRect last = list->GetRowButton(shown - 1)->GetScreenRect();
  EXPECT_EQ(b.bottom, l.bottom);
  EXPECT_EQ(up.top, b.top);
  EXPECT_EQ(down.bottom, b.bottom) << "the down arrow ends at " << down.bottom << ", the bar at " << b.bottom;
  EXPECT_LE(last.bottom, b.bottom);
  EXPECT_LT(down.top, last.bottom) << "the last row " << last.top << "-" << last.bottom;
  EXPECT_EQ(bar->GetPart(1)->GetScreenRect().top, up.bottom);  // the thumb at the top
  // Dragged to the bottom, the thumb ends on the down arrow.
  bar->SetScrollPos(list->GetCount() - 1, false);
  EXPECT_EQ(bar->GetPart(1)->GetScreenRect().bottom, down.top);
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
  check(p, "new player", "quickplay-new-player.png");
  game_.h_PlayerCount = 2;
  auto* m = new gwInGame();
  ASSERT_TRUE(m->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  check(m, "in-game menu");
}

// The new- and edit-player dialogs' help icon has a box 31 pixels square at
// this display size: every icon their focus handlers show is drawn whole in
// it (a picture larger than its window would be cut to the window from its
// top-left corner, leaving the icon's middle in the box's far corner).
TEST_F(QuickPlayScreen, PlayerDialogsDrawTheirHelpIconsWhole) {
  auto check = [&](PlayerDialogBase* d, const char* what, const char* picture = nullptr) {
    SCOPED_TRACE(std::string(what) + " " + d->HelpIcon());
    uiWnd* icon = d->GetDlgItem(PlayerDialogBase::ID_HELP_ICON);
    ASSERT_NE(icon, nullptr);
    const geRect r = icon->GetScreenRect();
    const geTexture* image = icon->GetBitmap(0);
    ASSERT_NE(image, nullptr) << log.Text();
    EXPECT_LE(uiWnd::ImageWidth(image), r.right - r.left);
    EXPECT_LE(uiWnd::ImageHeight(image), r.bottom - r.top);
    auto paint = [&] {
      display->Clear();
      display->BeginScene();
      d->SetUpdateRect(d->GetScreenRect(), false);
      d->OnPaint(&d->GetScreenRect(), true);
      display->EndScene();
      return Back();
    };
    const std::vector<uint32_t> shown = paint();
    if (picture) Save(picture, shown);
    icon->ShowWindow(0);
    const std::vector<uint32_t> hidden = paint();
    icon->ShowWindow(5);
    // The disc covers the middle and leaves the four corners to the panel behind it.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    EXPECT_NE(At(shown, cx, cy), At(hidden, cx, cy));
    for (const gePoint& p : {gePoint{r.left + 1, r.top + 1}, gePoint{r.right - 2, r.top + 1},
                             gePoint{r.left + 1, r.bottom - 2}, gePoint{r.right - 2, r.bottom - 2}})
      EXPECT_EQ(At(shown, p.x, p.y), At(hidden, p.x, p.y)) << "corner " << p.x << ", " << p.y;
  };
  auto* create = new gwNewPlayer(1);
  ASSERT_TRUE(create->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(create, 0);
  create->OnNicknameFocus();
  check(create, "new player, nickname", "new-player.png");
  create->OnSetPictureFocus();
  check(create, "new player, set picture");
  man.PopAll(true);
  uiInputEvent e;
  man.Tick(&e);
  man.DeleteDeferred();

  auto* edit = new gwEditPlayer(1, "Carl");
  ASSERT_TRUE(edit->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(edit, 0);
  edit->OnNicknameFocus();
  check(edit, "edit player, nickname");
  edit->OnSetPictureFocus();
  check(edit, "edit player, set picture");
  edit->OnDeleteFocus();
  check(edit, "edit player, delete", "edit-player.png");
}

}  // namespace
