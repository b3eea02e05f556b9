#pragma once
// The geometry of a tournament's bracket, apart from any window: the order of
// the name buttons, where each stands for a button size and scroll offset,
// the connectors from every match to the next (two quarter arcs and a stub),
// where the trophy and the results group go, and the scroll ranges.
#include <vector>

#include "ui/toolkit/uiBracketConnector.h"

class Tourney;

namespace tourneybracket {

// The bracket's shape as the layout needs it.
struct Shape {
  int players = 0;
  int rounds = 0;  // winners' rounds R
  bool doubleElim = false;
  bool noSecondFinal = false;
};
Shape ShapeOf(const Tourney& t);

// One name button in creation order: a side (1 or 2) of a match record, or a
// champion's button (side 0) showing the winner of that record.
struct ButtonSlot {
  int match = -1;
  int side = 1;
  bool IsChampion() const { return side == 0; }
};
// Single elimination: the matches of rounds 0 to R - 1, then the champion.
// Double elimination: the winners' rounds, the final and the second final
// (unless there is none), the champion, then the losers' rounds and the
// losers' champion. Records are in bracket order.
std::vector<ButtonSlot> ButtonOrder(const Shape& s);
int ConnectorCount(const Shape& s);

using Point = gePointF;
// Points 0 to 11: the two arcs drawn as one line; 12 and 13: the stub.
using Connector = uiBracketConnector;
// Six points on a quarter circle of radius 13 around (cx, cy): type 1 from the
// top to the right, 2 top to left, 3 left to bottom, 4 right to bottom.
void ArcPoints(int type, float cx, float cy, Point out[6]);

struct Pos {
  int x = 0, y = 0;
};
// What the results group needs of its controls' sizes.
struct ResultsSizes {
  int frameHeight = 0;
  int listHeight = 0;
  int lineHeight = 0;
};
struct ResultsPlace {
  Pos frame, title, list, player, money, divider;
};

struct Layout {
  std::vector<Pos> buttons;           // in ButtonOrder's order, relative to the bracket area
  std::vector<Connector> connectors;  // screen pixels
  Pos trophy;
  bool hasResults = false;  // single elimination places the results group
  ResultsPlace results;
};
// Buttons of W x H shifted by (ox, oy); the area's top-left corner on the
// screen at (ax, ay).
Layout LayOut(const Shape& s, int W, int H, int trophyHeight, const ResultsSizes& results, int ox, int oy,
              int ax, int ay);

struct ScrollRanges {
  int hMin = 0, hMax = 0;
  int vMax = 0;
  int firstH = 0;  // where the horizontal bar starts before the user moves it
};
ScrollRanges Ranges(const Shape& s, int W, int H, int areaWidth, int areaHeight);

// The caption width a name is fitted to in a button of client width w.
int NameWidth(int clientWidth);

constexpr int kColumnGap = 24;
constexpr unsigned kConnectorColour = uiBracketConnector::kColour;
constexpr float kConnectorWidth = uiBracketConnector::kWidth;

}  // namespace tourneybracket
