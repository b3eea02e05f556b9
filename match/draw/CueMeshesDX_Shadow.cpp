// The stick's shadow: on the bed up to the rail-top edge, and once more over
// the cushions and rail tops the stick crosses, each pass clipped to its band.
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/mesh/geMeshDX.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueStick.h"
#include "match/draw/CueMeshesDX.h"
#include "match/links/ShellLink.h"
#include "physics/table/TableData.h"
#include "platform/gfx/gfxTypes.h"

namespace {

// As a plane, (a, b, c, d) keeps the points where a*x + b*y + c*z + d is not negative; for a point
// d is 1, for a direction 0.
gfxVector4 V(double a, double b, double c, double d) { return {float(a), float(b), float(c), float(d)}; }

bool ShadowsOff() { return links::Shell().GetPref(UP_SHADOWS, false) != 0; }

bool SnookerLike() { return g_TableData.tableType == 1 || g_TableData.tableType == 4; }

// The jaw of the table data at the corner (sx, sz) (long rail or end rail), or
// of the side pocket at (sx, sz): its point in drawing axes and its plane.
struct Jaw {
  gfxVector4 point, plane;
};

// Only the first entry of each corner pair is searched, so a corner found at 6 gives 6 for the
// long rail and 7 for the end rail. A coordinate of zero counts as the positive side, and without
// a match the first entry of the group stands.
Jaw JawAt(bool side, bool endRail, int sx, int sz) {
  const TableData& t = g_TableData;
  // Side pockets' jaws come first, then the corner pockets' pairs (long, short).
  int best = side ? 0 : 4;
  const int first = side ? 0 : 4, last = side ? 4 : 12, step = side ? 1 : 2;
  for (int i = first; i < last; i += step) {
    const TablePoint3& p = t.jawPoints[i];
    if ((p.x >= 0) == (sx > 0) && (p.z >= 0) == (sz > 0)) {
      best = i;
      break;
    }
  }
  if (!side && endRail) best += 1;
  const TablePoint3& p = t.jawPoints[best];
  const TablePoint3& d = t.jawDirections[best];
  // Drawing axes are (x, z, -y) of the table data. The direction is negated so that the plane
  // keeps the side it points away from: jaw point (2, 0, 5) with direction (1, 0, 0) gives -x + 2,
  // which keeps x up to 2.
  const double n[3] = {-d.x, -d.z, d.y};
  const double q[3] = {p.x, p.z, -p.y};
  Jaw j;
  j.point = V(q[0], q[1], q[2], 1.0);
  j.plane = V(n[0], n[1], n[2], -(n[0] * q[0] + n[1] * q[1] + n[2] * q[2]));
  return j;
}

gfxVector4 FlipX(gfxVector4 p) { return {-p.x, p.y, p.z, p.w}; }
// Mirrors points and planes alike, since w stays: (0, 1, 0, -3), meaning y >= 3, becomes (0, -1,
// 0, -3), meaning y <= -3.
gfxVector4 FlipY(gfxVector4 p) { return {p.x, -p.y, p.z, p.w}; }

}  // namespace

void CueMeshesDX::DrawShadow(const CueStick& stick, bool clipped) {
  geDisplayD3D* d = D3D();
  if (!d || !d->GetDevice()) return;
  d->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  // With the depth test off, the flat shadow is not rejected by the surface it lies on, but it
  // also covers whatever was drawn before it.
  d->SetRenderState(GFXRS_ZENABLE, 0);
  if (!ShadowsOff()) {
    Place(SHADOW, stick.shadowTransform.m);
    if (clipped)
      ClippedShadow(stick);
    else
      SimpleShadow(stick);
  }
  d->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  d->SetRenderState(GFXRS_ZENABLE, 1);
}

void CueMeshesDX::SimpleShadow(const CueStick& stick) {
  const TableData& t = g_TableData;
  // Widths and lengths count from the table centre: a width of 20 with a cushion of 2 keeps x from
  // -22 to 22.
  const double X = t.tableWidth + t.cushionWidth, Z = t.tableLength + t.cushionWidth;
  const gfxVector4 planes[4] = {V(1, 0, 0, X), V(-1, 0, 0, X), V(0, -1, 0, Z), V(0, 1, 0, Z)};
  const gfxVector4 tip = V(stick.tipPoint[0], stick.tipPoint[1], stick.tipPoint[2], 1.0);
  const gfxVector4 dir = V(stick.aimDirection[0], stick.aimDirection[1], stick.aimDirection[2], 0.0);
  m_mesh[SHADOW]->DrawDetailClipCueInterp(true, true, stick.shadowValues[0], stick.shadowValues[1],
                                          stick.shadowValues[2], tip, dir, planes);
}

