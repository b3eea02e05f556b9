// One Pocket: each side owns one foot pocket; balls in it count for the side,
// balls in the opponent's pocket for the opponent, all others come back.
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

// Only balls that are both in the mask and off the table at this moment are spotted, so a ball
// already brought back is not placed twice. Does nothing without a spotter.
void SpotMask(uint32_t mask) {
  Game& g = *g_Game;
  if (g_GameSpot == nullptr) return;
  for (int32_t b = 1; b < g.h_BallCount && b < 32; ++b)
    if ((mask & Bit(b)) && g_BallStates[b].d_status == BALL_OFF_TABLE) g_GameSpot->SpotBall(b);
}

// Or-ing makes booking the same ball twice harmless. The score is not refreshed here, so callers
// follow up with RecomputeMadeScore for the side they changed.
void AddMade(int32_t side, uint32_t mask) {
  Game& g = *g_Game;
  g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] | (mask & 0xffffu));
}

}  // namespace

void GameRules::OnePocketRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  // Forced to 0 or 1 so that 1 - side is a valid index for the other side.
  const int32_t side = g.SideOf(shooter) == 0 ? 0 : 1;
  const int32_t other = 1 - side;
  const int32_t opponent = g.NextPlayer(shooter, false);

  // 1.
  // The balls in the two sides' pockets are counted before any is re-spotted.
  rules::OpenShot(brk, false);
  uint32_t ownMask = 0, otherMask = 0;
  const int32_t own = g.CountPocketBalls(g.h_OnePocket[side], &ownMask);
  g.CountPocketBalls(g.h_OnePocket[other], &otherMask);
  if (g_GameSpot != nullptr) g_GameSpot->SpotJumpedBalls();

  const bool cueLeft = CueLeft();
  const bool offTable = ObjectOffTable();
  const uint32_t pocketed = g.h_Pocketed;
  const auto payAll = [&] {
    g.PayOwedBalls(0);
    g.PayOwedBalls(1);
    g.SpotMarkedBalls();
  };
  const auto gameOver = [&](int32_t winnerSide) {
    BookGameOver(winnerSide == side ? shooter : opponent, REASON_WINS);
  };

  // 2. No foul bookkeeping: the turn passes.
  if (link.ShotClockExpired()) {
    Foul(REASON_SHOT_CLOCK);
    ChangeTurn();
    return;
  }

  if (pocketed == 0) {
    // 3.
    if (!rules::NoPotFoul({cueLeft, offTable})) {
      g.h_FoulStreak[side] = 0;
      payAll();
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
  } else if (!g.IsLegalFromKitchen()) {
    Foul(REASON_NOT_OUT_OF_KITCHEN);
  } else if (cueLeft) {
    Foul(REASON_SCRATCH);
  } else if (offTable) {
    Foul(REASON_BALL_OFF_TABLE);
  } else if (own > 0) {
    // 4. Balls in the shooter's own pocket.
    if (g.IsCallShotRequired() && !g.IsCalledShotMade()) {
      g.h_ResultCode = RESULT_MISCALL;
      g.h_FoulStreak[side] = 0;
      ChangeTurn();
      g.RespotPocketedBalls();
      g.PayBall(side);
      payAll();
      // h_Shooter is read afresh after ChangeTurn, unlike the cached side, so the side now at the
      // table starts with a clear streak too.
      g.h_FoulStreak[g.SideOf(g.h_Shooter)] = 0;
      return;
    }
    link.StatsBallsMade(own);
    g.MarkOtherPocketsBalls(side);
    AddMade(side, ownMask);
    AddMade(other, otherMask);
    RecomputeMadeScore(0);
    RecomputeMadeScore(1);
    if (g.ObjectBallsOnTable() == 0) payAll();
    g.h_FoulStreak[side] = 0;
    // The shooter's goal is tested first: if one shot brings both sides to their goals, the
    // shooter wins.
    if (g.h_Score[side] >= g.GetPlayerGameGoal(side != 0))
      gameOver(side);
    else if (g.h_Score[other] >= g.GetPlayerGameGoal(other != 0))
      gameOver(other);
    return;
  } else {
    // Nothing in the shooter's pocket: legal, the opponent keeps its balls.
    g.h_FoulStreak[side] = 0;
    AddMade(other, otherMask);
    // Balls in the opponent's pocket are taken out of the mask before spotting. With 1, 3 and 5
    // down (0x15) and the 3 in the opponent's pocket (0x04), 0x11 is left and only 1 and 5 come
    // back.
    SpotMask(pocketed & ~otherMask);
    payAll();
    RecomputeMadeScore(other);
    if (g.h_Score[other] >= g.GetPlayerGameGoal(other != 0)) {
      gameOver(other);
      return;
    }
    ChangeTurn();
    return;
  }

  // 5. A foul; never a three-foul loss.
  if (cueLeft) g.h_Flags |= BIH_HEAD;
  BookFoul(g.h_ResultDetail);
  // When the cue ball and the object balls stayed on the table, the opponent still keeps what fell
  // in its pocket. After a scratch or a ball off the table nothing is credited, and every ball
  // pocketed goes back up.
  if (!cueLeft && !offTable) {
    AddMade(other, otherMask);
    SpotMask(pocketed & ~otherMask);
  } else {
    SpotMask(pocketed);
  }
  g.PayBall(side);
  payAll();
  if ((g.h_Flags & SF_BALL_IN_HAND) && g_GameSpot != nullptr) g_GameSpot->SpotBallBehindHeadString();
  RecomputeMadeScore(0);
  RecomputeMadeScore(1);
  ChangeTurn();
}
