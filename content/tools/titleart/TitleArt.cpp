/*
 * Paints the title strips, logo, header band, buttons and hall backgrounds as floating-point RGBA
 * canvases and turns them into TGA file bytes. AllArt drives it: it picks names, sizes, styles and
 * seeds, calls the Paint functions, and collects each encoded result beside its file name. Shapes
 * are drawn by turning a distance from the edge into pixel coverage, and letters by turning
 * FreeType glyphs into a coverage mask that is then coloured. Drawing is back to front, so the
 * order of calls decides what covers what. Variation in the halls comes from a seeded hash, so the
 * same seed and style give the same picture.
 */
#include "content/tools/titleart/TitleArt.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace titleart {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends. The two edges must differ, because
// their difference is the divisor. Smooth(0, 0.18, 0.09) has t = 0.5 and gives 0.5.
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Blends all four channels, alpha included, and does not clamp t, so callers keep t within 0 to 1.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Leaves alpha alone. A factor above 1 can push a channel past 1; that is tolerated because Bgra
// clamps when the bytes are made.
Rgba Scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba Opaque(float r, float g, float b) { return {r, g, b, 1}; }

// A small deterministic hash for grain and wood figure.
float Hash(uint32_t x, uint32_t y, uint32_t seed) {
  // The arithmetic is unsigned so that overflow wraps in a defined way and gives the same value on
  // each platform.
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 16 bits, so the result can be exactly 0 and exactly 1.
  return (float)((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Signed distance to a convex polygon given counter-clockwise or clockwise.
struct Poly {
  // Room for eight corners; only the first n are set and read.
  float x[8], y[8];
  int n = 0;
  // Takes the largest of the distances to the edge lines: negative inside, 0 on the edge, positive
  // outside. Beyond a corner this is less than the true distance, which keeps corners sharp when
  // the value is used as coverage.
  float Distance(float px, float py) const {
    float area = 0;
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      area += x[i] * y[j] - x[j] * y[i];
    }
    // The sign of the shoelace sum tells the winding, so the normals below point outwards either
    // way round. For the square (0,0), (10,0), (10,10), (0,10) the sum is 200 and s is 1; the
    // first edge then has normal (0,-1), and the point (5,-2) comes out at distance 2, outside.
    const float s = area > 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const float ex = x[j] - x[i], ey = y[j] - y[i];
      const float len = std::sqrt(ex * ex + ey * ey);
      // A repeated corner makes an edge of no length; skipping it avoids dividing by zero.
      if (len <= 0) continue;
      // Outward normal for the winding.
      const float nx = s * ey / len, ny = -s * ex / len;
      d = std::max(d, (px - x[i]) * nx + (py - y[i]) * ny);
    }
    return d;
  }
};
Poly Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  Poly p;
  p.n = 4;
  p.x[0] = x0, p.y[0] = y0, p.x[1] = x1, p.y[1] = y1, p.x[2] = x2, p.y[2] = y2, p.x[3] = x3, p.y[3] = y3;
  return p;
}

// Visits just the polygon's bounding box, widened for the soft edge and clipped to the canvas, so
// shapes may hang over the picture's sides.
void FillPoly(Canvas& c, const Poly& p, const Rgba& colour, float opacity = 1.0f) {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (int i = 0; i < p.n; ++i)
    minX = std::min(minX, p.x[i]), maxX = std::max(maxX, p.x[i]), minY = std::min(minY, p.y[i]),
    maxY = std::max(maxY, p.y[i]);
  for (int y = std::max(0, (int)minY - 1); y <= std::min(c.height - 1, (int)maxY + 1); ++y)
    for (int x = std::max(0, (int)minX - 1); x <= std::min(c.width - 1, (int)maxX + 1); ++x) {
      // Measures from the pixel's centre. Coverage falls from 1 at half a pixel inside the edge to
      // 0 at half a pixel outside, which smooths the outline.
      const float cover = Clamp01(0.5f - p.Distance(x + 0.5f, y + 0.5f));
      if (cover > 0) c.Blend(x, y, colour, cover * opacity);
    }
}

void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Rgba& colour,
                 float opacity = 1.0f) {
  for (int y = std::max(0, (int)(cy - ry) - 1); y <= std::min(c.height - 1, (int)(cy + ry) + 1); ++y)
    for (int x = std::max(0, (int)(cx - rx) - 1); x <= std::min(c.width - 1, (int)(cx + rx) + 1); ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      // Turns the normalised radius back into pixels using the smaller radius. This is exact for a
      // circle; on a flat ellipse the edge is softer towards the ends of the long axis. Both radii
      // must be above zero.
      const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
      const float cover = Clamp01(0.5f - d);
      if (cover > 0) c.Blend(x, y, colour, cover * opacity);
    }
}

// Light added in a soft ellipse (the glow of a lamp, a pool of light).
void Glow(Canvas& c, float cx, float cy, float rx, float ry, const Rgba& colour, float strength) {
  // The loops are clipped to the canvas because the pixels are written directly instead of through
  // Blend, which has its own bounds check.
  for (int y = std::max(0, (int)(cy - ry)); y < std::min(c.height, (int)(cy + ry) + 1); ++y)
    for (int x = std::max(0, (int)(cx - rx)); x < std::min(c.width, (int)(cx + rx) + 1); ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float f = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
      // Squaring the falloff lets the light die away without a visible rim. Halfway out, f is 0.75
      // and the light is 0.56 of full strength. Only colour is raised, never alpha.
      const float k = strength * f * f;
      Rgba& p = c.at(x, y);
      p.r = std::min(1.0f, p.r + colour.r * k);
      p.g = std::min(1.0f, p.g + colour.g * k);
      p.b = std::min(1.0f, p.b + colour.b * k);
    }
}

