#pragma once
// The key commands' and the frame tick's view link on the scene's view control,
// camera and table markings, and the view control's hooks into the key control
// (the zoom modifier) and the status display (its mode under a temporary view).
// Installed once the scene renderer has made the view control.
#include "app/keys/ViewControlLink.h"

class ViewControlLinkImpl : public ViewControlLink {
 public:
  void PushView(int kind) override;
  void PopView(int flag) override;
  bool HasTemporaryView() override;
  void StepBack() override;
  void StepForward() override;
  bool UpdateTableViewTransition() override;
  void ToggleTableMarkings() override;
  double GetViewDistance() override;
  void SetViewDistance(double d) override;
  bool CameraChanged() override;
  void ClearCameraChanged() override;
  void HideViewCentreMarker() override;
  // Move Hand: the shooter's aim view centres on the cue ball and the camera
  // is there at once, without a transition.
  void JumpToCueBall() override;
  void CycleTvLogo(uint32_t frameTime) override;
};

// Installs the link and the view control's hooks (again after the view
// control is replaced); Remove undoes both.
void InstallViewControlLink();
void RemoveViewControlLink();
