// The camera's aim views of the shooter, built from the game's aim vector and
// the cue ball.
#include <cmath>

#include "engine/math/geRandom.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/links/OnlineLink.h"
#include "match/links/ShellLink.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

namespace {

constexpr double kDemoPitch = -0.392699081;  // -22.5 degrees

// Clamps h_Shooter into 0..kMaxPlayers - 1, as the result indexes h_AimView directly; -1 gives 0.
int ShooterIndex() {
  if (g_Game == nullptr) return 0;
  const int s = g_Game->h_Shooter;
  return s < 0 ? 0 : s >= kMaxPlayers ? kMaxPlayers - 1 : s;
}

}  // namespace

Vec3 Camera::CueBallPosition() { return BallToCamera(g_BallStates[0].d_loc); }

// Points into the game's own record: writing through it changes the stored aim view, not m_view.
CameraView* Camera::ShooterAimView() { return g_Game ? &g_Game->h_AimView[ShooterIndex()] : nullptr; }

bool Camera::DemoRunning() const { return g_GameSet != nullptr && g_GameSet->IsDemo(); }

void Camera::SetAimFromView() {
  if (g_Game == nullptr) return;
  const Quat q = GetOrientationQuat();
  const Vec3 y = AxisY(q), z = AxisZ(q);
  // The aim runs against the view's forward axis. Flattening a steep Z would leave almost nothing
  // to normalise, so the less vertical of Y and Z is taken. Looking 60 degrees down along +Z, Z is
  // (0, -0.87, 0.5) and Y is (0, 0.5, 0.87); Y wins and the aim is (0, 0, -1), the same heading
  // that Z gives at 30 degrees.
  Vec3 a = std::fabs(y.y) < std::fabs(z.y) ? -y : -z;
  a.y = 0.0;
  a = Normalized(a);
  g_Game->h_Stroke.aim[0] = a.x;
  g_Game->h_Stroke.aim[1] = 0.0;
  g_Game->h_Stroke.aim[2] = a.z;
}

namespace {

// The view down the cue: orientation and the look-at point on the cue ball.
Quat CueStickOrientation() {
  const double* aim = g_Game->h_Stroke.aim;
  // Reads g_Game unchecked, so callers test it first. Aim (0, 0, -1) gives z (0, 0, 1), x (1, 0,
  // 0) and y (0, 1, 0); x is built without height, which keeps the view free of roll.
  const Vec3 z = Normalized(Vec3{-aim[0], aim[1], -aim[2]});
  const Vec3 x = Normalized(Vec3{z.z, 0.0, -z.x});
  const Vec3 y = Normalized(Cross(z, x));
  return FromAxes(x, y, z);
}

Vec3 CueStickLookAt(const Vec3& cue, const Quat& orientationForX) {
  if (links::Shell().GetPref(UP_CENTER_HEAD, false) != 1) return cue;
  return cue + g_Game->h_Stroke.englishX * AxisX(orientationForX);
}

}  // namespace

void Camera::SetCueStickView() {
  if (g_Game == nullptr) return;
  CameraView v = m_view;
  const Quat q = CueStickOrientation();
  Store(q, v.orient);
  // The pitch is 0.05 radians (about 2.9 degrees) beyond the butt angle: 0.10 gives -0.15.
  const double pitch = -(g_Game->h_Stroke.buttAngle + 0.05);
  SetViewPitch(&v, std::sin(pitch), std::cos(pitch));
  Store(CueStickLookAt(CueBallPosition(), ToQuat(v.orient)), v.eye);
  // Makes half the view's width at the look-at point 20 units whatever the field of view; at 40
  // degrees the distance is about 55.
  v.distance = 20.0 / m_tanHalfFov;
  SetView(v);
}

void Camera::SetShooterCueStickView() {
  CameraView* aim = ShooterAimView();
  if (aim == nullptr) return;
  Store(CueStickOrientation(), aim->orient);
  const double pitch = -(g_Game->h_Stroke.buttAngle + 0.05);
  SetViewPitch(aim, std::sin(pitch), std::cos(pitch));
  // The orientation went to the shooter's aim view, but the look-at point goes straight into the
  // current view. That bypasses SetView, hence SetAllChanged below.
  const Vec3 look = CueStickLookAt(CueBallPosition(), GetOrientationQuat());
  Store(look, m_view.eye);
  SetAllChanged();
}

