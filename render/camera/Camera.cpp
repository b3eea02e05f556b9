/*
 * Holds one view as a look-at point, an orientation, a distance and a picture centre, and derives
 * the eye from them on demand. Orbiting and zooming rewrite the orientation or the distance and
 * raise change flags, while a key-framed path writes whole views through SetView. The field of
 * view is kept apart from the view: SetFOV turns it into the global WindowEyeDistance, which the
 * ball renderer also reads to judge sizes on screen. The viewport size has to be known before
 * SetFOV for that value to fit.
 */
#include "render/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/display/geDisplayD3D.h"
#include "engine/math/QuatF.h"
#include "engine/math/Vector3.h"
#include "engine/math/geAnimPath.h"
#include "match/game/BallDisplayState.h"
#include "match/links/ShellLink.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

Camera* g_Camera = nullptr;
// Distance from the eye to the picture plane in pixels, recomputed by SetFOV. A picture 1024 wide
// at 40 degrees gives 512 / tan(20 degrees), about 1406.7.
double WindowEyeDistance = 1406.0;

namespace {

constexpr double kDegToRad = 0.017453292;

// The view's eye field receives the look-at point; the real eye position comes from EyeOf.
CameraView MakeView(const Vec3& lookAt, const Quat& q, double distance, double cx, double cy) {
  CameraView v{};
  Store(lookAt, v.eye);
  Store(q, v.orient);
  v.distance = distance;
  v.centerX = cx;
  v.centerY = cy;
  return v;
}

}  // namespace

const CameraView& Camera::DefaultView() {
  // Quaternions hold half angles, so 0.2 here is a pitch of 0.4 radians, about 23 degrees.
  // Negating all four parts would give the same rotation.
  static const CameraView v =
      MakeView({0, 0, -33}, {-std::cos(0.2), -std::sin(0.2), 0, 0}, 144.0, kDefaultCentreX, kDefaultCentreY);
  return v;
}

const CameraView& Camera::OverviewBaseView() {
  static const CameraView v = MakeView({0, 0, 0}, {-0.5, -0.5, 0.5, -0.5}, 144.0, 0.5, 0.5);
  return v;
}

Camera::Camera(geDisplayD3D* display) : m_view(DefaultView()), m_display(display) {
  if (m_display) {
    const gfxViewport* vp = m_display->GetViewport();
    if (vp && vp->Width > 0 && vp->Height > 0) {
      m_viewportWidth = (int32_t)vp->Width;
      m_viewportHeight = (int32_t)vp->Height;
    }
  }
  const int fov = links::Shell().GetPref(UP_GRAPHICS_FOV, false);
  // A preference outside 1 to 179 falls back to 40 degrees, since the tangent of the half angle
  // has no usable value at 0 or 180.
  SetFOV(fov > 0 && fov < 180 ? (float)fov : 40.0f);
  SetAllChanged();
}

Camera::~Camera() {
  // Clears the global only if it points here, so destroying another camera leaves the current one
  // in place.
  if (g_Camera == this) g_Camera = nullptr;
}

Quat Camera::GetOrientationQuat() const { return ToQuat(m_view.orient); }

void Camera::GetEyePosition(double out[3]) const { Store(GetEyePosition(), out); }

void Camera::ViewAxes(const double q[4], double axes[3][3]) {
  const Quat r = ToQuat(q);
  const Vec3 a[3] = {AxisX(r), AxisY(r), AxisZ(r)};
  for (int i = 0; i < 3; ++i) Store(a[i], axes[i]);
}

// Stores the quaternion as given, neither normalising it nor raising the change flags.
void Camera::SetOrientation(const double q[4]) {
  for (int i = 0; i < 4; ++i) m_view.orient[i] = q[i];
}

void Camera::SetLookAt(const double p[3]) {
  for (int i = 0; i < 3; ++i) m_view.eye[i] = p[i];
}

// The eye lies behind the look-at point along the view's z axis. With no rotation, look-at (0, 0,
// -33) and distance 144 put it at (0, 0, -177).
Vec3 Camera::EyeOf(const CameraView& view) {
  return ToVec(view.eye) - view.distance * AxisZ(ToQuat(view.orient));
}

Vec3 Camera::GetEyePosition() const { return EyeOf(m_view); }

void Camera::GetCentre(double* x, double* y) const {
  *x = m_view.centerX;
  *y = m_view.centerY;
}

void Camera::GetCentrePixel(int32_t* x, int32_t* y) const {
  *x = (int32_t)(m_view.centerX * m_viewportWidth + 0.5);
  *y = (int32_t)(m_view.centerY * m_viewportHeight + 0.5);
}

