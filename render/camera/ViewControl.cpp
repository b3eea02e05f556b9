/*
 * Turns mouse counts into orbit, zoom and pan calls on g_Camera and moves the camera between
 * stored views. A drag handler picks the mouse mode or action, lets a worker method change the
 * camera, then marks the frame changed. PushView and PopView share the single savedView slot with
 * SaveView and RestoreView, and StepBack leaves in the step-back fields what StepForward puts
 * back, so each pair must run in that order. The table overview is a small state machine held in
 * overviewState and advanced by repeated calls of UpdateTableViewTransition.
 */
#include "render/camera/ViewControl.h"

#include <algorithm>
#include <cmath>

#include "engine/input/geMouseSlices.h"
#include "engine/log/geMessageLogger.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/control/GameStates.h"
#include "match/game/Game.h"
#include "match/game/GameStack.h"
#include "match/links/CueLink.h"
#include "match/links/SceneLink.h"
#include "match/links/ShellLink.h"
#include "physics/table/TableData.h"
#include "render/camera/Camera.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

ViewControl* g_ViewControl = nullptr;

namespace {

constexpr double kPitchLimit = 0.26179938577115536;
// In radians, about 20 degrees below level; StepBack passes it on as a sine and cosine.
constexpr double kStepBackPitch = -0.3490658476948738;

// The result indexes the per-player view arrays, so it is clamped to 0..kMaxPlayers - 1: a shooter
// of -1 gives slot 0.
int ShooterIndex() {
  if (g_Game == nullptr) return 0;
  const int s = g_Game->h_Shooter;
  return s < 0 ? 0 : s >= kMaxPlayers ? kMaxPlayers - 1 : s;
}

double Sensitivity() { return links::Shell().GetPref(UP_MOUSE_ROTATION_SENSITIVITY, false) * 0.01; }

void MarkFrameDirty() { links::Shell().MarkFrameChanged(); }

// The shot control's mouse function, which the status display names.
void SetMouseFunction(int32_t function) {
  if (g_Control) g_Control->mouseMode = function;
}

// The farthest zoom distance, with 300 as the stand-by while no table is loaded. ComputeTableView
// caps its distance with it too.
double ZoomLimit() { return links::Scene().IsTableLoaded() ? links::Scene().MaxViewDistance() : 300.0; }

}  // namespace

ViewControl::ViewControl() : userView(Camera::OverviewBaseView()), savedView(Camera::DefaultView()) {}

ViewControl::~ViewControl() {
  // Cleared only if it still points here, so destroying one instance does not unhook another that
  // has taken its place.
  if (g_ViewControl == this) g_ViewControl = nullptr;
}

// Points into g_Game itself, so writes land in the game's record. Null without a game; callers
// test it first.
CameraView* ViewControl::ShooterShotView() const {
  return g_Game ? &g_Game->h_ShotView[ShooterIndex()] : nullptr;
}
CameraView* ViewControl::ShooterAimView() const {
  return g_Game ? &g_Game->h_AimView[ShooterIndex()] : nullptr;
}

int32_t ViewControl::CurrentState() {
  return g_GameStack && !g_GameStack->IsEmpty() ? g_GameStack->Top() : -1;
}

// ---- mouse

void ViewControl::OnRotateDrag(int32_t dx, int32_t dy) {
  // With the adversary camera preference at 4, drags are dropped while the computer or a remote
  // player shoots, and the shooter's stored view stays as it was.
  if (g_Game && (g_Game->IsComputerShooter() || g_Game->IsRemoteShooter()) &&
      links::Shell().GetPref(UP_ADVERSARY_CAMERA, false) == 4)
    return;
  if (zoomModifierHeld && zoomModifierHeld()) {
    OnZoomDrag(dx, dy);
  } else if (dx != 0 || dy != 0) {
    RotateByMouse(dx, dy);
    MarkFrameDirty();
  }
  // Runs after a zoom as well as a rotation, so the shooter's stored shot view follows the camera
  // either way.
  if (CameraView* v = ShooterShotView(); v && g_Camera) g_Camera->CopyView(v);
}

void ViewControl::OnZoomDrag(int32_t dx, int32_t dy) {
  (void)dx;
  // Set before dy is tested: a purely horizontal drag still switches the mouse function, though it
  // zooms nothing.
  SetMouseFunction(MM_ZOOM);
  if (dy != 0) {
    ZoomByMouse(dy);
    MarkFrameDirty();
  }
  if (g_Camera) g_Camera->StopActionCamera();
}

