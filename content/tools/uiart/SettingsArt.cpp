/*
 * Paints the settings dialog's pictures from plain geometry and returns them as named TGA files. A
 * shape is a signed distance in pixels, negative inside; Img::Shape turns that distance into
 * coverage and Img::Over lays the colour on a premultiplied float canvas. Later calls cover
 * earlier ones, so the order of calls inside a painter is part of the drawing. SettingsPictures
 * collects the finished pictures, encodes them and pairs them with their file names. Nothing is
 * carried from one picture to the next.
 */
#include "content/tools/uiart/SettingsArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tools/cursor/CursorPainter.h"

namespace uiart {

namespace {

struct Rgb {
  float r, g, b;
};

Rgb Lerp(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The edge is a ramp one pixel wide: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. This
// holds only for distances in pixels; scaled ones would blur or harden the edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distance to a rounded box: the box is shrunk by the radius, the distance to that inner
// box is taken, and the radius is subtracted again. For a box from 0 to 10 with radius 2, the
// centre has qx = qy = -3 and yields -5, its true depth.
float RoundBox(float px, float py, float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  // The first term measures outside the inner box and the second inside it, so at most one of them
  // is nonzero.
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to a thick line. Clamping t to the segment makes the ends round caps, which reach half
// a width past the end points.
float Segment(float px, float py, float ax, float ay, float bx, float by, float half) {
  const float vx = bx - ax, vy = by - ay;
  // The lower limit on the squared length avoids dividing by zero when both ends coincide; the
  // line then becomes a disc.
  const float t =
      std::clamp(((px - ax) * vx + (py - ay) * vy) / std::max(vx * vx + vy * vy, 1e-6f), 0.0f, 1.0f);
  return std::hypot(px - ax - t * vx, py - ay - t * vy) - half;
}

// Premultiplied RGBA in floats, painted with "over".
struct Img {
  int w, h;
  std::vector<float> px;
  Img(int width, int height) : w(width), h(height), px((size_t)width * height * 4, 0.0f) {}
  // Takes a straight colour and multiplies it by its alpha while storing. White at 0.5 over an
  // empty pixel stores 0.5 in all four channels, and a second coat raises them to 0.75. Pixels off
  // the canvas are dropped, so callers need not clip.
  void Over(int x, int y, const Rgb& c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    a = std::min(a, 1.0f);
    float* p = &px[((size_t)y * w + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a), p[1] = c.g * a + p[1] * (1 - a), p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }
  // Paints every pixel whose signed distance (negative inside) the function gives.
  template <class F>
  void Shape(F distance, const Rgb& c, float alpha) {
    // Sampling at pixel centres keeps whole-number edges crisp: with a left edge at 20, pixel 19
    // has distance 0.5 and stays empty, while pixel 20 has -0.5 and is full. The whole canvas is
    // visited whatever the size of the shape.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Over(x, y, c, alpha * Coverage(distance(x + 0.5f, y + 0.5f)));
  }
  void Box(float x0, float y0, float x1, float y1, float r, const Rgb& c, float a) {
    Shape([&](float x, float y) { return RoundBox(x, y, x0, y0, x1, y1, r); }, c, a);
  }
  // The absolute distance turns the outline into a centre line with half the width on either side,
  // so a frame reaches width / 2 beyond the given rectangle.
  void Frame(float x0, float y0, float x1, float y1, float r, float width, const Rgb& c, float a) {
    Shape([&](float x, float y) { return std::fabs(RoundBox(x, y, x0, y0, x1, y1, r)) - width * 0.5f; }, c,
          a);
  }
  void Disc(float cx, float cy, float radius, const Rgb& c, float a) {
    Shape([&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, c, a);
  }
  void Ring(float cx, float cy, float radius, float width, const Rgb& c, float a) {
    Shape([&](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - width * 0.5f; }, c,
          a);
  }
  void Line(float ax, float ay, float bx, float by, float width, const Rgb& c, float a) {
    Shape([&](float x, float y) { return Segment(x, y, ax, ay, bx, by, width * 0.5f); }, c, a);
  }
  void VerticalGradient(const Rgb& top, const Rgb& bottom, float a) {
    // Dividing by h - 1 makes the last row exactly the bottom colour; the limit of 1 covers a
    // picture one row high.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Over(x, y, Lerp(top, bottom, (float)y / std::max(h - 1, 1)), a);
  }
  Picture ToPicture() const { return PictureFromPremultiplied(px.data(), w, h); }
};

// A stable noise for grain and texture.
float Noise(int x, int y) {
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (float)((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// An opaque gradient comes first, then the streak colour at up to 0.18, then darkening towards the
// corners. A pattern other than 0, 1 or 2 leaves s at zero and so adds no streaks.
Picture Backdrop(int w, int h, const Rgb& top, const Rgb& bottom, const Rgb& streak, int pattern) {
  Img img(w, h);
  img.VerticalGradient(top, bottom, 1.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float s = 0.0f;
      if (pattern == 0) s = 0.5f + 0.5f * std::sin(x * 0.035f + std::sin(y * 0.02f) * 2.0f);  // soft waves
      // A full seam falls on every 24th row; the integer division x / 3 stretches the grain into
      // flecks three pixels wide.
      if (pattern == 1) s = (y % 24 == 0 ? 1.0f : 0.0f) + 0.35f * Noise(x / 3, y);            // boards
      // Courses are 14 rows high with two rows of joint. Upright joints are two pixels wide and 48
      // apart; odd courses shift them, so they start at x 36 instead of 0.
      if (pattern == 2)
        s = ((y / 14) % 2 ? (x + 12) % 48 : x % 48) < 2 || y % 14 < 2 ? 1.0f : 0.0f;  // bricks
      const float vx = (x - w * 0.5f) / (w * 0.5f), vy = (y - h * 0.5f) / (h * 0.5f);
      img.Over(x, y, streak, 0.18f * s);
      // With vx and vy running from -1 to 1, the centre stays clear, the middle of a side gets
      // about 0.40, and a corner's 0.85 is held at 0.6.
      img.Over(x, y, Rgb{0, 0, 0}, std::clamp(0.45f * (vx * vx + vy * vy) - 0.05f, 0.0f, 0.6f));
    }
  return img.ToPicture();
}

// A glassy box: a rounded body with a lit upper half and a rim.
Picture GlassBox(int w, int h, const Rgb& body, const Rgb& rim, float alpha) {
  Img img(w, h);
  // The corner follows the shorter side: a 300 x 30 box gets a radius of 9.
  const float r = std::min(w, h) * 0.3f;
  img.Box(1, 1, w - 1.0f, h - 1.0f, r, body, alpha);
  img.Box(3, 2, w - 3.0f, h * 0.5f, r * 0.8f, Rgb{1, 1, 1}, 0.18f);
  // Insetting the rim by 1.5 leaves room for the 0.75 its stroke extends outwards, so the border
  // is not cut off.
  img.Frame(1.5f, 1.5f, w - 1.5f, h - 1.5f, r, 1.5f, rim, 0.9f);
  return img.ToPicture();
}

// The pictograms use literal coordinates for this size, centred on 48, 48. Changing it alone would
// crop them or leave them off centre.
constexpr int kIcon = 96;
const Rgb kInk{0.92f, 0.94f, 0.98f}, kAccent{0.98f, 0.78f, 0.20f}, kBlue{0.30f, 0.62f, 0.95f};

Img IconBase() {
  Img img(kIcon, kIcon);
  img.Disc(48, 48, 44, Rgb{0.08f, 0.16f, 0.30f}, 0.85f);
  img.Ring(48, 48, 44, 2.5f, kBlue, 0.9f);
  return img;
}

// Draws one pictogram over the common disc. A name that matches no branch returns the bare disc
// without an error.
Picture Icon(const std::string& name) {
  Img img = IconBase();
  if (name == "CameraSettings") {
    img.Box(20, 34, 76, 70, 6, kInk, 1);
    img.Box(30, 27, 46, 36, 3, kInk, 1);
    img.Disc(48, 52, 13, Rgb{0.1f, 0.2f, 0.35f}, 1);
    img.Ring(48, 52, 13, 3, kAccent, 1);
  } else if (name == "GraphicsSettings") {
    img.Box(18, 24, 78, 64, 4, kInk, 1);
    img.Box(23, 29, 73, 59, 2, kBlue, 1);
    img.Line(48, 64, 48, 72, 5, kInk, 1);
    img.Line(36, 74, 60, 74, 4, kInk, 1);
    img.Line(28, 52, 44, 38, 3, kAccent, 1);
    img.Line(44, 38, 66, 50, 3, kAccent, 1);
  } else if (name == "MouseSettings") {
    img.Box(32, 20, 64, 76, 16, kInk, 1);
    img.Line(48, 22, 48, 44, 2, Rgb{0.1f, 0.2f, 0.35f}, 1);
    img.Line(33, 44, 63, 44, 2, Rgb{0.1f, 0.2f, 0.35f}, 1);
  } else if (name == "MiscSettings") {
    // Eight teeth, an eighth of a turn apart, run from radius 20 to 30. The hub of radius 22 is
    // painted afterwards and hides their inner ends.
    for (int k = 0; k < 8; ++k) {
      const float a = k * 0.785398f;
      img.Line(48 + 20 * std::cos(a), 48 + 20 * std::sin(a), 48 + 30 * std::cos(a), 48 + 30 * std::sin(a), 9,
               kInk, 1);
    }
    img.Disc(48, 48, 22, kInk, 1);
    img.Disc(48, 48, 9, Rgb{0.08f, 0.16f, 0.30f}, 1);
  } else if (name == "AudioSettings") {
    img.Box(22, 38, 36, 58, 2, kInk, 1);
    // The cone flares from the box to x 48, short of the waves; unbounded it would fill the disc's right.
    img.Shape(
        [](float x, float y) {
          // The maximum intersects the limits: x from 36 to 48, and a half height growing from 10,
          // which matches the box, to 20.8.
          return std::max(std::max(36.0f - x, x - 48.0f), std::fabs(y - 48) - (x - 36) * 0.9f - 10);
        },
        kInk, 1);
    // Each wave is a ring four pixels wide; 52 - x cuts away its left part, leaving an arc that
    // opens away from the cone.
    for (float r : {14.0f, 24.0f})
      img.Shape(
          [r](float x, float y) { return std::max(std::fabs(std::hypot(x - 50, y - 48) - r) - 2, 52 - x); },
          kAccent, 1);
  } else if (name == "KeyMapping") {
    img.Box(14, 30, 82, 68, 5, kInk, 1);
    // Keys are 8 pixels wide on a pitch of 10.5. The accent bar comes after them because it
    // overlies part of the third row.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 6; ++col)
        img.Box(18 + col * 10.5f, 34 + row * 10.5f, 26 + col * 10.5f, 42 + row * 10.5f, 1.5f,
                Rgb{0.1f, 0.2f, 0.35f}, 1);
    img.Box(30, 58, 66, 64, 1.5f, kAccent, 1);
  } else if (name == "TrackingLines" || name == "TrackingPaths" || name == "TrackingGhostBalls" ||
             name == "TrackingGhostPath") {
    // The four tracking pictograms share one path from 26, 70 to 72, 26. The wide band goes down
    // first so that lines and balls stay visible on it.
    const bool band = name == "TrackingPaths" || name == "TrackingGhostPath";
    if (band) img.Line(26, 70, 72, 26, 14, kBlue, 0.55f);
    if (name == "TrackingLines") {
      img.Line(26, 70, 72, 26, 2.5f, kAccent, 1);
      img.Line(46, 50, 74, 64, 2, kInk, 0.9f);
    }
    // The ghosts step along the path from 39, 57 to 65, 31, and their opacity rises from 0.45 to
    // 0.65.
    if (name == "TrackingGhostBalls")
      for (int k = 1; k <= 3; ++k) img.Disc(26 + k * 13.0f, 70 - k * 13.0f, 8, kInk, 0.35f + 0.1f * k);
    if (name == "TrackingGhostPath") img.Disc(72, 26, 9, kInk, 0.55f);
    // Painted last, so the solid ball covers the start of the line or band.
    img.Disc(26, 70, 10, kInk, 1);
  } else if (name == "HUD") {
    img.Box(16, 24, 80, 72, 4, kInk, 1);
    img.Box(20, 28, 76, 68, 2, Rgb{0.15f, 0.45f, 0.25f}, 1);
    img.Box(20, 28, 76, 36, 1, kAccent, 1);
    img.Box(20, 60, 76, 68, 1, kAccent, 0.8f);
  }
  return img.ToPicture();
}

}  // namespace

std::vector<Output> SettingsPictures() {
  std::vector<Output> out;
  auto tga = [](const Picture& p) { return cursorpaint::EncodeTga(p.bgra, p.width, p.height); };
  // The dialog's background fills the display; the pages' backgrounds stay behind their rows.
  out.push_back({"Vaderaviviv01.tga", tga(Backdrop(1024, 768, {0.10f, 0.12f, 0.26f}, {0.03f, 0.03f, 0.08f},
                                                   {0.35f, 0.45f, 0.85f}, 0))});
  out.push_back({"beachhouse.tga", tga(Backdrop(328, 272, {0.36f, 0.25f, 0.15f}, {0.18f, 0.11f, 0.06f},
                                                {0.75f, 0.55f, 0.32f}, 1))});
  out.push_back({"hardtimes.tga", tga(Backdrop(328, 272, {0.30f, 0.10f, 0.08f}, {0.12f, 0.04f, 0.04f},
                                               {0.55f, 0.45f, 0.40f}, 2))});
  {
    // No backdrop is painted here, so everything around the monitor, tower and keyboard stays
    // transparent.
    Img computer(104, 126);
    computer.Box(8, 18, 78, 72, 5, kInk, 1);
    computer.Box(13, 23, 73, 67, 2, kBlue, 1);
    computer.Line(43, 72, 43, 84, 6, kInk, 1);
    computer.Line(28, 86, 58, 86, 5, kInk, 1);
    computer.Box(82, 30, 100, 100, 3, kInk, 1);
    computer.Line(86, 40, 96, 40, 2, {0.1f, 0.2f, 0.35f}, 1);
    computer.Box(12, 96, 74, 108, 2, kInk, 0.9f);
    out.push_back({"Computer_Icon.tga", tga(computer.ToPicture())});
  }
  // These strings select the branch in Icon and also form the file name, as in
  // "icons/HUD_Icon.tga", so a rename has to be made in both places.
  const char* icons[] = {"CameraSettings",
                         "GraphicsSettings",
                         "MouseSettings",
                         "MiscSettings",
                         "AudioSettings",
                         "KeyMapping",
                         "TrackingLines",
                         "TrackingPaths",
                         "TrackingGhostBalls",
                         "TrackingGhostPath",
                         "HUD"};
  for (const char* name : icons) out.push_back({std::string("icons/") + name + "_Icon.tga", tga(Icon(name))});
  // The row template: the value box, the label, and the mouse page's framed box.
  // Box and label are drawn at the size of their layout rectangles on a
  // 1024 x 768 display (one row is 2560 and 2645 units high): shown at their
  // own size they sit on the rows without overlapping, and fitted to the
  // rectangle they keep the full width a caption needs.
  out.push_back(
      {"QuickPlay_Window.tga", tga(GlassBox(300, 30, {0.04f, 0.06f, 0.12f}, {0.85f, 0.75f, 0.30f}, 0.8f))});
  out.push_back(
      {"GreenGlassyTextBox.tga", tga(GlassBox(132, 31, {0.10f, 0.42f, 0.16f}, {0.55f, 0.90f, 0.55f}, 0.9f))});
  {
    // As wide as its narrowest use (the load dialog's side column): a picture
    // shows its image cut to the window from the top-left, so a wider frame
    // loses its right edge there; the wider mouse-settings box stretches it.
    Img frame(251, 44);
    frame.Box(1, 1, 250, 43, 8, {0.06f, 0.06f, 0.06f}, 0.85f);
    // The stroke is 2 wide on a line inset by 1.5, so it covers 0.5 to 2.5 and stays within the
    // picture.
    frame.Frame(1.5f, 1.5f, 249.5f, 42.5f, 8, 2, {0.70f, 0.70f, 0.75f}, 0.9f);
    out.push_back({"TeamVersus_Window.tga", tga(frame.ToPicture())});
  }
  return out;
}

}  // namespace uiart
