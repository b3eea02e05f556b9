// Bank Pool: only the first ball hit, cleanly banked into its pocket, counts;
// a straight-in pot is no foul but gives the table up.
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
// Judges one Bank Pool shot and settles the score, the owed balls and the turn. The shot's facts
// are read into locals first, then a shot without a pot, a potting foul, a pot on the break and a
// bank attempt part ways. Outcomes that are no foul finish inside their own branch and return.
// Fouls fall through to the shared foul step at the end, so a branch that calls Foul must not
// return early.
constexpr uint32_t BK_REBREAK = 0x1000000;
constexpr int32_t REASON_NOT_CLEAN = 14;
constexpr int32_t REASON_NOT_BANKED = 15;
}  // namespace

void GameRules::BankPoolRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1.
  rules::OpenShot(brk && !(inForce & BK_REBREAK));
  g.h_Flags &= ~BK_REBREAK;

  const bool expired = link.ShotClockExpired();
  const bool cueLeft = CueLeft();
  const bool offTable = ObjectOffTable();
  const uint32_t pocketed = g.h_Pocketed;
  const int32_t first = GetFirstBallHit();

  if (pocketed == 0) {
    // 2.
    if (expired) {
      rules::ClockFoul(brk);
    } else if (brk && g.h_ObjectBallsToRail < 4) {
      // With nothing potted, 3 object balls driven to a rail end here and 4 do not. The turn
      // passes with SF_CHOICE set, but no foul is booked and the streak stays as it was.
      g.h_Flags |= SF_CHOICE;
      ChangeTurn();
      return;
    } else if (!rules::NoPotFoul({cueLeft, offTable})) {
      g.h_FoulStreak[side] = 0;
      g.PayOwedBalls(side);
      g.SpotMarkedBalls();
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
  } else if (expired) {
    // 3.
    Foul(REASON_SHOT_CLOCK);
  } else if (!g.IsLegalFromKitchen()) {
    Foul(REASON_NOT_OUT_OF_KITCHEN);
  } else if (cueLeft) {
    Foul(REASON_SCRATCH);
    g.h_Flags |= BIH_HEAD;
  } else if (offTable) {
    Foul(REASON_BALL_OFF_TABLE);
  } else if (brk) {
    // A break never scores; the breaker plays on.
    g.h_FoulStreak[side] = 0;
    g.MarkExtraPocketed(true);
    return;
  } else {
    const bool clean = g.IsCleanBank(first);
    const bool callMissed = g.IsCallShotRequired() && !g.IsCalledShotMade();
    if (!clean || callMissed) {
      if (!clean) {
        g.h_ResultCode = RESULT_ILLEGAL;
        // A first ball that was banked but failed IsCleanBank gets REASON_NOT_CLEAN; one that was
        // not banked gets REASON_NOT_BANKED.
        g.h_ResultDetail = static_cast<uint8_t>(g.IsBanked(first) ? REASON_NOT_CLEAN : REASON_NOT_BANKED);
      } else {
        g.h_ResultCode = RESULT_MISCALL;
      }
      g.h_FoulStreak[side] = 0;
      g.RespotPocketedBalls();
      g.PayOwedBalls(side);
      g.SpotMarkedBalls();
      ChangeTurn();
      return;
    }
    link.StatsBallsMade(1);
    g.MarkExtraPocketed(true);
    // Only the first ball hit is credited, however many dropped. Its bit goes in before
    // RecomputeMadeScore, which rebuilds the score from head start plus made balls minus owed
    // balls.
    g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] | Bit(first));
    RecomputeMadeScore(side);
    if (g.ObjectBallsOnTable() == 0) {
      g.PayOwedBalls(side);
      g.SpotMarkedBalls();
    }
    g.h_FoulStreak[side] = 0;
    if (g.h_Score[side] >= g.GetPlayerGameGoal(side != 0)) BookGameOver(shooter, REASON_WINS);
    return;
  }

  // 4. The foul step.
  BookFoul(g.h_ResultDetail);
  if (IsThreeFoulLoss()) {
    BookGameOver(g.NextPlayer(shooter, false), REASON_THREE_FOULS);
    return;
  }
  g.RespotPocketedBalls();
  // The ball for this foul is charged before the debts are settled, and the score is recomputed
  // only after both.
  g.PayBall(side);
  g.PayOwedBalls(side);
  g.SpotMarkedBalls();
  if ((g.h_Flags & SF_BALL_IN_HAND) && g_GameSpot != nullptr) g_GameSpot->SpotBallBehindHeadString();
  RecomputeMadeScore(side);
  ChangeTurn();
}
