#pragma once
// The program's desktop icon: the title's blue four ball on a table's cloth
// with the cue's tip before it, held as one list of shapes so that the SVG and
// every PNG size show the same picture.
#include <cstdint>
#include <string>
#include <vector>

namespace iconart {

struct Stop {
  double at;
  uint32_t rgba;  // 0xRRGGBBAA
};

struct Paint {
  enum Kind { kSolid, kLinear, kRadial } kind = kSolid;
  uint32_t rgba = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // linear: from, to; radial: centre, (radius, unused)
  std::vector<Stop> stops;
};

struct Shape {
  enum Kind { kRoundRect, kEllipse, kPolygon } kind = kEllipse;
  double x = 0, y = 0, w = 0, h = 0,
         r = 0;                // round rect: corner, size, radius; ellipse: centre, radii
  std::vector<double> points;  // polygon: x, y pairs, convex
  Paint paint;
  bool clipToFrame = false;  // drawn only inside the first shape
};

// The picture on a 256-unit square.
std::vector<Shape> Picture();
// The SVG document of the picture.
std::string Svg(const std::vector<Shape>& shapes);
// size x size pixels, 0xRRGGBBAA as bytes R, G, B, A, row by row from the top.
std::vector<uint8_t> Render(const std::vector<Shape>& shapes, int size);

}  // namespace iconart
