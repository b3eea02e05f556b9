/*
 * Paints the cue cursor by sampling and packs pixel arrays into TGA files. PaintCueCursor measures
 * each sample's distance to the cue's axis, picks a colour from its position along it, and
 * averages the samples into straight-alpha pixels, top row first. EncodeTga takes that row order
 * for pictures of other sizes too and flips it for the file.
 */
#include "content/tools/cursor/CursorPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cursorpaint {

namespace {

struct Colour {
  float r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The edges must differ, since their difference is the divisor. Halfway between them the result is
// 0.5.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::vector<uint8_t> PaintCueCursor() {
  std::vector<uint8_t> px((size_t)kSize * kSize * 4, 0);
  // The cue runs from its tip on the hot spot down to the lower right.
  const float x0 = kHotSpot, y0 = kHotSpot, x1 = 30.5f, y1 = 30.5f;
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  const Colour chalk{0.25f, 0.45f, 0.95f}, ferrule{0.96f, 0.94f, 0.86f}, maple{0.93f, 0.78f, 0.52f},
      ebony{0.30f, 0.16f, 0.08f}, outline{0.05f, 0.05f, 0.05f};
  constexpr int kSamples = 4;  // per axis, for smooth edges
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float coverR = 0, coverG = 0, coverB = 0, alpha = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px_ = x + (sx + 0.5f) / kSamples, py_ = y + (sy + 0.5f) / kSamples;
          // Projects the sample onto the axis: 0 at the hot spot, 1 at the butt. Clamping it below
          // makes distances past either end count from the end point, which rounds both ends.
          float t = ((px_ - x0) * dx + (py_ - y0) * dy) / len2;
          const float tc = std::clamp(t, 0.0f, 1.0f);
          const float cx = x0 + dx * tc, cy = y0 + dy * tc;
          const float d = std::hypot(px_ - cx, py_ - cy);
          const float radius = 1.3f + 1.6f * tc;  // tapers to the tip
          Colour c;
          if (tc < 0.07f)
            c = chalk;
          else if (tc < 0.14f)
            c = ferrule;
          else if (tc < 0.62f)
            c = Mix(maple, Mix(maple, ebony, 0.25f), (tc - 0.14f) / 0.48f);
          else
            c = Mix(ebony, Mix(ebony, maple, 0.3f), (tc - 0.62f) / 0.38f);
          // A highlight along the upper edge gives the shaft its roundness.
          const float side = ((px_ - cx) * -dy + (py_ - cy) * dx) / std::sqrt(len2);
          c = Mix(c, {1, 1, 1}, std::max(0.0f, -side / radius) * 0.35f);
          // The body fades out by radius + 0.4 while the border stays full until radius + 0.6, so
          // a dark rim surrounds the cue without a gap.
          const float inside = 1.0f - Smooth(radius - 0.4f, radius + 0.4f, d);
          const float border = 1.0f - Smooth(radius + 0.6f, radius + 1.4f, d);
          const float a = std::max(inside, border);
          if (a <= 0) continue;
          const Colour shown = Mix(outline, c, a > 0 ? inside / a : 0);
          // Colours are weighted by coverage and later divided by the summed alpha, so empty
          // samples do not darken edge pixels. With 8 of 16 samples fully covered, alpha is 128
          // and the colour stays undimmed.
          coverR += shown.r * a, coverG += shown.g * a, coverB += shown.b * a;
          alpha += a;
        }
      const float n = (float)(kSamples * kSamples);
      if (alpha <= 0) continue;
      uint8_t* p = &px[((size_t)y * kSize + x) * 4];
      p[0] = (uint8_t)std::lround(255.0f * coverB / alpha);
      p[1] = (uint8_t)std::lround(255.0f * coverG / alpha);
      p[2] = (uint8_t)std::lround(255.0f * coverR / alpha);
      p[3] = (uint8_t)std::lround(255.0f * alpha / n);
    }
  return px;
}

std::vector<uint8_t> EncodeTga(const std::vector<uint8_t>& bgra, int width, int height) {
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  // Sizes are stored low byte first: a width of 300 becomes 44, then 1.
  f[12] = (uint8_t)width, f[13] = (uint8_t)(width >> 8);
  f[14] = (uint8_t)height, f[15] = (uint8_t)(height >> 8);
  f[16] = 32;
  f[17] = 8;  // eight alpha bits, origin at the bottom left
  // The buffer must hold width * height * 4 bytes, as rows are copied unchecked.
  for (int y = height - 1; y >= 0; --y)
    f.insert(f.end(), bgra.begin() + (ptrdiff_t)y * width * 4, bgra.begin() + (ptrdiff_t)(y + 1) * width * 4);
  return f;
}

}  // namespace cursorpaint
