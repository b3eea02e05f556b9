/*
 * Builds the profile, career and load-game screens' panels, boxes, divider and difficulty icons as
 * TGA files and appends them to the caller's list. Layout rectangles become pixel sizes, a picture
 * is painted at that size, and the result is encoded and stored under its file name. Boxes and
 * icons are drawn over their base by blending one pixel at a time, with coverage taken from the
 * distance to a shape's edge, so edges come out smooth.
 */
#include "content/tools/uiart/UiArtProfiles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tools/cursor/CursorPainter.h"
#include "content/tools/uiart/UiArtQuickPlay.h"

namespace uiart {
namespace {

// Pixels at 1024 x 768 of a layout rectangle in 1/65,536 of the display.
int Px(int from, int to, int dim) {
  // For example, 9632 to 31776 across 1024 gives 22144 * 1024 / 65536 = 346 pixels. The floor of 2
  // keeps a tiny or reversed span from giving an empty picture.
  return std::max(2, (int)std::lround((to - from) * (double)dim / 65536.0));
}

// Blends argb over the pixel with straight, not premultiplied, alpha, so the mixed colour is
// divided by the resulting alpha. Callers may pass a raw distance as cover: above 1 counts as
// full, zero or less draws nothing.
void Put(Picture* p, int x, int y, uint32_t argb, float cover) {
  if (x < 0 || y < 0 || x >= p->width || y >= p->height || cover <= 0) return;
  uint8_t* d = &p->bgra[((size_t)y * p->width + x) * 4];
  const float a = (float)(argb >> 24) / 255.0f * std::min(cover, 1.0f);
  const float src[3] = {(float)(argb & 0xFF), (float)((argb >> 8) & 0xFF), (float)((argb >> 16) & 0xFF)};
  const float da = d[3] / 255.0f, oa = a + da * (1 - a);
  for (int i = 0; i < 3; ++i)
    d[i] = oa > 0 ? (uint8_t)std::lround((src[i] * a + d[i] * da * (1 - a)) / oa) : 0;
  d[3] = (uint8_t)std::lround(oa * 255.0f);
}

// A box panel with a warm rim: the profile's name, game and difficulty boxes.
Picture Box(int w, int h, uint32_t rim) {
  Picture p = PaintPanel(w, h);
  const float r = std::min(w, h) * 0.35f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance to a rounded rectangle inset 3 pixels, sampled at the pixel's centre. Inside the
      // corner centres qx and qy are 0 and d is -r, so only pixels within 1.2 of the outline take
      // the rim.
      const float px = x + 0.5f, py = y + 0.5f;
      const float qx = std::max(std::fabs(px - w * 0.5f) - (w * 0.5f - 3 - r), 0.0f);
      const float qy = std::max(std::fabs(py - h * 0.5f) - (h * 0.5f - 3 - r), 0.0f);
      const float d = std::hypot(qx, qy) - r;
      Put(&p, x, y, rim, 1.0f - std::fabs(d) / 1.2f);
    }
  return p;
}

// The difficulty's icon: a disc from green (easy) to red (good luck) with its initials.
Picture DifficultyIcon(int level, const char* text) {
  // level indexes tints, so it must be 0 to 4; text needs at least one character, because text[1]
  // is read.
  const int size = 64;
  Picture p{size, size, std::vector<uint8_t>((size_t)size * size * 4, 0)};
  const uint32_t tints[5] = {0xFF2F9B5A, 0xFF2E6FB8, 0xFFB8862E, 0xFFB8562E, 0xFF9B2F3E};
  const float c = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      // The tint's radius is 2 pixels smaller, which leaves this pale disc showing as a ring.
      Put(&p, x, y, 0xFFE8E8E8, c - 0.5f - d);
      Put(&p, x, y, tints[level], c - 2.5f - d);
      Put(&p, x, y, 0x30FFFFFF, c * 0.55f - std::hypot(x + 0.5f - c, y + 0.5f - c * 0.75f));
    }
  const int scale = text[1] ? 3 : 4;
  DrawLabel(&p, text, (size - LabelWidth(text, scale)) / 2, (size - 7 * scale) / 2, scale, 0xFFFFFFFF);
  // Pips under the letters: one per level.
  for (int i = 0; i <= level; ++i) {
    // Centres the row 7 pixels apart: level 2 puts pips at x = 25, 32 and 39.
    const float px = c + (i - level * 0.5f) * 7.0f, py = size - 12.0f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        Put(&p, x, y, 0xFFFFFFFF, 2.5f - std::hypot(x + 0.5f - px, y + 0.5f - py));
  }
  return p;
}

}  // namespace

void AddProfilePictures(std::vector<Output>* out) {
  auto tga = [](const Picture& p) { return cursorpaint::EncodeTga(p.bgra, p.width, p.height); };
  struct Rect {
    const char* name;
    int l, t, r, b;
  };
  const Rect panels[] = {
      {"ProfilePersonal_Window.tga", 9632, 19669, 31776, 27008},
      {"ProfileCommonStats_Window.tga", 9632, 27605, 31776, 40576},
      {"ProfileCues_Window.tga", 9632, 41173, 31776, 52266},
      {"ProfileGameStats_Window.tga", 33824, 19669, 55968, 52266},
      {"CareerRoom_Window.tga", 10592, 17706, 54496, 38272},
      {"LoadGame_Window.tga", 1760, 13098, 46752, 52693},
      {"FileTypes_Window.tga", 48288, 13098, 64352, 31616},
      {"RemotePlay_Window.tga", 48288, 15146, 64352, 33066},
  };
  for (const Rect& r : panels)
    out->push_back({r.name, tga(PaintPanel(Px(r.l, r.r, 1024), Px(r.t, r.b, 768)))});
  const Rect boxes[] = {
      {"ProfileName_Window.tga", 9632, 15061, 27808, 18560},
      {"ProfileGame_Window.tga", 28832, 15061, 43808, 18560},
      {"ProfileDifficulty_Window.tga", 44832, 15061, 55968, 18560},
  };
  for (const Rect& r : boxes)
    out->push_back({r.name, tga(Box(Px(r.l, r.r, 1024), Px(r.t, r.b, 768), 0xC0E6AC5A))});
  out->push_back({"ProfileDivider.tga", tga(PaintDivider(Px(9632, 30304, 1024), 4, true))});
  const char* const icons[5][2] = {
      {"Easy", "E"}, {"Normal", "N"}, {"Hard", "H"}, {"ExtraHard", "XH"}, {"GoodLuck", "GL"}};
  // The row number is also the level, so reordering icons changes each one's tint and pip count.
  for (int i = 0; i < 5; ++i)
    out->push_back({std::string("icons/") + icons[i][0] + "_Icon.tga", tga(DifficultyIcon(i, icons[i][1]))});
}

}  // namespace uiart
