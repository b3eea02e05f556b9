// The eight-ball games: US2, US Bar, World Rules and the four pub games.
#include <cstdint>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/links/PlayersLink.h"
#include "match/rules/GameRules.h"
#include "match/rules/RulesLink.h"
#include "match/rules/SnookerSight.h"
#include "physics/table/TableData.h"

namespace {

constexpr uint32_t kLow = 0x7f;     // balls 1-7
constexpr uint32_t kEight = 0x80;   // ball 8
constexpr uint32_t kHigh = 0x7f00;  // balls 9-15
// How far beyond the foot spot the first ball of a US2 break may lie.
constexpr double kHeadBallReach = 2.6015625;

// Ball b sits at bit b - 1, so ball 8 gives 0x80. A number out of range gives 0, which lets a
// nominee of -1 be masked out without a test.
uint32_t Bit(int32_t ball) { return ball >= 1 && ball <= 32 ? 1u << (ball - 1) : 0u; }

// The facts of the shot every step reads.
struct Shot {
  int32_t type;
  uint32_t inForce;  // flags when the shot was struck
  bool brk;
  bool pub;
  bool freeShot;  // a free shot was in force (pub types)
  int32_t first;  // first ball hit, 0 none
  uint32_t pocketed;
  bool cueLeft;
  bool touchingOn;      // a ball on touched the cue ball
  int32_t freeNominee;  // PubWorld: the nominated free-shot ball, else -1
  bool shooterOwnsLow;
  uint32_t ownGroup;  // the shooter's group, 9-15 when the table is open
};

// Takes a snapshot of the globals; later changes to them do not reach it. The inForce flags come
// from h_ShotFlags, so clearing a flag in h_Flags leaves them as they were.
Shot ReadShot() {
  const Game& g = *g_Game;
  Shot s{};
  s.type = g.h_GameType;
  s.inForce = g.h_ShotFlags;
  s.brk = (s.inForce & SF_BREAK) != 0;
  s.pub = Game::IsPubGame(s.type);
  s.freeShot = s.pub && (s.inForce & EF_FREE_SHOT) != 0;
  s.first = g_ShotResult.first_hit;
  s.pocketed = g.h_Pocketed;
  // The g_ShotResult masks keep the cue ball at bit 0, unlike h_Pocketed, where bit 0 is ball 1.
  // The second test catches a cue ball that started on the table and is no longer there.
  s.cueLeft =
      g.h_Scratched != 0 || ((g_ShotResult.start_mask & 1) != 0 && (g_ShotResult.on_table_mask & 1) == 0);
  s.touchingOn = g.IsTouchingOwnGroup();
  s.freeNominee = s.type == EB_PUB_WORLD && g.h_CalledPocket > 0 ? g.h_CalledPocket : -1;
  // h_GroupOwner is 0 on an open table, otherwise one more than the side that owns 1-7. With the
  // value 2, side 1 has the low balls and side 0 the high ones.
  s.shooterOwnsLow = g.h_GroupOwner != 0 && g.h_GroupOwner == g.SideOf(g.h_Shooter) + 1;
  s.ownGroup = g.h_GroupOwner == 0 ? kHigh : (s.shooterOwnsLow ? kLow : kHigh);
  return s;
}

// An empty mask fails, and so does one with the eight in it: balls 1 and 2 (0x03) pass, balls 1, 2
// and 8 (0x83) do not.
bool OnlyLow(uint32_t m) { return (m & kLow) != 0 && (m & ~kLow) == 0; }
bool OnlyHigh(uint32_t m) { return (m & kHigh) != 0 && (m & ~kHigh) == 0; }

// Overwrites any reason set before, so when several tests call it in turn the last one wins. Tests
// that must keep the first reason return at once.
void SetFoul(int32_t reason) {
  g_Game->h_ResultDetail = static_cast<uint8_t>(reason);
  g_Game->h_Foul = 1;
}

// Balls past the centre line of a Pub2 or Black break: on the breaker's side
// now, or beyond it after touching cushion 0, 1 or 4.
int32_t CountPastCentre() {
  const Game& g = *g_Game;
  int32_t n = 0;
  for (int32_t b = 1; b < g.h_BallCount && b < kBallDisplayCount; ++b) {
    if (g_BallStates[b].d_status == BALL_OFF_TABLE) continue;
    // A ball resting exactly on the line, at 0.0, counts as past it.
    if (g_BallStates[b].d_loc[2] <= 0.0 || g.TouchedHeadCushions(b)) ++n;
  }
  return n;
}

void SpotIfOff(int32_t ball) {
  if (g_Game->IsBallOffTable(ball) && g_GameSpot != nullptr) g_GameSpot->SpotBall(ball);
}

// Goes up in ball order and leaves balls on the table alone. Callers choose which balls are placed
// first by the order of their ranges.
void SpotRange(int32_t from, int32_t to) {
  for (int32_t b = from; b <= to; ++b) SpotIfOff(b);
}

}  // namespace

