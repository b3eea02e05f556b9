/*
 * Models the stick as a truncated cone and compares it with the balls and a list of triangles, in
 * units where a ball's radius is 1 and y points down. Intersects poses the stick from the game's
 * stroke, then tests each ball and face for contact. AdjustButtAngle instead lays the stick level
 * behind the cue ball and takes the largest angle that any ball, face or bed triangle demands.
 * Both start by taking the stick's dimensions and use side flags to skip faces away from the
 * stick, so Build must have filled the list before rails can count.
 */
#include "match/cues/CueIntersect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/cues/CueManager.h"
#include "match/cues/CueStick.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "physics/table/TableData.h"

CueIntersect* g_CueIntersect = nullptr;

namespace {

constexpr double kHalfPi = 1.570796326795;
// Slightly less than kHalfPi, so a butt angle clamped to it still has a positive cosine and the
// stick keeps a horizontal direction.
constexpr double kMaxAngle = 1.57079632675;

struct FaceEntry {
  CueFace face;
  uint8_t flags;
};
std::vector<FaceEntry>& Faces() {
  static std::vector<FaceEntry> faces;
  return faces;
}

inline double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void Cross(const double a[3], const double b[3], double out[3]) {
  // The result is gathered in r first, so out may be the same array as a or b.
  const double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  out[0] = r[0], out[1] = r[1], out[2] = r[2];
}
inline void Normalise(double v[3]) {
  const double l = std::sqrt(Dot(v, v));
  // A zero vector is left as it is instead of being divided by zero; a triangle without area
  // therefore keeps a zero normal.
  if (l > 0.0) v[0] /= l, v[1] /= l, v[2] /= l;
}
// Squared distance from q to the segment a-b.
double SegmentDistance2(const double q[3], const double a[3], const double b[3]) {
  const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
               aq[3] = {q[0] - a[0], q[1] - a[1], q[2] - a[2]};
  const double l2 = Dot(ab, ab);
  // t is the place of the nearest point along the segment, 0 at a and 1 at b. A segment without
  // length uses a, and the clamp below makes points beyond an end measure to that end.
  double t = l2 > 0.0 ? Dot(aq, ab) / l2 : 0.0;
  t = std::max(0.0, std::min(1.0, t));
  const double d[3] = {aq[0] - t * ab[0], aq[1] - t * ab[1], aq[2] - t * ab[2]};
  return Dot(d, d);
}

// Collects one bit per region that a corner lies in: 1 and 2 beyond the two ends, 4 and 8 for the
// halves of the x >= 0 side, 16 and 32 for the other side. With a tableLength of 50, corners at z
// = 60 and at x = 10, z = 20 give 1 | 4 = 5. The bits must keep the meaning they have in
// StickSideFlags, since the two are ANDed.
uint8_t FaceSideFlags(const CueFace& f) {
  const double wt = g_TableData.tableWidth, lt = g_TableData.tableLength;
  uint8_t flags = 0;
  for (const auto& v : f.p) {
    const double x = v[0], z = v[2];
    if (z > lt) flags |= 1;
    if (z < -lt) flags |= 2;
    if (x >= 0.0) {
      if (z >= 0.0 && z <= lt) flags |= 4;
      if (z >= -lt && z < 0.0) flags |= 8;
    } else {
      if (z >= 0.0 && z <= lt) flags |= 16;
      if (z >= -lt && z < 0.0) flags |= 32;
    }
  }
  (void)wt;
  return flags;
}

}  // namespace

CueIntersect::CueIntersect(const void* tableGeometry) : m_table(tableGeometry) {}

void CueIntersect::Build(const CueFace* faces, int count) {
  std::vector<FaceEntry>& list = Faces();
  list.clear();
  // Reserves in whole hundreds, so 250 faces reserve 300 places.
  list.reserve((size_t)((count + 99) / 100 * 100));
  for (int i = 0; i < count; ++i) {
    FaceEntry e{faces[i], 0};
    // A zero normal asks for one worked out from the corners; its direction then follows their
    // winding order. A normal that was given is merely scaled to unit length.
    if (Dot(e.face.normal, e.face.normal) <= 0.0) {
      const double u[3] = {e.face.p[1][0] - e.face.p[0][0], e.face.p[1][1] - e.face.p[0][1],
                           e.face.p[1][2] - e.face.p[0][2]};
      const double v[3] = {e.face.p[2][0] - e.face.p[0][0], e.face.p[2][1] - e.face.p[0][1],
                           e.face.p[2][2] - e.face.p[0][2]};
      Cross(u, v, e.face.normal);
    }
    Normalise(e.face.normal);
    e.flags = FaceSideFlags(e.face);
    list.push_back(e);
  }
}