// Averages along rows first and then along columns, which equals a square average at far less
// cost. The cost still grows with the radius, since each window is summed afresh.
void BoxBlur(Canvas& c, int radius) {
  if (radius <= 0) return;
  std::vector<Rgba> tmp(c.px.size());
  for (int pass = 0; pass < 2; ++pass) {
    const bool horizontal = pass == 0;
    const int n = horizontal ? c.width : c.height, lines = horizontal ? c.height : c.width;
    for (int l = 0; l < lines; ++l) {
      for (int i = 0; i < n; ++i) {
        Rgba sum{};
        int count = 0;
        for (int k = -radius; k <= radius; ++k) {
          // Repeats the border pixel beyond the edge, so the picture's sides do not darken.
          // BlurMask treats its border the other way.
          const int j = std::clamp(i + k, 0, n - 1);
          const Rgba& p = horizontal ? c.at(j, l) : c.at(l, j);
          sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
          ++count;
        }
        // In the second pass i runs down a column and l picks the column, so the two swap places
        // in the index.
        tmp[horizontal ? (size_t)l * c.width + i : (size_t)i * c.width + l] =
            Rgba{sum.r / count, sum.g / count, sum.b / count, sum.a / count};
      }
    }
    // The first swap makes the row result the input of the column pass; the second leaves the
    // finished picture in c.
    c.px.swap(tmp);
  }
}

// The same two-pass average for a single coverage channel, returned as a new vector with the input
// untouched.
std::vector<float> BlurMask(const std::vector<float>& m, int w, int h, int radius) {
  std::vector<float> a = m, b(m.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        int n = 0;
        for (int k = -radius; k <= radius; ++k) {
          const int xx = pass == 0 ? x + k : x, yy = pass == 0 ? y : y + k;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) {
            // Pixels outside the mask count as zero but still add to the divisor, so the result
            // fades out towards the mask's border instead of ending in a hard line.
            ++n;
            continue;
          }
          s += a[(size_t)yy * w + xx];
          ++n;
        }
        b[(size_t)y * w + x] = s / n;
      }
    a.swap(b);
  }
  return a;
}

// The box of a mask's ink (coverage above 0.1), for centring letters on their marks.
void InkBounds(const TextMask& m, int* minX, int* maxX, int* minY, int* maxY) {
  *minX = m.width, *maxX = 0, *minY = m.height, *maxY = 0;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.at(x, y) > 0.1f)
        *minX = std::min(*minX, x), *maxX = std::max(*maxX, x), *minY = std::min(*minY, y),
        *maxY = std::max(*maxY, y);
}

// These begin with a slash because they are appended straight to the font directory.
const char* kSerifBold = "/liberation/LiberationSerif-Bold.ttf";
const char* kSansBold = "/dejavu/DejaVuSans-Bold.ttf";

// Letters in a picture: shadow, outline, then a vertical gradient fill.
void DrawLetters(Canvas& c, const TextMask& m, int ox, int oy, const Rgba& top, const Rgba& bottom,
                 const Rgba& outline, float outlineWidth, float shadow) {
  const int w = m.width, h = m.height;
  // Outline: the mask dilated by a disc.
  std::vector<float> dil((size_t)w * h, 0.0f);
  // Search radius in whole pixels. The loops below ask the mask for pixels up to this far outside
  // its box, so its lookup must accept such coordinates.
  const int r = (int)std::ceil(outlineWidth);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const float d = std::sqrt((float)(dx * dx + dy * dy));
          if (d > outlineWidth + 0.5f) continue;
          // Keeps the strongest coverage within reach, weighted by a soft disc edge. With a width
          // of 1.5, a neighbour at distance 1 counts fully, a diagonal one at 1.41 counts about
          // 0.59, and one at 2 counts nothing.
          v = std::max(v, m.at(x + dx, y + dy) * Clamp01(outlineWidth + 0.5f - d));
        }
      dil[(size_t)y * w + x] = v;
    }
  if (shadow > 0) {
    const std::vector<float> soft = BlurMask(dil, w, h, 3);
    // The shadow falls down and to the right in proportion to the mask's height, padding included:
    // a height of 100 gives an offset of 7. The added 1 keeps it visible on tiny text.
    const int sx = (int)std::round(h * 0.06f) + 1, sy = sx;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = ox + x + sx, py = oy + y + sy;
        if (px < 0 || py < 0 || px >= c.width || py >= c.height) continue;
        c.Blend(px, py, Opaque(0, 0, 0), soft[(size_t)y * w + x] * shadow);
      }
  }
  // Runs after the whole shadow is down, so no part of the shadow can darken a letter. Each target
  // pixel is visited once here, so laying outline and fill together gives the same result as two
  // passes.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int px = ox + x, py = oy + y;
      if (px < 0 || py < 0 || px >= c.width || py >= c.height) continue;
      c.Blend(px, py, outline, dil[(size_t)y * w + x]);
      const float a = m.at(x, y);
      if (a <= 0) continue;
      // Measured over the padded mask, not the letters themselves. The lower limit of 1 avoids
      // dividing by zero on a mask one row high.
      const float t = (float)y / std::max(1, h - 1);
      // Gold: bright band a third of the way down, darker at the foot.
      Rgba fill = Mix(top, bottom, Smooth(0.0f, 1.0f, t));
      // The highlight is strongest, 0.35, at t = 0.3 and reaches zero a sixth of the height above
      // and below that.
      fill = Mix(fill, Opaque(1, 1, 0.92f), 0.35f * std::max(0.0f, 1.0f - std::fabs(t - 0.3f) * 6));
      c.Blend(px, py, fill, a);
    }
}

}  // namespace

// Lays a colour over the pixel with alpha kept separate from colour (not premultiplied). The
// strength is a times the colour's own alpha, and pixels outside the canvas are ignored, so
// painters need not clip.
void Canvas::Blend(int x, int y, const Rgba& c, float a) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  a = Clamp01(a * c.a);
  if (a <= 0) return;
  Rgba& d = at(x, y);
  // Half-strength paint over a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75. Dividing by this
  // below recovers the plain colour; where the pixel was fully transparent its old colour drops
  // out entirely.
  const float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

