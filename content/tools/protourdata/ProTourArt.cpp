/*
 * Paints round medals, flags and framed portraits in memory as BGRA pictures. PaintMedal looks a
 * name up in a table that is built once, lays down shadow, rim and field, and then runs the
 * entry's draw function. That function calls Painter, which turns balls, arrows, cups and text
 * into signed-distance shapes or text masks, and Canvas blends them in call order, so later calls
 * cover earlier ones. At the end ToPicture converts the premultiplied floats to bytes with
 * straight alpha. PaintFlag and FramePortrait do not use the canvas and write their bytes
 * directly.
 */
#include "content/tools/protourdata/ProTourArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "content/tools/titleart/TitleArt.h"

namespace protourart {

namespace {

// Channels are straight, not multiplied by alpha; Canvas::Over does that while blending. Values
// above 1 can occur after Scale and are clamped only when bytes are made.
struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
// Takes red in the high byte: 0xD9A62E gives 217/255, 166/255 and 46/255, about 0.85, 0.65 and
// 0.18. Alpha is a separate argument, not part of the number.
Col Hex(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}
// Blends alpha as well as colour. t is not clamped, so callers whose t can leave 0 to 1 have to
// clamp it themselves or accept values beyond the two colours.
Col Mix(const Col& a, const Col& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Leaves alpha alone, so a darker shade does not become more transparent.
Col Scale(const Col& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A point or a direction in picture units, with y growing downwards.
struct V {
  float x, y;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator*(V a, float k) { return {a.x * k, a.y * k}; }
float Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
float Len(V a) { return std::sqrt(Dot(a, a)); }

// A premultiplied canvas; shapes are given in units of the picture's size
// (0 to 1 across) with signed distances, so every size is drawn alike.
class Canvas {
 public:
  // Starts fully transparent: four floats per pixel, in RGBA order, row by row from the top.
  Canvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h * 4, 0.0f) {}
  int W() const { return m_w; }
  int H() const { return m_h; }
  // The shorter side is one unit, which keeps circles round on a canvas that is not square; the
  // longer side then runs past 1.
  float S() const { return static_cast<float>(std::min(m_w, m_h)); }

  // Source-over blending of one pixel. Coverage times the colour's alpha is the weight: white at
  // weight 0.5 over opaque black leaves 0.5 in the colour channels and 0.5 + 1 * 0.5 = 1 in alpha.
  // Pixels off the canvas are ignored, so text may run over the edge.
  void Over(int x, int y, const Col& c, float coverage) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    // Shape hands in raw values that grow far above 1 deep inside a shape, so without this clamp
    // the weight would exceed 1.
    const float a = std::clamp(coverage, 0.0f, 1.0f) * c.a;
    if (a <= 0.0f) return;
    float* p = &m_px[(static_cast<size_t>(y) * m_w + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }
  // sdf(u) in units; paint(u) the colour at a point; box in units.
  void Shape(float x0, float y0, float x1, float y1, const std::function<float(V)>& sdf,
             const std::function<Col(V)>& paint) {
    const float s = S();
    // The box is widened by a pixel on each side for the soft edge, then cut to the canvas.
    // Whatever a shape has outside its box is not drawn, so the box must enclose it.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 * s)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 * s)) - 1);
    const int ix1 = std::min(m_w - 1, static_cast<int>(std::ceil(x1 * s)) + 1);
    const int iy1 = std::min(m_h - 1, static_cast<int>(std::ceil(y1 * s)) + 1);
    for (int y = iy0; y <= iy1; ++y)
      for (int x = ix0; x <= ix1; ++x) {
        // Samples at the pixel's centre, hence the half.
        const V u{(x + 0.5f) / s, (y + 0.5f) / s};
        // Turns the distance into pixels and lets the edge fade over one pixel: 0.5 on the
        // outline, 1 from half a pixel inside, 0 from half a pixel outside. At 100 pixels a
        // distance of -0.002 is -0.2 pixels, giving 0.7. An sdf that is not a true distance makes
        // this edge wider or narrower.
        const float cov = 0.5f - sdf(u) * s;
        if (cov > 0.0f) Over(x, y, paint(u), cov);
      }
  }
  // Divides the alpha out again and swaps red and blue on the way to bytes.
  Picture ToPicture() const {
    Picture p;
    p.width = m_w;
    p.height = m_h;
    p.bgra.resize(static_cast<size_t>(m_w) * m_h * 4);
    for (size_t i = 0; i < static_cast<size_t>(m_w) * m_h; ++i) {
      const float a = m_px[i * 4 + 3];
      auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      // Nearly transparent pixels would divide by zero, so their colour becomes black instead.
      // Otherwise a stored 0.3 at alpha 0.5 returns to 0.6, which is byte 153.
      const float k = a > 1e-5f ? 1.0f / a : 0.0f;
      p.bgra[i * 4 + 0] = byte(m_px[i * 4 + 2] * k);
      p.bgra[i * 4 + 1] = byte(m_px[i * 4 + 1] * k);
      p.bgra[i * 4 + 2] = byte(m_px[i * 4 + 0] * k);
      p.bgra[i * 4 + 3] = byte(a);
    }
    return p;
  }

 private:
  int m_w, m_h;
  std::vector<float> m_px;
};

// As in the other distance functions, the result is negative inside, zero on the outline and
// positive outside.
float SdCircle(V p, V c, float r) { return Len(p - c) - r; }
float SdSegment(V p, V a, V b, float r) {
  const V pa = p - a, ba = b - a;
  // h is the position of the nearest point along the segment. Clamping it to 0 to 1 makes the ends
  // round, and the lower bound on the divisor turns a segment of no length into a dot of radius r.
  const float h = std::clamp(Dot(pa, ba) / std::max(1e-9f, Dot(ba, ba)), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
// Works for concave outlines too, which the star, crown and arrows need. The list must not be
// empty, since the first vertex is read at once.
float SdPolygon(V p, const std::vector<V>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  // j trails i by one and starts at the last vertex, so the closing edge is included without
  // repeating the first point.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const V e = v[j] - v[i], w = p - v[i];
    // The vector from the nearest point of this edge to p. Squared lengths are compared, which
    // leaves a single square root for the end.
    const V b = w - e * std::clamp(Dot(w, e) / std::max(1e-9f, Dot(e, e)), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    // Tests whether a horizontal ray from p crosses the edge; each crossing flips the sign, so an
    // odd number means inside. Pairing >= with < counts a vertex at the ray's height for one of
    // its two edges rather than both.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Light from the upper left on a sphere-like bulge.
float Lit(V n) {
  // Height of a unit hemisphere above n. Points outside the unit circle would give a negative
  // root, so they count as lying flat.
  const float nz = std::sqrt(std::max(0.0f, 1.0f - n.x * n.x - n.y * n.y));
  // The 0.35 is light that reaches the side turned away as well. The centre, n = 0, gets 0.35 +
  // 0.75 * 0.70 = 0.875, and a point facing the light gets about 1.1.
  return 0.35f + 0.75f * std::max(0.0f, -0.45f * n.x - 0.55f * n.y + 0.70f * nz);
}

struct Metal {
  Col dark, mid, light;
};
const Metal kGold{Hex(0x7A5410), Hex(0xD9A62E), Hex(0xFFF1B0)};
const Metal kSilver{Hex(0x5E6670), Hex(0xB9C2CC), Hex(0xFFFFFF)};
const Metal kBronze{Hex(0x5A3418), Hex(0xB87333), Hex(0xF6CFA0)};

Col MetalAt(const Metal& m, V n) {
  const float l = Lit(n);
  // Two ramps that meet at 0.7 in the mid tone. The second is divided by 0.4 because Lit tops out
  // near 1.1; the centre's 0.875 lands 0.44 of the way to the light tone. Since Lit starts at
  // 0.35, the darkest result is halfway between dark and mid.
  return l < 0.7f ? Mix(m.dark, m.mid, l / 0.7f) : Mix(m.mid, m.light, (l - 0.7f) / 0.4f);
}

// Draws on a canvas it does not own, which must outlive it. Positions and sizes are in the
// canvas's units, so one motif works at different pixel sizes.
class Painter {
 public:
  Painter(Canvas* c, const std::string& fontDir) : m_c(c), m_font(fontDir) {}

  void Circle(V c, float r, const Col& col) {
    m_c->Shape(
        c.x - r, c.y - r, c.x + r, c.y + r, [=](V p) { return SdCircle(p, c, r); }, [=](V) { return col; });
  }
  // r is the radius of the band's middle line and w its full width, so the ring reaches w / 2
  // beyond r.
  void Ring(V c, float r, float w, const Col& col) {
    m_c->Shape(
        c.x - r - w, c.y - r - w, c.x + r + w, c.y + r + w,
        [=](V p) { return std::fabs(Len(p - c) - r) - w * 0.5f; }, [=](V) { return col; });
  }
  // A soft shadow fading out over the outer fifth of its radius.
  void Shadow(V c, float r, float alpha) {
    m_c->Shape(
        c.x - r, c.y - r, c.x + r, c.y + r, [=](V p) { return SdCircle(p, c, r); },
        [=](V p) { return Hex(0x000000, alpha * std::clamp((r - Len(p - c)) / (r * 0.2f), 0.0f, 1.0f)); });
  }
  // A shaded ball; stripe for 9 to 15; number drawn on a white spot.
  void Ball(V c, float r, const Col& col, bool stripe = false, const std::string& number = "") {
    // Goes down first and is shifted to the lower right, matching the light from the upper left in
    // Lit.
    Shadow({c.x + r * 0.18f, c.y + r * 0.22f}, r * 1.02f, 0.35f);
    m_c->Shape(
        c.x - r, c.y - r, c.x + r, c.y + r, [=](V p) { return SdCircle(p, c, r); },
        [=](V p) {
          // Position relative to the ball, -1 to 1 across, which serves both as the surface
          // direction for Lit and as the pattern coordinate.
          const V n = (p - c) * (1.0f / r);
          Col base = col;
          // The caps above and below 0.45 turn white, leaving the ball's own colour as a belt
          // across the middle.
          if (stripe && std::fabs(n.y) > 0.45f) base = Hex(0xF4F1E8);
          // Comes after the stripe so that the spot lies on top of it.
          if (!number.empty() && Len(n - V{-0.05f, -0.05f}) < 0.42f) base = Hex(0xF7F5EE);
          Col out = Scale(base, Lit(n));
          // The highlight fades from 1 at its centre to 0 at a distance of 0.32, squared to make
          // it tighter. It is mixed in after the lighting, so shading does not dim it.
          const float spec = std::pow(std::max(0.0f, 1.0f - Len(n - V{-0.38f, -0.42f}) / 0.32f), 2.0f);
          return Mix(out, Hex(0xFFFFFF), spec * 0.85f);
        });
    // Digits are left out on balls with a radius of 9 pixels or less, where only the white spot
    // stays. A radius of 0.075 is 9.6 pixels at size 128 and gets its number, but 7.2 pixels at
    // size 96 and does not.
    if (!number.empty() && r * m_c->S() > 9.0f)
      Text(number, {c.x - 0.05f * r, c.y - 0.04f * r}, r * 0.62f, Hex(0x141414), Hex(0x000000, 0.0f), 0.0f);
  }
  void Pocket(V c, float r) {
    // A wider brown disc first; the hole then covers all but a collar of a quarter of r.
    Circle(c, r * 1.25f, Hex(0x3A2414));
    m_c->Shape(
        c.x - r, c.y - r, c.x + r, c.y + r, [=](V p) { return SdCircle(p, c, r); },
        [=](V p) { return Mix(Hex(0x000000), Hex(0x2A2A2A), std::clamp(Len(p - c) / r, 0.0f, 1.0f)); });
  }
  // w is the full width. The round ends reach w / 2 past a and b, which the box's margin of w
  // takes in.
  void Line(V a, V b, float w, const Col& col) {
    m_c->Shape(
        std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w, std::max(a.y, b.y) + w,
        [=](V p) { return SdSegment(p, a, b, w * 0.5f); }, [=](V) { return col; });
  }
  void Poly(const std::vector<V>& pts, const std::function<Col(V)>& paint) {
    // The bounds start inverted, so the first point sets all four of them.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const V& q : pts) {
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // The points are copied into the distance function, and the box needs no margin of its own
    // because Shape adds a pixel.
    m_c->Shape(
        x0, y0, x1, y1, [pts](V p) { return SdPolygon(p, pts); }, paint);
  }
  void Poly(const std::vector<V>& pts, const Col& col) {
    Poly(pts, [col](V) { return col; });
  }
  // A white path through the points with an arrow head at the end.
  void Path(const std::vector<V>& pts, float w, bool dashed = false, const Col& col = Hex(0xFFFFFF, 0.95f)) {
    for (size_t i = 1; i < pts.size(); ++i) {
      if (dashed) {
        const V d = pts[i] - pts[i - 1];
        const float len = Len(d);
        // Cuts the segment into slots about three widths long and draws every second one. A length
        // of 0.198 with width 0.016 gives 0.198 / 0.048 = 4 slots, so slots 0 and 2 become dashes.
        // The pattern starts anew at each corner, and a short segment still gets one dash.
        const int n = std::max(1, static_cast<int>(len / (w * 3.0f)));
        for (int k = 0; k < n; k += 2)
          Line(pts[i - 1] + d * (static_cast<float>(k) / n), pts[i - 1] + d * (static_cast<float>(k + 1) / n),
               w, col);
      } else {
        Line(pts[i - 1], pts[i], w, col);
      }
    }
    const V a = pts[pts.size() - 2], b = pts.back();
    // The lower bound avoids a division by zero when the last two points coincide; the head then
    // collapses to nothing.
    const V d = (b - a) * (1.0f / std::max(1e-6f, Len(b - a)));
    const V n{-d.y, d.x};
    const float h = w * 3.2f;
    // The tip lies 0.6 h beyond the last point and the base 0.7 h behind it. With w = 0.016, h is
    // 0.051 and the tip passes the end by about 0.03, so a path should stop that much short of its
    // goal.
    Poly({b + d * h * 0.6f, b - d * h * 0.7f + n * h * 0.75f, b - d * h * 0.7f - n * h * 0.75f}, col);
  }
  // Points along a quadratic curve.
  static std::vector<V> Curve(V a, V ctrl, V b, int n = 16) {
    std::vector<V> out;
    // Gives n + 1 points, both ends included. The curve is pulled towards ctrl but does not reach
    // it: with y values 0.62, 0.22 and 0.56 the middle lies at 0.155 + 0.11 + 0.14 = 0.405.
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / n;
      out.push_back(a * ((1 - t) * (1 - t)) + ctrl * (2 * (1 - t) * t) + b * (t * t));
    }
    return out;
  }
  // Centres the visible ink of the text on a point, with height as the font size in units. When
  // the font cannot be rendered it draws nothing and reports nothing, so the picture comes out
  // without its lettering.
  void Text(const std::string& text, V centre, float height, const Col& fill, const Col& outline,
            float outlineW, bool bold = true) {
    titleart::TextMask m;
    // Small pictures keep at least 6 pixels; a height of 0.2 at size 128 becomes 26.
    const int px = std::max(6, static_cast<int>(std::lround(height * m_c->S())));
    if (!titleart::RenderText(m_font + (bold ? "/dejavu/DejaVuSans-Bold.ttf" : "/dejavu/DejaVuSans.ttf"), px,
                              text, 0.0f, &m))
      return;
    // Finds the box of pixels that carry ink, ignoring very faint ones. It starts inverted, so
    // text without ink, such as a space, leaves ix1 at -1 and is dropped below.
    int ix0 = m.width, iy0 = m.height, ix1 = -1, iy1 = -1;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (m.at(x, y) > 0.02f)
          ix0 = std::min(ix0, x), iy0 = std::min(iy0, y), ix1 = std::max(ix1, x), iy1 = std::max(iy1, y);
    if (ix1 < 0) return;
    const float s = m_c->S();
    // Uses the ink box rather than the mask's size, so side bearings and the space above or below
    // the letters do not push the text off centre.
    const int ox = static_cast<int>(std::lround(centre.x * s - (ix0 + ix1 + 1) * 0.5f));
    const int oy = static_cast<int>(std::lround(centre.y * s - (iy0 + iy1 + 1) * 0.5f));
    // Rounded up, so a thin outline still gets a whole pixel on small pictures.
    const int ow = static_cast<int>(std::ceil(outlineW * s));
    // Thickens the letters by taking the strongest mask value within a disc of radius ow. It has
    // to precede the fill, which then covers the inner part. The lookups can go past the mask's
    // borders, which TextMask::at has to tolerate, and the work grows with the square of ow.
    if (outline.a > 0.0f && ow > 0)
      for (int y = iy0 - ow; y <= iy1 + ow; ++y)
        for (int x = ix0 - ow; x <= ix1 + ow; ++x) {
          float a = 0.0f;
          for (int dy = -ow; dy <= ow; ++dy)
            for (int dx = -ow; dx <= ow; ++dx)
              if (dx * dx + dy * dy <= ow * ow) a = std::max(a, m.at(x + dx, y + dy));
          m_c->Over(ox + x, oy + y, outline, a);
        }
    for (int y = iy0; y <= iy1; ++y)
      for (int x = ix0; x <= ix1; ++x) {
        const float a = m.at(x, y);
        if (a <= 0.0f) continue;
        // A little light at the top of the letters.
        const float t = static_cast<float>(y - iy0) / std::max(1, iy1 - iy0);
        m_c->Over(ox + x, oy + y, Mix(Mix(fill, Hex(0xFFFFFF), 0.25f), fill, t), a);
      }
  }
  void Star(V c, float r, const Col& col) {
    std::vector<V> pts;
    for (int i = 0; i < 10; ++i) {
      // Begins at minus a quarter turn, which points up because y grows downwards. Ten steps of 36
      // degrees alternate between the full radius and 0.45 of it.
      const float ang = -1.5707963f + i * 3.14159265f / 5.0f, rr = i % 2 ? r * 0.45f : r;
      pts.push_back({c.x + std::cos(ang) * rr, c.y + std::sin(ang) * rr});
    }
    Poly(pts,
         [=](V p) { return Mix(col, Scale(col, 0.7f), std::clamp((p.y - c.y + r) / (2 * r), 0.0f, 1.0f)); });
  }
  void Trophy(V c, float h, const Metal& m, const std::string& mark = "") {
    const float w = h * 0.55f;
    // Only the sideways position changes the light, and the fixed -0.2 tilts the surface slightly
    // upwards, so the flat outlines read as a rounded body.
    auto shade = [=](V p) { return MetalAt(m, {std::clamp((p.x - c.x) / w, -1.0f, 1.0f), -0.2f}); };
    // Handles, cup, stem, base.
    for (int side : {-1, 1}) Ring({c.x + side * w * 0.78f, c.y - h * 0.22f}, h * 0.14f, h * 0.055f, m.mid);
    Poly({{c.x - w * 0.75f, c.y - h * 0.48f},
          {c.x + w * 0.75f, c.y - h * 0.48f},
          {c.x + w * 0.55f, c.y - h * 0.05f},
          {c.x + w * 0.12f, c.y + h * 0.12f},
          {c.x - w * 0.12f, c.y + h * 0.12f},
          {c.x - w * 0.55f, c.y - h * 0.05f}},
         shade);
    Poly({{c.x - w * 0.1f, c.y + h * 0.1f},
          {c.x + w * 0.1f, c.y + h * 0.1f},
          {c.x + w * 0.14f, c.y + h * 0.3f},
          {c.x - w * 0.14f, c.y + h * 0.3f}},
         shade);
    Poly({{c.x - w * 0.45f, c.y + h * 0.3f},
          {c.x + w * 0.45f, c.y + h * 0.3f},
          {c.x + w * 0.5f, c.y + h * 0.46f},
          {c.x - w * 0.5f, c.y + h * 0.46f}},
         [=](V) { return Hex(0x3B2616); });
    Line({c.x - w * 0.42f, c.y + h * 0.36f}, {c.x + w * 0.42f, c.y + h * 0.36f}, h * 0.025f, m.mid);
    Line({c.x - w * 0.55f, c.y - h * 0.44f}, {c.x - w * 0.4f, c.y - h * 0.1f}, h * 0.03f,
         Hex(0xFFFFFF, 0.6f));
    // The mark goes last to lie over the reflections, in a darker tone of the same metal so that
    // it looks engraved.
    if (!mark.empty()) Text(mark, {c.x, c.y - h * 0.2f}, h * 0.22f, Scale(m.dark, 0.8f), Hex(0, 0), 0.0f);
  }
  void Shield(V c, float h, const Col& col, const Metal& edge) {
    // Half the width, so the shield is 0.84 h wide.
    const float w = h * 0.42f;
    const std::vector<V> outer = {{c.x - w, c.y - h * 0.5f},
                                  {c.x + w, c.y - h * 0.5f},
                                  {c.x + w, c.y},
                                  {c.x + w * 0.6f, c.y + h * 0.3f},
                                  {c.x, c.y + h * 0.5f},
                                  {c.x - w * 0.6f, c.y + h * 0.3f},
                                  {c.x - w, c.y}};
    Poly(outer, [=](V p) { return MetalAt(edge, {(p.x - c.x) / w, (p.y - c.y) / h}); });
    std::vector<V> inner;
    // Shrinks the outline towards c to 84 percent; the metal painted before it stays visible as a
    // border.
    for (const V& q : outer) inner.push_back(c + (q - c) * 0.84f);
    Poly(inner, [=](V p) {
      return Mix(Scale(col, 1.25f), Scale(col, 0.7f), std::clamp((p.y - c.y) / h + 0.5f, 0.0f, 1.0f));
    });
  }
  void Rack(V c, float size, const Col& col, float lineW) {
    // 0.87 is close to half the root of three, the height of an equilateral triangle with side 1.
    // The centre c lies 60 percent of the way down from the tip.
    const float h = size * 0.87f;
    const V a{c.x, c.y - h * 0.6f}, b{c.x - size * 0.5f, c.y + h * 0.4f},
        d{c.x + size * 0.5f, c.y + h * 0.4f};
    Line(a, b, lineW, col);
    Line(b, d, lineW, col);
    Line(d, a, lineW, col);
  }
  // w is half the crown's width, not the whole of it.
  void Crown(V c, float w, const Metal& m) {
    Poly({{c.x - w, c.y + w * 0.4f},
          {c.x - w, c.y - w * 0.3f},
          {c.x - w * 0.5f, c.y + w * 0.05f},
          {c.x, c.y - w * 0.55f},
          {c.x + w * 0.5f, c.y + w * 0.05f},
          {c.x + w, c.y - w * 0.3f},
          {c.x + w, c.y + w * 0.4f}},
         [=](V p) {
           return MetalAt(m, {(p.x - c.x) / w, (p.y - c.y) / w});
         });
    // Puts a ball on each of the three points, the middle one higher to match the taller spike.
    for (float dx : {-1.0f, 0.0f, 1.0f})
      Circle({c.x + dx * w, c.y + (dx == 0.0f ? -w * 0.6f : -w * 0.35f)}, w * 0.12f, m.light);
  }
  void Cue(V a, V b, float w) {
    // a is the thin tip and b the butt: the cue widens from w to 2.6 w. The two points must
    // differ, since their distance is a divisor without a lower bound.
    const V d = (b - a) * (1.0f / Len(b - a)), n{-d.y, d.x};
    Poly({a + n * (w * 0.5f), b + n * (w * 1.3f), b - n * (w * 1.3f), a - n * (w * 0.5f)}, [=](V p) {
      // Position along the cue, 0 at the tip and 1 at the butt. The pale shaft gives way to the
      // dark grip at 0.62.
      const float t = Dot(p - a, d) / Len(b - a);
      return t > 0.62f ? Mix(Hex(0x2B1A10), Hex(0x111111), (t - 0.62f) * 2.0f)
                       : Mix(Hex(0xF2DDB0), Hex(0xC79A5B), t);
    });
    Circle(a, w * 0.55f, Hex(0x3F6FB5));
  }
  // For motifs such as Coin that need a shape Painter has no method for.
  Canvas* C() { return m_c; }

 private:
  Canvas* m_c;
  std::string m_font;
};

// Colours of the balls.
const Col kYellow = Hex(0xF2C21B), kBlue = Hex(0x1D4FB8), kRed = Hex(0xC8231E), kPurple = Hex(0x5B2A86),
          kOrange = Hex(0xE8701A), kGreen = Hex(0x16774A), kMaroon = Hex(0x7A1C22), kBlack = Hex(0x111111),
          kCue = Hex(0xF4F1E8), kBrown = Hex(0x7A4A22), kPink = Hex(0xF08FB0), kSnookerGreen = Hex(0x1F8A3A);

// Chooses the field colour behind the motif through FieldColour; the metal of the rim is set
// separately.
enum class Family { Shot, Rack, Snooker, Match, Event, Ranking, Title, Defend, Move };

// metal is dereferenced without a check, so it must point to one of the constants above. draw
// paints just the motif, between the field and the final gloss.
struct Medal {
  Family family;
  const Metal* metal;
  std::function<void(Painter&)> draw;
};

Col FieldColour(Family f) {
  switch (f) {
    case Family::Shot:
    case Family::Rack:
      return Hex(0x1C6B3C);
    case Family::Snooker:
      return Hex(0x12512C);
    case Family::Match:
      return Hex(0x6B1F2A);
    case Family::Event:
    case Family::Title:
      return Hex(0x1B2F5E);
    case Family::Ranking:
      return Hex(0x3B2466);
    case Family::Defend:
      return Hex(0x243A4A);
    case Family::Move:
      return Hex(0x1F4E5A);
  }
  // Reached only by a value that is not one of the enumerators.
  return Hex(0x333333);
}

const Col kWhite = Hex(0xFFFFFF), kInk = Hex(0x101418, 0.9f), kRail = Hex(0x6B3F1E);

void Bracket(Painter& p, const std::string& label) {
  const Col line = Hex(0xE8E2CF);
  const float w = 0.012f;
  for (int i = 0; i < 4; ++i) {
    const float y = 0.33f + i * 0.1f;
    p.Line({0.28f, y}, {0.38f, y}, w, line);
  }
  p.Line({0.38f, 0.33f}, {0.38f, 0.43f}, w, line);
  p.Line({0.38f, 0.53f}, {0.38f, 0.63f}, w, line);
  p.Line({0.38f, 0.38f}, {0.46f, 0.38f}, w, line);
  p.Line({0.38f, 0.58f}, {0.46f, 0.58f}, w, line);
  p.Line({0.46f, 0.38f}, {0.46f, 0.58f}, w, line);
  p.Line({0.46f, 0.48f}, {0.52f, 0.48f}, w, line);
  p.Text(label, {0.62f, 0.48f}, 0.15f, kYellow, kInk, 0.012f);
}

// The steps look the same for each place; only the text and the metal of the disc above the middle
// one differ.
void Podium(Painter& p, const std::string& place, const Metal& m) {
  p.Poly({{0.28f, 0.58f}, {0.40f, 0.58f}, {0.40f, 0.70f}, {0.28f, 0.70f}}, Hex(0x8C96A3));
  p.Poly({{0.60f, 0.62f}, {0.72f, 0.62f}, {0.72f, 0.70f}, {0.60f, 0.70f}}, Hex(0x9C6A3B));
  p.Poly({{0.40f, 0.50f}, {0.60f, 0.50f}, {0.60f, 0.70f}, {0.40f, 0.70f}}, Hex(0xC9A03A));
  p.Circle({0.5f, 0.36f}, 0.11f, m.mid);
  p.Ring({0.5f, 0.36f}, 0.11f, 0.012f, m.light);
  p.Text(place, {0.5f, 0.36f}, 0.12f, Scale(m.dark, 0.7f), Hex(0, 0), 0.0f);
}

void TopN(Painter& p, const std::string& n) {
  p.Text("TOP", {0.5f, 0.34f}, 0.09f, Hex(0xE8E2CF), kInk, 0.008f);
  p.Text(n, {0.5f, 0.55f}, 0.22f, kYellow, kInk, 0.014f);
}

void Coin(Painter& p, V c, float r) {
  p.C()->Shape(
      c.x - r, c.y - r * 0.5f, c.x + r, c.y + r * 0.5f,
      [=](V q) {
        // A circle squeezed to 0.42 of its height. The distance is true straight up and down, but
        // sideways it counts as only 0.42 of the real one, so the soft edge there is about 2.4
        // pixels wide.
        return Len({(q.x - c.x) / r, (q.y - c.y) / (r * 0.42f)}) * r * 0.42f - r * 0.42f;
      },
      [=](V q) {
        return MetalAt(kGold, {(q.x - c.x) / r, (q.y - c.y) / r - 0.3f});
      });
  p.Line({c.x - r, c.y}, {c.x - r, c.y + r * 0.12f}, r * 0.04f, kGold.dark);
}

const std::map<std::string, Medal>& Medals() {
  // Built on the first call and kept for the whole run, so pointers and references to its entries
  // stay valid. The map orders the entries by name, not by their place below.
  static const std::map<std::string, Medal> medals = [] {
    std::map<std::string, Medal> m;
    // Assigns by name, so a second entry with the same name would replace the first without
    // notice.
    auto add = [&m](const char* name, Family f, const Metal* metal, std::function<void(Painter&)> d) {
      m[name] = Medal{f, metal, std::move(d)};
    };
    const float br = 0.075f;  // ball radius
    // br is captured by value because the function is stored in the table and runs long after this
    // local has gone. The other entries that use br rely on the same thing.
    add("MaxRunBalls", Family::Rack, &kBronze, [br](Painter& p) {
      p.Path(Painter::Curve({0.27f, 0.62f}, {0.5f, 0.22f}, {0.74f, 0.56f}), 0.018f);
      p.Ball({0.3f, 0.66f}, br, kYellow, false, "1");
      p.Ball({0.5f, 0.66f}, br, kBlue, false, "2");
      p.Ball({0.7f, 0.66f}, br, kRed, false, "3");
    });
    // Solid arrows show the cue ball's way and dashed ones that of the ball sent to the pocket.
    // Balls come after the arrows to cover their ends.
    add("ComboShot", Family::Shot, &kSilver, [br](Painter& p) {
      p.Pocket({0.72f, 0.30f}, 0.06f);
      p.Path({{0.3f, 0.7f}, {0.42f, 0.58f}}, 0.016f);
      p.Path({{0.54f, 0.48f}, {0.68f, 0.34f}}, 0.016f, true);
      p.Ball({0.28f, 0.72f}, br, kCue);
      p.Ball({0.44f, 0.56f}, br, kYellow, false, "1");
      p.Ball({0.56f, 0.45f}, br, kBlue, false, "2");
    });
    add("CaromShot", Family::Shot, &kSilver, [br](Painter& p) {
      p.Pocket({0.28f, 0.30f}, 0.06f);
      p.Path({{0.36f, 0.72f}, {0.46f, 0.56f}}, 0.016f);
      p.Path({{0.46f, 0.5f}, {0.33f, 0.35f}}, 0.016f, true);
      p.Ball({0.34f, 0.75f}, br, kCue);
      p.Ball({0.5f, 0.52f}, br, kRed, false, "3");
      p.Ball({0.64f, 0.42f}, br, kBlue, false, "2");
    });
    add("BankShot", Family::Shot, &kSilver, [br](Painter& p) {
      p.Line({0.22f, 0.26f}, {0.78f, 0.26f}, 0.04f, kRail);
      p.Pocket({0.3f, 0.72f}, 0.06f);
      // The two legs are mirrored about x = 0.5, so the ball leaves at the angle it came in. The
      // turn at 0.31 lies just below the rail, whose edge is at 0.28.
      p.Path({{0.66f, 0.66f}, {0.5f, 0.31f}, {0.34f, 0.66f}}, 0.016f, true);
      p.Ball({0.68f, 0.7f}, br, kOrange, false, "5");
    });
    add("BilliardShot", Family::Shot, &kSilver, [br](Painter& p) {
      p.Pocket({0.74f, 0.66f}, 0.06f);
      p.Path({{0.26f, 0.7f}, {0.4f, 0.42f}}, 0.016f);
      p.Path({{0.47f, 0.36f}, {0.6f, 0.5f}}, 0.016f);
      p.Path({{0.64f, 0.56f}, {0.7f, 0.62f}}, 0.016f, true);
      p.Ball({0.25f, 0.74f}, br, kCue);
      p.Ball({0.42f, 0.36f}, br, kPurple, false, "4");
      p.Ball({0.6f, 0.52f}, br, kGreen, false, "6");
    });
    add("SafetyShot", Family::Shot, &kBronze, [br](Painter& p) {
      p.Ball({0.66f, 0.34f}, br, kYellow, false, "1");
      // The straight line to the 1 ball is drawn before the 8 ball, which then covers its middle
      // and shows the way as blocked.
      p.Path({{0.34f, 0.7f}, {0.6f, 0.4f}}, 0.014f, true, Hex(0xFF6A5A, 0.9f));
      p.Ball({0.48f, 0.54f}, br * 1.15f, kBlack, false, "8");
      p.Ball({0.33f, 0.72f}, br, kCue);
      p.Line({0.6f, 0.6f}, {0.72f, 0.72f}, 0.02f, Hex(0xFF4A3A));
      p.Line({0.72f, 0.6f}, {0.6f, 0.72f}, 0.02f, Hex(0xFF4A3A));
    });
    add("KickShot", Family::Shot, &kSilver, [br](Painter& p) {
      p.Line({0.76f, 0.24f}, {0.76f, 0.76f}, 0.04f, kRail);
      p.Pocket({0.3f, 0.28f}, 0.06f);
      // The corner at x = 0.71 lies just short of the rail, whose near edge is at 0.74.
      p.Path({{0.3f, 0.72f}, {0.71f, 0.5f}, {0.46f, 0.38f}}, 0.016f);
      p.Ball({0.28f, 0.74f}, br, kCue);
      p.Ball({0.42f, 0.36f}, br, kMaroon, false, "7");
      p.Ball({0.5f, 0.64f}, br * 0.9f, kBlue, false, "2");
    });
    add("JumpShot", Family::Shot, &kGold, [br](Painter& p) {
      p.Pocket({0.76f, 0.6f}, 0.06f);
      // The control point lies far above the curve: halfway along, y is 0.16 + 0.06 + 0.15 = 0.37,
      // well clear of the red ball's top at 0.565.
      p.Path(Painter::Curve({0.26f, 0.64f}, {0.44f, 0.12f}, {0.62f, 0.6f}), 0.016f);
      p.Ball({0.46f, 0.64f}, br, kRed, false, "3");
      p.Ball({0.26f, 0.68f}, br, kCue);
      p.Ball({0.64f, 0.62f}, br * 0.9f, kYellow, false, "9");
    });
    add("MasseShot", Family::Shot, &kGold, [br](Painter& p) {
      p.Pocket({0.7f, 0.28f}, 0.06f);
      // The control point on the right bends the path round the green ball: its middle is near
      // (0.665, 0.6), about 0.18 from the ball's centre.
      p.Path(Painter::Curve({0.32f, 0.74f}, {0.86f, 0.66f}, {0.62f, 0.34f}), 0.016f);
      p.Ball({0.52f, 0.5f}, br, kGreen, false, "6");
      p.Ball({0.3f, 0.74f}, br, kCue);
    });
    add("WinRack", Family::Rack, &kGold, [br](Painter& p) {
      p.Rack({0.5f, 0.52f}, 0.42f, Hex(0xC79A5B), 0.03f);
      const V c{0.5f, 0.52f};
      // The balls have radius 0.06 and stand 0.12 apart within a row, so neighbours just touch.
      // Changing br opens or overlaps them.
      p.Ball({c.x, c.y - 0.1f}, br * 0.8f, kYellow, false, "1");
      p.Ball({c.x - 0.06f, c.y + 0.0f}, br * 0.8f, kBlue);
      p.Ball({c.x + 0.06f, c.y + 0.0f}, br * 0.8f, kRed);
      p.Ball({c.x - 0.12f, c.y + 0.1f}, br * 0.8f, kPurple);
      p.Ball({c.x, c.y + 0.1f}, br * 0.8f, kBlack);
      p.Ball({c.x + 0.12f, c.y + 0.1f}, br * 0.8f, kOrange);
    });
    add("ConsecutiveRacks", Family::Rack, &kSilver, [](Painter& p) {
      p.Rack({0.42f, 0.55f}, 0.32f, Hex(0xC79A5B), 0.028f);
      p.Rack({0.58f, 0.49f}, 0.32f, Hex(0xF0D9A8), 0.028f);
      p.Path({{0.3f, 0.74f}, {0.7f, 0.74f}}, 0.016f);
    });
    add("TotalRacks", Family::Rack, &kGold, [](Painter& p) {
      // Each frame sits 0.11 higher than the one before and is lighter, so the stack seems to
      // rise.
      for (int i = 0; i < 3; ++i)
        p.Rack({0.5f, 0.64f - i * 0.11f}, 0.34f, Mix(Hex(0xC79A5B), Hex(0xF7E4B8), i * 0.5f), 0.026f);
    });
    add("3Foul", Family::Match, &kBronze, [](Painter& p) {
      p.Text("3", {0.5f, 0.43f}, 0.3f, kYellow, kInk, 0.016f);
      p.Text("FOULS", {0.5f, 0.67f}, 0.09f, Hex(0xFF6A5A), kInk, 0.008f);
    });
    add("MoneyMade", Family::Rack, &kGold, [br](Painter& p) {
      p.Ball({0.5f, 0.52f}, br * 2.0f, kYellow, true, "9");
      p.Star({0.3f, 0.32f}, 0.05f, Hex(0xFFF3B0));
      p.Star({0.71f, 0.3f}, 0.04f, Hex(0xFFF3B0));
      p.Star({0.72f, 0.7f}, 0.035f, Hex(0xFFF3B0));
    });
    add("TotalMoneyMade", Family::Rack, &kGold, [](Painter& p) {
      // Stacked from the bottom up, each coin covering part of the one below. The last is at 0.7 -
      // 4 * 0.06 = 0.46.
      for (int i = 0; i < 5; ++i) Coin(p, {0.5f, 0.7f - i * 0.06f}, 0.17f);
      p.Text("$", {0.5f, 0.4f}, 0.12f, kGold.dark, Hex(0, 0), 0.0f);
    });
    add("PotARed", Family::Snooker, &kBronze, [br](Painter& p) {
      p.Pocket({0.5f, 0.64f}, 0.09f);
      p.Path({{0.5f, 0.3f}, {0.5f, 0.48f}}, 0.016f, true);
      p.Ball({0.5f, 0.5f}, br, kRed);
    });
    add("PotARedAndColor", Family::Snooker, &kSilver, [br](Painter& p) {
      p.Ball({0.33f, 0.5f}, br * 1.2f, kRed);
      p.Text("+", {0.5f, 0.5f}, 0.12f, kWhite, kInk, 0.008f);
      p.Ball({0.67f, 0.5f}, br * 1.2f, kBlack);
    });
    add("SnookerBreak", Family::Snooker, &kBronze, [br](Painter& p) {
      const V c{0.56f, 0.42f};
      // The sideways sum reduces to c.x - row * 0.055 + i * 0.11, which centres every row on c.x.
      // The fourth row runs from 0.395 to 0.725, and the last term adds nothing.
      for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i)
          p.Ball(
              {c.x - row * 0.055f * 0.5f * 2 + i * 0.11f * 0.5f * 2 - row * 0.0f, c.y - 0.1f + row * 0.095f},
              br * 0.65f, kRed);
      p.Path({{0.3f, 0.72f}, {0.42f, 0.62f}}, 0.014f);
      p.Ball({0.28f, 0.74f}, br * 0.8f, kCue);
    });
    // Makes a draw function for a break score. It keeps the bare pointer n, so it must be given
    // text that lasts as long as the table, such as a string literal.
    auto number = [](const char* n, float size) {
      return [n, size](Painter& p) {
        p.Ball({0.5f, 0.7f}, 0.05f, kRed);
        p.Ball({0.38f, 0.7f}, 0.05f, kBlack);
        p.Ball({0.62f, 0.7f}, 0.05f, kPink);
        p.Text(n, {0.5f, 0.42f}, size, kYellow, kInk, 0.014f);
      };
    };
    add("CenturyBreak", Family::Snooker, &kSilver, number("100", 0.2f));
    add("MaximumBreak", Family::Snooker, &kGold, number("147", 0.2f));
    add("ImpossibleBreak", Family::Snooker, &kGold, number("155", 0.2f));
    add("ClearanceColors", Family::Snooker, &kSilver, [](Painter& p) {
      const Col cols[6] = {kYellow, kSnookerGreen, kBrown, kBlue, kPink, kBlack};
      for (int i = 0; i < 6; ++i) {
        // The angles run from 3.6 to 5.8 radians, where the sine is negative, so the six balls
        // form an arch above the centre.
        const float a = 3.6f + i * 0.44f;
        p.Ball({0.5f + std::cos(a) * 0.22f, 0.58f + std::sin(a) * 0.22f}, 0.06f, cols[i]);
      }
    });
    add("ClearanceFromReds", Family::Snooker, &kSilver, [](Painter& p) {
      for (int i = 0; i < 5; ++i) p.Ball({0.28f + i * 0.11f, 0.38f}, 0.05f, kRed);
      const Col cols[4] = {kYellow, kBlue, kPink, kBlack};
      for (int i = 0; i < 4; ++i) p.Ball({0.33f + i * 0.11f, 0.6f}, 0.05f, cols[i]);
    });
    add("TotalClearance", Family::Snooker, &kGold, [](Painter& p) {
      // Ten reds in rows of one to four; each row starts 0.045 further left, half the spacing of
      // 0.09, and so stays centred.
      for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i)
          p.Ball({0.5f - row * 0.045f + i * 0.09f, 0.3f + row * 0.08f}, 0.043f, kRed);
      const Col cols[6] = {kYellow, kSnookerGreen, kBrown, kBlue, kPink, kBlack};
      for (int i = 0; i < 6; ++i) p.Ball({0.27f + i * 0.092f, 0.7f}, 0.04f, cols[i]);
    });
    add("WinMatch", Family::Match, &kSilver, [](Painter& p) {
      // Both cues start at the top, which puts their thin tips up and their butts down.
      p.Cue({0.26f, 0.26f}, {0.74f, 0.74f}, 0.018f);
      p.Cue({0.74f, 0.26f}, {0.26f, 0.74f}, 0.018f);
      p.Star({0.5f, 0.32f}, 0.08f, Hex(0xFFD54A));
    });
    add("WinXMatches", Family::Match, &kGold, [](Painter& p) {
      p.Cue({0.26f, 0.26f}, {0.74f, 0.74f}, 0.018f);
      p.Cue({0.74f, 0.26f}, {0.26f, 0.74f}, 0.018f);
      // Hides the crossing of the cues behind the x. The colour repeats the Match field in
      // FieldColour, so the two should change together.
      p.Circle({0.5f, 0.5f}, 0.12f, Hex(0x6B1F2A));
      p.Text("x", {0.5f, 0.49f}, 0.12f, kYellow, kInk, 0.008f, false);
    });
    add("WhitewashOpponent", Family::Match, &kGold, [](Painter& p) {
      p.Poly({{0.24f, 0.36f}, {0.76f, 0.36f}, {0.76f, 0.64f}, {0.24f, 0.64f}}, Hex(0x0E1214));
      p.Text("5-0", {0.5f, 0.5f}, 0.16f, Hex(0xFFE37A), Hex(0, 0), 0.0f);
    });
    add("WinEvent", Family::Event, &kGold, [](Painter& p) { p.Trophy({0.5f, 0.52f}, 0.46f, kGold); });
    add("EventRunnerUp", Family::Event, &kSilver, [](Painter& p) {
      p.Trophy({0.5f, 0.52f}, 0.46f, kSilver, "2");
    });
    add("EventsSemiFinals", Family::Event, &kBronze, [](Painter& p) { Bracket(p, "SF"); });
    add("EventsQuarterFinals", Family::Event, &kBronze, [](Painter& p) { Bracket(p, "QF"); });
    add("EventLastSixteen", Family::Event, &kBronze, [](Painter& p) { Bracket(p, "16"); });
    add("TourRankedFirst", Family::Ranking, &kGold, [](Painter& p) { Podium(p, "1", kGold); });
    add("TourRankedSecond", Family::Ranking, &kSilver, [](Painter& p) { Podium(p, "2", kSilver); });
    add("TourRankedThird", Family::Ranking, &kBronze, [](Painter& p) { Podium(p, "3", kBronze); });
    add("TourTopFour", Family::Ranking, &kSilver, [](Painter& p) { TopN(p, "4"); });
    add("TourTopEight", Family::Ranking, &kBronze, [](Painter& p) { TopN(p, "8"); });
    add("TourTopSixteen", Family::Ranking, &kBronze, [](Painter& p) { TopN(p, "16"); });
    add("SeasonRankedFirstConsec", Family::Ranking, &kGold, [](Painter& p) {
      for (int i = 0; i < 7; ++i) {
        // Seven angles from 2.4 to 6.9 radians, running from the lower left over the top to the
        // lower right and leaving a gap at the bottom.
        const float a = 2.4f + i * 0.75f;
        p.Star({0.5f + std::cos(a) * 0.25f, 0.5f + std::sin(a) * 0.25f}, 0.035f, Hex(0xFFE37A));
      }
      p.Text("#1", {0.5f, 0.5f}, 0.2f, kYellow, kInk, 0.014f);
    });
    add("TourWinHalfEvents", Family::Title, &kSilver, [](Painter& p) {
      p.Trophy({0.38f, 0.52f}, 0.36f, kGold);
      p.Trophy({0.64f, 0.56f}, 0.3f, kSilver);
      p.Text("1/2", {0.5f, 0.77f}, 0.07f, kWhite, kInk, 0.006f);
    });
    add("TourWinAllEvents", Family::Title, &kGold, [](Painter& p) {
      // The side cups come first so that the larger one in the middle stands in front of them.
      p.Trophy({0.32f, 0.56f}, 0.28f, kGold);
      p.Trophy({0.68f, 0.56f}, 0.28f, kGold);
      p.Trophy({0.5f, 0.5f}, 0.36f, kGold);
    });
    add("WinTourMasters", Family::Title, &kGold, [](Painter& p) {
      p.Trophy({0.5f, 0.52f}, 0.46f, kGold, "M");
    });
    add("WinTourChampionships", Family::Title, &kGold, [](Painter& p) {
      p.Trophy({0.5f, 0.56f}, 0.4f, kGold);
      p.Crown({0.5f, 0.28f}, 0.09f, kGold);
    });
    add("WinMastersAndChamp", Family::Title, &kGold, [](Painter& p) {
      p.Trophy({0.37f, 0.54f}, 0.36f, kGold, "M");
      p.Trophy({0.63f, 0.54f}, 0.36f, kGold);
      p.Crown({0.63f, 0.31f}, 0.06f, kGold);
    });
    add("WinAllEventsInSeason", Family::Title, &kGold, [](Painter& p) {
      for (int i = 0; i < 8; ++i) {
        // 0.785 is about an eighth of a turn, so the eight stars close a full ring around the cup.
        const float a = i * 0.785f;
        p.Star({0.5f + std::cos(a) * 0.27f, 0.5f + std::sin(a) * 0.27f}, 0.03f, Hex(0xFFE37A));
      }
      p.Trophy({0.5f, 0.52f}, 0.36f, kGold);
    });
    add("WinTourQualifier", Family::Move, &kSilver, [](Painter& p) {
      // A ticket with a notch in each short side. The gradient divides by 0.28, the ticket's
      // height from 0.36 to 0.64, to run exactly from 0 to 1.
      p.Poly({{0.26f, 0.36f},
              {0.74f, 0.36f},
              {0.74f, 0.46f},
              {0.7f, 0.5f},
              {0.74f, 0.54f},
              {0.74f, 0.64f},
              {0.26f, 0.64f},
              {0.26f, 0.54f},
              {0.3f, 0.5f},
              {0.26f, 0.46f}},
             [](V q) { return Mix(Hex(0xF3E6C4), Hex(0xD9C08A), (q.y - 0.36f) / 0.28f); });
      p.Line({0.4f, 0.38f}, {0.4f, 0.62f}, 0.006f, Hex(0x8A6A3A));
      p.Text("Q", {0.57f, 0.5f}, 0.16f, Hex(0x8A1E1E), Hex(0, 0), 0.0f);
    });
    add("DefendTitle", Family::Defend, &kSilver, [](Painter& p) {
      p.Shield({0.5f, 0.52f}, 0.46f, Hex(0x2E5C9A), kSilver);
      p.Star({0.5f, 0.48f}, 0.1f, Hex(0xFFD54A));
    });
    add("DefendMasters", Family::Defend, &kGold, [](Painter& p) {
      p.Shield({0.5f, 0.52f}, 0.46f, Hex(0x2E5C9A), kGold);
      p.Text("M", {0.5f, 0.48f}, 0.16f, Hex(0xFFE37A), kInk, 0.01f);
    });
    add("DefendChampionship", Family::Defend, &kGold, [](Painter& p) {
      p.Shield({0.5f, 0.52f}, 0.46f, Hex(0x8A1E2A), kGold);
      p.Crown({0.5f, 0.5f}, 0.1f, kGold);
    });
    add("DefendMastersAndChamp", Family::Defend, &kGold, [](Painter& p) {
      p.Shield({0.5f, 0.52f}, 0.48f, Hex(0x2A3E78), kGold);
      p.Trophy({0.42f, 0.5f}, 0.2f, kGold, "M");
      p.Trophy({0.58f, 0.5f}, 0.2f, kGold);
    });
    add("DefendAllTitles", Family::Defend, &kGold, [](Painter& p) {
      p.Shield({0.5f, 0.52f}, 0.48f, Hex(0x5A1E7A), kGold);
      p.Star({0.5f, 0.4f}, 0.07f, Hex(0xFFD54A));
      p.Star({0.41f, 0.55f}, 0.06f, Hex(0xFFD54A));
      p.Star({0.59f, 0.55f}, 0.06f, Hex(0xFFD54A));
    });
    add("GetPromoted", Family::Move, &kGold, [](Painter& p) {
      // The steps share the base at 0.72, and their tops rise from 0.64 through 0.56 to 0.48. The
      // arrow is painted afterwards, in front of them.
      for (int i = 0; i < 3; ++i)
        p.Poly({{0.3f + i * 0.14f, 0.72f - i * 0.08f - 0.08f},
                {0.4f + i * 0.14f, 0.72f - i * 0.08f - 0.08f},
                {0.4f + i * 0.14f, 0.72f},
                {0.3f + i * 0.14f, 0.72f}},
               Hex(0xC9D6E0));
      p.Poly({{0.5f, 0.24f},
              {0.66f, 0.4f},
              {0.56f, 0.4f},
              {0.56f, 0.56f},
              {0.44f, 0.56f},
              {0.44f, 0.4f},
              {0.34f, 0.4f}},
             [](V q) { return Mix(Hex(0x7CFF8A), Hex(0x1E9A3A), (q.y - 0.24f) / 0.32f); });
    });
    add("AvoidRelegation", Family::Move, &kSilver, [](Painter& p) {
      // The arrow points down and ends at 0.62, a little above the gold bar that begins at 0.66.
      p.Poly({{0.5f, 0.62f},
              {0.36f, 0.46f},
              {0.45f, 0.46f},
              {0.45f, 0.28f},
              {0.55f, 0.28f},
              {0.55f, 0.46f},
              {0.64f, 0.46f}},
             [](V q) { return Mix(Hex(0xFF9A7A), Hex(0xB02A1E), (q.y - 0.28f) / 0.34f); });
      p.Poly({{0.28f, 0.66f}, {0.72f, 0.66f}, {0.72f, 0.73f}, {0.28f, 0.73f}}, [](V q) {
        return MetalAt(kGold, {(q.x - 0.5f) / 0.22f, -0.3f});
      });
    });
    return m;
  }();
  return medals;
}

}  // namespace

// The names come in the map's byte order, digits before letters, so "3Foul" is first. They carry
// no ".tga", and PaintMedal accepts each of them. The list is built once, and the returned
// reference stays valid.
const std::vector<std::string>& MedalNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, medal] : Medals()) n.push_back(name);
    return n;
  }();
  return names;
}

// Returns false for an unknown name and leaves out untouched. A missing font is not a failure
// here: the medal is then painted without its text.
bool PaintMedal(const std::string& icon, int size, const std::string& fontDir, Picture* out) {
  std::string key = icon;
  // The ending is optional and matched in lower case only, so "WinRack.tga" and "WinRack" find the
  // same medal.
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".tga") == 0) key.resize(key.size() - 4);
  const auto it = Medals().find(key);
  if (it == Medals().end()) return false;
  const Medal& m = it->second;
  Canvas c(size, size);
  Painter p(&c, fontDir);
  const V centre{0.5f, 0.5f};
  // Shifted down and to the right so it shows from under the rim, whose radius is 0.465. Its
  // lowest point is 0.53 + 0.47 = 1.0, exactly the picture's edge; a larger one would be cut off.
  p.Shadow({0.515f, 0.53f}, 0.47f, 0.5f);
  // The rim, a fine engraved ring and the field.
  c.Shape(
      0.02f, 0.02f, 0.98f, 0.98f, [=](V q) { return SdCircle(q, centre, 0.465f); },
      [&](V q) { return MetalAt(*m.metal, (q - centre) * (1.0f / 0.465f)); });
  const Col field = FieldColour(m.family);
  c.Shape(
      0.1f, 0.1f, 0.9f, 0.9f, [=](V q) { return SdCircle(q, centre, 0.39f); },
      [=](V q) {
        // The gradient's centre lies up and to the left, in line with the other lighting. The
        // field goes from 1.45 times its colour there to 0.55 times at a distance of 0.6.
        const float d = Len(q - V{0.4f, 0.36f}) / 0.6f;
        return Mix(Scale(field, 1.45f), Scale(field, 0.55f), std::clamp(d, 0.0f, 1.0f));
      });
  p.Ring(centre, 0.415f, 0.008f, Scale(m.metal->dark, 0.9f));
  // Lies over the seam between field and rim and darkens it, which makes the field look sunken.
  p.Ring(centre, 0.39f, 0.01f, Hex(0x000000, 0.45f));
  // The motif is not clipped to the field, so its own coordinates have to keep it within 0.39 of
  // the centre.
  m.draw(p);
  // A glaze over the upper half.
  c.Shape(
      0.12f, 0.1f, 0.88f, 0.55f,
      [=](V q) {
        // max keeps only what lies in both shapes, and the factor -1 turns the second circle
        // inside out. What is left is a crescent that at x = 0.5 spans y from 0.12 to 0.16.
        return std::max(SdCircle(q, centre, 0.38f), SdCircle(q, V{0.5f, 0.78f}, 0.62f) * -1.0f);
      },
      [](V q) { return Hex(0xFFFFFF, 0.16f * std::clamp(1.0f - (q.y - 0.1f) / 0.45f, 0.0f, 1.0f)); });
  *out = c.ToPicture();
  return true;
}

