// What a simulated outcome means under the rules of the game type: the shooter
// stays, the turn passes without a foul, or the outcome is unwanted; and the
// small score a harmlessly fouling multi-rail kick keeps as a last resort.
#include <cstdint>

#include "match/game/Game.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShot.h"
#include "opponent/eval/EvalShotMath.h"
#include "opponent/geometry/Geometry.h"

using namespace evalmath;

namespace {

// Every bit except bit 0, the bit Scratch() tests for the cue ball.
constexpr uint32_t kObjectBalls = ~1u;

}  // namespace

// ---- facts of the simulated shot

bool EvalShot::Scratch() const { return (m_PlayShot->pocketedMask & 1u) != 0; }
bool EvalShot::Illegal() const { return m_PlayShot->illegalResult != 0; }
// Bit 0 counts here too, so a scratch alone makes this true. The rule methods therefore test
// Scratch() before they read a true result as a potted object ball.
bool EvalShot::AnythingPocketed() const { return m_PlayShot->pocketedMask != 0; }
bool EvalShot::Cushion() const { return m_PlayShot->cushionAfterContact != 0; }

// Bits 1 to 7 form one group and bits 9 to 15 the other; the 8 and the cue ball are in neither.
// 0xFEFE means both groups are open, either because no one owns a group yet or because bit 0 of
// searchMode asks for it. groupOwner is one-based and shooter zero-based: with shooter 0, an owner
// of 1 gives 0x00FE and an owner of 2 gives 0xFE00.
int32_t EvalShot::EightBallGroupMask(const GameSnapshot& snap, int32_t searchMode) const {
  if (snap.groupOwner == 0 || (searchMode & 1)) return 0xFEFE;
  return snap.groupOwner == snap.shooter + 1 ? 0x00FE : 0xFE00;
}

bool EvalShot::GroupLeft(const GameSnapshot& snap, int32_t G) const {
  // A group ball that drops in this very shot still counts as left. A shot that sinks the last
  // group ball together with the 8 is thus judged in the group branch of ResultEightBall, which
  // rejects it.
  if ((m_PlayShot->pocketedMask & static_cast<uint32_t>(G)) != 0) return true;
  for (int32_t b = 1; b < BallCount(snap); ++b)
    if (Bit(static_cast<uint32_t>(G), b) && m_Geometry->OnTable(b)) return true;
  return false;
}

// ---- the result check

int32_t EvalShot::CheckResult(const GameSnapshot& snap, int32_t searchMode) {
  m_GameType = snap.gameType;
  // ScoreFoulKick takes its group mask from this stored mode, so it has to run after CheckResult
  // for the same shot.
  m_SearchMode = searchMode;
  int32_t r;
  switch (snap.gameType) {
    // All three pass true, but ResultCalledPocket also checks the game type, so the defensive
    // exception takes effect for straight pool alone.
    case GT_STRAIGHT_POOL:
    case GT_BASIC_POCKET:
    case GT_BOWLLIARDS:
      r = ResultCalledPocket(snap, true);
      break;
    case GT_FIFTEEN_BALL:
    case GT_PRACTICE:
      r = ResultCalledPocket(snap, false);
      break;
    case GT_ONE_POCKET:
      r = ResultOnePocket(snap);
      break;
    // The true flag enables the push-out and the looser rule for hit-type ideas; GT_ROTATION
    // shares the method without them.
    case GT_NINE_BALL:
    case GT_TEN_BALL:
    case GT_SIX_BALL:
    case GT_THREE_BALL:
      r = ResultRotation(snap, true);
      break;
    case GT_ROTATION:
      r = ResultRotation(snap, false);
      break;
    case GT_BANK_POOL:
      r = ResultBankPool(snap);
      break;
    case GT_HONOLULU:
      r = ResultHonolulu(snap);
      break;
    case GT_CRIBBAGE:
      r = ResultCribbage(snap);
      break;
    case GT_SNOOKER:
      r = ResultSnooker(snap);
      break;
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_FOUR_BALL:
    case GT_BALKLINE:
      r = ResultCarom(snap);
      break;
    case GT_COWBOY:
    case GT_ENGLISH_BILLIARDS:
      r = ResultCaromFrame(snap);
      break;
    default:
      r = IsEightBallFamily(snap.gameType) ? ResultEightBall(snap, searchMode) : ResultPlain(snap);
      break;
  }
  m_ResultCode = r;
  return r;
}

