/*
 * Paints small interface images pixel by pixel and returns each as a canvas of its own, with no
 * changing state shared between calls. Shapes are given as point-in-shape tests, which Coverage
 * turns into soft-edged blend weights. Layers go down from back to front: the rim first, then a
 * smaller body over it, then any lettering. Text passes through Letters, which leaves the canvas
 * as it was when the font cannot be rendered, so a painter still returns its picture without the
 * words. The strip and the progress bar have no outline and set their pixels directly.
 */
#include "content/tools/protourart/ProTourScreenArt.h"

#include <algorithm>
#include <cmath>

namespace protourscreenart {

using titleart::Canvas;
using titleart::Rgba;
using titleart::TextMask;

namespace {

constexpr float kPi = 3.14159265f;
// Appended straight to the font folder, hence the leading slash.
const char* kSansBold = "/dejavu/DejaVuSans-Bold.ttf";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Alpha is interpolated along with the colour. The weight is not clamped here, so callers keep it
// within 0 to 1.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Coverage of a shape by 4 x 4 samples a pixel.
template <class Inside>
float Coverage(int x, int y, const Inside& inside) {
  // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way. With 8 of the 16 inside the
  // result is 0.5, and an edge has steps of 1/16.
  int n = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) n += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f);
  return n / 16.0f;
}

// Whether a point lies inside the five-pointed star centred at (cx, cy).
bool InStar(float x, float y, float cx, float cy, float outer, float inner) {
  float px[10], py[10];
  // Vertices alternate between the outer and inner radius every 36 degrees. The first is at -90
  // degrees, which points up because y grows downward.
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + i * kPi / 5;
    const float r = i % 2 ? inner : outer;
    px[i] = cx + r * std::cos(a), py[i] = cy + r * std::sin(a);
  }
  bool in = false;
  // Even-odd test: each edge crossed to the right of the point flips the answer. Comparing both
  // ends with the same strict test skips horizontal edges, which would divide by zero, and counts
  // a shared vertex once.
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
  return in;
}

// Centred white (or given colour) text over the canvas at a height.
void Letters(Canvas& c, const std::string& fontDir, const std::string& text, int pixelSize, float cy,
             const Rgba& colour, const Rgba& outline) {
  TextMask m;
  if (!titleart::RenderText(fontDir + kSansBold, pixelSize, text, 0, &m)) return;
  // Finds the box of the visible ink, so the text is centred by what shows and not by the mask's
  // margins. If maxX stays at -1 there was no ink and nothing is drawn.
  int minX = m.width, maxX = -1, minY = m.height, maxY = -1;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.at(x, y) > 0.1f)
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
  if (maxX < 0) return;
  // The offset takes the ink's own start into account. On a canvas 100 wide, ink in columns 3 to
  // 22 is 20 wide, so ox = 40 - 3 = 37 and the ink lands in columns 40 to 59.
  const int ox = (c.width - (maxX - minX + 1)) / 2 - minX,
            oy = static_cast<int>(cy) - (maxY - minY + 1) / 2 - minY;
  const int r = std::max(1, pixelSize / 14);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // The outline is the mask grown by r pixels: the strongest value in the square around the
      // pixel. These coordinates can fall outside the mask, so the loop relies on at() accepting
      // them. The letter is blended afterwards, on top of its outline.
      float o = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) o = std::max(o, m.at(x - ox + dx, y - oy + dy));
      if (o > 0) c.Blend(x, y, outline, o);
      const float a = m.at(x - ox, y - oy);
      if (a > 0) c.Blend(x, y, colour, a);
    }
}

}  // namespace

