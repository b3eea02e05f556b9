// The money career's art: the town map the rooms sit on, a plaque button per
// room and one for the cue shop (normal, selected and locked looks), the
// rooms' previews and backgrounds, and the career screens' titles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/tools/titleart/TitleArt.h"

namespace titleart {

namespace {

// Appended as it stands to the caller's font folder, which is why it starts with a slash.
const char* kSansBold = "/dejavu/DejaVuSans-Bold.ttf";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
Rgba Opaque(float r, float g, float b) { return {r, g, b, 1}; }
// t is not clamped here, so callers must keep it within 0 to 1; alpha is mixed along with the
// colours.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Repeatable noise from 0 to 1: the same x, y and seed give the same value, so repainting yields
// the same picture. The casts to uint32_t let the multiplications wrap around without undefined
// behaviour. Callers divide the coordinates to get coarser grain.
float Grain(int x, int y, uint32_t seed) {
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (float)((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Box-filtered copy at a smaller size.
Canvas Downscale(const Canvas& src, int w, int h) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Neighbouring boxes share their borders, so when shrinking each source pixel counts once.
      // From 1024 to 344 wide, pixel 0 averages columns 0 and 1, and pixel 1 averages columns 2 to
      // 4. The max keeps a box at least one pixel wide, so the division by n below never meets
      // zero.
      const int x0 = x * src.width / w, x1 = std::max(x0 + 1, (x + 1) * src.width / w);
      const int y0 = y * src.height / h, y1 = std::max(y0 + 1, (y + 1) * src.height / h);
      Rgba sum{};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const Rgba& p = src.at(sx, sy);
          sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
      const float n = (float)((x1 - x0) * (y1 - y0));
      c.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
    }
  return c;
}

// Words centred in a rectangle of the canvas, with a soft dark shadow.
void Words(Canvas& c, const std::string& font, int size, const std::string& text, int left, int top,
           int width, int height, const Rgba& colour) {
  TextMask m;
  // Smaller letters until the words fit.
  for (; size > 8; --size) {
    // If the text cannot be rendered, nothing is drawn. The mask keeps the last size tried, so
    // words still too wide at size 9 are drawn at that size anyway.
    if (!RenderText(font, size, text, 0.3f, &m)) return;
    // Leaves about 6 pixels free on either side.
    if (m.width <= width - 12) break;
  }
  const int ox = left + (width - m.width) / 2, oy = top + (height - m.height) / 2;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      // One pass is enough for shadow and letters: the shadow falls one column right and two rows
      // down, on a pixel whose own letter is blended later and so ends up on top.
      c.Blend(ox + x + 1, oy + y + 2, Opaque(0, 0, 0), m.at(x, y) * 0.7f);
      c.Blend(ox + x, oy + y, colour, m.at(x, y));
    }
}

// A rounded plaque in one frame of a strip.
void Plaque(Canvas& c, int top, int w, int h, const Rgba& fillTop, const Rgba& fillBottom, const Rgba& rim,
            float rimWidth) {
  const float radius = h * 0.22f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Distance to a rounded rectangle, negative inside and zero on its outline. The extra 1
      // pulls the shape in by a pixel so that the soft edge fits in the frame: for h = 60, the
      // middle of row 0 gets d = 0.5 and no cover, while row 1 gets d = -0.5 and full cover.
      const float qx = std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - radius - 1), 0.0f);
      const float qy = std::max(std::fabs(py - h * 0.5f) - (h * 0.5f - radius - 1), 0.0f);
      const float d = std::sqrt(qx * qx + qy * qy) - radius;
      const float cover = Clamp01(0.5f - d);
      if (cover <= 0) continue;
      // Row 0 gets the top colour and row h - 1 the bottom one, so h must be more than 1.
      Rgba col = Mix(fillTop, fillBottom, (float)y / (h - 1));
      // Dividing y by 3 stretches the grain into flecks one pixel wide and three tall.
      col = Mix(col, Opaque(0, 0, 0), 0.08f * Grain(x, y / 3, 5));
      // The rim fades in towards the outline: with a width of 4, it is half mixed in at d = -2 and
      // full at d = 0.
      if (d > -rimWidth) col = Mix(col, rim, Clamp01((d + rimWidth) / rimWidth));
      c.Blend(x, top + y, col, cover);
    }
}