int32_t EvalShot::ResultCalledPocket(const GameSnapshot& snap, bool straightPoolException) {
  const bool exception = straightPoolException && snap.gameType == GT_STRAIGHT_POOL;
  // A defensive shot must leave the balls up, except in straight pool, where a potted ball is
  // accepted further down.
  if (Defensive() && AnythingPocketed() && !exception) return EVAL_UNWANTED;
  const int32_t first = m_PlayShot->firstBall;
  if (Scratch() || first == 0 || first != m_Idea.objectBall || Illegal()) return EVAL_UNWANTED;
  // Without a pot the shot still needs a cushion after contact to pass the turn cleanly.
  if (!AnythingPocketed()) return Cushion() ? EVAL_TURN_PASSES : EVAL_UNWANTED;
  // Only straight pool gets here with a defensive shot, since the test at the top has returned for
  // the other game types. The pocket need not match a plan.
  if (Defensive()) return EVAL_STAYS;
  return PotAsPlanned() ? EVAL_STAYS : EVAL_UNWANTED;
}

int32_t EvalShot::ResultOnePocket(const GameSnapshot& snap) {
  const int32_t r = ResultCalledPocket(snap, false);
  if (r != EVAL_STAYS) return r;
  // Only the shooter's own pocket counts; a ball in any other is unwanted.
  const int32_t own = OnePocketBit(snap);
  // With no pocket bit for the shooter, the called-pocket verdict stands.
  if (own == 0) return r;
  if (!(own & (1 << m_Idea.pocket))) return EVAL_UNWANTED;
  // Each potted object ball is checked, not just the planned one. With own equal to 4 (pocket 2),
  // a second ball in pocket 3 gives 4 & 8 = 0 and spoils the shot.
  for (int32_t b = 1; b < kBalls; ++b) {
    if (!Bit(m_PlayShot->pocketedMask, b)) continue;
    const int32_t k = m_PlayShot->ballPocket[b];
    // The bound is tested before the shift, so an index past the last pocket counts as a wrong
    // pocket.
    if (k >= POCKET_COUNT || !(own & (1 << k))) return EVAL_UNWANTED;
  }
  return r;
}

int32_t EvalShot::ResultRotation(const GameSnapshot& snap, bool pushOut) {
  if (Scratch() || Illegal()) return EVAL_UNWANTED;
  // This comes before the contact test, so a push-out stays whichever ball it hits, or even none.
  if (pushOut && (snap.shotFlags & FLAG_PUSH_OUT)) return EVAL_STAYS;
  if (m_PlayShot->firstBall != m_Idea.objectBall || m_PlayShot->firstBall == 0) return EVAL_UNWANTED;
  if (AnythingPocketed()) {
    if (Defensive()) return EVAL_UNWANTED;
    // These ideas aim at contact rather than at a pocket, so any object ball that drops keeps the
    // shooter at the table. Other ideas must pot as planned.
    const int32_t t = m_Idea.shotType;
    if (pushOut && (t == IDEA_HIT || t == IDEA_HIT_CLEAR || t == IDEA_KICK_HIT || t == IDEA_KICK_TWO_RAIL ||
                    t == IDEA_KICK_THREE_RAIL))
      return EVAL_STAYS;
    return PotAsPlanned() ? EVAL_STAYS : EVAL_UNWANTED;
  }
  return Cushion() ? EVAL_TURN_PASSES : EVAL_UNWANTED;
}

