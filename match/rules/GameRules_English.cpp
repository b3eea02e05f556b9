// English Billiards: two cue balls and a red on the snooker table, scored by
// winning hazards (pots), losing hazards (in-offs) and cannons.
#include <cstdint>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/links/PlayersLink.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"

using rules::Bit;
using rules::Foul;
using rules::ObjectOffTable;

namespace {

constexpr uint32_t EN_HAND_IN_D = SF_BALL_IN_HAND | SF_BEHIND_LINE;
// Ball 0 is the white of the player at the table, so number 1 means the opponent's white and
// changes hands with the turn.
constexpr int32_t kOtherWhite = 1, kRed = 2;
constexpr int32_t kHazardLimit = 15, kCannonLimit = 75;

constexpr int32_t REASON_CANNONS = 35;
constexpr int32_t REASON_HAZARDS = 36;
constexpr int32_t REASON_NOT_OUT_OF_BAULK = 37;

// The streak counts kept in h_SpotMask: cannons in the low byte, hazards in the high.
int32_t Cannons() { return g_Game->h_SpotMask & 0xff; }
int32_t Hazards() { return g_Game->h_SpotMask >> 8; }
// Capped at 255 so the count cannot spill into the hazard byte. Three hazards and ten cannons are
// held as 0x030a; setting cannons to 0 leaves 0x0300.
void SetCannons(int32_t n) {
  g_Game->h_SpotMask = static_cast<uint16_t>((g_Game->h_SpotMask & 0xff00) | (n > 255 ? 255 : n));
}
void SetHazards(int32_t n) {
  g_Game->h_SpotMask = static_cast<uint16_t>((g_Game->h_SpotMask & 0x00ff) | ((n > 255 ? 255 : n) << 8));
}

bool CueInOff() { return (g_ShotResult.pocketed_mask & 1) != 0; }
bool CueStruckBoth() { return g_Game->GetCueContactCount() >= 2; }

void Rerack() {
  if (!links::Rules().IsRemoteTurn()) g_Game->RackNewGame(GT_ENGLISH_BILLIARDS);
}

// The winner is a player number and is turned into a side only for h_GamesWon. The turn passes
// before the new rack is made.
void GameWon(int32_t winner) {
  Game& g = *g_Game;
  ++g.h_GamesWon[g.SideOf(winner)];
  g.h_ResultCode = RESULT_GAME_OVER;
  g.h_ResultDetail = REASON_WINS;
  g.h_ResultPlayer = static_cast<int8_t>(winner);
  links::Players().StatsGameOver(0, 1, g.h_GameType, winner);
  g.PassTurn(false, false);
  Rerack();
}

}  // namespace

// Returns true at the first foul found, with the reason in h_ResultDetail. It must run before
// EnglishBilliardsScore, because the limits are compared with the streaks as they stood before
// this shot.
bool GameRules::EnglishBilliardsFoul() {
  Game& g = *g_Game;
  const uint32_t inForce = g.h_ShotFlags;
  const auto foul = [](int32_t reason) {
    Foul(reason);
    return true;
  };
  g.h_ResultDetail = 0;
  if (links::Rules().ShotClockExpired()) {
    // A timeout on the opening shot also gives ball in hand, whereas later timeouts leave the
    // flags alone.
    if (inForce & SF_BREAK) g.h_Flags |= EN_HAND_IN_D;
    return foul(REASON_SHOT_CLOCK);
  }
  if (g_ShotResult.off_table_mask & 1) {
    g.h_Flags |= EN_HAND_IN_D;
    return foul(REASON_SCRATCH);
  }
  if (GetFirstBallHit() == 0) return foul(REASON_BALL_NOT_HIT);
  if ((inForce & SF_BEHIND_LINE) && !g.IsLegalFromKitchen()) return foul(REASON_NOT_OUT_OF_BAULK);
  if (ObjectOffTable()) return foul(REASON_BALL_OFF_TABLE);
  if (g.CueJumpedOver()) return foul(REASON_BALL_JUMPED);
  // Fifteen hazards in a row are allowed, so the sixteenth is the foul. A cannon in the same shot
  // lifts the limit.
  if ((CueInOff() || g.h_Pocketed != 0) && Hazards() >= kHazardLimit && !CueStruckBoth()) {
    SetHazards(0);
    return foul(REASON_HAZARDS);
  }
  // Only cannons without a pot or in-off are limited: the 76th in a row is the foul.
  if (CueStruckBoth() && g.h_Pocketed == 0 && !CueInOff() && Cannons() >= kCannonLimit) {
    SetCannons(0);
    return foul(REASON_CANNONS);
  }
  return false;
}