void Camera::GetViewportSize(int32_t* w, int32_t* h) const {
  *w = m_viewportWidth;
  *h = m_viewportHeight;
}

// Rotates only: v is taken as a direction or an offset, and the eye position is not subtracted.
Vec3 Camera::ToViewSpace(const Vec3& v) const {
  const Quat q = GetOrientationQuat();
  return {Dot(v, AxisX(q)), Dot(v, AxisY(q)), Dot(v, AxisZ(q))};
}

void Camera::ClearChanged() { m_viewChanged = m_positionChanged = m_orientationChanged = 0; }

void Camera::SetAllChanged() { m_viewChanged = m_positionChanged = m_orientationChanged = 1; }

int Camera::SetView(const CameraView& view) {
  m_view = view;
  if (m_display) m_display->SetProjectionCenter((float)view.centerX, (float)view.centerY);
  SetAllChanged();
  return 1;
}

void Camera::SetCentre(double x, double y) {
  m_view.centerX = x;
  m_view.centerY = y;
  if (m_display) m_display->SetProjectionCenter((float)x, (float)y);
}

void Camera::SetCentrePixel(int32_t px, int32_t py) {
  SetCentre(m_viewportWidth > 0 ? (double)px / m_viewportWidth : 0.5,
            m_viewportHeight > 0 ? (double)py / m_viewportHeight : 0.5);
}

// WindowEyeDistance and the vertical angle keep their old values here; they follow a new size only
// when SetFOV runs again.
void Camera::SetViewport(int32_t left, int32_t top, int32_t width, int32_t height) {
  m_viewportTop = top;
  m_viewportWidth = width;
  m_viewportHeight = height;
  if (m_display) {
    const geRect r{left, top, left + width, top + height};
    m_display->SetViewport(&r);
  }
}

// The angle given is horizontal and the vertical one follows from the picture's shape. At 40
// degrees and 1024 by 768, the vertical angle is 2 * atan(384 / 1406.7), about 30.5 degrees.
void Camera::SetFOV(float degrees) {
  m_fovDegrees = degrees;
  m_tanHalfFov = std::tan(degrees * kDegToRad / 2.0);
  double w = m_viewportWidth, h = m_viewportHeight;
  if (m_display) {
    const gfxViewport* vp = m_display->GetViewport();
    // The display's own viewport takes precedence over the stored size when it is not empty.
    if (vp && vp->Width > 0 && vp->Height > 0) w = vp->Width, h = vp->Height;
    m_display->SetFieldOfView((float)(degrees * kDegToRad));
  }
  WindowEyeDistance = w / 2.0 / m_tanHalfFov;
  m_vFovDegrees = (float)(std::atan2(h / 2.0, WindowEyeDistance) * 360.0 / 3.1415925);
  m_tanHalfVFov = std::tan(m_vFovDegrees * kDegToRad / 2.0);
}

// Gives the vertical half tangent for a picture shortened by that many rows. With 768 rows and
// lower at 168, it is 300 / WindowEyeDistance.
double Camera::GetTanHalfVFov(int32_t lower) const {
  if (lower == 0) return m_tanHalfVFov;
  const double h = (double)(m_viewportHeight - lower);
  const double vfov = std::atan2(h / 2.0, WindowEyeDistance) * 360.0 / 3.1415925;
  return std::tan(vfov * kDegToRad / 2.0);
}

// The constant is tan(20 degrees), so a distance is unchanged at 40 degrees. At 90 degrees it
// shrinks to about 0.364 of itself, which keeps the apparent size.
double Camera::ScaleDistanceForFov(double d) const { return d * 0.36397022 / m_tanHalfFov; }

void Camera::GetSceneViewMatrix(float m[4][4], double rightShift) const {
  SceneViewMatrixOf(m_view, m, rightShift);
}

void Camera::SceneViewMatrixOf(const CameraView& view, float m[4][4], double rightShift) {
  const Quat q = ToQuat(view.orient);
  const Vec3 axes[3] = {AxisX(q), AxisY(q), AxisZ(q)};
  // The shift moves the eye along the view's own x axis without turning the view.
  const Vec3 eye = EyeOf(view) + rightShift * axes[0];
  // Camera frame (x, y up, z) to the drawing frame (x, z, height).
  auto scene = [](const Vec3& v) { return Vec3{v.x, v.z, v.y}; };
  // Eye and axes must pass through the same swap of y and z, or the dot products in the last row
  // would mix frames. The axes form the columns, for row vectors.
  const Vec3 e = scene(eye);
  for (int c = 0; c < 3; ++c) {
    const Vec3 a = scene(axes[c]);
    m[0][c] = (float)a.x;
    m[1][c] = (float)a.y;
    m[2][c] = (float)a.z;
    m[3][c] = (float)-Dot(e, a);
  }
  m[0][3] = m[1][3] = m[2][3] = 0.0f;
  m[3][3] = 1.0f;
}

