// Cribbage: pairs adding up to 15 made in one inning, or the 15 as the last
// ball, are cribbages; five win. A ball made waits for its companion until the
// inning ends.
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
constexpr int32_t kCribbagesToWin = 5;
constexpr int32_t REASON_FEW_TO_RAIL = 12;
constexpr int32_t REASON_NO_COMPANION = 28;
constexpr int32_t REASON_WRONG_POCKET = 46;
}  // namespace

// Expects this shot's balls to be marked in h_SpotMask already. It consumes what it counts, so a
// second call on the same shot would not find the pairs again.
int32_t GameRules::CountCribbages() {
  Game& g = *g_Game;
  int32_t count = 0;
  if (g.h_Pocketed & Bit(15)) {
    // The 15 has no companion, so it counts only when no object ball is left up; otherwise it goes
    // straight back on its spot.
    if (g.ObjectBallsOnTable() == 0)
      ++count;
    else if (g_GameSpot != nullptr)
      g_GameSpot->SpotBall(15);
  }
  for (int32_t low = 1; low <= 7; ++low) {
    const uint32_t pair = Bit(low) | Bit(15 - low);
    // Both bits must be set. With 3, 5 and 12 marked, low = 3 finds 3 and 12, counts one and
    // clears both, while the 5 goes on waiting.
    if ((g.h_SpotMask & pair) == pair) {
      ++count;
      g.h_SpotMask = static_cast<uint16_t>(g.h_SpotMask & ~pair);
    }
  }
  return count;
}

void GameRules::CribbageRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1.
  rules::OpenShot(brk);
  // Read before step 2 marks this shot's balls, so it tells whether a companion was already owed
  // from an earlier shot.
  const bool waitedBefore = g.h_SpotMask != 0;

  const bool cueLeft = CueLeft();
  const bool offTable = ObjectOffTable();
  const uint32_t pocketed = g.h_Pocketed;
  const bool callMade = !g.IsCallShotRequired() || g.IsCalledShotMade();

  // 2.
  int32_t cribbages = 0;
  if (!cueLeft && callMade) {
    g.MarkAllPocketed();
    cribbages = CountCribbages();
  }

  // 3. Counted as a foul of the streak, and the shooter stays.
  if (link.ShotClockExpired()) {
    rules::ClockFoul(brk);
    link.StatsFoul(shooter, g.h_GameType);
    ++g.h_FoulStreak[side];
    return;
  }

  const auto score = [&] {
    link.StatsBallsMade(g.h_PocketedCount);
    link.StatsCribbagesMade(cribbages);
    g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + cribbages);
    g.h_FoulStreak[side] = 0;
    const int32_t opponent = g.NextPlayer(shooter, false);
    // At four each the next cribbage decides the game, so a 15 that is down comes back into play.
    if (g.h_Score[side] == kCribbagesToWin - 1 && g.h_Score[g.SideOf(opponent)] == kCribbagesToWin - 1 &&
        g_GameSpot != nullptr && g_BallStates[15].d_status == BALL_OFF_TABLE)
      g_GameSpot->SpotBall(15);
    if (g.h_Score[side] >= kCribbagesToWin) BookGameOver(shooter, REASON_WINS);
  };

  if (pocketed == 0) {
    // 4.
    if (brk && g.h_ObjectBallsToRail <= 3) {
      g.h_Flags |= SF_CHOICE | BIH_HEAD;
      Foul(REASON_FEW_TO_RAIL);
    } else if (rules::NoPotFoul({cueLeft, offTable})) {
      // The foul the pocket games share is set.
    } else if (g.h_SpotMask != 0) {
      // Nothing fell although a ball was waiting, so the inning ends as a foul instead of a plain
      // miss.
      Foul(REASON_NO_COMPANION);
    } else {
      g.h_FoulStreak[side] = 0;
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
  } else if (!g.IsLegalFromKitchen()) {
    // 5.
    Foul(REASON_NOT_OUT_OF_KITCHEN);
  } else if (cueLeft) {
    Foul(REASON_SCRATCH);
    g.h_Flags |= BIH_HEAD;
  } else if (offTable) {
    Foul(REASON_BALL_OFF_TABLE);
  } else if (!waitedBefore) {
    // A miscalled shot marked nothing: its balls go back and the table passes.
    if (!callMade && !brk) {
      g.h_ResultCode = RESULT_MISCALL;
      g.RespotPocketedBalls();
      ChangeTurn();
    } else if (g.h_SpotMask == 0 && cribbages == 0) {
      // Nothing waits and nothing counted, as after a break whose call failed: the turn passes
      // without a foul.
      ChangeTurn();
    } else {
      // Also reached with no cribbage when a first ball now waits; score() then adds 0 and the
      // shooter stays.
      score();
    }
    return;
  } else if (!callMade && !brk) {
    Foul(REASON_WRONG_POCKET);
  } else if (cribbages > 0) {
    score();
    return;
  } else {
    // With the 3 waiting, making only the 5 ends here, because neither 3 and 12 nor 5 and 10 is
    // complete.
    Foul(REASON_NO_COMPANION);
  }

  // 6. Neither booked as a foul nor added to the streak.
  if (IsThreeFoulLoss()) {
    BookGameOver(g.NextPlayer(shooter, false), REASON_THREE_FOULS);
    return;
  }
  g.RespotPocketedBalls();
  // The balls just respotted leave the mask first, so SpotMarkedBalls handles only those waiting
  // from earlier shots.
  g.h_SpotMask = static_cast<uint16_t>(g.h_SpotMask & ~pocketed);
  const int32_t waiting = g.SpotMarkedBalls();
  link.StatsCribbageChances(waiting);
  if ((g.h_Flags & SF_BALL_IN_HAND) && g_GameSpot != nullptr) g_GameSpot->SpotBallBehindHeadString();
  ChangeTurn();
}
