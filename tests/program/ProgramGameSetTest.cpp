// The status display's and the game set's view of the program: preferences are
// the user's, and a demo that cannot start gives the HUD level back.
#include <gtest/gtest.h>

#include "engine/prefs/UserPrefs.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "program/ProgramGameSet.h"
#include "program/ProgramStatusInputs.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/LogCapture.h"

namespace {

class ProgramGameSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_UserPrefs = new UserPrefs;
    installed.Install<GameSetLink>(&gameSet);
  }
  void TearDown() override {
    installed.Remove();
    delete g_UserPrefs;
    g_UserPrefs = nullptr;
  }
  ProgramGameSet gameSet;
  ProgramStatusInputs inputs;
  rhtest::LogCapture log;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramGameSetTest, TheStatusDisplayReadsAndWritesTheUsersPreferences) {
  for (int slot : {UP_GAME_FONT_SIZE, UP_STATUS_HUD, UP_PROMPTS, UP_SCALE_MENUS}) {
    EXPECT_EQ(inputs.Pref(slot), g_UserPrefs->Get(slot)) << slot;
    inputs.SetPref(slot, 2);
    EXPECT_EQ(g_UserPrefs->Get(slot), 2) << slot;
    EXPECT_EQ(inputs.Pref(slot), 2) << slot;
  }
  // Without the preferences the display keeps its own values.
  delete g_UserPrefs;
  g_UserPrefs = nullptr;
  EXPECT_EQ(inputs.Pref(UP_STATUS_HUD), 3);
  inputs.SetPref(UP_STATUS_HUD, 1);
  EXPECT_EQ(inputs.Pref(UP_STATUS_HUD), 1);
}

TEST_F(ProgramGameSetTest, ADemoWithoutAGameProcedureIsRefusedAndTheHudLevelComesBack) {
  g_UserPrefs->Set(UP_STATUS_HUD, 1);
  g_Game = new Game;
  g_GameSet = new GameSet;
  g_GameSet->StartDemo(true);
  EXPECT_FALSE(g_GameSet->IsDemo());
  EXPECT_EQ(g_UserPrefs->Get(UP_STATUS_HUD), 1);
  EXPECT_TRUE(log.Contains("GameSet::PickDemoPlayers - the opponent roster is empty"));
  EXPECT_TRUE(log.Contains("GameSet::StartDemo - demo games are not available"));
  delete g_GameSet;
  g_GameSet = nullptr;
  delete g_Game;
  g_Game = nullptr;
}

}  // namespace
