/*
 * Pins down the global command table: default keys, names, help texts, the hidden flag, the lookup
 * from key to command and the readable key names. Rebinding goes through an edit copy: KM_GetKeys
 * or KM_GetDefaultKeys fills it, KM_EditKeys exposes it and KM_SetKeys writes it back. The
 * duplicate search sees edits before they are written back, while lookups here follow the
 * write-back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/keys/CommandTable.h"

namespace {

class CommandTable : public ::testing::Test {
 protected:
  // The table outlives a test and some tests rebind its keys, so each one starts from a fresh
  // setup.
  void SetUp() override { SetupCommandTable(); }
};

TEST_F(CommandTable, EveryDefaultKeyAsBuilt) {
  // The position is the command number, so a key inserted or dropped shifts every later one. A
  // surplus entry does not compile, and a missing one reads as 0.
  const uint16_t kKeys[kCommandCount] = {
      0x01B, 0x0FF, 0x0BB, 0x0BD, 0x05A, 0x054, 0x02D, 0x041, 0x056,  0x04D, 0x055, 0x052, 0x04C,
      0x0BC, 0x0BE, 0x04F, 0x00D, 0x0BF, 0x244, 0x0FF, 0x0FF, 0x24B,  0x24C, 0x24D, 0x0FF, 0x251,
      0x252, 0x253, 0x254, 0x0FF, 0x239, 0x0FF, 0x058, 0x059, 0x046,  0x045, 0x042, 0x043, 0x048,
      0x053, 0x020, 0x026, 0x028, 0x021, 0x022, 0x226, 0x228, 0x1000, 0x250, 0x241, 0x257, 0x243,
      0x2DB, 0x07A, 0x242, 0x044, 0x04E, 0x248, 0x047, 0x2DE, 0x057,  0x032, 0x033, 0x034, 0x035,
      0x036, 0x037, 0x2BA, 0x249, 0x0FF, 0x0FF, 0x04A, 0x049, 0x4000, 0x24E, 0x209, 0x256, 0x100,
      0x078, 0x208, 0x24F, 0x247, 0x070, 0x237, 0x238, 0x031, 0x2C0,  0x0C0, 0x025, 0x027, 0x25A,
      0x255, 0x230, 0x235, 0x236, 0x231, 0x234, 0x246, 0x072, 0x071,  0x25D, 0x232, 0x233};
  for (int i = 0; i < kCommandCount; ++i) {
    EXPECT_EQ(KM_GetCommand(i).key, kKeys[i]) << i;
    EXPECT_EQ(KM_GetCommand(i).defaultKey, kKeys[i]) << i;
    EXPECT_EQ((KM_GetCommand(i).flags & CF_HIDDEN) != 0, i >= 90 && i <= 92) << i;
  }
}

TEST_F(CommandTable, NamesAndHelpTexts) {
  struct Case {
    int command;
    const char* name;
    const char* help;
  };
  const Case cases[] = {
      {2, "Increment Replay Rate", nullptr},
      {35, "English", "Spin - hold down key and move mouse to move cue tip"},
      {39, "Stroke Stick",
       "Shoot, hold down key and move mouse back/forth to stroke cue and shoot, faster hits harder"},
      {47, "Zoom View", "Zoom View - hold down key and move mouse back/forth to zoom view"},
      {46, "Chat Shrink", nullptr},
      {57, "Setup Artistic Billiard Shot", nullptr},
      {61, nullptr, nullptr},
      {77, nullptr, nullptr},
      {92, "Save Last Shot", nullptr},
  };
  for (const Case& c : cases) {
    const CommandEntry& e = KM_GetCommand(c.command);
    // A null text becomes "-", because std::string cannot be built from null and an empty string
    // must still count as different.
    EXPECT_EQ(e.name ? std::string(e.name) : "-", c.name ? std::string(c.name) : "-") << c.command;
    EXPECT_EQ(e.help ? std::string(e.help) : "-", c.help ? std::string(c.help) : "-") << c.command;
  }
  // Counting over the whole table catches a help text gained or lost by a command not listed
  // above.
  int helps = 0;
  for (int i = 0; i < kCommandCount; ++i) helps += KM_GetCommand(i).help != nullptr;
  EXPECT_EQ(helps, 15);
}

TEST_F(CommandTable, LookupFindsTheFirstVisibleCommandAndNeverAHiddenOne) {
  EXPECT_EQ(KM_FindCommand(0x053), 39);
  EXPECT_EQ(KM_FindCommand(0x1000), 47);
  EXPECT_EQ(KM_FindCommand(0x100), 77);
  // Unbound commands share 0xFF: the lowest wins.
  EXPECT_EQ(KM_FindCommand(0xFF), 1);
  // kCommandCount means no match. It is one past the last command number, so it must not be used
  // as an index.
  EXPECT_EQ(KM_FindCommand(0x25A), kCommandCount);  // hidden 90
  EXPECT_EQ(KM_FindCommand(0x0D0), kCommandCount);
  // Rebinding Walk Back to S: Stroke Stick (39) still wins over 60.
  KM_GetKeys();
  KM_EditKeys()[60] = 0x053;
  KM_SetKeys();
  EXPECT_EQ(KM_FindCommand(0x053), 39);
  EXPECT_EQ(KM_GetCommand(60).defaultKey, 0x057);
}

TEST_F(CommandTable, DuplicateTestSkipsHiddenAndUnboundKeys) {
  KM_GetDefaultKeys();
  // The defaults: only unbound keys repeat.
  EXPECT_EQ(KM_FindDuplicateKey(), -1);
  // A visible command given a hidden command's key is no duplicate.
  KM_EditKeys()[5] = 0x25A;
  EXPECT_EQ(KM_FindDuplicateKey(), -1);
  KM_EditKeys()[70] = 0x054;  // T, as Toggle Tracking Lines had
  KM_EditKeys()[12] = 0x25A;
  // Commands 5 and 12 are both visible and now share 0x25A, so the lower number is reported. The T
  // given to 70 is no clash, since 5 gave it up.
  EXPECT_EQ(KM_FindDuplicateKey(), 5);
  // Without this reload the clash of 5 and 12 would remain and hide the next one.
  KM_GetDefaultKeys();
  KM_EditKeys()[88] = 0x04C;  // L of Toggle Table Lines
  EXPECT_EQ(KM_FindDuplicateKey(), 12);
}

TEST_F(CommandTable, KeyNamesFromTheLayout) {
  EXPECT_STREQ(KM_MakeKeyString(0x253), "Ctl-S");
  EXPECT_STREQ(KM_MakeKeyString(0x1000), "Mouse L");
  EXPECT_STREQ(KM_MakeKeyString(0x0800), "Mouse X2");
  EXPECT_STREQ(KM_MakeKeyString(0x8000), "Mouse X1");
  EXPECT_STREQ(KM_MakeKeyString(0x100), "Alt");
  // 0x654 is 0x400 (Sht) + 0x200 (Ctl) + 0x54 (T); Ctl is written first.
  EXPECT_STREQ(KM_MakeKeyString(0x654), "Ctl-Sht-T");
  EXPECT_STREQ(KM_MakeKeyString(0x07A), "F11");
  EXPECT_STREQ(KM_MakeKeyString(0x0FF), "Unknown");
  EXPECT_STREQ(KM_MakeCommandKeyString(40), "Space");
}

TEST_F(CommandTable, AStoredKeyMapReplacesOnlyTheCurrentKeys) {
  const uint16_t stored[3] = {0x01B, 0x0FF, 0x0DB};
  KM_ApplyStoredKeys(stored, 3);
  EXPECT_EQ(KM_FindCommand(0x0DB), 2);
  EXPECT_EQ(KM_GetCommand(2).defaultKey, 0x0BB);
  // Only three keys were stored, so command 3 keeps its own.
  EXPECT_EQ(KM_GetCommand(3).key, 0x0BD);
  // More than the table holds is held to the table.
  uint16_t many[kCommandCount + 5];
  for (uint16_t& k : many) k = 0x0FF;
  KM_ApplyStoredKeys(many, kCommandCount + 5);
  // Stroke Stick became unbound with all the others, so S finds nothing.
  EXPECT_EQ(KM_FindCommand(0x053), kCommandCount);
}

}  // namespace
