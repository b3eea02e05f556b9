// The status display's banner group on a headless display: what shows after
// each result and what the game-over banner reads from the game.
#include <cstring>

#include "dialogs/status/gwStatus.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "tests/ui/toolkit/UiTestSupport.h"

using namespace uitest;

namespace {

class StatusBanner : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(status.CreateDlg(&display, nullptr, nullptr, nullptr));
    status.InitDialog();
  }
  std::string Text() {
    char buf[200] = {};
    status.GetDlgItem(gwStatus::ID_BANNER_TEXT)->GetWindowText(buf, sizeof buf);
    return buf;
  }
  bool Shown(int id) { return status.GetDlgItem(id)->IsWindowVisible(); }
  gwStatus status;
};

TEST_F(StatusBanner, ShowsAndHidesTheBannerGroup) {
  EXPECT_FALSE(Shown(gwStatus::ID_BANNER));
  status.ClearDirty();
  status.ShowShotResult(0, 0, "");
  EXPECT_FALSE(Shown(gwStatus::ID_BANNER));
  EXPECT_FALSE(status.IsDirty());

  status.ShowShotResult(2, 10, "");
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER));
  EXPECT_TRUE(Shown(gwStatus::ID_DIVIDER));
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER_TEXT));
  EXPECT_FALSE(Shown(gwStatus::ID_PICTURE));
  EXPECT_EQ(Text(), "SCRATCH");
  uint32_t colour = 0;
  status.GetDlgItem(gwStatus::ID_BANNER)->GetTextColor(&colour);
  EXPECT_EQ(colour & 0xFFFFFF, 0xFF0000u);
  EXPECT_TRUE(status.IsDirty());

  status.ShowShotResult(7, 0, "");  // push out: no text line
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER));
  EXPECT_FALSE(Shown(gwStatus::ID_BANNER_TEXT));

  status.HideStatusBanner();
  for (int id : {gwStatus::ID_BANNER, gwStatus::ID_DIVIDER, gwStatus::ID_BANNER_TEXT})
    EXPECT_FALSE(Shown(id));
}

TEST_F(StatusBanner, GameOverReadsTheGame) {
  Game* saved = g_Game;
  Game game;
  g_Game = &game;
  game.h_GameType = 21;
  game.h_ResultCode = 1;
  game.h_ResultDetail = 57;
  // Ann won (the rules' result player); Bob, who shot, lost.
  game.h_PlayerCount = 2;
  game.h_ResultPlayer = 0;
  game.h_ShooterAtShot = 1;
  // The name is the match slot's, not the quick-play set-up's.
  std::strcpy(game.h_QuickPlaySettings.names[1].name, "Quick");
  struct Slots : PlayersLink {
    const char* Name(int slot) override { return slot == 1 ? "Bob" : "Ann"; }
  } slots;
  {
    ScopedLink<PlayersLink> playersLink(&slots);
    status.ShowShotResult();
  }
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER));
  EXPECT_EQ(Text(), "Bob Loses\nScratched on 8 Ball");
  g_Game = saved;
}

}  // namespace

#include "dialogs/status/StatusLinkImpl.h"

namespace {
TEST_F(StatusBanner, TheMatchReachesItThroughItsLink) {
  StatusLinkImpl link;
  link.ShowShotResult();  // no status display yet: nothing happens
  g_Status = &status;
  Game* saved = g_Game;
  Game game;
  g_Game = &game;
  game.h_ResultCode = 4;
  link.ShowShotResult();
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER));
  EXPECT_TRUE(Shown(gwStatus::ID_BANNER_TEXT));
  link.HideStatusBanner();
  EXPECT_FALSE(Shown(gwStatus::ID_BANNER));
  g_Status = nullptr;
  g_Game = saved;
}
}  // namespace
