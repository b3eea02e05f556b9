/*
 * Draws a transport bar, its buttons and its knob in memory and returns each picture as a named
 * TGA. A shape is a yes/no test on a point; Canvas samples that test across the pixels and blends
 * in a colour where it holds. Painting order therefore matters: a larger shape goes down first,
 * and a smaller one in another colour covers all but its rim. Each picture starts from its own
 * transparent canvas, so nothing carries over from one to the next.
 */
#include "content/tools/playerart/PlayerArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/tools/cursor/CursorPainter.h"

namespace playerart {

namespace {

// Pixels hold straight alpha (colour not multiplied by alpha), blue byte first, and start fully
// transparent.
struct Canvas {
  int w, h;
  std::vector<uint8_t> bgra;  // top row first
  Canvas(int width, int height) : w(width), h(height), bgra(size_t(width) * size_t(height) * 4, 0) {}

  // Source-over of a colour with the share of 4 x 4 samples inside.
  void Fill(const std::function<bool(float, float)>& inside, uint32_t argb) {
    Shade(inside, [argb](int) { return argb; });
  }
  // The same with a colour for each row.
  void Shade(const std::function<bool(float, float)>& inside, const std::function<uint32_t(int)>& rowColour) {
    // The loops visit just the canvas's own pixels, so a shape may reach past the edges without
    // Over indexing out of range.
    for (int y = 0; y < h; ++y) {
      const uint32_t argb = rowColour(y);
      for (int x = 0; x < w; ++x) {
        int n = 0;
        // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way. An edge that lets in
        // 4 of the 16 gives coverage 0.25, which smooths the outline.
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) n += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
        if (n) Over(x, y, argb, n / 16.0f);
      }
    }
  }
  void Over(int x, int y, uint32_t argb, float coverage) {
    uint8_t* d = &bgra[(size_t(y) * size_t(w) + size_t(x)) * 4];
    const float a = float(argb >> 24) / 255.0f * coverage;
    // Half-covered opaque white on an empty pixel gives a = 0.5, da = 0, oa = 0.5. Dividing by oa
    // below brings the colour back to 255 and alpha is stored as 128, so soft edges don't darken.
    const float da = d[3] / 255.0f, oa = a + da * (1 - a);
    // Both alphas are zero here, and the division below would be by zero.
    if (oa <= 0) return;
    const uint8_t src[3] = {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16)};
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround((src[c] * a + d[c] * da * (1 - a)) / oa));
    d[3] = uint8_t(std::lround(oa * 255));
  }
  std::vector<uint8_t> Tga() const { return cursorpaint::EncodeTga(bgra, w, h); }
};

bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
    return (qx - px) * (ry - py) - (qy - py) * (rx - px);
  };
  const float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
              d3 = side(cx, cy, ax, ay, x, y);
  // Each sign tells which side of an edge the point is on. Mixed signs mean outside, so corners
  // may come in either winding, and a point on an edge counts as inside.
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

bool InRoundRect(float x, float y, float l, float t, float r, float b, float radius) {
  // Finds the nearest point of the rectangle shrunk by radius; the shape is all within radius of
  // it. std::clamp needs sides at least 2 * radius apart: the groove from 36 to 42 with radius 3
  // just fits, both limits being 39.
  const float cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= l && x <= r && y >= t && y <= b;
}

enum class Glyph { Play, Pause, Forward, Rewind, SkipForward, SkipBackward, Stretch, Reduce };

