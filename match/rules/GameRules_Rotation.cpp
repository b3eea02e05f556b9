// The games in which the lowest ball on the table must be struck first: 9-,
// 10-, 6- and 3-Ball, Rotation, and the three-stage drill.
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

// These bits are private to the push-out games. DrillRules reads 0x10 and 0x20 as its first-shot
// and 3-ball-stage flags, so a value must not be carried from one routine to another.
constexpr uint32_t RF_PUSH_ALLOWED = 0x8;
constexpr uint32_t RF_PUSH_OUT = 0x10;
constexpr uint32_t RF_PUSH_CHOICE = 0x20;
constexpr uint32_t RF_MISCALL_CHOICE = 0x100;  // 10-Ball
constexpr uint32_t RF_SAFETY_CHOICE = 0x400;   // 10-Ball

constexpr int32_t kOptCallMoney = 0x01;
constexpr int32_t kOptSpotMoney = 0x02;
constexpr int32_t kOptNoPush = 0x10;
constexpr int32_t kOptPushAnytime = 0x20;

constexpr int32_t REASON_LOWEST_NOT_FIRST = 4;

void Spot(int32_t ball) {
  if (g_GameSpot != nullptr) g_GameSpot->SpotBall(ball);
}
// The test matters because Spot itself places the ball without asking where it is.
void SpotIfOff(int32_t ball) {
  if (g_Game->IsBallOffTable(ball)) Spot(ball);
}
void SpotReturned(bool handicap) {
  if (g_GameSpot != nullptr) g_GameSpot->SpotReturnedBalls(handicap);
}
void SpotAllOff() {
  for (int32_t b = 1; b < g_Game->h_BallCount && b < 32; ++b) SpotIfOff(b);
}
// Every ball pocketed on the shot goes back.
void SpotPocketed() {
  for (int32_t b = 1; b < g_Game->h_BallCount && b < 32; ++b)
    if (g_Game->h_Pocketed & Bit(b)) Spot(b);
}

// The comparison is by side, not by player, so in team play a partner of the handicapped player
// gets the handicap as well.
bool OnHandicapSide(int32_t player) {
  const Game& g = *g_Game;
  return g.h_Handicap.kind == 3 && g.SideOf(player) == g.SideOf(g.h_Handicap.player);
}

// Reads the live ball states, so the answer changes once balls have been spotted; h_OnTableMask
// holds the table as the shot started instead.
uint32_t ObjectsOnTable() {
  const Game& g = *g_Game;
  uint32_t m = 0;
  for (int32_t b = 1; b < g.h_BallCount && b < 32; ++b)
    if (g_BallStates[b].d_status != BALL_OFF_TABLE) m |= Bit(b);
  return m;
}

struct MoneyGame {
  int32_t type;
  int32_t money;  // the money ball
  // The fifteen ball bits without the money ball's own: ball b sits at bit b - 1, so for the 9 it
  // is 0x7fff less 0x100, or 0x7eff.
  uint32_t keepMask;
};

// Gives the balls that win the game for the current shooter. Without the handicap that is the
// money ball alone. With it, the balls in valueA are added: in 9-Ball, 0x80 (the 8) gives 0x180,
// the 8 or the 9. If bit 0x8000 is set, the listed balls are ignored, and any ball wins once a
// single ball was left at the start of the shot.
uint32_t MoneyMask(const MoneyGame& m) {
  const Game& g = *g_Game;
  const uint32_t own = Bit(m.money);
  if (!OnHandicapSide(g.h_Shooter)) return own;
  const uint32_t v = g.h_Handicap.valueA;
  if (v & 0x8000u) {
    uint32_t on = g.h_OnTableMask;  // as the shot started
    int32_t n = 0;
    // Each pass clears the lowest set bit, so n ends as the number of balls on the table.
    for (; on != 0; on &= on - 1) ++n;
    return n == 1 ? 0xffffu : own;
  }
  return (v & m.keepMask) | own;
}

}  // namespace

