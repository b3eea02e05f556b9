/*
 * Describes one icon as a list of shapes on a 256 x 256 square and turns that list into SVG text
 * or RGBA pixels. Picture builds the list from back to front, and Svg and Render walk it in that
 * order, so later shapes cover earlier ones. Both take the first shape as the frame that clips the
 * cue, so the list must not be empty and must start with a rounded rectangle. Inside and At work
 * out for Render what an SVG viewer does itself, so a new shape or paint kind needs handling on
 * both sides.
 */
#include "content/tools/icongen/IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace iconart {
namespace {

// Colours in this code are packed as 0xRRGGBBAA, so an opaque one ends in ff.
Paint Solid(uint32_t rgba) {
  Paint p;
  p.rgba = rgba;
  return p;
}

// The stops must not be empty and must rise in offset, since At reads the first and last and
// searches between them in order.
Paint Linear(double x1, double y1, double x2, double y2, std::vector<Stop> stops) {
  Paint p;
  p.kind = Paint::kLinear;
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  p.stops = std::move(stops);
  return p;
}

// The radius travels in x2, where both At and Svg look for it.
Paint Radial(double cx, double cy, double r, std::vector<Stop> stops) {
  Paint p;
  p.kind = Paint::kRadial;
  p.x1 = cx, p.y1 = cy, p.x2 = r;
  p.stops = std::move(stops);
  return p;
}

Shape RoundRect(double x, double y, double w, double h, double r, Paint paint) {
  Shape s;
  s.kind = Shape::kRoundRect;
  s.x = x, s.y = y, s.w = w, s.h = h, s.r = r;
  s.paint = std::move(paint);
  return s;
}

// Here w and h hold the radii and x, y the centre, unlike the rounded rectangle's corner and full
// size.
Shape Ellipse(double cx, double cy, double rx, double ry, Paint paint) {
  Shape s;
  s.kind = Shape::kEllipse;
  s.x = cx, s.y = cy, s.w = rx, s.h = ry;
  s.paint = std::move(paint);
  return s;
}

// A stretch of the cue between two distances from its tip, with its widths there.
Shape CueStretch(double tipX, double tipY, double dx, double dy, double from, double to, double wFrom,
                 double wTo, uint32_t edge, uint32_t middle) {
  // dx, dy must be a unit vector pointing from butt to tip; otherwise both the distances and the
  // widths would be scaled.
  const double nx = -dy, ny = dx;  // across the cue
  const double ax = tipX - dx * from, ay = tipY - dy * from;
  const double bx = tipX - dx * to, by = tipY - dy * to;
  Shape s;
  s.kind = Shape::kPolygon;
  // The corners run round the outline in order. Swapping two would cross the sides, and Inside
  // needs a convex polygon.
  s.points = {ax + nx * wFrom / 2, ay + ny * wFrom / 2, bx + nx * wTo / 2,   by + ny * wTo / 2,
              bx - nx * wTo / 2,   by - ny * wTo / 2,   ax - nx * wFrom / 2, ay - ny * wFrom / 2};
  // The shading runs across the cue, dark to light to dark, which makes it look round. Taking the
  // wider end keeps the whole stretch between the first and last stop.
  const double w = std::max(wFrom, wTo) / 2;
  const double mx = (ax + bx) / 2, my = (ay + by) / 2;
  s.paint = Linear(mx + nx * w, my + ny * w, mx - nx * w, my - ny * w,
                   {{0, edge}, {0.35, middle}, {0.55, middle}, {1, edge}});
  // The butt ends near (-96, 343), far outside the picture, so the frame has to cut it off.
  s.clipToFrame = true;
  return s;
}

struct Rgba {
  double r, g, b, a;
};

Rgba Unpack(uint32_t c) {
  return {((c >> 24) & 255) / 255.0, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0};
}

// Reduces the point to a position t along the gradient, then mixes the two stops on either side of
// it.
Rgba At(const Paint& p, double x, double y) {
  if (p.kind == Paint::kSolid) return Unpack(p.rgba);
  double t = 0;
  if (p.kind == Paint::kLinear) {
    const double vx = p.x2 - p.x1, vy = p.y2 - p.y1;
    // Projects the point on the gradient's axis. For the rail, running from 8 to 248, y = 128
    // gives 120 * 240 / 57600 = 0.5. The two end points must differ.
    t = ((x - p.x1) * vx + (y - p.y1) * vy) / (vx * vx + vy * vy);
  } else {
    t = std::hypot(x - p.x1, y - p.y1) / p.x2;
  }
  t = std::clamp(t, 0.0, 1.0);
  const std::vector<Stop>& s = p.stops;
  if (t <= s.front().at) return Unpack(s.front().rgba);
  for (size_t i = 1; i < s.size(); ++i) {
    if (t > s[i].at) continue;
    // The small minimum avoids a division by zero when two stops share an offset. In the cloth's
    // gradient, t = 0.275 lies between 0 and 0.55, so f is 0.5.
    const double f = (t - s[i - 1].at) / std::max(1e-9, s[i].at - s[i - 1].at);
    const Rgba a = Unpack(s[i - 1].rgba), b = Unpack(s[i].rgba);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
  }
  // Reached when the last stop lies below t.
  return Unpack(s.back().rgba);
}

bool InsideEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double u = (x - cx) / rx, v = (y - cy) / ry;
  return u * u + v * v <= 1;
}

