#pragma once
// What the key commands and the frame tick ask of the mouse view control, the
// table markings and the camera beyond the match's links: temporary views, the
// step-back view, the table-view transition, the view distance and the view
// centre marker. The view control installs it; until then a temporary view is
// the camera's saved view and the rest does nothing.
#include <cstdint>

#include "match/links/LinkSlot.h"

class ViewControlLink {
 public:
  virtual ~ViewControlLink() = default;
  // Kind 0 the table overview, 1 the user view.
  virtual void PushView(int kind);
  virtual void PopView(int flag);
  virtual bool HasTemporaryView() { return temporary; }
  virtual void StepBack() {}
  virtual void StepForward() {}
  // Advances a running table-view transition; false when none runs.
  virtual bool UpdateTableViewTransition() { return false; }
  virtual void ToggleTableMarkings() {}
  virtual double GetViewDistance() { return distance; }
  virtual void SetViewDistance(double d) { distance = d; }
  virtual void HideViewCentreMarker() {}
  // The shooter's view moves to the cue ball at once (Move Hand).
  virtual void JumpToCueBall() {}
  // The scene's timed decorations.
  virtual void CycleTvLogo(uint32_t frameTime) { (void)frameTime; }
  virtual bool IsLocationLoaded();
  // The camera moved since the flags were last cleared.
  virtual bool CameraChanged() { return false; }
  virtual void ClearCameraChanged() {}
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
