/*
 * Measures a cue's meshes, poses them behind a ball and answers distance questions about the posed
 * stick. Load measures the meshes, shifts them to a common origin convention, takes ownership and,
 * when a game exists, places the stick at once. Place turns aim, tip offset and butt angle into
 * the shaft, butt and shadow transforms, then lets UpdateShadow reshape the shadow; it returns
 * early when its inputs match the last call. The distance methods read the butt transform and the
 * measured lengths, so they describe the most recent placement.
 */
#include "match/cues/CueStick.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/links/ShellLink.h"
#include "physics/table/TableData.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A zero vector is left as it is instead of being divided by zero.
void Normalise3(double v[3]) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 0.0) v[0] /= l, v[1] /= l, v[2] /= l;
}

bool PivotMode() { return g_Control != nullptr && g_Game != nullptr && g_Control->RefreshPivotMode(); }
bool ForeignShot() { return g_Control != nullptr && g_Game != nullptr && g_Control->IsForeignShot(); }

// Falls from 1 at height zero or below to 1 / 3.5, about 0.29, at height one.
double Fade(double x) {
  if (x < 0.0) x = 0.0;
  return 1.0 / (2.5 * x * x + 1.0);
}

}  // namespace

// The default link has no loader: it names the butt file as the failure and returns null, which
// makes CueStick::Load log that name and return false.
CueStickMeshes* CueMeshLink::Load(const char* butt, const char* shaft, char* failed, int failedSize) {
  (void)shaft;
  std::snprintf(failed, (size_t)failedSize, "%s_butt.DAE", butt);
  geLogPrintf(g_MessageLogger, 0, 0, "CueStick::Load - mesh loading not available");
  return nullptr;
}

// Identity transforms keep the matrices readable before the first placement.
CueStick::CueStick() {
  buttTransform.SetIdentity();
  shaftTransform.SetIdentity();
  shadowTransform.SetIdentity();
  pivotTransform.SetIdentity();
}

CueStick::~CueStick() = default;

int CueStick::RestoreDeviceObjects() { return m_meshes ? m_meshes->RestoreDeviceObjects() : 0; }
int CueStick::InvalidateDeviceObjects() { return m_meshes ? m_meshes->InvalidateDeviceObjects() : 0; }
int CueStick::DeleteDeviceObjects() { return m_meshes ? m_meshes->DeleteDeviceObjects() : 0; }

// The measured fields are written after the last check, so a rejected mesh leaves the earlier
// measurements in place.
bool CueStick::Measure(const CueStickMeshes& meshes) {
  const int nb = meshes.VertexCount(CueStickMeshes::BUTT), ns = meshes.VertexCount(CueStickMeshes::SHAFT);
  if (nb <= 0 || ns <= 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "CueStick::Load - empty butt or shaft mesh");
    return false;
  }
  // UpdateShadow writes five positions into this mesh.
  if (meshes.ShadowVertexCount() < 5) {
    geLogPrintf(g_MessageLogger, 0, 0, "CueStick::Load - cue shadow has %d vertices, needs 5",
                meshes.ShadowVertexCount());
    return false;
  }
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f}, p[3];
  for (int i = 0; i < nb; ++i) {
    meshes.GetPosition(CueStickMeshes::BUTT, i, p);
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  // The radius comes from the x extent alone, which takes the butt to be round.
  const float buttLen = hi[2] - lo[2], buttRad = (hi[0] - lo[0]) / 2.0f;
  float szLo = 1e30f, szHi = -1e30f;
  for (int i = 0; i < ns; ++i) {
    meshes.GetPosition(CueStickMeshes::SHAFT, i, p);
    szLo = std::min(szLo, p[2]), szHi = std::max(szHi, p[2]);
  }
  const float shaftLen = szHi - szLo;
  // The tip zone: the last 0.35 radii of the shaft, its end at the most negative z
  // once the shaft ends at z = 0.
  float xMax = -1e30f, xMin = 1e30f, crown = -1e30f, rim = 0.0f;
  for (int i = 0; i < ns; ++i) {
    meshes.GetPosition(CueStickMeshes::SHAFT, i, p);
    // Distance from the joint end towards the tip. On a shaft 10 long, vertices with a distance
    // above 9.65 belong to the tip zone.
    const float back = -(p[2] - szHi);
    if (back <= shaftLen - 0.35f) continue;
    // The rim is where the zone is widest in x, and the crown is its farthest point; the gap
    // between them is the height of the dome.
    if (p[0] > xMax) xMax = p[0], rim = back;
    xMin = std::min(xMin, p[0]);
    crown = std::max(crown, back);
  }
  const float w = xMax - xMin, h = crown - rim;
  // Written as negated comparisons so that a NaN is refused too. A zone without vertices gives a
  // negative width and also fails.
  if (!(w > 0.0f) || !(h > 1e-5f)) {
    geLogPrintf(g_MessageLogger, 0, 0, "CueStick::Load - the shaft has no domed tip");
    return false;
  }
  buttLength = buttLen;
  buttRadius = buttRad;
  shaftLength = shaftLen;
  tipHalfWidth = w / 2.0f;
  // Radius of the sphere through a rim of width w with a dome of height h. For w = 0.4 and h =
  // 0.08 it is (0.04 + 0.0064) / 0.16 = 0.29.
  tipRadius = (w * w / 4.0f + h * h) / (2.0f * h);
  return true;
}

