/*
 * Draws the pictures of the game's on-screen display in code and returns them as named file
 * contents; nothing is written to disk here. AllPictures drives the work: it converts layout units
 * to pixels, has a painter fill a canvas, and appends the encoded result to one list. PaintBall
 * returns raw pixels instead of a file, so it can serve both as a picture of its own and as a
 * layer inside the target icons. Shapes are given as functions that return a colour and set a
 * coverage for a point, with y growing downwards.
 */
#include "content/tools/hudart/HudArtPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/tools/cursor/CursorPainter.h"
#include "content/tools/hudart/HudCanvas.h"
#include "content/tools/uiart/UiArtPainter.h"

namespace hudart {

namespace {

constexpr float kPi = 3.14159265f;

// Splits 0xRRGGBB into fractions of 1; alpha comes separately. 0xF2C200 gives about 0.95, 0.76 and
// 0.
Colour Rgb(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// EncodeTga expects blue, green, red, alpha with the top row first, so the canvas must deliver its
// pixels in that order.
std::vector<uint8_t> Tga(const Canvas& c) { return cursorpaint::EncodeTga(c.Bgra(), c.Width(), c.Height()); }

// Layout units to pixels at 1024 x 768.
int Px(int32_t units) { return std::max(1, (int)std::lround(units / 64.0)); }
// The full height of 65536 units maps to 768 rows, so 4480 - 1920 = 2560 units give 30 pixels.
// Like Px, it returns at least 1, which keeps a tiny span from producing an empty canvas.
int Py(int32_t units) { return std::max(1, (int)std::lround(units * 768.0 / 65536.0)); }

// Indexed by ball number from 1 to 7. AllPictures gives balls 9 to 15 the colour of n - 8 and sets
// the black of ball 8 itself.
const uint32_t kPoolColours[8] = {0xFFFFFF, 0xF2C200, 0x1B4DC4, 0xD0201C,
                                  0x5B2C91, 0xF07412, 0x0F7D3C, 0x7E1B1B};

// A lit sphere: diffuse from the upper left, a soft rim and a sharp highlight.
Colour SphereLight(const Colour& base, float nx, float ny, float nz, bool dark) {
  // The light vector is already close to unit length (its squares add up to 0.995), so diffuse
  // needs no normalising. Negative y points up because rows grow downwards.
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
  const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
  const float ambient = 0.30f;
  // Ambient light keeps the unlit side at 30 percent of the base colour; facing the light, k
  // reaches about 1.08.
  float k = ambient + 0.78f * diffuse;
  // Half vector for the highlight, looking along +z.
  const float hx = lx, hy = ly, hz = lz + 1.0f;
  // The half vector is not of unit length, so the dot product is divided by hl before the power;
  // otherwise a result above 1 would grow enormously.
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  const float shine = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 48.0f);
  Colour c{base.r * k, base.g * k, base.b * k, 1.0f};
  const float s = dark ? shine * 0.25f : shine * 0.95f;
  c.r += (1 - c.r) * s, c.g += (1 - c.g) * s, c.b += (1 - c.b) * s;
  // Bounce light from the cloth at the lower edge.
  const float bounce = std::max(0.0f, ny) * (1 - nz) * 0.12f;
  // Only the lower half has a positive ny, and 1 - nz grows towards the rim. At the very bottom
  // edge the bounce is 0.12, adding 0.06 to green and 0.03 to blue.
  c.g += bounce * 0.5f, c.b += bounce * 0.25f;
  // Pulls the colour 65 percent of the way to its grey value, then scales it to 46 percent. Pure
  // red (1, 0, 0) has grey 0.3 and ends near (0.25, 0.09, 0.09), so a trace of the hue remains.
  if (dark) {
    const float grey = (c.r * 0.3f + c.g * 0.59f + c.b * 0.11f);
    c.r = (c.r * 0.35f + grey * 0.65f) * 0.46f;
    c.g = (c.g * 0.35f + grey * 0.65f) * 0.46f;
    c.b = (c.b * 0.35f + grey * 0.65f) * 0.46f;
  }
  return c;
}

// A target icon: a shaded ball with a ring and a small aiming cross.
std::vector<uint8_t> PaintTarget(int w, int h, uint32_t rgb) {
  Canvas c(w, h);
  // The margin of 1.5 pixels leaves room for the ring, which reaches 1.1 pixels to either side of
  // r. At 30 x 26 the smaller side counts and r is 11.5.
  const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f - 1.5f;
  const Colour ring = Rgb(0xFFFFFF, 0.95f);
  c.Shape(cx - r - 1.5f, cy - r - 1.5f, cx + r + 1.5f, cy + r + 1.5f, [&](float x, float y, float* cov) {
    const float d = std::hypot(x - cx, y - cy);
    *cov = std::fabs(d - r) < 1.1f ? 1.0f : 0.0f;
    return ring;
  });
  // The ball is three quarters of the ring's diameter, cut to whole pixels: r = 11.5 gives 17. The
  // same expression sizes bs below; the two must agree, because bs is the row stride used to read
  // the pixels.
  const std::vector<uint8_t> ball = PaintBall((int)(r * 1.5f), rgb, 0, false, false);
  const int bs = (int)(r * 1.5f);
  const int ox = (int)std::lround(cx - bs / 2.0f), oy = (int)std::lround(cy - bs / 2.0f);
  for (int y = 0; y < bs; ++y)
    for (int x = 0; x < bs; ++x) {
      const uint8_t* p = &ball[((size_t)y * bs + x) * 4];
      // Swaps the stored blue, green, red order back and passes the ball's alpha as coverage, so
      // its soft shadow and edges blend over what is already there.
      c.Blend(ox + x, oy + y, {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, 1.0f}, p[3] / 255.0f);
    }
  const Colour tick = Rgb(0xFFFFFF, 0.9f);
  for (int i = 0; i < 4; ++i) {
    // Quarter turns place the ticks right, below, left and above. Steps of a quarter pixel visit
    // the same pixel several times, each visit at a coverage of 0.35.
    const float a = i * kPi / 2;
    for (float t = r - 3.5f; t <= r + 1.5f; t += 0.25f)
      c.Blend((int)std::lround(cx + std::cos(a) * t), (int)std::lround(cy + std::sin(a) * t), tick, 0.35f);
  }
  return Tga(c);
}

// Both variants share their geometry and differ in colours and in the last panel value, so a
// highlighted row can replace the plain one at the same size. The canvas is returned unencoded;
// callers wrap it in Tga.
Canvas Frame(int w, int h, bool highlight) {
  Canvas c(w, h);
  if (highlight)
    c.Panel(0.5f, 0.5f, w - 0.5f, h - 0.5f, 5, Rgb(0x2E5FA8, 0.85f), Rgb(0x10264E, 0.85f), Rgb(0xF5D36A),
            0.9f);
  else
    c.Panel(0.5f, 0.5f, w - 0.5f, h - 0.5f, 5, Rgb(0x1A2438, 0.72f), Rgb(0x070B14, 0.72f),
            Rgb(0x6F84A8, 0.9f), 0.6f);
  return c;
}

// A banner word: white letters with a coloured glow and a dark outline, on a
// faint dark plate so that it reads over the cloth.
std::vector<uint8_t> PaintBannerWord(int w, int h, const std::string& word, uint32_t glow) {
  Canvas c(w, h);
  c.Panel(2, h * 0.18f, w - 2.0f, h * 0.86f, 10, Rgb(0x000000, 0.45f), Rgb(0x000000, 0.25f), Rgb(glow, 0.55f),
          0.0f);
  // Starts at 34 and shrinks until the word leaves 16 pixels of the width free, but stops at 10
  // even if it is still too wide. The banners made below are 183 pixels wide, so a word may take
  // 167.
  int size = 34;
  while (size > 10 && c.TextWidth(word, size, true) > w - 16) --size;
  // The shadow is drawn first, shifted by (2, 3), so that the white letters land on top of it.
  c.TextCentred(word, w / 2.0f + 2, h / 2.0f + 3, size, true, Rgb(0x000000, 0.6f), Rgb(0x000000, 0.3f), 2.5f);
  c.TextCentred(word, w / 2.0f, h / 2.0f, size, true, Rgb(0xFFFFFF), Rgb(glow, 0.9f), 2.2f);
  return Tga(c);
}

std::vector<uint8_t> PaintDividerLine(int w, int h, uint32_t rgb) {
  Canvas c(w, h);
  c.Shape(0, 0, (float)w, (float)h, [&](float x, float y, float* cov) {
    const float t = x / w;
    // Opacity rises over the outer sixth at each end and stays full between: t = 0.05 gives 0.3,
    // and t = 1/6 or more gives 1 until the far end.
    const float fade = std::min(1.0f, std::min(t, 1 - t) * 6.0f);
    const float mid = 1.0f - std::fabs((y - h / 2.0f) / (h / 2.0f));
    *cov = mid > 0 ? 1.0f : 0.0f;
    // mid runs from 0 at the upper and lower edges to 1 on the centre line, so opacity falls off
    // in both directions. The next line also whitens the core, by half at the centre but by only
    // an eighth where mid is 0.5.
    Colour col = Rgb(rgb, fade * std::pow(mid, 0.7f));
    col.r += (1 - col.r) * mid * mid * 0.5f;
    return col;
  });
  return Tga(c);
}

// A five-frame button strip for the toolkit's picture buttons, frames stacked.
void PushStrip(std::vector<Output>& out, const std::string& stem, int w, int h,
               void (*paint)(Canvas&, int top, int w, int h, int state)) {
  // The picture and the address file must describe the same layout: frame i starts at row i * h in
  // both. For the 20 x 20 close button the frames start at rows 0, 20, 40, 60 and 80. Offsets are
  // stored in 16 bits, so the strip has to stay below 65536 rows.
  Canvas c(w, h * 5);
  uiart::Frame frames[5];
  for (int i = 0; i < 5; ++i) {
    paint(c, i * h, w, h, i);
    frames[i] = {0, (uint16_t)(i * h), (uint16_t)w, (uint16_t)h};
  }
  out.push_back({stem + ".tga", Tga(c)});
  out.push_back({stem + ".adr", uiart::EncodeAddressFile(frames)});
}

// Every vertical coordinate has to be offset by top, since all five states share one canvas. State
// 1 darkens the face, 2 and 3 change the edge to yellow, and 4 turns the face grey and halves the
// opacity of the cross.
void PaintCloseTab(Canvas& c, int top, int w, int h, int state) {
  const Colour face = state == 1 ? Rgb(0xA02020) : state == 4 ? Rgb(0x555555) : Rgb(0xD03A2A);
  const Colour edge = state == 2 || state == 3 ? Rgb(0xFFF2A0) : Rgb(0xFFD0C0);
  c.Panel(1, top + 1.0f, w - 1.0f, top + h - 1.0f, 4, face, Rgb(0x601010), edge, 0.8f);
  const Colour white = Rgb(0xFFFFFF, state == 4 ? 0.5f : 1.0f);
  const float cx = w / 2.0f, cy = top + h / 2.0f, r = h * 0.24f;
  c.Shape(cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2, [&](float x, float y, float* cov) {
    const float u = x - cx, v = y - cy;
    // The two diagonals are u = v and u = -v. A limit of 1.4 on the difference is about 1 pixel
    // measured across the line, so each stroke is roughly 2 pixels thick; the bounds on u and v
    // cut its ends.
    const bool onLine =
        (std::fabs(u - v) < 1.4f || std::fabs(u + v) < 1.4f) && std::fabs(u) <= r && std::fabs(v) <= r;
    *cov = onLine ? 1.0f : 0.0f;
    return white;
  });
}

// The glass cell of the spotting dialogs: an empty, translucent ball.
std::vector<uint8_t> PaintGlassBall(int size) {
  Canvas c(size, size);
  const float cx = size / 2.0f, cy = size / 2.0f, r = size * 0.36f;
  c.Shape(0, 0, (float)size, (float)size, [&](float x, float y, float* cov) {
    const float u = (x - cx) / r, v = (y - cy) / r, d2 = u * u + v * v;
    // Points outside the disc leave here, before 1 - d2 turns negative under the square root
    // below.
    if (d2 > 1) {
      *cov = 0;
      return Colour{};
    }
    *cov = 1;
    const float nz = std::sqrt(1 - d2);
    const float rim = std::pow(1 - nz, 2.0f);
    const float shine = std::pow(std::max(0.0f, (-0.45f * u - 0.55f * v + 0.7f * nz)), 30.0f);
    // Opacity carries the glass effect: about 0.10 in the middle, where the panel shows through,
    // and about 0.65 at the rim, with the highlight adding its own share.
    Colour col{0.75f, 0.85f, 1.0f, 0.10f + rim * 0.55f + shine * 0.8f};
    col.r += shine, col.g += shine, col.b += shine;
    return col;
  });
  return Tga(c);
}

// The cells fill the picture but for the given fractions at its top and
// bottom (where a neighbouring grid's picture overlaps it).
Canvas GridPicture(int w, int h, int cols, int rows, bool firstEmpty, float topCut = 0, float bottomCut = 0) {
  Canvas c(w, h);
  // The cuts are fractions of the height, and the rows divide what remains. A 397 x 376 picture
  // with 4 x 4 cells and no cuts has cells of 99.25 x 94, each inset by 3 pixels, which leaves
  // gaps of 6 between neighbours.
  const float y0 = h * topCut, cw = (float)w / cols, ch = h * (1 - topCut - bottomCut) / rows;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      if (firstEmpty && row == 0 && col == 0) continue;
      c.Panel(col * cw + 3, y0 + row * ch + 3, (col + 1) * cw - 3, y0 + (row + 1) * ch - 3, 6,
              Rgb(0x000000, 0.30f), Rgb(0x000000, 0.50f), Rgb(0x8FA6C8, 0.55f), 0.0f);
    }
  return c;
}

}  // namespace

