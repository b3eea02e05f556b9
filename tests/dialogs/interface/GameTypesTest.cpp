/*
 * Checks the tables that describe the game types and the rules built on them: how many may play a
 * ring game, which table suits which game, and how money is written. A lookup outside a table
 * gives 0, null or "Unknown" and does not read past the end. The checks that refuse a selection
 * return false and put a message box on the link, so the tests read both the result and the last
 * box.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/interface/IFGameTypes.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

TEST(GameTypes, ListsAndTheirBounds) {
  struct Case {
    int list, count, first, last;
  } cases[] = {{0, 27, 2, 24}, {1, 17, 2, 13}, {2, 7, 2, 1}, {3, 3, 5, 18}, {4, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(IFGetGameTypeCount(c.list), c.count) << c.list;
    EXPECT_EQ(IFGetGameType(0, c.list), c.first) << c.list;
    // An empty list has no last position, so 0 is asked for instead of -1.
    EXPECT_EQ(IFGetGameType(c.count ? c.count - 1 : 0, c.list), c.last) << c.list;
  }
  // A position past a list's end is not read past it.
  EXPECT_EQ(IFGetGameType(27, 0), 0);
  // 0 is also the number of Practice, so the result alone does not show that a position was out of
  // range. Callers have to stay below the count.
  EXPECT_EQ(IFGetGameType(-1, 0), 0);
}

TEST(GameTypes, NamesIconsAndSummaries) {
  EXPECT_STREQ(IFGetGameName(0), "Practice");
  EXPECT_STREQ(IFGetGameName(28), "Black Ball");
  // Names run from 0 to 28, so 29 is the first number past the end.
  EXPECT_EQ(IFGetGameName(29), nullptr);
  EXPECT_EQ(IFGetGameName(-1), nullptr);
  EXPECT_EQ(IFGetGameIcon(29), nullptr);
  EXPECT_EQ(IFGetGameDescription(31), nullptr);
  EXPECT_STREQ(IFGetGameIcon(19), "icons/8Ball_Icon.tga");
  EXPECT_STREQ(IFGetGameIcon(21), "icons/8Ball_Icon.tga");
  EXPECT_STREQ(IFGetGameIcon(20), "icons/8BallPub1_Icon.tga");
  EXPECT_STREQ(IFGetGameIcon(26), "icons/8BallPub1_Icon.tga");
  // Type 0 has no picture: its icon entry is the text "Practice", not a path.
  EXPECT_STREQ(IFGetGameIcon(0), "Practice");
  EXPECT_STREQ(IFGetGameDescription(24), IFGetGameDescription(25));
  // This variant gives a text for a bad type, so its result can be shown without a null check.
  EXPECT_STREQ(IFGetGameNameOrUnknown(300), "Unknown");
  EXPECT_STREQ(IFGetGameNameOrUnknown(-4), "Unknown");
}

TEST(GameTypes, LargestRingGame) {
  struct Case {
    // For types 8 and 12 the flags decide: 2 lowers the limit from 5 to 4. A value of 3 also
    // contains that bit but still gives 5, so testing the bit alone would be wrong. A limit of 0
    // means that the type has no ring game.
    int type, flags, most;
  } cases[] = {{1, 0, 6}, {2, 0, 6}, {25, 0, 6}, {3, 0, 5},  {9, 0, 5}, {6, 0, 4},  {10, 0, 4}, {8, 2, 4},
               {8, 0, 5}, {8, 3, 5}, {12, 2, 4}, {12, 1, 5}, {7, 0, 0}, {15, 0, 0}, {30, 0, 0}};
  for (const Case& c : cases) {
    GameSettings s{};
    s.gameType = c.type;
    s.rules.gameFlags = c.flags;
    EXPECT_EQ(IFGetMaxRingPlayers(s), c.most) << c.type << "/" << c.flags;
  }
}

TEST(GameTypes, PlayerCountCheckShowsItsMessage) {
  rhtest::RecordingDialogsLink link;
  GameSettings s{};
  s.gameType = 7;
  // One Pocket's ring limit is 0, so no count passes here, and the message names the game instead
  // of a number.
  EXPECT_FALSE(IFCheckPlayerCount(s, 2));  // One Pocket fails even with two players
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.LastBox().title, "Illegal Game Selection");
  EXPECT_EQ(link.LastBox().body, "One Pocket is only for 2 players or team play.");
  EXPECT_EQ(link.LastBox().first, "OK");
  // The box only informs, so there is no answer to handle.
  EXPECT_EQ(link.LastBox().callback, nullptr);
  EXPECT_FALSE(link.LastBox().hideScene);

  s.gameType = 8;
  s.rules.gameFlags = 2;
  // Type 8 with flag 2 has a limit of 4: four players pass without a box and five are refused.
  EXPECT_TRUE(IFCheckPlayerCount(s, 4));
  EXPECT_FALSE(IFCheckPlayerCount(s, 5));
  EXPECT_EQ(link.LastBox().title, "Illegal Player Count");
  EXPECT_EQ(link.LastBox().body, "A Bank Pool ring game using a short rack can only have 4 players.");
  s.gameType = 2;
  EXPECT_FALSE(IFCheckPlayerCount(s, 7));
  EXPECT_EQ(link.LastBox().body, "A 9-Ball ring game can only have 6 players.");
  EXPECT_EQ(link.boxes.size(), 3u);
}

TEST(GameTypes, TableMustSuitTheGame) {
  rhtest::RecordingDialogsLink link;
  rhtest::LogCapture log;
  // Pub and Bar hold the same two numbers the other way round, so code that read the wrong one
  // would take Bar for a pub table and fail the checks below.
  link.tables = {{"Champ", {0, 0}}, {"Loch", {1, 1}}, {"Carom", {2, 2}}, {"Pub", {3, 4}}, {"Bar", {4, 3}}};
  EXPECT_TRUE(IFValidateTable("DefaultTable", 15));
  EXPECT_TRUE(IFValidateTable("Loch", 15));
  EXPECT_TRUE(IFValidateTable("Carom", 16));
  EXPECT_TRUE(IFValidateTable("Pub", 27));
  EXPECT_TRUE(IFValidateTable("Bar", 2));
  EXPECT_TRUE(IFValidateTable("Champ", 0));  // practice: any table
  EXPECT_TRUE(link.boxes.empty());
  // DefaultTable is not in the list above, yet it passes without the log line of a failed lookup,
  // because it is accepted before any search.
  EXPECT_FALSE(log.Contains("table index is -1"));

  EXPECT_FALSE(IFValidateTable("Loch", 2));
  EXPECT_EQ(link.LastBox().title, "Illegal Table Selection");
  // rfind with position 0 matches only at the start, so the rest of the message may change freely.
  EXPECT_EQ(link.LastBox().body.rfind("Pool games must be played on a championship or bar pool table.", 0),
            0u);
  EXPECT_FALSE(IFValidateTable("Champ", 22));
  EXPECT_EQ(link.LastBox().body.rfind("This game requires a Snooker table.", 0), 0u);
  EXPECT_FALSE(IFValidateTable("Pub", 24));
  EXPECT_EQ(link.LastBox().body.rfind("Billiard games must be played on a billiards table.", 0), 0u);
  EXPECT_FALSE(IFValidateTable("Bar", 20));
  EXPECT_EQ(link.LastBox().body.rfind("Pub Pool requires a Pub Pool Table.", 0), 0u);

  // A name that only begins with DefaultTable is looked up; unknown tables are judged by table 0.
  EXPECT_FALSE(IFValidateTable("DefaultTable2", 15));
  // DefaultTable2 is not in the list, so the search ends at -1 and is logged. Table 0, Champ, is
  // judged in its place and does not suit game 15, which Loch did.
  EXPECT_TRUE(log.Contains("gwQuickPlay2::ValidateDialogData - Whut Whoa - table index is -1"));
  EXPECT_EQ(link.boxes.size(), 5u);
}

TEST(GameTypes, MoneyTexts) {
  struct Case {
    double amount;
    bool cents;
    const char* text;
  } cases[] = {{0, true, "$0.00"},
               {0, false, "$0"},
               {1234567, false, "$1,234,567"},
               {1234.5, true, "$1,234.50"},
               {0.999, false, "$0"},
               {0.999, true, "$1.00"},
               {999, false, "$999"},
               {1000, false, "$1,000"},
               {0.05, true, "$0.05"},
               {123456.78, true, "$123,456.78"}};
  for (const Case& c : cases) EXPECT_EQ(IFFormatMoney(c.amount, c.cents), c.text) << c.amount;
}

}  // namespace
