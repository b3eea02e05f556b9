#include "content/tools/tablemesh/TableArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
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

struct Dims {
  double W, L, cw, rail, hn, ht, sm, cm, pz, c, q, dG, cornerR, sideR, cornerC, sideC, pocketDepth, legDepth;
  // The pocket's round back (the physics' hole): centre offset, radius at the rail
  // top, at the bed and at the pocket's bottom; corner and side.
  double cornerH, cornerTop, cornerBed, cornerBot, sideH, sideTop, sideBed, sideBot;
  // The lowest edge of the rails' outer faces and the top of the body under
  // them: below the pockets' bottoms, which stay open to the view.
  double apron;
  bool pockets;
};

// How far under the bed the pockets' bottoms lie.
double PocketDepth(const Dims& k) { return std::max(k.pocketDepth, 1.0); }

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
  k.cornerH = d[TPD_cornerBackCenter];
  k.cornerTop = d[TPD_cornerBackRadiusTop];
  k.cornerBed = d[TPD_cornerBackRadius];
  k.cornerBot = d[TPD_cornerBackRadiusBot];
  k.sideH = d[TPD_sideBackCenter];
  k.sideTop = d[TPD_sideBackRadiusTop];
  k.sideBed = d[TPD_sideBackRadius];
  k.sideBot = d[TPD_sideBackRadiusBot];
  k.legDepth = d[TPD_legDepth] + 0.5;  // the room's floor lies that far under the bed
  k.pockets = type != TABLE_BILLIARDS;
  k.apron = -std::max(3.0, PocketDepth(k) + 0.3);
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

// A circle in the table's (x, z) plane.
struct Circle {
  double x, z, r;
};

// The cuts of a..b into pieces of at most cell, plus the given lines inside it.
std::vector<double> Cuts(double a, double b, double cell, const std::vector<double>& lines) {
  std::vector<double> out;
  const int n = std::max(1, (int)std::ceil((b - a) / cell - 1e-9));
  for (int i = 0; i <= n; ++i) out.push_back(a + (b - a) * i / n);
  for (double l : lines)
    if (l > a + 1e-3 && l < b - 1e-3) out.push_back(l);
  std::sort(out.begin(), out.end());
  std::vector<double> kept;
  for (double c : out)
    if (kept.empty() || c - kept.back() > 1e-3) kept.push_back(c);
  kept.back() = b;
  return kept;
}

