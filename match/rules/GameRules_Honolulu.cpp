// Honolulu: every ball is called and must go in by a bank, a kick, a carom, a
// combination or a billiard; a straight-in pot gives the table up.
#include <cstdint>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"

using rules::BIH_HEAD;
using rules::Bit;
using rules::CueLeft;
using rules::Foul;
using rules::ObjectOffTable;

namespace {

constexpr int32_t REASON_BAD_BREAK = 6;
constexpr int32_t REASON_NOT_HONOLULU = 20;

// The kind of the called ball's pot, booked to the statistics; false when it
// went straight in.
bool BookPotKind(int32_t called) {
  const Game& g = *g_Game;
  RulesLink& link = links::Rules();
  if (g.IsBanked(called))
    link.StatsBankShot();
  else if (g.IsKicked(called))
    link.StatsKickShot();
  else if (g.IsCalledKiss())
    link.StatsCaromShot();
  else if (g.IsCalledCombination())
    link.StatsComboShot();
  else if (g.IsCalledCarom())
    link.StatsBilliardShot();
  else
    return false;
  return true;
}

}  // namespace

void GameRules::HonoluluRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1.
  rules::OpenShot(brk);

  const bool cueLeft = CueLeft();
  const bool offTable = ObjectOffTable();
  const uint32_t pocketed = g.h_Pocketed;
  const auto payAndRespot = [&] {
    g.PayOwedBalls(side);
    g.SpotMarkedBalls();
  };
  // The called ball counts; the others wait for the table to empty.
  const auto scoreCalled = [&](int32_t called) {
    if (Bit(called) & pocketed) {
      g.MarkExtraCalledPocketed();
    } else {
      // No ball called (a break without a call): nothing counts and every
      // ball down waits to come back, none stays off the table unowned.
      g.h_SpotMask = static_cast<uint16_t>(g.h_SpotMask | (pocketed & 0x7fffu));
    }
    g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] | (Bit(called) & pocketed));
    RecomputeMadeScore(side);
    if (g.ObjectBallsOnTable() == 0) {
      g.SpotMarkedBalls();
      g.PayOwedBalls(side);
      RecomputeMadeScore(side);
    }
    g.h_FoulStreak[side] = 0;
  };

  // 2. Counted as a foul of the streak, and the shooter stays.
  if (link.ShotClockExpired()) {
    rules::ClockFoul(brk);
    link.StatsFoul(shooter, g.h_GameType);
    ++g.h_FoulStreak[side];
    return;
  }

  if (pocketed == 0) {
    // 3.
    const bool goodBreak = g.h_BallsToRail >= 3 && !(g.h_BallsToRail == 3 && g.h_ObjectBallsToRail == 3);
    if (brk && !goodBreak) {
      g.h_Flags |= SF_CHOICE;
      Foul(REASON_BAD_BREAK);
    } else if (!rules::NoPotFoul({cueLeft, offTable})) {
      g.h_FoulStreak[side] = 0;
      payAndRespot();
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
  } else if (!g.IsLegalFromKitchen()) {
    // 4.
    Foul(REASON_NOT_OUT_OF_KITCHEN);
    if (cueLeft) g.h_Flags |= BIH_HEAD;
  } else if (cueLeft) {
    Foul(REASON_SCRATCH);
  } else if (offTable) {
    Foul(REASON_BALL_OFF_TABLE);
  } else {
    int32_t called = -1, pocket = -1;
    g.GetCalledShot(&called, &pocket);
    const bool callMade = !g.IsCallShotRequired() || g.IsCalledShotMade();
    if (callMade && brk) {
      link.StatsBallsMade(1);
      scoreCalled(called);
      return;
    }
    if (callMade) {
      if (BookPotKind(called)) {
        link.StatsBallsMade(1);
        scoreCalled(called);
        if (g.h_Score[side] >= g.GetPlayerGameGoal(side != 0)) BookGameOver(shooter, REASON_WINS);
        return;
      }
      g.h_ResultCode = RESULT_ILLEGAL;
      g.h_ResultDetail = REASON_NOT_HONOLULU;
    } else {
      g.h_ResultCode = RESULT_MISCALL;
    }
    g.h_FoulStreak[side] = 0;
    g.RespotPocketedBalls();
    payAndRespot();
    ChangeTurn();
    return;
  }

  // 5. Neither booked as a foul nor added to the streak.
  if (IsThreeFoulLoss()) {
    BookGameOver(g.NextPlayer(shooter, false), REASON_THREE_FOULS);
    return;
  }
  g.RespotPocketedBalls();
  g.PayBall(side);
  payAndRespot();
  if ((g.h_Flags & SF_BALL_IN_HAND) && g_GameSpot != nullptr) g_GameSpot->SpotBallBehindHeadString();
  RecomputeMadeScore(side);
  ChangeTurn();
}