// A number of 0 or less gives a plain ball without the white disc. The result is size * size
// pixels of raw blue, green, red, alpha, top row first, and callers encode or blend it themselves.
std::vector<uint8_t> PaintBall(int size, uint32_t rgb, int number, bool striped, bool dark) {
  Canvas c(size, size);
  const float cx = size / 2.0f, cy = size / 2.0f, r = size / 2.0f - 0.8f;
  const Colour base = Rgb(rgb), white = Rgb(0xF6F3EA);
  // Drop shadow on the panel.
  c.Shape(0, 0, (float)size, (float)size, [&](float x, float y, float* cov) {
    // The shadow's centre is shifted right and down, and its opacity falls from 0.35 to 0 at its
    // edge. It is painted before the ball, so only the part that sticks out remains visible.
    const float d = std::hypot(x - cx - r * 0.10f, y - cy - r * 0.14f) / r;
    *cov = d < 1.0f ? 1.0f : 0.0f;
    return Colour{0, 0, 0, 0.35f * (1 - d)};
  });
  const float numberRadius = 0.48f;
  c.Shape(0, 0, (float)size, (float)size, [&](float x, float y, float* cov) {
    const float u = (x - cx) / r, v = (y - cy) / r, d2 = u * u + v * v;
    if (d2 > 1) {
      *cov = 0;
      return Colour{};
    }
    *cov = 1;
    // u and v are the ball's position in units of its radius, so with nz they form the unit
    // surface normal that SphereLight needs.
    const float nz = std::sqrt(1 - d2);
    // The surface point turned a little towards the viewer so the number faces out.
    Colour surface = base;
    // The coloured band covers the middle half of the height and the caps turn white. The number
    // disc overrides this afterwards; its radius of 0.48 fits within the band's half height of
    // 0.50.
    if (striped && std::fabs(v) > 0.50f) surface = white;
    if (number > 0 && u * u + v * v < numberRadius * numberRadius) surface = white;
    return SphereLight(surface, u, v, nz, dark);
  });
  if (number > 0) {
    // Twelve bytes hold the longest 32-bit value, a sign and ten digits, with its terminator.
    char text[12];
    std::snprintf(text, sizeof text, "%d", number);
    // Two digits get a smaller size to fit the disc: at 26 pixels a single digit is 11 high and a
    // pair 9; at 80 they are 34 and 29. Very small balls keep at least 6.
    int px = std::max(6, (int)std::lround(size * (number >= 10 ? 0.36f : 0.42f)));
    const Colour ink = dark ? Rgb(0x000000, 0.9f) : Rgb(0x101010);
    c.TextCentred(text, cx, cy, px, true, ink, Colour{0, 0, 0, 0}, 0);
  }
  return c.Bgra();
}

