#pragma once
// The players database's view of the computer opponents: the roster of the
// installed opponent, read afresh on each call (profiles change with the skill).
#include "profiles/players/ProfilesLink.h"

class ProgramProfilesLink : public ProfilesLink {
 public:
  int OpponentCount() override;
  const RosterOpponent* Opponent(int index) override;
  bool StatsSuspended() override;

 private:
  RosterOpponent m_entry;
};
