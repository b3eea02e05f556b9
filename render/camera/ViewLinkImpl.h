#pragma once
// The match's ViewLink on the camera and the view control (nothing while they
// are absent). The game procedure installs one with InstallLink<ViewLink>.
#include "match/links/ViewLink.h"

class ViewLinkImpl : public ViewLink {
 public:
  void GetAxes(double axes[3][3]) override;
  void Orbit(double yaw, double pitch, double roll) override;
  void SetAimFromView(bool flag) override;
  void SetPitch(double pitch) override;
  double GetViewPitch(const CameraView& view) override;
  void SetViewPitch(CameraView* view, double pitch) override;
  double GetTanHalfFovX() override;
  double GetTanHalfFovY() override;
  void GetTarget(double point[3]) override;
  void GetEye(double point[3]) override;
  void SetCueStickView() override;
  void SetShooterCueStickView() override;
  void RotateByMouse(int dx, int dy) override;
  void OnZoomDrag(int dx, int dy) override;
  void ZoomByMouse(int dx, int dy) override;
  void PlaceViewMarker() override;
  void ComputeTableView(CameraView* out) override;
  bool IsZoomModifierHeld() override;
  void RepeatViewModeKey() override;
  void SetTableHighlight(bool on) override;
};