// A padlock drawn at the right end of a locked plaque.
void Padlock(Canvas& c, int cx, int cy, int size, const Rgba& colour) {
  const float s = (float)size;
  for (int y = -size; y <= size; ++y)
    for (int x = -size; x <= size; ++x) {
      const float px = (float)x, py = (float)y;
      // y grows downwards, so the body sits below the centre and the shackle is the upper half of
      // a ring. At size 15 the body spans rows 0 to 8 and columns -7 to 7.
      const bool body = std::fabs(px) < s * 0.5f && py > -s * 0.05f && py < s * 0.6f;
      const float ring = std::hypot(px, py + s * 0.05f);
      const bool shackle = py < 0 && ring > s * 0.22f && ring < s * 0.36f;
      if (body || shackle) c.Blend(cx + x, cy + y, colour, 1.0f);
    }
}

// Five frames (normal, selected, focused, selected and focused, locked) of a room's plaque.
Canvas RoomButton(const std::string& fontDir, const char* name, int w, int h) {
  // The frames are stacked top to bottom, frame f starting at row f * h; AddressFile describes
  // this same layout.
  Canvas c(w, h * 5);
  const Rgba wood0 = Opaque(0.36f, 0.22f, 0.12f), wood1 = Opaque(0.2f, 0.11f, 0.05f);
  const Rgba gold = Opaque(1.0f, 0.82f, 0.35f), cream = Opaque(0.96f, 0.92f, 0.8f);
  struct Look {
    Rgba top, bottom, rim, text;
    float rimWidth;
  };
  const Look looks[5] = {
      {wood0, wood1, Opaque(0.55f, 0.4f, 0.22f), cream, 2.0f},
      {Opaque(0.55f, 0.38f, 0.14f), Opaque(0.34f, 0.2f, 0.06f), gold, gold, 4.0f},
      {Opaque(0.46f, 0.3f, 0.17f), Opaque(0.28f, 0.16f, 0.08f), Opaque(0.85f, 0.7f, 0.45f), cream, 3.0f},
      {Opaque(0.62f, 0.44f, 0.18f), Opaque(0.4f, 0.25f, 0.08f), Opaque(1.0f, 0.92f, 0.6f), gold, 4.0f},
      {Opaque(0.25f, 0.24f, 0.23f), Opaque(0.14f, 0.14f, 0.14f), Opaque(0.38f, 0.38f, 0.38f),
       Opaque(0.55f, 0.55f, 0.55f), 2.0f},
  };
  for (int f = 0; f < 5; ++f) {
    const Look& l = looks[f];
    Plaque(c, f * h, w, h, l.top, l.bottom, l.rim, l.rimWidth);
    const Rgba text = f == 1 ? gold : l.text;
    // The locked frame centres its words in a narrower area to leave room for the padlock: 124 of
    // 164 pixels when h is 60.
    Words(c, fontDir + kSansBold, (int)(h * 0.34f), name, 0, f * h, f == 4 ? w - h * 2 / 3 : w, h, text);
    if (f == 4) Padlock(c, w - h / 2, f * h + h / 2, h / 4, Opaque(0.62f, 0.6f, 0.56f));
  }
  return c;
}

// Describes the five stacked frames of a RoomButton strip: a 2-byte head holding the count, then
// five 40-byte records, 202 bytes in all. w and h must be those the strip was painted with.
std::vector<uint8_t> AddressFile(int w, int h) {
  std::vector<uint8_t> out(2 + 5 * 40, 0);
  out[0] = 5;
  for (int i = 0; i < 5; ++i) {
    uint8_t* r = &out[2 + (size_t)i * 40];
    // Left, top, width and height, stored as 16-bit numbers with the low byte first; the other 32
    // bytes of the record stay zero. With h = 60 the last frame's top is 240.
    const uint16_t v[4] = {0, (uint16_t)(i * h), (uint16_t)w, (uint16_t)h};
    for (int k = 0; k < 4; ++k) r[k * 2] = (uint8_t)(v[k] & 0xFF), r[k * 2 + 1] = (uint8_t)(v[k] >> 8);
  }
  return out;
}

