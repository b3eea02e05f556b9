#pragma once
// The match's CameraLink on the camera, its transitions and the view control
// (g_Camera, g_Reorient, g_ViewControl; each call does nothing while its object
// is absent). The game procedure installs one with InstallLink<CameraLink>.
#include "match/links/CameraLink.h"
#include "render/camera/CameraTransition.h"

class CameraLinkImpl : public CameraLink {
 public:
  void CopyView(CameraView* out) override;
  void SetView(const CameraView& v) override;
  void MarkChanged() override;
  void SetUpdateFlags() override;
  double GetTanHalfFov() override;
  void ArmActionCamera() override;
  void StopActionCamera() override;
  void UpdateActionCamera(double largestDistance) override;
  void MoveEye(const double position[3]) override;
  void MoveEyeAlongHorizontal(double amount) override;
  void GetCenterFractions(double* x, double* y) override;
  void LineUpOnBall(int ball) override;
  void LineUpAimView(bool reset) override;
  void ResetAimView() override;
  void SetBreakView() override;
  bool ReorientStart(const CameraView& target, double timeScale) override;
  bool ReorientStep() override;
  void ReorientFinish() override;
  void BeginAimMode() override;
  void OnRotateDrag(int dx, int dy) override;
  void OnPanDrag(int dx, int dy) override;
  void SaveView() override;
  void RestoreView() override;
  void PopView() override;
  void InitializeViews(bool flag) override;
  void SetOverheadFlag() override;
  void PushTableOverview(int bandHeight) override;
  void PopTempView() override;
  void EyeAtCueBall() override;

  // The shot control's own transition record.
  CameraTransition transition;
};