// Converts to bytes in blue, green, red, alpha order, which is how TGA stores them. Clamping first
// matters because scaled colours may lie above 1.
std::vector<uint8_t> Canvas::Bgra() const {
  std::vector<uint8_t> out(px.size() * 4);
  for (size_t i = 0; i < px.size(); ++i) {
    out[i * 4 + 0] = (uint8_t)std::lround(Clamp01(px[i].b) * 255);
    out[i * 4 + 1] = (uint8_t)std::lround(Clamp01(px[i].g) * 255);
    out[i * 4 + 2] = (uint8_t)std::lround(Clamp01(px[i].r) * 255);
    out[i * 4 + 3] = (uint8_t)std::lround(Clamp01(px[i].a) * 255);
  }
  return out;
}

// Works in two passes over the text: the first places the glyphs along the line and finds the
// size, the second renders them into the mask. Returns false if FreeType cannot start or the font
// cannot be opened, and the mask is then left as it was.
bool RenderText(const std::string& fontFile, int pixelSize, const std::string& text, float tracking,
                TextMask* out) {
  FT_Library lib = nullptr;
  // FreeType calls return zero on success, so a non-zero result is the failure branch here and
  // below.
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontFile.c_str(), 0, &face)) {
    std::fprintf(stderr, "titleart: cannot read the face %s\n", fontFile.c_str());
    FT_Done_FreeType(lib);
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixelSize);
  // FreeType metrics are in 64ths of a pixel, hence the shift by 6.
  const int ascent = (int)(face->size->metrics.ascender >> 6);
  // The descender is negative below the baseline, so it is negated to get a depth.
  const int descent = (int)(-face->size->metrics.descender >> 6);
  // Measure, then draw.
  struct Glyph {
    int x;
    FT_UInt index;
  };
  std::vector<Glyph> glyphs;
  float pen = 0;
  FT_UInt previous = 0;
  // Each byte is looked up as one character code, so text is Latin-1, not UTF-8. The unsigned type
  // keeps bytes above 127 from turning negative.
  for (unsigned char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // Index 0 means a missing glyph, and also stands for the start of the text; neither is kerned.
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
      pen += (float)(k.x >> 6);
    }
    // Recorded after kerning but before the advance, so it is where this glyph starts.
    glyphs.push_back({(int)std::lround(pen), index});
    // A glyph that fails to load takes no room. Tracking is added after the last glyph too.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
      pen += (float)(face->glyph->advance.x >> 6) + tracking;
    previous = index;
  }
  // The margin leaves room for the outline and shadow that DrawLetters adds, and for glyphs that
  // overhang their cell. At size 46 it is 15 pixels on each side.
  const int pad = pixelSize / 4 + 4;
  out->width = (int)std::ceil(pen) + 2 * pad;
  out->height = ascent + descent + 2 * pad;
  out->alpha.assign((size_t)out->width * out->height, 0.0f);
  for (const Glyph& g : glyphs) {
    // A glyph that cannot be rendered leaves a gap instead of failing the whole text.
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER)) continue;
    const FT_Bitmap& b = face->glyph->bitmap;
    // The baseline lies at pad + ascent; bitmap_top is the height of the bitmap's first row above
    // it.
    const int left = pad + g.x + face->glyph->bitmap_left, top = pad + ascent - face->glyph->bitmap_top;
    for (unsigned y = 0; y < b.rows; ++y)
      for (unsigned x = 0; x < b.width; ++x) {
        const int px = left + (int)x, py = top + (int)y;
        if (px < 0 || py < 0 || px >= out->width || py >= out->height) continue;
        float& a = out->alpha[(size_t)py * out->width + px];
        // Takes the larger value so that where neighbouring glyph boxes overlap, the empty part of
        // one does not erase the other. Rows are stepped by pitch, which may be wider than the
        // bitmap.
        a = std::max(a, b.buffer[y * b.pitch + x] / 255.0f);
      }
  }
  // The face belongs to the library, so it is released first.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return true;
}

Canvas PaintTitle(const std::string& fontDir, const std::string& words, int width, int height) {
  Canvas c(width, height);
  TextMask m;
  // For a 60-pixel strip this starts at 46.
  int size = (int)(height * 0.78f);
  // Shrink until the words fit the width.
  for (; size > 8; size -= 2) {
    // If the font cannot be read, the canvas goes back without any letters.
    if (!RenderText(fontDir + kSerifBold, size, words, size * 0.04f, &m)) return c;
    // The mask may be taller than the strip by half the letter size, because much of its height is
    // empty margin: at size 46 the limit for a 60-pixel strip is 83.
    if (m.width <= width && m.height <= height + size / 2) break;
  }
  // Aligned to the right edge. Either offset may be negative, and DrawLetters skips whatever falls
  // outside.
  const int ox = width - m.width, oy = (height - m.height) / 2;
  DrawLetters(c, m, ox, oy, Opaque(1.0f, 0.86f, 0.45f), Opaque(0.72f, 0.45f, 0.12f),
              Opaque(0.12f, 0.07f, 0.02f), std::max(1.5f, size * 0.05f), 0.8f);
  return c;
}

Canvas PaintHeaderBand(int width, int height) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The height must be above 1, since the last row is the divisor.
      const float t = (float)y / (height - 1);
      // Deep green-black glass, fading in from the left where the logo sits.
      const float fade = Smooth(0.0f, 0.18f, (float)x / width);
      Rgba col = Mix(Opaque(0.05f, 0.12f, 0.09f), Opaque(0.01f, 0.03f, 0.02f), t);
      col.a = 0.82f * fade;
      // Stored directly, not blended, so the glass keeps exactly this alpha; the gloss and the
      // rule are then blended over it.
      c.at(x, y) = col;
      // A gloss in the upper half.
      if (t < 0.45f) c.Blend(x, y, Opaque(1, 1, 1), 0.10f * (1 - t / 0.45f) * fade);
      // A thin gold rule along the bottom.
      if (y >= height - 3) c.Blend(x, y, Opaque(0.85f, 0.66f, 0.28f), (y == height - 2 ? 0.9f : 0.4f) * fade);
    }
  return c;
}

