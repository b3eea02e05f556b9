/*
 * Paints the chat's small pictures: tabs, a drop button, panels, role badges, a placeholder
 * portrait and flags. Most painters here make their own Canvas, lay shapes on it from back to
 * front and return it through Done, while panels and buttons come from the shared painters.
 * AddChatPictures encodes the results and appends them to the caller's list, leaving what is
 * already there. Shapes and colours follow from sizes and indexes alone, so repeated runs draw the
 * same pictures.
 */
#include "content/tools/uiart/UiArtChat.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tools/cursor/CursorPainter.h"

namespace uiart {

namespace {

// A premultiplied RGBA canvas with soft-edged shapes.
struct Canvas {
  int w, h;
  std::vector<float> px;
  Canvas(int width, int height) : w(width), h(height), px((size_t)width * height * 4, 0.0f) {}
  void Over(int x, int y, float r, float g, float b, float a) {
    // Dropping pixels outside the canvas here is what lets FillRect run past the edges without its
    // own clipping. The colour comes in straight and is stored multiplied by its alpha.
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    float* p = &px[((size_t)y * w + x) * 4];
    a = std::min(1.0f, a);
    p[0] = r * a + p[0] * (1 - a), p[1] = g * a + p[1] * (1 - a), p[2] = b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }
  // Coverage of a disc of radius rad at the pixel centre.
  static float Disc(float dx, float dy, float rad) {
    // A pixel centre exactly on the rim gets 0.5, and the edge fades over one pixel.
    return std::clamp(rad - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
  }
  void FillDisc(float cx, float cy, float rad, float r, float g, float b, float a = 1.0f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Over(x, y, r, g, b, a * Disc(x + 0.5f - cx, y + 0.5f - cy, rad));
  }
  // Fills whole pixels without soft edges: left and top are cut down, right and bottom rounded up
  // and exclusive. Where two rectangles meet inside a pixel, the later one takes it.
  void FillRect(float l, float t, float rr, float bb, float r, float g, float b, float a = 1.0f) {
    for (int y = (int)t; y < (int)std::ceil(bb); ++y)
      for (int x = (int)l; x < (int)std::ceil(rr); ++x) Over(x, y, r, g, b, a);
  }
  Picture Done() const { return PictureFromPremultiplied(px.data(), w, h); }
};

Picture Shield(int s) {
  // A gold shield with a darker rim: staff.
  Canvas c(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float u = (x + 0.5f) / s - 0.5f, v = (y + 0.5f) / s;
      // The sides are straight down to v = 0.55, then curve in to a point at 0.95: at 0.75 the
      // half width is 0.40 * sqrt(0.5), about 0.28. Below the point the maximum keeps the root's
      // argument from going negative.
      const float half = v < 0.55f ? 0.40f : 0.40f * std::sqrt(std::max(0.0f, 1.0f - (v - 0.55f) / 0.40f));
      const float inside = std::clamp((half - std::fabs(u)) * s + 0.5f, 0.0f, 1.0f) *
                           std::clamp((v - 0.08f) * s + 0.5f, 0.0f, 1.0f);
      // Stays zero until 1.5 pixels in from the side and is full at 2.5, so the dark first coat
      // shows through as a border.
      const float rim = std::clamp((half - std::fabs(u)) * s - 1.5f, 0.0f, 1.0f);
      c.Over(x, y, 0.55f, 0.36f, 0.05f, inside);
      c.Over(x, y, 0.98f * (0.8f + 0.2f * (1 - v)), 0.78f * (0.8f + 0.2f * (1 - v)), 0.22f, inside * rim);
    }
  c.FillDisc(s * 0.5f, s * 0.42f, s * 0.12f, 1.0f, 0.95f, 0.7f, 0.9f);
  return c.Done();
}

Picture Ball(int s, float r, float g, float b) {
  // A shaded ball: a competitor (blue) or, as a ring, a spectator.
  Canvas c(s, s);
  // The half-bright disc forms the shadow. The full colour and the highlight are smaller and
  // shifted up and left, which makes the light seem to come from there.
  c.FillDisc(s * 0.5f, s * 0.5f, s * 0.42f, r * 0.5f, g * 0.5f, b * 0.5f);
  c.FillDisc(s * 0.46f, s * 0.46f, s * 0.34f, r, g, b);
  c.FillDisc(s * 0.38f, s * 0.36f, s * 0.10f, 1, 1, 1, 0.8f);
  return c.Done();
}

Picture Eye(int s) {
  Canvas c(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float u = (x + 0.5f) / s - 0.5f, v = (y + 0.5f) / s - 0.5f;
      // The lid is 0.22 high in the middle and closes to zero at u = 0.45, where the last factor
      // below cuts the shape off.
      const float lid = 0.22f * std::cos(u * 3.14159f / 0.9f);
      const float inside = std::clamp((lid - std::fabs(v)) * s + 0.5f, 0.0f, 1.0f) * (std::fabs(u) < 0.45f);
      c.Over(x, y, 0.85f, 0.88f, 0.92f, inside);
    }
  c.FillDisc(s * 0.5f, s * 0.5f, s * 0.16f, 0.25f, 0.45f, 0.70f);
  c.FillDisc(s * 0.5f, s * 0.5f, s * 0.07f, 0.02f, 0.02f, 0.05f);
  return c.Done();
}

Picture Silhouette(int s) {
  Canvas c(s, s);
  for (int y = 0; y < s; ++y) {
    const float t = (float)y / s;
    for (int x = 0; x < s; ++x) c.Over(x, y, 0.10f + 0.10f * t, 0.16f + 0.12f * t, 0.30f + 0.16f * t, 1.0f);
  }
  c.FillDisc(s * 0.5f, s * 0.38f, s * 0.18f, 0.62f, 0.68f, 0.78f);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // The shoulders are an ellipse centred just below the bottom edge, so its upper part alone
      // shows. At s = 100 it starts at row 60, under a head that ends at 56.
      const float dx = (x + 0.5f - s * 0.5f) / (s * 0.36f), dy = (y + 0.5f - s * 1.02f) / (s * 0.42f);
      // This value is not a distance in pixels; the factor s * 0.2 steepens it until the top edge
      // fades over about one pixel.
      c.Over(x, y, 0.62f, 0.68f, 0.78f, std::clamp((1.0f - (dx * dx + dy * dy)) * s * 0.2f, 0.0f, 1.0f));
    }
  return c.Done();
}

// Hue counts in turns and must not be negative; whole turns are dropped. A hue of 1.37 becomes
// 0.37, then 2.22, which picks row 2 of the table with f = 0.22.
void Hsv(float hue, float sat, float val, float* rgb) {
  const float h6 = std::fmod(hue, 1.0f) * 6.0f;
  const int i = (int)h6;
  const float f = h6 - i, p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
  const float table[6][3] = {{val, t, p}, {q, val, p}, {p, val, t}, {p, q, val}, {t, p, val}, {val, p, q}};
  for (int k = 0; k < 3; ++k) rgb[k] = table[i % 6][k];
}

// A flag of three bands (upright or across), with a disc on some.
Picture Flag(int index) {
  const int w = 36, h = 24;
  Canvas c(w, h);
  float a[3], b[3], m[3];
  // The colours step with the index, so a number keeps its flag. Index 1 gets outer hues 0.137 and
  // 0.587, a middle band of saturation 0.4, bands across, and a disc.
  Hsv(index * 0.137f, 0.75f, 0.85f, a);
  Hsv(index * 0.137f + 0.45f, 0.70f, 0.80f, b);
  Hsv(index * 0.291f + 0.2f, 0.10f + (index % 3) * 0.3f, 0.95f, m);
  const bool upright = index % 2 == 0;
  for (int k = 0; k < 3; ++k) {
    const float* col = k == 1 ? m : (k == 0 ? a : b);
    if (upright)
      c.FillRect(w * k / 3.0f, 0, w * (k + 1) / 3.0f, h, col[0], col[1], col[2]);
    else
      c.FillRect(0, h * k / 3.0f, w, h * (k + 1) / 3.0f, col[0], col[1], col[2]);
  }
  if (index % 5 == 1) c.FillDisc(w * 0.5f, h * 0.5f, h * 0.18f, a[0], a[1], a[2]);
  return c.Done();
}

Picture Stripes() {
  // The card's placeholder flag: stripes and a blue canton.
  const int w = 36, h = 24;
  Canvas c(w, h);
  // Eight stripes of three rows, red on even k and near white on odd k.
  for (int k = 0; k < 8; ++k)
    c.FillRect(0, h * k / 8.0f, w, h * (k + 1) / 8.0f, k % 2 ? 0.95f : 0.75f, k % 2 ? 0.95f : 0.12f,
               k % 2 ? 0.95f : 0.16f);
  // Painted over the stripes; the width of 15.12 rounds up to 16 columns.
  c.FillRect(0, 0, w * 0.42f, h * 0.5f, 0.12f, 0.18f, 0.45f);
  return c.Done();
}

Picture Black(int w, int h) {
  Canvas c(w, h);
  c.FillRect(0, 0, (float)w, (float)h, 0.02f, 0.02f, 0.03f);
  return c.Done();
}

}  // namespace

void AddChatPictures(std::vector<Output>* out) {
  auto tga = [](const Picture& p) { return cursorpaint::EncodeTga(p.bgra, p.width, p.height); };
  // Writes the picture and its frame addresses under one stem. Both must come from the same
  // ButtonStrip, or the addresses would not fit the picture.
  auto strip = [&](const char* stem, const ButtonStrip& s) {
    out->push_back({std::string(stem) + ".tga", tga(s.picture)});
    out->push_back({std::string(stem) + ".adr", EncodeAddressFile(s.frames)});
  };
  // The tab strip's tabs are 180 x 23 at 1024 x 768; checked frames show the selected tab.
  strip("ChatTabSolid_Window", PaintButton(ButtonLook::Small, 180, 23));
  strip("Drop_Button", PaintArrowButton(3, 16, 16, false));
  out->push_back({"QuickPlaySmall_Window.tga", tga(PaintPanel(220, 30))});
  // The frame behind the store's leader-board list (4000, 27000 to 61500, 57000 of the display).
  out->push_back({"SteamLeaders_Window.tga", tga(PaintPanel(898, 352))});
  out->push_back({"blackback.tga", tga(Black(64, 16))});
  out->push_back({"Admin_Icon.tga", tga(Shield(28))});
  out->push_back({"Competitor_Icon.tga", tga(Ball(28, 0.25f, 0.45f, 0.95f))});
  out->push_back({"Spectator_Icon.tga", tga(Eye(28))});
  out->push_back({"DefaultPlayerLogo.tga", tga(Silhouette(100))});
  out->push_back({"united-states.tga", tga(Stripes())});
  // The index sets both the file name and the look, so changing the formulas in Flag repaints
  // numbers already in use.
  for (int i = 0; i < kChatFlagCount; ++i)
    out->push_back({"flags/" + std::to_string(i) + ".tga", tga(Flag(i))});
}

}  // namespace uiart
