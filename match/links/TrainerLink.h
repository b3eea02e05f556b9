#pragma once
// What the match, the key control, the game flow and the table graphics ask
// of the trainer. The program installs the running trainer's answers; without
// it, no training exercise runs.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

// The learning aids whose use an exercise checks.
enum TrainerAid {
  TRAINER_AID_ZOOM,
  TRAINER_AID_OVERHEAD,
  TRAINER_AID_WALK_BACK,
  TRAINER_AID_UNDO,
  TRAINER_AID_REPLAY
};

class TrainerLink {
 public:
  virtual ~TrainerLink() = default;
  virtual bool IsRunning() {
    LinkNotWired("TrainerLink", "IsRunning");
    return false;
  }
  // Judges the shot just played (after the rules).
  virtual void CheckShot() { LinkNotWired("TrainerLink", "CheckShot"); }
  // The key control used one of the aids.
  virtual void NoteAidUsed(int aid) {
    LinkNotWired("TrainerLink", "NoteAidUsed");
    (void)aid;
  }
  // The key commands the exercise enables, as masks over the command
  // indexes 0-31, 32-63 and 64-95.
  virtual void GetAidFlags(uint32_t masks[3]) {
    LinkNotWired("TrainerLink", "GetAidFlags");
    masks[0] = masks[1] = masks[2] = 0;
  }
  // The target area the table shows: 0 none, 1 the stroke exercise's, 2 near
  // the far end rail, 3 near the near end rail.
  virtual int GetTargetZone() {
    LinkNotWired("TrainerLink", "GetTargetZone");
    return 0;
  }
  // The game ended (quit): a running trainer ends with it.
  virtual void GameEnded() { LinkNotWired("TrainerLink", "GameEnded"); }
};

namespace links {
inline TrainerLink& Trainer() { return LinkSlot<TrainerLink>::Get(); }
}  // namespace links
