/*
 * Keeps a picture as float colours with straight alpha and draws on it by laying one colour over
 * another. Shapes and text both end in Blend, so the order of calls decides what lies on top.
 * Panel is a shading function run by Shape, while Text takes its coverage from a mask that Render
 * builds with FreeType. The font folder and the opened faces are shared by all canvases, so the
 * folder must be set before any text is measured or drawn.
 */
#include "content/tools/hudart/HudCanvas.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include FT_FREETYPE_H

namespace hudart {

namespace {

std::string& FontFolder() {
  static std::string folder = "/usr/share/fonts/truetype";
  return folder;
}

// One face per weight, opened on first use and kept for the run.
FT_Face Face(bool bold) {
  static FT_Library lib = nullptr;
  static FT_Face faces[2] = {nullptr, nullptr};
  // FreeType calls return zero on success, so a nonzero result here means there is no library to
  // open faces with.
  if (!lib && FT_Init_FreeType(&lib)) return nullptr;
  FT_Face& f = faces[bold ? 1 : 0];
  if (!f) {
    const std::string path = FontFolder() + (bold ? "/dejavu/DejaVuSans-Bold.ttf" : "/dejavu/DejaVuSans.ttf");
    if (FT_New_Face(lib, path.c_str(), 0, &f)) {
      std::fprintf(stderr, "hudart: cannot open %s\n", path.c_str());
      // Left null so that the next call tries again; until then Render returns an empty mask and
      // Text draws nothing.
      f = nullptr;
    }
  }
  return f;
}

// A coverage mask for one line of text, with the baseline ascent rows below its top. Width 0 means
// no face could be opened; even an empty string otherwise gets a width of 2.
struct Glyphs {
  int width = 0, ascent = 0, height = 0;
  std::vector<uint8_t> alpha;  // width x height
};

// The first pass adds up the advances to size the mask, the second draws into it. Both must skip
// the same characters and step the pen alike.
Glyphs Render(const std::string& text, int size, bool bold) {
  Glyphs g;
  FT_Face face = Face(bold);
  if (!face) return g;
  FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size);
  // These metrics count 64 units to a pixel, so 1216 gives 19. The descender is negative, so
  // subtracting it adds the depth below the baseline.
  g.ascent = (int)(face->size->metrics.ascender >> 6);
  g.height = (int)((face->size->metrics.ascender - face->size->metrics.descender) >> 6) + 1;
  int pen = 0;
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) continue;
    pen += (int)(face->glyph->advance.x >> 6);
  }
  // Two spare columns give the last glyph room to lean past its advance; ink beyond them is cut
  // off below.
  g.width = pen + 2;
  g.alpha.assign((size_t)g.width * (size_t)g.height, 0);
  pen = 0;
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot s = face->glyph;
    for (unsigned row = 0; row < s->bitmap.rows; ++row)
      for (unsigned col = 0; col < s->bitmap.width; ++col) {
        // bitmap_top counts upward from the baseline: with an ascent of 19 and a top of 15 the
        // glyph starts in row 4.
        const int x = pen + s->bitmap_left + (int)col, y = g.ascent - s->bitmap_top + (int)row;
        if (x < 0 || y < 0 || x >= g.width || y >= g.height) continue;
        uint8_t& a = g.alpha[(size_t)y * (size_t)g.width + (size_t)x];
        // Glyph boxes can overlap, and a plain store would let the empty corner of one wipe out
        // the ink of its neighbour.
        a = std::max(a, s->bitmap.buffer[row * (unsigned)s->bitmap.pitch + col]);
      }
    pen += (int)(s->advance.x >> 6);
  }
  return g;
}

}  // namespace

// A weight that is already open keeps its old face.
void Canvas::SetFontFolder(const std::string& folder) { FontFolder() = folder; }

Canvas::Canvas(int width, int height) : m_w(width), m_h(height), m_px((size_t)width * (size_t)height) {
  // Needed because a default Colour has alpha 1, which would start the canvas as opaque black.
  for (Colour& c : m_px) c = {0, 0, 0, 0};
}

void Canvas::Fill(const Colour& c) {
  for (Colour& p : m_px) p = c;
}

// Dividing by the resulting alpha keeps the colour straight: white at half coverage stays pure
// white over an empty pixel, with alpha 0.5, and turns mid grey over opaque black.
void Canvas::Blend(int x, int y, const Colour& c, float coverage) {
  if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  Colour& d = m_px[(size_t)y * (size_t)m_w + (size_t)x];
  const float out = a + d.a * (1 - a);
  if (out <= 0) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
  d.a = out;
}

void Canvas::Shape(float x0, float y0, float x1, float y1,
                   const std::function<Colour(float, float, float*)>& shade) {
  const int ix0 = std::max(0, (int)std::floor(x0)), iy0 = std::max(0, (int)std::floor(y0));
  const int ix1 = std::min(m_w, (int)std::ceil(x1)), iy1 = std::min(m_h, (int)std::ceil(y1));
  constexpr int kS = 4;
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      Colour sum{0, 0, 0, 0};
      float cover = 0;
      for (int sy = 0; sy < kS; ++sy)
        for (int sx = 0; sx < kS; ++sx) {
          float c = 0;
          const Colour s = shade(x + (sx + 0.5f) / kS, y + (sy + 0.5f) / kS, &c);
          if (c <= 0) continue;
          const float w = c * s.a;
          // Weighting by alpha as well as coverage keeps nearly clear samples from tinting the
          // average.
          sum.r += s.r * w, sum.g += s.g * w, sum.b += s.b * w, sum.a += w;
          cover += c;
        }
      if (sum.a <= 0) continue;
      const Colour avg{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1.0f};
      // Missed samples count in the divisor, so 8 opaque hits out of 16 give a coverage of 0.5.
      Blend(x, y, avg, sum.a / (kS * kS));
      (void)cover;
    }
}

