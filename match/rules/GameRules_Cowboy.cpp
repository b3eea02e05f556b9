// Cowboy: the 1, 3 and 5 score their numbers, caroms score 1 or 2; exactly
// 90, then exactly 100 by caroms, then the cue ball off the 1 into a called
// pocket for the 101st point.
#include <cstdint>
#include <initializer_list>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/game/SetupBallLayouts.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"

using rules::BIH_HEAD;
using rules::Bit;
using rules::CueLeft;
using rules::Foul;
using rules::ObjectOffTable;

namespace {

// Judges a Cowboy shot by first working out the points it would earn and then testing whether they
// may stand. Points are added at once, but the inning's total is also kept in h_PendingSpots and
// its caroms in h_BallsOwed, so that a foul can take the whole inning back. In the alternate
// variant h_RuleState carries, from shot to shot, whether a pot or a carom is due next. Fouls from
// every branch meet in one foul step at the end; legal shots return before it.
constexpr int32_t REASON_THREE_NOT_FIRST = 29;
constexpr int32_t REASON_NOT_A_CAROM = 30;
constexpr int32_t REASON_MISCALL_CUE = 31;
constexpr int32_t REASON_PAST_90 = 32;
constexpr int32_t REASON_PAST_100 = 33;
constexpr int32_t REASON_NOT_ONE = 34;
constexpr int32_t kAlternate = 1;  // "Alternate Balls and Billiards"

enum Sequence : int32_t { SEQ_FREE = 0, SEQ_POCKET = 1, SEQ_CAROM = 2 };

void SpotCowboyBalls() {
  if (g_GameSpot != nullptr) g_GameSpot->SpotCowboyBalls();
}

// The cue ball went into the called pocket off the 1 alone.
bool CueIntoCalledPocketOffOne() {
  // The pocket starts at -1, so a shot without a call fails the range test before pocket_masks is
  // indexed. Bit 0 of a pocket's mask is the cue ball.
  const Game& g = *g_Game;
  int32_t ball = -1, pocket = -1;
  g.GetCalledShot(&ball, &pocket);
  if (pocket < 0 || pocket > 5) return false;
  return (g_ShotResult.pocket_masks[pocket] & 1) != 0 && GetFirstBallHit() == 1 &&
         g.GetCueContactCount() == 1;
}

// The cue ball gone after a ball was hit: at 100 a miss of the called pocket
// off the 1 alone, or a pot of the call off more than the 1, is named as such.
int32_t CowboyScratchReason(bool at100, bool oneCalled, bool notOneAlone) {
  // The order matters: a clean hit on the 1 that missed the called pocket is named first, then a
  // made call that struck more than the 1 or another ball first. Below 100 it is a plain scratch.
  if (!at100) return REASON_SCRATCH;
  if (GetFirstBallHit() == 1 && g_Game->GetCueContactCount() == 1 && !oneCalled) return REASON_MISCALL_CUE;
  if (notOneAlone && g_Game->IsCalledShotMade()) return REASON_NOT_ONE;
  return REASON_SCRATCH;
}

void ClearInning(int32_t side) {
  Game& g = *g_Game;
  g.h_PendingSpots[side] = 0;
  g.h_BallsOwed[side] = 0;
}

}  // namespace