// The same id gives the same flag. Unlike the medals, the picture is opaque throughout and is
// worked out pixel by pixel from plain tests on the position.
Picture PaintFlag(int id, int width, int height) {
  struct Design {
    // Picks the pattern in the switch below. A third colour of 0 means that none is given, and the
    // first is used in its place, so pure black cannot be chosen there.
    int kind;
    uint32_t a, b, c;
  };
  // Invented lands: tricolours, crosses, bands, discs, chevrons, cantons.
  static const Design kDesigns[24] = {{0, 0x2A6F97, 0xF2E8CF, 0x6A994E}, {2, 0x7B2D26, 0xF2E8CF, 0},
                                      {1, 0x22333B, 0xC6AC8F, 0x5E503F}, {3, 0x0B6E4F, 0xF2C14E, 0},
                                      {4, 0x3D5A80, 0xE0FBFC, 0},        {5, 0x14532D, 0xF2E8CF, 0xB45309},
                                      {2, 0x4A1942, 0xE9C46A, 0},        {6, 0x2E7D32, 0xF5F5F0, 0x8E1B1B},
                                      {1, 0x6D597A, 0xF4E3D7, 0x355070}, {4, 0x2B9348, 0xF9C74F, 0},
                                      {0, 0x9D0208, 0xFFBA08, 0x370617}, {7, 0x7B1E3B, 0xF5F5F0, 0xFFD54A},
                                      {3, 0x8E1B1B, 0x1F3A93, 0},        {2, 0x2E7D32, 0xF5F5F0, 0},
                                      {1, 0x1B4332, 0xD8F3DC, 0x40916C}, {8, 0x1F3A93, 0xF5F5F0, 0},
                                      {0, 0x023047, 0xFB8500, 0x8ECAE6}, {6, 0x1F3A93, 0xF5F5F0, 0xFFD54A},
                                      {7, 0x00838F, 0xF5F5F0, 0xFFD54A}, {5, 0x5F0F40, 0xFFF3E0, 0x0F4C5C},
                                      {4, 0x2E7D32, 0xF5F5F0, 0},        {8, 0xC8102E, 0xF5F5F0, 0},
                                      {1, 0x5E35B1, 0xFFD54A, 0x5E35B1}, {0, 0x264653, 0xE9C46A, 0xE76F51}};
  // Ids count from 1 and wrap: 1 gives entry 0, 24 gives entry 23 and 25 gives entry 0 again.
  // Adding 240, a multiple of 24, keeps the index from going negative for ids down to -239.
  const Design& d = kDesigns[(id - 1 + 240) % 24];
  const Col a = Hex(d.a), b = Hex(d.b), c = Hex(d.c ? d.c : d.a);
  Picture p;
  p.width = width;
  p.height = height;
  p.bgra.resize(static_cast<size_t>(width) * height * 4);
  const int ss = 3;  // samples per pixel side, for clean edges
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Adds up nine samples per pixel; the division further down makes their average, which
      // smooths edges without any distance function.
      Col sum{0, 0, 0, 0};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          // Both run from 0 to 1, so they are fractions of width and of height. Patterns that must
          // stay round convert u with width / height first.
          const float u = (x + (sx + 0.5f) / ss) / width, v = (y + (sy + 0.5f) / ss) / height;
          Col col = a;
          switch (d.kind) {
            case 0:
              col = u < 1.0f / 3 ? a : (u < 2.0f / 3 ? b : c);
              break;
            case 1:
              col = v < 1.0f / 3 ? a : (v < 2.0f / 3 ? b : c);
              break;
            case 2: {
              // The arms are 0.16 of the width and 0.24 of the height thick, which is the same
              // thickness on a 3:2 flag.
              const bool cross = std::fabs(u - 0.36f) < 0.08f || std::fabs(v - 0.5f) < 0.12f;
              col = cross ? b : a;
              break;
            }
            case 3:
              // On a 3:2 flag the factors cancel to u + v < 1, a diagonal from the lower left
              // corner to the upper right.
              col = u * height / width * 1.5f + v < 1.0f ? a : b;
              break;
            case 4: {
              const float dx = (u - 0.5f) * width / height, dy = v - 0.5f;
              // dx is in units of the height, so this is a true circle; 0.09 is the square of its
              // radius, 0.3.
              col = dx * dx + dy * dy < 0.09f ? b : a;
              break;
            }
            case 5: {
              // Seven stripes numbered 0 to 6, with the even ones, including top and bottom, in
              // the third colour. The canton below is four stripes high, so its lower edge falls
              // on a stripe boundary.
              const int stripe = static_cast<int>(v * 7.0f);
              col = stripe % 2 ? b : c;
              if (u < 0.42f && v < 4.0f / 7) {
                col = a;
                const float dx = (u - 0.21f) * width / height, dy = v - 0.28f;
                if (dx * dx + dy * dy < 0.012f) col = b;
              }
              break;
            }
            case 6:
              col = v < 0.5f ? b : c;
              // A triangle on the left edge: 0.45 of the width at mid-height, half of that at v =
              // 0.25, and nothing at the corners.
              if (u < 0.45f * (1.0f - std::fabs(v - 0.5f) * 2.0f)) col = a;
              break;
            case 7: {
              col = v < 0.5f ? a : b;
              const float dx = (u - 0.25f) * width / height, dy = v - 0.27f;
              // Adding the absolute offsets gives a diamond, 0.1 of the height to each side and
              // about 0.077 up and down.
              if (std::fabs(dx) + std::fabs(dy) * 1.3f < 0.1f) col = c;
              break;
            }
            default:
              // Equal answers mean the upper left or lower right quarter, which take the first
              // colour; the other two take the second.
              col = (u < 0.5f) == (v < 0.5f) ? a : b;
              break;
          }
          sum = {sum.r + col.r, sum.g + col.g, sum.b + col.b, 1};
        }
      const float n = static_cast<float>(ss * ss);
      const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
      // Folds of the cloth: soft bands of light across it.
      const float wave = 0.9f + 0.14f * std::sin(u * 9.0f + v * 2.0f) - 0.1f * v + 0.06f * (1.0f - u);
      const size_t i = (static_cast<size_t>(y) * width + x) * 4;
      auto byte = [](float f) {
        return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
      };
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Darkens the outermost pixel on each side, which gives the flag a thin border on a
      // background of similar colour.
      const float k = edge ? wave * 0.6f : wave;
      p.bgra[i + 0] = byte(sum.b / n * k);
      p.bgra[i + 1] = byte(sum.g / n * k);
      p.bgra[i + 2] = byte(sum.r / n * k);
      p.bgra[i + 3] = 255;
    }
  return p;
}