void CueMeshesDX::ClippedShadow(const CueStick& stick) {
  if (links::Shell().GetPref(UP_SHADOWS, false) > 0) return;
  const TableData& t = g_TableData;
  const bool snooker = SnookerLike();
  const double W = t.tableWidth, L = t.tableLength, C = t.cushionWidth, S = t.sideFrame;
  const double ms = t.sidePocketMouth, mc = t.cornerPocketMouth;
  const double slope = t.cushionSlope, angle = t.cushionAngle;
  const double Hr = snooker ? t.frameHeight : t.noseHeight, Hf = -t.frameHeight;
  const uint8_t F = g_CueIntersect != nullptr ? g_CueIntersect->GetSideFlags() : 0;
  const float* T = stick.tipPoint;
  geMeshDX* mesh = m_mesh[SHADOW];
  const gfxVector4 tip = V(T[0], T[1], T[2], 1.0);
  const gfxVector4 dir = V(stick.aimDirection[0], stick.aimDirection[1], stick.aimDirection[2], 0.0);
  const float fTip = stick.railFade[0], fButt = stick.railFade[1], len = stick.shadowValues[2];

  auto clip = [&](const gfxVector4 band[2], gfxVector4 a, gfxVector4 b) {
    const gfxVector4 cp[4] = {band[0], band[1], a, b};
    mesh->DrawDetailClipCueInterp(true, true, fTip, fButt, len, tip, dir, cp);
  };
  auto clipSphere = [&](const gfxVector4 band[2], gfxVector4 a, gfxVector4 b, gfxVector4 centre, double r2) {
    const gfxVector4 cp[4] = {band[0], band[1], a, b};
    mesh->DrawDetailClipRadiusCueInterp(true, true, fTip, fButt, len, tip, dir, cp, centre, float(r2));
  };
  auto railTop = [&](const gfxVector4 cp[4], const gfxVector4 centres[3], const float r2[3]) {
    mesh->DrawDetailClipRadiusOutCueInterp(true, true, fTip, fButt, len, tip, dir, cp, centres, r2);
  };
  // The kept transform turned about the line through T along the rail, then
  // lifted onto the cushion's slope.
  auto tilted = [&](bool longRail, float turn, double lift) {
    Matrix43 m = stick.shadowTransform;
    Matrix43 r = Matrix43::Translation(-T[0], -T[1], -T[2]);
    if (longRail)
      r.RotateY(turn);
    else
      r.RotateX(turn);
    Matrix43Multiply(&r, r, Matrix43::Translation(T[0], T[1], T[2]));
    Matrix43Multiply(&m, m, r);
    m.m[3][2] += float(lift);
    Place(SHADOW, m.m);
  };
  auto onRailTop = [&]() {
    // Starting again from the stick's transform drops the cushion tilt, and the height is set
    // rather than added.
    Matrix43 m = stick.shadowTransform;
    m.m[3][2] = float(-t.frameHeight);
    Place(SHADOW, m.m);
  };
  const double cx = std::fabs(t.cornerHoleCenter.x), cz = std::fabs(t.cornerHoleCenter.z);
  const double sxh = std::fabs(t.sideHoleCenter.x);

  // One long rail at most, then one end rail at most.
  const int longSide = (F & (4 | 8)) ? 1 : (F & (16 | 32)) ? -1 : 0;
  if (longSide != 0) {
    const int sx = longSide;
    // Turning about T also raises the line at W, and the lift takes that back. With T 10 short of
    // W and a slope of 0.1 that is the tangent of the angle, the turn raises the line by 1 and the
    // lift subtracts 1, leaving the offset 1 - Hr there however far away the tip is.
    tilted(true, float(sx > 0 ? -angle : angle), 1.0 - Hr - slope * (W - sx * double(T[0])));
    const gfxVector4 band[2] = {V(sx, 0, 0, -W), V(-sx, 0, 0, W + C)};
    for (int half = 0; half < 2; ++half) {
      const int sz = half == 0 ? 1 : -1;
      // Bits 4 and 8 are the positive and negative y halves of the rail at +x, 16 and 32 those of
      // the rail at -x.
      const uint8_t bit = sx > 0 ? (half == 0 ? 4 : 8) : (half == 0 ? 16 : 32);
      if (!(F & bit)) continue;
      auto fy = [sz](gfxVector4 p) { return sz > 0 ? p : FlipY(p); };
      if (snooker) {
        // The three stretches meet end to end, so blending darkens none of them twice: with L 40
        // and ms 3 they run from 3 to 37, 37 to 40 and 0 to 3.
        clip(band, fy(V(0, 1, 0, -ms)), fy(V(0, -1, 0, L - ms)));
        clipSphere(band, fy(V(0, 1, 0, -(L - ms))), fy(V(0, -1, 0, L)), JawAt(false, false, sx, sz).point,
                   t.cornerBumperRadius2);
        clipSphere(band, fy(V(0, 1, 0, 0)), fy(V(0, -1, 0, ms)), JawAt(true, false, sx, sz).point,
                   t.sideBumperRadius2);
      } else {
        clip(band, JawAt(false, false, sx, sz).plane, JawAt(true, false, sx, sz).plane);
      }
    }
    onRailTop();
    gfxVector4 cp[4] = {V(1, 0, 0, -(W + C)), V(-1, 0, 0, W + C + S), V(0, -1, 0, L + C + S),
                        V(0, 1, 0, L + C + S)};
    gfxVector4 centres[3] = {V(cx, cz, Hf, 1), V(cx, -cz, Hf, 1), V(sxh, 0, Hf, 1)};
    const float r2[3] = {float(t.cornerHoleRadius2), float(t.cornerHoleRadius2), float(t.sideHoleRadius2)};
    if (sx < 0) {
      for (gfxVector4& p : cp) p = FlipX(p);
      for (gfxVector4& c : centres) c = FlipX(c);
    }
    railTop(cp, centres, r2);
  }
  const int endSide = (F & 1) ? 1 : (F & 2) ? -1 : 0;
  if (endSide != 0) {
    const int sz = endSide;
    // The signs are opposite to the long rail's because a positive angle carries +y towards +z in
    // RotateX but +x towards -z in RotateY.
    tilted(false, float(sz > 0 ? angle : -angle), 1.0 - Hr - slope * (L - sz * double(T[1])));
    const gfxVector4 band[2] = {V(0, sz, 0, -L), V(0, -sz, 0, L + C)};
    auto fy = [sz](gfxVector4 p) { return sz > 0 ? p : FlipY(p); };
    if (snooker) {
      clip(band, V(1, 0, 0, W - mc), V(-1, 0, 0, W - mc));
      clipSphere(band, V(1, 0, 0, -(W - mc)), V(-1, 0, 0, W + mc), JawAt(false, true, 1, sz).point,
                 t.cornerBumperRadius2);
      clipSphere(band, V(-1, 0, 0, -(W - mc)), V(1, 0, 0, W + mc), JawAt(false, true, -1, sz).point,
                 t.cornerBumperRadius2);
    } else {
      clip(band, JawAt(false, true, 1, sz).plane, JawAt(false, true, -1, sz).plane);
    }
    onRailTop();
    // The end rail's top stops at W + C in x, as the long rail's top already takes in the corner
    // blocks out to L + C + S. Where both are drawn they share only an edge, and the corner is not
    // darkened twice.
    const gfxVector4 cp[4] = {fy(V(0, 1, 0, -(L + C))), fy(V(0, -1, 0, L + C + S)), V(-1, 0, 0, W + C),
                              V(1, 0, 0, W + C)};
    // Only the two corner holes matter here, so the third slot is filled with a zero radius.
    const gfxVector4 centres[3] = {fy(V(cx, cz, Hf, 1)), fy(V(-cx, cz, Hf, 1)), V(0, 0, 0, 1)};
    const float r2[3] = {float(t.cornerHoleRadius2), float(t.cornerHoleRadius2), 0.0f};
    railTop(cp, centres, r2);
  }
  // The rail passes leave their own transform in the mesh, so the bed placement is put back.
  Place(SHADOW, stick.shadowTransform.m);
}
