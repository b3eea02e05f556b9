#pragma once
// The 118 built-in computer players, in class order: 18 I_SUCK, 19 D, 23 C,
// 29 B, 25 A and 4 CHAMPION. Invented personas; their numbers lie within the
// ranges of their class.
#include <cstdint>

#include "opponent/OpponentProfile.h"

constexpr int32_t kBuiltInProfiles = 118;
// The first (weakest) persona's name: the second player of the quick-play
// defaults, so a first start finds its computer opponent in the roster.
constexpr const char* kDefaultOpponent = "11 to 5";

// The table (built on first use; every id all ones, every state 1.0).
const OpponentProfile* BuiltInProfiles();