void Canvas::Panel(float x0, float y0, float x1, float y1, float radius, const Colour& top,
                   const Colour& bottom, const Colour& edge, float sheen) {
  const float h = y1 - y0;
  Shape(x0, y0, x1, y1, [&](float x, float y, float* cover) {
    // Distance outside the rounded rectangle (negative inside).
    const float qx = std::max(std::max(x0 + radius - x, x - (x1 - radius)), 0.0f);
    const float qy = std::max(std::max(y0 + radius - y, y - (y1 - radius)), 0.0f);
    // With a radius of 10, a point 3 pixels inside a straight side has qx 7 and d -3; in the
    // middle d stays at -10.
    const float d = std::sqrt(qx * qx + qy * qy) - radius;
    if (d > 0) {
      *cover = 0;
      return Colour{};
    }
    *cover = 1;
    const float t = std::clamp((y - y0) / h, 0.0f, 1.0f);
    Colour c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
             top.a + (bottom.a - top.a) * t};
    // At full sheen the top row moves 0.55 of the way to white, fading to nothing at 48% of the
    // height.
    if (t < 0.48f && sheen > 0) {
      const float s = sheen * (1.0f - t / 0.48f) * 0.55f;
      c.r += (1 - c.r) * s, c.g += (1 - c.g) * s, c.b += (1 - c.b) * s;
      c.a = std::min(1.0f, c.a + s * 0.4f);
    }
    // The edge colour blends in over the outer 1.6 pixels, half mixed at d = -0.8.
    if (d > -1.6f) {
      const float e = (d + 1.6f) / 1.6f;
      c.r += (edge.r - c.r) * e, c.g += (edge.g - c.g) * e, c.b += (edge.b - c.b) * e;
      c.a += (edge.a - c.a) * e;
    }
    return c;
  });
}

int Canvas::TextWidth(const std::string& text, int pixelSize, bool bold) const {
  return Render(text, pixelSize, bold).width;
}

void Canvas::Text(const std::string& text, float x, float y, int pixelSize, bool bold, const Colour& fill,
                  const Colour& outline, float outlineWidth) {
  const Glyphs g = Render(text, pixelSize, bold);
  if (g.width == 0) return;
  const int ox = (int)std::lround(x), oy = (int)std::lround(y);
  auto alphaAt = [&](int gx, int gy) -> float {
    if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return 0.0f;
    return g.alpha[(size_t)gy * (size_t)g.width + (size_t)gx] / 255.0f;
  };
  const int r = (int)std::ceil(outlineWidth);
  if (outlineWidth > 0 && outline.a > 0) {
    for (int gy = -r; gy < g.height + r; ++gy)
      for (int gx = -r; gx < g.width + r; ++gx) {
        float m = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            const float dist = std::sqrt((float)(dx * dx + dy * dy));
            if (dist > outlineWidth + 0.5f) continue;
            // For a width of 2, neighbours up to 1.5 pixels away count fully and those at 2 count
            // half, which softens the rim.
            const float fall = std::clamp(outlineWidth + 0.5f - dist, 0.0f, 1.0f);
            m = std::max(m, alphaAt(gx + dx, gy + dy) * fall);
          }
        if (m > 0) Blend(ox + gx, oy + gy, outline, m);
      }
  }
  for (int gy = 0; gy < g.height; ++gy)
    for (int gx = 0; gx < g.width; ++gx) {
      const float a = alphaAt(gx, gy);
      if (a > 0) Blend(ox + gx, oy + gy, fill, a);
    }
}

void Canvas::TextCentred(const std::string& text, float cx, float cy, int pixelSize, bool bold,
                         const Colour& fill, const Colour& outline, float outlineWidth) {
  const Glyphs g = Render(text, pixelSize, bold);
  FT_Face face = Face(bold);
  float capTop = 0, capHeight = (float)pixelSize * 0.73f;
  // Centres on the capitals, not the line box: size 20 gives a cap height of 14.6, so an ascent of
  // 19 leaves 4.4 above them.
  if (face) capTop = (float)g.ascent - capHeight;
  Text(text, cx - g.width / 2.0f, cy - capTop - capHeight / 2.0f, pixelSize, bold, fill, outline,
       outlineWidth);
}

std::vector<uint8_t> Canvas::Bgra() const {
  std::vector<uint8_t> out((size_t)m_w * (size_t)m_h * 4);
  for (size_t i = 0; i < m_px.size(); ++i) {
    const Colour& c = m_px[i];
    auto b = [](float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    out[i * 4 + 0] = b(c.b);
    out[i * 4 + 1] = b(c.g);
    out[i * 4 + 2] = b(c.r);
    out[i * 4 + 3] = b(c.a);
  }
  return out;
}

}  // namespace hudart