std::vector<Output> AllPictures() {
  std::vector<Output> out;
  auto ballTga = [](int size, uint32_t rgb, int number, bool striped, bool dark) {
    return cursorpaint::EncodeTga(PaintBall(size, rgb, number, striped, dark), size, size);
  };
  constexpr int kIcon = 26, kCell = 80;

  // Pool balls for the trays and the prompts, bright and dark; the spotting cells.
  for (int n = 1; n <= 15; ++n) {
    // Ball 8 is picked out before the table lookup. Ball 11, for example, takes entry 3, the red
    // of ball 3, and differs from it by its stripe.
    const uint32_t rgb = n == 8 ? 0x141414 : kPoolColours[n > 8 ? n - 8 : n];
    const bool striped = n > 8;
    char name[40];
    std::snprintf(name, sizeof name, "Ball%dMed.tga", n);
    out.push_back({name, ballTga(kIcon, rgb, n, striped, false)});
    std::snprintf(name, sizeof name, "Ball%dDarkMed.tga", n);
    out.push_back({name, ballTga(kIcon, rgb, n, striped, true)});
    std::snprintf(name, sizeof name, "Ball%d.tga", n);
    out.push_back({name, ballTga(kCell, rgb, n, striped, false)});
  }
  // Pub and snooker sets.
  struct Plain {
    const char* colour;
    uint32_t rgb;
  };
  // The colour word becomes part of four file names, so changing its spelling renames the files:
  // "Red" yields BallRedMed.tga, BallRedDarkMed.tga, BallRed.tga and TargetBallRed_IconHi.tga.
  const Plain plains[] = {{"Red", 0xC4161C},  {"Yellow", 0xF5C800}, {"Green", 0x138A43}, {"Brown", 0x7A4A1E},
                          {"Blue", 0x1C4FC8}, {"Pink", 0xF07AA6},   {"Black", 0x151515}};
  for (const Plain& p : plains) {
    const std::string c = p.colour;
    out.push_back({"Ball" + c + "Med.tga", ballTga(kIcon, p.rgb, 0, false, false)});
    out.push_back({"Ball" + c + "DarkMed.tga", ballTga(kIcon, p.rgb, 0, false, true)});
    out.push_back({"Ball" + c + ".tga", ballTga(kCell, p.rgb, 0, false, false)});
    out.push_back({"TargetBall" + c + "_IconHi.tga", PaintTarget(30, 26, p.rgb)});
  }
  // Despite the word in the second name, both pictures are plain balls, yellow and red, painted
  // without a stripe.
  out.push_back({"BallEnglishSolids.tga", ballTga(kCell, 0xF5C800, 0, false, false)});
  out.push_back({"BallEnglishStripes.tga", ballTga(kCell, 0xC4161C, 0, false, false)});
  out.push_back({"SpotPocketWhite.tga", ballTga(kCell, 0xF6F3EA, 0, false, false)});
  out.push_back({"GlassBall.tga", PaintGlassBall(kCell)});
  out.push_back({"0_large.tga", ballTga(100, 0xF6F3EA, 0, false, false)});
  // Ball 1 in large: the picture of a chosen ball and the icon of the information panels.
  out.push_back({"1_large.tga", ballTga(100, kPoolColours[1], 1, false, false)});

  // Group icons: a solid and a striped ball; the large form for the type column.
  out.push_back({"Solids_Icon.tga", ballTga(kIcon, 0xD0201C, 0, false, false)});
  out.push_back({"Stripes_Icon.tga", ballTga(kIcon, 0xD0201C, 0, true, false)});
  out.push_back({"Solids_IconHi.tga", ballTga(kIcon, 0x1B4DC4, 0, false, false)});
  out.push_back({"Stripes_IconHi.tga", ballTga(kIcon, 0x1B4DC4, 0, true, false)});
  {
    // Pocket icons: a pocket mouth with an arrow, left or right.
    for (int side = 0; side < 2; ++side) {
      Canvas c(30, 26);
      c.Panel(3, 3, 27, 23, 6, Rgb(0x0E5A2C, 0.9f), Rgb(0x063A1C, 0.9f), Rgb(0xCFE8C8), 0.5f);
      // The pocket mouth sits near the side the arrow points to, 7.5 pixels in from that edge of
      // the 30 pixel icon.
      const float px = side == 0 ? 7.5f : 22.5f;
      c.Shape(0, 0, 30, 26, [&](float x, float y, float* cov) {
        *cov = std::hypot(x - px, y - 8.5f) < 4.6f ? 1.0f : 0.0f;
        return Rgb(0x050505);
      });
      c.Shape(0, 0, 30, 26, [&](float x, float y, float* cov) {
        const float dir = side == 0 ? -1.0f : 1.0f;
        // Multiplying by dir mirrors the arrow, so one shape serves both sides. The shaft spans u
        // from -5 to 3, and the head narrows from a half height of 5 at u = 1 to a point at u = 6,
        // which is x = 9 on the left icon and x = 21 on the right.
        const float u = (x - 15) * dir, v = y - 16;
        *cov = (u >= -5 && u <= 3 && std::fabs(v) <= 1.2f) || (u > 1 && u <= 6 && std::fabs(v) <= (6 - u))
                   ? 1.0f
                   : 0.0f;
        return Rgb(0xFFFFFF);
      });
      out.push_back({side == 0 ? "LeftPocket_IconHi.tga" : "RightPocket_IconHi.tga", Tga(c)});
    }
    Canvas pocket(30, 26);
    pocket.Panel(3, 3, 27, 23, 6, Rgb(0x6A3A12, 0.92f), Rgb(0x3A1E08, 0.92f), Rgb(0xF0C890), 0.5f);
    pocket.TextCentred("P", 15, 13, 15, true, Rgb(0xFFFFFF), Rgb(0x000000, 0.7f), 1.2f);
    out.push_back({"CowboyPocket_IconHi.tga", Tga(pocket)});
    Canvas billiard(30, 26);
    billiard.Panel(3, 3, 27, 23, 6, Rgb(0x1C4FC8, 0.92f), Rgb(0x0C2468, 0.92f), Rgb(0xB0C8FF), 0.5f);
    billiard.TextCentred("B", 15, 13, 15, true, Rgb(0xFFFFFF), Rgb(0x000000, 0.7f), 1.2f);
    out.push_back({"CowboyBilliard_IconHi.tga", Tga(billiard)});
  }

  // Player rows, match box and trays.
  out.push_back({"PlayerInfoLong_WindowHi.tga", Tga(Frame(Px(26016 - 672), Py(4480 - 1920), false))});
  out.push_back({"PlayerInfoLongHighlight_WindowHi.tga", Tga(Frame(Px(26016 - 672), Py(4480 - 1920), true))});
  // The spans are differences of layout edges. This width of 16928 units is 264.5 pixels and
  // rounds up to 265.
  out.push_back({"PlayerInfoShort_WindowHi.tga", Tga(Frame(Px(17600 - 672), Py(4480 - 1920), false))});
  out.push_back(
      {"PlayerInfoShortHighlight_WindowHi.tga", Tga(Frame(Px(17600 - 672), Py(4480 - 1920), true))});
  out.push_back({"Match_WindowHi.tga", Tga(Frame(Px(47520 - 41696), Py(4480 - 1920), false))});
  {
    Canvas v(3, Py(10368 + 896));
    v.Shape(0, 0, 3, (float)v.Height(), [&](float, float y, float* cov) {
      *cov = 1;
      // Fades over the outer fifth at both ends, with a peak opacity of 0.8.
      const float t = y / v.Height();
      return Rgb(0xA8B8D8, std::min(1.0f, std::min(t, 1 - t) * 5.0f) * 0.8f);
    });
    out.push_back({"VerticalDivider.tga", Tga(v)});
  }
  out.push_back({"15Ball_WindowHi.tga", Tga(Frame(Px(40672 - 26400), Py(7296 - 1920), false))});
  out.push_back({"8Ball_WindowHi.tga", Tga(Frame(Px(40928 - 26016), Py(4480 - 1920), false))});
  out.push_back({"SnookerBall_WindowHi.tga", Tga(Frame(Px(40608 - 26400), Py(9002 - 1920), false))});
  out.push_back({"Bowlliards_WindowHi.tga", Tga(Frame(Px(40608 - 33184), Py(10709 - 1920), false))});

  // Banner words: white letters, the glow in the colour of the result's kind.
  struct Word {
    const char* name;
    const char* word;
    uint32_t glow;
  };
  const Word words[] = {
      {"Foul_IconHi.tga", "FOUL", 0xE01818},
      {"IllegalShot_IconHi.tga", "ILLEGAL SHOT", 0xE01818},
      {"Miscall_IconHi.tga", "MISCALL", 0xE01818},
      {"GameOver_IconHi.tga", "GAME OVER", 0xE8B010},
      {"TurnPassed_IconHi.tga", "TURN PASSED", 0x2060E8},
      {"PushOut_IconHi.tga", "PUSH OUT", 0x2060E8},
      {"PushPassed_IconHi.tga", "PUSH PASSED", 0x2060E8},
      {"Pushing_IconHi.tga", "PUSHING", 0x2060E8},
      {"Safety_IconHi.tga", "SAFETY", 0x2060E8},
      {"Lag_IconHi.tga", "LAG", 0x2060E8},
  };
  for (const Word& w : words)
    out.push_back({w.name, PaintBannerWord(Px(62496 - 50784), Py(5589 + 213), w.word, w.glow)});
  out.push_back({"RedDividerHi.tga", PaintDividerLine(Px(65312 - 47776), Py(6613 - 5589), 0xE02020)});
  out.push_back({"BulletDivider.tga", PaintDividerLine(Px(52000 - 2400), 7, 0xD8B040)});

  // The prompt bands and the training body's background.
  {
    Canvas top(1024, Py(12800 + 128));
    // The panel overshoots the canvas on the left, right and top, so its border shows along the
    // bottom alone. The lower band below does the reverse and keeps its top border.
    top.Panel(-12, -12, 1036, top.Height() - 2.0f, 14, Rgb(0x0A1430, 0.86f), Rgb(0x050A18, 0.80f),
              Rgb(0xD8B040, 0.9f), 0.35f);
    out.push_back({"PlayChoiceTop.tga", Tga(top)});
    Canvas bottom(1024, Py(65664 - 56533));
    bottom.Panel(-12, 2, 1036, bottom.Height() + 12.0f, 14, Rgb(0x0A1430, 0.80f), Rgb(0x050A18, 0.88f),
                 Rgb(0xD8B040, 0.9f), 0.25f);
    out.push_back({"PlayChoiceBottom.tga", Tga(bottom)});
  }

  // Legend boxes and frames.
  {
    Canvas box(Px(6304 - 992), Py(65066 - 62848));
    box.Panel(0.5f, 0.5f, box.Width() - 0.5f, box.Height() - 0.5f, 6, Rgb(0x3A78D8, 0.95f),
              Rgb(0x123C88, 0.95f), Rgb(0xB8D4FF), 1.0f);
    out.push_back({"BlueGlassyTextBoxMed.tga", Tga(box)});
    out.push_back({"Mode_WindowHi.tga", Tga(Frame(Px(16672 - 5088), Py(65066 - 62848), false))});
    out.push_back({"Mouse_WindowHi.tga", Tga(Frame(Px(38560 - 21344), Py(65066 - 62848), false))});
    out.push_back({"Record_WindowHi.tga", Tga(Frame(Px(64800 - 56416), Py(65066 - 62933), false))});
  }
  PushStrip(out, "CloseTab_Button", Px(8224 - 6944), Py(60117 - 58410), PaintCloseTab);

  // The shot clock: background, the bar (green to red from left to right), the border.
  {
    // The three clock pictures share one size, 166 x 23, so that they can lie on top of each
    // other; a change to w or h must apply to all of them.
    const int w = Px(49824 - 39200), h = Py(64896 - 62933);
    Canvas back(w, h);
    back.Panel(0.5f, 0.5f, w - 0.5f, h - 0.5f, 5, Rgb(0x000000, 0.75f), Rgb(0x101010, 0.75f),
               Rgb(0x000000, 0.0f), 0.0f);
    out.push_back({"shotclockback.tga", Tga(back)});
    Canvas bar(w, h);
    bar.Shape(2, 2, w - 2.0f, h - 2.0f, [&](float x, float y, float* cov) {
      *cov = 1;
      // Blends from red on the left to green on the right; halfway the colour is about (0.53,
      // 0.50, 0.10) before the sheen, which is strongest at 35 percent of the height.
      const float t = x / w;
      Colour c{0.9f * (1 - t) + 0.15f * t, 0.15f * (1 - t) + 0.85f * t, 0.10f, 1.0f};
      const float sheen = 1.0f - std::fabs(y - h * 0.35f) / h;
      c.r += (1 - c.r) * sheen * 0.3f, c.g += (1 - c.g) * sheen * 0.3f, c.b += (1 - c.b) * sheen * 0.3f;
      return c;
    });
    out.push_back({"shotclock.tga", Tga(bar)});
    Canvas border(w, h);
    border.Shape(0, 0, (float)w, (float)h, [&](float x, float y, float* cov) {
      // The distance to the nearest side selects a frame 1.6 pixels thick and leaves the inside
      // transparent, so the bar can show through.
      const float d = std::min(std::min(x, w - x), std::min(y, h - y));
      *cov = d < 1.6f ? 1.0f : 0.0f;
      return Rgb(0xE8D080);
    });
    out.push_back({"shotclockborder.tga", Tga(border)});
  }

  // The recording picture and the eight spinner frames.
  {
    Canvas rec(30, 30);
    rec.Shape(0, 0, 30, 30, [&](float x, float y, float* cov) {
      const float d = std::hypot(x - 15, y - 15);
      *cov = d < 11 ? 1.0f : 0.0f;
      // Shades the disc from full red at the centre to about 0.65 at its radius of 11.
      const float k = 1.0f - d / 14.0f;
      return Colour{0.55f + 0.45f * k, 0.05f, 0.05f, 1.0f};
    });
    rec.TextCentred("REC", 15, 15, 8, true, Rgb(0xFFFFFF), Colour{0, 0, 0, 0}, 0);
    out.push_back({"DVDRecord.tga", Tga(rec)});
    for (int f = 0; f < 8; ++f) {
      Canvas spin(30, 30);
      for (int i = 0; i < 8; ++i) {
        // The dots keep their brightness by index while the ring turns back by 45 degrees per
        // frame, so the brightest dot, i = 7, moves anticlockwise on screen. After eight frames
        // the pattern repeats.
        const float a = (i - f) * kPi / 4.0f;
        const float bx = 15 + std::cos(a) * 10, by = 15 + std::sin(a) * 10;
        const float alpha = 0.2f + 0.8f * (i / 7.0f);
        spin.Shape(bx - 4, by - 4, bx + 4, by + 4, [&](float x, float y, float* cov) {
          *cov = std::hypot(x - bx, y - by) < 3.2f ? 1.0f : 0.0f;
          return Rgb(0xF5D36A, alpha);
        });
      }
      char name[32];
      // The file numbers are odd: frames 0 to 7 become spin1 to spin15.
      std::snprintf(name, sizeof name, "spin%d_large.tga", 2 * f + 1);
      out.push_back({name, Tga(spin)});
    }
  }

  // The angle device: a quarter dial with degree ticks; the small cue.
  {
    const int w = Px(64800 - 59232), h = Py(62080 - 54656);
    Canvas dial(w, h);
    dial.Panel(0.5f, 0.5f, w - 0.5f, h - 0.5f, 8, Rgb(0x101A30, 0.75f), Rgb(0x050A14, 0.75f), Rgb(0x6F84A8),
               0.4f);
    // The pivot lies near the lower right corner, and the angles run from pointing left at 0 to
    // straight up at 90 degrees. At 87 x 87 pixels the pivot is (68, 79) and r is 65, which keeps
    // the ticks inside the picture.
    const float ox = w - 19.0f, oy = h - 8.0f, r = std::min(w, h) - 22.0f;
    for (int deg = 0; deg <= 90; deg += 10) {
      const float a = deg * kPi / 180.0f;
      const float len = deg % 30 == 0 ? 8.0f : 4.0f;
      // Steps of 0.3 pixels are short enough to leave no holes in a tick. Multiples of 30 degrees
      // get ticks twice as long as the others.
      for (float t = r - len; t <= r; t += 0.3f)
        dial.Blend((int)std::lround(ox - std::cos(a) * t), (int)std::lround(oy - std::sin(a) * t),
                   Rgb(0xE8D080), 0.9f);
    }
    out.push_back({"AngleDevice_IconHi.tga", Tga(dial)});
    Canvas cue(Px(64800 - 59616), Py(62080 - 61482));
    cue.Shape(0, 0, (float)cue.Width(), (float)cue.Height(), [&](float x, float y, float* cov) {
      const float t = x / cue.Width();
      // The thick end is on the left, with a half height of 3.2 pixels, and it narrows to 1.2 at
      // the right.
      const float half = 1.2f + 2.0f * (1 - t);
      *cov = std::fabs(y - cue.Height() / 2.0f) < half ? 1.0f : 0.0f;
      // The tests run from the right end inwards and the first match wins, so the 0.97 test has to
      // come before the 0.92 one or the blue tip would vanish.
      if (t > 0.97f) return Rgb(0x3070E0);
      if (t > 0.92f) return Rgb(0xF0EEE0);
      return t < 0.35f ? Rgb(0x2A1608) : Rgb(0xD8B070);
    });
    out.push_back({"MedCue_Icon.tga", Tga(cue)});
  }

  // The ball spotting dialogs: backdrop, title, panels and grids.
  {
    // The backdrop and the title of the spotting dialogs come with the set-up dialogs' art.
    auto window = [&](int w, int h) {
      Canvas c(w, h);
      c.Panel(0.5f, 0.5f, w - 0.5f, h - 0.5f, 12, Rgb(0x1A2840, 0.85f), Rgb(0x08101E, 0.85f),
              Rgb(0x7EE477, 0.8f), 0.25f);
      return Tga(c);
    };
    out.push_back({"SpotPocket_Window.tga", window(Px(31392 - 5792), Py(50304 - 15317))});
    out.push_back({"SpotPocketSnooker_Window.tga", window(Px(31456 - 1568), Py(53888 - 11818))});
    out.push_back({"SpotPocket3Ball_Window.tga", window(Px(25632 - 5792), Py(27264 - 15317))});
    // The first cell, at the top left, stays empty in this grid; the two snooker grids below fill
    // all their cells.
    out.push_back({"SpotPocketGrid.tga", Tga(GridPicture(Px(31264 - 5856), Py(50389 - 18304), 4, 4, true))});
    // The snooker dialog's colour grid and red grid overlap from 26837 to 29226.
    const float overlap = 29226 - 26837;
    // Both snooker grids give up the same 2389 units, about 28 pixels: this one at its bottom,
    // 0.14 of 200 rows, and the next at its top, 0.09 of 316. overlap is a float, so the division
    // keeps its fraction instead of truncating to 0.
    out.push_back({"SpotPocketLowerGrid.tga", Tga(GridPicture(Px(28128 - 4192), Py(29226 - 12160), 4, 2,
                                                              false, 0, overlap / (29226 - 12160)))});
    out.push_back({"SpotPocketUpperGrid.tga", Tga(GridPicture(Px(31904 - 1120), Py(53802 - 26837), 5, 3,
                                                              false, overlap / (53802 - 26837), 0))});
  }
  return out;
}

}  // namespace hudart