// Leaves its verdict in h_Foul, h_ResultDetail and h_BallsPastCentre, all cleared first so that
// nothing survives from the last shot. It neither moves balls nor passes the turn; EightBallRules
// acts on the result.
void GameRules::EightBallFoul() {
  Game& g = *g_Game;
  g.h_ResultDetail = 0;
  g.h_Foul = 0;
  g.h_BallsPastCentre = 0;
  const Shot s = ReadShot();
  const int32_t t = s.type;
  const uint32_t anyPocketed = s.pocketed;

  if (s.brk) {
    if (s.cueLeft) return SetFoul(REASON_SCRATCH);
    if (g.AnyBallOffTable()) return SetFoul(REASON_BALL_OFF_TABLE);
    if (t == EB_US2) {
      if (g.CueRailBeforeHit()) return SetFoul(REASON_RAIL_HIT_FIRST);
      // The ball has moved by now, so its place before the shot is taken from h_UndoBallStates.
      if (s.first > 0 && s.first < kBallDisplayCount &&
          g.h_UndoBallStates[s.first].d_loc[2] > 0.5 * g_TableData.tableLength + kHeadBallReach)
        return SetFoul(REASON_HEAD_NOT_HIT);
    }
    if (anyPocketed == 0 && g.h_ObjectBallsToRail < 4 && (t == EB_WORLD || t == EB_US2 || t == EB_PUB_WORLD))
      return SetFoul(REASON_FOUR_BALLS_NO_RAIL);
    // A ball pocketed on the break meets the remaining break tests by itself, so cushions and the
    // centre line are not looked at.
    if (anyPocketed != 0) return;
    if (t == EB_PUB1 && g.h_ObjectBallsToRail < 2) return SetFoul(REASON_TWO_BALLS_NO_RAIL);
    if (t == EB_PUB2 || t == EB_BLACK) {
      const int32_t past = CountPastCentre();
      // Stored before the test, so the count can be read whether or not the break is a foul; the
      // earlier exits leave it at 0.
      g.h_BallsPastCentre = static_cast<uint8_t>(past);
      if (past < 2) return SetFoul(REASON_NOT_PAST_CENTRE);
    }
    return;
  }

  // Steps 1 to 7: the first foul found ends them.
  if (s.cueLeft) return SetFoul(REASON_SCRATCH);
  // Bar is exempt from having to hit a ball, and so is a shot played while a ball on touches the
  // cue ball.
  if (s.first == 0 && t != EB_BAR && !s.touchingOn) return SetFoul(REASON_BALL_NOT_HIT);
  if (g.AnyBallOffTable()) {
    // US2: object balls off the table are re-spotted, not a foul.
    if (t == EB_US2) return;
    return SetFoul(REASON_BALL_OFF_TABLE);
  }
  if ((s.inForce & SF_BEHIND_LINE) && (s.inForce & SF_BALL_IN_HAND) && !s.pub && !g.IsLegalFromKitchen())
    return SetFoul(REASON_NOT_OUT_OF_KITCHEN);

  // Hitting the nominated free-shot ball first lifts the demand for an own ball or the eight.
  const bool nomineeFirst = s.freeNominee > 0 && s.first == s.freeNominee;
  if (g.IsShooterGroupGone()) {
    if (t == EB_BAR) {
      // In Bar the first contact matters only if the eight falls: hitting the 9 first is no foul
      // unless the 8 is pocketed as well.
      if ((anyPocketed & kEight) && s.first != 0 && s.first != 8) SetFoul(REASON_EIGHT_NOT_FIRST);
    } else if (s.first != 8 && !s.freeShot && !nomineeFirst && !s.touchingOn) {
      SetFoul(REASON_EIGHT_NOT_FIRST);
    }
  } else if (g.h_GroupOwner != 0 && s.first != 0 && !s.freeShot && !nomineeFirst) {
    // The eight is wrong for both owners here: 8 is above 7 for the low side and below 9 for the
    // high side.
    if (((s.shooterOwnsLow && s.first > 7) || (!s.shooterOwnsLow && s.first < 9)) && !s.touchingOn)
      SetFoul(REASON_OWN_BALL_NOT_FIRST);
  } else if (g.h_GroupOwner == 0 || s.first == 0) {
    // On an open table a nominated 3 makes a first hit of 8 to 15 a foul, and a nominated 11 one
    // of 8 or lower. A nominee of -1 means none.
    const int32_t nominee = g.h_CalledBall;
    if (t == EB_PUB_WORLD && nominee != -1) {
      // A nominated eight is never a wrong first ball here.
      if (g.h_GroupOwner == 0 && !g.IsTouchingCueBall(nominee) &&
          ((nominee >= 1 && nominee <= 7 && s.first >= 8) || (nominee >= 9 && nominee <= 15 && s.first <= 8)))
        SetFoul(REASON_OWN_BALL_NOT_FIRST);
    } else if ((t == EB_WORLD || t == EB_US2 || (t == EB_BLACK && !s.freeShot)) && s.first == 8 &&
               !s.touchingOn) {
      SetFoul(REASON_EIGHT_HIT_FIRST);
    }
  }
  // Keeps the reason found so far, since the tests below would write over it.
  if (g.h_Foul) return;

  // Steps 8 to 10: each one found replaces the reason of the one before.
  // A ball pocketed after the contact is as good as a cushion.
  const bool railRule = t == EB_WORLD || t == EB_US2 || t == EB_BLACK || t == EB_PUB_WORLD;
  const bool snookeredExempt = (t == EB_BLACK || t == EB_PUB_WORLD) && (s.inForce & EF_SNOOKERED);
  // A shot played away from a touching ball on counts as good when the cue ball reached a cushion
  // before any hit.
  if (railRule && g.h_BallsToRail == 0 && anyPocketed == 0 && !snookeredExempt &&
      !(s.touchingOn && g.CueRailBeforeHit()))
    SetFoul(REASON_RAIL_NOT_HIT);

  if (g.h_GroupOwner != 0) {
    if (t == EB_PUB2 || (t == EB_BLACK && !s.freeShot)) {
      // Only a pot made up wholly of the opponent's balls is a foul: the low side making 10 alone
      // fouls, making 2 and 10 does not.
      if ((OnlyLow(anyPocketed) && !s.shooterOwnsLow) || (OnlyHigh(anyPocketed) && s.shooterOwnsLow))
        SetFoul(REASON_OPPONENT_BALL);
    } else if ((t == EB_PUB1 || t == EB_PUB_WORLD) && !s.freeShot) {
      // Here a single opponent's ball is enough, even beside an own one. The nominated free-shot
      // ball is taken out first; with none, Bit(-1) is 0 and the mask stays whole.
      const uint32_t m = anyPocketed & ~Bit(s.freeNominee);
      if (((m & kLow) && !s.shooterOwnsLow) || ((m & kHigh) && s.shooterOwnsLow))
        SetFoul(REASON_OPPONENT_BALL);
    }
  }

  if (s.pub) {
    if (g.CueJumpedOver()) SetFoul(REASON_BALL_JUMPED);
    if ((s.inForce & EF_TOUCHING) && g.h_TouchingMask != 0 && !g.PlayedAwayFromTouchingBalls())
      SetFoul(REASON_TOUCHING_BALL_FIRST);
  }
}

