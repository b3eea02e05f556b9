/*
 * Carries the match's view calls to g_Camera, g_ViewControl and g_LoadScene, converting on the
 * way. Axes and points are handed out with y negated, and pitch angles in radians are turned into
 * the sine and cosine pairs the camera takes. Without a camera the queries fall back on the base
 * ViewLink, and the commands do nothing.
 */
#include "render/camera/ViewLinkImpl.h"

#include <cmath>

#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

void ViewLinkImpl::GetAxes(double axes[3][3]) {
  if (g_Camera == nullptr) return ViewLink::GetAxes(axes);
  const Quat q = g_Camera->GetOrientationQuat();
  const Vec3 a[3] = {AxisX(q), AxisY(q), AxisZ(q)};
  // The match's records keep y downward.
  for (int i = 0; i < 3; ++i) {
    // Row i holds one axis. Negating a single component mirrors the set, so these rows are no
    // longer a rotation and do not suit viewmath::FromAxes.
    axes[i][0] = a[i].x;
    axes[i][1] = -a[i].y;
    axes[i][2] = a[i].z;
  }
}

void ViewLinkImpl::Orbit(double yaw, double pitch, double roll) {
  if (g_Camera) g_Camera->Orbit(yaw, pitch, roll, 0.0, false);
}

void ViewLinkImpl::SetAimFromView(bool flag) {
  (void)flag;
  if (g_Camera) g_Camera->SetAimFromView();
}

void ViewLinkImpl::SetPitch(double pitch) {
  if (g_Camera) g_Camera->SetPitch(std::sin(pitch), std::cos(pitch));
}

double ViewLinkImpl::GetViewPitch(const CameraView& view) {
  // Starts as sine 0 and cosine 1, which is a pitch of 0; a pair of 0.5 and 0.866 comes back as
  // about 0.524.
  double s = 0, c = 1;
  Camera::GetViewPitch(view, &s, &c);
  return std::atan2(s, c);
}

void ViewLinkImpl::SetViewPitch(CameraView* view, double pitch) {
  Camera::SetViewPitch(view, std::sin(pitch), std::cos(pitch));
}

double ViewLinkImpl::GetTanHalfFovX() {
  return g_Camera ? g_Camera->GetTanHalfFov() : ViewLink::GetTanHalfFovX();
}

double ViewLinkImpl::GetTanHalfFovY() {
  return g_Camera ? g_Camera->GetTanHalfVFov(0) : ViewLink::GetTanHalfFovY();
}

void ViewLinkImpl::GetTarget(double point[3]) {
  if (g_Camera == nullptr) return ViewLink::GetTarget(point);
  // In the match's table axes (y down), like the axes.
  const double* look = g_Camera->GetView().eye;
  point[0] = look[0];
  point[1] = -look[1];
  point[2] = look[2];
}

void ViewLinkImpl::GetEye(double point[3]) {
  if (g_Camera == nullptr) return ViewLink::GetEye(point);
  const Vec3 eye = g_Camera->GetEyePosition();
  point[0] = eye.x;
  point[1] = -eye.y;
  point[2] = eye.z;
}

void ViewLinkImpl::SetCueStickView() {
  if (g_Camera) g_Camera->SetCueStickView();
}

void ViewLinkImpl::SetShooterCueStickView() {
  if (g_Camera) g_Camera->SetShooterCueStickView();
}

// Goes past OnRotateDrag, so the frame is not marked changed here and the shooter's shot view is
// not updated.
void ViewLinkImpl::RotateByMouse(int dx, int dy) {
  if (g_ViewControl) g_ViewControl->RotateByMouse(dx, dy);
}

void ViewLinkImpl::OnZoomDrag(int dx, int dy) {
  if (g_ViewControl) g_ViewControl->OnZoomDrag(dx, dy);
}

void ViewLinkImpl::ZoomByMouse(int dx, int dy) {
  (void)dx;
  if (g_ViewControl) g_ViewControl->ZoomByMouse(dy);
}

void ViewLinkImpl::PlaceViewMarker() {
  if (g_ViewControl) g_ViewControl->PlaceViewMarker();
}

void ViewLinkImpl::ComputeTableView(CameraView* out) {
  // Without a view control, out is left untouched, so the caller should fill it beforehand.
  if (g_ViewControl) g_ViewControl->ComputeTableView(out, 0);
}

bool ViewLinkImpl::IsZoomModifierHeld() {
  return g_ViewControl && g_ViewControl->zoomModifierHeld && g_ViewControl->zoomModifierHeld();
}

void ViewLinkImpl::RepeatViewModeKey() {
  if (g_ViewControl && g_ViewControl->repeatViewModeKey) g_ViewControl->repeatViewModeKey();
}

void ViewLinkImpl::SetTableHighlight(bool on) {
  if (g_LoadScene) g_LoadScene->tableHighlight = on;
}