// The plaques' centres on the map at 1024 x 768, in map order (the dialog's layout).
struct Spot {
  int x, y;
};
// Same order as rooms in AddCareerArt, with the shop last. These are fixed pixels that Map does
// not scale to its w and h.
const Spot kSpots[7] = {{144, 492}, {330, 352}, {144, 252}, {519, 231}, {519, 422}, {330, 576}, {519, 617}};

// The town map: a dark green board with a frame, faint blocks, and the road
// that runs from the Garage through every room in turn, with a branch to the shop.
Canvas Map(int w, int h) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The brightest point lies 35% of the way across, and the board darkens towards the edges,
      // to about 0.4 in the right-hand corners.
      const float vx = (x - w * 0.35f) / w, vy = (y - h * 0.5f) / h;
      const float vignette = 1.0f - 0.9f * (vx * vx + vy * vy);
      const float g = 0.85f + 0.15f * Grain(x / 2, y / 2, 9);
      Rgba col = Opaque(0.06f * g * vignette, 0.2f * g * vignette, 0.12f * g * vignette);
      // City blocks: a faint grid in the board's left part.
      if (x < 660 && ((x % 96) < 3 || (y % 84) < 3)) col = Mix(col, Opaque(0.2f, 0.35f, 0.25f), 0.35f);
      c.at(x, y) = col;
    }
  // Paints every pixel within 11 of the segment from a to b. The two spots must differ, or the
  // division by the squared length breaks down. The box margin of 14 leaves room for the full road
  // width.
  auto road = [&](Spot a, Spot b) {
    const float dx = (float)(b.x - a.x), dy = (float)(b.y - a.y), len = std::hypot(dx, dy);
    const int minX = std::min(a.x, b.x) - 14, maxX = std::max(a.x, b.x) + 14;
    const int minY = std::min(a.y, b.y) - 14, maxY = std::max(a.y, b.y) + 14;
    for (int y = std::max(0, minY); y < std::min(h, maxY); ++y)
      for (int x = std::max(0, minX); x < std::min(w, maxX); ++x) {
        // Position of the nearest point along the segment; clamping it gives the road round ends,
        // which join neighbouring legs without gaps.
        const float t = Clamp01(((x - a.x) * dx + (y - a.y) * dy) / (len * len));
        const float d = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
        if (d < 11) c.Blend(x, y, Opaque(0.42f, 0.36f, 0.26f), Clamp01(11 - d));
        // The dashed centre line.
        if (d < 1.5f && std::fmod(t * len, 18.0f) < 9.0f) c.Blend(x, y, Opaque(0.95f, 0.85f, 0.45f), 0.8f);
      }
  };
  // Legs 0-1 to 4-5 form the chain; spot 6, the shop, hangs off spot 4 instead.
  for (int i = 0; i + 1 < 6; ++i) road(kSpots[i], kSpots[i + 1]);
  road(kSpots[4], kSpots[6]);
  // A frame round the board.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance to the nearest edge: 0 to 2 and 8 to 9 are bright lines, with darker wood
      // between. Drawn last so that it covers the grid lines running to the border.
      const int e = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      if (e < 10)
        c.at(x, y) = Mix(Opaque(0.3f, 0.18f, 0.08f), Opaque(0.6f, 0.45f, 0.2f), e < 3 || e > 7 ? 1.0f : 0.2f);
    }
  return c;
}

