// The last quick-play choices through the program's preferences: handed to the
// store at a game start, written at close, read back by the next start.
#include <gtest/gtest.h>

#include <cstring>

#include "app/Registry.h"
#include "dialogs/setup/QuickPlayMemory.h"
#include "program/ProgramSetup.h"
#include "tests/app/AppFixture.h"

namespace {

using ProgramQuickPlayMemory = AppFixture;

TEST_F(ProgramQuickPlayMemory, ChoicesMadeBeforeACloseAreTheNextStartsChoices) {
  ASSERT_TRUE(ReadPreferencesFromRegistry(nullptr));
  QuickPlayMemory& last = QuickPlayLast();
  last.Reset();
  last.last.gameType = 15;
  last.playMode = 1;
  std::snprintf(last.players[0].name, sizeof last.players[0].name, "%s", "Marlowe");
  StoreQuickPlayMemory();
  ASSERT_TRUE(WritePreferencesToRegistry());

  last.Reset();
  ASSERT_NE(last.last.gameType, 15);
  ResetRegistryRunState();  // the next start
  ASSERT_TRUE(ReadPreferencesFromRegistry(nullptr));
  RestoreQuickPlayMemory();
  EXPECT_EQ(last.last.gameType, 15);
  EXPECT_EQ(last.playMode, 1);
  EXPECT_STREQ(last.players[0].name, "Marlowe");
  last.Reset();
}

}  // namespace
