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

void GameRules::StraightPoolRules() { PendingRoutine(GT_STRAIGHT_POOL, "StraightPoolRules"); }
void GameRules::OnePocketRules() { PendingRoutine(GT_ONE_POCKET, "OnePocketRules"); }
void GameRules::BankPoolRules() { PendingRoutine(GT_BANK_POOL, "BankPoolRules"); }
void GameRules::BasicPocketRules() { PendingRoutine(GT_BASIC_POCKET, "BasicPocketRules"); }
void GameRules::CowboyRules() { PendingRoutine(GT_COWBOY, "CowboyRules"); }
void GameRules::HonoluluRules() { PendingRoutine(GT_HONOLULU, "HonoluluRules"); }
void GameRules::BowlliardsRules() { PendingRoutine(GT_BOWLLIARDS, "BowlliardsRules"); }
void GameRules::CribbageRules() { PendingRoutine(GT_CRIBBAGE, "CribbageRules"); }
