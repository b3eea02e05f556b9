#pragma once
// The rules' link in the program: the statistics reports go to the players
// database and an expiry of the shot clock is the running clock's own.
#include "profiles/players/StatsRulesLink.h"

class ProgramRules : public StatsRulesLink {
 public:
  bool ShotClockExpired() override;
  bool IsRemoteTurn() override;
};
