#pragma once
// The built-in roster of the Pro Tour: 192 complete player records, from
// which the content tool writes the players file.
#include "careers/protour/RHOpponent.h"

constexpr int kOpponentRosterCount = 192;
// Built before main, destroyed at exit.
extern const RHOpponent* const g_OpponentRoster;
// The flag pictures the roster names run from 1 to this number.
constexpr int kRosterFlagCount = 24;