// ---- view motion

void Camera::YawView(CameraView* view, double s, double c) {
  // The turn multiplies from the left, about the world's vertical, so yaw keeps the pitch; pitch
  // and roll multiply from the right, about the view's own axes. s and c belong to half the angle.
  Store(Normalized(Mul({c, 0, -s, 0}, ToQuat(view->orient))), view->orient);
}

void Camera::PitchView(CameraView* view, double s, double c, double limit, bool restrict) {
  const Quat old = ToQuat(view->orient);
  const Quat level = ToQuat(DefaultView().orient);
  const Quat turned = Normalized(Mul(old, {c, -s, 0, 0}));
  const Vec3 oldZ = AxisZ(old), z = AxisZ(turned);
  Quat result = turned;
  // -z.y is the sine of the downward pitch. With limit 0.1, a turn ending at 0.05 is refused whole
  // and the old view kept, not clamped to the limit. If the old view already looked upward, the
  // default orientation replaces it.
  if (restrict && -z.y < limit) {
    result = -oldZ.y < 0.0 ? level : old;
  } else {
    if (z.y > 0.0) result = oldZ.y > 0.0 ? level : old;
    // A view y axis pointing down means the turn went past the vertical and the picture would be
    // upside down.
    if (AxisY(result).y < 0.0) result = AxisY(old).y >= 0.0 ? old : level;
  }
  Store(result, view->orient);
  m_viewChanged = m_orientationChanged = 1;
}

void Camera::RollView(CameraView* view, double s, double c) {
  Store(Normalized(Mul(ToQuat(view->orient), {c, 0, 0, -s})), view->orient);
  m_viewChanged = m_orientationChanged = 1;
}

// Yields the sine and cosine of the pitch, the sine negative when looking down. The cosine is a
// length and so is never negative.
void Camera::GetViewPitch(const CameraView& view, double* s, double* c) {
  const Vec3 z = AxisZ(ToQuat(view.orient));
  *s = z.y;
  *c = std::sqrt(z.x * z.x + z.z * z.z);
}

void Camera::SetViewPitch(CameraView* view, double s, double c) {
  double s0 = 0, c0 = 1;
  GetViewPitch(*view, &s0, &c0);
  // Turn by the difference of the two pitches about the view's own X axis.
  const double cosTurn = std::clamp(c * c0 + s * s0, -1.0, 1.0);
  const double sinSign = (s * c0 - c * s0) < 0.0 ? -1.0 : 1.0;
  // Half-angle formulas turn the cosine into quaternion parts; the clamp keeps rounding from
  // making a root negative. From level to a sine of 0.5 the turn is 30 degrees, giving hc about
  // 0.966 and hs about 0.259.
  const double hc = std::sqrt((1.0 + cosTurn) / 2.0), hs = sinSign * std::sqrt((1.0 - cosTurn) / 2.0);
  Store(Normalized(Mul(ToQuat(view->orient), {hc, -hs, 0, 0})), view->orient);
}

void Camera::SetPitch(double s, double c) {
  SetViewPitch(&m_view, s, c);
  m_viewChanged = m_orientationChanged = 1;
}

// The look-at point stays fixed and the eye swings round it. Angles are in radians and are halved
// for the quaternion helpers.
void Camera::Orbit(double yaw, double pitch, double roll, double limit, bool restrict) {
  if (yaw != 0.0) YawView(&m_view, std::sin(yaw / 2), std::cos(yaw / 2));
  if (pitch != 0.0) PitchView(&m_view, std::sin(pitch / 2), std::cos(pitch / 2), limit, restrict);
  if (roll != 0.0) RollView(&m_view, std::sin(roll / 2), std::cos(roll / 2));
  const Vec3 eye = GetEyePosition();
  m_view.distance = Dot(ToVec(m_view.eye) - eye, AxisZ(GetOrientationQuat()));
  SetAllChanged();
}

