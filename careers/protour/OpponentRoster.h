#pragma once
// The built-in roster of the Pro Tour: 192 complete player records, from
// which the content tool writes the players file.
#include <string>

#include "careers/protour/RHOpponent.h"

constexpr int kOpponentRosterCount = 192;
// Built before main, destroyed at exit.
extern const RHOpponent* const g_OpponentRoster;
// The flag pictures the roster names run from 1 to this number, one a land.
constexpr int kRosterFlagCount = 16;
// The land whose flag is flagId (1 to kRosterFlagCount), empty for another id.
std::string RosterFlagLand(int flagId);
