#pragma once
// The geometry of an event's bracket, apart from any window: which boxes the
// bracket has and in what order, where each box stands for a box size, the
// connectors between rounds (two quarter arcs and a stub), where the trophy
// and the results panel go, the scroll extents, and the fitting of a name
// and its score into a box. The bracket dialog feeds these to its windows.
#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit/uiBracketConnector.h"

class RHEvent;

namespace protourbracket {

// The rounds of an event as lists of match indices.
struct Shape {
  bool doubleElim = false;
  int players = 0;
  std::vector<std::vector<int>> winners;  // single elimination: every round
  std::vector<std::vector<int>> losers;
  int grandFinal = -1;
  int secondFinal = -1;  // -1 when the event has no second final
  bool secondFinalNeeded = false;
};
Shape ShapeOf(const RHEvent& event);

// One box of the bracket in creation order: a player slot of a match (side 0
// or 1), or a champion box (side -1) showing the winner of `match`.
struct BoxSlot {
  int match = -1;
  int side = 0;
  bool hideNames = false;
  bool IsChampion() const { return side < 0; }
};
std::vector<BoxSlot> BoxOrder(const Shape& shape);
// How many connectors the bracket has: one per match, plus one for each
// first-round match in double elimination.
int ConnectorCount(const Shape& shape);

using Point = gePointF;
// Points 0 to 11: arc A then arc B, drawn as one line; 12 and 13: the stub.
using Connector = uiBracketConnector;
struct BoxPos {
  int x, y;
};

struct Layout {
  std::vector<BoxPos> boxes;  // in BoxOrder's order, relative to the area's client origin
  std::vector<Connector> connectors;
  BoxPos trophy{0, 0};   // its top-left corner
  BoxPos results{0, 0};  // the results panel's top-left corner
};
// Boxes of w x h shifted by (ox, oy); connectors in screen pixels, the area's
// top-left corner at (ax, ay).
Layout LayOut(const Shape& shape, int w, int h, int trophyHeight, int ox, int oy, int ax, int ay);

// The connector of a box pair whose first box has its left edge at x and its
// top at y1, g apart: leaving at the right edges towards the next column, or
// (left) at the left edges; oddLosers: the pair of an odd losers' round.
Connector RightConnector(float x, float y1, int g, int w, int h);
Connector LeftConnector(float x, float y1, int g, int w, int h, bool oddLosers);

struct Extents {
  int hMin = 0, hMax = 0;
  int vMax = 0;
  int contentWidth = 0;  // double elimination only
  // Where the horizontal bar starts the first time (double elimination: the
  // middle between the losers' and the winners' brackets), clamped.
  int firstH = 0;
};
// areaWidth and areaHeight: the bracket area's size on the screen.
Extents ComputeExtents(const Shape& shape, int w, int h, int areaWidth, int areaHeight);

// A name fitted into a box of the given client width: shortened with ".." to
// c = round(0.9 x (width - 20)) pixels, then padded with spaces to at least c
// pixels (or 240 characters) so that it stands at the left.
struct Measure {
  std::function<std::string(const std::string& text, int maxWidth)> fit;
  std::function<int(const std::string& text)> width;
};
int NameWidth(int clientWidth);
std::string FitName(const std::string& text, int clientWidth, const Measure& measure);
// The score's rectangle in the box: from width - c to width - 10, centred on
// the text height (rounded down) and one pixel taller.
struct ScoreRect {
  int left, top, right, bottom;
};
ScoreRect ScoreRectangle(int clientWidth, int clientHeight, int textHeight);

constexpr int kNoScore = -999999;
constexpr int kColumnGap = 24;
constexpr unsigned kConnectorColour = uiBracketConnector::kColour;
constexpr float kConnectorWidth = uiBracketConnector::kWidth;

}  // namespace protourbracket
