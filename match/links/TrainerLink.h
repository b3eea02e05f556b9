#pragma once
// What the match calls of the trainer. It comes later: uninstalled, no training
// exercise runs.
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class TrainerLink {
 public:
  virtual ~TrainerLink() = default;
  virtual bool IsRunning() {
    LinkNotWired("TrainerLink", "IsRunning");
    return false;
  }
  virtual void CheckShot() { LinkNotWired("TrainerLink", "CheckShot"); }
};

namespace links {
inline TrainerLink& Trainer() { return LinkSlot<TrainerLink>::Get(); }
}  // namespace links