void GameRules::CowboyRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1.
  link.StatsShot(shooter, g.h_GameType);
  if (brk) {
    // The foul streaks are put back after ResetScores, so fouls in a row carry over a re-break.
    // That is why both ways a game ends below must zero them by hand.
    int16_t streaks[kMaxPlayers];
    for (int32_t s = 0; s < kMaxPlayers; ++s) streaks[s] = g.h_FoulStreak[s];
    g.ResetScores(false);
    for (int32_t s = 0; s < kMaxPlayers; ++s) g.h_FoulStreak[s] = streaks[s];
  }
  g.CopyShotMasks();
  g.CountAllPocketBalls(nullptr);
  g.CopyRailCounts();
  if (g_GameSpot != nullptr) g_GameSpot->SpotJumpedCowboyBalls();

  // 2. The points of the shot.
  const int32_t score = g.h_Score[side];
  const bool at100 = score >= 100;
  const int32_t first = GetFirstBallHit();
  const int32_t contacts = g.GetCueContactCount();
  const bool cueLeft = CueLeft();
  // At 100 only the 1 may be struck, and it alone.
  const bool notOneAlone = first != 1 || contacts > 1;
  int32_t pocketPoints = 0, caromPoints = 0;
  bool oneCalled = false;
  // At 100 nothing but the called shot off the 1 earns a point, so other pots and caroms arrive at
  // the branch for shots without points.
  if (at100) {
    link.StatsMoneyBallShot();
    oneCalled = CueIntoCalledPocketOffOne();
    if (oneCalled) {
      caromPoints = 1;
      link.StatsMoneyBallMade();
    }
  } else {
    for (int32_t b : {1, 3, 5})
      if (g.h_Pocketed & Bit(b)) pocketPoints += b;
    // These are balls touched by the cue ball: three give 2 points, two give 1, one gives none.
    caromPoints = contacts >= 3 ? 2 : (contacts == 2 ? 1 : 0);
    // A shot that lacks the kind that is due scores nothing. With a carom due, potting the 5 after
    // touching one ball drops from 5 points to 0; potting it with a carom keeps both parts.
    if (g.h_RuleOptions.variant == kAlternate && score < 90) {
      if (g.h_RuleState == SEQ_CAROM && caromPoints == 0) pocketPoints = 0;
      if (g.h_RuleState == SEQ_POCKET && pocketPoints == 0) caromPoints = 0;
    }
  }
  const int32_t points = pocketPoints + caromPoints;

  if (link.ShotClockExpired()) {
    // 3.
    rules::ClockFoul(brk);
  } else if (points == 0) {
    // 4.
    if (brk && first != 3) {
      g.h_Flags |= SF_CHOICE;
      Foul(REASON_THREE_NOT_FIRST);
    } else if (brk && g.h_BallsToRail == 0) {
      g.h_Flags |= SF_CHOICE;
      Foul(REASON_RAIL_NOT_HIT);
    } else if (rules::NoPotFoul(
                   {cueLeft, ObjectOffTable(), CowboyScratchReason(at100, oneCalled, notOneAlone)})) {
      // The foul the pocket games share is set.
    } else if (at100 && notOneAlone) {
      Foul(REASON_NOT_ONE);
    } else {
      // A legal shot that scored nothing ends the inning.
      g.h_FoulStreak[side] = 0;
      SpotCowboyBalls();
      // The inning's totals are written to the statistics before ChangeTurn; after it h_Shooter is
      // read again so that the incoming side is the one cleared.
      link.StatsPoints(shooter, g.h_PendingSpots[side]);
      link.StatsCaromPoints(shooter, g.h_BallsOwed[side]);
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      ClearInning(g.SideOf(g.h_Shooter));
      g.h_RuleState = SEQ_FREE;
      return;
    }
  } else {
    // 5.
    if (brk && first != 3) {
      g.h_Flags |= SF_CHOICE;
      Foul(REASON_THREE_NOT_FIRST);
    } else if (!g.IsLegalFromKitchen()) {
      Foul(REASON_NOT_OUT_OF_KITCHEN);
      if (cueLeft) g.h_Flags |= BIH_HEAD;
    } else if (cueLeft && !at100) {
      // At 100 a cue ball in the pocket is not a scratch here, because points above zero then mean
      // it was the called shot.
      Foul(REASON_SCRATCH);
      g.h_Flags |= BIH_HEAD;
    } else if (ObjectOffTable()) {
      Foul(REASON_BALL_OFF_TABLE);
    } else if (score < 90 && score + points > 90) {
      // 90 has to be hit exactly: from 87, potting the 3 makes 90, but potting the 5 would make 92
      // and is a foul.
      Foul(REASON_PAST_90);
    } else if (score >= 90 && pocketPoints > 0) {
      Foul(REASON_NOT_A_CAROM);
    } else if (score < 100 && score + points > 100) {
      // 100 is exact too: 98 plus a 2-point carom stands, 99 plus 2 does not. A score already at
      // 100 skips this test, so the final point can make 101.
      Foul(REASON_PAST_100);
    } else {
      // Reached only by legal points, so the points of a fouling shot are in neither the score nor
      // the inning's total.
      g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] + points);
      g.h_Score[side] = static_cast<int16_t>(score + points);
      g.h_BallsOwed[side] = static_cast<uint8_t>(g.h_BallsOwed[side] + caromPoints);
      g.h_FoulStreak[side] = 0;
      if (g.h_RuleOptions.variant == kAlternate) {
        switch (g.h_RuleState) {
          case SEQ_FREE:
            // From the free state a pot alone makes a carom due, a carom alone makes a pot due,
            // and a shot with both leaves the choice open. The other two states simply swap.
            g.h_RuleState = caromPoints == 0 ? SEQ_CAROM : (pocketPoints == 0 ? SEQ_POCKET : SEQ_FREE);
            break;
          case SEQ_POCKET:
            g.h_RuleState = SEQ_CAROM;
            break;
          default:
            g.h_RuleState = SEQ_POCKET;
            break;
        }
      }
      SpotCowboyBalls();
      if (g.h_Score[side] == 101) {
        link.StatsPoints(shooter, g.h_PendingSpots[side]);
        link.StatsCaromPoints(shooter, g.h_BallsOwed[side]);
        BookGameOver(shooter, REASON_WINS);
        for (int16_t& s : g.h_FoulStreak) s = 0;
      }
      return;
    }
  }

  // 6. The foul step.
  BookFoul(g.h_ResultDetail);
  if (IsThreeFoulLoss()) {
    BookGameOver(g.NextPlayer(shooter, false), REASON_THREE_FOULS);
    for (int16_t& s : g.h_FoulStreak) s = 0;
    // A loss on fouls returns before the inning's points are taken off.
    return;
  }
  // Without a g_GameSpot the 1 is treated as placed, which keeps the fallback below from running.
  const bool onePlaced = g_GameSpot == nullptr || g_GameSpot->SpotCowboyBalls();
  const int32_t incoming = g.NextPlayer(shooter, false);
  if (!onePlaced && g.h_Score[g.SideOf(incoming)] >= 100 && g_GameSpot != nullptr) {
    // The 1 is blocked for a player who must play off it: the start again.
    const BallLayout& l = GetBallLayout(GT_COWBOY);
    for (int32_t b : {0, 1, 3, 5}) g_GameSpot->Place(b, l.pos[b][0], l.pos[b][1]);
    g.h_Flags |= BIH_HEAD;
  }
  // Takes back the whole inning: a side that went from 80 to 86 before fouling returns to 80. It
  // must run before ClearInning wipes the total it subtracts.
  g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] - g.h_PendingSpots[side]);
  ClearInning(side);
  ChangeTurn();
  g.h_RuleState = SEQ_FREE;
}
