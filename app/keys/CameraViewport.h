#pragma once
// The viewport set-up's view of the scene camera: rectangles, the projection
// centre and the field of view go to g_Camera. Installed with the scene
// renderer; without a camera every call keeps the base link's answer.
#include "app/keys/Input.h"

class CameraViewport : public ViewportLink {
 public:
  void SetViewport(const ViewRect& rect) override;
  void GetCentreFractions(double* x, double* y) override;
  double GetFOVDegrees() override;
  double GetTanHalfFov() override;
  void MarkChanged() override;
  void RefreshFOV() override;
  void SetCentrePixel(int x, int y) override;
};
