/*
 * Computes the points of bracket connectors and draws them; Right and Left fill all 14 points,
 * which DrawAll relies on.
 */
#include "ui/toolkit/uiBracketConnector.h"

#include <cmath>

#include "engine/display/geDisplay.h"

void uiBracketConnector::Arc(float cx, float cy, float a0, float step, gePointF out[6]) {
  for (int j = 0; j < 6; ++j) {
    // Five steps of 18 degrees span the quarter: from 90 with step -18 the angles run 90, 72, 54,
    // 36, 18, 0.
    const double a = (a0 + static_cast<float>(j) * step) * M_PI / 180.0;
    out[j].x = cx + kArcRadius * static_cast<float>(std::cos(a)) - 0.5f;
    out[j].y = cy - kArcRadius * static_cast<float>(std::sin(a)) - 0.5f;
  }
}

uiBracketConnector uiBracketConnector::Right(float edgeX, float upperY, float lowerY, float stubY) {
  uiBracketConnector c{};
  Arc(edgeX, upperY, 90.0f, -18.0f, c.p);
  // Starts at the x where the upper arc ended (edgeX + 12.5), so drawing points 0 to 11 as one
  // line adds the vertical between the arcs.
  Arc(edgeX, lowerY, 0.0f, -18.0f, c.p + 6);
  c.p[12] = {edgeX + 14.0f, stubY};
  c.p[13] = {edgeX + 24.0f, stubY};
  return c;
}

uiBracketConnector uiBracketConnector::Left(float edgeX, float upperY, float lowerY, float stubY) {
  uiBracketConnector c{};
  Arc(edgeX, upperY, 90.0f, 18.0f, c.p);
  Arc(edgeX, lowerY, 180.0f, 18.0f, c.p + 6);
  c.p[12] = {edgeX - 14.0f, stubY};
  c.p[13] = {edgeX - 24.0f, stubY};
  return c;
}

void uiBracketConnector::DrawAll(geDisplay* display, const std::vector<uiBracketConnector>& connectors) {
  if (!display) return;
  for (const uiBracketConnector& c : connectors) {
    display->DrawLine(c.p, 12, kWidth, 0, kColour);
    display->DrawLine(c.p + 12, 2, kWidth, 0, kColour);
  }
}
