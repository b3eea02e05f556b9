#pragma once
// What the rule routines call of the statistics, of online play and of the shot
// clock beyond the other match links. Uninstalled: reports are dropped, the turn
// is never remote and the shot clock never expires.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class RulesLink {
 public:
  virtual ~RulesLink() = default;
  // Statistics of the players database.
  virtual void StatsShot(int32_t shooter, int32_t gameType) {
    (void)shooter;
    (void)gameType;
  }
  virtual void StatsFoul(int32_t shooter, int32_t gameType) {
    (void)shooter;
    (void)gameType;
  }
  virtual void StatsEndTurn(int32_t shooter, int32_t gameType, int32_t gameOver, int32_t flag) {
    (void)shooter;
    (void)gameType;
    (void)gameOver;
    (void)flag;
  }
  virtual void StatsBallsMade(int32_t count) { (void)count; }
  virtual void StatsPoints(int32_t shooter, int32_t points) {
    (void)shooter;
    (void)points;
  }
  virtual void StatsMoneyBallShot() {}
  virtual void StatsMoneyBallMade() {}
  virtual void StatsBreakMoneyBall() {}
  virtual void StatsNotAttempt() {}
  // ---- rulesa ----
  // Statistics of the pocket games with their own scoring.
  virtual void StatsCaromPoints(int32_t shooter, int32_t points) {
    LinkNotWired("RulesLink", "StatsCaromPoints");
    (void)shooter;
    (void)points;
  }
  virtual void StatsBankShot() { LinkNotWired("RulesLink", "StatsBankShot"); }
  virtual void StatsKickShot() { LinkNotWired("RulesLink", "StatsKickShot"); }
  virtual void StatsCaromShot() { LinkNotWired("RulesLink", "StatsCaromShot"); }
  virtual void StatsComboShot() { LinkNotWired("RulesLink", "StatsComboShot"); }
  virtual void StatsBilliardShot() { LinkNotWired("RulesLink", "StatsBilliardShot"); }
  virtual void StatsCribbagesMade(int32_t count) {
    LinkNotWired("RulesLink", "StatsCribbagesMade");
    (void)count;
  }
  virtual void StatsCribbageChances(int32_t count) {
    LinkNotWired("RulesLink", "StatsCribbageChances");
    (void)count;
  }
  virtual void StatsStrike() { LinkNotWired("RulesLink", "StatsStrike"); }
  virtual void StatsSpare() { LinkNotWired("RulesLink", "StatsSpare"); }
  virtual void StatsBowlingGame(int32_t player, int32_t score) {
    LinkNotWired("RulesLink", "StatsBowlingGame");
    (void)player;
    (void)score;
  }
  // ---- end rulesa ----
  // ---- rulesb ----
  // Snooker: points scored on a colour after a red, and the chance of one.
  virtual void StatsSecondBallPoints(int32_t points) {
    LinkNotWired("RulesLink", "StatsSecondBallPoints");
    (void)points;
  }
  virtual void StatsSecondBallChance() { LinkNotWired("RulesLink", "StatsSecondBallChance"); }
  // ---- end rulesb ----
  // Online play: the incoming turn belongs to the remote player.
  virtual bool IsRemoteTurn() {
    LinkNotWired("RulesLink", "IsRemoteTurn");
    return false;
  }
  // The shot clock ran out on the shot being judged.
  virtual bool ShotClockExpired() { return false; }
};

namespace links {
inline RulesLink& Rules() { return LinkSlot<RulesLink>::Get(); }
}  // namespace links
