/*
 * Translates shot-idea masks to names and back by scanning two parallel arrays, so an index must
 * mean the same mask in both. The scan stops at the first hit: should two masks ever share a
 * value, the stronger name would be given.
 */
#include "careers/protour/RHOpponent.h"

#include <cstring>

#include "opponent/geometry/ShotIdea.h"

const char* const kShotIdeaMaskNames[kShotIdeaMaskCount] = {
    "CHAMPION_PLAYER_SHOT_IDEAS", "A_PLAYER_SHOT_IDEAS", "B_PLAYER_SHOT_IDEAS",
    "C_PLAYER_SHOT_IDEAS",        "D_PLAYER_SHOT_IDEAS", "I_SUCK_PLAYER_SHOT_IDEAS"};
const int32_t kShotIdeaMaskValues[kShotIdeaMaskCount] = {
    static_cast<int32_t>(CHAMPION_PLAYER_SHOT_IDEAS), static_cast<int32_t>(A_PLAYER_SHOT_IDEAS),
    static_cast<int32_t>(B_PLAYER_SHOT_IDEAS),        static_cast<int32_t>(C_PLAYER_SHOT_IDEAS),
    static_cast<int32_t>(D_PLAYER_SHOT_IDEAS),        static_cast<int32_t>(I_SUCK_PLAYER_SHOT_IDEAS)};

// A null name counts as unknown and gives the fallback.
int32_t ShotIdeaMaskFromName(const char* name, int32_t fallback) {
  if (!name) return fallback;
  for (int i = 0; i < kShotIdeaMaskCount; ++i)
    if (std::strcmp(name, kShotIdeaMaskNames[i]) == 0) return kShotIdeaMaskValues[i];
  return fallback;
}

const char* ShotIdeaMaskName(int32_t mask) {
  for (int i = 0; i < kShotIdeaMaskCount; ++i)
    if (mask == kShotIdeaMaskValues[i]) return kShotIdeaMaskNames[i];
  return "";
}
