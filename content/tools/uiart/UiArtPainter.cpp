/*
 * Draws the dialogs' pictures from formulas: each pixel takes its signed distance to a shape,
 * which becomes coverage, gradients, rims and glows. The paint functions layer these on a Canvas
 * of premultiplied floats from back to front, so the order of the Over calls is part of the look.
 * A button strip paints its five states on separate canvases, stacks them with Blit and notes each
 * frame's rectangle. AllPictures holds names and sizes, runs the painters, encodes their results
 * and appends what the other sources add. No state is kept here between calls.
 */
#include "content/tools/uiart/UiArtPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "content/tools/cursor/CursorPainter.h"
#include "content/tools/uiart/SettingsArt.h"
#include "content/tools/uiart/UiArtCareer.h"
#include "content/tools/uiart/UiArtChat.h"
#include "content/tools/uiart/UiArtProfiles.h"
#include "content/tools/uiart/UiArtQuickPlay.h"

namespace uiart {

namespace {

struct Colour {
  float r, g, b;
};

// A t of 0 gives a and 1 gives b. It is not clamped: PaintRowStrip passes a t slightly below 0 to
// push a colour away from black and so brighten it.
Colour Mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Gives 0 up to edge0 and 1 from edge1 on, with a flat slope at both ends so that glows and rims
// show no visible step. The two edges must differ because their difference is the divisor. For
// example, Smooth(0, 2.5, 1.25) has t = 0.5 and gives 0.25 * 2 = 0.5.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Signed distance from a point to a rounded rectangle (negative inside).
float RoundRect(float px, float py, float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // The rectangle is shrunk by the radius, the distance to that core is taken, and the radius is
  // subtracted again, which rounds the corners. For a 10 by 10 square with radius 2 the half
  // extents are 3, so the centre gives -3 - 2 = -5 and a point one pixel right of the edge gives 3
  // - 2 = 1.
  const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Coverage of a pixel by a shape at signed distance d (one pixel of smoothing).
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A small, stable noise for chalk grain.
float Grain(int x, int y) {
  // Unsigned arithmetic wraps, so the hash is well defined, and a pixel gets the same grain on
  // each run. The low 16 bits divided by 65535 give a value from 0 to 1 inclusive.
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (float)((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Premultiplied RGBA in floats; everything is painted with "over".
class Canvas {
 public:
  // The canvas starts fully transparent, which is what lets soft shadows and rounded corners keep
  // their own alpha in the finished picture.
  Canvas(int w, int h) : m_w(w), m_h(h), m_px((size_t)w * h * 4, 0.0f) {}
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  // Takes a straight colour and premultiplies it here. Points off the canvas are dropped, so a
  // caller may paint a shadow at y + 1 on the last row. Alphas build up: 0.5 painted over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  void Over(int x, int y, const Colour& c, float alpha) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || alpha <= 0.0f) return;
    alpha = std::min(alpha, 1.0f);
    float* p = &m_px[((size_t)y * m_w + x) * 4];
    p[0] = c.r * alpha + p[0] * (1 - alpha);
    p[1] = c.g * alpha + p[1] * (1 - alpha);
    p[2] = c.b * alpha + p[2] * (1 - alpha);
    p[3] = alpha + p[3] * (1 - alpha);
  }
  // Scales colour and alpha together, as premultiplied pixels require: the straight colour stays
  // the same and just the opacity drops.
  void Fade(float factor) {
    for (float& v : m_px) v *= factor;
  }
  // The source is already premultiplied, so its colour is added as it is and must not be
  // multiplied by its alpha again, as Over does with a straight colour. On a still transparent
  // target this amounts to a copy. Parts that fall outside the target are clipped.
  void Blit(const Canvas& from, int dx, int dy) {
    for (int y = 0; y < from.m_h; ++y)
      for (int x = 0; x < from.m_w; ++x) {
        const float* s = &from.m_px[((size_t)y * from.m_w + x) * 4];
        const int tx = dx + x, ty = dy + y;
        if (tx < 0 || ty < 0 || tx >= m_w || ty >= m_h) continue;
        float* p = &m_px[((size_t)ty * m_w + tx) * 4];
        for (int k = 0; k < 4; ++k) p[k] = s[k] + p[k] * (1 - s[3]);
      }
  }
  Picture ToPicture() const { return PictureFromPremultiplied(m_px.data(), m_w, m_h); }

 private:
  int m_w, m_h;
  std::vector<float> m_px;
};

// The order here is not the order of the frames in a strip; each painter's own states array
// decides that.
enum class State { Normal, Pressed, Focused, CheckedFocused, Greyed, Checked };

struct GlassColours {
  Colour top, bottom, rim, glow;
  float highlight;  // strength of the gloss band
  // Selects what is painted outside the edge: the glow colour when set, a black shadow otherwise.
  // The glow colour is not read when this is false.
  bool glowing;
};

// The silver flag changes the normal, pressed and focused faces, which derive from the two blues.
// The checked green and the disabled grey are the same in both sets.
GlassColours ColoursFor(State s, bool silver) {
  const Colour blueTop = silver ? Colour{0.30f, 0.42f, 0.56f} : Colour{0.17f, 0.40f, 0.66f};
  const Colour blueBottom = silver ? Colour{0.07f, 0.11f, 0.18f} : Colour{0.03f, 0.10f, 0.24f};
  const Colour amber{1.0f, 0.76f, 0.22f};
  switch (s) {
    // The gradient is turned round so the face looks pushed in: with the plain blues the top's
    // blue channel is 0.24 * 0.8 = 0.19, while the bottom's is 0.66 - 0.42 * 0.35 = 0.51.
    case State::Pressed:
      return {Mix(blueBottom, {0, 0, 0}, 0.2f),
              Mix(blueTop, blueBottom, 0.35f),
              {0.55f, 0.70f, 0.90f},
              amber,
              0.18f,
              false};
    case State::Focused:
      return {Mix(blueTop, {0.55f, 0.80f, 1.0f}, 0.35f),
              Mix(blueBottom, blueTop, 0.35f),
              {1.0f, 0.90f, 0.60f},
              amber,
              0.55f,
              true};
    case State::Checked:
      return {{0.20f, 0.58f, 0.32f}, {0.03f, 0.20f, 0.09f}, {0.70f, 0.95f, 0.75f}, amber, 0.45f, false};
    case State::CheckedFocused:
      return {{0.32f, 0.76f, 0.42f}, {0.06f, 0.30f, 0.13f}, {1.0f, 0.92f, 0.62f}, amber, 0.55f, true};
    case State::Greyed:
      return {{0.24f, 0.25f, 0.27f}, {0.11f, 0.115f, 0.12f}, {0.40f, 0.41f, 0.43f}, amber, 0.10f, false};
    case State::Normal:
    default:
      return {blueTop, blueBottom, {0.72f, 0.86f, 1.0f}, amber, 0.45f, false};
  }
}

// One glossy button face filling the canvas, with room for a glow round it.
void PaintGlassFace(Canvas& c, State state, bool silver, float roundness) {
  // Roundness is the corner radius as a share of the face height, so 0.5 gives half-circle ends.
  // At 133 by 46 the two-pixel margin leaves a face 42 high and a radius of 21. The second limit,
  // half the width, matters for faces taller than they are wide.
  const GlassColours k = ColoursFor(state, silver);
  const float m = 2.0f;
  const float x0 = m, y0 = m, x1 = c.Width() - m, y1 = c.Height() - m;
  const float h = y1 - y0, radius = std::min(h * roundness, (x1 - x0) * 0.5f);
  const bool pressed = state == State::Pressed;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = RoundRect(px, py, x0, y0, x1, y1, radius);
      // Soft shadow under the button, or the focus glow round it.
      if (d > 0) {
        if (k.glowing)
          c.Over(x, y, k.glow, 0.75f * (1.0f - Smooth(0.0f, m + 0.5f, d)));
        else {
          // Measuring one pixel higher moves the shadow one pixel down, so more of it shows under
          // the button than above it.
          const float ds = RoundRect(px, py - 1.0f, x0, y0, x1, y1, radius);
          c.Over(x, y, {0, 0, 0}, 0.45f * (1.0f - Smooth(-0.5f, m, ds)));
        }
      }
      // A pixel with d between 0 and 0.5 gets both the shadow or glow above and a partly covering
      // body, so the outside has to be painted first for the edge to blend into it.
      const float cover = Cover(d);
      if (cover <= 0) continue;
      const float t = std::clamp((py - y0) / h, 0.0f, 1.0f);
      Colour body = Mix(k.top, k.bottom, Smooth(0.0f, 1.0f, t));
      // Light gathers at the bottom of glass: a faint inner glow there.
      body = Mix(body, k.top, 0.35f * Smooth(0.70f, 1.0f, t));
      c.Over(x, y, body, cover);
      // The gloss band over the upper half.
      const float bandBottom = y0 + h * (pressed ? 0.40f : 0.50f);
      // The radius may exceed half the band's height. On a 133 by 46 round button it is 19 for a
      // band 19.5 high, so the half extent becomes 9.75 - 19 = -9.25; the distance still has the
      // right sign, and the ends narrow to points instead of half circles.
      const float db =
          RoundRect(px, py, x0 + 2.0f, y0 + 1.5f, x1 - 2.0f, bandBottom, std::max(radius - 2.0f, 1.0f));
      const float band = Cover(db);
      if (band > 0) {
        // The gloss falls from its full strength at the top of the face to a quarter of it at the
        // lower end of the band.
        const float bt = std::clamp((py - y0) / (bandBottom - y0), 0.0f, 1.0f);
        c.Over(x, y, {1, 1, 1}, band * cover * k.highlight * (1.0f - 0.75f * bt));
      }
      // A light rim just inside the edge, brighter at the top.
      const float rim = Smooth(-2.0f, -0.8f, d) * (1.0f - Smooth(-0.6f, 0.4f, d));
      // The rim factor is 1 for d between -0.8 and -0.6 and has faded to 0 at -2 and at 0.4, so it
      // needs no coverage factor to stay on the edge.
      c.Over(x, y, k.rim, rim * (0.75f - 0.45f * t));
      // A dark line on the very edge keeps the shape crisp on any background.
      c.Over(x, y, {0.0f, 0.02f, 0.05f}, 0.55f * Smooth(-0.9f, 0.0f, d) * cover);
    }
  // Done after all layers, so shadow, gloss and rim fade with the body and even the middle of the
  // face lets the background through.
  if (state == State::Greyed) c.Fade(0.55f);
}

// A chalk cube seen from above: the check box of the settings pages.
void PaintChalkFace(Canvas& c, State state) {
  // Checked and focused are independent here, so the combined state gets both the tick and the
  // glow. Pressed has no look of its own and would paint like Normal.
  const bool checked = state == State::Checked || state == State::CheckedFocused;
  const bool focused = state == State::Focused || state == State::CheckedFocused;
  const float m = 2.5f;
  const float x0 = m, y0 = m, x1 = c.Width() - m, y1 = c.Height() - m;
  const Colour chalk{0.16f, 0.42f, 0.82f}, amber{1.0f, 0.76f, 0.22f};
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = RoundRect(px, py, x0, y0, x1, y1, 5.0f);
      if (d > 0) {
        if (focused)
          c.Over(x, y, amber, 0.8f * (1.0f - Smooth(0.0f, m + 0.5f, d)));
        else
          c.Over(x, y, {0, 0, 0}, 0.5f * (1.0f - Smooth(-0.5f, m, RoundRect(px, py - 1, x0, y0, x1, y1, 5))));
      }
      const float cover = Cover(d);
      if (cover <= 0) continue;
      const float t = (py - y0) / (y1 - y0);
      Colour body = Mix(Mix(chalk, {0.45f, 0.65f, 0.95f}, 0.35f), Mix(chalk, {0, 0, 0.1f}, 0.35f), t);
      // The rubbed hollow in the middle and the chalk's grain.
      const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      // The hollow is strongest at the centre and gone at 42 percent of the face width. For a
      // 34-pixel box the face is 29 wide, so that is about 12 pixels out.
      const float hollow = 1.0f - Smooth(0.0f, (x1 - x0) * 0.42f, std::hypot(px - cx, py - cy));
      body = Mix(body, {0.05f, 0.20f, 0.50f}, 0.45f * hollow);
      body = Mix(body, {0.85f, 0.92f, 1.0f}, 0.18f * Grain(x, y));
      c.Over(x, y, body, cover);
      const float rim = Smooth(-2.0f, -0.8f, d) * (1.0f - Smooth(-0.6f, 0.4f, d));
      c.Over(x, y, {0.80f, 0.90f, 1.0f}, rim * (0.7f - 0.4f * t));
      c.Over(x, y, {0, 0.02f, 0.06f}, 0.6f * Smooth(-0.9f, 0.0f, d) * cover);
      if (checked) {
        // A tick drawn in white chalk: two strokes.
        auto segment = [&](float ax, float ay, float bx, float by) {
          const float vx = bx - ax, vy = by - ay;
          // Clamping the projection to the stroke's ends makes the distance there run to the end
          // point, which rounds the caps. Both strokes have a fixed, non-zero direction, so the
          // divisor is not zero.
          const float u = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
          return std::hypot(px - (ax + vx * u), py - (ay + vy * u));
        };
        const float w = x1 - x0, hh = y1 - y0;
        // Taking the smaller distance joins the two strokes into one shape. They share the point
        // at 0.43 and 0.74, so the corner of the tick has no gap and is not painted twice.
        const float dist =
            std::min(segment(x0 + w * 0.22f, y0 + hh * 0.52f, x0 + w * 0.43f, y0 + hh * 0.74f),
                     segment(x0 + w * 0.43f, y0 + hh * 0.74f, x0 + w * 0.80f, y0 + hh * 0.26f));
        const float stroke = Cover(dist - 2.2f);
        c.Over(x + 1, y + 1, {0, 0.05f, 0.15f}, 0.5f * stroke);
        // The coordinates are swapped so that the tick's grain does not repeat the pattern of the
        // body beneath it.
        c.Over(x, y, Mix({1, 1, 1}, {0.80f, 0.88f, 1.0f}, Grain(y, x)), stroke * 0.95f);
      }
    }
  if (state == State::Greyed) c.Fade(0.5f);
}

}  // namespace

// The buffer must hold width * height * 4 floats. Colours are divided by alpha to undo the
// premultiplication, and red and blue change places. A red of 0.25 at alpha 0.5 becomes 0.5 and is
// stored as 128 in the third byte. Where alpha is 0 there is no colour to recover, so the pixel
// becomes transparent black.
Picture PictureFromPremultiplied(const float* rgba, int width, int height) {
  Picture out;
  out.width = width;
  out.height = height;
  out.bgra.resize((size_t)width * height * 4);
  for (size_t i = 0; i < (size_t)width * height; ++i) {
    const float* p = &rgba[i * 4];
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    auto straight = [a](float v) {
      return (uint8_t)std::lround(255.0f * std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 1.0f));
    };
    out.bgra[i * 4 + 0] = straight(p[2]);
    out.bgra[i * 4 + 1] = straight(p[1]);
    out.bgra[i * 4 + 2] = straight(p[0]);
    out.bgra[i * 4 + 3] = (uint8_t)std::lround(255.0f * a);
  }
  return out;
}

ButtonStrip PaintButton(ButtonLook look, int width, int height) {
  // The frames lie one below the other: normal, pressed (checked for toggles),
  // focused, checked and focused, greyed.
  ButtonStrip strip;
  Canvas all(width, height * 5);
  // For a toggle the second frame means checked instead of pressed. The rest of the frame order is
  // shared, so the address file has one layout for both kinds.
  const bool toggle = look == ButtonLook::Chalk;
  const State states[5] = {State::Normal, toggle ? State::Checked : State::Pressed, State::Focused,
                           State::CheckedFocused, State::Greyed};
  for (int i = 0; i < 5; ++i) {
    // Each state gets a canvas of its own because Fade works on a whole canvas: painting straight
    // onto the sheet would dim the frames already there.
    Canvas face(width, height);
    switch (look) {
      case ButtonLook::Chalk:
        PaintChalkFace(face, states[i]);
        break;
      // Small and Large differ just in the size the caller passes, and so do Glass and GlassLarge.
      // The look itself chooses the colour set and the roundness.
      case ButtonLook::Small:
      case ButtonLook::Large:
        PaintGlassFace(face, states[i], true, 0.32f);
        break;
      case ButtonLook::Glass:
      case ButtonLook::GlassLarge:
      default:
        PaintGlassFace(face, states[i], false, 0.5f);
        break;
    }
    all.Blit(face, 0, i * height);
    // Positions are stored in 16 bits, so the top of the last frame, 4 * height, must stay below
    // 65536. At a height of 46 the frames start at 0, 46, 92, 138 and 184.
    strip.frames[i] = {0, (uint16_t)(i * height), (uint16_t)width, (uint16_t)height};
  }
  strip.picture = all.ToPicture();
  return strip;
}

// Paints the silver glass face first and then the glyph over it. The horizontalGrip flag is read
// just for direction 0, where it says which way the thumb travels.
ButtonStrip PaintArrowButton(int direction, int width, int height, bool horizontalGrip) {
  ButtonStrip strip;
  Canvas all(width, height * 5);
  const State states[5] = {State::Normal, State::Pressed, State::Focused, State::CheckedFocused,
                           State::Greyed};
  for (int i = 0; i < 5; ++i) {
    Canvas face(width, height);
    PaintGlassFace(face, states[i], true, 0.45f);
    // The glyph moves half a pixel down with the pressed face.
    const float cx = width * 0.5f, cy = height * 0.5f + (states[i] == State::Pressed ? 0.5f : 0.0f);
    const float r = std::min(width, height) * 0.26f;
    const Colour ink = states[i] == State::Greyed ? Colour{0.55f, 0.56f, 0.58f} : Colour{0.92f, 0.96f, 1.0f};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const float px = x + 0.5f - cx, py = y + 0.5f - cy;
        float d;
        if (direction == 0) {
          // Three grip lines across the direction of travel.
          const float along = horizontalGrip ? px : py, across = horizontalGrip ? py : px;
          const float line = std::fabs(std::fmod(std::fabs(along) + 1.5f, 3.0f) - 1.5f) - 0.55f;
          d = std::max({line, std::fabs(along) - 4.5f, std::fabs(across) - r});
        } else {
          // A triangle pointing its way: rotate the point so the tip is up.
          float u = px, v = py;
          // Up is negative v because y grows downwards. For direction 2 a point at px 5, py 0
          // turns into u 0, v -5, which is where the tip lies. Direction 1 needs no turn.
          if (direction == 2) u = py, v = -px;
          if (direction == 3) u = -px, v = -py;
          if (direction == 4) u = -py, v = px;
          const float k = 0.8660254f;
          // The largest of three half-plane distances describes an equilateral triangle, with k
          // the cosine of 30 degrees. The tip lies r above the centre and the base r / 2 below it;
          // on a 20-pixel button that is 5.2 up and 2.6 down.
          d = std::max({(v - r * 0.5f), (k * u - 0.5f * v) - r * 0.5f, (-k * u - 0.5f * v) - r * 0.5f});
        }
        // Scaling the distance narrows the smoothed edge to about 0.83 pixel, which keeps so small
        // a glyph sharp.
        const float cover = Cover(d * 1.2f);
        // The shadow goes one row down, a row the loop reaches later, so the ink of that row
        // covers it wherever the glyph continues.
        face.Over(x, y + 1, {0, 0.02f, 0.06f}, 0.45f * cover);
        face.Over(x, y, ink, cover);
      }
    all.Blit(face, 0, i * height);
    strip.frames[i] = {0, (uint16_t)(i * height), (uint16_t)width, (uint16_t)height};
  }
  strip.picture = all.ToPicture();
  return strip;
}

