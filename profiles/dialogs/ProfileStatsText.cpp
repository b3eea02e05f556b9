/*
 * Turns one statistics block into the label and value texts of the statistics dialog. PageRows
 * finds the page for a game code, has Make compute each of its rows, then passes the label through
 * IFText and sets the divider; CommonRows and TournamentRows build fixed rows through Labelled.
 * The numbers go through small formatting functions in which a zero divisor yields "----" and no
 * division takes place. The only lasting state is the constant page table, built on first use.
 */
#include "profiles/dialogs/ProfileStatsText.h"

#include <cstdio>

#include "dialogs/interface/IFMessageBox.h"

namespace profstats {
namespace {

// A kind names a way of showing a number, not a stored field: R_LONG_RUN and R_HIGH_BREAK both
// read STAT_LONG_RUN under different labels. A new kind also needs a case in Make, otherwise its
// row comes out blank.
enum RowKind {
  R_BREAKS,
  R_BREAKS_MADE_BALL,
  R_AVG_BALLS_ON_BREAK,
  R_RUNOUT_FROM_BREAK,
  R_RUNOUT_FROM_BREAK_PCT,
  R_BREAK_EIGHT_MADE,
  R_BREAK_MONEY_MADE,
  R_BREAK_FOULS,
  R_BALLS_PER_TURN,
  R_POINTS_PER_TURN,
  R_CONSECUTIVE_RUNOUTS,
  R_LONG_RUN,
  R_HIGH_BREAK,
  R_EIGHT_SHOT,
  R_MONEY_SHOT,
  R_EIGHT_MADE,
  R_MONEY_MADE,
  R_EIGHT_PCT,
  R_MONEY_PCT,
  R_CRIBBAGES_MADE,
  R_CRIBBAGES_PER_TURN,
  R_CRIBBAGE_COMPLETION,
  R_BANK,
  R_COMBO,
  R_CAROM,
  R_BILLIARD,
  R_KICK,
  R_SECOND_BALL,
  R_BOWLING_AVERAGE,
  R_HIGH_GAME,
  R_STRIKE,
  R_SPARE,
  R_CAROM_POINTS,
  R_CAROM_TO_WIN,
};

// The row returned here is half finished: its label has not been through IFText and its divider is
// still false. PageRows completes both.
Row Make(const UIStatBlock& b, RowKind kind) {
  // Widens a counter to long long before any arithmetic, so the sum of two counters in
  // R_CRIBBAGE_COMPLETION is formed in the wide type.
  auto c = [&](int i) { return (long long)b.v[i]; };
  switch (kind) {
    case R_BREAKS:
      return {"Breaks", Count(c(STAT_BREAKS))};
    case R_BREAKS_MADE_BALL:
      return {"Breaks Made a Ball", Percent(c(STAT_BREAKS_MADE_BALL), c(STAT_BREAKS))};
    case R_AVG_BALLS_ON_BREAK:
      return {"Avg. Balls on Break", Average(c(STAT_BALLS_ON_BREAK), c(STAT_BREAKS))};
    case R_RUNOUT_FROM_BREAK:
      return {"Runout from Break", Count(c(STAT_RUNOUTS_FROM_BREAK))};
    case R_RUNOUT_FROM_BREAK_PCT:
      return {"Runout from Break %", Percent(c(STAT_RUNOUTS_FROM_BREAK), c(STAT_BREAKS))};
    // The eight-ball and money-ball rows share their counters, here and in the shot, made and
    // percentage cases below; just the label differs, and the page table decides which one a game
    // shows.
    case R_BREAK_EIGHT_MADE:
      return {"Break Eight Made", Percent(c(STAT_BREAK_MONEY_BALLS), c(STAT_BREAKS))};
    case R_BREAK_MONEY_MADE:
      return {"Break Money Made", Percent(c(STAT_BREAK_MONEY_BALLS), c(STAT_BREAKS))};
    case R_BREAK_FOULS:
      return {"Break Fouls", Percent(c(STAT_BREAK_FOULS), c(STAT_BREAKS))};
    case R_BALLS_PER_TURN:
      return {"Balls Per Turn", Average(c(STAT_BALLS_MADE), c(STAT_TURNS))};
    case R_POINTS_PER_TURN:
      return {"Points Per Turn", Average(c(STAT_POINTS), c(STAT_TURNS))};
    case R_CONSECUTIVE_RUNOUTS:
      return {"Consecutive Runouts", Count(c(STAT_RUNOUTS))};
    case R_LONG_RUN:
      return {"Long Run", Count(c(STAT_LONG_RUN))};
    case R_HIGH_BREAK:
      return {"High Break", Count(c(STAT_LONG_RUN))};
    case R_EIGHT_SHOT:
      return {"8 Balls Shot", Count(c(STAT_MONEY_BALLS_SHOT))};
    case R_MONEY_SHOT:
      return {"Money Balls Shot", Count(c(STAT_MONEY_BALLS_SHOT))};
    case R_EIGHT_MADE:
      return {"8 Balls Made", Count(c(STAT_MONEY_BALLS_MADE))};
    case R_MONEY_MADE:
      return {"Money Balls Made", Count(c(STAT_MONEY_BALLS_MADE))};
    case R_EIGHT_PCT:
      return {"8 Making %", Percent(c(STAT_MONEY_BALLS_MADE), c(STAT_MONEY_BALLS_SHOT))};
    case R_MONEY_PCT:
      return {"Money Making %", Percent(c(STAT_MONEY_BALLS_MADE), c(STAT_MONEY_BALLS_SHOT))};
    case R_CRIBBAGES_MADE:
      return {"Cribbages Made", Count(c(STAT_MONEY_BALLS_MADE))};
    case R_CRIBBAGES_PER_TURN:
      return {"Cribbages Per Turn", Average(c(STAT_MONEY_BALLS_MADE), c(STAT_TURNS))};
    case R_CRIBBAGE_COMPLETION:
      // Here the divisor is the sum of both slots, unlike the other money-ball percentages, which
      // divide by the shot slot alone: 6 in the made slot and 2 in the shot slot give 6 / 8,
      // "75.0%".
      return {"Cribbage Completion %",
              Percent(c(STAT_MONEY_BALLS_MADE), c(STAT_MONEY_BALLS_MADE) + c(STAT_MONEY_BALLS_SHOT))};
    case R_BANK:
      // The shot-type rows are shares of the balls made, not of the shots taken: 5 bank shots
      // against 40 balls made give "12.5%".
      return {"Bank %", RatioPercent(c(STAT_BANK_SHOTS), c(STAT_BALLS_MADE))};
    case R_COMBO:
      return {"Combo %", RatioPercent(c(STAT_COMBO_SHOTS), c(STAT_BALLS_MADE))};
    case R_CAROM:
      return {"Carom %", RatioPercent(c(STAT_CAROM_SHOTS), c(STAT_BALLS_MADE))};
    case R_BILLIARD:
      return {"Billiard %", RatioPercent(c(STAT_BILLIARD_SHOTS), c(STAT_BALLS_MADE))};
    case R_KICK:
      return {"Kick %", RatioPercent(c(STAT_KICK_SHOTS), c(STAT_BALLS_MADE))};
    case R_SECOND_BALL:
      return {"Ave Points on 2nd Ball", Average(c(STAT_SECOND_BALL_POINTS), c(STAT_SECOND_BALL_CHANCES))};
    case R_BOWLING_AVERAGE:
      return {"Bowling Average", Average(c(STAT_POINTS), c(STAT_GAMES_PLAYED))};
    case R_HIGH_GAME:
      return {"High Game Bowled", Count(c(STAT_BOWLING_HIGH_GAME))};
    case R_STRIKE:
      return {"Strike %", Percent(c(STAT_STRIKES), c(STAT_TURNS))};
    case R_SPARE:
      return {"Spare %", Percent(c(STAT_SPARES), c(STAT_TURNS))};
    case R_CAROM_POINTS:
      return {"Carom Points %", RatioPercent(c(STAT_CAROM_POINTS), c(STAT_POINTS))};
    case R_CAROM_TO_WIN:
      return {"Carom to Win %", RatioPercent(c(STAT_MONEY_BALLS_MADE), c(STAT_MONEY_BALLS_SHOT))};
  }
  return {};
}

// One layout shared by all the game codes in codes, with rows in display order.
struct Page {
  std::vector<int> codes;
  std::vector<RowKind> rows;
  int dividers;  // rows 4 on up to this many carry a divider
};

// A code should stand on one page only, because PageRows stops at the first page that lists it.
// The table is a function static, so it is built once and the returned reference stays valid. When
// a row is added to or taken from a page, its divider count usually has to move too: code 4 has
// the page of codes 2 and 5 without R_BREAK_MONEY_MADE, and 10 dividers where that has 11.
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {{1}, {R_BREAKS, R_BREAK_FOULS, R_BALLS_PER_TURN, R_LONG_RUN}, 4},
      {{18, 19, 20, 21, 26, 27, 28},
       {R_BREAKS, R_BREAKS_MADE_BALL, R_AVG_BALLS_ON_BREAK, R_RUNOUT_FROM_BREAK, R_RUNOUT_FROM_BREAK_PCT,
        R_BREAK_EIGHT_MADE, R_BREAK_FOULS, R_BALLS_PER_TURN, R_CONSECUTIVE_RUNOUTS, R_EIGHT_SHOT,
        R_EIGHT_MADE, R_EIGHT_PCT},
       11},
      {{2, 5},
       {R_BREAKS, R_BREAKS_MADE_BALL, R_AVG_BALLS_ON_BREAK, R_RUNOUT_FROM_BREAK, R_RUNOUT_FROM_BREAK_PCT,
        R_BREAK_MONEY_MADE, R_BREAK_FOULS, R_BALLS_PER_TURN, R_CONSECUTIVE_RUNOUTS, R_MONEY_SHOT,
        R_MONEY_MADE, R_MONEY_PCT},
       11},
      {{4},
       {R_BREAKS, R_BREAKS_MADE_BALL, R_AVG_BALLS_ON_BREAK, R_RUNOUT_FROM_BREAK, R_RUNOUT_FROM_BREAK_PCT,
        R_BREAK_FOULS, R_BALLS_PER_TURN, R_CONSECUTIVE_RUNOUTS, R_MONEY_SHOT, R_MONEY_MADE, R_MONEY_PCT},
       10},
      {{3, 9},
       {R_BREAKS, R_BREAKS_MADE_BALL, R_AVG_BALLS_ON_BREAK, R_RUNOUT_FROM_BREAK, R_RUNOUT_FROM_BREAK_PCT,
        R_BREAK_FOULS, R_BALLS_PER_TURN, R_POINTS_PER_TURN, R_CONSECUTIVE_RUNOUTS, R_LONG_RUN},
       10},
      {{14},
       {R_BREAKS, R_BREAKS_MADE_BALL, R_AVG_BALLS_ON_BREAK, R_RUNOUT_FROM_BREAK, R_RUNOUT_FROM_BREAK_PCT,
        R_BREAK_FOULS, R_BALLS_PER_TURN, R_CRIBBAGES_MADE, R_CRIBBAGES_PER_TURN, R_CRIBBAGE_COMPLETION},
       10},
      {{12},
       {R_BREAKS, R_BREAKS_MADE_BALL, R_RUNOUT_FROM_BREAK, R_RUNOUT_FROM_BREAK_PCT, R_BREAK_FOULS,
        R_BALLS_PER_TURN, R_BANK, R_COMBO, R_CAROM, R_BILLIARD, R_KICK},
       11},
      {{15}, {R_BREAKS, R_BREAK_FOULS, R_BALLS_PER_TURN, R_POINTS_PER_TURN, R_SECOND_BALL, R_HIGH_BREAK}, 6},
      {{13}, {R_BREAKS, R_BREAK_FOULS, R_BOWLING_AVERAGE, R_HIGH_GAME, R_STRIKE, R_SPARE}, 4},
      {{11}, {R_POINTS_PER_TURN, R_CAROM_POINTS, R_CAROM_TO_WIN, R_LONG_RUN}, 4},
  };
  return pages;
}