namespace {

// A pool ball: a shaded disc, a white spot with its number, highlights.
void PaintBall(Canvas& c, const std::string& fontDir, float cx, float cy, float r, const Rgba& colour,
               const char* number) {
  for (int y = std::max(0, (int)(cy - r) - 1); y <= std::min(c.height - 1, (int)(cy + r) + 1); ++y)
    for (int x = std::max(0, (int)(cx - r) - 1); x <= std::min(c.width - 1, (int)(cx + r) + 1); ++x) {
      // Position on a unit disc, so the shading below does not depend on the ball's size.
      const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
      const float d2 = dx * dx + dy * dy;
      const float cover = Clamp01((1.0f - std::sqrt(d2)) * r + 0.5f);
      if (cover <= 0) continue;
      // Height of the sphere's surface towards the viewer. Half-covered rim pixels can have d2
      // just above 1, so the value is held at zero before the root.
      const float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
      // Light from the upper left.
      const float lambert = std::max(0.0f, -0.45f * dx - 0.55f * dy + 0.7f * nz);
      Rgba col = Scale(colour, 0.25f + 0.85f * lambert);
      // The high power narrows this to a small glint.
      const float spec = std::pow(std::max(0.0f, -0.4f * dx - 0.5f * dy + 0.77f * nz), 40.0f);
      col = Mix(col, Opaque(1, 1, 1), Clamp01(spec));
      col.a = 1;
      c.Blend(x, y, col, cover);
    }
  // A null number gives a plain ball and no font is touched, which is why PaintHall can pass an
  // empty font directory.
  if (number) {
    FillEllipse(c, cx - r * 0.08f, cy - r * 0.1f, r * 0.5f, r * 0.5f, Opaque(0.97f, 0.96f, 0.92f));
    TextMask m;
    if (RenderText(fontDir + kSansBold, (int)(r * 0.62f), number, 0, &m)) {
      int minX, maxX, minY, maxY;
      InkBounds(m, &minX, &maxX, &minY, &maxY);
      // Centres the inked box, not the mask, whose margins and ascent would push the digit off the
      // middle of the spot.
      const int ox = (int)std::lround(cx - r * 0.08f - (minX + maxX) / 2.0f);
      const int oy = (int)std::lround(cy - r * 0.1f - (minY + maxY) / 2.0f);
      for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) c.Blend(ox + x, oy + y, Opaque(0.08f, 0.08f, 0.1f), m.at(x, y));
    }
  }
}

}  // namespace

Canvas PaintLogo(const std::string& fontDir, int width, int height, bool large) {
  Canvas c(width, height);
  const float ballR = height * (large ? 0.36f : 0.40f);
  const float bx = ballR + height * 0.06f, by = large ? height * 0.42f : height * 0.5f;
  // Soft dark plate behind the logo so it reads over any background.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The ellipse reaches a little past the sides, so the plate still tints the middle of each
      // side slightly but has faded out at the corners.
      const float dx = (x - width * 0.5f) / (width * 0.55f), dy = (y - height * 0.5f) / (height * 0.6f);
      const float f = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
      c.Blend(x, y, Opaque(0, 0, 0), 0.45f * f);
    }
  PaintBall(c, fontDir, bx, by, ballR, Opaque(0.1f, 0.2f, 0.75f), "4");
  const float textLeft = bx + ballR + height * 0.05f;
  const int wordH = (int)(large ? height * 0.5f : height * 0.56f);
  TextMask word;
  int size = wordH;
  for (; size > 8; size -= 2) {
    // If the font cannot be read, the logo is returned with just the plate and the ball.
    if (!RenderText(fontDir + kSerifBold, size, "RACKHALL", size * 0.05f, &word)) return c;
    // Only the width is tested; the height follows from the starting size.
    if (textLeft + word.width <= width) break;
  }
  const int wy = (int)(by - word.height * 0.5f - (large ? height * 0.05f : 0));
  // Pulls the word left by an eighth of its size to use up part of the mask's empty left margin,
  // so it sits closer to the ball.
  DrawLetters(c, word, (int)textLeft - size / 8, wy, Opaque(1.0f, 0.88f, 0.5f), Opaque(0.75f, 0.48f, 0.14f),
              Opaque(0.1f, 0.05f, 0.02f), std::max(1.5f, size * 0.05f), 0.85f);
  if (large) {
    TextMask tag;
    // The middle dots are single Latin-1 bytes because RenderText reads one character per byte.
    const std::string line = "POOL  \xB7  BILLIARDS  \xB7  SNOOKER";
    for (int tagSize = (int)(height * 0.12f); tagSize > 6; --tagSize) {
      if (!RenderText(fontDir + kSansBold, tagSize, line, 1.0f, &tag)) break;
      // Shrinks until the tag line's mask is no wider than the word's, so it can be centred
      // beneath it.
      if (tag.width <= word.width) break;
    }
    const int tx = (int)(textLeft - size / 8 + (word.width - tag.width) * 0.5f);
    // Moves the tag line up by a third of its mask height, since both masks carry empty margin
    // between the two lines of ink.
    const int ty = wy + word.height - tag.height / 3;
    for (int y = 0; y < tag.height; ++y)
      for (int x = 0; x < tag.width; ++x) {
        // The shadow falls on a pixel that the scan reaches later, so the letter's own coverage
        // there is laid over it. Scanning in the opposite direction would put shadows on top of
        // letters.
        c.Blend(tx + x + 1, ty + y + 1, Opaque(0, 0, 0), tag.at(x, y) * 0.8f);
        c.Blend(tx + x, ty + y, Opaque(0.92f, 0.95f, 0.9f), tag.at(x, y));
      }
  }
  return c;
}