ButtonStrip PaintRowStrip(RowTint tint, int width, int height) {
  const Colour base = tint == RowTint::Blue     ? Colour{0.10f, 0.32f, 0.62f}
                      : tint == RowTint::Yellow ? Colour{0.62f, 0.50f, 0.10f}
                                                : Colour{0.68f, 0.12f, 0.10f};
  ButtonStrip strip;
  Canvas all(width, height * 5);
  // Rows are toggles as well: the second frame is the checked one, as in the chalk box.
  const State states[5] = {State::Normal, State::Checked, State::Focused, State::CheckedFocused,
                           State::Greyed};
  for (int i = 0; i < 5; ++i) {
    Canvas face(width, height);
    const bool lit = states[i] == State::Checked || states[i] == State::CheckedFocused;
    const bool focus = states[i] == State::Focused || states[i] == State::CheckedFocused;
    const Colour body = lit ? Mix(base, {1, 1, 1}, 0.30f) : base;
    // A disabled row is never lit, so the order of these tests gives it 0.25 without a clash.
    const float strength = states[i] == State::Greyed ? 0.25f : lit ? 0.95f : 0.62f;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const float u = (x + 0.5f) / width, t = (y + 0.5f) / height;
        // Full on the left, fading off over the right half.
        const float fade = 1.0f - Smooth(0.35f, 1.0f, u);
        // Shade runs from about 1.15 at the top to 0.80 at the bottom. Above 1 the Mix below gets
        // a negative t, so roughly the upper quarter of the row is brighter than the base colour.
        const float shade = 0.80f + 0.35f * (1.0f - t) * (1.0f - t);
        face.Over(x, y, Mix(body, {0, 0, 0}, 1.0f - shade), strength * fade * (0.75f + 0.25f * (1.0f - t)));
        // A thin light line along the top and a dark one along the bottom.
        if (y == 0) face.Over(x, y, {1, 1, 1}, 0.35f * fade);
        if (y == height - 1) face.Over(x, y, {0, 0, 0}, 0.5f * fade);
        if (focus) {
          // The right side is left out because the band has already faded there. The outline keeps
          // at least 35 percent of its strength towards that end, so the full length of a focused
          // row can be seen.
          const float edge = std::min({x + 0.5f, y + 0.5f, height - y - 0.5f});
          face.Over(x, y, {1.0f, 0.80f, 0.30f}, (1.0f - Smooth(0.0f, 2.0f, edge)) * (0.35f + 0.65f * fade));
        }
      }
    all.Blit(face, 0, i * height);
    strip.frames[i] = {0, (uint16_t)(i * height), (uint16_t)width, (uint16_t)height};
  }
  strip.picture = all.ToPicture();
  return strip;
}