void CueIntersect::Release() {
  Faces().clear();
  Faces().shrink_to_fit();
}

int CueIntersect::FaceCount() { return (int)Faces().size(); }
// The index is not checked: it must lie between 0 and FaceCount() - 1.
uint8_t CueIntersect::FaceFlags(int face) { return Faces()[(size_t)face].flags; }

// Looks at two points on the aim line, the tip end and a point 2 beyond the butt end. With
// tableWidth 25, sx = 20, dx = 1, e = 1 and length 58 they lie at x = 21 and x = 81; the second is
// outside and gives 4 | 8 = 12, both halves of that side. When both points are over the table the
// result is 0, and the callers then skip every listed face.
uint8_t CueIntersect::StickSideFlags(double dx, double dz, double sx, double sz, double e, double length) {
  const double wt = g_TableData.tableWidth, lt = g_TableData.tableLength;
  uint8_t flags = 0;
  for (const double dist : {e, e + length + 2.0}) {
    const double x = sx + dx * dist, z = sz + dz * dist;
    if (z > lt) flags |= 1;
    if (z < -lt) flags |= 2;
    if (x > wt) flags |= 4 | 8;
    if (x < -wt) flags |= 16 | 32;
  }
  return flags;
}

// A stick given through SetStick goes before the manager's current one. The dimensions are read
// again on each call, so a change of stick takes effect at the next test.
bool CueIntersect::TakeStick() {
  m_stick = m_fixedStick;
  if (m_stick == nullptr && g_CueManager != nullptr) m_stick = g_CueManager->GetCurrentStick();
  if (m_stick == nullptr) return false;
  m_L = double(m_stick->buttLength) + m_stick->shaftLength;
  // The radius grows linearly from m_w at the tip to m_rb at the butt, and m_apex is where that
  // line reaches zero, measured from the tip. With m_w = 0.2, m_rb = 0.6 and m_L = 50 it is -0.2 *
  // 50 / 0.4 = -25. m_c2 is the squared cosine of the cone's half angle.
  m_invL = m_L > 0.0 ? 1.0 / m_L : 0.0;
  m_w = m_stick->tipHalfWidth;
  m_rb = m_stick->buttRadius;
  // A stick as thick at the butt as at the tip is a cylinder: its apex is far away.
  m_apex = m_rb - m_w > 1e-9 ? -m_w * m_L / (m_rb - m_w) : -1e9;
  m_c2 = m_apex * m_apex / (m_apex * m_apex + m_w * m_w);
  return m_L > 0.0;
}

// Sets the stick's axis m_A from tip to butt, two directions across it and the tip point m_P.
// Without a usable stick or a game it returns early and the previous pose remains.
void CueIntersect::SetStickPose(bool pivot) {
  if (!TakeStick() || g_Game == nullptr) return;
  const GameStroke& s = g_Game->h_Stroke;
  const double* cb = g_BallStates[0].d_loc;
  if (pivot) {
    const float* ax = m_stick->stickAxis;  // drawing axes (x, z, -y)
    m_A[0] = ax[0], m_A[1] = -ax[2], m_A[2] = ax[1];
  } else {
    double h[3] = {s.aim[0], 0.0, s.aim[2]};
    Normalise(h);
    m_A[0] = h[0] * std::cos(s.buttAngle);
    m_A[2] = h[2] * std::cos(s.buttAngle);
    // y points down, so a raised butt needs a negative y component.
    m_A[1] = -std::sin(s.buttAngle);
  }
  Normalise(m_A);
  // m_V is the downward direction with its part along the stick removed, and m_W is perpendicular
  // to both. Tip offsets measured along them do not slide the tip along the stick.
  m_V[0] = -m_A[1] * m_A[0], m_V[1] = 1.0 - m_A[1] * m_A[1], m_V[2] = -m_A[1] * m_A[2];
  Cross(m_V, m_A, m_W);
  for (int j = 0; j < 3; ++j)
    m_P[j] = cb[j] + m_A[j] * s.stickDistance + m_V[j] * s.englishY - m_W[j] * s.englishX;
  const double pw = Dot(m_P, m_W), pv = Dot(m_P, m_V), pa = Dot(m_P, m_A);
  // Bounds of the stick on the three axes, using the butt radius for the full length. They serve
  // as a cheap rejection before the exact tests.
  m_box[0][0] = pw - m_rb, m_box[0][1] = pw + m_rb;
  m_box[1][0] = pv - m_rb, m_box[1][1] = pv + m_rb;
  m_box[2][0] = pa, m_box[2][1] = pa + m_L;  // A is a unit vector
  m_sideFlags = StickSideFlags(s.aim[0], s.aim[2], cb[0], cb[2], s.stickDistance, m_L);
}