// 9-, 10- and 6-Ball share one routine; the differences are keyed on the type.
namespace {
// inForce holds the flags this shot was played under, while h_Flags is built up for the next one.
// Legal pots, miscalls and push outs return from their own branches; only fouls reach step 8, with
// the reason left in h_ResultDetail for BookFoul.
void MoneyBallRules(GameRules& r, const MoneyGame& m) {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t opt = g.h_RuleOptions.variant;
  const bool ten = m.type == GT_TEN_BALL;
  const bool nine = m.type == GT_NINE_BALL;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1.
  link.StatsShot(shooter, g.h_GameType);
  if (brk) {
    // This is or-ed in early, and the fouls below that assign h_Flags outright drop it again, so a
    // push out is not offered after them.
    if (!(opt & kOptNoPush)) g.h_Flags |= RF_PUSH_ALLOWED;
    g.ResetScores(false);
  }
  if (opt & kOptPushAnytime) g.h_Flags |= RF_PUSH_ALLOWED;
  // 2.
  const uint32_t money = MoneyMask(m);
  // True when the ball that must be struck first is itself a winning ball, which for the
  // handicapped side can be a ball other than m.money.
  const bool onMoney = (Bit(g.h_LowestBall) & money) != 0;
  if (onMoney) link.StatsMoneyBallShot();
  // 3.
  g.CopyShotMasks();
  g.CopyRailCounts();
  SpotIfOff(m.money);
  if (g.h_Handicap.kind == 3 && !OnHandicapSide(shooter))
    for (int32_t b = 1; b < m.money; ++b)
      if ((g.h_Handicap.valueA & Bit(b)) && g.IsBallOffTable(b)) Spot(b);
  // 4.
  if (nine && (inForce & RF_PUSH_CHOICE)) g.h_Flags &= ~RF_PUSH_CHOICE;

  const bool expired = link.ShotClockExpired();
  const bool cueLeft = CueLeft();
  const int32_t first = GetFirstBallHit();
  const uint32_t pocketed = g.h_Pocketed;
  const bool moneyIn = (pocketed & money) != 0;
  const bool callByOption = g.IsCallShotByOption();
  bool foul = false;
  // The shot is a miscall: the money ball goes back and the table passes over.
  const auto miscall = [&](bool choice) {
    // Only m.money comes back; other balls that fell on the miscalled shot stay down.
    if (pocketed & Bit(m.money)) Spot(m.money);
    g.h_ResultCode = RESULT_MISCALL;
    if (ten && choice) g.h_Flags |= RF_MISCALL_CHOICE;
    g.h_FoulStreak[side] = 0;
    r.ChangeTurn();
    // After ChangeTurn h_Shooter is read again, so both the side that miscalled and the side
    // coming in have their streaks cleared.
    g.h_FoulStreak[g.SideOf(g.h_Shooter)] = 0;
  };

  // 5. A push out.
  if (inForce & RF_PUSH_OUT) {
    g.h_Flags &= ~RF_PUSH_OUT;
    // A push out is excused from striking the lowest ball first and from driving a ball to a rail.
    // Just the clock, a scratch and a ball off the table are tested.
    if (expired || cueLeft || ObjectOffTable()) {
      Foul(expired ? REASON_SHOT_CLOCK : (cueLeft ? REASON_SCRATCH : REASON_BALL_OFF_TABLE));
      g.h_Flags = SF_BALL_IN_HAND;
      foul = true;
    } else {
      g.h_ResultCode = RESULT_PUSH_OUT;
      g.h_FoulStreak[side] = 0;
      if (nine) {
        // Done while the shooter's side is still the one that counts; the other games pass the
        // turn first and then judge the side coming in.
        SpotReturned(!OnHandicapSide(shooter));
        r.ChangeTurn();
      } else {
        // The handicap balls are judged by the incoming player's side.
        r.ChangeTurn();
        SpotReturned(!OnHandicapSide(g.h_Shooter));
      }
      // Assigned after ChangeTurn rather than or-ed, so the choice offered to the incoming player
      // is the one flag left standing.
      g.h_Flags = RF_PUSH_CHOICE;
      return;
    }
  } else if (pocketed != 0) {
    // 6.
    if (expired)
      Foul(REASON_SHOT_CLOCK), foul = true;
    else if (first != g.h_LowestBall)
      Foul(REASON_LOWEST_NOT_FIRST), foul = true;
    else if (cueLeft)
      Foul(REASON_SCRATCH), foul = true;
    else if (ObjectOffTable())
      Foul(REASON_BALL_OFF_TABLE), foul = true;
    if (foul) {
      g.h_Flags = SF_BALL_IN_HAND;
    } else if (!brk && callByOption && !g.IsCalledShotMade()) {
      // The break needs no call. On later shots a legal hit that pots something other than the
      // call still gives up the table, with the choice flag added in 10-Ball only.
      miscall(true);
      return;
    } else {
      link.StatsBallsMade(g.h_PocketedCount);
      if (ten && (inForce & SF_SAFETY)) {
        // A declared safety on which a ball fell: the table passes over.
        if (pocketed & Bit(m.money)) Spot(m.money);
        link.StatsNotAttempt();
        g.h_FoulStreak[side] = 0;
        r.ChangeTurn();
        // The flags are changed after the turn has passed, so the choice belongs to the incoming
        // player.
        g.h_Flags &= ~SF_SAFETY;
        g.h_Flags |= RF_SAFETY_CHOICE;
        return;
      }
      if (moneyIn) {
        // A money ball down is settled in this order. On the break with kOptSpotMoney it goes back
        // up. Otherwise it wins outright in a 10-Ball ring game, or when neither call option
        // applies; failing that, a winning ball must have been called and made.
        const bool ring = ten && g.IsRingGame();
        if (brk && (opt & kOptSpotMoney)) {
          SpotReturned(OnHandicapSide(shooter));
        } else if (ring || (!callByOption && !(opt & kOptCallMoney)) ||
                   ((Bit(g.h_CalledBall) & money) && g.IsCalledShotMade())) {
          if (brk) link.StatsBreakMoneyBall();
          if (onMoney) link.StatsMoneyBallMade();
          g.h_FoulStreak[side] = 0;
          r.BookGameOver(shooter, REASON_WINS);
          return;
        } else {
          const bool single = g.h_PocketedCount == 1;
          // Without the general call option, the money ball falling alone is a miscall: in 9-Ball
          // with kOptCallMoney, an uncalled 9 by itself ends the turn. If the 3 falls with it,
          // pocketed is 0x104 rather than 0x100, so the 9 is spotted and the shooter stays.
          const bool isMiscall =
              !brk && ((!callByOption && pocketed == Bit(m.money)) || (callByOption && single));
          if (isMiscall) {
            miscall(callByOption);
            return;
          }
          if (pocketed & Bit(m.money)) Spot(m.money);
        }
      }
      // There is no ChangeTurn on this path: a legal pot that does not end the game keeps the
      // shooter at the table.
      g.h_FoulStreak[side] = 0;
      return;
    }
  } else {
    // 7.
    if (expired) {
      Foul(REASON_SHOT_CLOCK);
      g.h_Flags = brk ? BIH_HEAD : SF_BALL_IN_HAND;
    } else if (brk && g.h_ObjectBallsToRail < 4) {
      // Or-ed, unlike the neighbouring cases, so flags set earlier in the routine survive next to
      // ball in hand.
      Foul(REASON_FOUR_BALLS_NO_RAIL);
      g.h_Flags |= SF_BALL_IN_HAND;
    } else if (first == 0) {
      Foul(cueLeft ? REASON_SCRATCH : REASON_BALL_NOT_HIT);
      g.h_Flags = SF_BALL_IN_HAND;
    } else if (first != g.h_LowestBall || cueLeft || ObjectOffTable() || g.h_BallsToRail == 0) {
      // The first failing test names the foul. A shot that strikes the wrong ball and also
      // scratches is reported as the wrong ball first.
      Foul(first != g.h_LowestBall
               ? REASON_LOWEST_NOT_FIRST
               : (cueLeft ? REASON_SCRATCH
                          : (ObjectOffTable() ? REASON_BALL_OFF_TABLE : REASON_RAIL_NOT_HIT)));
      g.h_Flags = SF_BALL_IN_HAND;
    } else {
      g.h_FoulStreak[side] = 0;
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      r.ChangeTurn();
      return;
    }
    foul = true;
  }
  if (!foul) return;

  // 8. The foul step.
  r.BookFoul(g.h_ResultDetail);
  // Consecutive fouls can lose the game only in team play or with at most two players; a larger
  // field goes to the other branch, where the streak is not tested.
  if (g.h_TeamPlay != 0 || g.h_PlayerCount <= 2) {
    if (r.IsThreeFoulLoss()) {
      const int32_t next = g.NextPlayer(shooter, false);
      if (ten && link.IsRemoteTurn()) g.h_Flags &= ~(0x40u | RF_MISCALL_CHOICE | RF_SAFETY_CHOICE);
      r.BookGameOver(next, REASON_THREE_FOULS);
      return;
    }
    // Worked out from the player who fouled, before ChangeTurn moves the table on.
    const bool on = OnHandicapSide(shooter);
    SpotReturned(nine ? (!on || (brk && (opt & kOptSpotMoney) && on)) : !on);
    r.ChangeTurn();
  } else {
    if (!cueLeft) {
      if (g_GameSpot != nullptr) g_GameSpot->SpotListedBalls(false);
      // With more than two single players, a foul without a scratch gives no ball in hand: the bit
      // set above is taken off and the cue ball is played from where it lies. A scratch gives it
      // behind the head string instead.
      g.h_Flags &= ~SF_BALL_IN_HAND;
    } else {
      g.h_Flags |= BIH_HEAD;
      if (g_GameSpot != nullptr) g_GameSpot->SpotListedBalls(true);
    }
    r.ChangeTurn();
  }
}
// The player after the one the result names (the shooter when none is named).
int32_t PlayerAfterResult() {
  Game& g = *g_Game;
  const int32_t p = g.h_ResultPlayer >= 0 ? g.h_ResultPlayer : g.h_Shooter;
  return g.NextPlayer(p, false);
}

}  // namespace