int32_t EvalShot::ResultBankPool(const GameSnapshot&) {
  const int32_t first = m_PlayShot->firstBall;
  if (Scratch() || first == 0 || first != m_Idea.objectBall || Illegal()) return EVAL_UNWANTED;
  if (!AnythingPocketed()) return Cushion() ? EVAL_TURN_PASSES : EVAL_UNWANTED;
  const int32_t b = m_Idea.objectBall, t = m_Idea.shotType;
  // Only a bank into the planned pocket scores. The range test relies on the bank idea types being
  // consecutive from IDEA_BANK_STUN to IDEA_BANK_DRAW.
  if (t >= IDEA_BANK_STUN && t <= IDEA_BANK_DRAW && Bit(m_PlayShot->pocketedMask, b) &&
      m_PlayShot->ballPocket[b] == m_Idea.pocket)
    return EVAL_STAYS;
  return EVAL_UNWANTED;
}

int32_t EvalShot::ResultHonolulu(const GameSnapshot&) {
  const int32_t first = m_PlayShot->firstBall;
  if (Scratch() || first == 0 || first != m_Idea.objectBall || Illegal()) return EVAL_UNWANTED;
  if (!AnythingPocketed()) return Cushion() ? EVAL_TURN_PASSES : EVAL_UNWANTED;
  if (!PotAsPlanned()) return EVAL_UNWANTED;
  const int32_t t = m_Idea.shotType;
  // For these kicks a planned pot is not enough; the simulation must also report a qualifying
  // ball.
  if (t == IDEA_KICK_POT || t == IDEA_KICK_HIT)
    return m_PlayShot->qualifyingBall != 0 ? EVAL_STAYS : EVAL_UNWANTED;
  return EVAL_STAYS;
}

int32_t EvalShot::ResultCribbage(const GameSnapshot&) {
  if (Defensive() && AnythingPocketed()) return EVAL_UNWANTED;
  const int32_t first = m_PlayShot->firstBall, t = m_Idea.shotType;
  if (Scratch() || first == 0) return EVAL_UNWANTED;
  // These ideas may touch any ball first, and any pot then counts as success. The rest must hit
  // the planned ball and pot it as planned.
  const bool anyFirst = t == IDEA_HIT || t == IDEA_HIT_CLEAR || t == IDEA_KICK_HIT;
  if (!anyFirst && first != m_Idea.objectBall) return EVAL_UNWANTED;
  if (Illegal()) return EVAL_UNWANTED;
  if (!AnythingPocketed()) return Cushion() ? EVAL_TURN_PASSES : EVAL_UNWANTED;
  if (anyFirst) return EVAL_STAYS;
  return PotAsPlanned() ? EVAL_STAYS : EVAL_UNWANTED;
}

int32_t EvalShot::ResultSnooker(const GameSnapshot& snap) {
  if (Scratch() || Illegal()) return EVAL_UNWANTED;
  const int32_t flags = snap.shotFlags, first = m_PlayShot->firstBall;
  const bool redsOn = (flags & (FLAG_COLOUR_ON | FLAG_COLOURS_PHASE)) == 0;
  // When the flag is set, both the need to hit something and the choice of first ball are waived.
  if (!(flags & FLAG_NO_FIRST_CONTACT)) {
    if (first == 0) return EVAL_UNWANTED;
    if (m_Idea.shotType == IDEA_KICK && redsOn) {
      // A kick with neither colour flag set may meet any ball numbered 7 or higher, not just the
      // planned one.
      if (first < 7) return EVAL_UNWANTED;
    } else if (first != m_Idea.objectBall) {
      return EVAL_UNWANTED;
    }
  }
  // Unlike the pocket games above, no cushion is required here.
  if (!AnythingPocketed()) return EVAL_TURN_PASSES;
  if (Defensive()) return EVAL_UNWANTED;
  const int32_t e = ExpectedBall();
  const uint32_t pocketed = m_PlayShot->pocketedMask;
  // The range check guards the bit shifts below against an expected ball that is missing or out of
  // range.
  if (e <= 0 || e >= kBalls || !Bit(pocketed, e)) return EVAL_UNWANTED;
  // With a colour on, nothing else may drop. For e = 5 and balls 5 and 6 down, the mask 0x60
  // leaves 0x40 and the shot is unwanted.
  if (!redsOn && (pocketed & kObjectBalls & ~(1u << e)) != 0) return EVAL_UNWANTED;
  return m_PlayShot->ballPocket[e] == m_Idea.pocket ? EVAL_STAYS : EVAL_UNWANTED;
}