// Reduces the test to the plane through the stick's axis and the ball's centre, where the stick is
// a trapezoid and the ball touches when its centre is less than 1 from the outline.
bool CueIntersect::BallTouches(const double b[3]) {
  const double* axes[3] = {m_W, m_V, m_A};
  for (int k = 0; k < 3; ++k) {
    const double c = Dot(b, axes[k]);
    if (c < m_box[k][0] - 1.0 || c > m_box[k][1] + 1.0) return false;
  }
  const double Q[3] = {b[0] - m_P[0], b[1] - m_P[1], b[2] - m_P[2]};
  const double qa = Dot(Q, m_A);
  double R[3] = {Q[0] - qa * m_A[0], Q[1] - qa * m_A[1], Q[2] - qa * m_A[2]};
  // A centre on the axis has no radial direction of its own; the cone is round, so any direction
  // across it gives the same outline.
  if (Dot(R, R) < 1e-18) R[0] = m_W[0], R[1] = m_W[1], R[2] = m_W[2];
  Normalise(R);
  double c[4][3];
  for (int j = 0; j < 3; ++j) {
    c[0][j] = m_P[j] - m_w * R[j];
    c[1][j] = m_P[j] + m_w * R[j];
    c[2][j] = m_P[j] + m_rb * R[j] + m_L * m_A[j];
    c[3][j] = m_P[j] - m_rb * R[j] + m_L * m_A[j];
  }
  // Tip side, one long side, butt side, the other long side.
  for (int k = 0; k < 4; ++k)
    if (SegmentDistance2(b, c[k], c[(k + 1) % 4]) < 1.0) {
      // Measured from the tip to the ball's surface: a centre 5 away from the tip gives 4.
      m_nearest = std::min(m_nearest, std::sqrt(Dot(Q, Q)) - 1.0);
      return true;
    }
  return false;
}

