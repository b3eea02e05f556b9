#pragma once
// What the match calls of the trainer. It comes later: uninstalled, no training
// exercise runs.
#include "match/links/LinkSlot.h"

class TrainerLink {
 public:
  virtual ~TrainerLink() = default;
  virtual bool IsRunning() { return false; }
  virtual void CheckShot() {}
};

namespace links {
inline TrainerLink& Trainer() { return LinkSlot<TrainerLink>::Get(); }
}  // namespace links