// The flat rectangle x0..x1, z0..z1 at height h minus the circles, which must
// not overlap one another. Away from the circles the rectangle is cut into
// cells of at most cell and along the lines xLines and zLines; across a
// circle's extent along z it is cut into thin slices, each split round the
// circles' chords, so the cut edge follows the circles. Texture coordinates
// run from (u0, v0) at uvScale per unit. With partAt, each cell goes into the
// part it names for the cell's middle.
void FlatWithHoles(SceneMesh& m, double x0, double x1, double z0, double z1, double h,
                   const std::vector<Circle>& circles, double cell, float uvScale, double u0, double v0,
                   const Vector3& n, const Vector3& t, const std::vector<double>& xLines = {},
                   const std::vector<double>& zLines = {},
                   const std::function<int(double x, double z)>& partAt = nullptr) {
  // The part a cell goes into, by its middle.
  auto use = [&](double x, double z) {
    if (partAt) m.Use(partAt(x, z));
  };
  auto vertex = [&](double x, double z) {
    return V(P(x, h, z), n, (float)((x - u0) * uvScale), (float)((z - v0) * uvScale), t);
  };
  auto quad = [&](double xa, double xb, double za, double zb) {
    if (xb - xa < 1e-6 || zb - za < 1e-6) return;
    use((xa + xb) / 2, (za + zb) / 2);
    m.Quad(vertex(xa, za), vertex(xb, za), vertex(xb, zb), vertex(xa, zb));
  };
  const std::vector<double> xs = Cuts(x0, x1, cell, xLines);
  // A plain band z0..z1 of the rectangle in cells.
  auto plain = [&](double za, double zb) {
    if (zb - za < 1e-6) return;
    const std::vector<double> zs = Cuts(za, zb, cell, zLines);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      for (size_t j = 0; j + 1 < zs.size(); ++j) quad(xs[i], xs[i + 1], zs[j], zs[j + 1]);
  };
  // The circles that reach into the rectangle, and the z spans they cut.
  struct Span {
    double a, b;
    std::vector<Circle> cut;
  };
  std::vector<Span> spans;
  for (const Circle& c : circles) {
    const double dx = std::max({x0 - c.x, 0.0, c.x - x1}), dz = std::max({z0 - c.z, 0.0, c.z - z1});
    if (dx * dx + dz * dz >= c.r * c.r) continue;
    const double a = std::max(z0, c.z - c.r), b = std::min(z1, c.z + c.r);
    bool joined = false;
    for (Span& s : spans)
      if (a < s.b && b > s.a) {
        s.a = std::min(s.a, a), s.b = std::max(s.b, b), s.cut.push_back(c);
        joined = true;
      }
    if (!joined) spans.push_back({a, b, {c}});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.a < q.a; });
  double z = z0;
  for (Span& s : spans) {
    plain(z, s.a);
    std::sort(s.cut.begin(), s.cut.end(), [](const Circle& p, const Circle& q) { return p.x < q.x; });
    // The chord of each circle at zz, clamped to the rectangle and kept in order.
    auto chords = [&](double zz) {
      std::vector<std::pair<double, double>> out;
      double last = x0;
      for (const Circle& c : s.cut) {
        const double dz = zz - c.z, d2 = c.r * c.r - dz * dz;
        const double half = d2 > 0 ? std::sqrt(d2) : 0.0;
        const double lo = std::clamp(c.x - half, last, x1), hi = std::clamp(c.x + half, lo, x1);
        out.push_back({lo, hi});
        last = hi;
      }
      return out;
    };
    const int slices = std::max(1, (int)std::ceil((s.b - s.a) / 0.1));
    for (int i = 0; i < slices; ++i) {
      const double za = s.a + (s.b - s.a) * i / slices, zb = s.a + (s.b - s.a) * (i + 1) / slices;
      const auto ca = chords(za), cb = chords(zb);
      // The pieces between the chords: x0 .. first chord, between chords, last chord .. x1.
      double la = x0, lb = x0;
      for (size_t c = 0; c <= ca.size(); ++c) {
        const double ra = c < ca.size() ? ca[c].first : x1, rb = c < cb.size() ? cb[c].first : x1;
        if (ra - la > 1e-6 || rb - lb > 1e-6) {
          // Split along x at the cells and lines of the wider edge: the bed's
          // cloth light and shadow are taken at the vertices.
          const bool top = ra - la >= rb - lb;
          const double wa = top ? la : lb, wb = top ? ra : rb;
          const std::vector<double> cuts = Cuts(wa, wb, cell, xLines);
          for (size_t p = 0; p + 1 < cuts.size(); ++p) {
            const double f0 = (cuts[p] - wa) / (wb - wa), f1 = (cuts[p + 1] - wa) / (wb - wa);
            use((la + lb + (ra - la + rb - lb) * (f0 + f1) / 2) / 2, (za + zb) / 2);
            m.Quad(vertex(la + (ra - la) * f0, za), vertex(la + (ra - la) * f1, za),
                   vertex(lb + (rb - lb) * f1, zb), vertex(lb + (rb - lb) * f0, zb));
          }
        }
        if (c < ca.size()) la = ca[c].second, lb = cb[c].second;
      }
    }
    z = s.b;
  }
  plain(z, z1);
}

