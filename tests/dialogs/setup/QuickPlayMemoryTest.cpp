// The last quick-play choices as the registry values carry them.
#include <cstdlib>
#include <cstring>

#include "dialogs/setup/QuickPlayMemory.h"
#include "platform/registry/rhRegistryKey.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The rules and handicaps arrays are indexed by game type, so each game keeps its own choices.
// Play mode 3 is the match against the computer, which is why the second player starts with kind
// 1.
TEST(QuickPlayMemory, FirstRunChoices) {
  QuickPlayMemory m;
  m.Reset();
  EXPECT_EQ(m.last.gameType, 2);
  EXPECT_EQ(m.last.matchGoal, 3);
  EXPECT_EQ(m.last.pointGoal, 25);
  EXPECT_EQ(m.last.trainingAids, 3);
  EXPECT_EQ(m.last.shotClockExtensionLength, 15);
  EXPECT_STREQ(m.last.room, "Garage");
  EXPECT_EQ(m.playMode, 3);
  EXPECT_EQ(m.playerCount, 2);
  EXPECT_STREQ(m.players[0].name, "Player 1");
  EXPECT_EQ(m.players[1].kind, 1);
  EXPECT_EQ(m.rules[4].gameFlags, 2);  // 10-Ball
  EXPECT_EQ(m.rules[8].gameFlags, 2);  // Bank Pool's short rack
}

// Everything Values gives out is fed to a second, freshly reset object through SetValue. What
// differs from the defaults there must have travelled through the name and bytes alone.
TEST(QuickPlayMemory, ValuesGoRoundAndWrongSizesAreRefused) {
  rhtest::LogCapture log;
  QuickPlayMemory a;
  a.Reset();
  a.last.gameType = 15;
  // The members are type, side, a reserved-looking pair left at zero, and level; side and level
  // are checked after the round trip.
  a.handicaps[15] = HandicapOptions{2, 1, {0, 0}, 30};
  a.table.SetName("Snooker Table");
  a.table.tableSpeed = 0.0123f;
  a.playMode = 2;
  std::strcpy(a.players[1].name, "Amy");
  a.players[1].kind = 0;
  QuickPlayMemory b;
  b.Reset();
  for (const QuickPlayMemory::Value& v : a.Values())
    EXPECT_TRUE(b.SetValue(v.name.c_str(), v.data.data(), (uint32_t)v.data.size())) << v.name;
  EXPECT_EQ(b.last.gameType, 15);
  EXPECT_EQ(b.handicaps[15].level, 30);
  EXPECT_EQ(b.handicaps[15].side, 1);
  EXPECT_STREQ(b.table.tableName, "Snooker Table");
  // An exact comparison holds for the float because its bytes are carried over, not a printed
  // number.
  EXPECT_EQ(b.table.tableSpeed, 0.0123f);
  EXPECT_EQ(b.playMode, 2);
  EXPECT_STREQ(b.players[1].name, "Amy");

  // A block of the wrong size must be refused whole; the handicap level still being 30 shows that
  // nothing of it was copied there.
  const uint8_t shortRules[200] = {};
  EXPECT_FALSE(b.SetValue("Rules Variation", shortRules, sizeof shortRules));
  EXPECT_EQ(b.handicaps[15].level, 30);
  // These have the right size of four bytes, so it is the value itself that is out of range. The
  // earlier type 15 and mode 2 must survive the refusals.
  const int32_t badType = 31, badMode = 7, badCount = 9;
  EXPECT_FALSE(b.SetValue("Game", &badType, 4));
  EXPECT_FALSE(b.SetValue("Game Mode", &badMode, 4));
  EXPECT_FALSE(b.SetValue("Game Num Players", &badCount, 4));
  EXPECT_FALSE(b.SetValue("Player Name 6", "x", 2));
  EXPECT_EQ(b.last.gameType, 15);
  EXPECT_EQ(b.playMode, 2);
  // A text without its terminator is cut to the field.
  const std::string longRoom(80, 'r');
  EXPECT_TRUE(b.SetValue("Game Room", longRoom.data(), (uint32_t)longRoom.size()));
  // The last byte of the field is kept for the terminator, so 80 characters are cut to one less
  // than its size.
  EXPECT_EQ(std::strlen(b.last.room), sizeof(b.last.room) - 1);
}

