#pragma once
// What the match calls of the computer opponent.
#include <cstdint>

#include "match/links/LinkSlot.h"

class OpponentLink {
 public:
  virtual ~OpponentLink() = default;
  // Requests 0 first frame, 1 think, 2 stop; answers as the opponent gives them
  // (2 nothing to do when there is no opponent).
  virtual int Process(int request) {
    (void)request;
    return 2;
  }
  virtual void SetAimViewPoint(const double position[3]) { (void)position; }
  virtual void SetShooterRoster(int player) { (void)player; }
  // Copies the planned-shot record; the number of bytes written.
  virtual int GetPlannedShot(uint8_t* out, int size) {
    (void)out;
    (void)size;
    return 0;
  }
  virtual void StopWorkers() {}
};

namespace links {
inline OpponentLink& Opponent() { return LinkSlot<OpponentLink>::Get(); }
}  // namespace links
