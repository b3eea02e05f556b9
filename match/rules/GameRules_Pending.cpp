// The rule routines of the game types whose rules come with a later change:
// until then a shot in them is not judged, and the first one logs why.
#include <cstdint>

#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "match/rules/GameRules.h"

namespace {
uint32_t g_Logged = 0;  // bit per game type
}  // namespace

void GameRules::PendingRoutine(int32_t gameType, const char* name) {
  const uint32_t bit = 1u << (gameType & 31);
  if (g_Logged & bit) return;
  g_Logged |= bit;
  geLogPrintf(g_MessageLogger, 0, 0, "GameRules::%s - not available: the shot is not judged", name);
}

void GameRules::SnookerRules() { PendingRoutine(GT_SNOOKER, "SnookerRules"); }
void GameRules::ThreeCushionRules() { PendingRoutine(GT_THREE_CUSHION, "ThreeCushionRules"); }
void GameRules::OneCushionRules() { PendingRoutine(GT_ONE_CUSHION, "OneCushionRules"); }
void GameRules::EnglishBilliardsRules() { PendingRoutine(GT_ENGLISH_BILLIARDS, "EnglishBilliardsRules"); }
void GameRules::StraightRailRules() { PendingRoutine(GT_STRAIGHT_RAIL, "StraightRailRules"); }
void GameRules::FourBallRules() { PendingRoutine(GT_FOUR_BALL, "FourBallRules"); }
