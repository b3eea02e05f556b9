// 15-Ball: every ball made scores its number; the target is half of 120 in a
// two-sided game.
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

// The statistics go to h_Shooter, not to the side passed in, so call this before the turn changes.
void AddPoints(int32_t side, int32_t points) {
  Game& g = *g_Game;
  g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + points);
  g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] + points);
  links::Rules().StatsPoints(g.h_Shooter, points);
}

}  // namespace

// Adds up the balls still up, 120 for a full rack, so balls due to return must be spotted before
// it is asked.
int32_t GameRules::PointsOnTable() const {
  return rules::PointsOnTable(g_Game->h_BallCount,
                              [](int32_t b) { return g_BallStates[b].d_status != BALL_OFF_TABLE; });
}

// Pots that stand score and keep the turn. Real fouls fall through to the shared foul step, while
// plain misses, miscalls and bad breaks return before the penalty.
void GameRules::FifteenBallRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);
  rules::OpenShot(brk);

  const bool cueLeft = CueLeft();
  const uint32_t pocketed = g.h_Pocketed;
  if (link.ShotClockExpired()) {
    rules::ClockFoul(brk);
  } else if (pocketed == 0) {
    // Three balls to a cushion are enough only if they are not all object balls: a total of 3 with
    // 2 object balls passes, 3 with 3 does not.
    if (brk && (g.h_BallsToRail < 3 || (g.h_BallsToRail == 3 && g.h_ObjectBallsToRail == 3))) {
      // No penalty: the incoming player takes the table or has it broken again.
      ChangeTurn();
      Foul(REASON_BAD_BREAK);
      g.h_Flags |= SF_CHOICE;
      return;
    }
    if (!rules::NoPotFoul({cueLeft, ObjectOffTable()})) {
      g.h_FoulStreak[side] = 0;
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
  } else if (!g.IsLegalFromKitchen()) {
    Foul(REASON_NOT_OUT_OF_KITCHEN);
    if (cueLeft) g.h_Flags |= BIH_HEAD;
  } else if (cueLeft) {
    Foul(REASON_SCRATCH);
    g.h_Flags |= BIH_HEAD;
  } else if (ObjectOffTable()) {
    Foul(REASON_BALL_OFF_TABLE);
  } else if (g.IsCallShotRequired() && !g.IsCalledShotMade()) {
    g.h_ResultCode = RESULT_MISCALL;
    g.h_FoulStreak[side] = 0;
    ChangeTurn();
    if (g_GameSpot != nullptr) g_GameSpot->SpotReturnedBalls(false);
    // h_Shooter is the incoming player after ChangeTurn, so a miscall clears the foul streaks of
    // both sides.
    g.h_FoulStreak[g.SideOf(g.h_Shooter)] = 0;
    return;
  } else {
    link.StatsBallsMade(g.h_PocketedCount);
    int32_t points = 0;
    for (int32_t b = 1; b <= 15; ++b)
      if (pocketed & Bit(b)) points += b;
    AddPoints(side, points);
    g.h_FoulStreak[side] = 0;
    // The shooter stays on unless the target is reached; an empty table is passed along as a
    // separate fact.
    if (ReachesPointTarget(side, PointsOnTable() == 0)) BookGameOver(shooter, REASON_WINS);
    return;
  }

  // The foul step.
  if (g.h_ResultDetail != REASON_SHOT_CLOCK) {
    BookFoul(g.h_ResultDetail);
    if (g_GameSpot != nullptr) {
      g_GameSpot->SpotReturnedBalls(false);
      if (g.h_Flags & SF_BALL_IN_HAND) g_GameSpot->SpotBallBehindHeadString();
    }
  }
  const int32_t opponent = g.NextPlayer(shooter, false);
  if (IsThreeFoulLoss()) {
    BookGameOver(opponent, REASON_THREE_FOULS);
    return;
  }
  // The third foul has already ended the game above, so these three points are taken only when
  // play may go on.
  AddPoints(side, -3);
  // The shooter can no longer catch the opponent with the balls left.
  if (g.h_Score[g.SideOf(opponent)] > g.h_Score[side] + PointsOnTable()) {
    BookGameOver(opponent, REASON_POINTS_LEFT);
    return;
  }
  ChangeTurn();
}
