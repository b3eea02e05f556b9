#include "profiles/players/StatsRulesLink.h"

#include "match/game/Game.h"
#include "profiles/players/UIStats.h"

namespace {
int Shooter() { return g_Game ? g_Game->h_Shooter : 0; }
int Code() { return g_Game ? g_Game->h_GameType : 0; }
}  // namespace

void StatsRulesLink::StatsShot(int32_t shooter, int32_t gameType) { UI_Stats_Shot(shooter, gameType); }
void StatsRulesLink::StatsFoul(int32_t shooter, int32_t gameType) { UI_Stats_Foul(shooter, gameType); }

void StatsRulesLink::StatsEndTurn(int32_t shooter, int32_t gameType, int32_t gameOver, int32_t flag) {
  UI_Stats_EndTurn(shooter, gameType, gameOver != 0, flag != 0);
}

void StatsRulesLink::StatsBallsMade(int32_t count) { UI_Stats_BallsMade(Shooter(), Code(), count); }
void StatsRulesLink::StatsPoints(int32_t shooter, int32_t points) {
  UI_Stats_Points(shooter, Code(), points);
}
void StatsRulesLink::StatsMoneyBallShot() { UI_Stats_MoneyBallShot(Shooter(), Code()); }
void StatsRulesLink::StatsMoneyBallMade() { UI_Stats_MoneyBallMade(Shooter(), Code()); }
void StatsRulesLink::StatsBreakMoneyBall() { UI_Stats_BreakMoneyBall(Shooter(), Code()); }
void StatsRulesLink::StatsNotAttempt() { UI_Stats_NotAttempt(Shooter(), Code()); }