bool CueStick::Load(const char* buttName, const char* shaftName, float deflectionDegrees, bool round) {
  char failed[260] = {};
  std::unique_ptr<CueStickMeshes> meshes(
      links::CueMeshes().Load(buttName, shaftName, failed, sizeof(failed)));
  if (!meshes) {
    geLogPrintf(g_MessageLogger, 0, 0, "CueStick::Load - failed to load - %s", failed);
    return false;
  }
  if (!Measure(*meshes)) return false;
  float bz = -1e30f, sz = -1e30f, p[3];
  for (int i = 0; i < meshes->VertexCount(CueStickMeshes::BUTT); ++i)
    meshes->GetPosition(CueStickMeshes::BUTT, i, p), bz = std::max(bz, p[2]);
  for (int i = 0; i < meshes->VertexCount(CueStickMeshes::SHAFT); ++i)
    meshes->GetPosition(CueStickMeshes::SHAFT, i, p), sz = std::max(sz, p[2]);
  // Puts the rear end of both parts at z = 0 with the part reaching into negative z, the layout
  // that the offsets in Place and the distance methods rely on.
  meshes->TranslateZ(CueStickMeshes::BUTT, -bz);
  meshes->TranslateZ(CueStickMeshes::SHAFT, -sz);
  meshes->DeleteDeviceObjects();
  meshes->RestoreDeviceObjects();
  m_meshes = std::move(meshes);
  // New meshes with unchanged placement inputs would otherwise match the cache, and the Place call
  // below would keep the old transforms.
  InvalidatePlacement();
  deflection = deflectionDegrees;
  roundTip = round;
  const double contact[2] = {0.5, 0.0};
  double tip[2];
  ContactToTip(contact, tip, tipHalfWidth, tipRadius, round);
  // The tip offset for a contact at 0.5, doubled, is the offset per unit of contact: 0.65 gives
  // 1.3.
  contactRatio = float(2.0 * tip[0]);
  if (g_Game != nullptr) {
    const GameStroke& s = g_Game->h_Stroke;
    const double t[3] = {s.englishX, s.englishY, s.stickDistance};
    Place(s.aim, t, s.buttAngle, g_BallStates[0], 1.0f, 10.0f);
  }
  return true;
}

// Converts a contact point on the ball into the sideways offset of the tip's centre. On the dome
// the offset is scaled by r + 1, on the rim the half width is added. With w = 0.2 and r = 0.3 the
// switch is at 0.667: a round tip maps 0.5 to 0.65 and 0.8 to 1.0, while a flat tip maps 0.5 to
// 0.7. Zero stays zero.
void CueStick::ContactToTip(const double p[2], double out[2], double w, double r, bool round) {
  const double m = std::sqrt(p[0] * p[0] + p[1] * p[1]);
  double scale = r + 1.0;
  if (m > 0.0) {
    if (round ? (w / r < m) : (w / r > m)) scale = (w + m) / m;
  }
  out[0] = p[0] * scale;
  out[1] = p[1] * scale;
}