void ViewControl::OnPanDrag(int32_t dx, int32_t dy) {
  SetMouseFunction(MM_PAN);
  if (dx != 0 || dy != 0) {
    PanCentre(dx, dy);
    MarkFrameDirty();
  }
}

// Adds a quadratic term to the motion and keeps its sign: x * x / (101 - r). At r = 50, 10 counts
// give 10 + 100 / 51, about 11.96; at r = 100 they give 110. A preference outside 1..100 becomes
// 50, which keeps the divisor between 1 and 100.
double ViewControl::RotationSlew(double x) {
  int r = links::Shell().GetPref(UP_ROTATION_SLEW, false);
  if (r < 1 || r > 100) r = 50;
  const double v = std::fabs(x) + x * x / (101 - r);
  return x < 0 ? -v : v;
}

// Decides the restriction flag RotateByMouse hands to Orbit. It needs aiming set and a state other
// than GS_ACTION, then either automatic distance or GS_STEPBACK_1; a remote shooter is not
// restricted.
bool ViewControl::RestrictedShooter() const {
  if (g_Game && g_Game->IsRemoteShooter()) return false;
  const int32_t state = CurrentState();
  if (state == GS_ACTION || !aiming) return false;
  const bool autoDistance = g_Control && g_Control->AutoDistanceActive();
  return autoDistance || state == GS_STEPBACK_1;
}

void ViewControl::RotateByMouse(int32_t dx, int32_t dy) {
  if (g_Camera == nullptr) return;
  const double s = Sensitivity(), k = rotationScale;
  // The frame's own motion is slewed per slice of time: the same motion
  // turns alike however long the frame took.
  const bool sliced = g_MouseSlices && g_MouseSlices->IsFrameMotion(dx, dy);
  // The slew is not linear, so the size of the pieces matters: at slew 50, 20 counts taken at once
  // give about 27.8, but two lots of 10 give about 23.9.
  auto slew = [&](int axis, int32_t counts) {
    return sliced ? g_MouseSlices->Apply(axis, RotationSlew) : RotationSlew(counts);
  };
  const double pitch = dy != 0 ? slew(1, dy) * k * s : 0.0;
  double yaw = dx != 0 ? -(slew(0, dx) * (float)(k * s)) : 0.0;
  const int32_t mouse = g_Control ? g_Control->mouseMode : 0;
  const bool coarseMode = mouse == MM_HAND_BOX || mouse == MM_VIEW || mouse == MM_ZOOM || mouse == MM_PAN ||
                          mouse == MM_STROKE || mouse == MM_CENTER_HAND;
  // Amplify mode 1 cuts the yaw to a tenth for fine aiming, while pitch keeps its full rate. The
  // mouse modes listed above are exempt.
  if (g_Game && g_Game->h_AmplifyMode == 1 && !coarseMode) yaw *= 0.1;
  g_Camera->Orbit(yaw, -pitch, 0.0, kPitchLimit, RestrictedShooter());
}

void ViewControl::ZoomByMouse(int32_t dy) {
  if (dy == 0 || g_Camera == nullptr) return;
  // With a sensitivity preference of 50 and zoomFactor 0.5, 10 counts make 0.5 * 0.5 * 10 = 2.5.
  const double amount = (float)(Sensitivity() * zoomFactor) * dy;
  const int32_t state = CurrentState();
  const bool restrict =
      aiming && (state == GS_AIM || state == GS_AIM_1 || state == GS_AIM_2 || state == GS_STEPBACK_1);
  g_Camera->Zoom(amount, ZoomLimit(), minAimDistance, restrict);
}

void ViewControl::PanCentre(int32_t dx, int32_t dy) {
  if (g_Camera == nullptr) return;
  int32_t cx = 0, cy = 0, w = 0, h = 0;
  g_Camera->GetCentrePixel(&cx, &cy);
  g_Camera->GetViewportSize(&w, &h);
  // Half the motion: a drag of 8 counts moves the centre 4 pixels.
  const int32_t y = cy + (dy >> 1), x = cx + (dx >> 1);
  // A step onto or past the border is dropped, not clamped, and each axis is judged alone, so a
  // drag along one edge still slides. With h = 600, y must lie in 1..598.
  if (y > 0 && y < h - 1) cy = y;
  if (x > 0 && x < w - 1) cx = x;
  g_Camera->SetCentrePixel(cx, cy);
}

