#include "app/keys/ViewControlLinkImpl.h"

#include "app/game/FrontEndLink.h"
#include "app/keys/CommandTable.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "engine/mesh/geMeshDX.h"
#include "match/control/Control.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/scene/Scene.h"
#include "render/table/TableGraphics.h"

namespace {

ViewControlLinkImpl g_link;

constexpr int kZoomViewCommand = 47;
constexpr int kViewModeCommand = 8;

// Zoom View is held: its press set the key control's flag, and the held-key
// step clears it in the step its key is found up.
bool ZoomModifierHeld() {
  return g_KeyControl && g_KeyControl->zoomHeld && IsCommandKeyDown(kZoomViewCommand);
}

void SetStatusMode(int mode) { GetFrontEndLink()->StatusSetDisplayMode(mode); }

// The overview leaves room for the status display's top panels.
int32_t StatusPanelHeight() { return GetFrontEndLink()->StatusPanelBottom(); }

// The view marker of the loaded scene moves to the placement the view control
// gives (it stays hidden or shown as it was).
void PlaceMarker(const float placement[4][3]) {
  geMeshDX* marker = g_LoadScene ? g_LoadScene->GetViewMarker() : nullptr;
  if (!marker) return;
  geMatrix43 at;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) at.m[r][c] = placement[r][c];
  marker->SetTransform(at);
  marker->m_useMeshTransform = true;
}

void RepeatViewModeKey() {
  if (IsCommandKeyDown(kViewModeCommand)) PutKeyCode(KM_GetCommandKey(kViewModeCommand));
}

}  // namespace

void ViewControlLinkImpl::PushView(int kind) {
  if (g_ViewControl == nullptr) return ViewControlLink::PushView(kind);
  if (g_ViewControl->temporaryView) return;
  CameraView view;
  g_ViewControl->GetStartView(&view, kind == 1, 0);
  g_ViewControl->PushView(view, true);
}

void ViewControlLinkImpl::PopView(int flag) {
  if (g_ViewControl == nullptr) return ViewControlLink::PopView(flag);
  // The held key's release and the state machine both end the mode: the
  // second finds nothing to end.
  if (g_ViewControl->temporaryView) g_ViewControl->PopView(flag != 0);
}

bool ViewControlLinkImpl::HasTemporaryView() {
  return g_ViewControl ? g_ViewControl->temporaryView != 0 : ViewControlLink::HasTemporaryView();
}

void ViewControlLinkImpl::StepBack() {
  if (g_ViewControl) g_ViewControl->StepBack();
}

void ViewControlLinkImpl::StepForward() {
  if (g_ViewControl) g_ViewControl->StepForward();
}

bool ViewControlLinkImpl::UpdateTableViewTransition() {
  return g_ViewControl && g_ViewControl->UpdateTableViewTransition();
}

void ViewControlLinkImpl::ToggleTableMarkings() {
  if (g_TableGraphics) g_TableGraphics->m_markingsEnabled = !g_TableGraphics->m_markingsEnabled;
}

double ViewControlLinkImpl::GetViewDistance() {
  return g_Camera ? g_Camera->GetView().distance : ViewControlLink::GetViewDistance();
}

void ViewControlLinkImpl::SetViewDistance(double d) {
  if (g_Camera == nullptr) return ViewControlLink::SetViewDistance(d);
  CameraView v = g_Camera->GetView();
  v.distance = d;
  g_Camera->SetView(v);
}

bool ViewControlLinkImpl::CameraChanged() { return g_Camera && g_Camera->ViewChanged(); }

void ViewControlLinkImpl::ClearCameraChanged() {
  if (g_Camera) g_Camera->ClearChanged();
}

void ViewControlLinkImpl::HideViewCentreMarker() {
  if (geMeshDX* marker = g_LoadScene ? g_LoadScene->GetViewMarker() : nullptr) marker->m_visible = false;
}

void ViewControlLinkImpl::JumpToCueBall() {
  if (!g_Camera || !g_Game) return;
  const int shooter = g_Game->h_Shooter < 0 || g_Game->h_Shooter >= kMaxPlayers ? 0 : g_Game->h_Shooter;
  CameraView& view = g_Game->h_AimView[shooter];
  for (int i = 0; i < 3; ++i) view.eye[i] = g_BallStates[0].d_loc[i];
  if (g_Reorient) {
    // A time scale of 0 puts the target in place in the start step; no
    // transition is left running for the control to wait on.
    const int32_t moving = g_Control ? g_Control->cameraMoving : 0;
    CameraTransition move;
    g_Reorient->Start(move, view, 0.0);
    g_Reorient->Finish(move);
    if (g_Control) g_Control->cameraMoving = moving;
  } else {
    g_Camera->SetView(view);
  }
  g_Camera->CopyView(&view);
}

void ViewControlLinkImpl::CycleTvLogo(uint32_t frameTime) {
  if (Scene* room = g_LoadScene ? g_LoadScene->GetRoomModel() : nullptr) room->CycleTvLogo(frameTime);
}

void InstallViewControlLink() {
  InstallLink<ViewControlLink>(&g_link);
  if (g_ViewControl) {
    g_ViewControl->zoomModifierHeld = &ZoomModifierHeld;
    g_ViewControl->setStatusMode = &SetStatusMode;
    g_ViewControl->repeatViewModeKey = &RepeatViewModeKey;
    g_ViewControl->statusPanelHeight = &StatusPanelHeight;
    g_ViewControl->placeMarker = &PlaceMarker;
  }
}

void RemoveViewControlLink() {
  if (LinkSlot<ViewControlLink>::Installed() == &g_link) InstallLink<ViewControlLink>(nullptr);
  if (g_ViewControl) {
    g_ViewControl->zoomModifierHeld = nullptr;
    g_ViewControl->setStatusMode = nullptr;
    g_ViewControl->repeatViewModeKey = nullptr;
    g_ViewControl->statusPanelHeight = nullptr;
    g_ViewControl->placeMarker = nullptr;
  }
}
