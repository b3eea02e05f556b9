#pragma once
// The texts of the career statistics dialog: the rank named by the rating, the
// number forms, the common and tournament rows, and the page of rows each game
// type adds below them. Pure functions of one statistics block.
#include <string>
#include <vector>

#include "profiles/players/UIPlayerInfo.h"

namespace profstats {

// "Rookie" below 1250, then a name every 250 points up to "Champion" from 2250.
const char* RankName(int rating);

// "----" when the divisor is 0, else "%3.1f%%" of a x 100 / b.
std::string Percent(long long a, long long b);
// "----" when the divisor is 0, else "%3.1f%%" of (a / b) x 100.
std::string RatioPercent(long long a, long long b);
// "----" when the divisor is 0, else "%4.1f" of a / b.
std::string Average(long long a, long long b);
std::string Count(long long value);
std::string Money(long long value);

struct Row {
  std::string label;
  std::string value;
  bool divider = false;  // a divider is drawn below the row
};

// Games Played, Games Won, Win Percentage, Shots Attempted, Ball Making Average.
std::vector<Row> CommonRows(const UIStatBlock& block);
// Rows 1 to 3 of the game panel.
std::vector<Row> TournamentRows(const UIStatBlock& block);
// The rows from row 4 on for a game-type code; none for a code without a page.
std::vector<Row> PageRows(const UIStatBlock& block, int gameCode);

}  // namespace profstats
