#pragma once
// What the key commands and the frame tick ask of the mouse view control, the
// table markings and the camera beyond the match's links: temporary views, the
// step-back view, the table-view transition, the view distance and the view
// centre marker. The view control installs it; until then a temporary view is
// the camera's saved view and the rest does nothing.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class ViewControlLink {
 public:
  virtual ~ViewControlLink() = default;
  // Kind 0 the table overview, 1 the user view.
  virtual void PushView(int kind);
  virtual void PopView(int flag);
  virtual bool HasTemporaryView() { return temporary; }
  virtual void StepBack() { LinkNotWired("ViewControlLink", "StepBack"); }
  virtual void StepForward() { LinkNotWired("ViewControlLink", "StepForward"); }
  // Advances a running table-view transition; false when none runs.
  virtual bool UpdateTableViewTransition() {
    LinkNotWired("ViewControlLink", "UpdateTableViewTransition");
    return false;
  }
  virtual void ToggleTableMarkings() { LinkNotWired("ViewControlLink", "ToggleTableMarkings"); }
  virtual double GetViewDistance() { return distance; }
  virtual void SetViewDistance(double d) { distance = d; }
  virtual void HideViewCentreMarker() { LinkNotWired("ViewControlLink", "HideViewCentreMarker"); }
  // The shooter's view moves to the cue ball at once (Move Hand).
  virtual void JumpToCueBall() { LinkNotWired("ViewControlLink", "JumpToCueBall"); }
  // The scene's timed decorations.
  virtual void CycleTvLogo(uint32_t frameTime) {
    LinkNotWired("ViewControlLink", "CycleTvLogo");
    (void)frameTime;
  }
  virtual bool IsLocationLoaded();
  // The camera moved since the flags were last cleared.
  virtual bool CameraChanged() {
    LinkNotWired("ViewControlLink", "CameraChanged");
    return false;
  }
  virtual void ClearCameraChanged() { LinkNotWired("ViewControlLink", "ClearCameraChanged"); }
  // Draws the room, table, markings, shadows, cue, aim aids and balls (the
  // scene's renderer, once installed).
  virtual void Draw3DScene();

 protected:
  bool temporary = false;
  double distance = 30.0;
};

namespace links {
inline ViewControlLink& ViewControl() { return LinkSlot<ViewControlLink>::Get(); }
}  // namespace links
