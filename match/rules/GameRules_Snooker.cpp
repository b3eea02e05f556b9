// Snooker: the ball on, fouls and their values, the foul and a miss, the
// colours re-spotted, the break, the colours played in order and the end of
// the frame with the black re-spotted on a tie.
#include <cstdint>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/links/PlayersLink.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"
#include "match/rules/SnookerSight.h"

using rules::Bit;
using rules::CueLeft;
using rules::Foul;
using rules::ObjectOffTable;

namespace {

// Snooker shot flags.
constexpr uint32_t SN_COLOUR_ON = 0x8;
// With this bit and SN_COLOUR_ON both clear, the reds are on. Once set, the colours must go in
// ascending order.
constexpr uint32_t SN_COLOURS_PHASE = 0x10;
constexpr uint32_t SN_FREE_BALL = 0x100;
// Shares its bit with SF_SAFETY, so in snooker that flag has to be read as a miss and not as a
// declared safety.
constexpr uint32_t SN_MISS = SF_SAFETY;  // a foul and a miss: the shot may be played again
constexpr uint32_t SN_PLAYED_AGAIN = 0x400;
constexpr uint32_t SN_SNOOKERED = 0x800;
constexpr uint32_t SN_TOUCHING = 0x1000;
constexpr uint32_t SN_HAND_IN_D = SF_BALL_IN_HAND | SF_BEHIND_LINE;

constexpr int32_t kBlack = 6, kPink = 5, kBlue = 4;
constexpr uint32_t kColours = 0x3f;  // balls 1-6

constexpr int32_t REASON_BALL_ON_NOT_FIRST = 21;
constexpr int32_t REASON_POTTED_NOT_ON = 22;
constexpr int32_t REASON_SNOOKERED_BY_FREE_BALL = 23;
constexpr int32_t REASON_FREE_BALL_NOT_FIRST = 24;
constexpr int32_t REASON_FOUL_AND_MISS = 47;

bool IsColour(int32_t ball) { return ball >= 1 && ball <= kBlack; }
bool IsRed(int32_t ball) { return ball >= 7 && ball <= 21; }
// A colour is worth its number plus one, from 2 for ball 1 to 7 for the black. Everything else
// gives 1, including the 0 that stands for the reds as ball on.
int32_t Value(int32_t ball) { return IsColour(ball) ? ball + 1 : 1; }

// The facts of the shot as it was struck.
struct Shot {
  uint32_t inForce;
  bool redsOn;       // no colour on and not the colours phase
  int32_t ballOn;    // 1-6 a colour, 0 the reds, -1 a colour not nominated
  int32_t freeBall;  // the nominated free ball, else -1
  int32_t first;
  uint32_t pocketed;
  bool blackAlone;  // the black was the only ball on the table
};

// A ball the cue ball was already touching counts as struck, so the tests for the first ball hit
// use this as an exemption.
bool Touching(const Shot& s, int32_t ball) {
  return (s.inForce & SN_TOUCHING) != 0 && g_Game->IsTouchingCueBall(ball);
}

bool RedTouching(const Shot& s) {
  if (!(s.inForce & SN_TOUCHING)) return false;
  for (int32_t b = 7; b <= 21; ++b)
    if (g_Game->IsTouchingCueBall(b)) return true;
  return false;
}

// Rebuilt from the game's fields by each step that needs it. h_CalledBall and h_CalledPocket must
// therefore keep this shot's values until the last of those steps has run.
Shot ReadShot() {
  const Game& g = *g_Game;
  Shot s{};
  s.inForce = g.h_ShotFlags;
  s.redsOn = (s.inForce & (SN_COLOUR_ON | SN_COLOURS_PHASE)) == 0;
  s.first = g_ShotResult.first_hit;
  s.ballOn = s.redsOn ? 0 : g.h_CalledBall;
  // A colour on that was never nominated: the colour struck first is taken as
  // the one meant.
  if (!s.redsOn && !IsColour(s.ballOn)) s.ballOn = IsColour(s.first) ? s.first : -1;
  // In snooker h_CalledPocket carries the number of the nominated free ball, not a pocket.
  s.freeBall = g.h_CalledPocket > 0 ? g.h_CalledPocket : -1;
  s.pocketed = g.h_Pocketed;
  s.blackAlone = g.h_OnTableMask == Bit(kBlack);
  return s;
}

bool RedsOnTable() {
  const Game& g = *g_Game;
  for (int32_t b = 7; b <= 21 && b < g.h_BallCount; ++b)
    if (g_BallStates[b].d_status != BALL_OFF_TABLE) return true;
  return false;
}

bool IsFoul() { return g_Game->h_ResultCode == RESULT_FOUL; }

int32_t OpponentOf(int32_t player) { return g_Game->NextPlayer(player, false); }

}  // namespace

