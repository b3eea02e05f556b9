/*
 * Forwards scoring events from the rule routines to the UI_Stats functions, keeping no state of
 * its own. Whatever the caller does not pass, the shooter or the game type, is read from g_Game
 * during the call. Such an event must therefore be reported before the match record moves on to
 * another shooter, or it is credited to the wrong player.
 */
#include "profiles/players/StatsRulesLink.h"

#include "match/game/Game.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIStats.h"

namespace {
// Without a game both helpers give 0, so an event is still forwarded, for player 0 and game type
// 0.
int Shooter() { return g_Game ? g_Game->h_Shooter : 0; }
int Code() { return g_Game ? g_Game->h_GameType : 0; }
}  // namespace

void StatsRulesLink::StatsShot(int32_t shooter, int32_t gameType) { UI_Stats_Shot(shooter, gameType); }
void StatsRulesLink::StatsFoul(int32_t shooter, int32_t gameType) { UI_Stats_Foul(shooter, gameType); }

void StatsRulesLink::StatsEndTurn(int32_t shooter, int32_t gameType, int32_t gameOver, int32_t flag) {
  // Any nonzero value counts as true, so 2 acts like 1.
  UI_Stats_EndTurn(shooter, gameType, gameOver != 0, flag != 0);
}

void StatsRulesLink::StatsBallsMade(int32_t count) { UI_Stats_BallsMade(Shooter(), Code(), count); }
// The caller names the player, who may differ from the record's shooter; only the game type comes
// from the match.
void StatsRulesLink::StatsPoints(int32_t shooter, int32_t points) {
  UI_Stats_Points(shooter, Code(), points);
}
void StatsRulesLink::StatsMoneyBallShot() { UI_Stats_MoneyBallShot(Shooter(), Code()); }
void StatsRulesLink::StatsMoneyBallMade() { UI_Stats_MoneyBallMade(Shooter(), Code()); }
void StatsRulesLink::StatsBreakMoneyBall() { UI_Stats_BreakMoneyBall(Shooter(), Code()); }
void StatsRulesLink::StatsNotAttempt() { UI_Stats_NotAttempt(Shooter(), Code()); }

void StatsRulesLink::StatsCaromPoints(int32_t shooter, int32_t points) {
  UI_Stats_CaromPoints(shooter, Code(), points);
}
void StatsRulesLink::StatsBankShot() { UI_Stats_BankShot(Shooter(), Code()); }
void StatsRulesLink::StatsKickShot() { UI_Stats_KickShot(Shooter(), Code()); }
void StatsRulesLink::StatsCaromShot() { UI_Stats_CaromShot(Shooter(), Code()); }
void StatsRulesLink::StatsComboShot() { UI_Stats_ComboShot(Shooter(), Code()); }
void StatsRulesLink::StatsBilliardShot() { UI_Stats_BilliardShot(Shooter(), Code()); }
void StatsRulesLink::StatsCribbagesMade(int32_t count) { UI_Stats_CribbagesMade(Shooter(), Code(), count); }
void StatsRulesLink::StatsCribbageChances(int32_t count) {
  UI_Stats_CribbageChances(Shooter(), Code(), count);
}
void StatsRulesLink::StatsStrike() { UI_Stats_Strike(Shooter(), Code()); }
void StatsRulesLink::StatsSpare() { UI_Stats_Spare(Shooter(), Code()); }

void StatsRulesLink::StatsBowlingGame(int32_t player, int32_t score) {
  // The score must be stored first: the hook receives no score argument and would otherwise find
  // the previous one. The base link ignores players outside 0 to 5.
  links::Profiles().SetBowlingScore(player, score);
  UI_Stats_BowlingGame(player, Code());
}

// No player is passed, so the points go to the record's current shooter, unlike StatsPoints.
void StatsRulesLink::StatsSecondBallPoints(int32_t points) {
  UI_Stats_SecondBallPoints(Shooter(), Code(), points);
}
void StatsRulesLink::StatsSecondBallChance() { UI_Stats_SecondBallChance(Shooter(), Code()); }
