// Basic Pocket Billiards: every ball made counts for its side, a foul pays a
// made ball back (or owes one), and only a shot-clock expiry adds to the foul
// streak.
#include <cstdint>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"

using rules::BIH_HEAD;
using rules::CueLeft;
using rules::Foul;
using rules::ObjectOffTable;

namespace {
constexpr uint32_t BP_REBREAK = 0x1000000;
constexpr int32_t REASON_NO_OBJECT_RAIL = 27;
}  // namespace

void GameRules::RecomputeMadeScore(int32_t side) const {
  Game& g = *g_Game;
  if (side < 0 || side >= kMaxPlayers) return;
  g.h_Score[side] =
      static_cast<int16_t>(g.HandicapHeadStart(side) + g.CountMadeBalls(side) - g.h_BallsOwed[side]);
}

void GameRules::BasicPocketRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1. The balls down in the pockets are counted before any is re-spotted.
  rules::OpenShot(brk && !(inForce & BP_REBREAK), false);
  g.h_Flags &= ~BP_REBREAK;
  uint32_t down = 0;
  const int32_t downCount = g.CountAllPocketBalls(&down);
  if (g_GameSpot != nullptr) g_GameSpot->SpotJumpedBalls();

  const bool cueLeft = CueLeft();
  const bool offTable = ObjectOffTable();
  const uint32_t pocketed = g.h_Pocketed;

  // 2. Counted as a foul of the streak, and the shooter stays.
  if (link.ShotClockExpired()) {
    rules::ClockFoul(brk);
    link.StatsFoul(shooter, g.h_GameType);
    ++g.h_FoulStreak[side];
    return;
  }

  if (pocketed == 0) {
    // 3.
    if (brk && g.h_ObjectBallsToRail == 0) {
      g.h_Flags |= SF_CHOICE;
      Foul(REASON_NO_OBJECT_RAIL);
    } else if (!rules::NoPotFoul({cueLeft, offTable})) {
      g.h_FoulStreak[side] = 0;
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
  } else {
    // 4.
    if (!g.IsLegalFromKitchen()) {
      Foul(REASON_NOT_OUT_OF_KITCHEN);
    } else if (cueLeft) {
      Foul(REASON_SCRATCH);
      g.h_Flags |= BIH_HEAD;
    } else if (offTable) {
      Foul(REASON_BALL_OFF_TABLE);
    } else if (g.IsCallShotRequired() && !g.IsCalledShotMade()) {
      g.h_ResultCode = RESULT_MISCALL;
      g.h_FoulStreak[side] = 0;
      g.RespotPocketedBalls();
      ChangeTurn();
      return;
    } else {
      link.StatsBallsMade(downCount);
      g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] | (down & 0xffffu));
      g.PayOwedBalls(side);
      RecomputeMadeScore(side);
      g.h_FoulStreak[side] = 0;
      if (g.h_Score[side] >= g.GetPlayerGameGoal(side != 0)) BookGameOver(shooter, REASON_WINS);
      return;
    }
  }

  // 5. Neither booked as a foul nor added to the streak.
  if (IsThreeFoulLoss()) {
    BookGameOver(g.NextPlayer(shooter, false), REASON_THREE_FOULS);
    return;
  }
  g.RespotPocketedBalls();
  g.PayBall(side);
  if ((g.h_Flags & SF_BALL_IN_HAND) && g_GameSpot != nullptr) g_GameSpot->SpotBallBehindHeadString();
  RecomputeMadeScore(side);
  ChangeTurn();
}