// A negative level gives a grey star marked N/A, whatever bright says. Levels 0 to 3 index the
// metal table directly, so the caller must not go above 3.
Canvas PaintStar(int level, bool bright, int size, const std::string& fontDir) {
  Canvas c(size, size);
  static const Rgba kMetal[4][2] = {{{0.95f, 0.66f, 0.42f, 1}, {0.55f, 0.3f, 0.12f, 1}},
                                    {{0.97f, 0.97f, 1.0f, 1}, {0.55f, 0.58f, 0.64f, 1}},
                                    {{1.0f, 0.9f, 0.35f, 1}, {0.72f, 0.5f, 0.05f, 1}},
                                    {{0.92f, 1.0f, 1.0f, 1}, {0.5f, 0.7f, 0.78f, 1}}};
  // The centre sits below the middle because the star reaches further up than down. At size 100
  // the top tip is at 53 - 47 = 6, while the lower tips end near 53 + 47 * 0.81 = 91.
  const float cx = size / 2.0f, cy = size * 0.53f, outer = size * 0.47f, inner = size * 0.2f;
  Rgba top{0.45f, 0.45f, 0.45f, 0.8f}, bottom{0.22f, 0.22f, 0.22f, 0.8f};
  if (level >= 0) {
    top = kMetal[level][0], bottom = kMetal[level][1];
    // A star that is not bright keeps about a quarter of its metal, so the levels stay
    // distinguishable. For level 0 the top's red becomes 0.95 * 0.28 + 0.08 * 0.72, about 0.32.
    if (!bright)
      top = Mix(top, Rgba{0.08f, 0.08f, 0.1f, 1}, 0.72f),
      bottom = Mix(bottom, Rgba{0.05f, 0.05f, 0.06f, 1}, 0.75f);
  }
  const Rgba rim = level >= 0 && bright ? Rgba{0.25f, 0.15f, 0.02f, 1} : Rgba{0.1f, 0.1f, 0.1f, 0.9f};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float edge =
          Coverage(x, y, [&](float px, float py) { return InStar(px, py, cx, cy, outer, inner); });
      if (edge <= 0) continue;
      // The same star at nine tenths of the size, so the rim colour stays visible around it.
      const float body = Coverage(
          x, y, [&](float px, float py) { return InStar(px, py, cx, cy, outer * 0.9f, inner * 0.9f); });
      c.Blend(x, y, rim, edge);
      // Lit from the upper left.
      const float t = Clamp01((y - (cy - outer)) / (2 * outer) * 0.8f + (x - cx) / (4 * outer));
      // At the star's centre t is 0.4, so the body there is still nearer the top colour than the
      // bottom one.
      c.Blend(x, y, Mix(top, bottom, t), body);
    }
  if (level < 0) Letters(c, fontDir, "N/A", size / 4, cy, Rgba{0.85f, 0.85f, 0.85f, 1}, Rgba{0, 0, 0, 0.8f});
  return c;
}

// Draws a shaded ball with its number on a pale spot. The kind indexes both tables without a check
// and must be 0 to 4.
Canvas PaintDiscipline(int kind, int size, const std::string& fontDir) {
  Canvas c(size, size);
  static const Rgba kColour[5] = {{0.98f, 0.8f, 0.1f, 1},
                                  {0.15f, 0.35f, 0.9f, 1},
                                  {0.8f, 0.08f, 0.06f, 1},
                                  {0.06f, 0.06f, 0.06f, 1},
                                  {0.45f, 0.12f, 0.55f, 1}};
  static const char* const kNumber[5] = {"9", "10", "", "8", "14.1"};
  const float cx = size / 2.0f, cy = size / 2.0f, r = size * 0.46f;
  const bool striped = kind == 0 || kind == 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float a = Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) < r; });
      if (a <= 0) continue;
      Rgba base = kColour[kind];
      // The coloured band reaches half a radius above and below the centre, 23 pixels each way at
      // size 100. It is decided once for the whole pixel, so its edge is not softened as the
      // ball's outline is.
      if (striped && std::fabs(y + 0.5f - cy) > r * 0.5f) base = Rgba{0.96f, 0.95f, 0.9f, 1};
      // A sphere lit from the upper left, with a highlight.
      const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
      const float shade = Clamp01(1.0f - 0.55f * std::hypot(dx + 0.35f, dy + 0.4f));
      // The 0.35 floor keeps the far side from going black. At the ball's centre shade is about
      // 0.71, which gives 0.81 of the base colour.
      Rgba px = Mix(Rgba{0, 0, 0, 1}, base, 0.35f + 0.65f * shade);
      // The factor of 4 ends the highlight a quarter of a radius from its own centre.
      const float hi = Clamp01(1.0f - std::hypot(dx + 0.4f, dy + 0.45f) * 4.0f);
      px = Mix(px, Rgba{1, 1, 1, 1}, hi * 0.8f);
      c.Blend(x, y, px, a);
    }
  // Kind 2 has an empty number and stays a plain ball without a spot.
  if (kNumber[kind][0]) {
    const float spot = r * (kind == 4 ? 0.62f : 0.5f);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float a =
            Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) < spot; });
        if (a > 0) c.Blend(x, y, Rgba{0.97f, 0.96f, 0.92f, 1}, a);
      }
    // Longer numbers get smaller type to fit the spot. At size 100, "9" gets 23 * 1.2 = 27 pixels,
    // "10" gets 21, and "14.1" also gets 21 thanks to its wider spot.
    const int textSize = static_cast<int>(spot * (kind == 4                               ? 0.75f
                                                  : std::string(kNumber[kind]).size() > 1 ? 0.95f
                                                                                          : 1.2f));
    Letters(c, fontDir, kNumber[kind], textSize, cy, Rgba{0.05f, 0.05f, 0.05f, 1},
            Rgba{0.05f, 0.05f, 0.05f, 0});
  }
  return c;
}

