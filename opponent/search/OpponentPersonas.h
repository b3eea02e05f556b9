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

// The money career's players, found by their full names: the bosses of its six
// rooms (the last one is the final boss), the Garage's and the Hawg Pen's
// rivals and the two Hard Times regulars. Their career fields: amount1 the
// minimum bet, amount2 the maximum bet, level the room (0 to 5), rating.
namespace career_roster {
constexpr int kRooms = 6;
extern const char* const kBossNames[kRooms];
extern const char* const kFinalBossName;
extern const char* const kGarageRivalName;
extern const char* const kHawgPenRivalName;
extern const char* const kHardTimesRegularNames[2];
}  // namespace career_roster
