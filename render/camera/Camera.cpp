#include "render/camera/Camera.h"

#include <cmath>

#include "engine/display/geDisplayD3D.h"

Camera* g_Camera = nullptr;

Camera::Camera() : m_view(DefaultView()) {}

Camera::~Camera() {
  if (g_Camera == this) g_Camera = nullptr;
}

CameraView Camera::DefaultView() {
  CameraView v{};
  v.eye[0] = 0.0;
  v.eye[1] = 0.0;
  v.eye[2] = -33.0;
  v.orient[0] = -std::cos(0.2);
  v.orient[1] = -std::sin(0.2);
  v.orient[2] = v.orient[3] = 0.0;
  v.distance = 144.0;
  v.centerX = 0.5;
  v.centerY = 0.75;
  return v;
}

int Camera::SetView(const CameraView& view) {
  m_view = view;
  if (m_display) m_display->SetProjectionCenter((float)view.centerX, (float)view.centerY);
  m_changed[0] = m_changed[1] = m_changed[2] = true;
  return 1;
}

void Camera::SetOrientation(const double q[4]) {
  for (int i = 0; i < 4; ++i) m_view.orient[i] = q[i];
}

void Camera::SetLookAt(const double p[3]) {
  for (int i = 0; i < 3; ++i) m_view.eye[i] = p[i];
}

void Camera::GetEyePosition(double out[3]) const {
  double axes[3][3];
  ViewAxes(m_view.orient, axes);
  for (int i = 0; i < 3; ++i) out[i] = m_view.eye[i] - m_view.distance * axes[2][i];
}

void Camera::ViewAxes(const double q[4], double axes[3][3]) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  axes[0][0] = 1 - 2 * (y * y + z * z);
  axes[0][1] = 2 * (x * y + w * z);
  axes[0][2] = 2 * (x * z - w * y);
  axes[1][0] = 2 * (x * y - w * z);
  axes[1][1] = 1 - 2 * (x * x + z * z);
  axes[1][2] = 2 * (y * z + w * x);
  axes[2][0] = 2 * (x * z + w * y);
  axes[2][1] = 2 * (y * z - w * x);
  axes[2][2] = 1 - 2 * (x * x + y * y);
}

void Camera::ClampDistances(double zoomLimit) {
  if (zoomLimit > 0.0) m_maxDistance = zoomLimit;
  if (m_view.distance > m_maxDistance) m_view.distance = m_maxDistance;
}