void GameRules::NineBallRules() { MoneyBallRules(*this, {GT_NINE_BALL, 9, 0x7effu}); }
void GameRules::TenBallRules() { MoneyBallRules(*this, {GT_TEN_BALL, 10, 0x7dffu}); }
void GameRules::SixBallRules() { MoneyBallRules(*this, {GT_SIX_BALL, 6, 0x7fdfu}); }

void GameRules::RotationRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const bool brk = (inForce & SF_BREAK) != 0;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);
  rules::OpenShot(brk);

  const bool cueLeft = CueLeft();
  const int32_t first = GetFirstBallHit();
  const uint32_t pocketed = g.h_Pocketed;
  if (link.ShotClockExpired()) {
    rules::ClockFoul(brk);
  } else if (pocketed == 0) {
    if (brk && g.h_ObjectBallsToRail < 4) {
      // A break with nothing down and fewer than four object balls to a rail leaves a choice as
      // well as the cue ball behind the head string.
      g.h_Flags |= SF_CHOICE | BIH_HEAD;
      Foul(REASON_FOUR_BALLS_NO_RAIL);
    } else if (!rules::NoPotFoul(
                   {cueLeft, ObjectOffTable(), REASON_SCRATCH,
                    first != g.h_LowestBall ? int32_t{REASON_LOWEST_NOT_FIRST} : int32_t{REASON_NONE}})) {
      g.h_FoulStreak[side] = 0;
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
  } else {
    if (!g.IsLegalFromKitchen() || first != g.h_LowestBall) {
      Foul(!g.IsLegalFromKitchen() ? REASON_NOT_OUT_OF_KITCHEN : REASON_LOWEST_NOT_FIRST);
      // The tests above outrank the scratch in the reported reason, so the cue ball's absence has
      // to be dealt with here separately.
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
      SpotReturned(false);
      // The turn has passed by now, so this clears the streak of the incoming side; the shooter's
      // was cleared before.
      g.h_FoulStreak[g.SideOf(g.h_Shooter)] = 0;
      return;
    } else {
      // A legal pot scores the numbers of the balls made.
      int32_t points = 0;
      // Each ball is worth its number: the 2 and the 7 on one shot score 9. The loop stops at 15,
      // the highest ball.
      for (int32_t b = 1; b < 16; ++b)
        if (pocketed & Bit(b)) points += b;
      g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + points);
      // Here h_PendingSpots is a running sum of points, not the ball mask that other games keep in
      // it.
      g.h_PendingSpots[side] = static_cast<uint16_t>(g.h_PendingSpots[side] + points);
      link.StatsPoints(shooter, points);
      g.h_FoulStreak[side] = 0;
      // The second argument tells whether the table is now clear. Short of the target the shooter
      // simply plays on.
      if (ReachesPointTarget(side, ObjectsOnTable() == 0)) BookGameOver(shooter, REASON_WINS);
      return;
    }
  }

  // The foul step.
  if (g.h_ResultDetail != REASON_SHOT_CLOCK) {
    BookFoul(g.h_ResultDetail);
    SpotReturned(false);
  }
  if (IsThreeFoulLoss()) {
    BookGameOver(PlayerAfterResult(), REASON_THREE_FOULS);
    return;
  }
  ChangeTurn();
}

