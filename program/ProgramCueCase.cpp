#include "program/ProgramCueCase.h"

#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "match/cues/CueManager.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"

namespace {

// The record's cue slot of each cue type, in CueType order (play, break,
// jump, shaft, UK play).
constexpr int kSlotOfType[5] = {CUE_PLAY, CUE_BREAK, CUE_JUMP, CUE_SHAFT, CUE_UK_PLAY};
static_assert(CUE_TYPE_PLAY == 0 && CUE_TYPE_BREAK == 1 && CUE_TYPE_JUMP == 2 && CUE_TYPE_SHAFT == 3 &&
              CUE_TYPE_PLAY_UK == 4);
static_assert(sizeof(CueCase{}.codes[0]) == kUICueSize);

const UIPlayerInfo* RecordOf(const UIPlayer& player) { return player.id != -1 ? player.record : nullptr; }

}  // namespace

void ProgramCueCase::FromRecord(const UIPlayerInfo& record, CueCase* out) {
  // A code may fill its 16 bytes with no terminator: copied whole, the table
  // reads it bounded.
  for (int t = 0; t < 5; ++t) std::memcpy(out->codes[t], record.cues[kSlotOfType[t]], kUICueSize);
  // The 16-bit field before the codes says -1 when the player has no shaft
  // fitted (records converted from the oldest files); an empty shaft code
  // leaves nothing to fit either.
  out->shaft = record.reserved3 == -1 || record.cues[CUE_SHAFT][0] == '\0' ? -1 : record.reserved3;
}

bool ProgramCueCase::GetCase(int slot, CueCase* out) {
  if (!out) return false;
  if (slot < 0 || slot >= kUIPlayerSlots) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProgramCueCase::GetCase - no match slot %d", slot);
    return false;
  }
  const UIPlayerInfo* record = RecordOf(g_UIPlayers[slot]);
  if (!record) return false;
  FromRecord(*record, out);
  return true;
}

bool ProgramCueCase::GetPracticeCase(CueCase* out) {
  if (!out || !UI_HasPracticePlayer()) return false;
  const UIPlayerInfo* record = RecordOf(*UI_GetPracticePlayer());
  if (!record) return false;
  FromRecord(*record, out);
  return true;
}
