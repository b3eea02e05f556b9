/*
 * Paints dialog pictures in code and appends each one as an encoded file to the caller's list.
 * AddQuickPlayPictures is the entry point and names every picture; most painters start from Blank
 * or Plate, lay their pixels down through Over and hand back a finished Picture. Over blends onto
 * what is already there, so the order of drawing steps inside a painter decides what ends up on
 * top. A button strip yields two files, the TGA picture and an .adr file made from the same
 * frames. Icon texts use a bold font face, with the 5 x 7 glyph table as the fallback, measured by
 * LabelWidth and drawn by DrawLabel.
 */
#include "content/tools/uiart/UiArtQuickPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "content/tools/cursor/CursorPainter.h"
#include "content/tools/titleart/TitleArt.h"

namespace uiart {

namespace {

// 5 x 7 glyphs, one row per string, '#' lit.
struct Glyph {
  // Capital letter or digit; Find folds lower case before it compares, so a lower-case entry here
  // would never be matched.
  char c;
  // Seven strings of exactly five characters: DrawLabel reads columns 0 to 4 of each row without
  // checking a length.
  const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'J', {"  ###", "    #", "    #", "    #", "    #", "#   #", " ### "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "#   #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"#   #", "#   #", "#   #", "#####", "    #", "    #", "    #"}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
};

// Searches the table from the front and returns null for a character it lacks, such as a space;
// DrawLabel then leaves a gap.
const Glyph* Find(char c) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may be.
  c = (char)std::toupper((unsigned char)c);
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Blends one straight-alpha pixel over the picture.
void Over(Picture* p, int x, int y, uint32_t argb, float coverage = 1.0f) {
  // Pixels outside the picture are dropped here, so the shape loops may run past the edges without
  // clipping themselves.
  if (x < 0 || y < 0 || x >= p->width || y >= p->height) return;
  // The effective alpha is the colour's own alpha times the coverage. Shapes pass a raw signed
  // distance as coverage and rely on this clamp to turn it into a soft edge.
  const float a = ((argb >> 24) & 0xFF) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  uint8_t* d = &p->bgra[((size_t)y * p->width + x) * 4];
  // Split in blue, green, red order to match the byte order of the picture.
  const float src[3] = {(float)(argb & 0xFF), (float)((argb >> 8) & 0xFF), (float)((argb >> 16) & 0xFF)};
  const float da = d[3] / 255.0f;
  // Source-over for straight alpha: the old pixel counts only for the part the new one leaves
  // open. Opaque white at coverage 0.5 over opaque black gives a = 0.5, oa = 1 and 127.5 per
  // channel, stored as 128.
  const float oa = a + da * (1 - a);
  for (int k = 0; k < 3; ++k) {
    // Dividing by oa turns the weighted sum back into straight colour. On a fully transparent
    // pixel da is 0, so the new colour is kept exactly and does not darken towards black.
    const float v = oa > 0 ? (src[k] * a + d[k] * da * (1 - a)) / oa : 0;
    d[k] = (uint8_t)std::lround(std::clamp(v, 0.0f, 255.0f));
  }
  d[3] = (uint8_t)std::lround(oa * 255.0f);
}

// Starts with every byte 0, which is fully transparent, so whatever a painter leaves untouched
// stays see-through.
Picture Blank(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.bgra.assign((size_t)w * h * 4, 0);
  return p;
}

// Signed distance from a point to the outline of a rounded rectangle: negative inside, 0 on the
// outline, positive outside. For the square 0..10 with r = 2, the centre gives -5 and the point
// (11, 5) gives 1.
float RoundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Half sizes of the inner rectangle left after taking the radius off each side; growing it by r
  // again is what rounds the corners.
  const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Mixes all four bytes, alpha included, so a gradient may also run between two translucencies.
// Halfway from 0xFF000000 to 0xFFFFFFFF each colour byte is 127.5, rounded to 128, giving
// 0xFF808080. With t clamped, no byte can pass 255 and spill into its neighbour.
uint32_t Lerp(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    const float va = (float)((a >> s) & 0xFF), vb = (float)((b >> s) & 0xFF);
    out |= (uint32_t)std::lround(va + (vb - va) * std::clamp(t, 0.0f, 1.0f)) << s;
  }
  return out;
}

// A rounded plate with a vertical gradient and a light rim.
Picture Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, float radius) {
  Picture p = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The outline runs through the centres of the outermost pixels, so on a straight side the
      // first pixel has distance 0 and the next one -1.
      const float d = RoundRectDistance(x + 0.5f, y + 0.5f, 0.5f, 0.5f, w - 0.5f, h - 0.5f, radius);
      if (d > 0.5f) continue;
      // Coverage falls from 1 at half a pixel inside the outline to 0 at half a pixel outside.
      // Dividing by h - 1 gives the last row exactly the bottom colour, and the max keeps a plate
      // one pixel high from dividing by zero.
      Over(&p, x, y, Lerp(top, bottom, (float)y / std::max(1, h - 1)), 0.5f - d);
      // Takes in the distances 0 and -1, so the rim is two pixels wide on the straight sides. It
      // goes on after the gradient, at 60 percent, so the plate shows through.
      if (d > -1.5f) Over(&p, x, y, rim, 0.6f);
    }
  return p;
}