void GameRules::EightBallRespotOffTable(int32_t type, bool wasOnEight, bool foul) {
  Game& g = *g_Game;
  (void)wasOnEight;
  switch (type) {
    case EB_US2: {
      const Shot s = ReadShot();
      // After a legal own pot the balls are marked instead, and the loop passes over marked ones.
      // They stay off until SpotMarkedBalls is called.
      if (!foul && (s.pocketed & s.ownGroup)) g.MarkOffTableBalls();
      for (int32_t b = 1; b <= 15; ++b)
        if (!(g.h_SpotMask & Bit(b))) SpotIfOff(b);
      break;
    }
    case EB_WORLD:
      break;
    case EB_BLACK: {
      SpotIfOff(8);
      // The incoming player: the opponent after a foul or a shot without an own ball.
      const Shot s = ReadShot();
      const bool shooterStays = !foul && (s.pocketed & s.ownGroup) != 0;
      // The two flags agree when the incoming player has 1-7. If a shooter with the high balls
      // fouls, both are false, so the opponent comes in with the low balls and those are spotted
      // first.
      const bool incomingOwnsLow = g.h_GroupOwner != 0 && (shooterStays == s.shooterOwnsLow);
      if (incomingOwnsLow) {
        SpotRange(1, 7);
        SpotRange(9, 15);
      } else {
        SpotRange(9, 15);
        SpotRange(1, 7);
      }
      break;
    }
    case EB_PUB1:
    case EB_PUB_WORLD:
    case EB_PUB2:
      SpotIfOff(8);
      SpotRange(9, 15);
      SpotRange(1, 7);
      break;
    default:  // Bar
      SpotRange(1, 15);
      break;
  }
}