// Returns the points and also moves both streaks on, so call it once for a legal shot. Pots and
// in-offs add up: both balls potted, an in-off from the red and a cannon make 2 + 3 + 3 + 2 = 10.
int32_t GameRules::EnglishBilliardsScore() {
  const Game& g = *g_Game;
  int32_t hazards = 0;
  if (g.h_Pocketed & Bit(kOtherWhite)) hazards += 2;
  if (g.h_Pocketed & Bit(kRed)) hazards += 3;
  if (CueInOff()) {
    const int32_t first = GetFirstBallHit();
    if (first == kOtherWhite) hazards += 2;
    if (first == kRed) hazards += 3;
  }
  const bool both = CueStruckBoth();
  // A shot with a cannon, or without a hazard, breaks the hazard run; a hazard breaks the cannon
  // run.
  if (hazards == 0 || both) {
    SetHazards(0);
  } else {
    SetHazards(Hazards() + 1);
    SetCannons(0);
  }
  if (both) {
    if (hazards == 0) {
      SetCannons(Cannons() + 1);
      return 2;
    }
    SetCannons(0);
    return hazards + 2;
  }
  SetCannons(0);
  return hazards;
}

void GameRules::EnglishBilliardsRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);
  link.StatsShot(shooter, g.h_GameType);
  if (g.h_ShotFlags & SF_BREAK) {
    g.ResetScores(false);
    g.h_CalledBall = 4;  // the red on the billiard spot
  }
  g.CopyShotMasks();

  const bool foul = EnglishBilliardsFoul();
  int32_t points = 0;
  if (!foul) {
    points = EnglishBilliardsScore();
    if (CueInOff()) g.h_Flags |= EN_HAND_IN_D;
    link.StatsPoints(shooter, points);
    g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + points);
    g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] + points);
    BookLegalShot();
    if (g.h_Score[side] >= g.h_GameGoal) {
      GameWon(shooter);
      return;
    }
  } else {
    // A foul scores nothing for the shooter and two for the opponent, which may itself reach the
    // goal.
    BookFoul(g.h_ResultDetail);
    const int32_t opponent = g.NextPlayer(shooter, false);
    const int32_t other = g.SideOf(opponent);
    g.h_Score[other] = static_cast<int16_t>(g.h_Score[other] + 2);
    link.StatsPoints(opponent, 2);
    if (g.h_Score[other] >= g.h_GameGoal) {
      // The opponent wins on the foul: the winner is a player, not a side.
      GameWon(opponent);
      return;
    }
  }

  if (foul || points == 0) {
    g.PassTurn(false, false);
    // The incoming player's white is ball 0 now; the fouler's is ball 1 and,
    // when it left the table, stays off it.
    if (g_BallStates[0].d_status == BALL_OFF_TABLE) {
      if (g_GameSpot != nullptr) g_GameSpot->SpotCueBall();
      g.h_Flags |= EN_HAND_IN_D;
    }
    // The streaks belong to one visit, so the incoming player starts both at zero.
    g.h_SpotMask = 0;
  }
  // The red off the table other than into a pocket.
  if (g.IsBallOffTable(kRed) && g_GameSpot != nullptr) g_GameSpot->SpotBall(kRed);
  if (g.h_Pocketed & Bit(kRed)) {
    // Exactly 3 points with the red down means it was potted and nothing else scored; with a
    // cannon it would be 5. After a foul points is 0.
    if (g_GameSpot != nullptr) g_GameSpot->SpotEnglishRed(kRed, points == 3, false);
  } else if (g_GameSpot != nullptr) {
    g_GameSpot->UpdateEnglishRedHistory();
  }
  // Drops the two low bits when the visit ends and keeps the 4 set at the break: 6 becomes 4.
  if (foul || points == 0) g.h_CalledBall = static_cast<int8_t>(g.h_CalledBall & ~3);
  // Checked last, since the spotting above can itself bring balls together. All three are then
  // placed anew, with the cue ball in hand.
  if (g.FindTouchingBalls() > 0) {
    if (g_GameSpot != nullptr) {
      g_GameSpot->SpotCueBall();
      g_GameSpot->SpotBall(kOtherWhite);
      g_GameSpot->SpotBall(kRed);
    }
    g.h_Flags |= EN_HAND_IN_D;
  }
}