void GameRules::ThreeBallRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);
  link.StatsShot(shooter, g.h_GameType);
  if (inForce & SF_BREAK) g.ResetScores(false);
  g.CopyShotMasks();
  g.CopyRailCounts();

  const bool expired = link.ShotClockExpired();
  const bool cueLeft = CueLeft();
  const int32_t first = GetFirstBallHit();
  const uint32_t pocketed = g.h_Pocketed;
  if (inForce & RF_PUSH_OUT) {
    g.h_Flags &= ~RF_PUSH_OUT;
    if (expired || cueLeft || ObjectOffTable()) {
      Foul(expired ? REASON_SHOT_CLOCK : (cueLeft ? REASON_SCRATCH : REASON_BALL_OFF_TABLE));
      g.h_Flags = SF_BALL_IN_HAND;
    } else {
      g.h_ResultCode = RESULT_PUSH_OUT;
      g.h_FoulStreak[side] = 0;
      ChangeTurn();
      // Nothing pocketed on a push out counts, so every ball that fell goes back before the next
      // player decides.
      SpotPocketed();
      g.h_Flags = RF_PUSH_CHOICE;
      return;
    }
  } else if (pocketed != 0) {
    if (expired)
      Foul(REASON_SHOT_CLOCK);
    else if (first != g.h_LowestBall)
      Foul(REASON_LOWEST_NOT_FIRST);
    else if (cueLeft)
      Foul(REASON_SCRATCH);
    else if (ObjectOffTable())
      Foul(REASON_BALL_OFF_TABLE);
    // The chain above reports through h_ResultCode, so that field must not still hold RESULT_FOUL
    // from an earlier shot when the routine starts.
    if (g.h_ResultCode == RESULT_FOUL) {
      g.h_Flags = SF_BALL_IN_HAND;
    } else if (g.IsCallShotRequired() && !g.IsCalledShotMade()) {
      g.h_ResultCode = RESULT_MISCALL;
      g.h_FoulStreak[side] = 0;
      ChangeTurn();
      g.h_FoulStreak[g.SideOf(g.h_Shooter)] = 0;
      return;
    } else {
      link.StatsBallsMade(g.h_PocketedCount);
      g.h_FoulStreak[side] = 0;
      // The mask 0x7 is balls 1 to 3. The game is won when none of them is left, whichever fell
      // last.
      if ((ObjectsOnTable() & 0x7u) == 0) BookGameOver(shooter, REASON_WINS);
      return;
    }
  } else {
    if (expired)
      Foul(REASON_SHOT_CLOCK);
    else if (first == 0)
      Foul(cueLeft ? REASON_SCRATCH : REASON_BALL_NOT_HIT);
    else if (first != g.h_LowestBall)
      Foul(REASON_LOWEST_NOT_FIRST);
    else if (ObjectOffTable())
      Foul(REASON_BALL_OFF_TABLE);
    else if (g.h_BallsToRail == 0)
      Foul(REASON_RAIL_NOT_HIT);
    else if (cueLeft)
      Foul(REASON_SCRATCH);
    if (g.h_ResultCode != RESULT_FOUL) {
      g.h_FoulStreak[side] = 0;
      if (inForce & SF_SAFETY) link.StatsNotAttempt();
      ChangeTurn();
      return;
    }
    g.h_Flags = SF_BALL_IN_HAND;
  }

  // The foul step: a table left bare gets its balls back.
  BookFoul(g.h_ResultDetail);
  if ((g.h_TeamPlay != 0 || g.h_PlayerCount <= 2) && IsThreeFoulLoss()) {
    BookGameOver(PlayerAfterResult(), REASON_THREE_FOULS);
    return;
  }
  // If the last ball fell on a foul there would be nothing to shoot at, so the balls are brought
  // back. Balls potted on a foul that leaves others on the table stay down.
  if ((ObjectsOnTable() & 0x7u) == 0 && g_GameSpot != nullptr) {
    g_GameSpot->SpotReturnedBalls(false);
    g_GameSpot->SpotJumpedBalls();
  }
  ChangeTurn();
}