bool Inside(const Shape& s, double x, double y) {
  switch (s.kind) {
    case Shape::kRoundRect: {
      if (x < s.x || y < s.y || x > s.x + s.w || y > s.y + s.h) return false;
      // Both distances are 0 away from the corners, so the circle test rejects corner points
      // alone. At the frame's own corner both are 44, and 3872 is more than 1936.
      const double qx = std::max({s.x + s.r - x, x - (s.x + s.w - s.r), 0.0});
      const double qy = std::max({s.y + s.r - y, y - (s.y + s.h - s.r), 0.0});
      return qx * qx + qy * qy <= s.r * s.r;
    }
    case Shape::kEllipse:
      return InsideEllipse(x, y, s.x, s.y, s.w, s.h);
    case Shape::kPolygon: {
      const std::vector<double>& p = s.points;
      const size_t n = p.size() / 2;
      bool pos = false, neg = false;
      for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // The sign of this cross product tells which side of the edge the point is on.
        const double c =
            (p[2 * j] - p[2 * i]) * (y - p[2 * i + 1]) - (p[2 * j + 1] - p[2 * i + 1]) * (x - p[2 * i]);
        if (c > 0) pos = true;
        if (c < 0) neg = true;
      }
      // Inside means never being on opposite sides of two edges, so either winding works, and a
      // point on an edge, giving 0, counts as inside. This holds for convex outlines only.
      return !(pos && neg);
    }
  }
  return false;
}

// The shift drops the alpha byte; callers write it as a separate opacity.
std::string Colour(uint32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06x", (unsigned)(c >> 8));
  return buf;
}

// The decimal point stops the trimming of zeros, so 240.00 becomes 240 and not 24.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string StopsSvg(const std::vector<Stop>& stops) {
  std::string out;
  for (const Stop& s : stops) {
    out += "<stop offset=\"" + Num(s.at) + "\" stop-color=\"" + Colour(s.rgba) + "\"";
    // Alpha 0x90 is 144 of 255 and is written as 0.56.
    if ((s.rgba & 255) != 255) out += " stop-opacity=\"" + Num((s.rgba & 255) / 255.0) + "\"";
    out += "/>";
  }
  return out;
}

}  // namespace