int32_t EvalShot::ResultCarom(const GameSnapshot& snap) {
  const OppPlayShot& shot = *m_PlayShot;
  const int32_t first = shot.FirstBallHit(), second = shot.SecondBallHit();
  if (first == 0 || first != m_Idea.objectBall || Illegal()) return EVAL_UNWANTED;
  // Missing the second ball is no foul, so the turn merely passes.
  if (second == 0) return EVAL_TURN_PASSES;
  switch (snap.gameType) {
    case GT_THREE_CUSHION:
      // Rails count only up to the second contact: three or more score, two just pass the turn.
      return shot.RailsBeforeSecond() >= 3 ? EVAL_STAYS : EVAL_TURN_PASSES;
    case GT_ONE_CUSHION:
      if (first == second) return EVAL_TURN_PASSES;
      return shot.RailsBeforeSecond() >= 1 ? EVAL_STAYS : EVAL_TURN_PASSES;
    case GT_STRAIGHT_RAIL:
    case GT_BALKLINE: {
      // The match judges Balkline as Straight Rail: a fourth count with the
      // object balls kept in one corner triangle does not score.
      if (g_Game == nullptr || first == second) return EVAL_STAYS;
      const int32_t count = g_Game->h_CalledBall;
      // The cast keeps the sign of the low 16 bits, so 0xFFFF becomes -1 and the triangle rule
      // below is skipped.
      const int32_t triangle = static_cast<int16_t>(g_Game->h_SpotMask);
      if (count > 3 && triangle >= 0 && shot.CommonCornerTriangle() == triangle &&
          shot.BallsStayInTriangle(triangle) == 0)
        return EVAL_UNWANTED;
      return EVAL_STAYS;
    }
    default:
      return EVAL_STAYS;
  }
}

int32_t EvalShot::ResultCaromFrame(const GameSnapshot& snap) {
  const OppPlayShot& shot = *m_PlayShot;
  const int32_t first = shot.FirstBallHit();
  if (Illegal() || first == 0) return EVAL_UNWANTED;
  const int32_t n = CaromPoints(snap);
  // A negative point count marks the shot as unwanted; zero and positive counts are told apart
  // below.
  if (n < 0) return EVAL_UNWANTED;
  if (snap.gameType == GT_COWBOY) {
    const bool at100 = snap.scores[snap.shooter % kSnapshotPlayers] >= 100;
    // From 100 points on, the shooter must hit ball 1 first and may not have a FourBallCount above
    // 1.
    if (at100 && (first != 1 || shot.FourBallCount() > 1)) return EVAL_UNWANTED;
    // A scratch is tolerated only in that last stage, and only when the shot also earns points.
    if (Scratch() && !(at100 && n > 0)) return EVAL_UNWANTED;
    if (n > 0) return EVAL_STAYS;
    return Cushion() ? EVAL_TURN_PASSES : EVAL_UNWANTED;
  }
  return n > 0 ? EVAL_STAYS : EVAL_TURN_PASSES;
}