// ---- views

void ViewControl::SaveView() {
  if (g_Camera) g_Camera->CopyView(&savedView);
}

void ViewControl::RestoreView() {
  if (g_Camera) g_Camera->SetView(savedView);
}

void ViewControl::PushView(const CameraView& view, bool redraw) {
  // A second push is ignored; saving again would overwrite the view PopView must return to.
  if (temporaryView) return;
  if (g_Camera) g_Camera->StopActionCamera();
  temporaryViewFlag = 1;
  temporaryView = 1;
  // Must come before SetView, which replaces the view being saved.
  SaveView();
  if (g_Camera) g_Camera->SetView(view);
  if (setStatusMode) setStatusMode(2);
  if (redraw) MarkFrameDirty();
}

// Does not test temporaryView, so call it only after a PushView: otherwise the camera jumps to
// whatever savedView last held.
void ViewControl::PopView(bool redraw) {
  RestoreView();
  if (redraw) MarkFrameDirty();
  if (setStatusMode) setStatusMode(0);
  temporaryViewFlag = 0;
  temporaryView = 0;
}

void ViewControl::StoreUserView() {
  if (g_Camera) g_Camera->CopyView(&userView);
}

void ViewControl::GetStartView(CameraView* out, bool useUserView, int32_t hudHeight) const {
  if (useUserView)
    *out = userView;
  else
    ComputeTableView(out, hudHeight);
}

void ViewControl::ComputeTableView(CameraView* out, int32_t hudHeight) const {
  *out = Camera::OverviewBaseView();
  if (g_Camera == nullptr) return;
  int32_t vw = 0, vh = 0;
  g_Camera->GetViewportSize(&vw, &vh);
  // Shifts the centre to allow for the panel: a hudHeight of 80 in a viewport 600 high adds 20 /
  // 1200, about 0.017.
  if (vh > 0) out->centerY += (double)(hudHeight >> 2) / (2.0 * vh);
  const double tH = g_Camera->GetTanHalfFov(), tV = g_Camera->GetTanHalfVFov(hudHeight);
  const double W = g_TableData.tableWidth + 7.0, L = g_TableData.tableLength + 7.0;
  // The tighter direction sets the distance. If the horizontal tangent is at most 1.5 times the
  // vertical, the padded length does: a length of 100 with tH 0.5 gives 107 / 0.5 = 214. Otherwise
  // the padded width does: W = 57, vh / vw = 0.5 and tV = 0.4 give (57 + 28.5 * 0.4) / 0.4 = 171.
  if (tH <= 1.5 * tV)
    out->distance = L / tH;
  else
    out->distance = (W + (vw > 0 ? vh * W / vw : 0.0) * tV) / tV;
  out->distance = std::min(out->distance, g_Camera->ScaleDistanceForFov(ZoomLimit()));
}

void ViewControl::SetTableView() {
  CameraView v;
  ComputeTableView(&v, 0);
  if (g_Camera) g_Camera->SetView(v);
}

void ViewControl::StepBack() {
  if (g_Camera == nullptr) return;
  // Distance and pitch are recorded first, since the lines below overwrite both in the camera.
  stepBackDistance = (float)g_Camera->GetView().distance;
  g_Camera->GetPitch(&stepBackPitch[0], &stepBackPitch[1]);
  g_Camera->SetPitch(std::sin(kStepBackPitch), std::cos(kStepBackPitch));
  const double back = 60.0 / g_Camera->GetTanHalfFov();
  // Only ever moves the camera outward: with a tangent of 0.5 the least distance is 120, so 50
  // becomes 120 and 150 stays.
  if (stepBackDistance < back) {
    CameraView v = g_Camera->GetView();
    v.distance = (float)back;
    g_Camera->SetView(v);
  }
  MarkFrameDirty();
  steppedBack = 1;
}

void ViewControl::StepForward() {
  if (g_Camera == nullptr) return;
  // Starts from the current view and replaces only distance and pitch, so a turn made while
  // stepped back is kept.
  CameraView v = g_Camera->GetView();
  v.distance = stepBackDistance;
  Camera::SetViewPitch(&v, stepBackPitch[0], stepBackPitch[1]);
  g_Camera->SetView(v);
  if (CameraView* aim = ShooterAimView()) {
    aim->distance = stepBackDistance;
    Camera::SetViewPitch(aim, stepBackPitch[0], stepBackPitch[1]);
  }
  MarkFrameDirty();
  steppedBack = 0;
}

