// geDisplayD3D: the viewport, the field of view, the clip planes and the
// projection centre, and the perspective and orthographic projections.
#include <algorithm>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMath.h"

// An unchanged value returns early, so repeating it does not bring the perspective back after
// SetOrthoProjection. SetPerspective and SetViewport have no such test.
void geDisplayD3D::SetFieldOfView(float angle) {
  if (angle == m_fieldOfView) return;
  m_fieldOfView = angle;
  UpdateProjection();
}

void geDisplayD3D::SetClipPlanes(float nearPlane, float farPlane) {
  if (nearPlane == m_nearPlane && farPlane == m_farPlane) return;
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  UpdateProjection();
}

void geDisplayD3D::SetProjectionCenter(float x, float y) {
  if (x == m_projCentreX && y == m_projCentreY) return;
  m_projCentreX = x;
  m_projCentreY = y;
  UpdateProjection();
}

void geDisplayD3D::SetViewport(const geRect* rect) {
  if (!rect) return;
  // Width and height are at least 1, so an empty rectangle gives a 1x1 viewport and the aspect
  // ratio in UpdateProjection stays defined.
  m_viewport = gfxViewport{(uint32_t)std::max(0, rect->left),
                           (uint32_t)std::max(0, rect->top),
                           (uint32_t)std::max(1, rect->right - rect->left),
                           (uint32_t)std::max(1, rect->bottom - rect->top),
                           0.0f,
                           1.0f};
  if (m_device) m_device->SetViewport(&m_viewport);
  UpdateProjection();
}

const gfxViewport* geDisplayD3D::GetViewport() { return &m_viewport; }
void geDisplayD3D::GetClientSize(geRect* out) { *out = geRect{0, 0, m_clientWidth, m_clientHeight}; }

void geDisplayD3D::GetPresentRect(geRect* out) {
  // Until a client size is known, the base class supplies the rectangle.
  if (m_clientWidth > 0 && m_clientHeight > 0)
    *out = geRect{0, 0, m_clientWidth, m_clientHeight};
  else
    geDisplay::GetPresentRect(out);
}

void geDisplayD3D::GetViewportRect(geRect* out) {
  *out = geRect{(int32_t)m_viewport.X, (int32_t)m_viewport.Y, (int32_t)m_viewport.Width,
                (int32_t)m_viewport.Height};
}

void geDisplayD3D::GetClipPlanes(float* nearPlane, float* farPlane) {
  if (nearPlane) *nearPlane = m_nearPlane;
  if (farPlane) *farPlane = m_farPlane;
}

void geDisplayD3D::SetViewMatrix(const Matrix44* m) {
  // A null pointer keeps the old matrix. The value is stored here and not sent to the device.
  if (m) m_viewMatrix = *m;
}
void geDisplayD3D::SetWorldMatrix(const Matrix44* m) {
  if (m) m_worldMatrix = *m;
}
const Matrix44* geDisplayD3D::GetProjectionMatrix() { return &m_projMatrix; }
const Matrix44* geDisplayD3D::GetViewMatrix() { return &m_viewMatrix; }
const Matrix44* geDisplayD3D::GetWorldMatrix() { return &m_worldMatrix; }
float geDisplayD3D::GetFieldOfView() { return m_fieldOfView; }

// Rebuilds the perspective from the stored fields. While the device is not ready the matrix stays
// as it was, and the stored values take effect at the next call that gets through.
void geDisplayD3D::UpdateProjection() {
  if (!IsDeviceReady() || m_viewport.Height == 0) return;
  float aspect = (float)m_viewport.Width / (float)m_viewport.Height;
  gfxMatrix p;
  // The function wants the vertical angle, so the stored one is divided by the aspect ratio: 1.6
  // radians on 640x480 gives 1.6 / 1.333 = 1.2.
  gfxMatrixPerspectiveFovLH(&p, m_fieldOfView / aspect, aspect, m_nearPlane, m_farPlane);
  // This row is multiplied by the view depth, which the perspective divide cancels, leaving a
  // constant shift. A centre of 0.5 gives 0, and 0.75 gives 0.5, a quarter of the viewport width.
  // The y factor is negative because screen y runs down and clip y runs up.
  p.m[2][0] = (m_projCentreX - 0.5f) * 2.0f;
  p.m[2][1] = (m_projCentreY - 0.5f) * -2.0f;
  std::memcpy(&m_projMatrix, &p, sizeof(p));
  m_device->SetTransform(GFXTS_PROJECTION, &p);
}

// Sets the fields together, so the matrix is rebuilt once and not after each value. A null
// viewport keeps the current one.
void geDisplayD3D::SetPerspective(float fov, const geRect* viewport, float nearPlane, float farPlane) {
  m_fieldOfView = fov;
  if (viewport) {
    m_viewport = gfxViewport{(uint32_t)std::max(0, viewport->left),
                             (uint32_t)std::max(0, viewport->top),
                             (uint32_t)std::max(1, viewport->right - viewport->left),
                             (uint32_t)std::max(1, viewport->bottom - viewport->top),
                             0.0f,
                             1.0f};
    if (m_device) m_device->SetViewport(&m_viewport);
  }
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  UpdateProjection();
}

void geDisplayD3D::SetOrthoProjection(float width, float height, float nearPlane, float farPlane) {
  gfxMatrix p;
  gfxMatrixOrthoLH(&p, width, height, nearPlane, farPlane);
  // A plain byte copy, so Matrix44 must have the same layout as gfxMatrix. The perspective fields
  // are untouched, and the next successful UpdateProjection overwrites this matrix.
  std::memcpy(&m_projMatrix, &p, sizeof(p));
  if (m_device) m_device->SetTransform(GFXTS_PROJECTION, &p);
}
