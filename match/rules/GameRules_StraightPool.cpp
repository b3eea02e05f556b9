// Straight Pool: a point a ball, any ball may be played, fouls cost points and
// three in a row cost fifteen more and a new break; the rack is made again
// around the last ball or whole when the table is cleared.
#include <cstdint>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"

using rules::CueLeft;
using rules::Foul;
using rules::ObjectOffTable;

namespace {

constexpr uint32_t SP_RERACKED = 0x10;      // racked around the break ball, nothing moved since
constexpr uint32_t SP_REBREAK = 0x1000000;  // the fouler breaks again after a third foul
constexpr int32_t REASON_BAD_BREAK = 6;
constexpr int32_t kScoreFloor = -99;

void AddPoints(int32_t side, int32_t points) {
  Game& g = *g_Game;
  g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + points);
  g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] + points);
  links::Rules().StatsPoints(g.h_Shooter, points);
}

// A foul's points come off the score only: the run counts the balls made at
// this visit, which the foul ends but does not take back.
void FoulPoints(int32_t side, int32_t points) {
  Game& g = *g_Game;
  g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + points);
  links::Rules().StatsPoints(g.h_Shooter, points);
}

void ApplyFloor(int32_t side) {
  Game& g = *g_Game;
  if (g.h_Score[side] < kScoreFloor) g.h_Score[side] = kScoreFloor;
}

// The balls pocketed on a fouled or safety shot go back: the whole rack again
// when the shot was played on an untouched re-rack, else onto the spots.
void PutBackPocketed(bool reracked) {
  Game& g = *g_Game;
  if (reracked)
    g.RerackAll();
  else
    g.RespotPocketedBalls();
}

}  // namespace

bool GameRules::StraightPoolFoul() {
  Game& g = *g_Game;
  const int32_t side = g.SideOf(g.h_Shooter);
  ++g.h_FoulStreak[side];
  if (g.h_FoulStreak[side] > 2 && !(g.h_ShotFlags & SF_BREAK)) {
    g.h_FoulStreak[side] = 0;
    FoulPoints(side, -15);
    g.RackNewGame(GT_STRAIGHT_POOL);
    g.h_Flags |= SP_REBREAK;
    ApplyFloor(side);
    return false;
  }
  ApplyFloor(side);
  if (CueLeft() || g.AnyBallOffTable()) {
    g.h_Flags |= SF_BEHIND_LINE;
    if (g_GameSpot != nullptr) g_GameSpot->SpotBallBehindHeadString();
  }
  links::Rules().StatsFoul(g.h_Shooter, g.h_GameType);
  return true;
}

void GameRules::StraightPoolRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1.
  rules::OpenShot(brk && !(inForce & SP_REBREAK));

  const bool expired = link.ShotClockExpired();
  const bool cueLeft = CueLeft();
  const bool offTable = ObjectOffTable();
  const uint32_t pocketed = g.h_Pocketed;
  const bool untouchedRerack = (inForce & SP_RERACKED) && !g.AnyBallMoved();
  int32_t reason = -1;  // a foul's reason; -1 legal

  if (brk && pocketed == 0) {
    // 2.
    if (expired) {
      reason = REASON_SHOT_CLOCK;
    } else if (g.h_BallsToRail < 3 || g_ShotResult.cue_rail_after_hit == 0) {
      // The cue ball and two object balls must reach a cushion.
      FoulPoints(side, -2);
      StraightPoolFoul();
      g.h_FoulStreak[side] = 0;
      Foul(REASON_BAD_BREAK);
      ChangeTurn();
      g.h_Flags |= SF_CHOICE;
      return;
    } else if (cueLeft) {
      reason = REASON_SCRATCH;
    } else if (offTable) {
      reason = REASON_BALL_OFF_TABLE;
    }
  } else if (brk) {
    // 3.
    if (expired) {
      reason = REASON_SHOT_CLOCK;
    } else if (cueLeft || offTable) {
      g.RespotPocketedBalls();
      reason = cueLeft ? REASON_SCRATCH : REASON_BALL_OFF_TABLE;
    }
  } else if (pocketed == 0) {
    // 4.
    if (expired)
      reason = REASON_SHOT_CLOCK;
    else if (cueLeft)
      reason = REASON_SCRATCH;
    else if (!g.IsLegalFromKitchen())
      reason = REASON_NOT_OUT_OF_KITCHEN;
    else if (offTable)
      reason = REASON_BALL_OFF_TABLE;
    else if (GetFirstBallHit() == 0)
      reason = REASON_BALL_NOT_HIT;
    else if (g.h_BallsToRail == 0)
      reason = REASON_RAIL_NOT_HIT;
  } else {
    // 5.
    if (expired) {
      reason = REASON_SHOT_CLOCK;
    } else if (!g.IsLegalFromKitchen()) {
      g.RespotPocketedBalls();
      reason = REASON_NOT_OUT_OF_KITCHEN;
    } else if (cueLeft || offTable) {
      PutBackPocketed(untouchedRerack);
      reason = cueLeft ? REASON_SCRATCH : REASON_BALL_OFF_TABLE;
    }
    if (reason >= 0 && untouchedRerack) g.h_Flags |= SP_RERACKED;
  }

  if (reason >= 0) {
    FoulPoints(side, -1);
    if (reason == REASON_SHOT_CLOCK) {
      // Not a foul of the streak or the statistics.
      ApplyFloor(side);
      ChangeTurn();
    } else if (StraightPoolFoul()) {
      ChangeTurn();
    }
    Foul(reason);
    return;
  }

  // 6. A legal shot.
  g.h_Flags &= ~SP_REBREAK;
  int32_t made = g.h_PocketedCount;
  if (inForce & SF_SAFETY) {
    if (made > 0) PutBackPocketed(untouchedRerack);
    made = 0;
    g.h_Flags &= ~SF_SAFETY;
  }
  g.h_FoulStreak[side] = 0;
  if (made == 0) {
    if (inForce & SF_SAFETY) link.StatsNotAttempt();
    ChangeTurn();
    return;
  }
  link.StatsBallsMade(made);
  AddPoints(side, made);
  const bool callMade = !g.IsCallShotRequired() || g.IsCalledShotMade();
  if (!callMade) {
    g.MiscallStraightPool();
    g.h_FoulStreak[side] = 0;
    return;
  }
  if (g.h_Score[side] >= g.h_GameGoal) {
    BookGameOver(shooter, REASON_WINS);
    return;
  }
  if (untouchedRerack) g.h_Flags |= SP_RERACKED;
  const uint32_t left = g.ObjectBallsOnTable();
  if (left == 0) {
    g.RerackAll();
  } else if ((left & (left - 1)) == 0) {
    int32_t last = 1;
    while (!(left & (1u << (last - 1)))) ++last;
    g.RerackAroundBall(last);
  }
}
