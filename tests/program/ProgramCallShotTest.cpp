// The computer's called shot shown to the person at the table: a demo or a
// game of computer players alone has nobody to press its Continue, so the
// call is made without the prompt.
#include <gtest/gtest.h>

#include "app/FrameD3DApp.h"
#include "dialogs/status/gwCallShot.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "program/ProgramCallShot.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

class ProgramCallShotTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The globals are repointed at this fixture's own members, so the earlier values are kept here
    // and put back in TearDown before those members are destroyed.
    saved = {g_DlgMan, g_Display, g_Game, g_GameSet};
    g_DlgMan = &man;
    g_Display = &display;
    g_Game = &game;
    g_GameSet = &set;
  }
  void TearDown() override {
    // Dialogs are popped and deleted while g_DlgMan and g_Display still point at the test's
    // objects; the globals are restored only afterwards.
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    g_DlgMan = saved.man;
    g_Display = saved.display;
    g_Game = saved.game;
    g_GameSet = saved.set;
    UiFixture::TearDown();
  }
  // SetUp fills this from a braced list, so the field order must match the order there.
  struct Saved {
    uiDlgMan* man;
    geDisplay* display;
    Game* game;
    GameSet* set;
  } saved{};
  uiDlgMan man{nullptr};
  Game game;
  GameSet set;
  ProgramCallShot calls;
};

TEST_F(ProgramCallShotTest, TheCallIsShownOnlyToAPersonAtTheTable) {
  struct Case {
    const char* what;
    bool demo;
    uint32_t kinds;
    bool shown;
  };
  // The first two rows differ only in the demo flag; the third adds the PK_LOCAL bit and alone
  // expects a stack count of 1.
  const Case cases[] = {{"a demo", true, PK_COMPUTER, false},
                        {"computer players alone", false, PK_COMPUTER, false},
                        {"a person against the computer", false, PK_LOCAL | PK_COMPUTER, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set.m_DemoActive = c.demo ? 1 : 0;
    game.h_PlayerCount = 2;
    game.h_PlayerKinds = c.kinds;
    EXPECT_EQ(calls.Open(9, 3, 2), c.shown);
    EXPECT_EQ(calls.IsOpen(), c.shown);
    EXPECT_EQ(man.GetStackCount(), c.shown ? 1 : 0);
    // The rows share one manager, so a dialog left here would add to the next row's count.
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  set.m_DemoActive = 0;
}

}  // namespace
