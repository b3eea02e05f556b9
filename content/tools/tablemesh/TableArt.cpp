#include "content/tools/tablemesh/TableArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/tools/tablemesh/SceneArt.h"
#include "physics/table/TableParameters.h"

namespace tableart {

using sceneart::Colour;
using sceneart::Image;
using sceneart::SceneMesh;
using sceneart::SceneVertex;

namespace {

const char* const kVariantNames[4] = {"Loose", "Normal", "Tight", "Narrow"};

// Table frame (x across, height up from the bed, z along) to the tools' frame
// (x, z, -height); the mesh writer mirrors it into the scene, where the ball
// centres lie at z = 0 and the bed one radius under them.
Vector3 P(double x, double h, double z) { return {(float)x, (float)z, (float)(1.0 - h)}; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Norm(Vector3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? v * (1.0f / l) : v;
}

SceneVertex V(const Vector3& p, const Vector3& n, float u, float v, const Vector3& t) {
  SceneVertex s;
  s.p = p;
  s.n = n;
  s.u = u;
  s.v = v;
  s.t = t;
  s.b = Norm(Cross(n, t));
  return s;
}

// A flat quad with its face normal, texture repeating per unit times uvScale.
void FlatQuad(SceneMesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              float uvScale, bool flip = false) {
  Vector3 n = Norm(Cross(b - a, d - a));
  if (flip) n = n * -1.0f;
  const Vector3 t = Norm(b - a);
  const float lu = (b - a).Length() * uvScale, lv = (d - a).Length() * uvScale;
  m.Quad(V(a, n, 0, 0, t), V(b, n, lu, 0, t), V(c, n, lu, lv, t), V(d, n, 0, lv, t));
}

// A box in the table frame (x0..x1, h0..h1, z0..z1), all six faces.
void Box(SceneMesh& m, double x0, double x1, double h0, double h1, double z0, double z1, float uv) {
  const Vector3 c[8] = {P(x0, h0, z0), P(x1, h0, z0), P(x1, h0, z1), P(x0, h0, z1),
                        P(x0, h1, z0), P(x1, h1, z0), P(x1, h1, z1), P(x0, h1, z1)};
  FlatQuad(m, c[4], c[5], c[6], c[7], uv);  // top
  FlatQuad(m, c[0], c[3], c[2], c[1], uv);  // bottom
  FlatQuad(m, c[0], c[1], c[5], c[4], uv);
  FlatQuad(m, c[1], c[2], c[6], c[5], uv);
  FlatQuad(m, c[2], c[3], c[7], c[6], uv);
  FlatQuad(m, c[3], c[0], c[4], c[7], uv);
}

// A disc lying at height h (a dark pocket hole, a sight mark).
void Disc(SceneMesh& m, double cx, double cz, double r, double h, int segments, bool up = true) {
  const Vector3 n = up ? Vector3{0, 0, -1} : Vector3{0, 0, 1};
  const uint32_t centre = m.Add(V(P(cx, h, cz), n, 0.5f, 0.5f, {1, 0, 0}));
  std::vector<uint32_t> ring;
  for (int i = 0; i <= segments; ++i) {
    const double a = 2 * M_PI * i / segments;
    ring.push_back(m.Add(V(P(cx + r * std::cos(a), h, cz + r * std::sin(a)), n,
                           0.5f + 0.5f * (float)std::cos(a), 0.5f + 0.5f * (float)std::sin(a), {1, 0, 0})));
  }
  for (int i = 0; i < segments; ++i) m.Triangle(centre, ring[(size_t)i], ring[(size_t)i + 1]);
}

// An open cylinder (the pocket's liner) from height h0 to h1.
void Tube(SceneMesh& m, double cx, double cz, double r, double h0, double h1, int segments) {
  for (int i = 0; i < segments; ++i) {
    const double a0 = 2 * M_PI * i / segments, a1 = 2 * M_PI * (i + 1) / segments;
    const Vector3 p0 = P(cx + r * std::cos(a0), h0, cz + r * std::sin(a0));
    const Vector3 p1 = P(cx + r * std::cos(a1), h0, cz + r * std::sin(a1));
    const Vector3 p2 = P(cx + r * std::cos(a1), h1, cz + r * std::sin(a1));
    const Vector3 p3 = P(cx + r * std::cos(a0), h1, cz + r * std::sin(a0));
    FlatQuad(m, p0, p1, p2, p3, 0.25f, true);
  }
}

struct Dims {
  double W, L, cw, rail, hn, ht, sm, cm, pz, c, q, dG, cornerR, sideR, cornerC, sideC, pocketDepth, legDepth;
  bool pockets;
};

Dims DimsOf(const TablePhysicsData& d, int32_t type) {
  Dims k{};
  k.W = d[TPD_tableWidth];
  k.L = d[TPD_tableLength];
  k.cw = d[TPD_cushionWidth];
  k.rail = d[TPD_sideFrame];
  k.hn = 1.0 - d[TPD_noseHeight];  // the data's y points down, the bed at y = 1
  k.ht = 1.0 - d[TPD_frameHeight];
  k.sm = d[TPD_sidePocketMouth];
  k.cm = d[TPD_cornerPocketMouth];
  k.pz = d[TPD_cornerProfileMidZ];
  k.c = d[TPD_cornerProfileMidX] + k.cm;
  k.q = d[TPD_sideProfileMidZ] - k.sm;
  // The depth of the jaw's inner ring: behind the nose by more than the nose
  // test's reach, at the profile's middle depth within its reach.
  k.dG = std::max(0.51, k.pz);
  if (k.dG - k.pz >= 0.3) k.dG = k.pz;
  k.cornerR = d[TPD_cornerPocketRadius];
  k.sideR = d[TPD_sidePocketRadius];
  k.cornerC = d[TPD_cornerPocketCenter];
  k.sideC = d[TPD_sidePocketCenter];
  k.pocketDepth = d[TPD_pocketDepth];
  k.legDepth = d[TPD_legDepth] + 0.5;  // the room's floor lies that far under the bed
  k.pockets = type != TABLE_BILLIARDS;
  if (k.cw < k.dG + 0.3) k.cw = k.dG + 0.3;
  return k;
}

// The cushion's section: depth behind the nose and height, round its edge.
struct SectionPoint {
  double d, h;
};

std::vector<SectionPoint> Section(const Dims& k) {
  return {{0.0, k.hn}, {k.dG, k.ht}, {k.cw, k.ht}, {k.cw, 0.0}, {k.dG + 0.25, 0.02}, {k.dG, 1.0}};
}

// One straight cushion: sections at positions s along the nose (the nose's
// own axis), each point placed by place(s index, depth, height).
template <typename Place>
void Cushion(SceneMesh& m, const std::vector<SectionPoint>& sec, int sections, Place place) {
  const int n = (int)sec.size();
  float v = 0.0f;
  for (int s = 0; s + 1 < sections; ++s) {
    for (int i = 0; i < n; ++i) {
      const SectionPoint a = sec[(size_t)i], b = sec[(size_t)((i + 1) % n)];
      const Vector3 p0 = place(s, a.d, a.h), p1 = place(s, b.d, b.h), p2 = place(s + 1, b.d, b.h),
                    p3 = place(s + 1, a.d, a.h);
      const float seg = (float)std::hypot(a.d - b.d, a.h - b.h);
      const Vector3 t = Norm(p3 - p0);
      Vector3 n0 = Norm(Cross(p1 - p0, t));
      m.Quad(V(p0, n0, v, 0, t), V(p1, n0, v + seg * 0.5f, 0, t),
             V(p2, n0, v + seg * 0.5f, (p3 - p0).Length() * 0.5f, t),
             V(p3, n0, v, (p3 - p0).Length() * 0.5f, t));
      v += seg * 0.5f;
    }
  }
  // The jaw faces at both ends.
  for (int end : {0, sections - 1}) {
    const Vector3 a = place(end, sec[0].d, sec[0].h), b = place(end, sec[1].d, sec[1].h),
                  c = place(end, sec[2].d, sec[2].h);
    const Vector3 face = Norm(Cross(b - a, c - a));
    std::vector<uint32_t> ids;
    for (const SectionPoint& p : sec)
      ids.push_back(m.Add(V(place(end, p.d, p.h), face, (float)p.d * 0.5f, (float)p.h * 0.5f, {1, 0, 0})));
    for (int i = 1; i + 1 < n; ++i) m.Triangle(ids[0], ids[(size_t)i], ids[(size_t)i + 1]);
  }
}

void BuildCushions(SceneMesh& m, const Dims& k) {
  const std::vector<SectionPoint> sec = Section(k);
  const double cornerOff = std::max(k.c, 0.55);
  for (int sx : {-1, 1}) {
    if (!k.pockets) {
      Cushion(m, sec, 2, [&](int s, double d, double h) {
        const double z = (s == 0 ? -1 : 1) * (k.L + d);
        return P(sx * (k.W + d), h, z);
      });
      continue;
    }
    for (int sz : {-1, 1}) {
      // From the side pocket's jaw to the corner pocket's jaw.
      Cushion(m, sec, 2, [&](int s, double d, double h) {
        double z;
        if (s == 0)
          z = k.sm - k.q * std::min(d / std::max(k.pz, 1e-6), 1.0);
        else
          z = k.L - k.cm + cornerOff * d / k.dG;
        return P(sx * (k.W + d), h, sz * z);
      });
    }
  }
  for (int sz : {-1, 1}) {
    if (!k.pockets) {
      Cushion(m, sec, 2, [&](int s, double d, double h) {
        const double x = (s == 0 ? -1 : 1) * (k.W + d);
        return P(x, h, sz * (k.L + d));
      });
      continue;
    }
    const double mouth = k.W - k.cm;
    // Four sections: the jaws and a ring just inside each (the end rail's own mouth points).
    Cushion(m, sec, 4, [&](int s, double d, double h) {
      double x;
      if (s == 0)
        x = -(mouth + cornerOff * d / k.dG);
      else if (s == 1)
        x = -(mouth - 0.3);
      else if (s == 2)
        x = mouth - 0.3;
      else
        x = mouth + cornerOff * d / k.dG;
      return P(x, h, sz * (k.L + d));
    });
  }
}

void BuildRails(SceneMesh& m, const Dims& k) {
  const double in = k.cw, out = k.cw + k.rail, ht = k.ht, apron = -3.0;
  const double X0 = k.W + in, X1 = k.W + out, Z0 = k.L + in, Z1 = k.L + out;
  // Top: the frame between the cushion backs and the outer edge, as four strips.
  FlatQuad(m, P(-X1, ht, -Z1), P(X1, ht, -Z1), P(X1, ht, -Z0), P(-X1, ht, -Z0), 0.08f);
  FlatQuad(m, P(-X1, ht, Z0), P(X1, ht, Z0), P(X1, ht, Z1), P(-X1, ht, Z1), 0.08f);
  FlatQuad(m, P(-X1, ht, -Z0), P(-X0, ht, -Z0), P(-X0, ht, Z0), P(-X1, ht, Z0), 0.08f);
  FlatQuad(m, P(X0, ht, -Z0), P(X1, ht, -Z0), P(X1, ht, Z0), P(X0, ht, Z0), 0.08f);
  // The outer faces and the apron below them.
  FlatQuad(m, P(-X1, ht, -Z1), P(X1, ht, -Z1), P(X1, apron, -Z1), P(-X1, apron, -Z1), 0.08f);
  FlatQuad(m, P(-X1, ht, Z1), P(X1, ht, Z1), P(X1, apron, Z1), P(-X1, apron, Z1), 0.08f);
  FlatQuad(m, P(-X1, ht, -Z1), P(-X1, ht, Z1), P(-X1, apron, Z1), P(-X1, apron, -Z1), 0.08f);
  FlatQuad(m, P(X1, ht, -Z1), P(X1, ht, Z1), P(X1, apron, Z1), P(X1, apron, -Z1), 0.08f);
}

void PocketCentres(const Dims& k, std::vector<std::array<double, 3>>* out) {
  out->clear();
  if (!k.pockets) return;
  for (int sx : {-1, 1})
    for (int sz : {-1, 1}) out->push_back({sx * (k.W + k.cornerC), sz * (k.L + k.cornerC), k.cornerR});
  for (int sx : {-1, 1}) out->push_back({sx * (k.W + k.sideC), 0.0, k.sideR});
}

Image ClothPicture(int size, int seed) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // A fine weave: warp and weft threads crossing, with slow mottling.
      const float warp = 0.5f + 0.5f * (float)std::sin(x * 2 * M_PI / 4.0);
      const float weft = 0.5f + 0.5f * (float)std::sin(y * 2 * M_PI / 4.0);
      const float weave = ((x / 4 + y / 4) & 1) ? warp : weft;
      const float mottle = sceneart::Fractal(x / 24.0f, y / 24.0f, 3, seed);
      const float g =
          0.52f + 0.10f * weave + 0.12f * (mottle - 0.5f) + 0.04f * (sceneart::Hash(x, y, seed) - 0.5f);
      img.Set(x, y, {g, g, g, 1});
    }
  return img;
}

Image WoodPicture(int w, int h, Colour dark, Colour light, int seed) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = x / (float)w, fy = y / (float)h;
      const float wobble = 3.0f * sceneart::Fractal(fx * 3.0f, fy * 12.0f, 3, seed);
      const float ring = 0.5f + 0.5f * (float)std::sin((fy * 28.0f + wobble) * 2 * M_PI);
      const float grain = sceneart::Fractal(fx * 40.0f, fy * 2.0f, 2, seed + 5);
      const float t = std::clamp(0.55f * ring + 0.45f * grain, 0.0f, 1.0f);
      img.Set(x, y,
              {dark.r + (light.r - dark.r) * t, dark.g + (light.g - dark.g) * t,
               dark.b + (light.b - dark.b) * t, 1});
    }
  return img;
}

