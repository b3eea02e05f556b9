#pragma once
// The connector a tournament bracket draws from a pair of name boxes to the
// box of the next round: two quarter arcs out of (or into) the boxes' edges,
// drawn as one line, and a short stub towards the next column.
#include <vector>

#include "engine/display/geDisplayTypes.h"

class geDisplay;

struct uiBracketConnector {
  static constexpr float kArcRadius = 13.0f;  // 14 less half the line width
  static constexpr float kWidth = 2.0f;
  static constexpr unsigned kColour = 0xFFD89AFFu;

  // Points 0 to 11: the two arcs as one line; 12 and 13: the stub.
  gePointF p[14];

  // Six points on a quarter circle of kArcRadius around (cx, cy), from angle
  // a0 in steps of step degrees (y growing downwards), half a pixel up and left.
  static void Arc(float cx, float cy, float a0, float step, gePointF out[6]);
  // Out of the right edges (at edgeX) of a pair of boxes: the upper arc around
  // (edgeX, upperY) from the top to the right, the lower around (edgeX,
  // lowerY) from the right to the bottom, the stub at stubY 14 to 24 pixels
  // right of the edge.
  static uiBracketConnector Right(float edgeX, float upperY, float lowerY, float stubY);
  // The mirror image out of the left edges, towards the column on the left.
  static uiBracketConnector Left(float edgeX, float upperY, float lowerY, float stubY);
  // Every connector: the arcs, then the stub, antialiased in kWidth and kColour.
  static void DrawAll(geDisplay* display, const std::vector<uiBracketConnector>& connectors);
};
