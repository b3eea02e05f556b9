/*
 * Makes a head-and-shoulders portrait for each name and stores it as a JPEG. AddPortraits passes
 * the list to DistinctLooks, which hashes a name to a seed, lets LookFromSeed draw the traits and
 * tries further seeds until the look stands apart from the earlier ones. PaintPortrait turns a
 * look into pixels, layer over layer from the backdrop forward, and EncodeJPEG compresses them.
 * There is no true randomness: the same list in the same order gives the same looks. Changing the
 * list's order, a colour table's length or the order of the draws changes faces.
 */
#include "content/tools/uiart/UiArtPortraits.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace uiart {

namespace {

struct Colour {
  float r, g, b;
};

Colour Rgb(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}
// The result may exceed 1, for example in the lit parts of a pale ellipse. Canvas::ToPicture
// clamps it at the end.
Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// An opaque float canvas; shapes are blended by their edge coverage.
class Canvas {
 public:
  // The pixels start black and have no alpha. PaintPortrait covers them all with the backdrop
  // before it draws anything else.
  explicit Canvas(int size) : m_size(size), m_px((size_t)size * size) {}
  int Size() const { return m_size; }
  // Points off the canvas are ignored, so shapes may run past the border, as the shoulders do at
  // the bottom.
  void Blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= m_size || y >= m_size) return;
    const float a = std::clamp(coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Colour& d = m_px[(size_t)y * m_size + x];
    d = Mix(d, c, a);
  }
  Picture ToPicture() const {
    Picture p;
    p.width = p.height = m_size;
    p.bgra.resize((size_t)m_size * m_size * 4);
    for (size_t i = 0; i < m_px.size(); ++i) {
      auto byte = [](float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
      p.bgra[i * 4 + 0] = byte(m_px[i].b);
      p.bgra[i * 4 + 1] = byte(m_px[i].g);
      p.bgra[i * 4 + 2] = byte(m_px[i].r);
      p.bgra[i * 4 + 3] = 255;
    }
    return p;
  }

 private:
  int m_size;
  std::vector<Colour> m_px;
};

// The light comes from the upper left, a little in front.
float Lit(float nx, float ny) {
  // The point is treated as lying on a unit sphere, and its depth follows from x and y. The max
  // guards points just outside the outline, where the root would be of a negative number.
  const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
  // Ambient light gives 0.42 and direct light adds up to about 0.68. A surface facing the viewer
  // gets 0.42 + 0.68 * 0.70 = 0.90, and one facing the light about 1.10.
  return 0.42f + 0.68f * std::max(0.0f, nx * lx + ny * ly + nz * lz);
}

// A shaded ellipse (centre and radii in pixels); inside(x, y) may cut it.
template <typename Cut>
void Ellipse(Canvas* c, float cx, float cy, float rx, float ry, Colour colour, bool shaded, Cut inside) {
  for (int y = (int)(cy - ry - 1); y <= (int)(cy + ry + 1); ++y)
    for (int x = (int)(cx - rx - 1); x <= (int)(cx + rx + 1); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // The cut is a yes or no for each pixel centre, so its edge is not smoothed, unlike the
      // outline of the ellipse.
      if (!inside(px, py)) continue;
      const float nx = (px - cx) / rx, ny = (py - cy) / ry;
      // Scaling by the smaller radius turns the relative distance into pixels. This is exact for a
      // circle and an approximation for other ellipses, close enough for a one-pixel edge.
      const float d = (std::hypot(nx, ny) - 1.0f) * std::min(rx, ry);
      const float k = shaded ? Lit(std::clamp(nx, -1.0f, 1.0f), std::clamp(ny, -1.0f, 1.0f)) : 1.0f;
      c->Blend(x, y, Scale(colour, k), 0.5f - d);
    }
}
void Ellipse(Canvas* c, float cx, float cy, float rx, float ry, Colour colour, bool shaded = true) {
  Ellipse(c, cx, cy, rx, ry, colour, shaded, [](float, float) { return true; });
}

// This is FNV-1a with a final mixing step. The cast to uint8_t keeps the result the same whether
// char is signed or not. A change here would give each name a new face.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char ch : s) h = (h ^ (uint8_t)ch) * 16777619u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The next number of a small generator seeded from the name.
uint32_t Next(uint32_t* state) {
  // A 32-bit xorshift. Zero would map to itself for good, so it is replaced by a constant.
  uint32_t x = *state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  *state = x ? x : 0x9E3779B9u;
  return *state;
}

// A coverage-blended shape: dist(x, y) is the signed distance in pixels from
// the shape's edge (negative inside); only the box is visited.
template <typename Dist>
void Shape(Canvas* c, float x0, float y0, float x1, float y1, Colour colour, Dist dist, float alpha = 1.0f) {
  // The box is widened by a pixel so the smoothed edge is not cut off. Anything of the shape
  // beyond that is not painted, and some callers use the box to trim a shape on purpose, such as
  // ties that end at the picture's border.
  for (int y = (int)std::floor(y0) - 1; y <= (int)std::ceil(y1) + 1; ++y)
    for (int x = (int)std::floor(x0) - 1; x <= (int)std::ceil(x1) + 1; ++x)
      c->Blend(x, y, colour, alpha * std::clamp(0.5f - dist(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
  // A segment of zero length has no direction. With t = 0 the result is then the distance to its
  // single point.
  const float t = l > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// A stroke from a to b, width w.
void Stroke(Canvas* c, float ax, float ay, float bx, float by, float w, Colour colour, float alpha = 1.0f) {
  // The box grows by the full width although the stroke reaches out just half of it, so there is
  // room for the round ends.
  Shape(
      c, std::min(ax, bx) - w, std::min(ay, by) - w, std::max(ax, bx) + w, std::max(ay, by) + w, colour,
      [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - w * 0.5f; }, alpha);
}

// A curve through a, the middle point m and b (a quadratic Bezier), width w.
void Curve(Canvas* c, float ax, float ay, float mx, float my, float bx, float by, float w, Colour colour,
           float alpha = 1.0f) {
  // The control point that puts the curve through m at its middle.
  const float cx = 2 * mx - (ax + bx) * 0.5f, cy = 2 * my - (ay + by) * 0.5f;
  // The curve is drawn as ten straight pieces. At t = 0.5 a quadratic Bezier is a quarter of each
  // end plus half the control point, hence the formula above: with both ends at 0 and m at 3 the
  // control point is 6, and the middle comes to 3.
  const int n = 10;
  float px = ax, py = ay;
  std::vector<float> pts;
  for (int i = 1; i <= n; ++i) {
    const float t = float(i) / n, u = 1 - t;
    const float qx = u * u * ax + 2 * u * t * cx + t * t * bx, qy = u * u * ay + 2 * u * t * cy + t * t * by;
    // Each piece takes four floats, its start and its end, which is why the distance loop steps by
    // 4.
    pts.insert(pts.end(), {px, py, qx, qy});
    px = qx, py = qy;
  }
  // The box is built from the control point and not from m: a Bezier curve never leaves the
  // triangle of its ends and control point, so nothing is cut off.
  const float x0 = std::min({ax, bx, cx}) - w, x1 = std::max({ax, bx, cx}) + w;
  const float y0 = std::min({ay, by, cy}) - w, y1 = std::max({ay, by, cy}) + w;
  Shape(
      c, x0, y0, x1, y1, colour,
      [&](float x, float y) {
        float d = 1e9f;
        // Taking the nearest piece, and not painting the pieces one by one, keeps a translucent
        // curve from getting darker where pieces meet.
        for (size_t i = 0; i < pts.size(); i += 4)
          d = std::min(d, SegmentDistance(x, y, pts[i], pts[i + 1], pts[i + 2], pts[i + 3]));
        return d - w * 0.5f;
      },
      alpha);
}

float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  // Zero on the edge and minus the smaller radius at the centre. Away from the short axis it is an
  // approximation: with radii 4 and 2, a point 6 along the long axis gives (1.5 - 1) * 2 = 1
  // although it lies 2 away.
  return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
}

// Light to dark: neighbours read alike.
const uint32_t kSkins[] = {0xF6D9C4, 0xEFC3A0, 0xE0AC84, 0xD8A47A, 0xC99066, 0xB07550, 0x8D5524, 0x6B3F22};
// The order carries meaning. Entries 6 and 7 are the grey and white ones that LookFromSeed and
// PaintPortrait single out with >= 6, and LookDifference takes neighbouring entries for alike.
const uint32_t kHair[] = {0x16110E, 0x3A2616, 0x6A4224, 0x8E3E1C, 0xB8622A, 0xD2B06A, 0x8E8A85, 0xE8E4DC};
const uint32_t kIris[] = {0x4A2E18, 0x2A1A10, 0x3E6A9A, 0x4E7A4A, 0x6A6A5A};
const uint32_t kCloth[] = {0x1F2A44, 0x2B2B2B, 0x4A2E1E, 0x2D4A38, 0x6A1E2A, 0x40485A, 0x7A6A4A, 0x2A5A7A,
                           0x5A3A6A, 0x8A5A2A, 0xB8B4A8, 0x3A3A2A, 0x1E5A5A, 0x9A2A2A, 0x5A6A2A, 0x2A2A6A};
const uint32_t kShirts[] = {0xF2F0EA, 0xD8E2EE, 0xE9DFC8, 0xE8C8C8, 0xC8D8C0};
const uint32_t kTies[] = {0x101010, 0x8A1420, 0x1A2E7A, 0x2E6A22, 0xA87A18};
const uint32_t kBackLight[] = {0x4E7FA6, 0x7A4E5E, 0x5E7A4E, 0x8A7448, 0x5E5A86, 0x4E8A86,
                               0x8A5A3A, 0x8A8A90, 0x3A4A7A, 0x7A3A3A, 0x6A8A5A, 0x9A7A9A};
const uint32_t kCaps[] = {0x4A4036, 0x2E3A4A, 0x5A4A2E, 0x6A2A2A};

// The table's length is deduced from its type, so the index fits the table even after entries are
// added or removed.
template <size_t N>
int Index(const uint32_t (&)[N], uint32_t* state) {
  return int(Next(state) % N);
}

}  // namespace

bool IsWomansName(const std::string& name) {
  // The first names of the game's own rosters that are women's.
  static const char* const kWomen[] = {"Talia",   "Mirelle",  "Quenby",  "Ardetta", "Ilsa",    "Vesna",
                                       "Nell",    "Oona",     "Tamsin",  "Bertha",  "Minnie",  "Dilly",
                                       "Bettany", "Delphine", "Fenella", "Honora",  "Jessamy", "Linnea",
                                       "Noreen",  "Perpetua", "Sorrel",  "Yarrow"};
  // Without a space find gives npos and substr returns the whole name. The comparison is exact, so
  // upper and lower case matter.
  const std::string first = name.substr(0, name.find(' '));
  for (const char* w : kWomen)
    if (first == w) return true;
  return false;
}

PortraitLook LookFromSeed(uint32_t seed, bool woman) {
  // Zero is not a usable state for Next, so seed 0 shares the look of seed 1.
  uint32_t st = seed ? seed : 1;
  // The first steps from similar or small seeds are still alike; dropping three spreads the bits.
  for (int i = 0; i < 3; ++i) Next(&st);
  PortraitLook l;
  l.woman = woman;
  // From here on each trait takes one draw in a fixed order. A draw added or removed in the middle
  // would change all the traits after it.
  l.skin = Index(kSkins, &st);
  l.hairColour = Index(kHair, &st);
  l.hair = int(Next(&st) % 10);
  l.beard = int(Next(&st) % 8);  // 0-3 clean shaven, then moustache, beard, goatee, stubble
  // Draws 4 to 7 become 1 to 4, the numbers PaintPortrait tests, and the other half of the draws
  // mean no beard.
  l.beard = l.beard < 4 ? 0 : l.beard - 3;
  l.outfit = int(Next(&st) % 6);
  l.cloth = Index(kCloth, &st);
  l.shirt = Index(kShirts, &st);
  l.tie = Index(kTies, &st);
  l.glasses = int(Next(&st) % 12);  // 0-8 none, then round, square, tinted
  // Draws 9, 10 and 11 become 1, 2 and 3, so a quarter of the looks wear glasses.
  l.glasses = l.glasses < 9 ? 0 : l.glasses - 8;
  l.iris = Index(kIris, &st);
  l.back = Index(kBackLight, &st);
  l.cap = Index(kCaps, &st);
  l.mouth = int(Next(&st) % 3);
  if (woman) {
    // No beard; long hair, a bob, a ponytail, curls or short hair.
    static const int kStyles[6] = {2, 9, 8, 6, 0, 2};
    l.beard = 0;
    // The style was drawn from ten values and is folded onto six: draws 0, 5 and 6 give long hair,
    // while draw 4 alone gives short hair. The draws themselves are the same for both sexes, so
    // the later traits do not shift.
    l.hair = kStyles[l.hair % 6];
  }
  // Hair of nearly the skin's colour would melt into the face: darker then.
  const Colour skin = Rgb(kSkins[l.skin]), hair = Rgb(kHair[l.hairColour]);
  // The threshold is on the sum over three channels. Hair 0xD2B06A on skin 0xD8A47A differs by 6 +
  // 12 + 16 = 34 of 255, or 0.13, so it is replaced by the darkest entry. Grey and white go to
  // entry 1 instead.
  if (std::fabs(skin.r - hair.r) + std::fabs(skin.g - hair.g) + std::fabs(skin.b - hair.b) < 0.45f)
    l.hairColour = l.hairColour >= 6 ? 1 : 0;
  auto unit = [&] { return float(Next(&st) % 1000) / 999.0f; };
  // The commas order the calls, so the five proportions take their draws from left to right. Each
  // lies between 0 and 1 inclusive.
  l.faceWidth = unit(), l.jaw = unit(), l.brow = unit(), l.eyeGap = unit(), l.nose = unit();
  return l;
}

// The score runs from 0 for looks that read alike to 9. Two looks that differ just in backdrop and
// clothes colour score 2 + 2 = 4.
int LookDifference(const PortraitLook& a, const PortraitLook& b) {
  // What one sees first, at a glance: the large areas. Skin and hair colours
  // count apart only when they are not neighbours in their scale (two close
  // browns read alike); hair styles by their outline; the backdrop, the
  // clothes' colour and cut. Glasses and beards are left out: rare traits
  // that counted would be chosen ever more often.
  auto far = [](int x, int y) { return std::abs(x - y) > 1 ? 1 : 0; };
  auto outline = [](int hair) {
    // Styles in one group share an outline: 0, 4 and 5 are short, 1 and 7 bare on top, 2, 8 and 9
    // long, while the cap and the curls stand alone.
    static const int kGroup[10] = {0, 1, 2, 3, 0, 0, 4, 1, 2, 2};
    return kGroup[hair % 10];
  };
  // With two bare crowns there is little hair to see, so its colour does not count.
  const bool bald = outline(a.hair) == 1 && outline(b.hair) == 1;
  // The backdrop and the clothes fill most of the picture: they count twice.
  return far(a.skin, b.skin) + (bald ? 0 : far(a.hairColour, b.hairColour)) +
         (outline(a.hair) != outline(b.hair)) + (a.outfit != b.outfit) + 2 * (a.cloth != b.cloth) +
         2 * (a.back != b.back) + (a.woman != b.woman);
}

// Returns one look for each name, in the same order. It is greedy: a name is compared with those
// before it, so adding names at the end leaves the earlier looks as they were.
std::vector<PortraitLook> DistinctLooks(const std::vector<std::string>& names) {
  std::vector<PortraitLook> looks;
  std::vector<std::string> seen;
  for (const std::string& name : names) {
    // The same name keeps its look.
    const auto same = std::find(seen.begin(), seen.end(), name);
    if (same != seen.end()) {
      // Both lists grow in step, so a position in seen is also the position in looks.
      looks.push_back(looks[size_t(same - seen.begin())]);
      seen.push_back(name);
      continue;
    }
    uint32_t seed = Hash(name);
    const bool woman = IsWomansName(name);
    PortraitLook best = LookFromSeed(seed, woman);
    // Any gap beats -1, so the first try is always taken as the best so far.
    int bestGap = -1;
    for (int tries = 0; tries < 2000; ++tries) {
      const PortraitLook l = LookFromSeed(seed, woman);
      // With no earlier looks the gap stays 99, so the first name keeps the look of its plain
      // hash.
      int gap = 99;
      for (const PortraitLook& o : looks) gap = std::min(gap, LookDifference(l, o));
      // The strict comparison keeps the earliest of equally good tries. If none reaches the wanted
      // distance, the best of the 2000 is used, so a long list still gets a result.
      if (gap > bestGap) best = l, bestGap = gap;
      if (gap >= kDistinctTraits) break;
      // Steps to another seed by a fixed rule, modulo 2 to the 32, so the search is repeatable.
      seed = seed * 2654435761u + 0x6D2B79F5u;
    }
    looks.push_back(best);
    seen.push_back(name);
  }
  return looks;
}

Picture PaintPortrait(const std::string& name, int size) {
  // Uses the name's first look with no search for distinctness, so it may differ from the portrait
  // AddPortraits makes for the same name.
  return PaintPortrait(LookFromSeed(Hash(name), IsWomansName(name)), size);
}

// Paints back to front, so moving a block changes what covers what. Positions are shares of the
// size s, measured from the top left. The trait numbers index the colour tables unchecked, so they
// have to be in range, as LookFromSeed makes them.
Picture PaintPortrait(const PortraitLook& look, int size) {
  const Colour skin = Rgb(kSkins[look.skin]), hair = Rgb(kHair[look.hairColour]);
  const Colour cloth = Rgb(kCloth[look.cloth]), shirt = Rgb(kShirts[look.shirt]);
  const Colour tie = Rgb(kTies[look.tie]), back = Rgb(kBackLight[look.back]), cap = Rgb(kCaps[look.cap]);
  const Colour iris = Rgb(kIris[look.iris]);
  const Colour dark = Rgb(0x1A1410),
               lip = Mix(skin, Rgb(look.woman ? 0xB83848 : 0xA04848), look.woman ? 0.6f : 0.45f);
  // Brows are darker than the hair; grey and white hair is darkened less, so the brows still match
  // it.
  const Colour brow = Mix(hair, dark, look.hairColour >= 6 ? 0.2f : 0.35f);
  const float s = (float)size;

  Canvas c(size);
  // A studio backdrop lit behind the left shoulder, darker at the corners.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / s - 0.38f, dy = (y + 0.5f) / s - 0.32f;
      // The backdrop reaches its darkest tone at two thirds of the picture's width from the
      // light's centre.
      const float r = std::clamp(std::sqrt(dx * dx + dy * dy) * 1.5f, 0.0f, 1.0f);
      c.Blend(x, y, Mix(Scale(back, 1.05f), Scale(back, 0.22f), r), 1.0f);
    }
  const float headX = 0.5f * s, headY = 0.40f * s;
  // At 128 pixels the head is centred at (64, 51.2), with a half height of 26.9 and a half width
  // between 19.8 and 25.
  const float headRx = (0.155f + 0.04f * look.faceWidth) * s, headRy = 0.21f * s;
  // Long hair, a bob or a ponytail falls behind the head.
  if (look.hair == 2) Ellipse(&c, headX, 0.48f * s, headRx * 1.3f, 0.30f * s, Scale(hair, 0.85f));
  // Back hair has to come before the body and the head, which cover its middle. The hair switch
  // further down adds the front part for the same styles.
  if (look.hair == 9) Ellipse(&c, headX, 0.43f * s, headRx * 1.28f, 0.22f * s, Scale(hair, 0.85f));
  if (look.hair == 8) Ellipse(&c, headX + headRx * 0.9f, 0.52f * s, 0.06f * s, 0.13f * s, Scale(hair, 0.8f));
  // The body and its clothes.
  Ellipse(&c, 0.5f * s, 1.02f * s, 0.46f * s, 0.36f * s, look.outfit >= 3 ? shirt : cloth);
  // Outfits 3 and up start with a body in the shirt's colour. The pullover is covered with cloth
  // here and the T-shirt in the switch below, while outfit 5 keeps the shirt for its sleeves.
  if (look.outfit == 3) Ellipse(&c, 0.5f * s, 1.02f * s, 0.46f * s, 0.36f * s, cloth);  // a pullover
  // The collar line is the reference height for the garments in the switch below.
  const float neckTop = 0.55f * s, collar = 0.71f * s;
  // Neck.
  Shape(&c, 0.40f * s, neckTop, 0.60f * s, collar + 0.03f * s, Scale(skin, 0.78f),
        [&](float x, float y) { return std::max(std::fabs(x - headX) - 0.075f * s, neckTop - y); });
  switch (look.outfit) {
    case 0:
    case 1:
    case 5: {
      // A jacket (a waistcoat: 5) open over a shirt, with a bow tie, a long tie or an open collar.
      Shape(&c, 0.3f * s, collar - 0.02f * s, 0.7f * s, s, Scale(shirt, 0.95f), [&](float x, float y) {
        return std::fabs(x - headX) - (y - collar + 0.02f * s) * (look.outfit == 5 ? 0.22f : 0.32f) -
               0.06f * s;
      });
      for (int side : {-1, 1})
        Stroke(&c, headX + side * 0.07f * s, collar - 0.01f * s, headX + side * 0.02f * s, collar + 0.06f * s,
               0.02f * s, Scale(shirt, 0.85f));
      if (look.outfit == 0) {
        for (int side : {-1, 1})
          Shape(&c, headX - 0.07f * s, collar, headX + 0.07f * s, collar + 0.07f * s, tie,
                [&](float x, float y) {
                  // Multiplying by side mirrors the right wing onto the left, so one formula
                  // serves both.
                  const float dx = (x - headX) * side, dy = std::fabs(y - (collar + 0.035f * s));
                  // A value of 1 means no coverage, so each pass paints its own half. The wing's
                  // half height grows from 0.008 s at the knot to 0.008 + 0.06 * 0.55 = 0.041 s at
                  // its end.
                  return dx < 0 ? 1.0f : std::max(dy - dx * 0.55f - 0.008f * s, dx - 0.06f * s);
                });
        Ellipse(&c, headX, collar + 0.035f * s, 0.014f * s, 0.016f * s, Scale(tie, 0.8f), false);
      } else if (look.outfit == 1) {
        Shape(&c, headX - 0.05f * s, collar, headX + 0.05f * s, s, tie, [&](float x, float y) {
          // The knot has a fixed width; below it the tie widens steadily to a half width of about
          // 0.039 s at the bottom of the picture.
          const float w = y < collar + 0.03f * s ? 0.016f * s : 0.016f * s + (y - collar) * 0.08f;
          return std::max(std::fabs(x - headX) - w, collar + 0.005f * s - y);
        });
      }
      if (look.outfit == 5) {
        // The waistcoat over the shirt's body, open in a V to the first button.
        Shape(&c, headX - 0.3f * s, collar, headX + 0.3f * s, s, cloth, [&](float x, float y) {
          const float dx = std::fabs(x - headX);
          return std::max({dx - 0.26f * s, collar + 0.01f * s - y, (y - collar) * 0.22f + 0.05f * s - dx});
        });
        for (int b = 0; b < 3; ++b)
          Ellipse(&c, headX, collar + (0.12f + 0.07f * b) * s, 0.008f * s, 0.008f * s, Scale(cloth, 0.5f),
                  false);
      }
      // The lapels.
      if (look.outfit != 5)
        for (int side : {-1, 1})
          Stroke(&c, headX + side * 0.1f * s, collar, headX + side * 0.03f * s, 0.98f * s, 0.025f * s,
                 Scale(cloth, 0.7f));
      break;
    }
    case 2:
      // A polo shirt: collar points and a placket.
      for (int side : {-1, 1})
        Shape(&c, headX - 0.14f * s, collar - 0.03f * s, headX + 0.14f * s, collar + 0.08f * s,
              Scale(cloth, 1.15f), [&](float x, float y) {
                // The mirrored coordinate also bounds the shape: through -dx each collar point
                // stops at the middle line and cannot run into the other.
                const float dx = (x - headX) * side;
                return std::max({SegmentDistance(x, y, headX + side * 0.08f * s, collar - 0.01f * s,
                                                 headX + side * 0.03f * s, collar + 0.06f * s) -
                                     0.025f * s,
                                 -dx});
              });
      Stroke(&c, headX, collar + 0.05f * s, headX, collar + 0.14f * s, 0.012f * s, Scale(cloth, 0.7f));
      break;
    case 3:
      // A pullover with a shirt collar above its round neck.
      Curve(&c, headX - 0.085f * s, collar - 0.005f * s, headX, collar + 0.045f * s, headX + 0.085f * s,
            collar - 0.005f * s, 0.03f * s, Scale(cloth, 0.75f));
      for (int side : {-1, 1})
        Stroke(&c, headX + side * 0.06f * s, collar - 0.005f * s, headX + side * 0.015f * s,
               collar + 0.03f * s, 0.018f * s, shirt);
      break;
    default:
      // A crew-neck T-shirt in the cloth's colour.
      Ellipse(&c, 0.5f * s, 1.02f * s, 0.46f * s, 0.36f * s, cloth);
      Curve(&c, headX - 0.08f * s, collar - 0.01f * s, headX, collar + 0.035f * s, headX + 0.08f * s,
            collar - 0.01f * s, 0.015f * s, Scale(cloth, 0.7f));
      break;
  }
  // Ears, then the head with its jaw.
  for (int side : {-1, 1}) Ellipse(&c, headX + side * headRx * 0.98f, 0.42f * s, 0.03f * s, 0.045f * s, skin);
  // The jaw setting moves this line between 0.55 and 0.75 of the head's half height. It serves as
  // the lower end of the boxes below: with 0.1 s added it lies at least 0.2155 s under the head's
  // centre, past the face's end at 0.21 s.
  const float jawY = headY + headRy * (0.55f + 0.2f * look.jaw);
  Shape(&c, headX - headRx, headY - headRy, headX + headRx, jawY + 0.1f * s, skin, [&](float x, float y) {
    const float round = EllipseDistance(x, y, headX, headY, headRx, headRy);
    // The chin narrows the lower face.
    const float chin = EllipseDistance(x, y, headX, headY + headRy * 0.15f, headRx * (0.7f + 0.2f * look.jaw),
                                       headRy * 1.02f);
    // The larger of two distances is the overlap of both shapes, so below the centre the face
    // stays within the head and within the narrower chin.
    return y < headY ? round : std::max(round, chin);
  });
  // Shading: the side away from the light and under the cheekbones.
  Shape(
      &c, headX - headRx, headY - headRy, headX + headRx, headY + headRy, Scale(skin, 0.72f),
      [&](float x, float y) {
        const float inside = EllipseDistance(x, y, headX, headY, headRx, headRy);
        // The light comes from the left, so the shading starts at 0.45 of the half width to the
        // right. The added 0.5 draws its edge half a pixel inwards.
        return std::max(inside, headX + headRx * 0.45f - x) + 0.5f;
      },
      0.45f);
  // Cheeks.
  for (int side : {-1, 1})
    Shape(
        &c, headX + side * headRx * 0.55f - 0.05f * s, headY + 0.05f * s,
        headX + side * headRx * 0.55f + 0.05f * s, headY + 0.12f * s, Mix(skin, Rgb(0xD07060), 0.5f),
        [&](float x, float y) {
          // The 3 added below is in pixels and not a share of the size, and it weakens the tint.
          // At 128 pixels the centre is at -2.8 + 3 = 0.18, so coverage is 0.32, and with the
          // alpha of 0.35 about 11 percent of the colour is applied.
          return EllipseDistance(x, y, headX + side * headRx * 0.55f, headY + 0.085f * s, 0.035f * s,
                                 0.022f * s) +
                 3;
        },
        0.35f);
  // Eyes: whites, iris, pupil and a catch light; lids and brows above.
  const float eyeY = headY + 0.005f * s, eyeDX = (0.058f + 0.012f * look.eyeGap) * s;
  for (int side : {-1, 1}) {
    const float ex = headX + side * eyeDX;
    Shape(&c, ex - 0.035f * s, eyeY - 0.02f * s, ex + 0.035f * s, eyeY + 0.02f * s, Rgb(0xF4F0EA),
          [&](float x, float y) { return EllipseDistance(x, y, ex, eyeY, 0.028f * s, 0.014f * s); });
    Shape(&c, ex - 0.02f * s, eyeY - 0.02f * s, ex + 0.02f * s, eyeY + 0.02f * s, iris,
          [&](float x, float y) {
            // The overlap with the eye's white trims the iris, so it cannot spill over the lids.
            return std::max(EllipseDistance(x, y, ex + 0.002f * s, eyeY, 0.013f * s, 0.013f * s),
                            EllipseDistance(x, y, ex, eyeY, 0.028f * s, 0.014f * s));
          });
    // The small shift to the right is not mirrored by side, so both eyes look the same way.
    Ellipse(&c, ex + 0.002f * s, eyeY, 0.006f * s, 0.006f * s, Rgb(0x0A0808), false);
    Ellipse(&c, ex - 0.003f * s, eyeY - 0.004f * s, 0.0035f * s, 0.0035f * s, Rgb(0xFFFFFF), false);
    Curve(&c, ex - 0.03f * s, eyeY + 0.002f * s, ex, eyeY - 0.017f * s, ex + 0.03f * s, eyeY + 0.002f * s,
          0.007f * s, Scale(skin, 0.45f));
    // The brow: its tilt and weight from the look.
    const float tilt = (look.brow - 0.5f) * 0.02f * s;
    // The curve starts at the inner end. A brow value of 1 lowers that end and raises the outer
    // one by 0.01 s each, and it also thickens the stroke from 0.011 s to 0.017 s; at 0.5 there is
    // no tilt.
    Curve(&c, ex - side * 0.035f * s, eyeY - 0.035f * s + tilt, ex, eyeY - 0.047f * s, ex + side * 0.035f * s,
          eyeY - 0.038f * s - tilt, (0.011f + 0.006f * look.brow) * s, brow);
  }
  // The nose: a shadow down its side and the nostrils.
  const float noseY = headY + (0.075f + 0.015f * look.nose) * s, noseW = (0.022f + 0.01f * look.nose) * s;
  // The shadow lies on the right of the nose, away from the light.
  Curve(&c, headX + 0.01f * s, eyeY + 0.015f * s, headX + 0.018f * s, noseY - 0.03f * s, headX + noseW, noseY,
        0.008f * s, Scale(skin, 0.62f), 0.8f);
  Curve(&c, headX - noseW, noseY, headX, noseY + 0.012f * s, headX + noseW, noseY, 0.009f * s,
        Scale(skin, 0.6f), 0.9f);
  // The mouth: a smile, a straight mouth or a half smile.
  const float mouthY = headY + 0.125f * s + 0.012f * look.jaw * s, mouthW = 0.045f * s;
  // A smile raises both corners by 0.6 of the lift and lowers the middle by 0.4 of it; the lean
  // raises the right corner alone. Mouth 1 gets neither and stays straight.
  const float lift = look.mouth == 0 ? 0.012f * s : 0.0f, lean = look.mouth == 2 ? 0.01f * s : 0.0f;
  Curve(&c, headX - mouthW, mouthY - lift * 0.6f, headX, mouthY + lift * 0.4f, headX + mouthW,
        mouthY - lift * 0.6f - lean, 0.014f * s, lip);
  // The same curve again, thinner, darker and slightly higher in the middle, marks the line
  // between the lips.
  Curve(&c, headX - mouthW, mouthY - lift * 0.6f, headX, mouthY + lift * 0.4f - 0.002f * s, headX + mouthW,
        mouthY - lift * 0.6f - lean, 0.005f * s, Scale(lip, 0.45f));
  // Facial hair.
  if (look.beard == 1 || look.beard == 3)
    Curve(&c, headX - mouthW * 1.05f, mouthY, headX, mouthY - 0.02f * s, headX + mouthW * 1.05f, mouthY,
          0.016f * s, Scale(hair, 0.9f));
  if (look.beard == 2)
    Shape(&c, headX - headRx, headY, headX + headRx, jawY + 0.1f * s, Scale(hair, 0.9f),
          [&](float x, float y) {
            const float face = EllipseDistance(x, y, headX, headY + headRy * 0.15f,
                                               headRx * (0.75f + 0.2f * look.jaw), headRy * 1.08f);
            // The negated distance cuts a hole in the beard, so the mouth painted before stays
            // visible.
            const float mouth = -EllipseDistance(x, y, headX, mouthY + 0.004f * s, mouthW * 0.9f, 0.012f * s);
            return std::max({face, headY + 0.07f * s - y, mouth});
          });
  // Beard 3 also got the moustache above; this adds the chin part, which starts just below the
  // mouth.
  if (look.beard == 3)
    Shape(&c, headX - 0.04f * s, mouthY, headX + 0.04f * s, jawY + 0.1f * s, Scale(hair, 0.9f),
          [&](float x, float y) {
            return std::max(EllipseDistance(x, y, headX, mouthY + 0.05f * s, 0.032f * s, 0.045f * s),
                            mouthY + 0.018f * s - y);
          });
  // Stubble is the full beard's area in a colour between skin and hair at 40 percent, so the face
  // shows through. It needs no hole for the mouth.
  if (look.beard == 4)
    Shape(
        &c, headX - headRx, headY, headX + headRx, jawY + 0.1f * s, Mix(skin, hair, 0.6f),
        [&](float x, float y) {
          const float face = EllipseDistance(x, y, headX, headY + headRy * 0.15f,
                                             headRx * (0.72f + 0.2f * look.jaw), headRy * 1.04f);
          return std::max(face, headY + 0.09f * s - y);
        },
        0.4f);
  // Hair, by style.
  const float hairRx = headRx * 1.08f, hairRy = headRy * 1.05f, hairY = headY - 0.012f * s;
  // Builds the cut that keeps hair above the hairline. Without lift or parting the line is at 0.30
  // s in the middle and, through the cubic, at 0.38 s at the sides of the head. The inner lambda
  // has to copy its values, because lift and part are gone once fringe returns.
  auto fringe = [&](float lift, float part) {
    return [=](float px, float py) {
      const float t = (px - headX) / headRx - part;
      return py < (0.30f - lift) * s + 0.08f * s * std::fabs(t * t * t);
    };
  };
  switch (look.hair) {
    case 0:  // short, parted
    case 2:
    case 8:
    case 9:
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, fringe(0.0f, look.hair == 0 ? 0.3f : 0.0f));
      break;
    case 1:  // receding: hair at the sides only
      // Leaves two patches beside the ears: the outer fifth of the head on each side, between 0.32
      // s and 0.45 s.
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, [=](float px, float py) {
        return py > 0.32f * s && py < 0.45f * s && std::fabs(px - headX) > headRx * 0.8f;
      });
      break;
    case 3:  // a flat cap
      // The negative lift brings the hairline down to 0.33 s so that some hair shows under the
      // cap. The peak is painted next and the crown after it, which covers the peak's upper edge.
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, fringe(-0.03f, 0.0f));
      Ellipse(&c, headX + 0.02f * s, 0.275f * s, headRx * 1.2f, 0.035f * s, Scale(cap, 0.8f));
      Ellipse(&c, headX, 0.24f * s, headRx * 1.12f, 0.085f * s, cap);
      break;
    case 4:  // cropped close
      Ellipse(&c, headX, hairY, hairRx * 0.97f, hairRy, Mix(hair, skin, 0.35f), true, fringe(0.035f, 0.0f));
      break;
    case 5:  // swept up in a quiff
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, fringe(0.01f, -0.2f));
      Ellipse(&c, headX - 0.02f * s, 0.2f * s, headRx * 0.85f, 0.06f * s, hair);
      break;
    case 6:  // curls
      for (int k = 0; k < 22; ++k) {
        // The angles run from 1.05 to 1.95 times pi, where the sine is negative. As y grows
        // downwards, the 22 circles form an arch over the top of the head, and the ellipse after
        // them fills the middle.
        const float a = 3.14159f * (1.05f + 0.9f * float(k) / 21.0f);
        Ellipse(&c, headX + std::cos(a) * hairRx * 1.02f, hairY + 0.01f * s + std::sin(a) * hairRy * 0.95f,
                0.045f * s, 0.045f * s, hair);
      }
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, fringe(0.005f, 0.0f));
      break;
    default:  // 7: bald, a shine on the crown
      Ellipse(&c, headX - headRx * 0.3f, headY - headRy * 0.65f, headRx * 0.25f, headRy * 0.1f,
              Mix(skin, Rgb(0xFFFFFF), 0.35f), false);
      break;
  }
  if (look.hair == 8) Ellipse(&c, headX + headRx * 0.85f, 0.37f * s, 0.03f * s, 0.03f * s, Scale(tie, 0.9f));
  if (look.glasses) {
    const Colour frame = look.glasses == 3 ? Rgb(0x202020) : Rgb(look.glasses == 1 ? 0x6A4A2A : 0x1A1A1A);
    for (int side : {-1, 1}) {
      const float ex = headX + side * eyeDX;
      // The lens outline as a signed distance, a round one for glasses 1 and a rectangle for the
      // others. It is used twice: as it stands for the tinted filling and through its absolute
      // value for the frame.
      auto rim = [&](float x, float y) {
        const float d = look.glasses == 1
                            ? EllipseDistance(x, y, ex, eyeY, 0.036f * s, 0.032f * s)
                            : std::max(std::fabs(x - ex) - 0.038f * s, std::fabs(y - eyeY) - 0.024f * s);
        return d;
      };
      if (look.glasses == 3)
        Shape(&c, ex - 0.05f * s, eyeY - 0.04f * s, ex + 0.05f * s, eyeY + 0.04f * s, Rgb(0x101418), rim,
              0.7f);
      // The absolute value is small on both sides of the outline, so this paints a band 0.012 s
      // wide along it. It comes after the tint so the frame stays solid.
      Shape(&c, ex - 0.05f * s, eyeY - 0.04f * s, ex + 0.05f * s, eyeY + 0.04f * s, frame,
            [&](float x, float y) { return std::fabs(rim(x, y)) - 0.006f * s; });
      Stroke(&c, ex + side * 0.038f * s, eyeY - 0.01f * s, headX + side * headRx * 0.98f, eyeY - 0.005f * s,
             0.01f * s, frame);
    }
    Stroke(&c, headX - eyeDX + 0.036f * s, eyeY - 0.006f * s, headX + eyeDX - 0.036f * s, eyeY - 0.006f * s,
           0.01f * s, frame);
  }
  if (look.woman) {
    // Lashes at the eyes' outer corners and small earrings.
    for (int side : {-1, 1}) {
      const float ex = headX + side * eyeDX;
      Stroke(&c, ex + side * 0.026f * s, eyeY - 0.006f * s, ex + side * 0.036f * s, eyeY - 0.014f * s,
             0.006f * s, dark);
      // Long hair and the bob hang over the ears, so those two styles get no earrings.
      if (look.hair != 2 && look.hair != 9)
        Ellipse(&c, headX + side * headRx * 0.98f, 0.47f * s, 0.009f * s, 0.009f * s, Rgb(0xE8C860));
    }
  }
  // A soft vignette ties the figure to the backdrop.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / s - 0.5f, dy = (y + 0.5f) / s - 0.5f;
      // The darkening starts 0.4 of the size from the centre, since 0.4 squared is 0.16. At the
      // middle of an edge it is (0.25 - 0.16) * 1.8 = 0.16, and in the corners the cap of 0.45
      // applies.
      c.Blend(x, y, Rgb(0x000000), std::clamp((dx * dx + dy * dy - 0.16f) * 1.8f, 0.0f, 0.45f));
    }
  return c.ToPicture();
}