void BuildRails(SceneMesh& m, const Dims& k, const std::vector<Circle>& holes) {
  const double in = k.cw, out = k.cw + k.rail, ht = k.ht, apron = k.apron;
  const double X0 = k.W + in, X1 = k.W + out, Z0 = k.L + in, Z1 = k.L + out;
  // Top: the frame between the cushion backs and the outer edge, as four strips,
  // open over the pockets' round backs.
  const Vector3 n{0, 0, 1}, t{1, 0, 0};  // as a flat quad from (x0, z0) along +x, then +z
  const double big = 1e9;
  FlatWithHoles(m, -X1, X1, -Z1, -Z0, ht, holes, big, 0.08f, -X1, -Z1, n, t);
  FlatWithHoles(m, -X1, X1, Z0, Z1, ht, holes, big, 0.08f, -X1, Z0, n, t);
  FlatWithHoles(m, -X1, -X0, -Z0, Z0, ht, holes, big, 0.08f, -X1, -Z0, n, t);
  FlatWithHoles(m, X0, X1, -Z0, Z0, ht, holes, big, 0.08f, X0, -Z0, n, t);
  // The outer faces and the apron below them.
  FlatQuad(m, P(-X1, ht, -Z1), P(X1, ht, -Z1), P(X1, apron, -Z1), P(-X1, apron, -Z1), 0.08f);
  FlatQuad(m, P(-X1, ht, Z1), P(X1, ht, Z1), P(X1, apron, Z1), P(-X1, apron, Z1), 0.08f);
  FlatQuad(m, P(-X1, ht, -Z1), P(-X1, ht, Z1), P(-X1, apron, Z1), P(-X1, apron, -Z1), 0.08f);
  FlatQuad(m, P(X1, ht, -Z1), P(X1, ht, Z1), P(X1, apron, Z1), P(X1, apron, -Z1), 0.08f);
}

// A pocket: the bed hole the ball drops through (the physics' capture circle)
// and the round back that holds it (the physics' hole), which also opens the
// rail top.
struct Pocket {
  Circle capture;
  double hx, hz, top, bed, bottom;
  Circle Back() const { return {hx, hz, top}; }
};

std::vector<Pocket> PocketsOf(const Dims& k) {
  std::vector<Pocket> out;
  if (!k.pockets) return out;
  for (int sx : {-1, 1})
    for (int sz : {-1, 1})
      out.push_back({{sx * (k.W + k.cornerC), sz * (k.L + k.cornerC), k.cornerR},
                     sx * (k.W + k.cornerH),
                     sz * (k.L + k.cornerH),
                     k.cornerTop,
                     k.cornerBed,
                     k.cornerBot});
  for (int sx : {-1, 1})
    out.push_back(
        {{sx * (k.W + k.sideC), 0.0, k.sideR}, sx * (k.W + k.sideH), 0.0, k.sideTop, k.sideBed, k.sideBot});
  return out;
}

// The pocket's liner: from the rail top down to the bed only where the rail is
// (behind the cushion backs; the mouth stays open), from the bed down to the
// pocket's bottom all round; and the bottom.
void BuildPocket(SceneMesh& m, const Dims& k, const Pocket& p, int liner, int bottom) {
  const int segments = 32;
  const double depth = PocketDepth(k);
  auto ring = [&](double r, double h, int i) {
    const double a = 2 * M_PI * i / segments;
    return P(p.hx + r * std::cos(a), h, p.hz + r * std::sin(a));
  };
  m.Use(liner);
  for (int i = 0; i < segments; ++i) {
    const double mid = 2 * M_PI * (i + 0.5) / segments;
    const double mx = std::fabs(p.hx + p.bed * std::cos(mid)), mz = std::fabs(p.hz + p.bed * std::sin(mid));
    if (mx > k.W + k.cw || mz > k.L + k.cw)
      FlatQuad(m, ring(p.bed, 0.0, i), ring(p.bed, 0.0, i + 1), ring(p.top, k.ht, i + 1),
               ring(p.top, k.ht, i), 0.25f, true);
    FlatQuad(m, ring(p.bottom, -depth, i), ring(p.bottom, -depth, i + 1), ring(p.bed, 0.0, i + 1),
             ring(p.bed, 0.0, i), 0.25f, true);
  }
  m.Use(bottom);
  Disc(m, p.hx, p.hz, p.bottom, -depth, segments);
}

// How far from the cushions' noses the bed's shadow reaches (radii).
constexpr double kBedShadowBand = 4.5;