Canvas PaintMultiplier(int target, int size, const std::string& fontDir) {
  Canvas c(size, size);
  const float cx = size / 2.0f, cy = size / 2.0f, r = size * 0.46f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float outer =
          Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) < r; });
      if (outer <= 0) continue;
      const float inner =
          Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) < r * 0.84f; });
      // The rim colour fills the whole disc, and the green face at 0.84 of the radius covers all
      // but a ring of it.
      c.Blend(x, y, Rgba{0.45f, 0.3f, 0.02f, 1}, outer);
      const float t = Clamp01((y + 0.5f - (cy - r)) / (2 * r));
      c.Blend(x, y, Mix(Rgba{0.2f, 0.6f, 0.25f, 1}, Rgba{0.05f, 0.3f, 0.1f, 1}, t), inner);
    }
  const std::string text = "x" + std::to_string(target);
  // The length includes the "x". At size 100, a target of 5 gives type of 39 pixels, 100 gives 32
  // and 1000 gives 25.
  const int textSize = static_cast<int>(r * (text.size() <= 3 ? 0.85f : text.size() == 4 ? 0.7f : 0.55f));
  Letters(c, fontDir, text, textSize, cy, Rgba{1, 0.95f, 0.6f, 1}, Rgba{0, 0, 0, 0.85f});
  return c;
}

Canvas PaintFrame(int width, int height, float radius, const Rgba& fill, const Rgba& rim) {
  Canvas c(width, height);
  // A rounded rectangle shrunk by inset. Along the straight parts qx and qy are both 0 and the
  // point is inside; in a corner they measure the distance from the arc's centre. Inset and rr
  // change together, so that centre stays put until the inset exceeds the radius: with width 100
  // and radius 10 it is 40 from the middle for insets 0 and 2 alike.
  auto inside = [&](float px, float py, float inset) {
    const float rr = std::max(radius - inset, 0.0f);
    const float qx = std::max(std::fabs(px - width / 2.0f) - (width / 2.0f - inset - rr), 0.0f);
    const float qy = std::max(std::fabs(py - height / 2.0f) - (height / 2.0f - inset - rr), 0.0f);
    return std::hypot(qx, qy) <= rr;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Pixels this far from the edges lie wholly inside both shapes, so the 32 samples are
      // skipped. The margin of 2 matches the inset of the inner shape; a wider rim would need a
      // wider margin.
      const bool deep = x > radius + 2 && x < width - radius - 2 && y > radius + 2 && y < height - radius - 2;
      const float outer = deep ? 1.0f : Coverage(x, y, [&](float px, float py) { return inside(px, py, 0); });
      if (outer <= 0) continue;
      const float inner = deep ? 1.0f : Coverage(x, y, [&](float px, float py) { return inside(px, py, 2); });
      c.Blend(x, y, rim, outer);
      const float t = Clamp01(static_cast<float>(y) / height);
      Rgba f = fill;
      f.r *= 1.15f - 0.3f * t, f.g *= 1.15f - 0.3f * t, f.b *= 1.15f - 0.3f * t;
      // Mixing replaces what the rim left instead of layering over it, alpha included. A fill of
      // alpha 0.75 therefore ends at 0.75 in the interior, even though the rim was blended there
      // first.
      c.at(x, y) = Mix(c.at(x, y), f, inner);
    }
  return c;
}

