#pragma once
// The players' cue cases as the table reads them: the cue codes and the shaft
// of the match slot's (or the practice player's) players-database record, as
// the cue shop and the cue case dialog keep them.
#include "match/cues/CueCaseLink.h"

struct UIPlayerInfo;

class ProgramCueCase : public CueCaseLink {
 public:
  // False for an empty slot or one outside the six match slots.
  bool GetCase(int slot, CueCase* out) override;
  // False without a practice player or when its record is gone.
  bool GetPracticeCase(CueCase* out) override;

  // The case of one record: its code of each cue type, and its shaft field,
  // -1 when the record holds no shaft code.
  static void FromRecord(const UIPlayerInfo& record, CueCase* out);
};