// The bed's shadow (occlusion) map over the bed rectangle |x| <= W + cw,
// |z| <= L + cw: the share of the sky each point of the cloth sees past the
// cushions, cosine weighted. Every cushion is a wall along its nose line, as
// high as the nose there and as the rail top one jaw depth behind it, broken
// at the pocket mouths; under the cushions the cloth lies in their shadow.
Image BedShadowPicture(const Dims& k, int w, int h) {
  struct Wall {
    bool alongZ;        // the long cushions (nose at x = +-W) run along z
    double at, lo, hi;  // the nose line and its extent along the other axis
  };
  std::vector<Wall> walls;
  // Without pockets the cushions meet in the corners and run to the bed's edge.
  const double sideEnd = k.pockets ? k.sm : -(k.L + k.cw), cornerZ = k.pockets ? k.L - k.cm : k.L + k.cw,
               cornerX = k.pockets ? k.W - k.cm : k.W + k.cw;
  for (int s : {-1, 1}) {
    walls.push_back({true, s * k.W, sideEnd, cornerZ});
    if (k.pockets) walls.push_back({true, s * k.W, -cornerZ, -sideEnd});
    walls.push_back({false, s * k.L, -cornerX, cornerX});
  }
  const double X = k.W + k.cw, Z = k.L + k.cw, reach = kBedShadowBand;
  constexpr int kDirections = 48;
  double dx[kDirections], dz[kDirections];
  for (int i = 0; i < kDirections; ++i)
    dx[i] = std::cos(2 * M_PI * (i + 0.5) / kDirections),
    dz[i] = std::sin(2 * M_PI * (i + 0.5) / kDirections);
  // The horizon of a wall seen over a horizontal distance r: the larger of the
  // nose's and the rail top's elevation, as sin^2 of the angle.
  auto horizon = [&](double r) {
    const double n = k.hn * k.hn / (k.hn * k.hn + r * r),
                 t = k.ht * k.ht / (k.ht * k.ht + (r + k.dG) * (r + k.dG));
    return std::max(n, t);
  };
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double px = -X + 2 * X * (x + 0.5) / w, pz = -Z + 2 * Z * (y + 0.5) / h;
      // Beyond a nose line where a cushion stands (not in a pocket's mouth).
      bool under = false;
      for (const Wall& wl : walls) {
        const double across = wl.alongZ ? px : pz, along = wl.alongZ ? pz : px;
        under = under || (across * wl.at > 0 && std::fabs(across) > std::fabs(wl.at) && along >= wl.lo &&
                          along <= wl.hi);
      }
      float open = 1.0f;
      if (under) {
        open = 0.25f;
      } else if (std::fabs(px) > k.W - reach || std::fabs(pz) > k.L - reach) {
        // Cosine-weighted: a direction whose horizon lies at elevation a hides
        // sin^2(a) of its share of the hemisphere.
        double hidden = 0.0;
        for (int i = 0; i < kDirections; ++i) {
          double best = 0.0;
          for (const Wall& wl : walls) {
            const double toward = wl.alongZ ? dx[i] : dz[i], gap = wl.at - (wl.alongZ ? px : pz);
            if (toward * gap <= 0.0) continue;
            const double t = gap / toward;  // the distance along the direction to the nose line
            const double along = (wl.alongZ ? pz : px) + t * (wl.alongZ ? dz[i] : dx[i]);
            if (t > reach * 4 || along < wl.lo || along > wl.hi) continue;
            best = std::max(best, horizon(t));
          }
          hidden += best;
        }
        // Faded out to nothing at the band's inner edge, where the cloth
        // without the map begins.
        const double inside = std::min(k.W - std::fabs(px), k.L - std::fabs(pz));
        const double fade = std::clamp((reach - inside) / (0.4 * reach), 0.0, 1.0);
        open = (float)(1.0 - hidden / kDirections * fade * fade * (3.0 - 2.0 * fade));
      }
      img.Set(x, y, {open, open, open, 1});
    }
  return img;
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
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2.0f);
      // A smooth inlay, lightest in the middle: banded, a mark a few pixels
      // across in the aim view broke into flecks.
      const float sheen = 1.0f - 0.12f * r * r;
      img.Set(x, y, {0.95f * sheen, 0.93f * sheen, 0.86f * sheen + 0.05f * r, 1});
    }
  return img;
}

