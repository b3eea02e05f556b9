// The carom games on the pocketless table: 3 Cushion, 1 Cushion, Straight
// Rail (and Balkline, judged as Straight Rail) and 4 Ball Caroms.
#include <cstdint>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/links/PlayersLink.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"

using rules::Foul;

namespace {

// Judges a carom shot, books it as legal or foul, and moves the points, the turn and the rack on.
// The three cushion and rail games share CaromRules and differ only in what makes a point and in
// the crotch count; FourBallRules scores by the number of balls the cue ball touched. Both add
// points through AddPoints and finish a won game through GameWon. A scoring shot returns with the
// same shooter, while a miss or a foul passes the turn.
constexpr int32_t kRed = 2, kFourthBall = 3;

constexpr int32_t REASON_RED_NOT_FIRST = 38;
constexpr int32_t REASON_PINK_NOT_FIRST = 39;
constexpr int32_t REASON_CROTCH = 40;

bool IsStraightRail(int32_t type) { return type == GT_STRAIGHT_RAIL || type == GT_BALKLINE; }

// Straight Rail's crotch state: h_CalledBall the count of scores in one
// crotch, h_SpotMask (signed) the crotch, -1 none.
int32_t CrotchCount() { return g_Game->h_CalledBall; }
// The field is unsigned, so -1 is stored as 0xFFFF; the signed cast turns it back into -1, which
// the callers test as "no crotch".
int32_t Crotch() { return static_cast<int16_t>(g_Game->h_SpotMask); }
void SetCrotch(int32_t count, int32_t crotch) {
  // Held at 127 because the field is a signed byte: 128 would wrap to -128 and the limit test in
  // CaromRules would stop firing.
  g_Game->h_CalledBall = static_cast<int8_t>(count > 127 ? 127 : count);
  g_Game->h_SpotMask = static_cast<uint16_t>(static_cast<int16_t>(crotch));
}

void Rerack() {
  if (!links::Rules().IsRemoteTurn()) g_Game->RackNewGame(g_Game->h_GameType);
}

// Both object balls struck: a first and a different second ball.
bool BothObjectBalls() {
  // A zero means no such ball was hit, and striking the same ball twice does not count as two.
  const int32_t first = GetFirstBallHit(), second = GetSecondBallHit();
  return first != 0 && second != 0 && first != second;
}

// A point, or points, for the shooter; true when they win the game.
bool AddPoints(int32_t points) {
  Game& g = *g_Game;
  const int32_t side = g.SideOf(g.h_Shooter);
  g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + points);
  g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] + points);
  links::Rules().StatsPoints(g.h_Shooter, points);
  return g.h_Score[side] >= g.h_GameGoal;
}

void GameWon(bool byBreakRule) {
  Game& g = *g_Game;
  ++g.h_GamesWon[g.SideOf(g.h_Shooter)];
  g.h_ResultCode = RESULT_GAME_OVER;
  g.h_ResultDetail = REASON_WINS;
  // The winner is recorded before PassTurn, since h_Shooter may name someone else afterwards.
  g.h_ResultPlayer = g.h_Shooter;
  links::Players().StatsGameOver(0, 1, g.h_GameType, g.h_ResultPlayer);
  g.PassTurn(byBreakRule, false);
  Rerack();
}

}  // namespace

void GameRules::ThreeCushionRules() { CaromRules(); }
void GameRules::OneCushionRules() { CaromRules(); }
void GameRules::StraightRailRules() { CaromRules(); }

void GameRules::StartCrotchTurn() {
  const int32_t crotch = g_Game->GetCommonArea();
  // Balls already lying together when a turn starts count as 1, not 0, which shortens the run the
  // incoming shooter may score there.
  SetCrotch(crotch >= 0 ? 1 : 0, crotch);
}

