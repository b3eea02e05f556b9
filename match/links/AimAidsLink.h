#pragma once
// What the aim operations call of the aim aids (tracking lines): the time
// interval between the tracking lines' ball images. Uninstalled the interval is
// kept here, 0.3 s at start.
#include "match/links/LinkSlot.h"

class AimAidsLink {
 public:
  virtual ~AimAidsLink() = default;
  virtual double GetTrackingLineInterval() { return interval; }
  virtual void SetTrackingLineInterval(double seconds) { interval = seconds; }

 protected:
  double interval = 0.3;
};

namespace links {
inline AimAidsLink& AimAids() { return LinkSlot<AimAidsLink>::Get(); }
}  // namespace links