// Points on the cone satisfy (q.axis)^2 = m_c2 * |q|^2 with the apex as origin. Putting q = a + t
// * D into this gives A2*t^2 + 2*B*t + C = 0, whose roots are where the edge's line meets the
// surface. Both ends must be in the polygon frame, where the axis is (s, 0, d) and D has no part
// along the normal.
bool CueIntersect::EdgeCrossesCone(const double a[3], const double b[3], double s, double d) const {
  const double D[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double ah[3] = {s, 0.0, d};
  const double aA = Dot(a, ah);
  const double A2 = m_c2 * Dot(D, D) - s * s * D[0] * D[0];
  const double B = m_c2 * Dot(a, D) - s * D[0] * aA;
  const double C = m_c2 * Dot(a, a) - aA * aA;
  if (std::fabs(A2) < 1e-15) return false;
  const double disc = B * B - A2 * C;
  if (disc < 0.0) return false;
  const double root = std::sqrt(disc);
  for (const double t : {(-B + root) / A2, (-B - root) / A2}) {
    if (t < 0.0 || t > 1.0) continue;
    // Only the stick's own stretch of the cone, between tip and butt end.
    const double q[3] = {a[0] + t * D[0], a[1] + t * D[1], a[2] + t * D[2]};
    // Distance from the apex, so the tip lies at -m_apex and the butt at m_L - m_apex: 25 and 75
    // for an apex of -25 and a length of 50. The check also drops the mirrored half of the cone,
    // where this value is negative.
    const double along = Dot(q, ah);
    if (along >= -m_apex - 1e-9 && along <= m_L - m_apex + 1e-9) return true;
  }
  return false;
}

// Cuts a convex polygon, keeping the part where n.x >= d, and returns the new corner count, 0 when
// nothing remains. in and out must be different arrays.
int CueIntersect::Clip(const double (*in)[3], int n, const Plane& pl, double (*out)[3]) {
  int m = 0;
  // One pass can write two corners, so the loop stops while two places are still free.
  for (int i = 0; i < n && m < kMaxPoints - 1; ++i) {
    const double* a = in[i];
    const double* b = in[(i + 1) % n];
    const double da = Dot(pl.n, a) - pl.d, db = Dot(pl.n, b) - pl.d;
    if (da >= 0.0) out[m][0] = a[0], out[m][1] = a[1], out[m][2] = a[2], ++m;
    if ((da >= 0.0) != (db >= 0.0)) {
      // The signs differ here, so the divisor cannot be zero. Distances of 3 and -1 put the cut at
      // t = 0.75.
      const double t = da / (da - db);
      for (int j = 0; j < 3; ++j) out[m][j] = a[j] + t * (b[j] - a[j]);
      ++m;
    }
  }
  return m;
}

bool CueIntersect::PolygonTouches(const double (*pts)[3], int n, const double N[3]) {
  const double* axes[3] = {m_W, m_V, m_A};
  for (int k = 0; k < 3; ++k) {
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < n; ++i) {
      const double c = Dot(pts[i], axes[k]);
      lo = std::min(lo, c), hi = std::max(hi, c);
    }
    if (hi < m_box[k][0] || lo > m_box[k][1]) return false;
  }
  // d and s are the cosine and sine of the angle between axis and normal, f the distance from the
  // tip to the polygon's plane along the normal. The plane is rejected when it lies outside the
  // stretch covered by the tip and butt discs; for a negative d the same test runs with the normal
  // reversed.
  const double d = Dot(m_A, N), s = std::sqrt(std::max(0.0, 1.0 - d * d));
  const double p0[3] = {pts[0][0] - m_P[0], pts[0][1] - m_P[1], pts[0][2] - m_P[2]};
  const double f = Dot(N, p0);
  if (d >= 0.0) {
    if (f < -m_w * s || f > d * m_L + s * m_rb) return false;
  } else if (-m_w * s > -f || s * m_rb - d * m_L < -f) {
    return false;
  }
  // Polygon frame at the cone's apex.
  for (int j = 0; j < 3; ++j) m_origin[j] = m_P[j] + m_apex * m_A[j], m_N[j] = N[j];
  for (int j = 0; j < 3; ++j) m_U[j] = m_A[j] - d * N[j];
  // A stick square to the plane has no direction within it, so one is made from a coordinate axis
  // that is not close to the normal.
  if (Dot(m_U, m_U) < 1e-18) {
    const double any[3] = {std::fabs(N[0]) < 0.9 ? 1.0 : 0.0, std::fabs(N[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    Cross(N, any, m_U);
  }
  Normalise(m_U);
  Cross(N, m_U, m_U2);
  auto toFrame = [&](const double q[3], double out[3]) {
    const double r[3] = {q[0] - m_origin[0], q[1] - m_origin[1], q[2] - m_origin[2]};
    out[0] = Dot(r, m_U), out[1] = Dot(r, m_U2), out[2] = Dot(r, m_N);
  };

  if (std::fabs(d) >= 0.0001) {
    double buf1[kMaxPoints][3], buf2[kMaxPoints][3];
    const double pa = Dot(m_A, m_P);
    const Plane nearPlane{{m_A[0], m_A[1], m_A[2]}, pa};
    const Plane farPlane{{-m_A[0], -m_A[1], -m_A[2]}, -(pa + m_L)};
    // Cuts away what lies before the tip or behind the butt, so that the endless axis line cannot
    // hit parts the stick does not reach.
    int m = Clip(pts, n, nearPlane, buf1);
    if (m < 3) return false;
    m = Clip(buf1, m, farPlane, buf2);
    if (m < 3) return false;
    // Distance along the axis to the plane; f = 3 and d = 0.5 give 6. X is inside the convex
    // polygon unless it is left of some edges and right of others.
    const double t0 = f / d;
    const double X[3] = {m_P[0] + t0 * m_A[0], m_P[1] + t0 * m_A[1], m_P[2] + t0 * m_A[2]};
    int positive = 0, negative = 0;
    for (int i = 0; i < m; ++i) {
      const double* a = buf2[i];
      const double* b = buf2[(i + 1) % m];
      const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                   x[3] = {X[0] - b[0], X[1] - b[1], X[2] - b[2]};
      double c[3];
      Cross(e, x, c);
      const double side = Dot(c, N);
      if (side > 0.0) ++positive;
      if (side < 0.0) ++negative;
    }
    if (positive == 0 || negative == 0) {
      m_nearest = std::min(m_nearest, t0);
      return true;
    }
    // The axis misses the polygon: the stick's surface may still cross one of its edges.
    for (int i = 0; i < m; ++i) {
      double a[3], b[3];
      toFrame(buf2[i], a);
      toFrame(buf2[(i + 1) % m], b);
      if (EdgeCrossesCone(a, b, s, d)) {
        m_nearest = std::min(m_nearest, t0);
        return true;
      }
    }
    return false;
  }
  // The stick is almost parallel to the plane, where f / d would be huge or undefined. The axis is
  // treated as exactly parallel and the edges alone decide; m_nearest is not changed.
  for (int i = 0; i < n; ++i) {
    double a[3], b[3];
    toFrame(pts[(i + n - 1) % n], a);
    toFrame(pts[i], b);
    if (EdgeCrossesCone(a, b, 1.0, 0.0)) return true;
  }
  return false;
}

// With stop set, the first contact ends the search, so NearestHit covers just what was tested
// until then. Without a recorded contact it stays at 50.
bool CueIntersect::Intersects(bool pivot, bool stop) {
  m_hit = false;
  m_nearest = 50.0;
  SetStickPose(pivot);
  if (m_stick == nullptr || g_Game == nullptr) return false;
  // The game's balls only: the slot after them is the ghost ball.
  const int count = std::min(g_Game->h_BallCount, kBallDisplayCount);
  for (int i = 1; i < count; ++i) {
    if (g_BallStates[i].d_status == BALL_OFF_TABLE) continue;
    if (BallTouches(g_BallStates[i].d_loc)) {
      m_hit = true;
      if (stop) return true;
    }
  }
  for (const FaceEntry& e : Faces()) {
    if ((e.flags & m_sideFlags) == 0) continue;
    if (PolygonTouches(e.face.p, 3, e.face.normal)) {
      m_hit = true;
      if (stop) return true;
    }
  }
  return m_hit;
}

double CueIntersect::MiscueFreeTipOffset(const BDEStickSpec& spec) {
  // A record without a limit (never filled) sets none.
  if (!(spec.miscue_limit > 0.0f)) return 1.0;
  // A limit at or below the margin leaves no usable offset and gives 0. For q = 0.5, half_width
  // 0.1 and radius 0.4 the meeting point is 0.25, so a round tip gets the edge value 0.6 and a
  // flat one the dome value 0.7.
  const double q = double(spec.miscue_limit) - kMiscueMargin;
  if (!(q > 0.0)) return 0.0;
  const double w = spec.half_width, r = spec.radius;
  // The contact offset grows with the tip offset m: on the dome m / (r + 1),
  // at the edge m - w; the two meet at a contact of w / r (a round tip takes
  // the dome below that, a flat tip the edge). Without rounding the meeting
  // point lies at infinity.
  const double meet = r > 0.0 ? w / r : HUGE_VAL;
  const bool round = spec.index != 0;
  const double dome = q * (r + 1.0), edge = q + w;
  if (round) return q < meet ? dome : edge;
  return q <= meet ? edge : dome;
}

void CueIntersect::SetupForAim(double x0, double y0, double c, double dz, double e) {
  m_y0 = y0;
  // The tip may go up as far as the miscue-free circle at this side offset,
  // never below where the player put it.
  const double room = m_tipLimit * m_tipLimit - x0 * x0;
  m_yFloor = std::min(y0, room > 0.0 ? -std::sqrt(room) : y0);
  m_extra = e + 0.01;
  // Depth of the contact point on the unit ball: x0 = 0.6 and y0 = 0 give 0.8. m_C below is that
  // point in table coordinates, which relies on (c, dz) being a unit vector.
  m_h = std::sqrt(std::max(0.0, 1.0 - x0 * x0 - y0 * y0));
  const double* cb = m_ball;
  m_C[0] = cb[0] + m_h * c - x0 * dz;
  m_C[1] = cb[1] + y0;
  m_C[2] = cb[2] + m_h * dz + x0 * c;
  double n1[3] = {c, 0.0, dz}, n3[3] = {dz, 0.0, -c};
  Normalise(n1);
  Normalise(n3);
  // Four upright planes enclose the strip under and over the level stick: from the contact to
  // beyond the butt, and a butt radius to each side. Height is left open because it is what the
  // angle has to overcome.
  m_planes[0] = {{n1[0], n1[1], n1[2]}, Dot(n1, m_C)};
  m_planes[1] = {{-n1[0], -n1[1], -n1[2]}, -Dot(n1, m_C) - m_L - m_extra};
  m_planes[2] = {{n3[0], n3[1], n3[2]}, Dot(n3, m_C) - m_rb};
  m_planes[3] = {{-n3[0], -n3[1], -n3[2]}, -Dot(n3, m_C) - m_rb};
  m_sideFlags = StickSideFlags(c, dz, m_C[0], m_C[2], e, m_L);
}

double CueIntersect::BallAngle(const double B[3], double* proposal) const {
  const double* n1 = m_planes[0].n;
  const double bc[3] = {B[0] - m_C[0], B[1] - m_C[1], B[2] - m_C[2]};
  const double s = Dot(bc, n1);
  if (s < 0.0) return 0.0;
  const double len = m_L + m_extra;
  const double end[3] = {m_C[0] + len * n1[0], m_C[1] + len * n1[1], m_C[2] + len * n1[2]};
  const double q = SegmentDistance2(B, m_C, end);
  const double r = s >= m_L ? m_rb : m_w + (m_rb - m_w) * s * m_invL;
  // For a ball level with the cue ball, q includes m_y0 squared, which is added back here. F is
  // then the squared height the axis needs over the ball's centre. With y0 = 0, r = 0.24, s = 5
  // and the ball straight behind, G is 1.3, H is 6 and the angle asin(1.3 / 6), about 0.22.
  const double F = (r + 1.0 + 0.06) * (r + 1.0 + 0.06) - q + m_y0 * m_y0;
  if (F <= 0.0) return 0.0;
  double G = std::sqrt(F) + m_y0;
  const double H = m_h + s;
  if (!m_keep && H > 0.0 && G / H > 0.0) {
    // A higher tip is proposed when the sine exceeds 0.5, fading out at half the stick's length. G
    // / H = 0.9 at a quarter of the length gives a raise of 0.4 * 0.5 = 0.2. The min below keeps G
    // from growing when the tip is already above the proposal.
    const double k = std::max(0.0, 1.0 - 2.0 * s * m_invL);
    const double raise = std::max(0.0, (G / H - 0.5) * k);
    const double proposed = std::max({m_y0 - raise, -0.7, m_yFloor});
    *proposal = std::min(*proposal, proposed);
    G -= m_y0 - std::min(m_y0, proposed);
  }
  if (G >= H) return kHalfPi;
  return std::asin(std::max(-1.0, G / H));
}

// Cuts the polygon to the strip around the stick, finds the corner with the steepest slope seen
// from the cue ball, and returns the angle that lifts the stick's underside over it. An empty cut
// demands nothing and gives 0.
double CueIntersect::PolygonAngle(const double (*pts)[3], int n, double* proposal) const {
  double a[kMaxPoints][3], b[kMaxPoints][3];
  int m = n;
  for (int i = 0; i < n; ++i) a[i][0] = pts[i][0], a[i][1] = pts[i][1], a[i][2] = pts[i][2];
  for (const Plane& pl : m_planes) {
    m = Clip(a, m, pl, b);
    if (m == 0) return 0.0;
    std::copy(&b[0][0], &b[0][0] + 3 * m, &a[0][0]);
  }
  const double* n1 = m_planes[0].n;
  const double limit = m_L + m_h + m_extra + 0.1;
  auto highest = [&](const double(*v)[3], int count, double* along, double* height) {
    double best = -1e300;
    for (int i = 0; i < count; ++i) {
      const double rel[3] = {v[i][0] - m_C[0], v[i][1] - m_C[1], v[i][2] - m_C[2]};
      const double A = m_h + Dot(rel, n1);
      if (A > limit || A <= 1e-9) continue;
      const double ratio = -(v[i][1] - m_C[1]) / A;
      if (ratio > best) best = ratio, *along = A, *height = -(v[i][1] - m_C[1]);
    }
    return best;
  };
  double A1 = 0.0, dummy = 0.0;
  if (highest(a, m, &A1, &dummy) == -1e300) return 0.0;
  // The stick is thinner here than at the butt, so the strip is narrowed to its radius at the
  // steepest corner and the search repeated; obstacles beside the thinner part no longer count.
  const double rho = m_w + (m_rb - m_w) * (A1 - m_h) * m_invL;
  const Plane side1{{m_planes[2].n[0], m_planes[2].n[1], m_planes[2].n[2]}, m_planes[2].d + m_rb - rho};
  const Plane side2{{m_planes[3].n[0], m_planes[3].n[1], m_planes[3].n[2]}, m_planes[3].d + m_rb - rho};
  m = Clip(a, m, side1, b);
  if (m == 0) return 0.0;
  m = Clip(b, m, side2, a);
  if (m == 0) return 0.0;
  double A2 = 0.0, delta = 0.0;
  double e1 = highest(a, m, &A2, &delta);
  if (e1 == -1e300) return 0.0;
  double u = m_w + (m_rb - m_w) * (A2 - m_h) * m_invL;
  if (!m_keep) {
    // Turns the slope into a height added to the stick's radius, so that a raised tip can be
    // subtracted from it directly.
    if (e1 > 0.0) u += delta, e1 = 0.0;
    const double over = u - std::sin(m_setButt) * A2;
    if (over > 0.0) {
      const double raise = over * std::max(0.0, 1.0 - 2.0 * A2 * m_invL);
      const double proposed = std::max({m_y0 - raise, -0.7, m_yFloor});
      *proposal = std::min(*proposal, proposed);
      u -= m_y0 - std::min(m_y0, proposed);
    }
  }
  e1 = std::max(-1.0, std::min(e1, 1.0));
  return std::atan2(u, A2) + std::asin(e1);
}

// Raises record[0] to the largest angle demanded and does not lower it except to kMaxAngle. When
// balls is given it holds x, z pairs with the cue ball first, an x of 100 marking an absent ball;
// otherwise the displayed positions are used. Without a usable stick the record is unchanged.
void CueIntersect::AdjustButtAngle(double record[5], double e, const double* balls, bool keep) {
  if (!TakeStick()) return;
  m_keep = keep;
  m_setButt = g_Game != nullptr ? g_Game->h_Stroke.setButtAngle : 0.0;
  const int count = g_Game != nullptr ? std::min(g_Game->h_BallCount, kBallDisplayCount) : kBallDisplayCount;
  if (balls != nullptr) {
    m_ball[0] = balls[0], m_ball[1] = 0.0, m_ball[2] = balls[1];
  } else {
    for (int j = 0; j < 3; ++j) m_ball[j] = g_BallStates[0].d_loc[j];
  }
  SetupForAim(record[3], record[4], record[1], record[2], e);
  // p starts above the proposals that can matter, so with none made the tip offset stays put.
  double best = 0.0, p = 1.0;
  for (int i = 1; i < count; ++i) {
    double B[3];
    if (balls != nullptr) {
      if (balls[2 * i] == 100.0) continue;
      B[0] = balls[2 * i], B[1] = 0.0, B[2] = balls[2 * i + 1];
    } else {
      if (g_BallStates[i].d_status == BALL_OFF_TABLE) continue;
      B[0] = g_BallStates[i].d_loc[0], B[1] = g_BallStates[i].d_loc[1], B[2] = g_BallStates[i].d_loc[2];
    }
    best = std::max(best, BallAngle(B, &p));
  }
  for (const FaceEntry& f : Faces()) {
    if ((f.flags & m_sideFlags) == 0) continue;
    best = std::max(best, PolygonAngle(f.face.p, 3, &p));
  }
  // The bed is two triangles one ball radius below the centres. They skip the side flags, and
  // their proposals go to unused, so the bed can raise the butt but not move the tip.
  const double wt = g_TableData.tableWidth, lt = g_TableData.tableLength;
  const double bed[2][3][3] = {{{wt, 1, lt}, {-wt, 1, lt}, {-wt, 1, -lt}},
                               {{-wt, 1, -lt}, {wt, 1, -lt}, {wt, 1, lt}}};
  double unused = 1.0;
  for (const auto& tri : bed) best = std::max(best, PolygonAngle(tri, 3, &unused));
  if (best > record[0]) record[0] = best;
  if (record[0] > kMaxAngle) record[0] = kMaxAngle;
  if (p < record[4]) record[4] = std::max(p, -0.9);
}
