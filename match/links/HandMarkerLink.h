#pragma once
// The hand marker's drawing (match/draw): three line segments given as six
// points (table x, table z, height). Uninstalled nothing is drawn.
#include <cstdint>

#include "match/links/LinkSlot.h"

class HandMarkerLink {
 public:
  virtual ~HandMarkerLink() = default;
  // Whether the display can draw now.
  virtual bool IsReady() { return false; }
  // Rebuilds the marker's display list from the points (when rebuild is set)
  // and draws it.
  virtual void Draw(const float points[6][3], bool rebuild, uint32_t colour, float depth) {
    (void)points;
    (void)rebuild;
    (void)colour;
    (void)depth;
  }
};

namespace links {
inline HandMarkerLink& HandMarker() { return LinkSlot<HandMarkerLink>::Get(); }
}  // namespace links
