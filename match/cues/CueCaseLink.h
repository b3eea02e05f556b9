#pragma once
// The cue cases of the players (the profiles keep them): one 16-character code
// per cue type and the fitted shaft. Uninstalled, nobody has a case and every
// player plays with the default cues.
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

struct CueCase {
  // Indexed by CueType: play, break, jump, shaft, UK play. Not terminated when full.
  char codes[5][16];
  int shaft;  // -1: no shaft fitted
};

class CueCaseLink {
 public:
  virtual ~CueCaseLink() = default;
  // The case of a match slot; false when the slot has none.
  virtual bool GetCase(int slot, CueCase* out) {
    LinkNotWired("CueCaseLink", "GetCase");
    (void)slot;
    (void)out;
    return false;
  }
  // The practice player's case; false when no practice player is set.
  virtual bool GetPracticeCase(CueCase* out) {
    LinkNotWired("CueCaseLink", "GetPracticeCase");
    (void)out;
    return false;
  }
};

namespace links {
inline CueCaseLink& CueCases() { return LinkSlot<CueCaseLink>::Get(); }
}  // namespace links