// Coverage is full up to r - 0.5 from the centre and reaches 0 at r + 0.5, an edge one pixel wide.
// The loops go one pixel beyond the radius so that this edge is not cut off.
void DrawDisc(Picture* p, float cx, float cy, float r, uint32_t argb) {
  for (int y = (int)(cy - r - 1); y <= (int)(cy + r + 1); ++y)
    for (int x = (int)(cx - r - 1); x <= (int)(cx + r + 1); ++x)
      Over(p, x, y, argb, r + 0.5f - std::hypot(x + 0.5f - cx, y + 0.5f - cy));
}

// The tint of an icon, stable per name.
uint32_t TintOf(const std::string& name) {
  // A 32-bit FNV-1a hash, whose multiplication wraps by design. The cast to uint8_t gives the same
  // hash whether char is signed or not. The tint is the hash modulo the number of tints, so adding
  // or removing one recolours existing icons.
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ (uint8_t)c) * 16777619u;
  static const uint32_t tints[] = {0xFF2E6FB8, 0xFF2F9B5A, 0xFFB8862E, 0xFF9B2F4E, 0xFF6A3FB0, 0xFF2A9BA0};
  return tints[h % (sizeof tints / sizeof tints[0])];
}

// A round icon with a short text (its initials or its number).
Picture Icon(int size, const std::string& name, const std::string& text) {
  Picture p = Blank(size, size);
  const float c = size * 0.5f;
  // A light disc, then a tinted one two pixels smaller, which leaves a light ring, then a faint
  // highlight in the upper part. At size 64 the radii are 31, 29 and 17.6.
  DrawDisc(&p, c, c, c - 1, 0xFFE8E8E8);
  DrawDisc(&p, c, c, c - 3, TintOf(name));
  DrawDisc(&p, c, c * 0.75f, c * 0.55f, 0x30FFFFFF);
  // The text set smooth in a bold face, as large as the disc holds, with a
  // soft dark edge; the block letters only when the face cannot be read.
  titleart::TextMask m;
  // Stays false when the face cannot be rendered, the mask has no ink or no size fits; each of
  // these leads to the block letters below.
  bool set = false;
  // Tries sizes downwards in steps of two until the ink is narrow enough. An icon of 64 starts at
  // 35 and accepts an ink width up to 46 pixels; one of 30 starts at 16 and accepts 21.
  for (int px = size * 11 / 20; px >= 6 && !set; px -= 2) {
    if (!titleart::RenderText("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", px, text, 0, &m)) break;
    // The box starts inside out, so if no mask value exceeds 0.1, maxX remains -1 and the search
    // ends. Fainter values are left out of the measurement.
    int minX = m.width, maxX = -1, minY = m.height, maxY = -1;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (m.at(x, y) > 0.1f)
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
          maxY = std::max(maxY, y);
    if (maxX < 0) break;
    if (maxX - minX + 1 > size * 0.72f) continue;
    set = true;
    // Centres the ink itself rather than the mask with its margins. With size 64 and ink in
    // columns 2 to 41, ox is (64 - 40) / 2 - 2 = 10, so the ink lands on columns 12 to 51 with 12
    // free on both sides.
    const int ox = (size - (maxX - minX + 1)) / 2 - minX, oy = (size - (maxY - minY + 1)) / 2 - minY;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // The largest of nine neighbouring mask values widens the letters into a dark edge. It
        // must be painted before the white letter, which would otherwise be covered.
        float edge = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) edge = std::max(edge, m.at(x - ox + dx, y - oy + dy + 1));
        if (edge > 0) Over(&p, x, y, 0x90000000, edge);
        const float a = m.at(x - ox, y - oy);
        if (a > 0) Over(&p, x, y, 0xFFFFFFFF, a);
      }
  }
  if (!set) {
    // Size 64 starts at scale 4 and size 30 at 2, lowered until the text leaves 8 pixels free. At
    // 64 the limit is 56: two letters take 44 at scale 4, while three would take 68 and drop to
    // scale 3 with 51. Scale 1 is used even if the text is still too wide.
    int scale = std::max(1, (size + 4) / 16);
    while (scale > 1 && LabelWidth(text.c_str(), scale) > size - 8) --scale;
    DrawLabel(&p, text.c_str(), (size - LabelWidth(text.c_str(), scale)) / 2, (size - 7 * scale) / 2, scale,
              0xFFFFFFFF);
  }
  return p;
}

