#include "content/tools/ballgen/BallArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/tools/cursor/CursorPainter.h"
#include "content/tools/meshwrite/MeshBuilder.h"

namespace ballart {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadius = 1.125f;  // inches; the renderer scales by 0.8888889
constexpr int kTexW = 256, kTexH = 128;

struct P2 {
  float x, y;
};
using Stroke = std::vector<P2>;

// Points of an arc about (cx, cy), angles in degrees, counter-clockwise from a0 to a1.
Stroke Arc(float cx, float cy, float rx, float ry, float a0, float a1, int steps = 24) {
  Stroke s;
  for (int i = 0; i <= steps; ++i) {
    const float a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0f;
    s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return s;
}

// Digit strokes in a box 0.6 wide and 1 high, y up.
std::vector<Stroke> Digit(int d) {
  switch (d) {
    case 0:
      return {Arc(0.3f, 0.5f, 0.24f, 0.44f, 0, 360, 40)};
    case 1:
      return {{{0.34f, 0.0f}, {0.34f, 0.97f}, {0.14f, 0.8f}}};
    case 2: {
      Stroke s = Arc(0.3f, 0.7f, 0.24f, 0.25f, 165, -35);
      s.push_back({0.05f, 0.02f});
      s.push_back({0.56f, 0.02f});
      return {s};
    }
    case 3:
      return {Arc(0.29f, 0.74f, 0.21f, 0.22f, 155, -90), Arc(0.29f, 0.28f, 0.26f, 0.26f, 90, -155)};
    case 4:
      return {{{0.44f, 0.0f}, {0.44f, 0.97f}, {0.03f, 0.32f}, {0.58f, 0.32f}}};
    case 5: {
      Stroke s{{0.53f, 0.97f}, {0.12f, 0.97f}, {0.08f, 0.56f}};
      Stroke a = Arc(0.3f, 0.32f, 0.26f, 0.3f, 128, -150);
      s.insert(s.end(), a.begin(), a.end());
      return {s};
    }
    case 6: {
      Stroke tail = Arc(0.56f, 0.3f, 0.5f, 0.66f, 95, 180);
      return {Arc(0.3f, 0.3f, 0.25f, 0.28f, 0, 360, 40), tail};
    }
    case 7:
      return {{{0.03f, 0.97f}, {0.57f, 0.97f}, {0.2f, 0.0f}}};
    case 8:
      return {Arc(0.3f, 0.76f, 0.2f, 0.2f, 0, 360, 36), Arc(0.3f, 0.28f, 0.25f, 0.27f, 0, 360, 40)};
    default: {
      std::vector<Stroke> six = Digit(6);
      for (Stroke& s : six)
        for (P2& p : s) p = {0.6f - p.x, 1.0f - p.y};
      return six;
    }
  }
}

float SegmentDistance(P2 p, P2 a, P2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Distance from p (in digit-height units, centred on the number) to the strokes of number n.
float NumberDistance(int n, P2 p) {
  std::vector<int> digits;
  if (n >= 10)
    digits = {n / 10, n % 10};
  else
    digits = {n};
  const float advance = 0.72f, width = advance * (float)digits.size() - 0.12f;
  float best = 1e9f;
  for (size_t i = 0; i < digits.size(); ++i) {
    const P2 origin{-width / 2 + advance * (float)i, -0.5f};
    for (const Stroke& s : Digit(digits[i]))
      for (size_t k = 0; k + 1 < s.size(); ++k)
        best = std::min(best, SegmentDistance(p, {origin.x + s[k].x, origin.y + s[k].y},
                                              {origin.x + s[k + 1].x, origin.y + s[k + 1].y}));
  }
  return best;
}

struct V3 {
  float x, y, z;
};
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The sphere direction of texel (x, y): longitude from +x towards +z, latitude from -y
// (the meshes are turned from the -y pole up, so that their normals face outward).
V3 Direction(int x, int y, int w, int h) {
  const float a = 2.0f * kPi * ((float)x + 0.5f) / (float)w, t = kPi * ((float)y + 0.5f) / (float)h;
  return {std::sin(t) * std::cos(a), -std::cos(t), std::sin(t) * std::sin(a)};
}

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Paints a white disc with the number on the sphere about direction d.
void PaintNumber(Texture& tex, V3 d, int number, float radius, float stroke, Rgb ink) {
  // Tangent frame: up is the ball's +y... seen from outside, right = up x d.
  const V3 up{0, 1, 0};
  const V3 right{-(up.y * d.z - up.z * d.y), -(up.z * d.x - up.x * d.z), -(up.x * d.y - up.y * d.x)};
  const float plane = std::tan(radius);  // disc radius on the tangent plane
  const float digitHeight = 1.05f * plane;
  const float texel = 2.0f * kPi / (float)tex.w;  // about one texel of arc at the equator
  for (int y = 0; y < tex.h; ++y)
    for (int x = 0; x < tex.w; ++x) {
      const V3 n = Direction(x, y, tex.w, tex.h);
      const float c = Dot(n, d);
      if (c <= std::cos(radius + 2.0f * texel)) continue;
      const float angle = std::acos(std::min(1.0f, c));
      const Rgb base = tex.Get(x, y);
      // Soft disc edge over about one texel.
      const float disc = std::clamp((radius - angle) / texel + 0.5f, 0.0f, 1.0f);
      Rgb colour = Mix(base, {0.97f, 0.97f, 0.95f}, disc);
      if (number > 0 && angle < radius) {
        const V3 t{n.x / c - d.x, n.y / c - d.y, n.z / c - d.z};
        const P2 p{Dot(t, right) / digitHeight, Dot(t, up) / digitHeight};
        const float dist = NumberDistance(number, p) - stroke;
        const float pixel = texel / digitHeight;
        const float ink01 = std::clamp(0.5f - dist / pixel, 0.0f, 1.0f);
        colour = Mix(colour, ink, ink01);
      }
      tex.Set(x, y, colour);
    }
}

Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return bool(out);
}

// A small hash for the decal shapes.
float Hash(int a, int b) {
  uint32_t h = (uint32_t)a * 374761393u + (uint32_t)b * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (float)((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

}  // namespace

Texture::Texture(int width, int height)
    : w(width), h(height), bgra((size_t)width * (size_t)height * 4, 255) {}

void Texture::Set(int x, int y, Rgb c, float a) {
  uint8_t* p = &bgra[((size_t)y * (size_t)w + (size_t)x) * 4];
  auto q = [](float f) { return (uint8_t)(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  p[0] = q(c.b), p[1] = q(c.g), p[2] = q(c.r), p[3] = q(a);
}

Rgb Texture::Get(int x, int y) const {
  const uint8_t* p = &bgra[((size_t)y * (size_t)w + (size_t)x) * 4];
  return {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f};
}

const std::vector<PoolStyle>& PoolStyles() {
  // Cue, then 1 yellow, 2 blue, 3 red, 4 purple, 5 orange, 6 green, 7 maroon, 8 black.
  static const std::vector<PoolStyle> styles = {
      {"Futura",
       {Hex(0xE5E5D5), Hex(0xF2C21B), Hex(0x1B3FA8), Hex(0xD0241C), Hex(0x4B2A7A), Hex(0xE8641A),
        Hex(0x11784A), Hex(0x7A1F22), Hex(0x121212)},
       0.40f,
       0.085f},
      {"OldCentury_Standard",
       {Hex(0xEDEAE0), Hex(0xF5C829), Hex(0x213F9A), Hex(0xC8281F), Hex(0x552E80), Hex(0xEF6F1F),
        Hex(0x1A7D47), Hex(0x822127), Hex(0x141414)},
       0.43f,
       0.07f},
      {"Chord",
       {Hex(0xE8E6DA), Hex(0xE9B514), Hex(0x16379A), Hex(0xBF1E19), Hex(0x3F2370), Hex(0xE05A12),
        Hex(0x0F6C40), Hex(0x6E1A1E), Hex(0x0E0E0E)},
       0.38f,
       0.1f},
      {"DellaRobbia",
       {Hex(0xEFEDE3), Hex(0xF8D03A), Hex(0x2B4DB8), Hex(0xDC3227), Hex(0x5E358E), Hex(0xF27B2B),
        Hex(0x1E8A55), Hex(0x8E2730), Hex(0x171717)},
       0.42f,
       0.06f},
      {"ArrusBLKBT",
       {Hex(0xE2E0D2), Hex(0xEDBE12), Hex(0x1A3C9E), Hex(0xC92018), Hex(0x482877), Hex(0xE36016),
        Hex(0x127246), Hex(0x741C21), Hex(0x101010)},
       0.39f,
       0.11f},
      {"OldCentury_TV",
       {Hex(0xF0EFE8), Hex(0xFFD21F), Hex(0x1F4FD0), Hex(0xE62A22), Hex(0x6A34A8), Hex(0xFF7A22),
        Hex(0x15A05A), Hex(0x9A2430), Hex(0x161616)},
       0.44f,
       0.075f},
      {"BrunswickCentennial_TV",
       {Hex(0xF2F0E6), Hex(0xFFCC12), Hex(0x2450C8), Hex(0xE0231C), Hex(0x6530A0), Hex(0xFF7018),
        Hex(0x109A52), Hex(0x96202B), Hex(0x121212)},
       0.41f,
       0.09f},
  };
  return styles;
}

Texture PoolBall(const PoolStyle& style, int n) {
  Texture t(kTexW, kTexH);
  const Rgb white{0.97f, 0.97f, 0.95f};
  const Rgb body = n == 0 ? style.colours[0] : style.colours[n <= 8 ? n : n - 8];
  const bool stripe = n >= 9;
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      const V3 d = Direction(x, y, t.w, t.h);
      // The stripe covers the middle band; its edge is softened over a texel.
      const float edge = std::clamp((0.6f - std::fabs(d.y)) * (float)t.h / 2.0f + 0.5f, 0.0f, 1.0f);
      t.Set(x, y, stripe ? Mix(white, body, edge) : body);
    }
  if (n > 0) {
    const Rgb ink{0.06f, 0.06f, 0.07f};
    PaintNumber(t, {1, 0, 0}, n, style.discRadius, style.stroke, ink);
    PaintNumber(t, {-1, 0, 0}, n, style.discRadius, style.stroke, ink);
  }
  // The renderer reads a ball's colour from the first pixel.
  t.Set(0, 0, body);
  return t;
}

Texture PubEight() {
  const PoolStyle& s = PoolStyles()[0];
  Texture t(kTexW, kTexH);
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) t.Set(x, y, Hex(0x0C0C0C));
  PaintNumber(t, {1, 0, 0}, 8, 0.36f, s.stroke, {0.06f, 0.06f, 0.07f});
  PaintNumber(t, {-1, 0, 0}, 8, 0.36f, s.stroke, {0.06f, 0.06f, 0.07f});
  t.Set(0, 0, Hex(0x0C0C0C));
  return t;
}

Texture ProCue(Rgb body) {
  Texture t(kTexW, kTexH);
  // Six red dots on the axes show the spin.
  const V3 dots[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const float radius = 0.16f, texel = 2.0f * kPi / (float)t.w;
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      const V3 n = Direction(x, y, t.w, t.h);
      float best = 10.0f;
      for (const V3& d : dots) best = std::min(best, std::acos(std::clamp(Dot(n, d), -1.0f, 1.0f)));
      const float dot = std::clamp((radius - best) / texel + 0.5f, 0.0f, 1.0f);
      t.Set(x, y, Mix(body, {0.78f, 0.08f, 0.08f}, dot));
    }
  t.Set(0, 0, body);
  return t;
}

Texture DirtDecal(int k) {
  Texture t(32, 32);
  // Blobs of a few lumps, thin scuffs or specks; alpha faint (the condition scales it up).
  const int lumps = 2 + (int)(Hash(k, 1) * 5.0f);
  const bool scuff = k % 4 == 3;
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      const float px = ((float)x + 0.5f) / 16.0f - 1.0f, py = ((float)y + 0.5f) / 16.0f - 1.0f;
      float a = 0.0f;
      for (int l = 0; l < lumps; ++l) {
        const float cx = (Hash(k, 10 + l) - 0.5f) * 0.9f, cy = (Hash(k, 30 + l) - 0.5f) * 0.9f;
        const float r = 0.15f + 0.35f * Hash(k, 50 + l);
        float dx = px - cx, dy = py - cy;
        if (scuff) dy *= 4.0f;
        const float q = 1.0f - (dx * dx + dy * dy) / (r * r);
        if (q > 0) a = std::max(a, q * q);
      }
      const float grain = 0.75f + 0.5f * Hash(k * 4096 + y, x);
      t.Set(x, y, {1, 1, 1}, std::min(1.0f, a * grain) * 0.12f);
    }
  return t;
}

const int kLevelTriangles[5] = {5040, 2600, 1224, 528, 224};

bool WriteBallMesh(const std::string& path, int rings, int segments, const std::string& texture) {
  meshwrite::MeshBuilder mb;
  const int mat = mb.AddMaterial("ball", meshwrite::MeshBuilder::Colour(1, 1, 1, 1, 0.6f, 40.0f), texture);
  mb.BeginSubmesh("ball");
  mb.BeginPart(mat);
  std::vector<meshwrite::Point2> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = kPi * (float)i / (float)rings;
    profile.push_back({i == 0 || i == rings ? 0.0f : kRadius * std::sin(t), -kRadius * std::cos(t)});
  }
  mb.AddLathe(profile, segments);
  return mb.Write(path);
}

// Half the side of the shadow quad, in ball radii.
constexpr float kShadowExtent = 1.8f;

bool WriteShadowMesh(const std::string& path) {
  meshwrite::MeshBuilder mb;
  const int mat =
      mb.AddMaterial("shadow", meshwrite::MeshBuilder::Colour(0, 0, 0, 1, 0, 1), "_ballshadow.tga");
  mb.BeginSubmesh("shadow");
  mb.BeginPart(mat);
  // A square on the bed (drawing frame: x, along the table, height), 1.8 radii each way.
  const float e = kShadowExtent * kRadius;
  const float pts[4][2] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  uint32_t v[4];
  for (int i = 0; i < 4; ++i)
    // The ".ase" load turns (x, y, z) into (x, z, y): the square is stored in x-z to lie flat.
    v[i] = mb.AddVertex({{pts[i][0], 0.0f, pts[i][1]}, {0, 1, 0}, uv[i][0], uv[i][1]});
  mb.AddTriangle(v[0], v[1], v[2]);
  mb.AddTriangle(v[0], v[2], v[3]);
  return mb.Write(path);
}

bool WriteTga(const std::string& path, const Texture& t) {
  return WriteBytes(path, cursorpaint::EncodeTga(t.bgra, t.w, t.h));
}

bool WriteAll(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* sub : {"Template", "ProCue", "dirt", "pub", "procue"})
    fs::create_directories(fs::path(dir) / sub, ec);
  // Rings and segments: 2 x segments x (rings - 1) triangles, the figure in each file's name.
  const int rings[5] = {36, 27, 18, 12, 8}, segments[5] = {72, 50, 36, 24, 16};
  for (int l = 0; l < 5; ++l) {
    const std::string n = std::to_string(kLevelTriangles[l]);
    if (!WriteBallMesh(dir + "/Template/Ball_" + n + ".DAE", rings[l], segments[l], "ball.tga")) return false;
    if (!WriteBallMesh(dir + "/ProCue/procue_" + n + ".DAE", rings[l], segments[l], "procue_ball.tga"))
      return false;
  }
  if (!WriteShadowMesh(dir + "/ballshadow.ase")) return false;
  Texture shadow(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = ((float)x + 0.5f) / 32.0f - 1.0f, dy = ((float)y + 0.5f) / 32.0f - 1.0f;
      // Dark under the ball, soft beyond its rim (the lamp is no point), gone at 1.75 radii.
      const float r = std::sqrt(dx * dx + dy * dy) * kShadowExtent;
      const float t = std::clamp((r - 0.8f) / 0.95f, 0.0f, 1.0f);
      const float a = 0.8f * (1.0f - t * t * (3.0f - 2.0f * t));
      shadow.Set(x, y, {0, 0, 0}, a);
    }
  if (!WriteTga(dir + "/_ballshadow.tga", shadow)) return false;
  for (const PoolStyle& s : PoolStyles()) {
    fs::create_directories(fs::path(dir) / s.folder, ec);
    for (int n = 0; n <= 15; ++n)
      if (!WriteTga(dir + "/" + s.folder + "/" + std::to_string(n) + ".tga", PoolBall(s, n))) return false;
  }
  if (!WriteTga(dir + "/pub/8.tga", PubEight())) return false;
  if (!WriteTga(dir + "/procue/procue.tga", ProCue({0.94f, 0.94f, 0.91f}))) return false;
  // The meshes' own materials, relative to their folders: the plain cue ball and the pro-cue ball.
  if (!WriteTga(dir + "/Template/ball.tga", PoolBall(PoolStyles()[0], 0))) return false;
  if (!WriteTga(dir + "/ProCue/procue_ball.tga", ProCue({0.94f, 0.94f, 0.91f}))) return false;
  if (!WriteTga(dir + "/procue/procue_yellow.tga", ProCue({0.95f, 0.8f, 0.18f}))) return false;
  for (int k = 0; k < 22; ++k) {
    char name[64];
    std::snprintf(name, sizeof(name), "/dirt/Dirt_Small_%02d.tga", k + 1);
    if (!WriteTga(dir + name, DirtDecal(k))) return false;
  }
  return true;
}

}  // namespace ballart