// Ratings 1401 to 1700 give level 1, 1701 to 1900 level 2 and anything higher level 3; 1650, for
// example, gives 1. Below that, -1 means no level applies.
int32_t GameRules::SnookerMissLevel(int32_t rating) {
  if (rating >= 1901) return 3;
  if (rating >= 1701) return 2;
  if (rating >= 1401) return 1;
  return -1;
}

void GameRules::SnookerRules() {
  Game& g = *g_Game;
  links::Rules().StatsShot(g.h_Shooter, g.h_GameType);
  // The order matters. Scores and penalties read the nomination, the frame end counts the balls
  // after the colours are back, and the colours phase is checked after the turn has settled what
  // is on next. The ball on is reset only after these steps.
  SnookerStartShot();
  if (!SnookerFoulTest()) {
    SnookerScorePots();
    BookLegalShot();
  } else {
    if (g.h_ResultDetail != REASON_SHOT_CLOCK) links::Rules().StatsFoul(g.h_Shooter, g.h_GameType);
    SnookerFoulPenalty();
  }
  SnookerRespot();
  if (SnookerFrameEnd()) return;
  SnookerNextTurn();
  SnookerCheckColoursPhase();
  if (g.FindTouchingBalls() > 0) g.h_Flags |= SN_TOUCHING;
  SnookerResetBallOn();
  g.h_Flags &= ~SN_PLAYED_AGAIN;
  // A free ball follows only from a foul, and not when the foul test has already granted one.
  if (!(g.h_Flags & SN_FREE_BALL) && IsFoul() && SnookerSight::IsSnookered(false))
    g.h_Flags |= SN_SNOOKERED | SN_FREE_BALL;
  SnookerResetBallOn();
}

void GameRules::SnookerStartShot() {
  Game& g = *g_Game;
  const int32_t next = g.SideOf(OpponentOf(g.h_Shooter));
  // The incoming side's point tally starts again from zero, while the shooter's keeps growing over
  // its visit.
  if (next >= 0 && next < kMaxPlayers && next != g.SideOf(g.h_Shooter)) g.h_PendingSpots[next] = 0;
  if (g.h_ShotFlags & SF_BREAK) {
    g.ResetScores(false);
    g.h_CalledBall = 0;
    g.h_CalledPocket = -1;
  }
  g.CopyShotMasks();
}