std::vector<Shape> Picture() {
  std::vector<Shape> p;
  // The table's wooden rail, the cushion, the cloth lit from above left.
  p.push_back(RoundRect(8, 8, 240, 240, 44,
                        Linear(0, 8, 0, 248, {{0, 0xa8673aff}, {0.5, 0x7a4220ff}, {1, 0x4e2812ff}})));
  p.push_back(RoundRect(22, 22, 212, 212, 32, Solid(0x0f4f22ff)));
  p.push_back(RoundRect(30, 30, 196, 196, 26,
                        Radial(112, 104, 170, {{0, 0x3cbf66ff}, {0.55, 0x1c8440ff}, {1, 0x0c4d22ff}})));
  // The corner pockets.
  for (double cx : {30.0, 226.0})
    for (double cy : {30.0, 226.0})
      p.push_back(Ellipse(cx, cy, 15, 15,
                          Radial(cx, cy, 15, {{0, 0x000000ff}, {0.75, 0x111111ff}, {1, 0x2b2b2bff}})));
  // The ball's soft shadow on the cloth, down and right of it.
  p.push_back(
      Ellipse(164, 142, 76, 76, Radial(164, 142, 76, {{0, 0x00000090}, {0.8, 0x00000040}, {1, 0x00000000}})));
  // The cue from the lower left, its tip just short of the ball.
  const double bx = 150, by = 116, br = 66;
  // The cue is aimed from (20, 236) at the ball's centre, which gives a direction of about (0.73,
  // -0.68).
  const double len = std::hypot(bx - 20, by - 236);
  const double dx = (bx - 20) / len, dy = (by - 236) / len;
  // The tip stops 66 + 9 = 75 units from the centre, near (94.9, 166.9), leaving a gap of 9 to the
  // ball.
  const double tipX = bx - dx * (br + 9), tipY = by - dy * (br + 9);
  // Each stretch starts at the distance and width where the one before it ends; change both
  // together or a step shows in the cue.
  p.push_back(CueStretch(tipX, tipY, dx, dy, 0, 5, 9, 9.2, 0x1d4f8cff, 0x4f8fd6ff));        // chalked tip
  p.push_back(CueStretch(tipX, tipY, dx, dy, 5, 15, 9.2, 9.6, 0xbdbdb4ff, 0xfbfbf4ff));     // ferrule
  p.push_back(CueStretch(tipX, tipY, dx, dy, 15, 96, 9.6, 13, 0xb98a4aff, 0xf1d49aff));     // maple shaft
  p.push_back(CueStretch(tipX, tipY, dx, dy, 96, 104, 13, 13.3, 0x101010ff, 0x4a4a4aff));   // joint ring
  p.push_back(CueStretch(tipX, tipY, dx, dy, 104, 260, 13.3, 17, 0x2a1206ff, 0x7b3b16ff));  // butt
  // The game's own ball, the blue four of its title, lit from above left, its
  // white spot turned toward the light.
  p.push_back(
      Ellipse(bx, by, br, br, Radial(124, 90, 104, {{0, 0x5f86f0ff}, {0.35, 0x1d3fb8ff}, {1, 0x050c3aff}})));
  // The gradient's centre sits up and left of the spot's, and its radius of 40 reaches past the
  // farthest rim, at most 37 away, so the shading does not run out early.
  p.push_back(
      Ellipse(141, 107, 27, 26, Radial(134, 100, 40, {{0, 0xffffffff}, {0.7, 0xf0f0e8ff}, {1, 0xc8c8c0ff}})));
  // The figure is an upright, a crossbar and a slant, because a single outline would not be
  // convex. One opaque colour hides where they overlap.
  for (const std::vector<double>& stroke :
       {std::vector<double>{143.5, 92, 149.5, 92, 149.5, 122, 143.5, 122},
        std::vector<double>{128, 110.5, 155, 110.5, 155, 116, 128, 116},
        std::vector<double>{143.5, 92, 149.5, 92, 134.5, 110.5, 128, 110.5}}) {
    Shape glyph;
    glyph.kind = Shape::kPolygon;
    glyph.points = stroke;
    glyph.paint = Solid(0x111111ff);
    p.push_back(glyph);
  }
  // Comes last to lie over the ball and its spot. Only the alpha falls, reaching 0 at the rim, so
  // no edge shows.
  p.push_back(
      Ellipse(116, 82, 22, 22, Radial(116, 82, 22, {{0, 0xffffffd0}, {0.4, 0xffffff60}, {1, 0xffffff00}})));
  return p;
}