Picture PaintHighlight(int width, int height) {
  Canvas c(width, height);
  const float m = 3.0f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = RoundRect(px, py, m, m, width - m, height - m, (height - 2 * m) * 0.5f);
      // The last factor keeps the glow out of the pill's inside: it starts one pixel within the
      // edge and dies away at the margin. The body below is translucent, so a glow under all of it
      // would tint the fill.
      c.Over(x, y, {1.0f, 0.78f, 0.25f}, 0.55f * (1.0f - Smooth(-1.0f, m, d)) * (d > -1.0f ? 1.0f : 0.0f));
      const float cover = Cover(d);
      if (cover <= 0) continue;
      const float t = py / height;
      c.Over(x, y, Mix({0.35f, 0.55f, 0.85f}, {0.08f, 0.16f, 0.32f}, t), cover * 0.55f);
      c.Over(x, y, {1.0f, 0.85f, 0.45f}, cover * Smooth(-2.2f, -0.6f, d) * (1.0f - Smooth(-0.6f, 0.4f, d)));
    }
  return c.ToPicture();
}

// The lesson instructor's logo: a cue ball and an object ball on a green plate.
Picture PaintLessonLogo(int width, int height) {
  Canvas c(width, height);
  // Ball radius follows the height while the centres follow the width. At 204 by 92 the radius is
  // 25.8 and the centres are 65.3 apart, so the balls stay clear of each other; they would overlap
  // at a width below 1.75 times the height.
  const float r = height * 0.28f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float plate = Cover(RoundRect(px, py, 2.0f, 2.0f, width - 2.0f, height - 2.0f, 14.0f));
      if (plate > 0)
        c.Over(x, y, Mix(Colour{0.10f, 0.42f, 0.20f}, Colour{0.03f, 0.20f, 0.08f}, py / height), plate);
      const float cx[2] = {width * 0.34f, width * 0.66f};
      const Colour ball[2] = {{0.96f, 0.95f, 0.90f}, {0.95f, 0.78f, 0.10f}};
      for (int b = 0; b < 2; ++b) {
        const float d = std::hypot(px - cx[b], py - height * 0.5f) - r;
        const float cover = Cover(d);
        if (cover > 0) c.Over(x, y, ball[b], cover);
      }
    }
  return c.ToPicture();
}