void CueStick::Place(const double d[3], const double t[3], double theta, const BallDisplayState& ball,
                     float overrideDeflection, float overrideRatio) {
  if (!m_meshes) return;
  const bool pivot = PivotMode();
  Cache c{};
  std::memcpy(c.aim, d, sizeof(c.aim));
  std::memcpy(c.tip, t, sizeof(c.tip));
  c.buttAngle = theta;
  std::memcpy(c.ball, ball.d_loc, sizeof(c.ball));
  c.pivot = pivot;
  c.overrideDeflection = overrideDeflection;
  c.overrideRatio = overrideRatio;
  // Lengths and the stick's own deflection are not part of the key, so a change to them must go
  // with InvalidatePlacement, as in Load.
  if (m_cacheValid && std::memcmp(&c, &m_cache, sizeof(c)) == 0) return;
  m_cache = c;
  m_cacheValid = true;

  // Aim frame in drawing axes (x, z, -y).
  double r0[3] = {d[2], -d[0], 0.0}, r1[3] = {d[1] * d[0], d[1] * d[2], -(d[0] * d[0] + d[2] * d[2])};
  Normalise3(r0);
  Normalise3(r1);
  Matrix43 A;
  const double r2[3] = {d[0], d[2], d[1]};
  for (int j = 0; j < 3; ++j) A.m[0][j] = float(r0[j]), A.m[1][j] = float(r1[j]), A.m[2][j] = float(r2[j]);
  A.m[3][0] = float(ball.d_loc[0]);
  A.m[3][1] = float(ball.d_loc[2]);
  A.m[3][2] = float(-ball.d_loc[1]);
  Matrix43 K = Matrix43::Identity();
  K.RotateX(float(theta));

  const double ls = shaftLength, lb = buttLength;
  double P = 0.0;
  if (pivot) {
    double o = contactRatio * 0.5, delta = deflection * kPi / 180.0;
    if (ForeignShot()) o = overrideRatio * 0.5, delta = overrideDeflection * kPi / 180.0;
    const double k = g_TableData.inchesPerRadius;
    const double tanDelta = std::tan(delta);
    // Distance from tip to pivot, longer for a stick that deflects less. A ratio of 1.3 and one
    // degree give 1.1 * 0.65 / 0.01746, about 41. Zero deflection gives zero, which also switches
    // the pivot angle off.
    P = tanDelta != 0.0 ? 1.1 * o / tanDelta : 0.0;
    pivotLength = float(P);
    pivotAngle = (P != 0.0 && k != 0.0) ? float(std::atan(t[0] / (P * k))) : 0.0f;
    pivotTransform.SetIdentity();
    pivotTransform.RotateY(pivotAngle);
  }
  // Builds the transform of a part whose z = 0 end lies the given distance behind the tip. In
  // pivot mode the sideways offset becomes a turn: the part is moved so the pivot sits at the
  // origin, rotated, and moved back. Otherwise it is a plain sideways shift. The butt angle and
  // then the aim frame follow, and that order matters.
  auto chain = [&](double along, Matrix43* out) {
    Matrix43 m;
    if (pivot) {
      m = Matrix43::Translation(0.0f, 0.0f, float(t[2] + along - P));
      Matrix43Multiply(&m, m, pivotTransform);
      Matrix43Multiply(&m, m, Matrix43::Translation(0.0f, float(t[1]), float(P)));
    } else {
      m = Matrix43::Translation(float(-t[0]), float(t[1]), float(t[2] + along));
    }
    Matrix43Multiply(&m, m, K);
    Matrix43Multiply(out, m, A);
  };
  // The shaft ends one shaft length behind the tip, and the butt starts there and ends a full
  // stick length behind it.
  chain(ls, &shaftTransform);
  for (int j = 0; j < 3; ++j) stickAxis[j] = shaftTransform.m[2][j];
  chain(ls + lb, &buttTransform);

  // The shadow lies on the bed one radius below the ball's centre, foreshortened
  // by the butt angle. Its half-turn is about the stick's own axis: a turn
  // about X would also reverse it along the axis, a stick length behind the butt.
  const double cs = std::cos(theta), S = (lb + ls) * cs;
  Matrix43 sh = Matrix43::Identity();
  sh.SetRotationZ(float(kPi));
  Matrix43 ch;
  if (pivot) {
    // Same pivot steps as in chain, but with foreshortened lengths and no butt rotation, so the
    // shadow stays flat on the bed.
    ch = Matrix43::Translation(0.0f, 0.0f, float(S + cs * t[2] - P));
    Matrix43Multiply(&ch, ch, pivotTransform);
    Matrix43Multiply(&ch, ch, Matrix43::Translation(0.0f, 1.0f, float(P)));
  } else {
    ch = Matrix43::Translation(float(-t[0]), 1.0f, float(t[2] * cs + S));
  }
  Matrix43Multiply(&sh, sh, ch);
  Matrix43Multiply(&shadowTransform, sh, A);

  // These points follow the aim line through the ball's centre and leave out butt angle and
  // sideways offset. The distance methods use the butt transform instead.
  double ad[3] = {d[0], d[2], -d[1]};
  Normalise3(ad);
  const double centre[3] = {ball.d_loc[0], ball.d_loc[2], -ball.d_loc[1]};
  for (int j = 0; j < 3; ++j) {
    aimDirection[j] = float(ad[j]);
    tipPoint[j] = float(centre[j] + ad[j] * t[2]);
    buttEndPoint[j] = float(tipPoint[j] + ad[j] * (lb + ls));
  }
  UpdateShadow(t, theta);
}