// Picks up to three characters: each digit, and each capital that does not follow another capital.
// "TrickShot" gives "TS", "10Ball" gives "10B" and "8BallPub1" stops at "8BP". If nothing
// qualifies the first character is used, and an empty stem gives an empty text.
std::string Initials(const std::string& stem) {
  std::string out;
  for (size_t i = 0; i < stem.size() && out.size() < 3; ++i) {
    const char c = stem[i];
    if (std::isdigit((unsigned char)c) ||
        (std::isupper((unsigned char)c) && (i == 0 || !std::isupper((unsigned char)stem[i - 1]))))
      out += c;
  }
  return out.empty() ? stem.substr(0, 1) : out;
}

// Head and shoulders in grey.
Picture Silhouette(int size) {
  Picture p = Plate(size, size, 0xFF3A4452, 0xFF1C222A, 0xFF7A8696, 6);
  const float c = size * 0.5f;
  // The head. The shoulders below are the upper part of an ellipse centred near the bottom edge;
  // at size 128 they begin at about row 77, just under the head's lowest row near 73.
  DrawDisc(&p, c, size * 0.38f, size * 0.19f, 0xFF9AA4B0);
  for (int y = (int)(size * 0.6f); y < size - 3; ++y)
    for (int x = 3; x < size - 3; ++x) {
      const float dx = (x + 0.5f - c) / (size * 0.36f), dy = (y + 0.5f - size * 0.98f) / (size * 0.38f);
      // The bracket is positive inside the ellipse and 0 on its edge. Multiplying by a fifth of
      // the size makes it rise to full coverage within a narrow band, so the outline is soft at
      // any size. The loops stop three pixels short of the border to spare the plate's rim.
      Over(&p, x, y, 0xFF9AA4B0, (1.0f - (dx * dx + dy * dy)) * size * 0.2f);
    }
  return p;
}