Picture PaintPanel(int width, int height) {
  Canvas c(width, height);
  // The margin leaves room for the shadow, and the body sits half the drop higher than centred
  // because the shadow falls downwards. A 491 by 330 panel has its body from (9, 7) to (482, 319),
  // with 7 pixels free above and 11 below.
  const float s = 9.0f, drop = 4.0f;
  const float x0 = s, y0 = s - drop * 0.5f, x1 = width - s, y1 = height - s - drop * 0.5f;
  const float radius = 16.0f;
  const Colour top{0.075f, 0.115f, 0.165f}, bottom{0.02f, 0.035f, 0.06f};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = RoundRect(px, py, x0, y0, x1, y1, radius);
      // The shadow is left out further inside, because the body is translucent and would otherwise
      // be darkened by it.
      if (d > -2.0f) {
        const float ds = RoundRect(px, py - drop, x0, y0, x1, y1, radius);
        c.Over(x, y, {0, 0, 0}, 0.55f * (1.0f - Smooth(-4.0f, s, ds)));
      }
      const float cover = Cover(d);
      if (cover <= 0) continue;
      const float t = std::clamp((py - y0) / (y1 - y0), 0.0f, 1.0f);
      // The panel is 84 percent opaque at the top and 90 percent at the bottom.
      c.Over(x, y, Mix(top, bottom, Smooth(0.0f, 1.0f, t)), cover * (0.84f + 0.06f * t));
      // A faint sheen over the top of the glass.
      const float sheen = 1.0f - Smooth(0.0f, 60.0f, py - y0);
      // The sheen ends 60 pixels below the top edge whatever the panel's height.
      c.Over(x, y, {0.7f, 0.85f, 1.0f}, cover * 0.07f * sheen);
      // The light rim, brighter at the top, and a dark line inside it.
      const float rim = Smooth(-2.4f, -1.0f, d) * (1.0f - Smooth(-0.8f, 0.3f, d));
      c.Over(x, y, {0.78f, 0.88f, 1.0f}, rim * (0.65f - 0.35f * t));
      // This band peaks between 2.8 and 2.6 pixels inside the edge, just within the light rim, so
      // the two read as a bevel.
      const float inner = Smooth(-4.0f, -2.8f, d) * (1.0f - Smooth(-2.6f, -1.6f, d));
      c.Over(x, y, {0, 0, 0}, inner * 0.35f);
    }
  return c.ToPicture();
}