// The format must consume exactly one double. The buffer holds 131 characters and the terminator;
// snprintf cuts longer text.
std::string Format(const char* format, double value) {
  char buffer[132];
  std::snprintf(buffer, sizeof(buffer), format, value);
  return buffer;
}

Row Labelled(const char* label, std::string value, bool divider) {
  return {IFText(label), std::move(value), divider};
}

}  // namespace

// The tests run upwards and the first true one wins, so each bound belongs to the higher rank:
// 1249 is "Rookie", 1250 "Novice", 2249 "Pro" and 2250 "Champion".
const char* RankName(int rating) {
  const char* name = rating < 1250   ? "Rookie"
                     : rating < 1500 ? "Novice"
                     : rating < 1750 ? "Skilled"
                     : rating < 2000 ? "Shark"
                     : rating < 2250 ? "Pro"
                                     : "Champion";
  return IFText(name);
}

// Multiplies before it divides: 1 of 3 becomes 100.0 / 3.0, shown as "33.3%".
std::string Percent(long long a, long long b) {
  return b == 0 ? "----" : Format("%3.1f%%", (double)a * 100.0 / (double)b);
}

// Divides first, then scales. The result can differ from Percent in the last bit of the double,
// enough to tip a value on a rounding edge, so merging the two could change a displayed digit.
std::string RatioPercent(long long a, long long b) {
  return b == 0 ? "----" : Format("%3.1f%%", (double)a / (double)b * 100.0);
}

