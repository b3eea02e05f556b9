// The last quick-play choices as the registry values carry them.
#include <cstring>

#include "dialogs/setup/QuickPlayMemory.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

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

// The settings given to a differ from the first-run ones, such as game type 15 against 2, so
// finding them in b proves they travelled through Values and SetValue.
TEST(QuickPlayMemory, ValuesGoRoundAndWrongSizesAreRefused) {
  rhtest::LogCapture log;
  QuickPlayMemory a;
  a.Reset();
  a.last.gameType = 15;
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
  // Exact equality on a float: a trip that rounded the number would fail here.
  EXPECT_EQ(b.table.tableSpeed, 0.0123f);
  EXPECT_EQ(b.playMode, 2);
  EXPECT_STREQ(b.players[1].name, "Amy");

  // Zero bytes of the wrong length. The level still being 30 afterwards shows that a refusal
  // copies nothing.
  const uint8_t shortRules[200] = {};
  EXPECT_FALSE(b.SetValue("Rules Variation", shortRules, sizeof shortRules));
  EXPECT_EQ(b.handicaps[15].level, 30);
  // These have the right size of 4 bytes, so it is the number itself that is refused.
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
  // The 80 characters fill the field up to its last byte, which is kept for the terminator.
  EXPECT_EQ(std::strlen(b.last.room), sizeof(b.last.room) - 1);
}

}  // namespace