// Paints from the back forwards: wall and floor, windows or pictures, table, balls, lamps, then
// effects over the whole picture. Each layer covers the ones before it, so the steps cannot be
// reordered freely.
Canvas PaintHall(const HallStyle& s, int width, int height, uint32_t seed) {
  Canvas c(width, height);
  const float W = (float)width, H = (float)height;
  const float horizon = H * 0.58f;
  // viewShift moves layers by different amounts to suggest a moved camera. At 1024 wide with a
  // shift of 0.5, the vanishing point moves about 92 pixels, the table 51 and the windows 10.
  const float vx = W * (0.5f + 0.18f * s.viewShift), vy = H * 0.40f;
  // Wall: darker at the ceiling, wood wainscot below a trim rail.
  const float wainscot = H * 0.44f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgba col;
      if (y < horizon) {
        const float t = y / horizon;
        col = Mix(Scale(s.wall, 0.35f), s.wall, Smooth(0.0f, 0.8f, t));
        if (y > wainscot) {
          // Integer division gives each cell of 3 by 40 pixels one shade, which reads as upright
          // wood figure.
          const float grain = 0.85f + 0.15f * Hash(x / 3, y / 40, seed);
          col = Scale(s.wallTrim, grain * (0.75f + 0.25f * ((y - wainscot) / (horizon - wainscot))));
          // Panel grooves.
          const float panel = std::fmod(x + 0.5f * W, W / 7.0f);
          if (panel < 3) col = Scale(col, 0.6f);
        }
        // Comes after the wall and wainscot choice because the rail overlaps both.
        if (std::fabs(y - wainscot) < 4) col = Scale(s.wallTrim, 1.25f);
      } else {
        // Floor boards converging on the vanishing point.
        const float depth = (y - horizon) / (H - horizon);
        // This is constant along a line through the vanishing point, so equal steps in u make
        // boards that converge there. The vanishing point lies above the horizon, which keeps the
        // divisor well above zero on the floor.
        const float u = (x - vx) / std::max(1.0f, y - vy);
        const float board = std::fmod(std::fabs(u * 6.0f) + 10.0f, 1.0f);
        // The 50 keeps the value positive before the unsigned cast. At 1024 by 768 with a shift of
        // 0.5, u * 6 reaches about -26 at the left edge, which becomes 24. The depth term splits
        // each board into lengths with their own shade.
        const float shade = 0.75f + 0.2f * Hash((uint32_t)(u * 6.0f + 50), (uint32_t)(depth * 9), seed);
        col = Scale(s.floor, shade * (0.55f + 0.45f * depth));
        if (board < 0.03f) col = Scale(col, 0.55f);
      }
      col.a = 1;
      c.at(x, y) = col;
    }
  // Windows with daylight, or framed pictures.
  for (int i = 0; i < 4; ++i) {
    const float cx = W * (0.14f + 0.24f * i) + W * 0.02f * s.viewShift;
    const float w = s.windows ? W * 0.13f : W * 0.08f, h = s.windows ? H * 0.22f : H * 0.12f;
    const float top = s.windows ? H * 0.12f : H * 0.18f;
    // The frame is a larger filled box; the pane drawn next covers all but a 6-pixel border.
    FillPoly(c,
             Quad(cx - w / 2 - 6, top - 6, cx + w / 2 + 6, top - 6, cx + w / 2 + 6, top + h + 6,
                  cx - w / 2 - 6, top + h + 6),
             Scale(s.wallTrim, 0.55f));
    for (int y = (int)top; y < (int)(top + h); ++y)
      for (int x = (int)(cx - w / 2); x < (int)(cx + w / 2); ++x) {
        const float t = (y - top) / h;
        // Daylight runs from sky at the top to a warm tone below. Pictures are made of 9-pixel
        // blocks, and adding i to the seed gives each one a different pattern.
        Rgba col = s.windows ? Mix(Opaque(0.55f, 0.78f, 0.95f), Opaque(0.95f, 0.9f, 0.75f), t)
                             : Mix(Opaque(0.35f, 0.3f, 0.22f), Opaque(0.15f, 0.2f, 0.25f),
                                   Hash((uint32_t)x / 9, (uint32_t)y / 9, seed + i));
        c.Blend(x, y, col, 1);
      }
    if (s.windows) {  // mullions
      FillPoly(c, Quad(cx - 3, top, cx + 3, top, cx + 3, top + h, cx - 3, top + h), Scale(s.wallTrim, 0.55f));
      FillPoly(c,
               Quad(cx - w / 2, top + h / 2 - 3, cx + w / 2, top + h / 2 - 3, cx + w / 2, top + h / 2 + 3,
                    cx - w / 2, top + h / 2 + 3),
               Scale(s.wallTrim, 0.55f));
    }
  }
  // The table in perspective.
  const float tw = W * 0.36f * s.tableScale, tn = W * 0.56f * s.tableScale;
  const float farY = H * 0.63f, nearY = H * 0.86f;
  const float tcx = W * (0.5f + 0.10f * s.viewShift);
  const float farL = tcx - tw / 2, farR = tcx + tw / 2, nearL = tcx - tn / 2, nearR = tcx + tn / 2;
  // Shadow on the floor, legs, body, rails, cloth.
  FillPoly(c,
           Quad(nearL - 20, nearY + 40, nearR + 20, nearY + 40, farR + 40, farY + 30, farL - 40, farY + 30),
           Opaque(0, 0, 0), 0.45f);
  for (float lx : {nearL + tn * 0.06f, nearR - tn * 0.06f - 22})
    FillPoly(c, Quad(lx, nearY, lx + 22, nearY, lx + 18, nearY + H * 0.1f, lx + 4, nearY + H * 0.1f),
             Scale(s.rail, 0.45f));
  FillPoly(c, Quad(nearL, nearY, nearR, nearY, nearR - 6, nearY + H * 0.05f, nearL + 6, nearY + H * 0.05f),
           Scale(s.rail, 0.55f));
  // Fills the whole table top in the rail colour; the cloth drawn over it leaves the rails showing
  // as a border.
  FillPoly(c, Quad(farL, farY, farR, farY, nearR, nearY, nearL, nearY), s.rail);
  const float ri = 0.06f;  // rail width as a share of the table
  // The same share of each edge, so the rails narrow with distance: at 1024 wide and scale 1,
  // about 22 pixels at the far corners and 34 at the near ones.
  const float cFarL = farL + tw * ri, cFarR = farR - tw * ri, cNearL = nearL + tn * ri,
              cNearR = nearR - tn * ri;
  const float cFarY = farY + (nearY - farY) * 0.05f, cNearY = nearY - (nearY - farY) * 0.06f;
  FillPoly(c, Quad(cFarL, cFarY, cFarR, cFarY, cNearR, cNearY, cNearL, cNearY), s.cloth);
  // Cloth under the lamps, the pockets, a few balls.
  for (int i = 0; i < s.lamps; ++i) {
    const float t = (i + 0.5f) / s.lamps;
    // Takes the same fraction along the far and near edges of the cloth and averages the two,
    // which puts the pool of light midway down the table.
    const float lx = cFarL + (cFarR - cFarL) * t +
                     ((cNearL + (cNearR - cNearL) * t) - (cFarL + (cFarR - cFarL) * t)) * 0.5f;
    Glow(c, lx, (cFarY + cNearY) * 0.5f, tn * 0.28f, (cNearY - cFarY) * 0.7f, s.lamp, 0.35f);
  }
  const float pr = tn * 0.018f;
  // Pockets at the corners and the middle of the far and near edges, with the near ones drawn
  // larger.
  for (float t : {0.0f, 0.5f, 1.0f}) {
    FillEllipse(c, cFarL + (cFarR - cFarL) * t, cFarY + 1, pr * 0.8f, pr * 0.45f,
                Opaque(0.02f, 0.02f, 0.02f));
    FillEllipse(c, cNearL + (cNearR - cNearL) * t, cNearY - 1, pr * 1.2f, pr * 0.6f,
                Opaque(0.02f, 0.02f, 0.02f));
  }
  const Rgba ballColours[] = {Opaque(0.95f, 0.78f, 0.1f), Opaque(0.1f, 0.25f, 0.8f),
                              Opaque(0.8f, 0.1f, 0.1f),   Opaque(0.4f, 0.1f, 0.5f),
                              Opaque(0.95f, 0.45f, 0.1f), Opaque(0.05f, 0.05f, 0.05f),
                              Opaque(0.95f, 0.95f, 0.9f)};
  // The count must match the colours listed above.
  for (int i = 0; i < 7; ++i) {
    // Keeps the balls between 20% and 80% of the cloth in both directions, clear of the rails. The
    // second argument separates the two hash streams.
    const float u = 0.2f + 0.6f * Hash(i, 1, seed), v = 0.2f + 0.6f * Hash(i, 2, seed);
    const float y = cFarY + (cNearY - cFarY) * v;
    // The cloth's left and right edges at this depth, so that u is measured across the table where
    // the ball actually lies.
    const float l = cFarL + (cNearL - cFarL) * v, r = cFarR + (cNearR - cFarR) * v;
    const float x = l + (r - l) * u;
    // Nearer balls are larger: at 1024 wide and scale 1, the radius runs from about 5.2 to 6.7
    // pixels.
    const float br = (tn * 0.011f) * (0.75f + 0.4f * v);
    FillEllipse(c, x + br * 0.4f, y + br * 0.7f, br * 1.1f, br * 0.5f, Opaque(0, 0, 0), 0.5f);
    PaintBall(c, "", x, y, br, ballColours[i], nullptr);
  }
  // Lamps: cords, shades and their glow.
  for (int i = 0; i < s.lamps; ++i) {
    const float t = (i + 0.5f) / s.lamps;
    // Lamps spread over 90% of the table's far width, each in the middle of its own equal share.
    const float lx = tcx - tw * 0.45f + tw * 0.9f * t;
    const float ly = H * 0.30f;
    FillPoly(c, Quad(lx - 1.5f, 0, lx + 1.5f, 0, lx + 1.5f, ly, lx - 1.5f, ly), Opaque(0.05f, 0.05f, 0.05f));
    // Added before the shade is drawn, so the shade stays dark against its own glow.
    Glow(c, lx, ly + H * 0.05f, W * 0.16f, H * 0.14f, s.lamp, 0.25f);
    FillPoly(c,
             Quad(lx - W * 0.025f, ly, lx + W * 0.025f, ly, lx + W * 0.05f, ly + H * 0.045f, lx - W * 0.05f,
                  ly + H * 0.045f),
             Scale(s.rail, 0.8f));
    FillEllipse(c, lx, ly + H * 0.045f, W * 0.05f, H * 0.008f, Mix(s.lamp, Opaque(1, 1, 1), 0.5f));
    // The cone of light down to the table.
    for (int y = (int)(ly + H * 0.05f); y < (int)cFarY; ++y) {
      // Runs from 0 just below the shade to 1 at the far edge of the cloth. The beam widens and
      // weakens along the way.
      const float f = (y - (ly + H * 0.05f)) / (cFarY - (ly + H * 0.05f));
      const float half = W * 0.05f + f * W * 0.08f;
      for (int x = (int)(lx - half); x < (int)(lx + half); ++x) {
        const float edge = 1.0f - std::fabs(x - lx) / half;
        Glow(c, (float)x, (float)y, 1.0f, 1.0f, s.lamp, 0.0f);
        // Clamped because the beam can reach past the picture's side, and this pixel is written
        // without Blend's bounds check.
        Rgba& p = c.at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
        const float k = 0.06f * edge * (1.0f - f * 0.5f);
        p.r = std::min(1.0f, p.r + s.lamp.r * k), p.g = std::min(1.0f, p.g + s.lamp.g * k),
        p.b = std::min(1.0f, p.b + s.lamp.b * k);
      }
    }
  }
  // A little depth of field (the dialogs sit over it), a vignette and grain.
  BoxBlur(c, 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float dx = (x - W / 2) / (W / 2), dy = (y - H / 2) / (H / 2);
      // Full brightness near the centre, falling to 0.55 in the corners, where the distance is
      // about 1.41.
      const float v = 1.0f - 0.45f * Smooth(0.3f, 1.4f, std::sqrt(dx * dx + dy * dy));
      // Varies brightness by 3% either way. The seed is moved so the grain does not repeat the
      // pattern used for the wood.
      const float g = 0.97f + 0.06f * Hash(x, y, seed + 7);
      Rgba& p = c.at(x, y);
      p.r *= v * g, p.g *= v * g, p.b *= v * g, p.a = 1;
    }
  return c;
}