Picture PaintDivider(int width, int height, bool fadeEnds) {
  Canvas c(width, height);
  const float mid = height * 0.5f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float u = px / width;
      // The power below 1 flattens the sine so the line stays strong over a longer middle. Pixel
      // centres keep u strictly between 0 and 1, so the sine is positive and pow is defined. The
      // other branch ramps over 4 percent of the width, about 41 pixels at 1024.
      const float along = fadeEnds ? std::pow(std::sin(3.14159265f * u), 0.7f)
                                   : Smooth(0.0f, 0.04f, u) * Smooth(0.0f, 0.04f, 1.0f - u);
      // An engraved line: dark above, light below, a soft glow round it.
      const float light = 1.0f - Smooth(0.0f, 1.0f, std::fabs(py - (mid + 0.5f)));
      // With an even height both lines fall on pixel centres: at 8 the dark one fills row 3 and
      // the light one row 4. With an odd height each is spread at half strength over two rows, and
      // they share the middle one.
      const float dark = 1.0f - Smooth(0.0f, 1.0f, std::fabs(py - (mid - 0.5f)));
      const float glow = 1.0f - Smooth(0.0f, mid, std::fabs(py - mid));
      c.Over(x, y, {0.55f, 0.75f, 1.0f}, 0.18f * glow * along);
      c.Over(x, y, {0, 0, 0}, 0.6f * dark * along);
      c.Over(x, y, {0.80f, 0.90f, 1.0f}, 0.85f * light * along);
    }
  return c.ToPicture();
}

