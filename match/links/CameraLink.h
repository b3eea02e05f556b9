#pragma once
// What the match calls of the camera, its transitions (Reorient) and the mouse
// view control.
#include "match/game/CameraView.h"
#include "match/links/LinkSlot.h"

class CameraLink {
 public:
  virtual ~CameraLink() = default;

  // Camera.
  virtual void CopyView(CameraView* out) { *out = view; }
  virtual void SetView(const CameraView& v) { view = v; }
  virtual void MarkChanged() {}
  virtual void SetUpdateFlags() {}
  virtual double GetTanHalfFov() { return 0.5773502691896258; }  // 60 degrees across
  virtual void ArmActionCamera() {}
  virtual void StopActionCamera() {}
  virtual void UpdateActionCamera(double largestDistance) { (void)largestDistance; }
  virtual void MoveEye(const double position[3]) { (void)position; }
  virtual void MoveEyeAlongHorizontal(double amount) { (void)amount; }
  virtual void GetCenterFractions(double* x, double* y) {
    *x = view.centerX;
    *y = view.centerY;
  }
  virtual void LineUpOnBall(int ball) { (void)ball; }
  virtual void LineUpAimView(bool reset) { (void)reset; }
  virtual void ResetAimView() {}
  virtual void SetBreakView() {}

  // Transitions of the control's own view moves: true when no time is needed.
  virtual bool ReorientStart(const CameraView& target, double timeScale) {
    (void)timeScale;
    view = target;
    return true;
  }
  virtual bool ReorientStep() { return true; }
  virtual void ReorientFinish() {}

  // View control.
  virtual void BeginAimMode() {}
  virtual void OnRotateDrag(int dx, int dy) {
    (void)dx;
    (void)dy;
  }
  virtual void OnPanDrag(int dx, int dy) {
    (void)dx;
    (void)dy;
  }
  virtual void SaveView() {}
  virtual void RestoreView() {}
  virtual void PopView() {}
  virtual void InitializeViews(bool flag) { (void)flag; }
  virtual void SetOverheadFlag() {}
  // ---- status ----
  // The full-screen prompts: the table overview fitted between bands of this
  // many pixels pushed as a temporary view, its end, and the eye put at the cue
  // ball for the free 3-D view. Uninstalled the view stays as it is.
  virtual void PushTableOverview(int bandHeight) { (void)bandHeight; }
  virtual void PopTempView() {}
  virtual void EyeAtCueBall() {}
  // ---- end status ----

 protected:
  CameraView view{{0, 0, 0}, {1, 0, 0, 0}, 30.0, 0.5, 0.5};
};

namespace links {
inline CameraLink& Camera() { return LinkSlot<CameraLink>::Get(); }
}  // namespace links
