#pragma once
// The statistics reports of the rule routines, passed to the statistics hooks
// for the shooter and game type of the match record. A program that installs
// its own rules link (shot clock, online turns) derives from this one.
#include "match/rules/RulesLink.h"

class StatsRulesLink : public RulesLink {
 public:
  void StatsShot(int32_t shooter, int32_t gameType) override;
  void StatsFoul(int32_t shooter, int32_t gameType) override;
  // A turn that ends the game keeps the runouts-in-a-row counter; flag skips the counting.
  void StatsEndTurn(int32_t shooter, int32_t gameType, int32_t gameOver, int32_t flag) override;
  void StatsBallsMade(int32_t count) override;
  void StatsPoints(int32_t shooter, int32_t points) override;
  void StatsMoneyBallShot() override;
  void StatsMoneyBallMade() override;
  void StatsBreakMoneyBall() override;
  void StatsNotAttempt() override;
  // The games with their own scoring.
  void StatsCaromPoints(int32_t shooter, int32_t points) override;
  void StatsBankShot() override;
  void StatsKickShot() override;
  void StatsCaromShot() override;
  void StatsComboShot() override;
  void StatsBilliardShot() override;
  void StatsCribbagesMade(int32_t count) override;
  void StatsCribbageChances(int32_t count) override;
  void StatsStrike() override;
  void StatsSpare() override;
  // The finished Bowlliards game's score goes to the match model, where the hook reads it.
  void StatsBowlingGame(int32_t player, int32_t score) override;
  void StatsSecondBallPoints(int32_t points) override;
  void StatsSecondBallChance() override;
};