void CueStick::UpdateShadow(const double tip[3], double theta) {
  if (!m_meshes || links::Shell().GetPref(UP_SHADOWS, false) > 0 || !m_meshes->IsDeviceReady()) return;
  const double L = double(buttLength) + shaftLength, st = std::sin(theta), ct = std::cos(theta);
  const double u = links::CueMeshes().LightHeight();
  const double r = 1.0 - g_TableData.frameHeight;
  // Heights of tip and butt end above the bed, with the ball's centre at 1. A level, centred stick
  // has both at 1; with length 60, angle 0.1 and no tip distance the butt end is at about 7.
  const double tH = 1.0 - tip[1] + tip[2] * st, bH = 1.0 + (tip[2] + L) * st;
  shadowValues[0] = float(Fade(tH) * ct);
  shadowValues[1] = float(Fade(bH) * ct);
  railFade[0] = float(Fade(tH - r / 2.0) * ct);
  railFade[1] = float(Fade(bH - r) * ct);
  const double len = L * ct;
  shadowValues[2] = float(len);
  // Both widths grow as the stick rises towards the light; near the light the
  // growth is capped rather than dividing by (almost) nothing.
  auto spread = [u](double height) {
    double gap = u - height;
    if (gap <= 0.1) gap = 0.1;
    double s = 3.0 * u / gap;
    if (s < 0.0 || s > 3.0) s = 3.0;
    return s;
  };
  const double tipW = tipHalfWidth * ((spread(tH) - 1.0) / 2.0 + 1.0);
  const double buttW = buttRadius * spread(bH);
  // The butt edge lies at z = 0 and the tip edge at -len, matching the shadow transform, which
  // puts the origin at the butt end.
  const float pos[5][3] = {{float(-tipW), 0.0f, float(-len)},
                           {0.0f, 0.0f, float(-0.66666 * len)},
                           {float(-buttW), 0.0f, 0.0f},
                           {float(buttW), 0.0f, 0.0f},
                           {float(tipW), 0.0f, float(-len)}};
  std::memcpy(shadowPositions, pos, sizeof(pos));
  m_meshes->WriteShadow(pos);
  ++shadowUpdates;
}

void CueStick::Draw(bool reflection) {
  if (visible && m_meshes) m_meshes->Draw(*this, reflection);
}

// A hidden stick casts no shadow either.
void CueStick::DrawShadow(bool clipped) {
  if (visible && m_meshes) m_meshes->DrawShadow(*this, clipped);
}

// Measures from q to the stick's centre line; dir points from q to the nearest point and is zero
// when q lies on it. The axial value counts from the tip towards the butt. With clamp set, a point
// beyond the tip or the butt is measured to that end; without it the line is endless.
double CueStick::DistanceToPoint(const double q[3], bool clamp, double dir[3], double* axial,
                                 double tipOut[3]) const {
  const double L = double(buttLength) + shaftLength;
  float tz[3] = {0.0f, 0.0f, float(-L)}, ez[3] = {0.0f, 0.0f, 0.0f}, T[3], E[3];
  buttTransform.TransformPoint(tz, T);
  buttTransform.TransformPoint(ez, E);
  // The sign of z is flipped here, so q, dir and tipOut use that flipped axis, unlike
  // AxialDistance, which keeps z as placed.
  T[2] = -T[2];
  E[2] = -E[2];
  double U[3] = {double(T[0]) - E[0], double(T[1]) - E[1], double(T[2]) - E[2]};
  Normalise3(U);
  double tq[3] = {T[0] - q[0], T[1] - q[1], T[2] - q[2]};
  const double a = tq[0] * U[0] + tq[1] * U[1] + tq[2] * U[2];
  *axial = a;
  for (int j = 0; j < 3; ++j) tipOut[j] = T[j];
  double v[3];
  if (clamp && a <= 0.0) {
    std::memcpy(v, tq, sizeof(v));
  } else if (clamp && a > L) {
    for (int j = 0; j < 3; ++j) v[j] = E[j] - q[j];
  } else {
    for (int j = 0; j < 3; ++j) v[j] = T[j] - a * U[j] - q[j];
  }
  const double dist = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int j = 0; j < 3; ++j) dir[j] = dist > 0.0 ? v[j] / dist : 0.0;
  return dist;
}

double CueStick::AxialDistance(const double q[3], double axis[3], double tipOut[3]) const {
  // One frame for both: the stick's along row and tip point as placed, and the
  // point in the same (drawing) axes.
  const double L = double(buttLength) + shaftLength;
  const float* r2 = buttTransform.m[2];
  for (int j = 0; j < 3; ++j) {
    axis[j] = r2[j];
    // Steps one stick length back from the butt end to reach the tip. With the butt end 63 along
    // the axis and a length of 60, the tip is at 3, and a point at 5 gives 2. Points in front of
    // the tip give negative values.
    tipOut[j] = buttTransform.m[3][j] - L * r2[j];
  }
  double dq = 0.0;
  for (int j = 0; j < 3; ++j) dq += axis[j] * (q[j] - tipOut[j]);
  return dq;
}