// A room-toned full-screen background: a gradient with a soft vignette.
Picture Background(uint32_t top, uint32_t bottom) {
  const int w = 1024, h = 768;  // pictures are drawn at their own size
  Picture p = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x - w * 0.5f) / w, dy = (y - h * 0.5f) / h;
      // Darkening grows with the squared distance from the middle. The centre has v = 1 and keeps
      // its full colour; in a corner dx and dy are both about 0.5, so v is 0.2 and the mix is 0.35
      // + 0.13 = 0.48 of the colour over black.
      const float v = std::clamp(1.0f - (dx * dx + dy * dy) * 1.6f, 0.0f, 1.0f);
      Over(&p, x, y, Lerp(0xFF000000, Lerp(top, bottom, (float)y / h), 0.35f + 0.65f * v));
    }
  return p;
}

// The playback glyphs: 0 close, 1 stop, 2 rewind, 3 play, 4 pause, 5 fast forward.
void PlaybackGlyph(Picture* p, int kind, int x0, int y0, int w, int h, uint32_t colour) {
  // The glyph reaches 28 percent of the smaller frame side in each direction from the centre, so
  // it keeps its proportions in frames that are not square.
  const float cx = x0 + w * 0.5f, cy = y0 + h * 0.5f, s = std::min(w, h) * 0.28f;
  // Fills a triangle lying on its side. t is 0 at the base and 1 at the tip, and the allowed
  // height shrinks with it: halfway along, half the height remains. The signed division lets the
  // tip lie on either side of the base.
  auto triangle = [&](float tipX, float baseX, float half) {
    const float lo = std::min(tipX, baseX), hi = std::max(tipX, baseX);
    for (int y = (int)(cy - half); y <= (int)(cy + half); ++y)
      for (int x = (int)lo; x <= (int)hi; ++x) {
        const float t = (x + 0.5f - baseX) / (tipX - baseX);
        if (t >= 0 && t <= 1 && std::fabs(y + 0.5f - cy) <= half * (1 - t)) Over(p, x, y, colour);
      }
  };
  // Fills from l and t up to but not including r and b, after cutting the corners down to whole
  // pixels.
  auto box = [&](float l, float t, float r, float b) {
    for (int y = (int)t; y < (int)b; ++y)
      for (int x = (int)l; x < (int)r; ++x) Over(p, x, y, colour);
  };
  switch (kind) {
    case 0:
      // Two diagonals of small overlapping squares make the cross. Overlaps are blended more than
      // once, which does not show because PlaybackButton passes opaque colours.
      for (int i = -(int)s; i <= (int)s; ++i) {
        box(cx + i - 1, cy + i - 1, cx + i + 1, cy + i + 1);
        box(cx + i - 1, cy - i - 1, cx + i + 1, cy - i + 1);
      }
      break;
    case 1:
      box(cx - s, cy - s, cx + s, cy + s);
      break;
    case 2:
      triangle(cx - s, cx, s);
      triangle(cx, cx + s, s);
      break;
    case 3:
      triangle(cx + s, cx - s * 0.8f, s);
      break;
    case 4:
      box(cx - s, cy - s, cx - s * 0.3f, cy + s);
      box(cx + s * 0.3f, cy - s, cx + s, cy + s);
      break;
    case 6:  // the volume's arrows: quieter, louder
      triangle(cx - s, cx + s * 0.8f, s);
      break;
    case 7:
      triangle(cx + s, cx - s * 0.8f, s);
      break;
    // Kind 5, and any number without a case of its own, gets the two triangles pointing right.
    default:
      triangle(cx, cx - s, s);
      triangle(cx + s, cx, s);
      break;
  }
}

