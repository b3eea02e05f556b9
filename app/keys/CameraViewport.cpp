/*
 * Forwards viewport, centre and field-of-view calls to the scene camera. While g_Camera is null,
 * the queries fall back to the base link and the other calls do nothing.
 */
#include "app/keys/CameraViewport.h"

#include "render/camera/Camera.h"

void CameraViewport::SetViewport(const ViewRect& rect) {
  if (g_Camera) g_Camera->SetViewport(rect.x, rect.y, rect.width, rect.height);
}

void CameraViewport::GetCentreFractions(double* x, double* y) {
  if (g_Camera)
    g_Camera->GetCentre(x, y);
  else
    ViewportLink::GetCentreFractions(x, y);
}

double CameraViewport::GetFOVDegrees() {
  return g_Camera ? g_Camera->GetFOV() : ViewportLink::GetFOVDegrees();
}

double CameraViewport::GetTanHalfFov() {
  return g_Camera ? g_Camera->GetTanHalfFov() : ViewportLink::GetTanHalfFov();
}

void CameraViewport::MarkChanged() {
  if (g_Camera) g_Camera->SetAllChanged();
}

void CameraViewport::RefreshFOV() {
  // Sets the angle the camera already has, so that SetFOV runs again with the value unchanged.
  if (g_Camera) g_Camera->SetFOV(g_Camera->GetFOV());
}

void CameraViewport::SetCentrePixel(int x, int y) {
  if (g_Camera) g_Camera->SetCentrePixel(x, y);
}
