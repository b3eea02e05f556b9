#include "program/ProgramProfilesLink.h"

#include "opponent/search/Opponent.h"
#include "program/ProgramMatchState.h"

int ProgramProfilesLink::OpponentCount() { return g_Opponent ? g_Opponent->Count() : 0; }

const RosterOpponent* ProgramProfilesLink::Opponent(int index) {
  if (!g_Opponent || index < 0 || index >= g_Opponent->Count()) return nullptr;
  const OpponentProfile& p = g_Opponent->Profile(index);
  m_entry.name = p.name;
  m_entry.skill = p.level;
  const char* cues[4] = {p.play, p.break_, p.jump_cue, p.shaft};
  for (int i = 0; i < 4; ++i) m_entry.cues[i] = cues[i] ? cues[i] : "";
  return &m_entry;
}

bool ProgramProfilesLink::StatsSuspended() { return ProgramStatisticsSuppressed(); }