// Collects definitions and drawing elements in one walk, so each gradient gets its id just before
// its shape refers to it.
std::string Svg(const std::vector<Shape>& shapes) {
  std::string defs, body;
  const Shape& frame = shapes.front();
  defs += "<clipPath id=\"frame\"><rect x=\"" + Num(frame.x) + "\" y=\"" + Num(frame.y) + "\" width=\"" +
          Num(frame.w) + "\" height=\"" + Num(frame.h) + "\" rx=\"" + Num(frame.r) + "\"/></clipPath>";
  int n = 0;
  for (const Shape& s : shapes) {
    std::string fill;
    const Paint& p = s.paint;
    if (p.kind == Paint::kSolid) {
      fill = "fill=\"" + Colour(p.rgba) + "\"";
      if ((p.rgba & 255) != 255) fill += " fill-opacity=\"" + Num((p.rgba & 255) / 255.0) + "\"";
    } else {
      const std::string id = "g" + std::to_string(++n);
      // userSpaceOnUse makes a viewer read the coordinates in picture units, as At does; by
      // default they would be fractions of the shape's box.
      if (p.kind == Paint::kLinear)
        defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Num(p.x1) +
                "\" y1=\"" + Num(p.y1) + "\" x2=\"" + Num(p.x2) + "\" y2=\"" + Num(p.y2) + "\">" +
                StopsSvg(p.stops) + "</linearGradient>";
      else
        defs += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + Num(p.x1) +
                "\" cy=\"" + Num(p.y1) + "\" r=\"" + Num(p.x2) + "\">" + StopsSvg(p.stops) +
                "</radialGradient>";
      fill = "fill=\"url(#" + id + ")\"";
    }
    const std::string clip = s.clipToFrame ? " clip-path=\"url(#frame)\"" : "";
    switch (s.kind) {
      case Shape::kRoundRect:
        body += "<rect x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" width=\"" + Num(s.w) + "\" height=\"" +
                Num(s.h) + "\" rx=\"" + Num(s.r) + "\" " + fill + clip + "/>";
        break;
      case Shape::kEllipse:
        body += "<ellipse cx=\"" + Num(s.x) + "\" cy=\"" + Num(s.y) + "\" rx=\"" + Num(s.w) + "\" ry=\"" +
                Num(s.h) + "\" " + fill + clip + "/>";
        break;
      case Shape::kPolygon: {
        std::string pts;
        for (size_t i = 0; i + 1 < s.points.size(); i += 2)
          pts += (i ? " " : "") + Num(s.points[i]) + "," + Num(s.points[i + 1]);
        body += "<polygon points=\"" + pts + "\" " + fill + clip + "/>";
        break;
      }
    }
    body += "\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
         "<title>Rackhall 4</title>\n<defs>" +
         defs + "</defs>\n" + body + "</svg>\n";
}

// Runs the whole shape list at each of 64 samples per pixel and averages the results. The size
// must be above zero.
std::vector<uint8_t> Render(const std::vector<Shape>& shapes, int size) {
  constexpr int kSub = 8;  // samples a side in each pixel
  // Maps pixels to picture units: at size 32 a pixel spans 8 units, so the samples lie 1 unit
  // apart.
  const double scale = 256.0 / size;
  std::vector<uint8_t> out((size_t)size * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied, summed over the samples
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const double x = (px + (sx + 0.5) / kSub) * scale, y = (py + (sy + 0.5) / kSub) * scale;
          double cr = 0, cg = 0, cb = 0, ca = 0;
          for (const Shape& s : shapes) {
            if (!Inside(s, x, y) || (s.clipToFrame && !Inside(shapes.front(), x, y))) continue;
            const Rgba c = At(s.paint, x, y);
            // Lays the shape over what is below it with premultiplied colour, which lets the
            // samples be summed directly.
            cr = c.r * c.a + cr * (1 - c.a);
            cg = c.g * c.a + cg * (1 - c.a);
            cb = c.b * c.a + cb * (1 - c.a);
            ca = c.a + ca * (1 - c.a);
          }
          r += cr, g += cg, b += cb, a += ca;
        }
      uint8_t* o = &out[((size_t)py * size + px) * 4];
      const double n = kSub * kSub;
      auto byte = [](double v) { return (uint8_t)std::lround(std::clamp(v, 0.0, 1.0) * 255); };
      // Alpha is averaged over all samples, but colour is divided by the summed alpha. A pixel
      // half covered by opaque red gets alpha 128 and still red 255, so edges do not darken.
      o[3] = byte(a / n);
      // Straight alpha in the file.
      o[0] = a > 0 ? byte(r / a) : 0;
      o[1] = a > 0 ? byte(g / a) : 0;
      o[2] = a > 0 ? byte(b / a) : 0;
    }
  return out;
}

}  // namespace iconart
