#pragma once
// What the aim operations call of the aim aids (tracking lines): the time
// interval between the tracking lines' ball images. Uninstalled the interval is
// kept here, 0.3 s at start.
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class AimAidsLink {
 public:
  virtual ~AimAidsLink() = default;
  virtual double GetTrackingLineInterval() { return interval; }
  virtual void SetTrackingLineInterval(double seconds) { interval = seconds; }
  // ---- rulesb ----
  // The aid switches the training-aid levels set; SaveSwitches keeps them in
  // the key control. Uninstalled the switches are kept here.
  virtual bool TrackingLines() { return trackingLines; }
  virtual void SetTrackingLines(bool on) { trackingLines = on; }
  virtual bool GhostBall() { return ghostBall; }
  virtual void SetGhostBall(bool on) { ghostBall = on; }
  virtual void SetCueBallOnlyTracking(bool on) { cueBallOnly = on; }
  virtual void SaveSwitches() { LinkNotWired("AimAidsLink", "SaveSwitches"); }
  // The opponent's search runs context 0 on the tracking preview's physics
  // row: the preview holds off while a search is prepared.
  virtual void SetSearchInProgress(bool) {}
  // ---- end rulesb ----

 protected:
  double interval = 0.3;
  bool trackingLines = false, ghostBall = false, cueBallOnly = false;
};

namespace links {
inline AimAidsLink& AimAids() { return LinkSlot<AimAidsLink>::Get(); }
}  // namespace links