// A picture button strip with a playback glyph on each frame; the greyed frame
// gets a dim grey glyph.
// The movie bar's volume track: a groove with a wedge that widens towards loud.
Picture VolumeBack(int w, int h) {
  Picture p = Plate(w, h, 0xE0283038, 0xE0101418, 0xFF8090A0, 4);
  const float left = 4, right = w - 4.0f, base = h - 4.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float t = (x + 0.5f - left) / (right - left);
      if (t < 0 || t > 1) continue;
      // The wedge's upper edge at this column. For the 148 x 18 track, base is 14 and top runs
      // from 14 at the left end to 4 at the right, passing 9 in the middle.
      const float top = base - t * (h - 8.0f);
      // The first factor softens the sloping edge by the part of the pixel row below it; the
      // second ends the wedge at the base line.
      Over(&p, x, y, 0xFFD8E0C8, std::clamp(y + 1.0f - top, 0.0f, 1.0f) * std::clamp(base - y, 0.0f, 1.0f));
    }
  return p;
}

// Paints the ordinary small button first and then centres the glyph in each frame's own rectangle,
// so the glyphs follow the frames if the strip's layout changes.
ButtonStrip PlaybackButton(int kind, int w, int h) {
  ButtonStrip strip = PaintButton(ButtonLook::Small, w, h);
  for (int f = 0; f < 5; ++f) {
    const Frame& r = strip.frames[f];
    PlaybackGlyph(&strip.picture, kind, r.x, r.y, r.width, r.height, f == 4 ? 0xFF5A5C60 : 0xFFF4F0E0);
  }
  return strip;
}

}  // namespace

// Each character takes six cells, five lit ones and a gap, without the gap after the last: two
// characters at scale 4 are (12 - 1) * 4 = 44 wide. The empty text is handled apart because the
// formula would go negative.
int LabelWidth(const char* text, int scale) {
  const int n = (int)std::strlen(text);
  return n == 0 ? 0 : (n * 6 - 1) * scale;
}

// Draws each lit cell as a square of scale x scale pixels, with x, y as the top left corner of the
// text. A character without a glyph still advances six cells, as LabelWidth counts it, so centring
// with that width holds. What falls outside the picture is dropped by Over.
void DrawLabel(Picture* picture, const char* text, int x, int y, int scale, uint32_t argb) {
  for (int i = 0; text[i]; ++i) {
    const Glyph* g = Find(text[i]);
    if (!g) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g->rows[row][col] == '#')
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              Over(picture, x + (i * 6 + col) * scale + dx, y + row * scale + dy, argb);
  }
}

