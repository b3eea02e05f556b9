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
Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// An opaque float canvas; shapes are blended by their edge coverage.
class Canvas {
 public:
  explicit Canvas(int size) : m_size(size), m_px((size_t)size * size) {}
  int Size() const { return m_size; }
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
  const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
  const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
  return 0.42f + 0.68f * std::max(0.0f, nx * lx + ny * ly + nz * lz);
}

// A shaded ellipse (centre and radii in pixels); inside(x, y) may cut it.
template <typename Cut>
void Ellipse(Canvas* c, float cx, float cy, float rx, float ry, Colour colour, bool shaded, Cut inside) {
  for (int y = (int)(cy - ry - 1); y <= (int)(cy + ry + 1); ++y)
    for (int x = (int)(cx - rx - 1); x <= (int)(cx + rx + 1); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      if (!inside(px, py)) continue;
      const float nx = (px - cx) / rx, ny = (py - cy) / ry;
      const float d = (std::hypot(nx, ny) - 1.0f) * std::min(rx, ry);
      const float k = shaded ? Lit(std::clamp(nx, -1.0f, 1.0f), std::clamp(ny, -1.0f, 1.0f)) : 1.0f;
      c->Blend(x, y, Scale(colour, k), 0.5f - d);
    }
}
void Ellipse(Canvas* c, float cx, float cy, float rx, float ry, Colour colour, bool shaded = true) {
  Ellipse(c, cx, cy, rx, ry, colour, shaded, [](float, float) { return true; });
}

void Ring(Canvas* c, float cx, float cy, float r, float width, Colour colour) {
  for (int y = (int)(cy - r - width); y <= (int)(cy + r + width); ++y)
    for (int x = (int)(cx - r - width); x <= (int)(cx + r + width); ++x) {
      const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
      c->Blend(x, y, colour, width * 0.5f + 0.5f - d);
    }
}

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char ch : s) h = (h ^ (uint8_t)ch) * 16777619u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

template <size_t N>
uint32_t Pick(const uint32_t (&table)[N], uint32_t h, int shift) {
  return table[(h >> shift) % N];
}

}  // namespace