// The choices survive a restart: written to the preferences store as the
// program's close writes them (texts, numbers, byte blocks), read back by a
// fresh key and restored over the first-run defaults.
TEST(QuickPlayMemory, ChoicesSurviveARestartThroughThePreferencesStore) {
  rhtest::LogCapture log;
  rhtest::TempDir config;
  rhtest::ScopedEnv env;
  // The variable has to be set before the key is created, so that the store lies in the temporary
  // folder and not in the user's own settings.
  env.Set("XDG_CONFIG_HOME", config.str());
  const char* keyPath = "Software\\Brennick\\Rackhall 4\\Current Version";

  QuickPlayMemory a;
  a.Reset();
  a.last.gameType = 13;
  a.last.matchGoal = 7;
  std::strcpy(a.last.room, "Hard Times");
  a.rules[13].gameFlags = 5;
  a.table.cushionSpeed = 0.75f;
  a.playerCount = 3;
  a.playMode = 1;
  std::strcpy(a.players[2].name, "Cy");
  a.players[2].kind = 4;
  {
    rhRegistryKey* key = nullptr;
    ASSERT_EQ(rhRegistryKey::Create(keyPath, &key), RH_ERROR_SUCCESS);
    for (const QuickPlayMemory::Value& v : a.Values()) {
      // Text is asked for first, because a text can also be four bytes long and would then be
      // stored as a number.
      const uint32_t type = v.text ? RH_REG_SZ : v.data.size() == 4 ? RH_REG_DWORD : RH_REG_BINARY;
      ASSERT_EQ(key->SetValue(v.name.c_str(), type, v.data.data(), (uint32_t)v.data.size()),
                RH_ERROR_SUCCESS);
    }
    // The writing key is gone before the next one is opened, so the values read below have to come
    // from the store.
    delete key;
  }
  rhRegistryKey* key = nullptr;
  ASSERT_EQ(rhRegistryKey::Open(keyPath, &key), RH_ERROR_SUCCESS);
  QuickPlayMemory b;
  b.Reset();
  // The lambda captures nothing and gets the key through user. The first query has no buffer and
  // only learns the size; the second fills the resized vector. A missing value returns false, and
  // Restore does not count it.
  auto read = [](void* user, const char* name, std::vector<uint8_t>* data) {
    const auto* k = static_cast<rhRegistryKey*>(user);
    uint32_t size = 0;
    if (k->QueryValue(name, nullptr, nullptr, &size) != RH_ERROR_SUCCESS) return false;
    data->resize(size);
    return k->QueryValue(name, nullptr, data->data(), &size) == RH_ERROR_SUCCESS;
  };
  // Players 3 to 5 were never stored: every other value is taken.
  EXPECT_EQ(b.Restore(read, key), (int)QuickPlayMemory::ValueNames().size() - 6);
  delete key;
  env.Restore();

  // Reset gave b type 2, goal 3, the Garage, mode 3 and two players, so these values can only be
  // restored ones.
  EXPECT_EQ(b.last.gameType, 13);
  EXPECT_EQ(b.last.matchGoal, 7);
  EXPECT_STREQ(b.last.room, "Hard Times");
  EXPECT_EQ(b.rules[13].gameFlags, 5);
  EXPECT_EQ(b.table.cushionSpeed, 0.75f);
  EXPECT_EQ(b.playerCount, 3);
  EXPECT_EQ(b.playMode, 1);
  EXPECT_STREQ(b.players[2].name, "Cy");
  EXPECT_EQ(b.players[2].kind, 4);
  EXPECT_EQ(a.Values().size(), b.Values().size());
}

}  // namespace