// The table icon: the table seen from above, its long axis across the
// picture, on a clear ground: the rails in the table's wood round the cloth
// in its own colour, the cushions a shade darker, the pockets where the table
// has them (round backs cut into the rails, as the top mesh has them), the
// sight marks, and the cloth's markings (the baulk line and "D" of a snooker
// table, the baulk line of a pub table, the spots of pool and carom tables).
// The longest table fills the width; smaller ones show smaller, in proportion.
Image TableIcon(const TableMeasurements& m, const Dims& k, Colour woodDark, Colour woodLight) {
  constexpr int kSize = 64, kSub = 4;
  // The largest table (a full-size snooker table with its rails) spans 62 pixels.
  constexpr double kLongestInches = 156.0, kSpan = 62.0;
  const double ipr = TableDesign::InchesPerRadius(m.tableType);
  const double outerZ = k.L + k.cw + k.rail, outerX = k.W + k.cw + k.rail;
  const double lengthInches = 2 * outerZ * ipr;
  // Pixels per radius: a 7-foot table still keeps four fifths of the span.
  const double size = std::clamp(0.55 + 0.45 * lengthInches / kLongestInches, 0.55, 1.0);
  const double ppr = kSpan * size / (2 * outerZ);
  const double corner = std::clamp(m.outerCornerRadius / ipr, 0.0, k.rail);
  const Colour cloth{m.feltColor[0], m.feltColor[1], m.feltColor[2], 1};
  const Colour cushion{cloth.r * 0.72f, cloth.g * 0.72f, cloth.b * 0.72f, 1};
  const Colour line{0.92f, 0.92f, 0.88f, 1}, hole{0.03f, 0.03f, 0.03f, 1}, pearl{0.95f, 0.93f, 0.85f, 1};
  // The pockets' round backs, drawn a little larger than life so that they
  // read at this size.
  struct Round {
    double z, x, r;
  };
  std::vector<Round> pockets;
  if (k.pockets) {
    const double minR = 1.0 / ppr;
    for (int sz : {-1, 1})
      for (int sx : {-1, 1}) pockets.push_back({sz * (k.L + k.cornerH), sx * (k.W + k.cornerH), k.cornerTop});
    for (int sx : {-1, 1}) pockets.push_back({0.0, sx * (k.W + k.sideH), k.sideTop});
    for (Round& p : pockets) p.r = std::max(p.r * 1.5, minR);
  }
  // Sight marks on the rails' middles: 3 between pockets on each long rail
  // half, 3 on each end rail; none on a snooker table.
  std::vector<Round> marks;
  const double railMid = k.cw + k.rail * 0.5, markR = std::max(0.35 / ppr, 0.3);
  for (int i = 1; i < 8 && m.tableType != TABLE_SNOOKER; ++i) {
    if (i == 4) continue;
    for (int sx : {-1, 1}) marks.push_back({-k.L + 2 * k.L * i / 8.0, sx * (k.W + railMid), markR});
  }
  for (int i = 1; i < 4 && m.tableType != TABLE_SNOOKER; ++i)
    for (int sz : {-1, 1}) marks.push_back({sz * (k.L + railMid), -k.W + 2 * k.W * i / 4.0, markR});
  const double lineW = 0.45 / ppr;
  const bool snooker = m.tableType == TABLE_SNOOKER, pub = m.tableType == TABLE_POOL_PUB;
  const double baulk = snooker ? -k.L + 29.0 / ipr : -k.L + 2 * k.L / 5;  // a pub table's at a fifth
  const double dRadius = 11.5 / ipr;
  std::vector<Round> spots;
  if (m.tableType == TABLE_BILLIARDS) {
    for (double z : {-k.L / 2, 0.0, k.L / 2}) spots.push_back({z, 0.0, 0.8 / ppr});
  } else if (!snooker && !pub) {
    spots.push_back({k.L / 2, 0.0, 0.8 / ppr});
  }
  // The colour at a table point (z along, x across) or none (alpha 0).
  auto at = [&](double z, double x) -> Colour {
    const double az = std::fabs(z), ax = std::fabs(x);
    if (az > outerZ || ax > outerX) return {0, 0, 0, 0};
    const double cz = az - (outerZ - corner), cx = ax - (outerX - corner);
    if (cz > 0 && cx > 0 && cz * cz + cx * cx > corner * corner) return {0, 0, 0, 0};
    for (const Round& p : pockets)
      if ((z - p.z) * (z - p.z) + (x - p.x) * (x - p.x) < p.r * p.r) return hole;
    if (az > k.L + k.cw || ax > k.W + k.cw) {
      for (const Round& mk : marks)
        if ((z - mk.z) * (z - mk.z) + (x - mk.x) * (x - mk.x) < mk.r * mk.r) return pearl;
      // Grain along the rail.
      const double along = az > k.L + k.cw && ax <= k.W + k.cw ? x : z;
      const float t = 0.5f + 0.2f * (float)std::sin(along * ppr * 1.3 + 3.0 * std::sin(along * ppr * 0.23));
      return {woodDark.r + (woodLight.r - woodDark.r) * t, woodDark.g + (woodLight.g - woodDark.g) * t,
              woodDark.b + (woodLight.b - woodDark.b) * t, 1};
    }
    if (az > k.L || ax > k.W) return cushion;
    for (const Round& sp : spots)
      if ((z - sp.z) * (z - sp.z) + (x - sp.x) * (x - sp.x) < sp.r * sp.r) return line;
    if ((snooker || pub) && std::fabs(z - baulk) < lineW / 2) return line;
    if (snooker && z < baulk) {
      const double r = std::hypot(z - baulk, x);
      if (std::fabs(r - dRadius) < lineW / 2) return line;
    }
    // A soft pool of light in the middle of the cloth.
    const float light = (float)(1.06 - 0.12 * std::min(1.0, (z * z) / (k.L * k.L) + (x * x) / (k.W * k.W)));
    return {cloth.r * light, cloth.g * light, cloth.b * light, 1};
  };
  Image img(kSize, kSize, {0, 0, 0, 0});
  const double cxp = kSize / 2.0, cyp = kSize / 2.0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float r = 0, g = 0, b = 0, a = 0, shadow = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const double px = x + (sx + 0.5) / kSub, py = y + (sy + 0.5) / kSub;
          const Colour c = at((px - cxp) / ppr, (py - cyp) / ppr);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
          // The table's shadow on the ground, a pixel down and right.
          shadow += at((px - 1.2 - cxp) / ppr, (py - 1.6 - cyp) / ppr).a;
        }
      const float n = kSub * kSub;
      a /= n, shadow = shadow / n * 0.45f;
      if (a > 0) {
        r /= a * n, g /= a * n, b /= a * n;
      }
      // The table over its shadow.
      const float outA = a + shadow * (1 - a);
      if (outA <= 0) continue;
      img.Set(x, y, {r * a / outA, g * a / outA, b * a / outA, outA});
    }
  return img;
}

}  // namespace