namespace {

// A rounded bar: fill with a soft top-lit gradient, a thin rim.
Canvas PaintPill(int width, int height, const Rgba& top, const Rgba& bottom, const Rgba& rim, float radius) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // How far the pixel lies beyond an inner box that is smaller than the bar by the radius.
      // Inside that box both parts are zero; at the corners they combine into a round edge. The
      // radius should not exceed half the shorter side.
      const float qx = std::max(std::fabs(px - width * 0.5f) - (width * 0.5f - radius), 0.0f);
      const float qy = std::max(std::fabs(py - height * 0.5f) - (height * 0.5f - radius), 0.0f);
      const float d = std::sqrt(qx * qx + qy * qy) - radius;  // < 0 inside
      const float cover = Clamp01(0.5f - d);
      if (cover <= 0) continue;
      Rgba col = Mix(top, bottom, (float)y / (height - 1));
      // The rim colour fades in over the last 1.6 pixels inside the edge; at 0.8 pixels inside it
      // is half mixed.
      if (d > -1.6f) col = Mix(col, rim, Clamp01((d + 1.6f) / 1.6f));
      c.Blend(x, y, col, cover);
    }
  return c;
}

void Caption(Canvas& c, const std::string& fontFile, const char* text, const Rgba& colour) {
  TextMask m;
  // If the font cannot be read, the button is left without its words.
  if (!RenderText(fontFile, (int)(c.height * 0.62f), text, 0.5f, &m)) return;
  int minX, maxX, minY, maxY;
  InkBounds(m, &minX, &maxX, &minY, &maxY);
  // Centres by the ink, so the mask's uneven margins above and below the letters do not shift the
  // words.
  const int ox = (c.width - (maxX + minX)) / 2, oy = (c.height - (maxY + minY)) / 2;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      c.Blend(ox + x + 1, oy + y + 1, Opaque(0, 0, 0), m.at(x, y) * 0.6f);
      c.Blend(ox + x, oy + y, colour, m.at(x, y));
    }
}

}  // namespace

