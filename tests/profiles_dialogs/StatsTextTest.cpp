// The career statistics' texts: rank thresholds, the number forms with zero
// divisors, and the page of rows each game type shows.
#include <gtest/gtest.h>

#include "profiles/dialogs/ProfileStatsText.h"

using namespace profstats;

namespace {

// Tests the statistics texts as plain functions, with no dialog, display or profile. Block builds
// a zeroed set of counters and fills in the given index and value pairs; the row functions turn it
// into labelled texts, which Labels and Find pick out for comparison. Counters a test does not
// name are therefore 0, which is how the zero divisor cases arise.
UIStatBlock Block(std::initializer_list<std::pair<int, int>> values) {
  UIStatBlock b{};
  for (auto [i, v] : values) b.v[i] = v;
  return b;
}

std::vector<std::string> Labels(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& r : rows) out.push_back(r.label);
  return out;
}

// Returns a pointer into the given rows, valid only as long as they live. The callers dereference
// it directly, so the label must be one that the page has.
const Row* Find(const std::vector<Row>& rows, const std::string& label) {
  for (const Row& r : rows)
    if (r.label == label) return &r;
  return nullptr;
}

TEST(StatsText, RankByRatingThresholds) {
  // The pairs sit on both sides of most limits, such as 1249 and 1250, to show that a limit
  // belongs to the higher rank. The values -5 and 99999 show that the lowest and highest ranks are
  // open-ended.
  const std::pair<int, const char*> cases[] = {{-5, "Rookie"},     {1249, "Rookie"},   {1250, "Novice"},
                                               {1499, "Novice"},   {1500, "Skilled"},  {1750, "Shark"},
                                               {1999, "Shark"},    {2000, "Pro"},      {2249, "Pro"},
                                               {2250, "Champion"}, {99999, "Champion"}};
  for (auto [rating, name] : cases) EXPECT_STREQ(RankName(rating), name) << rating;
}

TEST(StatsText, NumberFormsAndZeroDivisors) {
  EXPECT_EQ(Percent(2, 3), "66.7%");
  // A zero divisor gives four dashes in each of these forms, not 0 and not a division.
  EXPECT_EQ(Percent(5, 0), "----");
  EXPECT_EQ(RatioPercent(1, 8), "12.5%");
  EXPECT_EQ(RatioPercent(1, 0), "----");
  // Short averages are padded with a leading space to four characters; the longer "150.0" further
  // down has none.
  EXPECT_EQ(Average(7, 2), " 3.5");
  EXPECT_EQ(Average(7, 0), "----");
  EXPECT_EQ(Money(1234567), "$1234567");
  // Sums of two counters do not overflow.
  EXPECT_EQ(Percent(2000000000, 4000000000LL), "50.0%");
}

TEST(StatsText, CommonRowsOfANewPlayerAndOfShotsThatWereNoAttempt) {
  std::vector<Row> rows = CommonRows(Block({}));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].value, "0");
  EXPECT_EQ(rows[1].value, "0");
  EXPECT_EQ(rows[2].value, "----");
  // Attempts are shots less non-attempts: 10 - 10 = 0. The row shows "0", and the ratio built on
  // it shows dashes although 4 balls were made.
  rows = CommonRows(Block({{STAT_SHOTS, 10}, {STAT_NON_ATTEMPTS, 10}, {STAT_BALLS_MADE, 4}}));
  EXPECT_EQ(rows[3].value, "0");
  EXPECT_EQ(rows[4].value, "----");
  rows = CommonRows(Block({{STAT_SHOTS, 12},
                           {STAT_NON_ATTEMPTS, 2},
                           {STAT_BALLS_MADE, 9},
                           {STAT_GAMES_PLAYED, 3},
                           {STAT_GAMES_WON, 2}}));
  EXPECT_EQ(rows[2].value, "66.7%");
  EXPECT_EQ(rows[3].value, "10");
  // 9 balls made in 12 - 2 = 10 attempts give 0.900, a ratio with three decimals and not a
  // percentage.
  EXPECT_EQ(rows[4].value, "0.900");
}

TEST(StatsText, TournamentRowsComeFirstForEveryGame) {
  const std::vector<Row> rows = TournamentRows(Block({{8, 2}, {9, 5}, {10, 7500}}));
  EXPECT_EQ(Labels(rows),
            (std::vector<std::string>{"Tournaments Won", "Tournaments In Money", "Tournament Money"}));
  EXPECT_EQ(rows[2].value, "$7500");
}

