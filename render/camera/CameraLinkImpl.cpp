/*
 * Carries the match's camera requests to the camera, the transition stepper and the view control,
 * testing their global pointers on each call. The field of view and centre queries fall back to
 * the CameraLink base when there is no camera. The reorient calls share the one transition member:
 * a start fills it, steps advance it until they return true, and a finish puts its target in
 * place.
 */
#include "render/camera/CameraLinkImpl.h"

#include "match/game/BallDisplayState.h"
#include "render/camera/Camera.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

// Without a camera *out is left as it was, so a caller that goes on to use it must have filled it
// beforehand.
void CameraLinkImpl::CopyView(CameraView* out) {
  if (g_Camera) g_Camera->CopyView(out);
}

void CameraLinkImpl::SetView(const CameraView& v) {
  if (g_Camera) g_Camera->SetView(v);
}

void CameraLinkImpl::MarkChanged() {
  if (g_Camera) g_Camera->SetAllChanged();
}

void CameraLinkImpl::SetUpdateFlags() {
  if (g_Camera) g_Camera->SetAllChanged();
}

double CameraLinkImpl::GetTanHalfFov() {
  return g_Camera ? g_Camera->GetTanHalfFov() : CameraLink::GetTanHalfFov();
}

void CameraLinkImpl::ArmActionCamera() {
  if (g_Camera) g_Camera->ArmActionCamera();
}

void CameraLinkImpl::StopActionCamera() {
  if (g_Camera) g_Camera->StopActionCamera();
}

void CameraLinkImpl::UpdateActionCamera(double largestDistance) {
  if (g_Camera) g_Camera->UpdateActionCamera(largestDistance);
}

void CameraLinkImpl::MoveEye(const double position[3]) {
  if (g_Camera) g_Camera->MoveLookAt(position);
}

void CameraLinkImpl::MoveEyeAlongHorizontal(double amount) {
  if (g_Camera == nullptr) return;
  const Vec3 x = AxisX(g_Camera->GetOrientationQuat());
  Vec3 look = ToVec(g_Camera->GetView().eye);
  // Just the ground-plane parts of the right axis are used, so the height stays put even in a
  // rolled view: amount 2 with axis (0.8, 0.6, 0) moves x by 1.6 and leaves y alone.
  look.x += amount * x.x;
  look.z += amount * x.z;
  double p[3];
  Store(look, p);
  g_Camera->MoveLookAt(p);
}

void CameraLinkImpl::GetCenterFractions(double* x, double* y) {
  if (g_Camera)
    g_Camera->GetCentre(x, y);
  else
    CameraLink::GetCenterFractions(x, y);
}

void CameraLinkImpl::LineUpOnBall(int ball) {
  if (g_Camera) g_Camera->LineUpOnBall(ball);
}

void CameraLinkImpl::LineUpAimView(bool reset) {
  if (g_Camera) g_Camera->LineUpAimView(reset);
}

void CameraLinkImpl::ResetAimView() {
  if (g_Camera) g_Camera->ResetAimView();
}

void CameraLinkImpl::SetBreakView() {
  if (g_Camera) g_Camera->SetBreakView();
}

bool CameraLinkImpl::ReorientStart(const CameraView& target, double timeScale) {
  if (g_Reorient) return g_Reorient->Start(transition, target, timeScale);
  // With no stepper the target is set at once, and true tells the caller that there is nothing to
  // step.
  SetView(target);
  return true;
}

// Reads as finished when there is no stepper, so a caller waiting for true does not wait forever.
bool CameraLinkImpl::ReorientStep() { return g_Reorient == nullptr || g_Reorient->Step(transition); }

void CameraLinkImpl::ReorientFinish() {
  if (g_Reorient) g_Reorient->Finish(transition);
}

void CameraLinkImpl::BeginAimMode() {
  if (g_ViewControl) g_ViewControl->BeginAimMode();
}

void CameraLinkImpl::OnRotateDrag(int dx, int dy) {
  if (g_ViewControl) g_ViewControl->OnRotateDrag(dx, dy);
}

void CameraLinkImpl::OnPanDrag(int dx, int dy) {
  if (g_ViewControl) g_ViewControl->OnPanDrag(dx, dy);
}

void CameraLinkImpl::SaveView() {
  if (g_ViewControl) g_ViewControl->SaveView();
}

void CameraLinkImpl::RestoreView() {
  if (g_ViewControl) g_ViewControl->RestoreView();
}

void CameraLinkImpl::PushTableOverview(int bandHeight) {
  if (g_ViewControl == nullptr) return;
  CameraView overview;
  g_ViewControl->GetStartView(&overview, false, bandHeight);
  g_ViewControl->PushView(overview, true);
}

void CameraLinkImpl::PopTempView() {
  if (g_ViewControl) g_ViewControl->PopView(true);
}

// The view's look-at point is its "eye": the free view turns about the cue ball.
void CameraLinkImpl::EyeAtCueBall() {
  if (g_Camera) g_Camera->MoveLookAt(g_BallStates[0].d_loc);
}

void CameraLinkImpl::PopView() {
  if (g_ViewControl) g_ViewControl->PopView(true);
}

void CameraLinkImpl::InitializeViews(bool flag) {
  (void)flag;
  if (g_ViewControl) g_ViewControl->Initialize();
}

void CameraLinkImpl::SetOverheadFlag() {
  // Moves overviewState from 0 to 1 only while no overview is running, so a repeated call changes
  // nothing.
  if (g_ViewControl && g_ViewControl->overviewState == 0 && !g_ViewControl->overviewRunning)
    g_ViewControl->overviewState = 1;
}