// The three-stage drill counts strokes: side 0's score the 3-ball stage, side
// 1's the 6-ball stage, side 0's games won the 9-ball stage, side 1's the total.
void GameRules::DrillRules() {
  // One stage bit is carried from shot to shot. With none of them set, the stage is read below as
  // the 3-ball one.
  constexpr uint32_t kFirstShot = 0x10, kStage3 = 0x20, kStage6 = 0x40, kStage9 = 0x80;
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const uint32_t inForce = g.h_ShotFlags;
  if (inForce & SF_BREAK) g.h_MatchGoal = 1;
  // Cleared for the next shot only; inForce still tells whether this one was the first of its
  // rack.
  g.h_Flags &= ~kFirstShot;
  g.CopyShotMasks();
  g.CopyRailCounts();
  SpotAllOff();

  const bool cueLeft = CueLeft();
  const int32_t first = GetFirstBallHit();
  const uint32_t pocketed = g.h_Pocketed;
  if (link.ShotClockExpired()) {
    Foul(REASON_SHOT_CLOCK);
    g.h_Flags |= SF_BALL_IN_HAND;
  } else if (pocketed == 0) {
    // A scratch without contact fails both contact tests and is reported as a scratch.
    if (first == 0 && !cueLeft)
      Foul(REASON_BALL_NOT_HIT);
    else if (first != 0 && first != g.h_LowestBall)
      Foul(REASON_LOWEST_NOT_FIRST);
    else if (cueLeft)
      Foul(REASON_SCRATCH);
    else if (g.h_BallsToRail == 0)
      Foul(REASON_RAIL_NOT_HIT);
    if (g.h_ResultCode == RESULT_FOUL) g.h_Flags |= SF_BALL_IN_HAND;
  } else if (first != g.h_LowestBall) {
    Foul(REASON_LOWEST_NOT_FIRST);
    g.h_Flags |= SF_BALL_IN_HAND;
  } else if (cueLeft) {
    Foul(REASON_SCRATCH);
    g.h_Flags |= SF_BALL_IN_HAND;
  } else if (ObjectOffTable()) {
    Foul(REASON_BALL_OFF_TABLE);  // the balls that left are back already
  }
  const bool foul = g.h_ResultCode == RESULT_FOUL;

  // Stage counters.
  const int32_t stage = (inForce & kStage9) ? 9 : ((inForce & kStage6) ? 6 : 3);
  // Bound by reference, so the additions here and the subtractions further down change the stored
  // score directly.
  int16_t& counter = stage == 3 ? g.h_Score[0] : (stage == 6 ? g.h_Score[1] : g.h_GamesWon[0]);
  int16_t& total = g.h_GamesWon[1];
  // A foul costs the stroke and one more. Five strokes of which one was a foul add 4 + 2 = 6 to
  // both the stage and the total.
  const int16_t strokes = foul ? 2 : 1;
  counter = static_cast<int16_t>(counter + strokes);
  total = static_cast<int16_t>(total + strokes);

  // Balls potted after striking the wrong ball first go back up, and the return keeps them from
  // finishing a stage.
  if (foul && g.h_ResultDetail == REASON_LOWEST_NOT_FIRST && first != 0) {
    SpotPocketed();
    return;
  }
  if (!foul && pocketed == 0) return;

  const auto rack = [&](uint32_t stageFlag, int32_t rackType) {
    g.h_Flags = (g.h_Flags & ~(kStage3 | kStage6 | kStage9)) | stageFlag;
    g.RackNewGame(rackType);
  };
  // The 3-ball stage needs all three balls down, while in the later stages the money ball is
  // enough; there the stage number doubles as the number of that ball.
  if (stage == 3) {
    if ((ObjectsOnTable() & 0x7u) == 0) {
      rack(kStage6, GT_SIX_BALL);
      g.h_Flags |= kFirstShot;
    }
  } else if (pocketed & Bit(stage)) {
    if (inForce & kFirstShot) {
      // The money ball on the rack's first shot: racked again, the stroke not counted.
      rack(stage == 6 ? kStage6 : kStage9, stage == 6 ? GT_SIX_BALL : GT_NINE_BALL);
      g.h_Flags |= kFirstShot;
      // The amount added above is taken off again, one or two, so both counters stand where they
      // did before the shot.
      counter = static_cast<int16_t>(counter - strokes);
      total = static_cast<int16_t>(total - strokes);
    } else if (stage == 6) {
      rack(kStage9, GT_NINE_BALL);
      g.h_Flags |= kFirstShot;
    } else {
      // The 9 ends the drill, and the 3-ball stage is racked at once for another run.
      g.h_ResultCode = RESULT_GAME_OVER;
      rack(kStage3, GT_THREE_BALL);
    }
  }
}