// A round icon: a coloured disc with a glyph.
Canvas Icon(const std::string& fontDir, const char* glyph, const Rgba& disc, int size) {
  Canvas c(size, size);
  const float r = size * 0.5f - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
      const float cover = Clamp01(r - d + 0.5f);
      if (cover > 0) c.Blend(x, y, Mix(disc, Opaque(0, 0, 0), 0.35f * (float)y / size), cover);
    }
  // Words keeps its 12-pixel margin here too, so a glyph in a 28-pixel icon shrinks until it is at
  // most 16 wide.
  Words(c, fontDir + kSansBold, (int)(size * 0.62f), glyph, 0, 0, size, size, Opaque(1, 1, 1));
  return c;
}

}  // namespace

// Appends the pictures and button tables to out, leaving earlier entries in place. halls[i] is the
// style for rooms[i], so the two orders must change together.
void AddCareerArt(const std::string& fontDir, const HallStyle (&halls)[7], std::vector<Output>* out) {
  struct Title {
    const char* file;
    const char* words;
    int width;
  };
  // Widths of the dialogs' title rectangles at 1024 x 768.
  const Title titles[] = {
      {"HustlerCareer_Title.tga", "Careers", 317}, {"CareerRoom_Title.tga", "Pool Room", 297},
      {"Career Map.tga", "Career Map", 297},       {"CueShop_Title.tga", "Cue Shop", 250},
      {"CueCase_Title.tga", "Cue Case", 250},
  };
  for (const Title& t : titles)
    out->push_back({t.file, EncodeTga(PaintTitle(fontDir, t.words, t.width, 60), true)});
  out->push_back({"CareerHeaderBG.tga", EncodeTga(PaintHeaderBand(752, 84), true)});
  out->push_back({"CareerMap.tga", EncodeTga(Map(1024, 768), false)});

  struct Room {
    const char* button;
    const char* name;
    const char* preview;
    const char* background;  // painted here when the front end's halls have none
  };
  const Room rooms[7] = {
      {"Garage_Button", "Garage", "career/Garage01_CM.tga", "Garage03.tga"},
      {"HawgPen_Button", "Hawg Pen", "career/Hawgpen01_CM.tga", nullptr},
      {"PitStop_Button", "Pit Stop", "career/Pitstop01_CM.tga", nullptr},
      {"VadeRaviviv_Button", "Deep Pockets", "career/Vaderaviviv01_CM.tga", "Vaderaviviv02.tga"},
      {"HardTimes_Button", "Hard Times", "career/Hardtimes01_CM.tga", nullptr},
      {"BeachHouse_Button", "Beach House", "career/Beachhouse01_CM.tga", nullptr},
      {"CueShop_Button", "Cue Shop", "career/Billiardshop01_CM.tga", nullptr},
  };
  // Shared by the strip and its .adr file, which must agree; each strip comes out 164 by 300.
  const int bw = 164, bh = 60;
  // Goes up by one per room, from 71 for the Garage to 77 for the shop, so reordering the rooms
  // also changes their seeds.
  uint32_t seed = 71;
  for (int i = 0; i < 7; ++i) {
    const Room& r = rooms[i];
    out->push_back({std::string(r.button) + ".tga", EncodeTga(RoomButton(fontDir, r.name, bw, bh), true)});
    out->push_back({std::string(r.button) + ".adr", AddressFile(bw, bh)});
    // A copy, since halls is const; the view shifts to alternate sides from room to room.
    HallStyle style = halls[i];
    style.viewShift = i % 2 ? 0.25f : -0.25f;
    // Painted once at full size, so a room's preview and its background show the same hall. 344 by
    // 258 keeps the 4:3 shape.
    const Canvas hall = PaintHall(style, 1024, 768, seed++);
    out->push_back({r.preview, EncodeTga(Downscale(hall, 344, 258), false)});
    if (r.background) out->push_back({r.background, EncodeTga(hall, false)});
  }
  out->push_back({"Rank_Icon.tga", EncodeTga(Icon(fontDir, "R", Opaque(0.2f, 0.35f, 0.7f), 28), true)});
  out->push_back({"Cash_Icon.tga", EncodeTga(Icon(fontDir, "$", Opaque(0.15f, 0.5f, 0.2f), 28), true)});
}

}  // namespace titleart