// Goes 1, 2, 3, 0, or 1, 3, 0 when the move completes at once. True is returned only by the call
// that ends state 2; the caller must call once more for state 3 to finish the transition and set
// viewReady.
bool ViewControl::UpdateTableViewTransition() {
  switch (overviewState) {
    case 1: {
      CameraView target;
      const bool noRules = g_Game == nullptr || g_Game->IsFreePractice();
      ComputeTableView(&target, noRules || statusPanelHeight == nullptr ? 0 : statusPanelHeight());
      overviewRunning = 1;
      // Without g_Reorient this counts as immediate, and the next line sets the target view
      // directly.
      const bool immediate = g_Reorient == nullptr || g_Reorient->Start(overviewTransition, target, 1.0);
      if (g_Reorient == nullptr && g_Camera) g_Camera->SetView(target);
      overviewState = immediate ? 3 : 2;
      if (CameraView* v = ShooterShotView(); v && g_Camera) g_Camera->CopyView(v);
      return false;
    }
    case 2: {
      temporaryViewFlag = 1;
      const bool done = g_Reorient == nullptr || g_Reorient->Step(overviewTransition);
      if (done) overviewState = 3;
      return done;
    }
    case 3:
      // Finish comes before the copy, so the shot view is taken once the transition has been
      // closed.
      if (g_Reorient) g_Reorient->Finish(overviewTransition);
      if (CameraView* v = ShooterShotView(); v && g_Camera) g_Camera->CopyView(v);
      overviewRunning = 0;
      viewReady = 1;
      overviewState = 0;
      return false;
    default:
      return false;
  }
}

void ViewControl::Initialize() {
  if (g_BallControl) g_BallControl->SetHeldBall(0);
  // Kept between 10 and the field-of-view scaled equivalent of 144, before it becomes the start
  // distance.
  userDistance = std::clamp(userDistance, 10.0, g_Camera ? g_Camera->ScaleDistanceForFov(144.0) : 144.0);
  userDistance = (float)userDistance;
  CameraView start = Camera::DefaultView();
  start.distance = userDistance;
  if (g_Camera) {
    g_Camera->SetView(start);
    g_Camera->SetAimFromView();
  }
  // The player's own butt angle and tip, not the ones the clearance left at
  // the last cue ball's place: fed back, a raised butt would stay raised.
  if (g_Control && g_Game) {
    const double english[2] = {g_Game->h_Stroke.reqEnglishX, g_Game->h_Stroke.reqEnglishY};
    g_Control->SetButtAngle(g_Game->h_Stroke.setButtAngle, english, false);
  }
  links::Cues().ShowStick(false);
  geLogPrintf(g_MessageLogger, 0, 5, "Initializing h_LastAimView and h_LastView");
  if (g_Game && g_Camera)
    for (int p = 0; p < kMaxPlayers; ++p) {
      // Each player's aim and shot views start as the view just set, so this must follow SetView
      // above.
      g_Camera->CopyView(&g_Game->h_AimView[p]);
      g_Camera->CopyView(&g_Game->h_ShotView[p]);
    }
}

void ViewControl::BeginAimMode() {
  // The status display reads the shot control's mode and mouse function:
  // "View" and "Rotate View".
  if (g_Control) {
    g_Control->aimMode = AIM_VIEW;
    g_Control->mouseMode = MM_VIEW;
  }
  // From here RestrictedShooter and ZoomByMouse may restrict the camera, depending on the game
  // state.
  aiming = 1;
  if (g_Game) g_Game->h_Stroke.stickDistance = 1.5;
  PlaceViewMarker();
  if (g_Camera) g_Camera->Orbit(0, 0, 0, 0, false);
  MarkFrameDirty();
}

void ViewControl::PlaceViewMarker() {
  if (g_Camera == nullptr) return;
  const CameraView& v = g_Camera->GetView();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) viewMarker[r][c] = r == c ? 1.0f : 0.0f;
  // The look-at in the scene meshes' frame: x, z, height (the table's y
  // points down).
  viewMarker[3][0] = (float)v.eye[0];
  viewMarker[3][1] = (float)v.eye[2];
  viewMarker[3][2] = (float)-v.eye[1];
  if (placeMarker) placeMarker(viewMarker);
}