// A corner radius of half the height makes the ends full half circles.
Canvas PaintGemLabel(int width, int height, bool green) {
  Canvas c = PaintFrame(width, height, height / 2.0f, Rgba{0.08f, 0.08f, 0.12f, 0.75f},
                        Rgba{0.6f, 0.6f, 0.7f, 0.8f});
  const Rgba gem = green ? Rgba{0.2f, 0.85f, 0.35f, 1} : Rgba{0.62f, 0.25f, 0.85f, 1};
  const float cx = height / 2.0f + 2, cy = height / 2.0f, r = height * 0.32f;
  // The gem reaches to 0.916 * height + 2 at most, so columns from height + 4 on need no test.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < height + 4 && x < width; ++x) {
      // Summing the two distances gives a diamond standing on its point.
      const float a = Coverage(
          x, y, [&](float px, float py) { return std::fabs(px - cx) + std::fabs(py - cy) < r * 1.3f; });
      if (a <= 0) continue;
      const float lit =
          Clamp01(1.0f - std::hypot(x + 0.5f - cx + r * 0.3f, y + 0.5f - cy + r * 0.3f) / (1.6f * r));
      c.Blend(x, y, Mix(gem, Rgba{1, 1, 1, 1}, lit * 0.6f), a);
    }
  return c;
}

Canvas PaintRowStrip(int width, int height, const Rgba& colour) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y) {
    // A lit top edge and a darker foot, fading out over the right half.
    const float v = static_cast<float>(y) / std::max(height - 1, 1);
    // The colour runs from 1.15 of its value at the top to 0.7 at the foot, hence the clamping
    // below.
    const float shade = 1.15f - 0.45f * v;
    for (int x = 0; x < width; ++x) {
      const float u = static_cast<float>(x) / std::max(width - 1, 1);
      // Alpha stays full over about the first 31 percent of the width, is 0.75 of the colour's own
      // at the middle and still a tenth of it at the right edge.
      const float a = colour.a * Clamp01(1.4f - 1.3f * u);
      c.at(x, y) = Rgba{Clamp01(colour.r * shade), Clamp01(colour.g * shade), Clamp01(colour.b * shade), a};
    }
  }
  return c;
}

Canvas PaintTourIcon(int tour, int size, const std::string& fontDir) {
  Canvas c(size, size);
  static const Rgba kColour[4] = {
      {0.72f, 0.45f, 0.22f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.9f, 0.72f, 0.15f, 1}, {0.35f, 0.7f, 0.85f, 1}};
  static const char* const kName[4] = {"LOCAL", "REGIONAL", "NATIONAL", "WORLD"};
  // A tour outside 0 to 3 is drawn as the nearest one, which also keeps the table lookups in
  // range.
  tour = std::clamp(tour, 0, 3);
  const float cx = size / 2.0f, cy = size / 2.0f, r = size * 0.47f;
  const Rgba base = kColour[tour];
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float outer =
          Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) < r; });
      if (outer <= 0) continue;
      const float inner =
          Coverage(x, y, [&](float px, float py) { return std::hypot(px - cx, py - cy) < r * 0.86f; });
      const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
      const float lit = Clamp01(1.0f - 0.5f * std::hypot(dx + 0.4f, dy + 0.45f));
      c.Blend(x, y, Mix(Rgba{0.1f, 0.07f, 0.03f, 1}, base, 0.5f + 0.5f * lit), outer);
      c.Blend(x, y, Mix(Rgba{0.03f, 0.05f, 0.09f, 1}, Rgba{0.1f, 0.16f, 0.26f, 1}, lit), inner);
    }
  // One star a level, in a row across the upper half.
  const int stars = tour + 1;
  // Three or four stars are drawn smaller so the row fits the face. At size 100, four stars reach
  // about 38 from the centre, and the face is about 39 wide to each side at that height.
  const float starR = size * (stars > 2 ? 0.085f : 0.11f), gap = starR * 2.3f;
  const float sy = cy - size * 0.1f;
  for (int i = 0; i < stars; ++i) {
    // Centres the row for odd and even counts: two stars sit at -0.5 and +0.5 gaps, three at -1, 0
    // and +1.
    const float sx = cx + (i - (stars - 1) / 2.0f) * gap;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float a =
            Coverage(x, y, [&](float px, float py) { return InStar(px, py, sx, sy, starR, starR * 0.42f); });
        if (a > 0) c.Blend(x, y, base, a);
      }
  }
  // The two longer names get size / 8 and the shorter ones size / 6, never under 8 pixels. At size
  // 96 that is 12 and 16.
  Letters(c, fontDir, kName[tour], std::max(8, size / (tour == 1 || tour == 2 ? 8 : 6)), cy + size * 0.2f,
          Rgba{0.95f, 0.95f, 0.9f, 1}, Rgba{0, 0, 0, 0.8f});
  return c;
}