// Appends to the list and leaves earlier entries alone. The names are paths relative to the output
// directory, so those under "icons/" need that directory to exist when the files are written.
void AddQuickPlayPictures(std::vector<Output>* out) {
  auto tga = [](const Picture& p) { return cursorpaint::EncodeTga(p.bgra, p.width, p.height); };
  auto add = [&](const std::string& name, const Picture& p) { out->push_back({name, tga(p)}); };
  // Both files share one stem and come from the same strip; the frame rectangles in the .adr file
  // describe exactly this picture.
  auto strip = [&](const std::string& stem, const ButtonStrip& s) {
    out->push_back({stem + ".tga", tga(s.picture)});
    out->push_back({stem + ".adr", EncodeAddressFile(s.frames)});
  };
  // Sizes are the layout rectangles at 1024 x 768. The titles, the header band, the hall
  // backgrounds, the oval text box and the selector frames and labels come from the title and
  // settings art.
  add("TableName.tga", Plate(384, 63, 0xC0183020, 0xC0081408, 0xFFC8E8C0, 14));
  add("GreenGlassyTextBoxSmall.tga", Plate(112, 31, 0xE040A050, 0xE0145020, 0xFFB8F0B8, 10));
  add("transback.tga", Plate(400, 768, 0xB0000000, 0xC0101820, 0x80FFFFFF, 10));
  // Buttons.
  strip("QuickPlayGameSelect_Button", PaintRowStrip(RowTint::Blue, 300, 24));
  strip("HyperLongOval_Button", PaintButton(ButtonLook::Glass, 320, 30));
  strip("ChatTabs_Button", PaintButton(ButtonLook::Small, 400, 30));
  const struct {
    // The kind is PlaybackGlyph's number for the glyph; w and h are handed on to PaintButton.
    const char* stem;
    int kind, w, h;
  } playback[] = {{"DVDClose_Button", 0, 27, 27},      {"DVDStop_Button", 1, 27, 28},
                  {"DVDRewind_Button", 2, 26, 27},     {"DVDPlay_Button", 3, 35, 36},
                  {"DVDPause_Button", 4, 34, 35},      {"DVDFastForward_Button", 5, 27, 27},
                  {"DVDVolumeDown_Button", 6, 18, 18}, {"DVDVolumeUp_Button", 7, 18, 18}};
  for (const auto& b : playback) strip(b.stem, PlaybackButton(b.kind, b.w, b.h));
  add("DVDVolumeBack.tga", VolumeBack(148, 18));  // the movie bar's volume scroll bar at 1024 x 768
  // Placeholders.
  add("silhouette.tga", Silhouette(128));
  // The rules and custom table pages' backgrounds.
  add("Montecarlo01.tga", Background(0xFF203C5A, 0xFF081420));
  add("Montecarlo02.tga", Background(0xFF2A2050, 0xFF0C0818));
  // Help icons: the initials of the name, the goals their number.
  const char* const icons[] = {
      "TrickShot", "OnePlayer", "TwoPlayer", "Computer", "Nothing", "Ghosting", "AimLine", "BallTracking",
      "AmateurTable", "ProfessionalTable", "ChampionTable", "CustomTable", "Record", "HeadShot", "Novice",
      "Rookie", "Skilled", "Shark", "Pro", "Champion", "Nickname", "DeletePlayer", "Break", "CallShot",
      "3Foul", "FirstBreak", "SpotMoney", "PushOut", "RackMoney", "CallMoney", "Rack", "ShotSequence",
      "SnookerReds", "8Pocketing", "HandicapType", "GoesTo", "HandicapLevel", "PlayerGiving", "Reset",
      "PocketSize", "PocketCut", "RailSpeed", "TableSpeed", "TableSkid", "RailGrab",
      // The game types' icons of the set-up's game list and the rules dialog.
      "10Ball", "15Ball", "3Ball", "6Ball", "8BallPub1", "8BallPub2", "8Ball", "9Ball", "Balkline",
      "BankPool", "BasicPocketBilliards", "Bowlliards", "Cowboy", "Cribbage", "EnglishBilliards",
      "FourBallCarom", "Honolulu", "OneCushionBilliards", "OnePocket", "Rotation", "Snooker", "StraightPool",
      "Straightrail", "ThreeCushionBilliards"};
  // A picture larger than its window is shown cut to the window, a smaller one
  // stretched to it: the icons the player dialogs show in their help box
  // (2,048 x 2,730 units, 31 pixels square on the smallest display, 1024 x 768)
  // are drawn a pixel inside it.
  constexpr int kPlayerHelpIcon = 30;
  for (const char* stem : icons) {
    // Matched by exact stem; all other icons are drawn at 64.
    const bool playerHelp = std::strcmp(stem, "Nickname") == 0 || std::strcmp(stem, "HeadShot") == 0 ||
                            std::strcmp(stem, "DeletePlayer") == 0;
    const int size = playerHelp ? kPlayerHelpIcon : 64;
    // The whole stem picks the tint and the initials are only the text, so icons sharing initials,
    // such as "8BallPub1" and "8BallPub2", can still differ in colour.
    add(std::string("icons/") + stem + "_Icon.tga", Icon(size, stem, Initials(stem)));
  }
  // The versus mark between two players' pictures of a posted recording.
  add("vs_icon_64.tga", Icon(64, "Versus", "VS"));
  const int goals[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 25, 50, 100, 150, 300, 500};
  for (int g : goals) {
    char name[64];
    std::snprintf(name, sizeof name, "icons/MatchGoal%d_Icon.tga", g);
    // All goals pass the same name and therefore share one tint; only the number tells them apart.
    add(name, Icon(64, "MatchGoal", std::to_string(g)));
  }
}

}  // namespace uiart