// Writes an 18-byte header followed by uncompressed pixels. Without alpha the fourth byte of each
// pixel is simply dropped, so such pictures should already be opaque.
std::vector<uint8_t> EncodeTga(const Canvas& c, bool alpha) {
  const std::vector<uint8_t> bgra = c.Bgra();
  std::vector<uint8_t> f(18, 0);
  // Type 2 is uncompressed true colour.
  f[2] = 2;
  // Sizes are 16-bit with the low byte first: a width of 752 is stored as 240 and 2.
  f[12] = (uint8_t)c.width, f[13] = (uint8_t)(c.width >> 8);
  f[14] = (uint8_t)c.height, f[15] = (uint8_t)(c.height >> 8);
  f[16] = alpha ? 32 : 24;
  f[17] = alpha ? 8 : 0;  // bottom row first
  f.reserve(18 + bgra.size());
  // The header leaves the origin at the bottom left, so the last row goes first; otherwise the
  // picture would show upside down.
  for (int y = c.height - 1; y >= 0; --y)
    for (int x = 0; x < c.width; ++x) {
      const uint8_t* p = &bgra[((size_t)y * c.width + x) * 4];
      f.insert(f.end(), p, p + (alpha ? 4 : 3));
    }
  return f;
}

// Returns all pictures as file names with bytes in memory and writes nothing to disk. A font that
// cannot be read does not stop the run: the pictures are still produced, without their words.
std::vector<Output> AllArt(const std::string& fontDir) {
  std::vector<Output> out;
  // The header's title sits right-aligned at the top right, 60 pixels high at
  // 1024 x 768. Dialogs with a fixed title rectangle get a picture of exactly
  // that width (pictures are drawn from their top-left corner, cropped or
  // stretched to the rectangle); the front end's own lay theirs out at the
  // picture's size, so those are sized to their words.
  struct Title {
    const char* file;
    const char* words;
    int width;  // 0: the words' own width
  };
  const Title titles[] = {
      {"About-Title.tga", "About", 0},
      {"Credits_Title.tga", "Credits", 0},
      {"Settings_Title.tga", "Settings", 166},
      {"QuickPlay_Title.tga", "Quick Play", 229},
      {"LoadGame_Title.tga", "Load Game", 255},
      {"SaveGame_Title.tga", "Save Game", 255},
      {"HighScores_Title.tga", "High Scores", 250},
      {"SpotPocket_Title.tga", "Spot Pocket", 245},
      {"EditPlayer_Title.tga", "Edit Player", 230},
      {"CreatePlayer_Title.tga", "Create Player", 275},
      {"NewProfile_Title.tga", "New Profile", 275},
      {"LoadProfile_Title.tga", "Load Profile", 255},
      {"DeleteProfile_Title.tga", "Delete Profile", 282},
      {"PlayerProfile_Title.tga", "Player Profile", 0},
      {"CareerStats_Title.tga", "Career Stats", 247},
      {"Results_Title.tga", "Results", 0},
  };
  for (const Title& t : titles) {
    int width = t.width;
    if (width == 0) {
      TextMask m;
      // Must use the same size and tracking as PaintTitle's first try at a height of 60. The
      // measured width then fits at once and the words are not shrunk. The 300 is a stand-by width
      // for when the font cannot be read.
      const int size = (int)(60 * 0.78f);
      width = RenderText(fontDir + kSerifBold, size, t.words, size * 0.04f, &m) ? m.width : 300;
    }
    out.push_back({t.file, EncodeTga(PaintTitle(fontDir, t.words, width, 60), true)});
  }
  out.push_back({"HeaderBG.tga", EncodeTga(PaintHeaderBand(752, 84), true)});
  out.push_back({"HeaderLogo.tga", EncodeTga(PaintLogo(fontDir, 143, 70, false), true)});
  out.push_back({"rh4.tga", EncodeTga(PaintLogo(fontDir, 368, 176, true), true)});
  // The entry box's field: cream, so the typed black text reads.
  out.push_back(
      {"OvalTextBox.tga", EncodeTga(PaintPill(636, 38, Opaque(0.93f, 0.92f, 0.86f),
                                              Opaque(0.82f, 0.8f, 0.72f), Opaque(0.3f, 0.25f, 0.15f), 17),
                                    true)});
  for (const auto& [file, words] :
       {std::pair{"fblogin.tga", "Log In"}, std::pair{"fblogout.tga", "Log Out"}}) {
    // The radius of 6 on a bar 24 high gives rounded corners, not full half-circle ends.
    Canvas b = PaintPill(184, 24, Opaque(0.3f, 0.45f, 0.78f), Opaque(0.14f, 0.24f, 0.52f),
                         Opaque(0.05f, 0.1f, 0.25f), 6);
    Caption(b, fontDir + kSansBold, words, Opaque(1, 1, 1));
    out.push_back({file, EncodeTga(b, true)});
  }
  struct Hall {
    const char* file;
    HallStyle style;
  };
  const Rgba warm = Opaque(1.0f, 0.85f, 0.55f), cool = Opaque(0.8f, 0.9f, 1.0f);
  // The styles are filled in by position, and several neighbouring members are colours, so
  // reordering the members of HallStyle would swap colours without a compile error.
  const HallStyle beach{Opaque(0.62f, 0.55f, 0.42f),
                        Opaque(0.42f, 0.3f, 0.2f),
                        Opaque(0.55f, 0.45f, 0.32f),
                        Opaque(0.05f, 0.42f, 0.45f),
                        warm,
                        Opaque(0.45f, 0.27f, 0.14f),
                        2,
                        0,
                        1.0f,
                        true};
  const HallStyle hawg{Opaque(0.35f, 0.16f, 0.1f),
                       Opaque(0.3f, 0.18f, 0.09f),
                       Opaque(0.32f, 0.22f, 0.13f),
                       Opaque(0.45f, 0.08f, 0.08f),
                       warm,
                       Opaque(0.28f, 0.15f, 0.07f),
                       2,
                       0,
                       1.0f,
                       false};
  const HallStyle vova{Opaque(0.12f, 0.16f, 0.3f),
                       Opaque(0.2f, 0.14f, 0.1f),
                       Opaque(0.22f, 0.18f, 0.16f),
                       Opaque(0.08f, 0.38f, 0.16f),
                       cool,
                       Opaque(0.3f, 0.17f, 0.08f),
                       3,
                       0,
                       1.1f,
                       false};
  const HallStyle hard{Opaque(0.28f, 0.26f, 0.22f),
                       Opaque(0.2f, 0.16f, 0.12f),
                       Opaque(0.25f, 0.24f, 0.22f),
                       Opaque(0.1f, 0.36f, 0.2f),
                       warm,
                       Opaque(0.22f, 0.13f, 0.07f),
                       2,
                       0,
                       1.0f,
                       false};
  const HallStyle pit{Opaque(0.3f, 0.3f, 0.32f),
                      Opaque(0.15f, 0.15f, 0.17f),
                      Opaque(0.2f, 0.2f, 0.22f),
                      Opaque(0.1f, 0.22f, 0.5f),
                      cool,
                      Opaque(0.15f, 0.15f, 0.16f),
                      2,
                      0,
                      1.0f,
                      false};
  const HallStyle garage{Opaque(0.4f, 0.38f, 0.34f),
                         Opaque(0.3f, 0.26f, 0.2f),
                         Opaque(0.3f, 0.3f, 0.3f),
                         Opaque(0.12f, 0.4f, 0.18f),
                         warm,
                         Opaque(0.35f, 0.22f, 0.12f),
                         1,
                         0,
                         0.95f,
                         false};
  // Takes the style by value, so the base styles stay unshifted for the list of rooms further
  // down.
  auto shifted = [](HallStyle s, float shift, float scale) {
    s.viewShift = shift;
    s.tableScale = scale;
    return s;
  };
  const Hall halls[] = {
      {"Beachhouse01.tga", shifted(beach, -0.6f, 0.95f)},
      {"Beachhouse02.tga", shifted(beach, 0.5f, 1.05f)},
      {"Beachhouse03.tga", shifted(beach, 0.0f, 1.2f)},
      {"Hawgpen02.tga", shifted(hawg, 0.4f, 1.0f)},
      {"Hawgpen03.tga", shifted(hawg, -0.4f, 1.1f)},
      {"Vovarazova02.tga", shifted(vova, 0.5f, 1.0f)},
      {"Vovarazova03.tga", shifted(vova, -0.3f, 1.15f)},
      {"Hardtimes01.tga", shifted(hard, -0.5f, 1.0f)},
      {"Hardtimes03.tga", shifted(hard, 0.4f, 1.1f)},
      {"Pitstop01.tga", shifted(pit, 0.5f, 1.0f)},
      {"Pitstop02.tga", shifted(pit, -0.5f, 1.05f)},
      {"Pitstop03.tga", shifted(pit, 0.0f, 1.15f)},
      {"Garage02.tga", shifted(garage, 0.3f, 1.0f)},
      // The tournament bracket's background.
      {"Vovarazova01.tga", shifted(vova, 0.0f, 1.3f)},
  };
  // Each hall takes the next seed, 11 to 24 for the list above. Inserting a hall in the middle
  // changes the grain and ball positions of those after it.
  uint32_t seed = 11;
  for (const Hall& h : halls)
    out.push_back({h.file, EncodeTga(PaintHall(h.style, 1024, 768, seed++), false)});
  // Deep Pockets: a dark plum hall; the cue shop: a bright showroom.
  const HallStyle deep{Opaque(0.26f, 0.12f, 0.22f),
                       Opaque(0.18f, 0.1f, 0.08f),
                       Opaque(0.2f, 0.14f, 0.14f),
                       Opaque(0.3f, 0.08f, 0.35f),
                       warm,
                       Opaque(0.25f, 0.12f, 0.06f),
                       3,
                       0,
                       1.05f,
                       false};
  const HallStyle shop{Opaque(0.55f, 0.5f, 0.42f),
                       Opaque(0.35f, 0.25f, 0.15f),
                       Opaque(0.4f, 0.32f, 0.24f),
                       Opaque(0.1f, 0.3f, 0.5f),
                       warm,
                       Opaque(0.4f, 0.24f, 0.12f),
                       1,
                       0,
                       0.8f,
                       false};
  // Holds the base styles, not the shifted copies used for the halls above.
  const HallStyle rooms[7] = {garage, hawg, pit, deep, hard, beach, shop};
  AddCareerArt(fontDir, rooms, &out);
  return out;
}

}  // namespace titleart