std::vector<uint8_t> EncodeAddressFile(const Frame (&frames)[5]) {
  // The result is 2 + 5 * 40 = 202 bytes, zeroed first, so the unused part of each record and the
  // high byte of the count need no writing.
  std::vector<uint8_t> out(2 + 5 * 40, 0);
  out[0] = 5;
  for (int i = 0; i < 5; ++i) {
    uint8_t* r = &out[2 + (size_t)i * 40];
    const uint16_t v[4] = {frames[i].x, frames[i].y, frames[i].width, frames[i].height};
    for (int k = 0; k < 4; ++k) {
      // Writing the low byte first by hand keeps the file independent of the machine's byte order.
      // The y of frame 2 in a 46-pixel strip is 92 and lands at offset 2 + 80 + 2 = 84 as the
      // bytes 92 and 0.
      r[k * 2] = (uint8_t)(v[k] & 0xFF);
      r[k * 2 + 1] = (uint8_t)(v[k] >> 8);
    }
  }
  return out;
}

// Returns the files in a fixed order. A strip adds two entries with the same stem, the picture and
// its address file, while panels, dividers and logos are single frames and add a picture alone.
// Names are not checked for duplicates here.
std::vector<Output> AllPictures() {
  std::vector<Output> out;
  auto tga = [](const Picture& p) { return cursorpaint::EncodeTga(p.bgra, p.width, p.height); };
  struct Button {
    const char* stem;
    ButtonLook look;
    int width, height;
  };
  // Sizes are the layout rectangles the dialogs give these buttons at 1024 x 768.
  const Button buttons[] = {
      {"Glassy_Button", ButtonLook::Glass, 133, 46}, {"GlassyLarge_Button", ButtonLook::GlassLarge, 184, 52},
      {"Small_Button", ButtonLook::Small, 145, 30},  {"Large_Button", ButtonLook::Large, 223, 30},
      {"Chalk_Button", ButtonLook::Chalk, 34, 33},
  };
  for (const Button& b : buttons) {
    // Both files come from the one strip, so the rectangles in the address file match the
    // picture's frames.
    const ButtonStrip strip = PaintButton(b.look, b.width, b.height);
    out.push_back({std::string(b.stem) + ".tga", tga(strip.picture)});
    out.push_back({std::string(b.stem) + ".adr", EncodeAddressFile(strip.frames)});
  }
  struct Arrow {
    const char* stem;
    int direction, width, height;
    bool horizontal;
  };
  // Scroll bars and the selectors' arrows.
  const Arrow arrows[] = {
      {"ScrollUpArrow_Button", 1, 20, 20, false},   {"ScrollDownArrow_Button", 3, 20, 20, false},
      {"ScrollPosition_Button", 0, 20, 36, false},  {"ScrollLeftArrow_Button", 4, 20, 20, true},
      {"ScrollRightArrow_Button", 2, 20, 20, true}, {"ScrollPositionHorizontal_Button", 0, 36, 20, true},
      {"LeftArrow_Button", 4, 26, 26, true},        {"RightArrow_Button", 2, 26, 26, true},
  };
  for (const Arrow& a : arrows) {
    const ButtonStrip strip = PaintArrowButton(a.direction, a.width, a.height, a.horizontal);
    out.push_back({std::string(a.stem) + ".tga", tga(strip.picture)});
    out.push_back({std::string(a.stem) + ".adr", EncodeAddressFile(strip.frames)});
  }
  struct Row {
    const char* stem;
    RowTint tint;
    int width, height;
  };
  // List rows: the even and odd strips, and the red row that marks one entry.
  const Row rows[] = {
      {"FadeOffBlue_Button", RowTint::Blue, 420, 24},
      {"FadeOffYellow_Button", RowTint::Yellow, 420, 24},
      {"FadeOffBlueSmall_Button", RowTint::Blue, 300, 20},
      {"FadeOffYellowSmall_Button", RowTint::Yellow, 300, 20},
      {"FadeOffRedSmall_Button", RowTint::Red, 300, 20},
      {"PlayerSelect_Button", RowTint::Blue, 370, 20},  // the quick reference's rows
  };
  for (const Row& r : rows) {
    const ButtonStrip strip = PaintRowStrip(r.tint, r.width, r.height);
    out.push_back({std::string(r.stem) + ".tga", tga(strip.picture)});
    out.push_back({std::string(r.stem) + ".adr", EncodeAddressFile(strip.frames)});
  }
  out.push_back({"ButtonHighlight.tga", tga(PaintHighlight(160, 30))});
  struct Panel {
    const char* name;
    int width, height;
  };
  const Panel panels[] = {
      {"MessageBox_Window.tga", 491, 330},         {"LargeMessage_Window.tga", 635, 430},
      {"Information_Window.tga", 596, 186},        {"KeyMap_Window.tga", 594, 269},
      {"QuickReference_TallWindow.tga", 386, 334}, {"VideoLesson_Window.tga", 1024, 768},
      {"TournamentMessage_Window.tga", 572, 474},
  };
  for (const Panel& p : panels) out.push_back({p.name, tga(PaintPanel(p.width, p.height))});
  out.push_back({"Divider.tga", tga(PaintDivider(440, 8, true))});
  out.push_back({"LessonLogo.tga", tga(PaintLessonLogo(204, 92))});
  out.push_back({"FadeDivider.tga", tga(PaintDivider(400, 6, true))});
  out.push_back({"HeaderDivider.tga", tga(PaintDivider(1024, 15, false))});
  // These append to the same list through the pointer, so their entries follow the ones above.
  AddQuickPlayPictures(&out);
  AddProfilePictures(&out);
  AddCareerPictures(&out);
  AddChatPictures(&out);
  for (Output& o : SettingsPictures()) out.push_back(std::move(o));
  return out;
}

}  // namespace uiart