bool WriteTable(const std::string& dir, const TableMeasurements& m, const TablePhysicsData (&variants)[4]) {
  sceneart::SceneStore store;
  BuildTable(m, variants, &store);
  return store.Write(dir, "tablemesh");
}

void BuildTable(const TableMeasurements& m, const TablePhysicsData (&variants)[4],
                sceneart::SceneStore* store) {
  // Meshes are stored in inches: the scene scales them by the ball model scale
  // (ball radii per inch) of the table's balls.
  const float inches = m.ballType == "BALL_SNOOKER"     ? 1.0f / 0.96761906f
                       : m.ballType == "BALL_BILLIARDS" ? 1.0f / 0.82644624f
                       : m.ballType == "BALL_PUB"       ? 1.0f
                                                        : 1.0f / 0.8888889f;
  const std::string name = m.name;
  const int seed = (int)std::hash<std::string>{}(name)&0xFFFF;
  // Pictures shared by the table's meshes.
  // The cloth is grey (the scene tints it with the felt colour): its picture
  // is the alpha of its relief map, which its materials name for their
  // colour too, so a pixel of cloth reads one texture for both.
  const Image cloth = ClothPicture(128, seed);
  Image clothNormal = sceneart::NormalMap(cloth, 2.0f);
  for (int y = 0; y < cloth.h; ++y)
    for (int x = 0; x < cloth.w; ++x) {
      Colour c = clothNormal.Get(x, y);
      c.a = cloth.Get(x, y).r;
      clothNormal.Set(x, y, c);
    }
  store->Picture("ClothNormal.tga", clothNormal);
  store->Picture("ClothDetail.tga", ClothPicture(64, seed + 3));
  const bool dark = m.tableType == TABLE_SNOOKER || m.tableType == TABLE_BILLIARDS;
  const Colour woodDark = dark ? Colour{0.16f, 0.07f, 0.03f} : Colour{0.30f, 0.14f, 0.06f};
  const Colour woodLight = dark ? Colour{0.32f, 0.16f, 0.07f} : Colour{0.58f, 0.33f, 0.15f};
  const Image wood = WoodPicture(128, 256, woodDark, woodLight, seed);
  store->Picture("Wood.tga", wood);
  store->Picture("WoodNormal.tga", sceneart::NormalMap(wood, 1.0f));
  store->Picture("Leather.tga", LeatherPicture(64, seed));
  store->Picture("Pearl.tga", PearlPicture(32));
  // Flat: the dot is lit as the smooth inlay it is, not through the normal
  // map the rails left bound (their wood grain broke it into blobs).
  store->Picture("PearlNormal.tga", sceneart::NormalMap(PearlPicture(32), 0.0f));
  Image black(4, 4, {0.01f, 0.01f, 0.01f, 1});
  store->Picture("Hole.tga", black);
  Image bodyLight(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float t = 0.35f + 0.65f * (1.0f - y / 63.0f);
      bodyLight.Set(x, y, {t, t, t, 1});
    }
  store->Picture("BodyLight.tga", bodyLight);

  for (int v = 0; v < 4; ++v) {
    if (m.tableType == TABLE_BILLIARDS && v != 1) continue;
    const Dims k = DimsOf(variants[v], m.tableType);
    SceneMesh top(7);
    const int bumper = top.AddMaterial("Rail_Bumper", {1, 1, 1}, "ClothNormal.tga", "", "ClothNormal.tga", "",
                                       "ClothDetail.tga");
    const int rails =
        top.AddMaterial("Rails", {1, 1, 1}, "Wood.tga", "", "WoodNormal.tga", "", "", "Wood.tga");
    const int liner = top.AddMaterial("Pocket_Cylinder", {1, 1, 1}, "Leather.tga");
    const int holes = top.AddMaterial("PocketHoles", {1, 1, 1}, "Hole.tga");
    top.Use(bumper);
    BuildCushions(top, k);
    const std::vector<Pocket> pockets = PocketsOf(k);
    std::vector<Circle> backs, captures;
    for (const Pocket& p : pockets) backs.push_back(p.Back()), captures.push_back(p.capture);
    top.Use(rails);
    BuildRails(top, k, backs);
    for (const Pocket& p : pockets) BuildPocket(top, k, p, liner, holes);
    const std::string topName = name + "_TableTop_" + kVariantNames[v] + ".dae";
    store->Mesh(topName, std::move(top), false, 0x10, inches);

    // The bed carries its shadow map in a second coordinate set over the whole
    // bed (vertex type 8, flagged iridescent: an occlusion-mapped bump mesh).
    // Only the band along the cushions where the shadow lies has the map: the
    // open cloth inside it, most of what the player sees, reads no more
    // textures than before.
    SceneMesh bed(8);
    const int felt = bed.AddMaterial("Table_Bed", {1, 1, 1}, "ClothNormal.tga", "", "ClothNormal.tga", "",
                                     "ClothDetail.tga");
    const int edge = bed.AddMaterial("Table_Bed_Edge", {1, 1, 1}, "ClothNormal.tga", "", "ClothNormal.tga",
                                     "", "ClothDetail.tga");
    const std::string shadowName = std::string("BedShadow_") + kVariantNames[v] + ".tga";
    bed.SetTexture(edge, GE_SLOT_IRIDESCENCE, shadowName);
    store->Picture(shadowName, BedShadowPicture(k, 128, 256));
    // The bed and its shelf under the cushions, open over the pockets' bed
    // holes, in cells of 8 radii: the cloth's light is summed at the vertices,
    // and fewer, larger triangles cost the rasteriser far less.
    const double X = k.W + k.cw, Z = k.L + k.cw, band = kBedShadowBand;
    const std::vector<double> xLines{-(k.W - band), k.W - band}, zLines{-(k.L - band), k.L - band};
    FlatWithHoles(bed, -X, X, -Z, Z, 0.0, captures, 8.0, 0.25f, 0.0, 0.0, {0, 0, -1}, {1, 0, 0}, xLines,
                  zLines, [&](double x, double z) {
                    return std::fabs(x) < k.W - band && std::fabs(z) < k.L - band ? felt : edge;
                  });
    for (SceneVertex& sv : bed.Vertices()) {
      sv.u1 = (float)((sv.p.x + X) / (2 * X));
      sv.v1 = (float)((sv.p.y + Z) / (2 * Z));
    }
    const std::string bedName = name + "_TableBed_" + kVariantNames[v] + ".dae";
    // Flags: second coordinate set (bit 3), specular (bit 4), occlusion map (bit 6).
    store->Mesh(bedName, std::move(bed), false, 0x58, inches);

    if (v == 1 || (m.tableType != TABLE_BILLIARDS && v == 0)) {
      if (v == 1 || m.tableType == TABLE_BILLIARDS) {
        // The body: apron skirt, cabinet and legs to the floor, light-mapped.
        SceneMesh body(4);
        const int wd = body.AddMaterial("Body", {1, 1, 1}, "Wood.tga", "BodyLight.tga");
        body.Use(wd);
        const double X1 = k.W + k.cw + k.rail, Z1 = k.L + k.cw + k.rail;
        const double floor = -k.legDepth;
        const double cabinet = k.apron - 3.0;
        Box(body, -X1 + 0.6, X1 - 0.6, cabinet, k.apron, -Z1 + 0.6, Z1 - 0.6, 0.08f);
        const double leg = 3.2;
        for (int sx : {-1, 1})
          for (int sz : {-1, 0, 1}) {
            if (sz == 0 && m.tableType != TABLE_SNOOKER) continue;
            const double cx = sx * (X1 - 3.5), cz = sz * (Z1 - 4.0);
            Box(body, cx - leg / 2, cx + leg / 2, floor, cabinet, cz - leg / 2, cz + leg / 2, 0.08f);
            Box(body, cx - leg / 2 - 0.6, cx + leg / 2 + 0.6, floor, floor + 1.2, cz - leg / 2 - 0.6,
                cz + leg / 2 + 0.6, 0.08f);
          }
        // Light map coordinates follow the height: darker towards the floor.
        for (SceneVertex& sv : body.Vertices()) {
          sv.u1 = 0.5f;
          sv.v1 = std::clamp((float)((1.0f - sv.p.z - floor) / (k.apron - floor)), 0.0f, 1.0f) * -1.0f + 1.0f;
        }
        store->Mesh(name + "_TableBottom.dae", std::move(body), false, 0, inches);
      }
    }
  }
  // The sight mark: a small inlaid pearl dot. A snooker table's rails carry
  // none: without a marker mesh in its archive none is drawn.
  if (m.tableType != TABLE_SNOOKER) {
    SceneMesh dot(0);
    dot.AddMaterial("Sight", {1, 1, 1}, "Pearl.tga", "", "PearlNormal.tga");
    dot.Use(0);
    Disc(dot, 0, 0, 0.45, 0.0, 16);
    store->Mesh("TableDot.dae", std::move(dot), false, 0, inches);
  }

  const Image icon = TableIcon(m, DimsOf(variants[1], m.tableType), woodDark, woodLight);
  store->Picture(name + "_Table_Icon.tga", icon);
}

}  // namespace tableart
