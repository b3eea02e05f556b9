#pragma once
// What the rule queries need of the computer opponent's table geometry: thin-hit
// limits between two balls and the corner areas of Straight Rail. The geometry
// installs itself; with none installed no limits and no areas are found.
#include <cstdint>

#include "match/links/LinkSlot.h"

class GeometryLink {
 public:
  virtual ~GeometryLink() = default;
  // Copies the ball positions of the match record's ball states.
  virtual void LoadGameBallPositions() {}
  // Copies the displayed ball positions.
  virtual void LoadBallPositions() {}
  // Non-zero when other balls block every line from `from` to `to`; the two
  // grazing directions are written to left and right (unit 2-vectors).
  virtual int32_t GetHitLimits(int32_t from, int32_t to, double left[2], double right[2]) {
    (void)from;
    (void)to;
    left[0] = left[1] = right[0] = right[1] = 0.0;
    return 0;
  }
  // The corner area 0..3 the ball lies in, or -1.
  virtual int32_t FindCrotchArea(int32_t ball) {
    (void)ball;
    return -1;
  }
  virtual int32_t IsInCrotchArea(double x, double z, int32_t area) {
    (void)x;
    (void)z;
    (void)area;
    return 0;
  }
};

namespace links {
inline GeometryLink& Geometry() { return LinkSlot<GeometryLink>::Get(); }
}  // namespace links