Picture PaintPortrait(const std::string& name, int size) {
  static const uint32_t kSkins[] = {0xF1C9A5, 0xE0AC84, 0xC68642, 0x8D5524, 0xA86B45, 0xF5D6BE};
  static const uint32_t kHair[] = {0x1C1612, 0x4A2E1A, 0x8A4B22, 0xC9A45C, 0x8E8A85, 0xE6E2DA};
  static const uint32_t kJackets[] = {0x1F2A44, 0x2B2B2B, 0x3E2A1E, 0x2D4A38, 0x5A1E2A, 0x40485A};
  static const uint32_t kShirts[] = {0xF2F0EA, 0xD8E2EE, 0xE9DFC8};
  static const uint32_t kTies[] = {0x101010, 0x7A1420, 0x1A2E6A, 0x2E5A22};
  static const uint32_t kBackLight[] = {0x4E7FA6, 0x7A4E5E, 0x5E7A4E, 0x8A7448, 0x5E5A86, 0x4E8A86};
  static const uint32_t kCaps[] = {0x4A4036, 0x2E3A4A, 0x5A4A2E};
  const uint32_t h = Hash(name);
  const Colour skin = Rgb(Pick(kSkins, h, 0)), hair = Rgb(Pick(kHair, h, 4));
  const Colour jacket = Rgb(Pick(kJackets, h, 8)), shirt = Rgb(Pick(kShirts, h, 12));
  const Colour tie = Rgb(Pick(kTies, h, 14)), back = Rgb(Pick(kBackLight, h, 17));
  const Colour cap = Rgb(Pick(kCaps, h, 20));
  const int style = (int)((h >> 23) % 5);  // 0 short, 1 receding, 2 long, 3 flat cap, 4 cropped
  const bool glasses = ((h >> 27) & 3) == 0;
  const float s = (float)size;

  Canvas c(size);
  // A studio backdrop lit behind the left shoulder, darker at the corners.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / s - 0.38f, dy = (y + 0.5f) / s - 0.32f;
      const float r = std::clamp(std::sqrt(dx * dx + dy * dy) * 1.5f, 0.0f, 1.0f);
      c.Blend(x, y, Mix(Scale(back, 1.05f), Scale(back, 0.22f), r), 1.0f);
    }
  const float headX = 0.5f * s, headY = 0.41f * s, headRx = 0.175f * s, headRy = 0.215f * s;
  if (style == 2)  // long hair falls behind the head to the shoulders
    Ellipse(&c, headX, 0.47f * s, 0.225f * s, 0.30f * s, Scale(hair, 0.85f));
  // Shoulders and jacket, the shirt and tie in the opening.
  Ellipse(&c, 0.5f * s, 1.02f * s, 0.46f * s, 0.36f * s, jacket);
  for (int y = (int)(0.70f * s); y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float half = ((y + 0.5f) - 0.70f * s) * 0.30f, d = std::fabs(x + 0.5f - 0.5f * s);
      c.Blend(x, y, Scale(shirt, 0.92f - 0.2f * (y / s - 0.7f)), half - d + 0.5f);
    }
  // A bow tie: two wings meeting at the knot.
  for (int y = (int)(0.70f * s); y < (int)(0.80f * s); ++y)
    for (int x = (int)(0.42f * s); x < (int)(0.58f * s); ++x) {
      const float dy = std::fabs(y + 0.5f - 0.745f * s), dx = std::fabs(x + 0.5f - 0.5f * s);
      const float wing = std::min(dx * 0.6f + 0.012f * s - dy, 0.06f * s - dx);
      c.Blend(x, y, Scale(tie, dx < 0.012f * s ? 0.8f : 1.0f), wing + 0.5f);
    }
  // Neck, ears, head.
  for (int y = (int)(0.52f * s); y < (int)(0.72f * s); ++y)
    for (int x = (int)(0.415f * s); x < (int)(0.585f * s); ++x) {
      const float edge = std::min(x + 0.5f - 0.415f * s, 0.585f * s - (x + 0.5f));
      c.Blend(x, y, Scale(skin, 0.70f + 0.25f * (y / s - 0.52f)), edge);
    }
  for (int side : {-1, 1}) Ellipse(&c, headX + side * 0.17f * s, 0.425f * s, 0.03f * s, 0.045f * s, skin);
  Ellipse(&c, headX, headY, headRx, headRy, skin);
  // Hair, by style.
  const float hairRx = headRx * 1.07f, hairRy = headRy * 1.05f, hairY = headY - 0.012f * s;
  auto hairline = [&](float lift) {
    return [=](float px, float py) {
      const float t = std::fabs(px - headX) / headRx;
      return py < (0.31f - lift) * s + 0.09f * s * t * t * t;
    };
  };
  switch (style) {
    case 0:
    case 2:
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, hairline(0.0f));
      break;
    case 1:
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, [=](float px, float py) {
        return py > 0.33f * s && py < 0.46f * s && std::fabs(px - headX) > 0.125f * s;
      });
      break;
    case 3:
      Ellipse(&c, headX, hairY, hairRx, hairRy, hair, true, hairline(-0.03f));
      Ellipse(&c, headX + 0.02f * s, 0.285f * s, 0.20f * s, 0.035f * s, Scale(cap, 0.8f));
      Ellipse(&c, headX, 0.245f * s, 0.185f * s, 0.085f * s, cap);
      break;
    default:
      Ellipse(&c, headX, hairY, hairRx, hairRy, Mix(hair, skin, 0.35f), true, hairline(0.03f));
      break;
  }
  if (glasses) {
    const Colour frame = Rgb(0x1A1A1A);
    for (int side : {-1, 1}) Ring(&c, headX + side * 0.062f * s, 0.425f * s, 0.038f * s, 0.012f * s, frame);
    for (int x = (int)(headX - 0.024f * s); x < (int)(headX + 0.024f * s); ++x)
      c.Blend(x, (int)(0.42f * s), frame, 0.9f);
  }
  // A soft vignette ties the figure to the backdrop.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / s - 0.5f, dy = (y + 0.5f) / s - 0.5f;
      c.Blend(x, y, Rgb(0x000000), std::clamp((dx * dx + dy * dy - 0.16f) * 1.8f, 0.0f, 0.45f));
    }
  return c.ToPicture();
}

std::vector<uint8_t> EncodeJPEG(const Picture& picture, int quality) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = (JDIMENSION)picture.width;
  cinfo.image_height = (JDIMENSION)picture.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 0, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row((size_t)picture.width * 3);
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
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

void AddPortraits(const std::vector<std::string>& names, std::vector<Output>* out) {
  for (const std::string& name : names) {
    // Only names the loader may open as a file name.
    if (name.empty() || name.find_first_of("/\\:*?\"<>|") != std::string::npos || name[0] == '.') {
      std::fprintf(stderr, "uiart: no portrait for the name \"%s\"\n", name.c_str());
      continue;
    }
    std::vector<uint8_t> jpeg = EncodeJPEG(PaintPortrait(name, 128), 90);
    if (!jpeg.empty()) out->push_back({"COPic/" + name + ".jpg", std::move(jpeg)});
  }
}

}  // namespace uiart
