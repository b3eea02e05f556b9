#include "app/keys/ViewControlLinkImpl.h"

#include "app/game/FrontEndLink.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewControl.h"
#include "render/table/TableGraphics.h"

namespace {

ViewControlLinkImpl g_link;

constexpr int kZoomViewCommand = 47;

// Zoom View is held: its press set the key control's flag, and the held-key
// step clears it in the step its key is found up.
bool ZoomModifierHeld() {
  return g_KeyControl && g_KeyControl->zoomHeld && IsCommandKeyDown(kZoomViewCommand);
}

void SetStatusMode(int mode) { GetFrontEndLink()->StatusSetDisplayMode(mode); }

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

void InstallViewControlLink() {
  InstallLink<ViewControlLink>(&g_link);
  if (g_ViewControl) {
    g_ViewControl->zoomModifierHeld = &ZoomModifierHeld;
    g_ViewControl->setStatusMode = &SetStatusMode;
  }
}

void RemoveViewControlLink() {
  if (LinkSlot<ViewControlLink>::Installed() == &g_link) InstallLink<ViewControlLink>(nullptr);
  if (g_ViewControl) {
    g_ViewControl->zoomModifierHeld = nullptr;
    g_ViewControl->setStatusMode = nullptr;
  }
}