// Expects width * height BGRA pixels, top row first, and drops the alpha; portraits are opaque, so
// nothing is lost. An empty picture gives an empty result, which AddPortraits skips.
std::vector<uint8_t> EncodeJPEG(const Picture& picture, int quality) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // The error manager has to be in place before the compressor is created. The library's standard
  // one ends the program on a fatal error, so such a failure does not come back as an empty
  // result.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates the memory and enlarges it as needed. Both variables
  // must live until compression has finished.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = (JDIMENSION)picture.width;
  cinfo.image_height = (JDIMENSION)picture.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space set above and would overwrite a quality set
  // earlier, so the order of these calls matters.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 0, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row((size_t)picture.width * 3);
  // The library advances next_scanline with each row written, which is what ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = &picture.bgra[(size_t)cinfo.next_scanline * picture.width * 4];
    for (int x = 0; x < picture.width; ++x) {
      row[(size_t)x * 3 + 0] = src[x * 4 + 2];
      row[(size_t)x * 3 + 1] = src[x * 4 + 1];
      row[(size_t)x * 3 + 2] = src[x * 4 + 0];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The final address and size are known only after the finish call, so the copy is made here,
  // before the buffer is freed.
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  // Destroying the compressor does not release the output buffer. It came from malloc, so it goes
  // back through free.
  std::free(buffer);
  return out;
}

void AddPortraits(const std::vector<std::string>& names, std::vector<Output>* out,
                  const std::vector<std::string>& players) {
  // If players has one entry for each name, the faces follow the players and names supply just the
  // file names; with any other length it is ignored. Looks are chosen for the whole list, skipped
  // names included, so index i fits both lists.
  const std::vector<PortraitLook> looks = DistinctLooks(players.size() == names.size() ? players : names);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // Only names the loader may open as a file name.
    if (name.empty() || name.find_first_of("/\\:*?\"<>|") != std::string::npos || name[0] == '.') {
      // A name with a path or wildcard character, a leading dot or no characters is reported and
      // left out, and the rest of the list goes on.
      std::fprintf(stderr, "uiart: no portrait for the name \"%s\"\n", name.c_str());
      continue;
    }
    std::vector<uint8_t> jpeg = EncodeJPEG(PaintPortrait(looks[i], 128), 90);
    if (!jpeg.empty()) out->push_back({"COPic/" + name + ".jpg", std::move(jpeg)});
  }
}

}  // namespace uiart
