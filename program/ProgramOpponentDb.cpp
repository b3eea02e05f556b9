/*
 * Translates between opponent ids and database ids on each call, so that both sides keep their own
 * numbering: database id 0 is opponent id 1, and a negative database id comes back as -1.
 */
#include "program/ProgramOpponentDb.h"

#include <cstdio>

#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayerInfo.h"

int32_t ProgramOpponentDb::FindPlayer(const char* name) {
  return name ? IdOfDatabaseId(UI_FindPlayerOfType(name, 1)) : -1;
}

int32_t ProgramOpponentDb::AddComputerPlayer(const char* name) {
  return name && name[0] ? IdOfDatabaseId(UI_AddPlayer(name, 1)) : -1;
}

void ProgramOpponentDb::InitComputerRecord(int32_t id, int32_t rating, const char* play, const char* breakCue,
                                           const char* jump) {
  UIPlayerInfo* r = UI_GetPlayerRecord(DatabaseIdOf(id));
  if (!r) return;
  for (UIStatBlock& b : r->stats) b.v[STAT_RATING] = rating;
  r->reserved3 = 1;
  const char* cues[3] = {play, breakCue, jump};
  // A null cue becomes an empty string, and a name too long for its field is cut but still
  // terminated.
  for (int i = 0; i < 3; ++i) std::snprintf(r->cues[i], sizeof r->cues[i], "%s", cues[i] ? cues[i] : "");
}

int32_t ProgramOpponentDb::Rating(int32_t id, int32_t gameType) {
  const UIPlayerInfo* r = UI_GetPlayerRecord(DatabaseIdOf(id));
  const UIStatBlock* b = r ? r->Block(gameType) : nullptr;
  return b ? b->v[STAT_RATING] : 0;
}