// The width of four pads short results: 7 over 2 gives " 3.5" with a leading space, while 25 over
// 2 gives "12.5".
std::string Average(long long a, long long b) {
  return b == 0 ? "----" : Format("%4.1f", (double)a / (double)b);
}

std::string Count(long long value) { return std::to_string(value); }

std::string Money(long long value) { return "$" + std::to_string(value); }

std::vector<Row> CommonRows(const UIStatBlock& b) {
  // The cast applies before the subtraction, so the difference is formed in long long. With 50
  // shots, 10 non-attempts and 24 balls made, attempted is 40 and the average is "0.600".
  const long long attempted = (long long)b.v[STAT_SHOTS] - b.v[STAT_NON_ATTEMPTS];
  std::string average = "----";
  // Average prints one decimal and this row needs three, hence the separate zero test and format.
  if (attempted != 0) average = Format("%5.3f", (double)b.v[STAT_BALLS_MADE] / (double)attempted);
  return {Labelled("Games Played", Count(b.v[STAT_GAMES_PLAYED]), true),
          Labelled("Games Won", Count(b.v[STAT_GAMES_WON]), true),
          Labelled("Win Percentage", Percent(b.v[STAT_GAMES_WON], b.v[STAT_GAMES_PLAYED]), true),
          Labelled("Shots Attempted", Count(attempted), true),
          Labelled("Ball Making Average", average, false)};
}

std::vector<Row> TournamentRows(const UIStatBlock& b) {
  return {Labelled("Tournaments Won", Count(b.v[STAT_TOURNAMENTS_WON]), true),
          Labelled("Tournaments In Money", Count(b.v[STAT_TOURNAMENTS_IN_MONEY]), true),
          Labelled("Tournament Money", Money(b.v[STAT_TOURNAMENT_MONEY]), true)};
}

std::vector<Row> PageRows(const UIStatBlock& block, int gameCode) {
  std::vector<Row> out;
  for (const Page& page : Pages()) {
    bool match = false;
    for (int code : page.codes) match = match || code == gameCode;
    if (!match) continue;
    for (size_t i = 0; i < page.rows.size(); ++i) {
      Row row = Make(block, page.rows[i]);
      row.label = IFText(row.label.c_str());
      // The divider count runs from the page's first row: 12 rows with 11 dividers leave the last
      // row without one, 6 rows with 4 leave the last two without, and 4 rows with 4 give every
      // row one.
      row.divider = (int)i < page.dividers;
      out.push_back(std::move(row));
    }
    break;
  }
  return out;
}

}  // namespace profstats