// Judges a finished shot in order: foul test, statistics, the eight and a winner, then the turn
// and the groups, and last the flags for the next shot. Later steps read what earlier ones left in
// Game, so the order matters.
void GameRules::EightBallRules() {
  Game& g = *g_Game;
  links::Rules().StatsShot(g.h_Shooter, g.h_GameType);
  Shot s = ReadShot();
  const int32_t t = s.type;
  if (s.brk) {
    g.h_SpotMask = 0;
    g.ResetScores(false);
  }
  g.CopyShotMasks();
  g.CopyRailCounts();
  // Read again because the first snapshot predates the copied masks; until here only type and brk
  // were used.
  s = ReadShot();

  // 2. The foul test.
  if (links::Rules().ShotClockExpired()) {
    // EightBallFoul is not run after a timeout, so the fields it would clear are cleared here.
    g.h_ResultDetail = 0;
    g.h_BallsPastCentre = 0;
    SetFoul(REASON_SHOT_CLOCK);
  } else if (s.pub && s.freeShot) {
    // The free shot is used up for the next stroke, but EightBallFoul still sees it through
    // h_ShotFlags.
    g.h_Flags &= ~EF_FREE_SHOT;
    EightBallFoul();
  } else if (s.pub && s.brk && (s.pocketed & kEight)) {
    // The eight on a pub break is not tested for fouls at all, as step 4 answers it with a new
    // rack.
    g.h_ResultDetail = 0;
    g.h_Foul = 0;
  } else {
    EightBallFoul();
  }
  // Copied because h_Foul and h_ResultDetail are written again further down, while the later steps
  // need the verdict of this test.
  const bool foul = g.h_Foul != 0;
  const int32_t reason = g.h_ResultDetail;

  // 3. Statistics and two visits.
  const bool wasOnEight = g.IsShooterGroupGone();
  if (wasOnEight) links::Rules().StatsMoneyBallShot();
  if (!foul) {
    links::Rules().StatsBallsMade(g.h_PocketedCount);
    BookLegalShot();
  } else {
    BookFoul(reason);
    // A PubWorld break that loses only the cue ball, with four or more object balls to a cushion,
    // does not give two visits. In Pub1 every foul gives them.
    const bool cleanBreakScratch = s.brk && s.cueLeft && g.h_ObjectBallsToRail >= 4 && !g.AnyBallOffTable();
    if (t == EB_PUB1 || (t == EB_PUB_WORLD && !cleanBreakScratch)) g.h_Flags |= EF_TWO_VISITS;
  }

  // 4. The eight ball and the game.
  const int32_t shooter = g.h_Shooter;
  const int32_t opponent = g.NextPlayer(shooter, false);
  int32_t winner = -1, winReason = 0;
  const bool eightIn = (s.pocketed & kEight) != 0;
  bool judgementEnds = false;
  if (!eightIn) {
    if (g.IsBallOffTable(8) && (t == EB_WORLD || t == EB_US2)) {
      winner = opponent;
      winReason = REASON_EIGHT_FOUL;
    } else {
      EightBallRespotOffTable(t, wasOnEight, foul);
    }
    // Losing the cue ball while on the eight loses the game in Bar and US2 even when the eight
    // stays up. The winner test keeps an earlier reason.
    if (winner < 0 && (t == EB_BAR || t == EB_US2) && wasOnEight && s.cueLeft) {
      winner = opponent;
      winReason = REASON_SCRATCH_ON_EIGHT;
    }
  } else if (wasOnEight) {
    if (foul) {
      winner = opponent;
      winReason = REASON_EIGHT_FOUL;
    } else if (!g.IsCallShotRequired() || (g.HasCalledShot() && g.IsCalledShotMade())) {
      if (g.h_RuleOptions.variant == 2 && !g.IsBanked(8)) {
        winner = opponent;
        winReason = REASON_EIGHT_NOT_BANKED;
      } else {
        winner = shooter;
        winReason = REASON_WINS;
      }
    } else {
      winner = opponent;
      winReason = REASON_EIGHT_MISCALL;
    }
  } else if (!s.brk) {
    // In Black, the eight may fall in the same shot as the last own balls and still win.
    if (t == EB_BLACK && !g.ShooterGroupRemains()) {
      winner = shooter;
      winReason = REASON_WINS;
    } else {
      winner = opponent;
      winReason = REASON_EIGHT_FOUL;
    }
  } else if (t == EB_WORLD) {
    g.h_Flags |= EF_EIGHT_ON_BREAK;
  } else if (s.pub) {
    // The game starts afresh with no winner booked and no ChangeTurn; the return below also skips
    // the flags of step 7.
    g.RackNewGame(t);
    judgementEnds = true;
  } else if (s.cueLeft) {
    winner = opponent;
    winReason = REASON_EIGHT_FOUL;
  } else {
    winner = shooter;
    winReason = REASON_WINS;
  }
  if (judgementEnds) return;

  if (winner >= 0) {
    g.h_ResultCode = RESULT_GAME_OVER;
    g.h_ResultDetail = static_cast<uint8_t>(winReason);
    g.h_ResultPlayer = static_cast<int8_t>(winner);
    ++g.h_GamesWon[g.SideOf(winner)];
    g.h_GroupOwner = 0;
    links::Players().StatsGameOver(0, 1, t, winner);
    if (s.brk) links::Rules().StatsBreakMoneyBall();
    if (winReason == REASON_WINS) links::Rules().StatsMoneyBallMade();
    links::Rules().StatsEndTurn(shooter, t, 1, 0);
    // The next breaker is put in h_Shooter before the rack is made. On a remote turn no rack is
    // made here. The local shooter still names the player who ended the game.
    g.h_Shooter = static_cast<int8_t>(g.GetNextBreaker(g.h_Breaker, winner));
    if (!links::Rules().IsRemoteTurn()) g.RackNewGame(t);
  } else if (foul) {
    // 5. A foul without a winner.
    if (!s.brk) {
      g.SpotMarkedBalls();
      ChangeTurn();
      // Ball in hand anywhere goes with every such foul in World and US2. The other games give it
      // only when the cue ball is gone, and then behind the line.
      if (t == EB_WORLD || t == EB_US2) {
        g.h_ResultCode = RESULT_FOUL;
        g.h_Flags |= SF_BALL_IN_HAND;
      } else if (!s.cueLeft) {
        g.h_ResultCode = t == EB_BAR ? RESULT_ILLEGAL : RESULT_FOUL;
      } else {
        g.h_ResultCode = RESULT_FOUL;
        g.h_Flags |= SF_BALL_IN_HAND | SF_BEHIND_LINE;
      }
    } else if (t == EB_US2 && (reason == REASON_RAIL_HIT_FIRST || reason == REASON_HEAD_NOT_HIT)) {
      // The balls are racked again, and with the cue ball still on the table the same player
      // breaks once more.
      g.RackNewGame(GT_EIGHT_BALL_US2);
      if (!s.cueLeft) {
        g.h_ResultCode = RESULT_ILLEGAL;
      } else {
        ChangeTurn();
        g.h_ResultCode = RESULT_FOUL;
      }
    } else if (reason == REASON_FOUR_BALLS_NO_RAIL && t == EB_WORLD) {
      // World does not rack again by itself: the incoming player gets the table as it lies, with a
      // choice.
      ChangeTurn();
      g.h_ResultCode = RESULT_FOUL;
      g.h_Flags |= SF_CHOICE;
    } else if (reason == REASON_FOUR_BALLS_NO_RAIL && t == EB_US2) {
      g.RackNewGame(t);
      if (s.cueLeft) {
        ChangeTurn();
        g.h_ResultCode = RESULT_FOUL;
      } else {
        g.h_ResultCode = RESULT_ILLEGAL;
      }
    } else if (reason == REASON_TWO_BALLS_NO_RAIL && t == EB_PUB1) {
      g.RackNewGame(t);
      ChangeTurn();
      g.h_ResultCode = RESULT_FOUL;
    } else if (reason == REASON_FOUR_BALLS_NO_RAIL && t == EB_PUB_WORLD) {
      g.RackNewGame(t);
      ChangeTurn();
      g.h_ResultCode = RESULT_FOUL;
      // Step 3 has set this already; setting it again after the new rack and the turn change makes
      // sure the incoming player has it.
      g.h_Flags |= EF_TWO_VISITS;
    } else if (reason == REASON_NOT_PAST_CENTRE && t == EB_PUB2) {
      g.RackNewGame(t);
      ChangeTurn();
      g.h_ResultCode = RESULT_FOUL;
    } else if (reason == REASON_NOT_PAST_CENTRE && t == EB_BLACK) {
      ChangeTurn();
      g.h_ResultCode = RESULT_FOUL;
      g.h_Flags |= SF_CHOICE;
    } else if (s.cueLeft) {
      g.h_Flags |= SF_BALL_IN_HAND | SF_BEHIND_LINE;
      ChangeTurn();
      g.h_ResultCode = RESULT_FOUL;
    } else {
      ChangeTurn();
      g.h_ResultCode = RESULT_FOUL;
      if (t == EB_WORLD && g.AnyBallOffTable()) g.h_Flags |= EF_OFF_ON_BREAK;
    }
    if (s.brk && t == EB_PUB2 && g.h_BallsPastCentre >= 2) g.h_Flags |= EF_GROUP_CHOICE;
  } else if (s.pocketed == 0) {
    // 6. A legal shot that pocketed nothing.
    if (s.inForce & SF_SAFETY) links::Rules().StatsNotAttempt();
    if (t == EB_PUB2 && s.brk) {
      g.h_Flags |= EF_GROUP_CHOICE;
    } else if (s.inForce & EF_TWO_VISITS) {
      // The first of two visits is spent and the shooter stays. After a Pub1 foul, one miss clears
      // this flag and the next miss passes the turn.
      g.h_Flags &= ~EF_TWO_VISITS;
    } else if (!(s.pub && s.freeShot)) {
      g.SpotMarkedBalls();
      ChangeTurn();
    }
  } else if (t == EB_WORLD && (s.inForce & SF_SAFETY)) {
    // A declared safety gives up the table even when an own ball falls.
    g.SpotMarkedBalls();
    links::Rules().StatsNotAttempt();
    ChangeTurn();
    g.h_Flags &= ~SF_SAFETY;
  } else if (g.h_GroupOwner != 0) {
    // Three ways to stay: an own ball, any pot on a free shot in Pub1, Pub2 or Black, or the
    // nominated free-shot ball.
    const bool stays = (s.pocketed & s.ownGroup) != 0 ||
                       (s.freeShot && (t == EB_PUB2 || t == EB_BLACK || t == EB_PUB1)) ||
                       (s.freeNominee > 0 && (s.pocketed & Bit(s.freeNominee)));
    if (stays) {
      if (g.IsCallShotRequired() && !g.IsCalledShotMade())
        g.MiscallEightBall();
      else if (t == EB_US2 && g.IsGroupCleared())
        g.SpotMarkedBalls();
    } else {
      g.SpotMarkedBalls();
      if (s.inForce & SF_SAFETY) links::Rules().StatsNotAttempt();
      ChangeTurn();
    }
  } else {
    // An open table.
    const int32_t shooterSide = g.SideOf(shooter), opponentSide = g.SideOf(opponent);
    const bool both = (s.pocketed & kLow) && (s.pocketed & kHigh);
    bool assign = false;
    switch (t) {
      case EB_WORLD:
        if (s.brk) break;
        if (s.first == 8) {
          g.h_ResultCode = RESULT_ILLEGAL;
          g.h_ResultDetail = REASON_EIGHT_HIT_FIRST;
          ChangeTurn();
        } else if (g.IsCallShotRequired() && !g.IsCalledShotMade()) {
          g.MiscallEightBall();
        } else {
          assign = true;
        }
        break;
      case EB_BLACK:
        assign = !s.brk && !both && !s.freeShot;
        break;
      case EB_PUB_WORLD: {
        const int32_t nominee = g.h_CalledBall;
        // Without a nominee, or with the eight named, the balls decide: a break or a mixed pot
        // leaves the choice to be made, a pot of one kind sets the groups.
        if (nominee == -1 || nominee == 8) {
          if (s.brk || both)
            g.h_Flags |= EF_GROUP_CHOICE;
          else
            assign = true;
        } else if (nominee >= 1 && nominee <= 7 && (s.pocketed & kLow)) {
          // The nomination outweighs the rest of the pot: with 4 named and 2 and 12 made, the
          // shooter takes the low balls.
          g.h_GroupOwner = static_cast<uint8_t>(shooterSide + 1);
        } else if (nominee > 8 && (s.pocketed & kHigh)) {
          g.h_GroupOwner = static_cast<uint8_t>(opponentSide + 1);
        } else {
          SetFoul(REASON_OWN_BALL_NOT_FIRST);
        }
        break;
      }
      case EB_PUB1:
        if (both)
          g.h_Flags |= EF_GROUP_CHOICE;
        else
          assign = true;
        break;
      case EB_PUB2:
        g.h_Flags |= EF_GROUP_CHOICE;
        break;
      default:  // US2, Bar
        if (g.IsCallShotRequired() && !g.IsCalledShotMade())
          g.MiscallEightBall();
        else
          assign = true;
        break;
    }
    if (assign) {
      // If 2 and 12 both fell, neither test holds and the table stays open. A pot of high balls is
      // recorded by giving the low group to the opponent.
      if (OnlyLow(s.pocketed & (kLow | kHigh)))
        g.h_GroupOwner = static_cast<uint8_t>(shooterSide + 1);
      else if (OnlyHigh(s.pocketed & (kLow | kHigh)))
        g.h_GroupOwner = static_cast<uint8_t>(opponentSide + 1);
    }
  }

  // 7. Finish.
  if (foul && winner < 0 && (t == EB_PUB2 || t == EB_BLACK || t == EB_PUB1)) g.h_Flags |= EF_FREE_SHOT;
  // These tests describe the next shot, so they must follow every spotting and turn change above.
  g.ComputeNominationMask();
  if ((t == EB_PUB_WORLD || t == EB_BLACK) && g_BallStates[0].d_status != BALL_OFF_TABLE &&
      SnookerSight::IsSnookered(false))
    g.h_Flags |= EF_SNOOKERED;
  if (s.pub && g.FindTouchingBalls() > 0) g.h_Flags |= EF_TOUCHING;
}