bool GameRules::SnookerFoulTest() {
  Game& g = *g_Game;
  const Shot s = ReadShot();
  const auto foul = [](int32_t reason) {
    Foul(reason);
    return true;
  };
  // Cleared because later steps compare this field with particular reasons, and an old value would
  // mislead them.
  g.h_ResultDetail = 0;
  if (links::Rules().ShotClockExpired()) {
    if (s.inForce & SF_BREAK) g.h_Flags |= SN_HAND_IN_D;
    return foul(REASON_SHOT_CLOCK);
  }
  if (CueLeft()) {
    g.h_Flags |= SN_HAND_IN_D;
    return foul(REASON_SCRATCH);
  }
  if ((s.inForce & SN_TOUCHING) && g.h_TouchingMask != 0 && !g.TouchingBallsAhead())
    return foul(REASON_TOUCHING_BALL_FIRST);
  if (s.freeBall < 0) {
    if (s.first == 0) {
      // Hitting nothing is no foul if the cue ball was already touching the ball on.
      if (!(IsColour(s.ballOn) && Touching(s, s.ballOn)) && !RedTouching(s))
        return foul(REASON_BALL_ON_NOT_FIRST);
    } else if (s.redsOn) {
      if (IsColour(s.first) && !RedTouching(s)) return foul(REASON_BALL_ON_NOT_FIRST);
      if (ObjectOffTable()) return foul(REASON_BALL_OFF_TABLE);
      if (g.CueJumpedOver()) return foul(REASON_BALL_JUMPED);
    } else if (s.first == s.ballOn) {
      if (ObjectOffTable()) return foul(REASON_BALL_OFF_TABLE);
      if (g.CueJumpedOver()) return foul(REASON_BALL_JUMPED);
    } else if (!Touching(s, s.ballOn)) {
      return foul(REASON_BALL_ON_NOT_FIRST);
    }
  } else if (s.first != s.freeBall && !Touching(s, s.freeBall)) {
    return foul(REASON_FREE_BALL_NOT_FIRST);
  }
  if (s.pocketed == 0) {
    // Staying hidden behind the free ball is a foul only while a red or one of balls 1 to 4
    // remains. With just pink and black left, 0x30 & 0xf is 0 and the test is skipped.
    if (s.freeBall > 0 && (RedsOnTable() || (g.h_StillOnTable & 0xf) != 0) &&
        SnookerSight::IsSnookeredByFreeBall(s.freeBall)) {
      g.h_Flags |= SN_SNOOKERED | SN_FREE_BALL;
      return foul(REASON_SNOOKERED_BY_FREE_BALL);
    }
  } else {
    // The free ball may be potted, so it is removed before looking for balls that were not on.
    const uint32_t potted = s.pocketed & ~Bit(s.freeBall);
    if (s.redsOn ? (potted & kColours) != 0 : (potted & ~Bit(s.ballOn)) != 0)
      return foul(REASON_POTTED_NOT_ON);
  }
  return false;
}

void GameRules::SnookerFoulPenalty() {
  Game& g = *g_Game;
  const Shot s = ReadShot();
  // The penalty is the highest value involved, at least 4. With ball 2 on (worth 3) the floor
  // makes it 4; striking the black first raises it to 7.
  int32_t value = s.ballOn >= 0 ? Value(s.ballOn) : 0;
  if (value < 4) value = 4;
  if (g.h_ResultDetail != REASON_SNOOKERED_BY_FREE_BALL) {
    if (IsColour(s.first) && s.first != s.freeBall && Value(s.first) > value) value = Value(s.first);
    const uint32_t potted = s.pocketed & ~Bit(s.freeBall);
    if ((potted & Bit(kBlack)) && value < 7) value = 7;
    if ((potted & Bit(kPink)) && value < 6) value = 6;
    if ((potted & Bit(kBlue)) && value < 5) value = 5;
  }
  // Taken before the penalty is added and again after it. If either answer is yes, or the black
  // was alone, no miss is called.
  const bool neededBefore = g.NeedsSnookers(false);
  const int32_t next = OpponentOf(g.h_Shooter);
  g.h_Score[g.SideOf(next)] = static_cast<int16_t>(g.h_Score[g.SideOf(next)] + value);
  links::Rules().StatsPoints(next, value);
  const bool neededAfter = g.NeedsSnookers(true);
  if (neededBefore || neededAfter || s.blackAlone) return;
  const int32_t miss = SnookerMissTest();
  if (miss == 0) return;
  g.h_Flags |= SN_MISS;
  g.h_ResultDetail = REASON_FOUL_AND_MISS;
  int16_t& streak = g.h_FoulStreak[g.SideOf(g.h_Shooter)];
  // Only a miss of kind 1 on a shot played again lengthens the run, so repeated ones count 1, 2,
  // 3; any other miss starts it at 1. SnookerFrameEnd then checks for the three-foul loss.
  streak = (miss == 1 && (s.inForce & SN_PLAYED_AGAIN)) ? static_cast<int16_t>(streak + 1) : int16_t(1);
}

