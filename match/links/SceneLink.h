#pragma once
// What the match calls of the scene loader and the ball renderer.
#include "match/links/LinkSlot.h"

class SceneLink {
 public:
  virtual ~SceneLink() = default;
  virtual bool IsTableLoaded() { return false; }
  // The current table's largest view distance (for the action camera).
  virtual double MaxViewDistance() { return 300.0; }
  virtual void ClearTableHighlight() {}
  virtual void SetCueBallSwap(bool swap) { (void)swap; }
};

namespace links {
inline SceneLink& Scene() { return LinkSlot<SceneLink>::Get(); }
}  // namespace links