Image LeatherPicture(int size, int seed) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float n = sceneart::Fractal(x / 6.0f, y / 6.0f, 3, seed);
      img.Set(x, y, {0.10f + 0.08f * n, 0.06f + 0.05f * n, 0.04f + 0.03f * n, 1});
    }
  return img;
}

Image PearlPicture(int size) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
      const float sheen = 0.85f + 0.15f * (float)std::sin((dx * 3 + dy * 5) * 6.0);
      img.Set(x, y, {0.95f * sheen, 0.93f * sheen, 0.86f * sheen + 0.05f * r, 1});
    }
  return img;
}

bool Check(bool ok, const std::string& file) {
  if (!ok) std::fprintf(stderr, "tablemesh: cannot write %s\n", file.c_str());
  return ok;
}

}  // namespace

bool WriteTable(const std::string& dir, const TableMeasurements& m, const TablePhysicsData (&variants)[4]) {
  bool ok = true;
  // Meshes are stored in inches: the scene scales them by the ball model scale
  // (ball radii per inch) of the table's balls.
  const float inches = m.ballType == "BALL_SNOOKER"     ? 1.0f / 0.96761906f
                       : m.ballType == "BALL_BILLIARDS" ? 1.0f / 0.82644624f
                       : m.ballType == "BALL_PUB"       ? 1.0f
                                                        : 1.0f / 0.8888889f;
  const std::string name = m.name;
  const int seed = (int)std::hash<std::string>{}(name)&0xFFFF;
  // Pictures shared by the table's meshes.
  const Image cloth = ClothPicture(128, seed);
  ok &= Check(sceneart::WriteTGA(dir + "/Cloth.tga", cloth), "Cloth.tga");
  ok &= Check(sceneart::WriteTGA(dir + "/ClothNormal.tga", sceneart::NormalMap(cloth, 2.0f)),
              "ClothNormal.tga");
  ok &= Check(sceneart::WriteTGA(dir + "/ClothDetail.tga", ClothPicture(64, seed + 3)), "ClothDetail.tga");
  const bool dark = m.tableType == TABLE_SNOOKER || m.tableType == TABLE_BILLIARDS;
  const Colour woodDark = dark ? Colour{0.16f, 0.07f, 0.03f} : Colour{0.30f, 0.14f, 0.06f};
  const Colour woodLight = dark ? Colour{0.32f, 0.16f, 0.07f} : Colour{0.58f, 0.33f, 0.15f};
  const Image wood = WoodPicture(128, 256, woodDark, woodLight, seed);
  ok &= Check(sceneart::WriteTGA(dir + "/Wood.tga", wood), "Wood.tga");
  ok &= Check(sceneart::WriteTGA(dir + "/WoodNormal.tga", sceneart::NormalMap(wood, 1.0f)), "WoodNormal.tga");
  ok &= Check(sceneart::WriteTGA(dir + "/Leather.tga", LeatherPicture(64, seed)), "Leather.tga");
  ok &= Check(sceneart::WriteTGA(dir + "/Pearl.tga", PearlPicture(32)), "Pearl.tga");
  Image black(4, 4, {0.01f, 0.01f, 0.01f, 1});
  ok &= Check(sceneart::WriteTGA(dir + "/Hole.tga", black), "Hole.tga");
  Image bodyLight(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float t = 0.35f + 0.65f * (1.0f - y / 63.0f);
      bodyLight.Set(x, y, {t, t, t, 1});
    }
  ok &= Check(sceneart::WriteTGA(dir + "/BodyLight.tga", bodyLight), "BodyLight.tga");

  for (int v = 0; v < 4; ++v) {
    if (m.tableType == TABLE_BILLIARDS && v != 1) continue;
    const Dims k = DimsOf(variants[v], m.tableType);
    SceneMesh top(7);
    const int bumper =
        top.AddMaterial("Rail_Bumper", {1, 1, 1}, "Cloth.tga", "", "ClothNormal.tga", "", "ClothDetail.tga");
    const int rails =
        top.AddMaterial("Rails", {1, 1, 1}, "Wood.tga", "", "WoodNormal.tga", "", "", "Wood.tga");
    const int liner = top.AddMaterial("Pocket_Cylinder", {1, 1, 1}, "Leather.tga");
    const int holes = top.AddMaterial("PocketHoles", {1, 1, 1}, "Hole.tga");
    top.Use(bumper);
    BuildCushions(top, k);
    top.Use(rails);
    BuildRails(top, k);
    std::vector<std::array<double, 3>> pockets;
    PocketCentres(k, &pockets);
    for (const auto& p : pockets) {
      top.Use(holes);
      Disc(top, p[0], p[1], p[2] * 1.05, k.ht + 0.01, 24);
      top.Use(liner);
      Tube(top, p[0], p[1], p[2] * 1.12, k.ht + 0.02, k.ht - 2.5, 24);
      Disc(top, p[0], p[1], p[2] * 1.12, k.ht - 2.5, 24, false);
    }
    const std::string topName = name + "_TableTop_" + kVariantNames[v] + ".dae";
    ok &= Check(top.Write(dir + "/" + topName, false, 0x10, inches), topName);

    SceneMesh bed(7);
    const int felt =
        bed.AddMaterial("Table_Bed", {1, 1, 1}, "Cloth.tga", "", "ClothNormal.tga", "", "ClothDetail.tga");
    const int bedHoles = bed.AddMaterial("PocketHoles", {1, 1, 1}, "Hole.tga");
    bed.Use(felt);
    // A grid of unit cells over the bed and under the cushions, open over the
    // pockets. Only the columns and rows that hold an open cell keep their own
    // lines; the runs between them merge into large cells (a product grid, so
    // no vertex lies on another cell's edge). The cloth looks the same, and the
    // rasteriser sets up far fewer triangles.
    const double X = k.W + k.cw, Z = k.L + k.cw, cell = 1.0;
    const int nx = (int)std::ceil(2 * X / cell), nz = (int)std::ceil(2 * Z / cell);
    auto xAt = [&](int i) { return -X + 2 * X * i / nx; };
    auto zAt = [&](int j) { return -Z + 2 * Z * j / nz; };
    std::vector<char> open((size_t)nx * nz, 0), openColumn((size_t)nx, 0), openRow((size_t)nz, 0);
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < nz; ++j)
        for (const auto& p : pockets)
          if (std::hypot((xAt(i) + xAt(i + 1)) / 2 - p[0], (zAt(j) + zAt(j + 1)) / 2 - p[1]) < p[2])
            open[(size_t)i * nz + j] = openColumn[(size_t)i] = openRow[(size_t)j] = 1;
    // The line indices kept: both sides of every column (row) with an open
    // cell, and every kLightStep-th line, close enough for the cloth's light
    // to be summed at the vertices.
    constexpr int kLightStep = 8;
    auto lines = [](const std::vector<char>& used, int n) {
      std::vector<int> out{0};
      for (int i = 0; i < n; ++i)
        if (used[(size_t)i] || i % kLightStep == 0) {
          if (out.back() != i) out.push_back(i);
          out.push_back(i + 1);
        }
      if (out.back() != n) out.push_back(n);
      return out;
    };
    const std::vector<int> xs = lines(openColumn, nx), zs = lines(openRow, nz);
    for (size_t a = 0; a + 1 < xs.size(); ++a)
      for (size_t c = 0; c + 1 < zs.size(); ++c) {
        // A merged cell spans one unit column or row wherever an open cell could be.
        if (open[(size_t)xs[a] * nz + zs[c]]) continue;
        const double x0 = xAt(xs[a]), x1 = xAt(xs[a + 1]), z0 = zAt(zs[c]), z1 = zAt(zs[c + 1]);
        SceneVertex va = V(P(x0, 0, z0), {0, 0, -1}, (float)x0 * 0.25f, (float)z0 * 0.25f, {1, 0, 0});
        SceneVertex vb = V(P(x1, 0, z0), {0, 0, -1}, (float)x1 * 0.25f, (float)z0 * 0.25f, {1, 0, 0});
        SceneVertex vc = V(P(x1, 0, z1), {0, 0, -1}, (float)x1 * 0.25f, (float)z1 * 0.25f, {1, 0, 0});
        SceneVertex vd = V(P(x0, 0, z1), {0, 0, -1}, (float)x0 * 0.25f, (float)z1 * 0.25f, {1, 0, 0});
        bed.Quad(va, vb, vc, vd);
      }
    bed.Use(bedHoles);
    for (const auto& p : pockets) Disc(bed, p[0], p[1], p[2], -0.05, 24);
    const std::string bedName = name + "_TableBed_" + kVariantNames[v] + ".dae";
    ok &= Check(bed.Write(dir + "/" + bedName, false, 0x10, inches), bedName);

    if (v == 1 || (m.tableType != TABLE_BILLIARDS && v == 0)) {
      if (v == 1 || m.tableType == TABLE_BILLIARDS) {
        // The body: apron skirt, cabinet and legs to the floor, light-mapped.
        SceneMesh body(4);
        const int wd = body.AddMaterial("Body", {1, 1, 1}, "Wood.tga", "BodyLight.tga");
        body.Use(wd);
        const double X1 = k.W + k.cw + k.rail, Z1 = k.L + k.cw + k.rail;
        const double floor = -k.legDepth;
        Box(body, -X1 + 0.6, X1 - 0.6, -6.0, -3.0, -Z1 + 0.6, Z1 - 0.6, 0.08f);
        const double leg = 3.2;
        for (int sx : {-1, 1})
          for (int sz : {-1, 0, 1}) {
            if (sz == 0 && m.tableType != TABLE_SNOOKER) continue;
            const double cx = sx * (X1 - 3.5), cz = sz * (Z1 - 4.0);
            Box(body, cx - leg / 2, cx + leg / 2, floor, -6.0, cz - leg / 2, cz + leg / 2, 0.08f);
            Box(body, cx - leg / 2 - 0.6, cx + leg / 2 + 0.6, floor, floor + 1.2, cz - leg / 2 - 0.6,
                cz + leg / 2 + 0.6, 0.08f);
          }
        // Light map coordinates follow the height: darker towards the floor.
        for (SceneVertex& sv : body.Vertices()) {
          sv.u1 = 0.5f;
          sv.v1 = std::clamp((float)((1.0f - sv.p.z - floor) / (-3.0 - floor)), 0.0f, 1.0f) * -1.0f + 1.0f;
        }
        ok &= Check(body.Write(dir + "/" + name + "_TableBottom.dae", false, 0, inches), "TableBottom");
      }
    }
  }
  // The sight mark: a small inlaid pearl dot.
  SceneMesh dot(0);
  dot.AddMaterial("Sight", {1, 1, 1}, "Pearl.tga");
  dot.Use(0);
  Disc(dot, 0, 0, 0.45, 0.0, 16);
  ok &= Check(dot.Write(dir + "/TableDot.dae", false, 0, inches), "TableDot.dae");

  // The icon: the table from above on a dark ground.
  Image icon(64, 64, {0.08f, 0.08f, 0.1f, 1});
  for (int y = 6; y < 58; ++y)
    for (int x = 16; x < 48; ++x) {
      const bool rail = x < 19 || x >= 45 || y < 9 || y >= 55;
      icon.Set(x, y,
               rail ? wood.Get(x * 2, y * 4) : Colour{m.feltColor[0], m.feltColor[1], m.feltColor[2], 1});
    }
  ok &= Check(sceneart::WriteTGA(dir + "/" + name + "_Table_Icon.tga", icon), "icon");
  return ok;
}

}  // namespace tableart