void Camera::LineUpOnBall(int ball) {
  CameraView* aim = ShooterAimView();
  if (ball <= 0 || ball >= kBallDisplayCount || aim == nullptr) return;
  // Shifts the line's starting point a little at random; online the shift is zeroed, so the
  // direction depends on the ball positions alone.
  double dx = RandomFloat() - 0.5, dz = RandomFloat() - 0.5;
  if (links::Online().IsOnline()) dx = dz = 0.0;
  Vec3 from = CueBallPosition();
  from.x += dx;
  from.z += dz;
  const Vec3 to = BallToCamera(g_BallStates[ball].d_loc);
  Vec3 z{to.x - from.x, 0.0, to.z - from.z};
  // Balls at the same ground position give no direction, so the aim view stays untouched.
  if (Length(z) == 0.0) return;
  z = Normalized(z);
  double s = 0, c = 1;
  // The pitch must be read before the level orientation overwrites it; outside the demo it is put
  // back afterwards, so only the heading changes.
  GetViewPitch(*aim, &s, &c);
  Store(FromAxes(Vec3{z.z, 0.0, -z.x}, Vec3{0, 1, 0}, z), aim->orient);
  if (DemoRunning()) {
    SetViewPitch(aim, std::sin(kDemoPitch), std::cos(kDemoPitch));
    aim->distance = 30.0 / m_tanHalfFov;
  } else {
    SetViewPitch(aim, s, c);
  }
  aim->centerX = 0.5;
}

void Camera::SetBreakView() {
  CameraView* aim = ShooterAimView();
  if (aim == nullptr) return;
  double s = 0, c = 1;
  GetViewPitch(*aim, &s, &c);
  Store(FromAxes(Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}), aim->orient);
  if (DemoRunning()) {
    SetViewPitch(aim, std::sin(kDemoPitch), std::cos(kDemoPitch));
    aim->distance = 30.0 / m_tanHalfFov;
  } else {
    SetViewPitch(aim, s, c);
  }
  aim->centerX = 0.5;
}

void Camera::LineUpAimView(bool reset) {
  CameraView* aim = ShooterAimView();
  if (aim == nullptr) return;
  double s = 0, c = 1;
  GetViewPitch(*aim, &s, &c);
  // With reset the heading comes from the current view; otherwise the aim view's own orientation
  // stays the base.
  if (reset) Store(GetLevelOrientation(), aim->orient);
  if (DemoRunning()) {
    SetViewPitch(aim, std::sin(kDemoPitch), std::cos(kDemoPitch));
    aim->distance = 30.0 / m_tanHalfFov;
  } else {
    SetViewPitch(aim, s, c);
  }
  aim->centerX = 0.5;
}

void Camera::ResetAimView() {
  CameraView* aim = ShooterAimView();
  if (aim == nullptr) return;
  double s = 0, c = 1;
  GetViewPitch(*aim, &s, &c);
  // Unlike LineUpAimView, this takes the heading from the default view, whatever the camera shows
  // now.
  Store(LevelOrientationOf(AxisZ(ToQuat(DefaultView().orient))), aim->orient);
  if (DemoRunning()) {
    SetViewPitch(aim, std::sin(kDemoPitch), std::cos(kDemoPitch));
    aim->distance = 30.0 / m_tanHalfFov;
  } else {
    SetViewPitch(aim, s, c);
  }
  aim->centerX = 0.5;
}

void Camera::ClampDistances(double maxDistance) {
  if (maxDistance > 0.0) m_maxDistance = maxDistance;
  if (g_Game)
    for (CameraView& v : g_Game->h_AimView) {
      if (v.distance > maxDistance) v.distance = maxDistance;
      // The aim views' centres return to the default even when the distance was within the limit;
      // the current view keeps its centre.
      v.centerX = kDefaultCentreX;
      v.centerY = kDefaultCentreY;
    }
  if (m_view.distance > maxDistance) m_view.distance = maxDistance;
}