void GameRules::CaromRules() {
  Game& g = *g_Game;
  const int32_t type = g.h_GameType;
  const bool brk = (g.h_ShotFlags & SF_BREAK) != 0;
  const bool rail = IsStraightRail(type);
  links::Rules().StatsShot(g.h_Shooter, type);
  if (brk) {
    g.ResetScores(false);
    if (rail) SetCrotch(0, -1);
  }
  g.CopyShotMasks();

  bool foul = true;
  if (links::Rules().ShotClockExpired()) {
    Foul(REASON_SHOT_CLOCK);
  } else if (g_ShotResult.off_table_mask != 0) {
    Foul(REASON_BALL_OFF_TABLE);
    // Play goes on from where the balls lie: the balls that left come back and
    // nobody has ball in hand.
    if (g_GameSpot != nullptr) {
      if (g.IsBallOffTable(0)) g_GameSpot->SpotBall(0);
      g_GameSpot->SpotJumpedBalls();
    }
    // This must follow Foul, so that no ball in hand flag is left standing when the turn passes.
    g.h_Flags &= ~(SF_BALL_IN_HAND | SF_BEHIND_LINE);
  } else if (brk && GetFirstBallHit() != kRed) {
    Foul(REASON_RED_NOT_FIRST);
  } else {
    foul = false;
  }

  if (!foul) {
    bool point;
    if (type == GT_THREE_CUSHION)
      point = g.GetRailsBeforeSecond() >= 3;
    else if (type == GT_ONE_CUSHION)
      point = BothObjectBalls() && g.GetRailsBeforeSecond() >= 1;
    else
      point = BothObjectBalls();
    const int32_t crotch = rail ? Crotch() : -1;
    // The foul needs a count above 3, the same crotch, and no ball having left it. A turn that
    // starts in a crotch has count 1; three scores raise it to 2, 3 and 4, and the fourth is the
    // foul.
    if (point && rail && CrotchCount() > 3 && crotch >= 0 && g.GetCommonArea() == crotch &&
        !g.BallsLeftArea(crotch)) {
      Foul(REASON_CROTCH);  // the point does not count
      foul = true;
    } else if (point) {
      BookLegalShot();
      if (rail) {
        const int32_t now = g.GetCommonArea();
        // A new area, no common area, or a ball that left and came back restarts the count at 0.
        // Otherwise the score just made adds one.
        if (now < 0 || now != crotch || g.BallsLeftArea(crotch))
          SetCrotch(0, now);
        else
          SetCrotch(CrotchCount() + 1, crotch);
      }
      if (AddPoints(1)) GameWon(!rail);
      return;  // the shooter plays again
    } else {
      BookLegalShot();
      g.PassTurn(false, false);
      if (rail) StartCrotchTurn();
      return;
    }
  }
  BookFoul(g.h_ResultDetail);
  g.PassTurn(false, false);
  if (rail) StartCrotchTurn();
}

void GameRules::FourBallRules() {
  Game& g = *g_Game;
  const bool brk = (g.h_ShotFlags & SF_BREAK) != 0;
  links::Rules().StatsShot(g.h_Shooter, g.h_GameType);
  if (brk) g.ResetScores(false);
  g.CopyShotMasks();
  if (g_GameSpot != nullptr) g_GameSpot->SpotFourBallCaroms();

  if (links::Rules().ShotClockExpired())
    Foul(REASON_SHOT_CLOCK);
  else if (g.IsBallOffTable(0))
    Foul(REASON_BALL_OFF_TABLE);
  else if (brk && GetFirstBallHit() != kFourthBall)
    Foul(REASON_PINK_NOT_FIRST);

  // No local flag is kept here as in CaromRules; the verdict of the checks above is read back from
  // h_ResultCode.
  if (g.h_ResultCode != RESULT_FOUL) {
    BookLegalShot();
    const int32_t balls = g.GetCueContactCount();
    if (balls >= 2) {
      // Two balls touched give 1 point and three give 2; one or none passes the turn.
      if (AddPoints(balls >= 3 ? 2 : 1)) GameWon(false);
      return;
    }
    g.PassTurn(false, false);
  } else {
    BookFoul(g.h_ResultDetail);
    g.PassTurn(false, false);
  }
  if (g_BallStates[0].d_status == BALL_OFF_TABLE && g_GameSpot != nullptr)
    g_GameSpot->SpotFourBallCaromBall(0, true);
}