// A round button with its glyph: grey when normal, lit when active.
std::vector<uint8_t> Button(Glyph g, int size, bool lit) {
  Canvas c(size, size);
  const float s = float(size), m = s / 2;
  c.Fill([&](float x, float y) { return (x - m) * (x - m) + (y - m) * (y - m) <= (m - 0.5f) * (m - 0.5f); },
         lit ? 0xFFF0F4F8u : 0xFF8A8E94u);
  // A radius 1.5 pixels smaller leaves the first disc showing as a rim of that width at any button
  // size.
  c.Fill([&](float x, float y) { return (x - m) * (x - m) + (y - m) * (y - m) <= (m - 2.0f) * (m - 2.0f); },
         lit ? 0xFF2F78C8u : 0xFF3A3E44u);
  const uint32_t ink = lit ? 0xFFFFFFFFu : 0xFFB4B8BEu;
  // At size 32, u is about 1.14, so Play's tip at x = 21 lands on 24.
  const float u = s / 28;  // shapes are laid out on a 28-pixel button
  auto tri = [&](float ax, float ay, float bx, float by, float cx, float cy) {
    c.Fill([&](float x, float y) { return InTriangle(x, y, ax * u, ay * u, bx * u, by * u, cx * u, cy * u); },
           ink);
  };
  auto bar = [&](float l, float t, float r, float b) {
    c.Fill([&](float x, float y) { return x >= l * u && x <= r * u && y >= t * u && y <= b * u; }, ink);
  };
  auto frame = [&](float l, float t, float r, float b, float w) {
    c.Fill(
        [&](float x, float y) {
          const bool out = x >= l * u && x <= r * u && y >= t * u && y <= b * u;
          // The hole leaves a border w units wide: Stretch is open from 9 to 19 across and 10 to
          // 18 down.
          const bool in = x > (l + w) * u && x < (r - w) * u && y > (t + w) * u && y < (b - w) * u;
          return out && !in;
        },
        ink);
  };
  switch (g) {
    case Glyph::Play:
      tri(10, 7, 10, 21, 21, 14);
      break;
    case Glyph::Pause:
      bar(9, 8, 12.5f, 20), bar(15.5f, 8, 19, 20);
      break;
    case Glyph::Forward:
      tri(7, 8, 7, 20, 14, 14), tri(14, 8, 14, 20, 21, 14);
      break;
    case Glyph::Rewind:
      tri(21, 8, 21, 20, 14, 14), tri(14, 8, 14, 20, 7, 14);
      break;
    case Glyph::SkipForward:
      tri(8, 8, 8, 20, 17, 14), bar(17, 8, 20, 20);
      break;
    case Glyph::SkipBackward:
      tri(20, 8, 20, 20, 11, 14), bar(8, 8, 11, 20);
      break;
    case Glyph::Stretch:
      frame(7, 8, 21, 20, 2);
      break;
    case Glyph::Reduce:
      frame(7, 8, 21, 20, 1.2f), bar(10, 13, 16, 18);
      break;
  }
  return c.Tga();
}

std::vector<uint8_t> Marker(bool lit) {
  Canvas c(12, 12);
  // The limits are squared radii: about 5.5 pixels here and 4.5 for the face, leaving a dark ring
  // one pixel wide.
  c.Fill([](float x, float y) { return (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 30.0f; }, 0xFF202428u);
  c.Fill([](float x, float y) { return (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 20.0f; },
         lit ? 0xFFFFC838u : 0xFFB8BCC2u);
  return c.Tga();
}

std::vector<uint8_t> Background() {
  Canvas c(kBarWidth, kBarHeight);
  c.Fill([](float x, float y) { return InRoundRect(x, y, 0, 0, kBarWidth, kBarHeight, 12); }, 0xFFA8B0BAu);
  // A dark glass face, lighter at the top.
  c.Shade([](float x, float y) { return InRoundRect(x, y, 2, 2, kBarWidth - 2, kBarHeight - 2, 10); },
          [](int y) {
            // Integer division steps v from 58 at the top to 25 in row 95. The largest channel is
            // 68, so none spills into its neighbour.
            const uint32_t v = uint32_t(58 - 34 * y / kBarHeight);
            return 0xE0000000u | v << 16 | (v + 4) << 8 | (v + 10);
          });
  // The position and volume grooves under the knobs (12 pixels, centred on the track).
  const uint32_t groove = 0xFF101216u, lip = 0xFF707880u;
  c.Fill([](float x, float y) { return InRoundRect(x, y, 16, 36, 409, 42, 3); }, lip);
  c.Fill([](float x, float y) { return InRoundRect(x, y, 17, 37, 408, 41, 2); }, groove);
  // A wedge that rises to the right; the groove drawn inside it leaves the lip as a thin outline.
  c.Fill([](float x, float y) { return InTriangle(x, y, 421, 76, 495, 76, 495, 62); }, lip);
  c.Fill([](float x, float y) { return InTriangle(x, y, 424, 75, 494, 75, 494, 64); }, groove);
  return c.Tga();
}

}  // namespace

std::vector<File> Pictures() {
  std::vector<File> out;
  out.push_back({"Controls_BG_512x512.tga", Background()});
  const struct {
    const char* stem;
    Glyph glyph;
    int size;
  } buttons[] = {{"Forward", Glyph::Forward, 28},
                 {"Rewind", Glyph::Rewind, 28},
                 {"SkipForward", Glyph::SkipForward, 26},
                 {"SkipBackward", Glyph::SkipBackward, 26},
                 {"StretchScreen", Glyph::Stretch, 26},
                 {"ReduceScreen", Glyph::Reduce, 26},
                 {"Play", Glyph::Play, 32},
                 {"Pause", Glyph::Pause, 32}};
  // Each button yields two files that differ in colours alone, so both forms line up when swapped.
  for (const auto& b : buttons) {
    out.push_back({std::string(b.stem) + "_small_gray.tga", Button(b.glyph, b.size, false)});
    out.push_back({std::string(b.stem) + "_small.tga", Button(b.glyph, b.size, true)});
  }
  out.push_back({"Marker_small_gray.tga", Marker(false)});
  out.push_back({"Marker_small.tga", Marker(true)});
  return out;
}

}  // namespace playerart