Canvas PaintTrophy(int size) {
  Canvas c(size, size);
  const Rgba lightGold{1.0f, 0.88f, 0.4f, 1}, darkGold{0.62f, 0.42f, 0.05f, 1};
  const float s = static_cast<float>(size);
  const float cx = s / 2;
  // The cup's half width at a height (0 top .. 1 bottom of the cup).
  auto cupHalf = [&](float t) { return s * (0.3f - 0.22f * t * t); };
  auto inside = [&](float px, float py) {
    const float top = s * 0.1f, cupBottom = s * 0.55f;
    if (py >= top && py <= cupBottom) {
      const float t = (py - top) / (cupBottom - top);
      if (std::fabs(px - cx) <= cupHalf(t)) return true;
      // The handles: rings beside the cup's upper half.
      for (int side : {-1, 1}) {
        // The last test in the ring check cuts off the part nearer the cup's axis, leaving an open
        // loop that joins the wall.
        const float hx = cx + side * s * 0.3f, hy = top + s * 0.14f;
        const float d = std::hypot(px - hx, py - hy);
        if (d < s * 0.12f && d > s * 0.075f && (px - cx) * side > s * 0.22f) return true;
      }
    }
    // Each part starts just past the height where the one above ends, so they meet without a gap
    // or an overlap.
    if (py > cupBottom && py <= s * 0.72f && std::fabs(px - cx) <= s * 0.05f) return true;  // stem
    if (py > s * 0.72f && py <= s * 0.78f && std::fabs(px - cx) <= s * 0.16f) return true;  // collar
    if (py > s * 0.78f && py <= s * 0.92f && std::fabs(px - cx) <= s * 0.24f) return true;  // plinth
    return false;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float a = Coverage(x, y, inside);
      if (a <= 0) continue;
      // Lit from the left: bright along the left of each part, darker to the right.
      const float t = Clamp01((x + 0.5f - (cx - s * 0.3f)) / (s * 0.6f));
      Rgba px = Mix(lightGold, darkGold, t);
      // The plinth takes brown in place of gold but keeps the same left-to-right shading.
      if (y > s * 0.78f) px = Mix(Rgba{0.28f, 0.16f, 0.08f, 1}, Rgba{0.12f, 0.07f, 0.03f, 1}, t);
      c.Blend(x, y, px, a);
    }
  return c;
}

Canvas PaintProgressBar(int width, int height) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y) {
    // The lower limit of 1 avoids dividing by zero for a bar one pixel high, which then gets the
    // top colour.
    const float t = static_cast<float>(y) / std::max(height - 1, 1);
    const Rgba colour = Mix(Rgba{0.55f, 0.95f, 0.45f, 1}, Rgba{0.1f, 0.5f, 0.12f, 1}, t);
    for (int x = 0; x < width; ++x) c.at(x, y) = colour;
  }
  return c;
}

}  // namespace protourscreenart