int32_t EvalShot::ResultEightBall(const GameSnapshot& snap, int32_t searchMode) {
  const int32_t G = EightBallGroupMask(snap, searchMode);
  m_GroupMask = G;
  const int32_t first = m_PlayShot->firstBall, t = snap.gameType;
  const uint32_t pocketed = m_PlayShot->pocketedMask, g = static_cast<uint32_t>(G);
  if (Scratch() || first == 0 || first != m_Idea.objectBall || Illegal()) return EVAL_UNWANTED;
  if (GroupLeft(snap, G)) {
    // The 8 may not drop while group balls remain, even when both groups are open.
    if (Bit(pocketed, 8)) return EVAL_UNWANTED;
    if (G != 0xFEFE) {
      if (!Bit(g, first)) return EVAL_UNWANTED;
      // The opponent's balls: for G = 0x00FE this is 0xFE00. Two pub types reject any such pot,
      // two others only when no own ball drops with it, and the remaining types leave it to the
      // checks below.
      const uint32_t otherGroup = 0xFEFEu & ~g;
      if (pocketed & otherGroup) {
        if (t == GT_PUB_OLD_1 || t == GT_PUB_WORLD) return EVAL_UNWANTED;
        if ((t == GT_PUB_OLD_2 || t == GT_BLACK_BALL) && (pocketed & g) == 0) return EVAL_UNWANTED;
      }
    }
    // With bit 0 of searchMode set, pots are not matched to the plan; a cushion after legal
    // contact is enough to stay.
    if (AnythingPocketed() && !(searchMode & 1)) return PotAsPlanned() ? EVAL_STAYS : EVAL_UNWANTED;
    if (!Cushion()) return EVAL_UNWANTED;
    return (searchMode & 1) ? EVAL_STAYS : EVAL_TURN_PASSES;
  }
  if (first == 8) {
    if (!Bit(pocketed, 8)) return Cushion() ? EVAL_TURN_PASSES : EVAL_UNWANTED;
    const int32_t k = m_PlayShot->ballPocket[8];
    // The 8 must fall in the planned pocket, and that pocket must be allowed. Under the banked
    // rule the idea must be a bank as well.
    if (k == m_Idea.pocket && k < POCKET_COUNT && (snap.allowedPockets & (1 << k))) {
      if (EightBallPocketRule(snap) != kEightBallPocketRuleBanked) return EVAL_STAYS;
      const int32_t type = m_Idea.shotType;
      return type >= IDEA_BANK_STUN && type <= IDEA_BANK_DRAW ? EVAL_STAYS : EVAL_UNWANTED;
    }
  }
  return EVAL_UNWANTED;
}

int32_t EvalShot::ResultPlain(const GameSnapshot&) {
  // Game types without rules of their own: a scratch, no ball hit or an
  // illegal outcome is unwanted, anything else passes the turn.
  if (Scratch() || m_PlayShot->firstBall == 0 || Illegal()) return EVAL_UNWANTED;
  return EVAL_TURN_PASSES;
}

// ---- foul kicks

int32_t EvalShot::ScoreFoulKick(const GameSnapshot& snap) {
  const int32_t t = snap.gameType, first = m_PlayShot->firstBall;
  int32_t cls;
  if (Scratch() || Illegal()) {
    cls = -1;
  } else if (first == 0) {
    cls = 1;
  } else if (t == GT_STRAIGHT_POOL || t == GT_BANK_POOL || t == GT_FIFTEEN_BALL || t == GT_BASIC_POCKET ||
             t == GT_HONOLULU || t == GT_PRACTICE || t == GT_ONE_POCKET) {
    cls = 2;
  } else if (IsRotationFamily(t)) {
    cls = first == m_Idea.objectBall ? 2 : -1;
  } else if (t == GT_BOWLLIARDS) {
    cls = -1;
  } else if (t == GT_CRIBBAGE) {
    cls = snap.ballsOnCount != 0 ? -1 : 2;
  } else if (t == GT_SNOOKER) {
    if (snap.shotFlags & (FLAG_COLOUR_ON | FLAG_COLOURS_PHASE))
      cls = first == m_Idea.objectBall ? 2 : -1;
    else
      cls = first >= 7 ? 2 : -1;
  } else if (IsEightBallFamily(t)) {
    const int32_t G = EightBallGroupMask(snap, m_SearchMode);
    if (Bit(m_PlayShot->pocketedMask, 8) || (G != 0xFEFE && !Bit(static_cast<uint32_t>(G), first)))
      cls = -1;
    else if (!GroupLeft(snap, G) && first == 8)
      cls = 2;
    else
      cls = 0;
  } else {
    cls = 0;
  }
  // An acceptable contact scores slightly above a kick that hits nothing, 2.8e-7 against 2.3e-7.
  // Bowlliards and cribbage give the empty kick no score, though it still returns -1.
  if (cls == 1 && t != GT_BOWLLIARDS && t != GT_CRIBBAGE) {
    m_Score = 2.3e-7;
    m_TieValue = 1000.0;
  } else if (cls == 2) {
    m_Score = 2.8e-7;
    m_TieValue = 1000.0;
  }
  return cls - 2;
}