// Returns 0 for no miss, 1 when a ball on could be hit full, and 2 when only the computer, at the
// level for the shooter's rating, could have hit it.
int32_t GameRules::SnookerMissTest() {
  Game& g = *g_Game;
  const Shot s = ReadShot();
  // The nominated free ball stands for the ball on: striking it is no miss.
  if (s.freeBall > 0 && (s.first == s.freeBall || Touching(s, s.freeBall))) return 0;
  if (s.first == 0) {
    if (IsColour(s.ballOn) && Touching(s, s.ballOn)) return 0;
    if (s.redsOn && RedTouching(s)) return 0;
  } else if (s.redsOn) {
    if (IsRed(s.first)) return 0;
  } else if (s.first == s.ballOn || Touching(s, s.ballOn)) {
    return 0;
  }
  if (SnookerSight::CanHitBallOnFull(true)) return 1;
  const int32_t level = SnookerMissLevel(links::Players().Rating(g.h_Shooter, g.h_GameType));
  if (level < 1) return 0;
  return g.ComputerCouldHit(s.ballOn, level) ? 2 : 0;
}

void GameRules::SnookerScorePots() {
  Game& g = *g_Game;
  const Shot s = ReadShot();
  if (g.h_PocketedCount <= 0) return;
  links::Rules().StatsBallsMade(g.h_PocketedCount);
  // With the reds on, each ball potted gives one point, a free ball included. Otherwise the value
  // of the ball on is scored once, however many fell.
  const int32_t points = s.redsOn ? g.h_PocketedCount : (s.ballOn >= 1 ? Value(s.ballOn) : 0);
  const int32_t side = g.SideOf(g.h_Shooter);
  g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + points);
  g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] + points);
  links::Rules().StatsPoints(g.h_Shooter, points);
  if ((s.inForce & SN_COLOUR_ON) && !(s.inForce & SN_COLOURS_PHASE))
    links::Rules().StatsSecondBallPoints(points);
}

void GameRules::SnookerSpotColours(uint32_t colours) {
  if (g_GameSpot == nullptr) return;
  for (int32_t b = 1; b <= kBlack; ++b)
    if (colours & Bit(b)) g_GameSpot->SpotSnookerColour(b);
}

void GameRules::SnookerRespot() {
  const Shot s = ReadShot();
  // Before the colours phase every potted colour returns, foul or not. In the phase, with ball 4
  // on and potted fairly, the 4 stays down; on a foul it comes back, as does any higher colour.
  uint32_t colours = s.pocketed & kColours;
  if (s.inForce & SN_COLOURS_PHASE) {
    // The colours below the ball on stay down, and so does the ball on itself
    // when it was potted fairly.
    for (int32_t b = 1; b <= kBlack; ++b)
      if (b < s.ballOn || (b == s.ballOn && !IsFoul())) colours &= ~Bit(b);
  }
  SnookerSpotColours(colours);
  if (g_GameSpot != nullptr) g_GameSpot->SpotJumpedBalls();
}