TEST(StatsText, PagesByGameType) {
  struct Case {
    int code;
    size_t rows;
    // Counted apart from the rows because some pages have rows without a divider: code 13 has 6
    // rows but 4 dividers.
    size_t dividers;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {1, 4, 4, "Breaks", "Long Run"},
      {18, 12, 11, "Breaks", "8 Making %"},
      {28, 12, 11, "Breaks", "8 Making %"},
      {2, 12, 11, "Breaks", "Money Making %"},
      {5, 12, 11, "Breaks", "Money Making %"},
      {4, 11, 10, "Breaks", "Money Making %"},
      {3, 10, 10, "Breaks", "Long Run"},
      {9, 10, 10, "Breaks", "Long Run"},
      {14, 10, 10, "Breaks", "Cribbage Completion %"},
      {12, 11, 11, "Breaks", "Kick %"},
      {15, 6, 6, "Breaks", "High Break"},
      {13, 6, 4, "Breaks", "Spare %"},
      {11, 4, 4, "Points Per Turn", "Long Run"},
  };
  // All counters are zero, so the rows of a page depend on the game code and not on what was
  // played.
  const UIStatBlock b = Block({});
  for (const Case& c : cases) {
    const std::vector<Row> rows = PageRows(b, c.code);
    // Stops the test on a wrong count, since front and back below must not be called on an empty
    // page.
    ASSERT_EQ(rows.size(), c.rows) << c.code;
    size_t dividers = 0;
    // The flag adds 1 for a row with a divider and 0 for one without.
    for (const Row& r : rows) dividers += r.divider;
    EXPECT_EQ(dividers, c.dividers) << c.code;
    EXPECT_EQ(rows.front().label, c.first) << c.code;
    EXPECT_EQ(rows.back().label, c.last) << c.code;
  }
  // One Pocket, English Billiards and codes outside the list have no page.
  for (int code : {0, 6, 7, 8, 10, 16, 17, 22, 25, 29, -1, 1000})
    EXPECT_TRUE(PageRows(b, code).empty()) << code;
}

TEST(StatsText, PageValuesFromTheirCounters) {
  // Cribbage: made 3 of 3 + 1 chances -> 75 %; none at all -> "----".
  EXPECT_EQ(Find(PageRows(Block({{STAT_MONEY_BALLS_MADE, 3}, {STAT_MONEY_BALLS_SHOT, 1}}), 14),
                 "Cribbage Completion %")
                ->value,
            "75.0%");
  EXPECT_EQ(Find(PageRows(Block({}), 14), "Cribbage Completion %")->value, "----");
  // Snooker with turns but no second-ball chance.
  const std::vector<Row> snooker =
      PageRows(Block({{STAT_TURNS, 9}, {STAT_POINTS, 27}, {STAT_LONG_RUN, 41}}), 15);
  EXPECT_EQ(Find(snooker, "Ave Points on 2nd Ball")->value, "----");
  // 27 points over 9 turns are 3.0, while the second-ball average above has no chances to divide
  // by.
  EXPECT_EQ(Find(snooker, "Points Per Turn")->value, " 3.0");
  EXPECT_EQ(Find(snooker, "High Break")->value, "41");
  // Honolulu: shot kinds as a share of the balls made.
  const std::vector<Row> honolulu =
      PageRows(Block({{STAT_BALLS_MADE, 8}, {STAT_BANK_SHOTS, 2}, {STAT_KICK_SHOTS, 1}}), 12);
  // 2 bank shots of 8 balls made are 25.0%, and 1 kick shot of 8 is 12.5%.
  EXPECT_EQ(Find(honolulu, "Bank %")->value, "25.0%");
  EXPECT_EQ(Find(honolulu, "Kick %")->value, "12.5%");
  // 9-Ball's break figures.
  const std::vector<Row> nine = PageRows(Block({{STAT_BREAKS, 4},
                                                {STAT_BREAKS_MADE_BALL, 3},
                                                {STAT_BALLS_ON_BREAK, 6},
                                                {STAT_BREAK_MONEY_BALLS, 1}}),
                                         2);
  // All three figures divide by the 4 breaks: 3 / 4 is 75.0%, 6 / 4 is 1.5 and 1 / 4 is 25.0%.
  EXPECT_EQ(Find(nine, "Breaks Made a Ball")->value, "75.0%");
  EXPECT_EQ(Find(nine, "Avg. Balls on Break")->value, " 1.5");
  EXPECT_EQ(Find(nine, "Break Money Made")->value, "25.0%");
  // Bowlliards: average over games, strikes over turns.
  const std::vector<Row> bowl =
      PageRows(Block({{STAT_POINTS, 300}, {STAT_GAMES_PLAYED, 2}, {STAT_STRIKES, 5}, {STAT_TURNS, 20}}), 13);
  // 300 points over 2 games are 150.0, and 5 strikes in 20 turns are 25.0%. Dividing the points by
  // turns would give 15.0.
  EXPECT_EQ(Find(bowl, "Bowling Average")->value, "150.0");
  EXPECT_EQ(Find(bowl, "Strike %")->value, "25.0%");
}

}  // namespace