// Works on a copy and paints over its edges, so the size stays the same and the outer part of the
// portrait is lost. The portrait's buffer must hold width * height * 4 bytes.
Picture FramePortrait(const Picture& portrait, int tour) {
  static const uint32_t kTourColours[4] = {0x3E7CB1, 0x2E8B57, 0x8E2B3A, 0xC9A03A};
  // A tour outside 0 to 3 takes the nearest valid colour instead of reading past the table.
  const Col band = Hex(kTourColours[std::clamp(tour, 0, 3)]);
  Picture p = portrait;
  // A fortieth of the width, but at least 2 pixels: 200 gives 5, and 60 would give 1 and is raised
  // to 2.
  const int w = p.width, h = p.height, frame = std::max(2, w / 40);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.bgra[(static_cast<size_t>(y) * w + x) * 4];
      const bool rim = x < frame || y < frame || x >= w - frame || y >= h - frame;
      // A band a twelfth of the height, directly above the lower rim. For 200 by 240 pixels the
      // rim is 5 and the band covers rows 215 to 234. Pixels of the rim are excluded, so the gold
      // runs round unbroken.
      const bool strip = y >= h - h / 12 - frame && !rim;
      if (!rim && !strip) continue;
      const float t = static_cast<float>(y) / h;
      // The rim darkens from light gold at the top to dark gold at the bottom, which suits the
      // light from above used elsewhere.
      const Col c = rim ? Mix(kGold.light, kGold.dark, t)
                        : Mix(Scale(band, 1.2f), Scale(band, 0.8f), (y - (h - h / 12.0f)) / (h / 12.0f));
      auto byte = [](float f) {
        return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
      };
      px[0] = byte(c.b);
      px[1] = byte(c.g);
      px[2] = byte(c.r);
      // Makes the frame solid even where the portrait is transparent.
      px[3] = 255;
    }
  return p;
}

}  // namespace protourart
