#include "content/tools/uiart/UiArtCareer.h"

#include <algorithm>
#include <cmath>

#include "content/tools/cursor/CursorPainter.h"

namespace uiart {

namespace {
// Pixels at 1024 x 768 of a layout extent in 1/65,536 of the display.
int Px(int from, int to, int dim) {
  return std::max(2, (int)std::lround((to - from) * (double)dim / 65536.0));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Coverage of a pixel by a shape whose signed distance (negative inside) is d.
float Cover(float d) { return Clamp01(0.5f - d); }

// A premultiplied RGBA canvas that shapes are laid over.
struct Layer {
  int w, h;
  std::vector<float> px;
  Layer(int width, int height) : w(width), h(height), px((size_t)width * height * 4, 0.0f) {}
  void Over(int x, int y, float r, float g, float b, float a) {
    if (a <= 0) return;
    float* p = &px[((size_t)y * w + x) * 4];
    a = Clamp01(a);
    p[0] = r * a + p[0] * (1 - a);
    p[1] = g * a + p[1] * (1 - a);
    p[2] = b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }
  Picture ToPicture() const { return PictureFromPremultiplied(px.data(), w, h); }
};

// Polished gold lit from the upper left: u runs across the shape from -1 to 1.
void Gold(float u, float v, float* r, float* g, float* b) {
  const float light = 0.55f + 0.45f * std::cos(2.2f * (u + 0.35f)) - 0.15f * v;
  const float spec = std::pow(Clamp01(1.0f - std::fabs(u + 0.45f) * 4.0f), 3.0f);
  *r = Clamp01(0.62f * light + 0.25f + spec * 0.5f);
  *g = Clamp01(0.52f * light + 0.17f + spec * 0.5f);
  *b = Clamp01(0.12f * light + 0.02f + spec * 0.45f);
}

// The champion's cup: a gold bowl with two handles on a stem, a wooden plinth with a gold plate.
Picture PaintTrophy(int size) {
  Layer c(size, size);
  const float k = size / 128.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = (x + 0.5f) / k, py = (y + 0.5f) / k;  // in 128-pixel units
      const float cx = 64.0f;
      // The plinth: dark wood with a soft bevel, and its plate.
      const float bx = std::fabs(px - cx) - 34.0f, by = std::fabs(py - 112.0f) - 11.0f;
      const float plinth = std::max(bx, by);
      if (plinth < 1.0f) {
        const float t = (py - 101.0f) / 22.0f;
        const float grain = 0.04f * std::sin(px * 0.9f + 3.0f * std::sin(py * 0.3f));
        c.Over(x, y, 0.28f - 0.1f * t + grain, 0.14f - 0.05f * t + grain * 0.5f, 0.07f, Cover(plinth * k));
        const float plate = std::max(std::fabs(px - cx) - 18.0f, std::fabs(py - 112.0f) - 5.0f);
        float r, g, b;
        Gold((px - cx) / 18.0f, 0.0f, &r, &g, &b);
        c.Over(x, y, r, g, b, Cover(plate * k));
      }
      float r, g, b;
      // The foot and the stem.
      const float footW = 12.0f + 1.1f * (py - 91.0f);
      const float foot = std::max(std::fabs(px - cx) - footW, std::fabs(py - 96.0f) - 5.0f);
      const float stemW = 4.0f + 0.0025f * (py - 82.0f) * (py - 82.0f);
      const float stem = std::max(std::fabs(px - cx) - stemW, std::fabs(py - 80.0f) - 12.0f);
      const float knot = std::hypot((px - cx) / 1.6f, py - 76.0f) - 5.0f;
      const float base = std::min(std::min(foot, stem), knot);
      if (base < 1.0f) {
        Gold((px - cx) / 20.0f, (py - 80.0f) / 20.0f, &r, &g, &b);
        c.Over(x, y, r, g, b, Cover(base * k));
      }
      // The handles: rings on both sides of the bowl, their inner half hidden by it.
      for (int side = -1; side <= 1; side += 2) {
        const float hx = cx + side * 36.0f, hy = 36.0f;
        const float ring = std::fabs(std::hypot((px - hx) / 0.8f, py - hy) - 13.0f) - 3.2f;
        if (ring < 1.0f && side * (px - hx) > -6.0f) {
          Gold(side * (px - hx) / 16.0f, (py - hy) / 16.0f, &r, &g, &b);
          c.Over(x, y, r * 0.9f, g * 0.9f, b * 0.9f, Cover(ring * k));
        }
      }
      // The bowl: a rim ellipse at the top, narrowing to the stem.
      const float t = Clamp01((py - 14.0f) / 52.0f);
      const float halfW = 38.0f * std::sqrt(std::max(0.0f, 1.0f - t * t * t)) + 3.0f;
      const float bowl = std::max(std::fabs(px - cx) - halfW, std::max(14.0f - py, py - 67.0f));
      if (bowl < 1.0f) {
        Gold((px - cx) / halfW, t, &r, &g, &b);
        c.Over(x, y, r, g, b, Cover(bowl * k));
      }
      // The rim's opening, darker inside, and a bright lip.
      const float rim = std::hypot((px - cx) / 41.0f, (py - 14.0f) / 6.0f) - 1.0f;
      if (rim < 0.05f) {
        c.Over(x, y, 0.35f, 0.22f, 0.05f, Cover(rim * 41.0f * k));
        const float lip = std::fabs(rim * 41.0f) - 1.4f;
        c.Over(x, y, 1.0f, 0.9f, 0.55f, Cover(lip * k) * 0.9f);
      }
      // A star on the bowl's face.
      const float ang = std::atan2(py - 38.0f, px - cx);
      const float rad = std::hypot(px - cx, py - 38.0f);
      const float star = rad - (5.0f + 4.0f * std::pow(std::fabs(std::cos(2.5f * ang)), 2.0f));
      if (star < 1.0f && bowl < 0.0f) c.Over(x, y, 1.0f, 0.95f, 0.7f, Cover(star * k) * 0.85f);
    }
  return c.ToPicture();
}

// A band that fades off to the right: the background of one line of a table.
Picture PaintFadeBand(int width, int height) {
  Layer c(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
      const float fade = std::pow(1.0f - u, 1.4f);
      const float edge = Clamp01(std::min(v, 1.0f - v) * height / 2.0f);
      c.Over(x, y, 0.12f, 0.25f, 0.45f, 0.75f * fade * edge);
      // A light line along the top edge.
      if (y == 0 || y == 1) c.Over(x, y, 0.6f, 0.8f, 1.0f, 0.5f * fade);
    }
  return c.ToPicture();
}

// A filled label strip: green glass with a gloss over its upper half, a light
// rim and a dark edge, so light lettering reads on it over any panel.
Picture PaintLabelStrip(int width, int height) {
  Layer c(width, height);
  const float m = 1.0f, x0 = m, y0 = m, x1 = width - m, y1 = height - m, h = y1 - y0;
  const float radius = std::min(h * 0.32f, 9.0f);
  auto box = [](float px, float py, float l, float t, float r, float b, float rad) {
    const float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f;
    const float qx = std::fabs(px - cx) - ((r - l) * 0.5f - rad),
                qy = std::fabs(py - cy) - ((b - t) * 0.5f - rad);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rad;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = box(px, py, x0, y0, x1, y1, radius);
      const float cover = Cover(d);
      if (cover <= 0) continue;
      const float t = Clamp01((py - y0) / h);
      // Deep green, darker towards the bottom, with a faint glow along it.
      const float glow = 0.25f * std::pow(t, 6.0f);
      c.Over(x, y, 0.10f - 0.05f * t + glow * 0.3f, 0.40f - 0.18f * t + glow, 0.15f - 0.07f * t + glow * 0.4f,
             0.96f * cover);
      const float band = Cover(box(px, py, x0 + 2.0f, y0 + 1.5f, x1 - 2.0f, y0 + h * 0.48f, radius - 1.5f));
      c.Over(x, y, 1.0f, 1.0f, 1.0f, band * 0.20f * (1.0f - 0.7f * Clamp01((py - y0) / (h * 0.48f))));
      const float rim = Clamp01((d + 2.0f) / 1.2f) * Clamp01((0.4f - d) / 1.0f);
      c.Over(x, y, 0.70f, 0.95f, 0.70f, rim * (0.85f - 0.45f * t));
      c.Over(x, y, 0.0f, 0.05f, 0.0f, 0.6f * Clamp01(d + 0.9f) * cover);
    }
  return c.ToPicture();
}
}  // namespace

void AddCareerPictures(std::vector<Output>* out) {
  auto tga = [](const Picture& p) { return cursorpaint::EncodeTga(p.bgra, p.width, p.height); };
  struct Rect {
    const char* name;
    int l, t, r, b;
  };
  // The layout rectangles the career's dialogs give these frames.
  const Rect panels[] = {
      {"CareerPlay_Window.tga", 4000, 14000, 44000, 54000},
      {"RoomName_Window.tga", 2000, 9000, 24000, 12800},
      {"RankWallet_Window.tga", 2000, 53500, 42000, 58000},
      {"Character_Window.tga", 44000, 9000, 63500, 52000},
      {"CueDescription_Window.tga", 2000, 13056, 38400, 19456},
      {"CueShop_Window.tga", 2000, 19600, 38400, 56000},
      {"Costs_Window.tga", 40000, 38000, 63500, 50000},
      {"Wallet_Window.tga", 40000, 50688, 63500, 55296},
      {"CueIcon_Window.tga", 40000, 9800, 63500, 20000},
      {"Company_Window.tga", 54000, 20600, 63500, 30000},
      {"CueCase_Window.tga", 0, 0, 30000, 23000},
  };
  for (const Rect& r : panels)
    out->push_back({r.name, tga(PaintPanel(Px(r.l, r.r, 1024), Px(r.t, r.b, 768)))});
  // The cue case's title and value strips, in their panel: 200 and 199 x 30.
  const Rect strips[] = {
      {"CueTitle_Window.tga", 1280, 1280, 14080, 3840},
      {"CueValue_Window.tga", 16000, 1280, 28736, 3840},
  };
  for (const Rect& r : strips)
    out->push_back({r.name, tga(PaintLabelStrip(Px(r.l, r.r, 1024), Px(r.t, r.b, 768)))});
  out->push_back({"CareerHeaderDivider.tga", tga(PaintDivider(1024, 15, false))});
  // The tournaments: the results of a finished bracket, the offer's payout lines and the cup.
  out->push_back({"TourneyResults_Window.tga", tga(PaintPanel(380, 300))});
  out->push_back({"FadeOffSmall_Window.tga", tga(PaintFadeBand(460, 34))});
  out->push_back({"trophy.tga", tga(PaintTrophy(128))});
}

}  // namespace uiart