void Camera::Zoom(double amount, double maxRadius, double minDistance, bool restrict) {
  const Vec3 z = AxisZ(GetOrientationQuat());
  const Vec3 eye0 = GetEyePosition();
  Vec3 eye1 = eye0 + amount * z;
  const double r = ScaleDistanceForFov(maxRadius);
  // Refuses a move only if it both leads away from the origin and ends beyond the radius, so an
  // eye already outside can still come back.
  if (Dot(eye1, eye1) >= Dot(eye0, eye0) && Dot(eye1, eye1) >= r * r) return;
  // In any mode the eye stays outside the cue ball (radius 1): nearer than
  // its clearance the picture is the ball's inside. Moving away is allowed.
  // A fast pull moves the eye far in one frame, past the ball and beyond its
  // clearance: the eye stops where its path first meets the clearance.
  constexpr double kCueBallClearance = 3.0;
  if (g_BallStates[0].d_status != BALL_OFF_TABLE) {
    const Vec3 ball = CueBallPosition();
    const Vec3 before = ball - eye0, after = ball - eye1;
    const double c2 = kCueBallClearance * kCueBallClearance;
    if (Dot(after, after) < c2 && Dot(after, after) < Dot(before, before)) return;
    // Along the path eye0 + s * amount * z, s in [0, 1].
    const double ahead = Dot(before, z) * (amount < 0.0 ? -1.0 : 1.0);
    // Squared distance from the ball's centre to the line of travel, by Pythagoras; at c2 or more
    // the path misses the clearance.
    const double closest2 = Dot(before, before) - ahead * ahead;
    const double step = std::fabs(amount);
    // An eye already within the clearance may not head for the ball, even if the step would carry
    // it out on the far side.
    if (ahead > 0.0 && Dot(before, before) < c2) return;
    if (ahead > 0.0 && ahead < step && closest2 < c2) {
      // With the ball 10 straight ahead and an amount of 20, entry is 10 - 3 = 7, so the eye stops
      // 3 short of the ball.
      const double entry = ahead - std::sqrt(c2 - closest2);
      eye1 = eye0 + (amount < 0.0 ? -entry : entry) * z;
    }
  }
  // In restricted mode the cue ball must stay more than 1 ahead of the eye, or the whole move is
  // dropped.
  if (restrict && Dot(CueBallPosition() - eye1, z) <= 1.0) return;
  const double d = Dot(ToVec(m_view.eye) - eye1, z);
  m_view.distance = std::max(d, restrict ? minDistance : 1.0);
  m_viewChanged = m_positionChanged = 1;
}

void Camera::MoveLookAt(const double point[3]) {
  CameraView v = m_view;
  for (int i = 0; i < 3; ++i) v.eye[i] = point[i];
  SetView(v);
}

// Builds a view without roll: x is horizontal and square to z. The direction needs some horizontal
// part, because a vertical z makes x zero.
Quat Camera::LevelOrientationOf(const Vec3& zIn) {
  const Vec3 z = Normalized(zIn);
  const Vec3 x = Normalized(Vec3{z.z, 0.0, -z.x});
  const Vec3 y = Normalized(Cross(z, x));
  return FromAxes(x, y, z);
}

Quat Camera::GetLevelOrientation() const { return LevelOrientationOf(AxisZ(GetOrientationQuat())); }

// ---- key-framed animation

void Camera::PlaceAnimation(float u) {
  Vector3 position{};
  QuatF rotation{};
  m_animation.path->Evaluate(position, rotation, u);
  CameraView v = m_view;
  const Quat q = Normalized(Quat{rotation.w, rotation.x, rotation.y, rotation.z});
  Store(q, v.orient);
  // The path gives the eye, so the look-at point is set one view distance ahead of it and EyeOf
  // returns the path's position again.
  Store(Vec3{position.x, position.y, position.z} + v.distance * AxisZ(q), v.eye);
  SetView(v);
}

void Camera::StartAnimation(geAnimPath* path, float duration, float startTime) {
  if (path == nullptr) return;
  m_animation.path = path;
  // A duration of zero or less means the path's own length. startTime must be on the same clock as
  // the time later given to StepAnimation.
  m_animation.duration = duration > 0.0f ? duration : path->GetDuration();
  m_animation.startTime = startTime;
  PlaceAnimation(0.0f);
}

bool Camera::StepAnimation(float time) {
  if (m_animation.path == nullptr || m_animation.duration <= 0.0f) return false;
  const float progress = (time - m_animation.startTime) / m_animation.duration;
  // Progress is stretched to the path's own length: started at 10 with duration 4, time 12 samples
  // the middle. Past the end the last frame is held and the call returns false.
  PlaceAnimation(std::min(progress, 1.0f) * m_animation.path->GetDuration());
  return progress < 1.0f;
}