bool GameRules::SnookerFrameEnd() {
  Game& g = *g_Game;
  const Shot s = ReadShot();
  if (IsThreeFoulLoss()) {
    BookGameOver(OpponentOf(g.h_Shooter), REASON_THREE_FOULS);
    return true;
  }
  if (!(s.inForce & SN_COLOURS_PHASE)) return false;
  // The count runs after the re-spotting, so a black potted on a foul is on the table again. The
  // second test still ends the frame when the black was alone and a foul was made.
  if (g.CountBallsOnTable() > 0 && !(s.blackAlone && IsFoul())) return false;
  if (!IsTopScoreTied()) {
    SnookerFrameWon();
    return true;
  }
  // A tie: the black goes back on its spot and a player drawn at random plays
  // from the D.
  if (g_GameSpot != nullptr) {
    g_GameSpot->SpotCueBall();
    g_GameSpot->SpotSnookerColour(kBlack);
  }
  g.h_Flags |= SN_HAND_IN_D;
  DropTrailingPlayers();
  const int32_t inPlay = g.CountPlayersInPlay();
  const int32_t n = static_cast<int32_t>(RandomFloat() * static_cast<float>(inPlay));
  // Asking for the player after the last one wraps round to the first in play. From there n steps
  // are taken: with two in play, a draw of 0.7 gives n = 1 and picks the second.
  int32_t shooter = g.NextPlayer(g.h_PlayerCount - 1, false);
  for (int32_t i = 0; i < n; ++i) shooter = g.NextPlayer(shooter, false);
  g.h_Shooter = static_cast<int8_t>(shooter);
  return false;
}

void GameRules::SnookerFrameWon() {
  const Game& g = *g_Game;
  const int32_t players = g.h_PlayerCount < kMaxPlayers ? g.h_PlayerCount : kMaxPlayers;
  int32_t winner = g.h_Shooter;
  for (int32_t p = 0; p < players; ++p) {
    if (links::Players().PlayStatus(p) != PLAY_IN) continue;
    // The comparison is strict, so on equal scores the earlier candidate stands, beginning with
    // the shooter.
    if (g.h_Score[g.SideOf(p)] > g.h_Score[g.SideOf(winner)]) winner = p;
  }
  BookGameOver(winner, REASON_WINS);
}

void GameRules::SnookerNextTurn() {
  Game& g = *g_Game;
  const Shot s = ReadShot();
  if (IsFoul() || g.h_PocketedCount <= 0) {
    if (s.inForce & SN_MISS) links::Rules().StatsNotAttempt();
    ChangeTurn();
    // The next visit starts on a red if any is left; the colours phase has its own bit and is not
    // affected.
    g.h_Flags &= ~SN_COLOUR_ON;
    return;
  }
  if (s.inForce & SN_COLOURS_PHASE) return;
  // A fair pot switches between red and colour: after a red a colour is on, after that colour the
  // reds again.
  g.h_Flags ^= SN_COLOUR_ON;
  if (g.h_Flags & SN_COLOUR_ON) links::Rules().StatsSecondBallChance();
}

void GameRules::SnookerCheckColoursPhase() {
  Game& g = *g_Game;
  // Potting the last red has just set SN_COLOUR_ON, so the phase waits until the colour that
  // follows has been played, whether it is potted or missed.
  if ((g.h_Flags & (SN_COLOUR_ON | SN_COLOURS_PHASE)) == 0 && !RedsOnTable()) {
    g.h_Flags &= ~SN_COLOUR_ON;
    g.h_Flags |= SN_COLOURS_PHASE;
  }
}

void GameRules::SnookerResetBallOn() {
  Game& g = *g_Game;
  // The -1 stays when a free choice of colour is on, and ReadShot then takes the first colour
  // struck as the one meant. Otherwise it becomes 0 for the reds or, in the colours phase, the
  // lowest ball left.
  g.h_CalledBall = -1;
  g.h_CalledPocket = -1;
  const int32_t lowest = g.FindLowestBall();
  if (g.h_Flags & SN_COLOURS_PHASE)
    g.h_CalledBall = static_cast<int8_t>(lowest);
  else if (!(g.h_Flags & SN_COLOUR_ON))
    g.h_CalledBall = 0;
}
