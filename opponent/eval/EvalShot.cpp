// The evaluation's frame: the calls of the search, the game-type dispatch,
// the make figure, the score frame and the balls-to-win counters.
#include "opponent/eval/EvalShot.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShotMath.h"
#include "opponent/geometry/Geometry.h"

using namespace evalmath;

// Scores one simulated candidate shot so that the search can compare it with others. Evaluate
// stores the idea, stroke and result code, clears the per-candidate tables and hands over to the
// routine of the game type. FinishScore multiplies a make figure, how well the profile can play
// the stroke, by the value of the position left. The ball slots are shared with the rest of the
// search context, so Evaluate saves them before the dispatch and puts them back afterwards.
// CountBallsToWin works separately from the snapshot, the table, the pocketed mask and the stored
// result code, so those must be current when it runs.
EvalShot::EvalShot(Geometry* geometry, OppPlayShot* playShot, Ideas* ideas)
    : m_Geometry(geometry), m_PlayShot(playShot), m_Ideas(ideas) {}

EvalShot::~EvalShot() = default;

void EvalShot::SetPlacementCallbacks(PlacementCheckFn check, PlacementPointFn point) {
  Ideas::SetPlacementCallbacks(check, point);
}

void EvalShot::SetIdea(const ShotIdea& idea, const PlannedStroke& stroke) {
  m_Idea = idea;
  m_Stroke = stroke;
  m_Score = 0.0;
  m_TieValue = 1000.0;
  m_PositionValue = m_MakeFigure = m_ExecutionFactor = 0.0;
  m_ResultCode = 0;
  // The memo holds windows of the previous candidate's table, so it must be dropped before another
  // candidate is scored.
  m_WindowMemo.valid = false;
}

void EvalShot::ScoreUnplayed(const GameSnapshot& snap, int32_t ideaType) {
  // The mask and the result code are cleared before the count, because CountBallsToWin reads both
  // and would otherwise use those of the last shot played.
  m_PlayShot->pocketedMask = 0;
  m_ResultCode = 0;
  CountBallsToWin(snap);
  m_Score = ideaType == IDEA_HIT_CLEAR ? 2e-8 : 1e-8;
  m_TieValue = 1000.0;
  m_PositionValue = m_MakeFigure = m_ExecutionFactor = 0.0;
}

// The result code must be stored before the dispatch, since the score frame branches on it. A game
// type that matches no case keeps the score of 0 set here.
void EvalShot::Evaluate(const OpponentProfile& profile, const ShotIdea& idea, const PlannedStroke& stroke,
                        const GameSnapshot& snap, int32_t result, const BallLayout* spots,
                        int32_t searchMode) {
  m_Idea = idea;
  m_Stroke = stroke;
  m_PositionValue = 0.0;
  m_MakeFigure = m_ExecutionFactor = 0.0;
  m_Score = 0.0;
  m_TieValue = 1000.0;
  m_ResultCode = result;
  m_Spots = spots;
  m_WindowMemo.valid = false;
  Prepare(profile, snap, searchMode);

  // Re-racks, re-spots and hidden blockers move balls: all come back.
  Vec2 saved[kBalls];
  SaveSlots(saved);
  switch (snap.gameType) {
    case GT_STRAIGHT_POOL:
      EvalStraightPool(snap);
      break;
    case GT_NINE_BALL:
      EvalNineBall(snap, 9);
      break;
    case GT_TEN_BALL:
      EvalNineBall(snap, 10);
      break;
    case GT_SIX_BALL:
      EvalNineBall(snap, 6);
      break;
    case GT_ROTATION:
      EvalRotation(snap);
      break;
    case GT_THREE_BALL:
      EvalThreeBall(snap);
      break;
    case GT_BANK_POOL:
      EvalBankPool(snap);
      break;
    case GT_FIFTEEN_BALL:
      EvalFifteenBall(snap);
      break;
    case GT_PRACTICE:
    case GT_ONE_POCKET:
    case GT_BASIC_POCKET:
    case GT_BOWLLIARDS:
      EvalBasicPocket(snap);
      break;
    case GT_HONOLULU:
      EvalHonolulu(snap);
      break;
    case GT_CRIBBAGE:
      EvalCribbage(snap);
      break;
    case GT_SNOOKER:
      EvalSnooker(snap, spots);
      break;
    case GT_COWBOY:
    case GT_ENGLISH_BILLIARDS:
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_FOUR_BALL:
    case GT_BALKLINE:
      EvalCarom(snap);
      break;
    default:
      if (IsEightBallFamily(snap.gameType)) EvalEightBall(snap);
      break;
  }
  RestoreSlots(saved);
  // A NaN makes every ordered comparison false and would upset the search's ranking, so values
  // that are not finite fall back to their starting values.
  if (!std::isfinite(m_Score)) m_Score = 0.0;
  if (!std::isfinite(m_PositionValue)) m_PositionValue = 0.0;
  if (!std::isfinite(m_TieValue)) m_TieValue = 1000.0;
}

// Only the profile's address is kept, so the profile must outlive the evaluation. The value 63
// sets all six pocket bits, which means no restriction on the eight.
void EvalShot::Prepare(const OpponentProfile& profile, const GameSnapshot& snap, int32_t searchMode) {
  m_Profile = &profile;
  m_SearchMode = searchMode;
  m_GameType = snap.gameType;
  m_BlockerListCount = 0;
  m_EightOpen = 63;
  m_OnePocket = OnePocketBit(snap);
  // Nothing of the last candidate's tables carries over.
  m_CandidateCount = 0;
  m_SituationCount = 0;
  std::memset(m_ClusterLevels, 0, sizeof(m_ClusterLevels));
  std::memset(m_SituationCodes, 0, sizeof(m_SituationCodes));
}

// ---- make figure

double EvalShot::MakeFigure(const ShotIdea& idea) {
  // Types that return a fixed figure below keep this 1000, and FinishScore passes it on as the tie
  // value.
  m_WindowCosine = 1000.0;
  const int32_t type = idea.shotType;
  const Vec2 C = idea.cueBallPosition, R = idea.railContact;
  const Vec2 W1 = idea.aimWindow.first, W2 = idea.aimWindow.second;
  switch (type) {
    case IDEA_PUSH_OUT:
      return 0.001;
    case IDEA_KICK_HIT:
      // Kicks that only try to hit a ball lose value with the length of the path. For instance, 20
      // units to the rail give 1 / (500 * 20) = 0.0001.
      return 1.0 / (500.0 * Guard(Dist(R, C)));
    case IDEA_KICK_TWO_RAIL:
      // For the two- and three-rail kicks the aim window holds rail points, not the directions
      // that the pot types below take the dot product of.
      return 1.0 / (100.0 * Guard(Dist(R, C) + Dist(W2, R)));
    case IDEA_KICK_THREE_RAIL:
      return 1.0 / (200.0 * Guard(Dist(R, C) + Dist(W2, R) + Dist(W1, W2)));
    case IDEA_HIT:
    case IDEA_HIT_CLEAR:
      return 1.0 / (1000.0 * Guard(idea.distance));
    default:
      break;
  }
  const OpponentProfile& p = *m_Profile;
  const double c = Dot(W1, W2);
  m_WindowCosine = c;
  // The cap stops very wide windows from dominating. It applies before the width scaling, so the
  // result can exceed it: 0.05 at a target width of 4 becomes 0.05 * 5 / 4 = 0.0625.
  double window = Min(WindowAngle(c), 0.05);
  window = window * 5.0 / Guard(m_Geometry->GetTargetWidth(m_GameType));

  // A distance of exactly 24 counts as medium and one of exactly 48 as long.
  const double wd = idea.distance < 24.0 ? p.short_ : (idea.distance < 48.0 ? p.medium : p.long_);
  const double butt = m_Stroke.buttAngle;
  // Base factor by shot type; a type that matches no branch keeps 1. With a neutral weight of 1 a
  // kick starts at 0.2, and a weight of 2 would reach 0 but is held at 0.001.
  double e = 1.0;
  if (type == IDEA_KICK) {
    e = Max(0.2 - 0.2 * (p.kick - 1.0), 0.001);
  } else if ((type >= 5 && type <= 7) || (type >= 17 && type <= 22)) {
    e = 1.0 - 0.25 * (wd - 1.0);
  } else if (type >= 8 && type <= 10) {
    // Neutral weights and an idea factor of 0.6 give 0.5 * (1 - 1.25 * 0.4) * 0.75 = 0.1875.
    e = 0.5 * (1.0 - (p.combo + 0.25) * (1.0 - idea.factor)) * (1.0 - 0.25 * wd);
  } else if (type == IDEA_MASSE) {
    // The two parts meet at a weight of 1.5, where 0.016 - 0.015 is also 0.001.
    e = p.masse > 1.5 ? 0.001 : 0.016 - 0.01 * p.masse;
  } else if (type == IDEA_JUMP) {
    // Butt elevation counts twice for a jump, here and in the jack-up factor below. Halfway to
    // vertical with neutral weights gives 0.3 here, then 0.5 there, so 0.15.
    e = (1.0 - 0.25 * (p.jump - 1.0)) * Max(0.8 - butt / kHalfPi, 0.0001);
  } else if (type >= 14 && type <= 16) {
    e = (1.0 - 0.25 * (wd - 1.0)) * (0.5 - 0.25 * (p.bank - 1.0));
  } else if (type == IDEA_KICK_POT) {
    e = Max(0.3 - 0.25 * (p.kick - 1.0), 0.001);
  }
  e *= Max(1.0 - p.jack_up * butt / kHalfPi, 0.0001);
  // The idea decides whether english is charged, the stroke how much. A weight of 1 and an offset
  // of 0.33 halve the factor.
  if (idea.sideOffset != 0.0) e *= Max(1.0 - p.english * std::fabs(m_Stroke.sideOffset) / 0.66, 0.1);
  if (idea.verticalOffset != 0.0) {
    // A positive vertical offset is draw, a negative one follow. The 0.5 makes it cost half as
    // much as the same side offset.
    const double w = m_Stroke.verticalOffset > 0.0 ? p.draw : p.follow;
    e *= Max(1.0 - 0.5 * std::fabs(m_Stroke.verticalOffset) * w / 0.66, 0.1);
  }
  const double speed = m_Stroke.speed;
  if (speed > 100.0) e *= Max(1.0 - p.high_velocity * (speed - 100.0) / 1000.0, 0.1);
  if (type >= 5 && type <= 7 && (idea.pocket == POCKET_SIDE_LEFT || idea.pocket == POCKET_SIDE_RIGHT)) {
    // Turns the x direction so that positive points towards the chosen side pocket. The penalty
    // starts at 0 at 0.64, whose square is 0.4096, and grows with thinner entry and speed: 0.32 at
    // speed 65 gives 1 - 0.75 * 0.2 = 0.85.
    const double c2 = idea.pocket == POCKET_SIDE_LEFT ? -idea.objectDirection.x : idea.objectDirection.x;
    if (c2 < 0.64 && speed > 50.0) e *= Max(1.0 - (1.0 - c2 * c2 / 0.4096) * (speed - 50.0) / 75.0, 0.1);
  }
  if (m_Stroke.sideOffset < 0.0) e *= 1.0 - (p.reverse_english - 1.0) * m_Stroke.sideOffset;
  m_ExecutionFactor = e;
  return e * window;
}

// ---- score frame

bool EvalShot::Defensive() const {
  return m_Idea.shotType >= IDEA_SAFETY && m_Idea.shotType <= IDEA_SAFETY_DRAW;
}

bool EvalShot::FixedPositionValue(const GameSnapshot& snap) {
  const int32_t type = m_Idea.shotType;
  // A safety is meant to give up the table, so a nonzero result does not fix its value here.
  if (m_ResultCode != 0 && !Defensive()) {
    if (type == IDEA_KICK_POT || type == IDEA_KICK_HIT)
      m_PositionValue = 1e-7;
    else if (type == IDEA_KICK_TWO_RAIL || type == IDEA_KICK_THREE_RAIL)
      m_PositionValue = (snap.gameType == GT_CRIBBAGE || snap.gameType == GT_BOWLLIARDS) ? 0.0 : 3e-5;
    else
      m_PositionValue = 0.0;
    return true;
  }
  // Reached with result 0 or by a defensive idea. The range test relies on the kick types being
  // consecutive in the enum.
  if (type >= IDEA_KICK_POT && type <= IDEA_KICK_THREE_RAIL) {
    m_PositionValue = type == IDEA_KICK_HIT ? 1.5e-7 : 1.6e-7;
    return true;
  }
  return false;
}

void EvalShot::FinishScore(const GameSnapshot& snap, double makeFactor, double makeOverride) {
  // Runs even when an override replaces the figure, because it also sets the window cosine used as
  // tie value. The position value must be final by now: a figure of 0.04 and a position value of
  // 0.5 score 20.
  m_MakeFigure = MakeFigure(m_Idea);
  if (makeOverride >= 0.0) m_MakeFigure = makeOverride;
  m_MakeFigure *= makeFactor;
  m_Score = m_MakeFigure * m_PositionValue * 1000.0;
  m_TieValue = m_WindowCosine;
  if (Defensive()) {
    if (snap.gameType == GT_BANK_POOL || snap.gameType == GT_HONOLULU) m_Score *= 0.01;
    // A profile whose safety weight is 0 scores every safety 0.
    m_Score *= m_Profile->safety;
  }
}

// ---- balls to win

int32_t EvalShot::BallCount(const GameSnapshot& snap) const {
  // The cap keeps ball numbers inside the arrays of kBalls entries.
  return snap.ballCount < kBalls ? snap.ballCount : kBalls;
}

namespace {

int32_t ScoreOf(const GameSnapshot& snap, int32_t player) {
  return player >= 0 && player < kSnapshotPlayers ? snap.scores[player] : 0;
}

// Snooker: the fewest balls whose points x lift the player's score s above the
// other's score o plus the points left after them; 0 once o cannot catch up.
int32_t SnookerBallsNeeded(int32_t s, int32_t o, const int32_t* values, int32_t n, int32_t remaining) {
  if (s > o + remaining) return 0;
  int32_t x = 0;
  // Balls are taken in list order, and each one both adds to s and leaves the remainder. With s
  // 50, o 60 and values 5, 6, 7, only the third ball gets there: 68 > 60. The result is also n
  // when even all of them fall short.
  for (int32_t i = 0; i < n; ++i) {
    x += values[i];
    remaining -= values[i];
    if (s + x > o + remaining) return i + 1;
  }
  return n;
}

}  // namespace

void EvalShot::CountBallsToWin(const GameSnapshot& snap) {
  const int32_t t = snap.gameType;
  const int32_t n = BallCount(snap);
  const int32_t own = ScoreOf(snap, snap.shooter), other = ScoreOf(snap, snap.nextPlayer);
  auto on = [&](int32_t b) { return b < n && m_Geometry->OnTable(b); };
  auto ballsOn = [&](int32_t from, int32_t to) {
    int32_t c = 0;
    for (int32_t b = from; b <= to; ++b)
      if (on(b)) ++c;
    return c;
  };
  int32_t a = 0, b = 0;  // shooter, opponent
  switch (t) {
    case GT_STRAIGHT_POOL: {
      a = Min(snap.targetScore - own, 5);
      b = Min(snap.targetScore - other, 5);
      // The shift drops the cue ball's bit. One is subtracted however many balls fell, so 97 of
      // 100 with a pot gives 2.
      if ((m_PlayShot->pocketedMask >> 1) != 0 && a > 0) --a;
      break;
    }
    case GT_NINE_BALL:
    case GT_TEN_BALL:
    case GT_BOWLLIARDS:
    case GT_SIX_BALL:
    case GT_THREE_BALL: {
      const int32_t last = t == GT_NINE_BALL ? 9 : (t == GT_SIX_BALL ? 6 : (t == GT_THREE_BALL ? 3 : 10));
      a = b = ballsOn(1, last);
      break;
    }
    case GT_ROTATION:
    case GT_FIFTEEN_BALL: {
      auto count = [&](int32_t score, int32_t opp) {
        // Balls 1 to 15 hold 120 points, so 61 wins, while 60 is enough to finish against an
        // opponent on 60. Counting goes from the lowest ball up: needing 11 with the 10 and 12
        // left takes two balls.
        const int32_t target = opp == 60 ? 60 : 61;
        int32_t need = target - score, c = 0;
        for (int32_t k = 1; k < n && k <= 15 && need > 0; ++k) {
          if (!on(k)) continue;
          need -= k;
          ++c;
        }
        return c;
      };
      a = count(own, other);
      b = count(other, own);
      break;
    }
    case GT_BANK_POOL:
    case GT_BASIC_POCKET:
    case GT_HONOLULU:
      a = 8 - own;
      b = 8 - other;
      break;
    case GT_CRIBBAGE:
      // Each point stands for two balls, so a score of 3 leaves 4 to go.
      a = 10 - 2 * own;
      b = 10 - 2 * other;
      break;
    case GT_SNOOKER: {
      const bool coloursPhase = (snap.shotFlags & FLAG_COLOURS_PHASE) != 0;
      int32_t values[kBalls], nv = 0, remaining = 0;
      if (coloursPhase) {
        for (int32_t c = 1; c <= 6; ++c)
          if (on(c)) values[nv++] = c + 1;
      } else {
        if (snap.shotFlags & FLAG_COLOUR_ON) values[nv++] = 7;
        // Each red counts 8, itself plus a black, and the colours follow uncounted for presence
        // because they return to the table in this phase. Fifteen reds give 15 * 8 + 27 = 147.
        for (int32_t r = 7; r <= 21; ++r)
          if (on(r)) values[nv++] = 8;
        for (int32_t c = 1; c <= 6; ++c) values[nv++] = c + 1;
      }
      for (int32_t i = 0; i < nv; ++i) remaining += values[i];
      // Negative exactly when the shooter is already out of reach, the case in which the shooter's
      // count is 0.
      m_SnookerMargin = remaining + other - own;
      a = SnookerBallsNeeded(own, other, values, nv, remaining);
      b = SnookerBallsNeeded(other, own, values, nv, remaining);
      break;
    }
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_FOUR_BALL:
    case GT_BALKLINE:
      a = b = 1;
      break;
    default:
      if (IsEightBallFamily(t)) {
        // The extra 1 is the eight, which follows the group. While the table is open the shooter
        // is given the shorter group.
        const int32_t solids = 1 + ballsOn(1, 7), stripes = 1 + ballsOn(9, 15);
        if (snap.groupOwner == 0) {
          a = Min(solids, stripes);
          b = Max(solids, stripes);
        } else if (snap.groupOwner == snap.shooter + 1) {
          a = solids;
          b = stripes;
        } else {
          a = stripes;
          b = solids;
        }
        // After a nonzero result the two counts change places, so the result code must be set
        // before counting.
        if (m_ResultCode != 0) std::swap(a, b);
      }
      // Game types without a count: both 0.
      break;
  }
  m_ShooterCount = a;
  m_OpponentCount = b;
}

// ---- small shared pieces

int32_t EvalShot::ExpectedBall() const {
  const int32_t t = m_Idea.shotType;
  // In these types the second ball is the one meant to fall.
  if ((t >= 8 && t <= 10) || (t >= 20 && t <= 22)) return m_Idea.secondBall;
  return m_Idea.objectBall;
}

bool EvalShot::PotAsPlanned() const {
  const int32_t e = ExpectedBall();
  // The pocket entry starts at 0 and means something only for a ball that fell, so the mask is
  // tested too.
  return e > 0 && e < kBalls && Bit(m_PlayShot->pocketedMask, e) &&
         m_PlayShot->ballPocket[e] == m_Idea.pocket;
}

bool EvalShot::StrongProfile(bool withC) const {
  // The whole mask is compared, so a profile with a single idea added or removed no longer counts
  // as strong.
  const uint32_t m = m_Profile->ideas;
  return m == B_PLAYER_SHOT_IDEAS || m == A_PLAYER_SHOT_IDEAS || m == CHAMPION_PLAYER_SHOT_IDEAS ||
         (withC && m == C_PLAYER_SHOT_IDEAS);
}

void EvalShot::SaveSlots(Vec2* out) const {
  for (int32_t i = 0; i < kBalls; ++i) out[i] = m_Geometry->Ball(i);
}

void EvalShot::RestoreSlots(const Vec2* saved) {
  for (int32_t i = 0; i < kBalls; ++i) m_Geometry->SetBall(i, saved[i].x, saved[i].y);
}

void EvalShot::ComputeClusterLevels(const GameSnapshot& snap, int32_t excluded) {
  std::memset(m_ClusterLevels, 0, sizeof(m_ClusterLevels));
  m_Ideas->ComputeClusterCodes(snap, excluded, m_ClusterLevels);
}

void EvalShot::RecomputeWindows(const GameSnapshot& snap) {
  m_Geometry->ComputeAllPocketWindows(&m_WindowMemo);
  RestrictPockets(snap);
}

void EvalShot::RestrictPockets(const GameSnapshot& snap) {
  // The eight on its own may use only the pockets its rule kind allows.
  if (IsEightBallFamily(snap.gameType) && m_EightOpen != 63)
    m_Geometry->SetPocketClosedMask(
        8, static_cast<uint8_t>(m_Geometry->PocketClosedMask(8) | (63 & ~m_EightOpen)));
  if (snap.gameType != GT_ONE_POCKET) return;
  // One Pocket: the next shot counts only into the shooter's pocket.
  const uint8_t open = static_cast<uint8_t>(OnePocketBit(snap));
  if (open == 0) return;
  // Starts at 1, leaving the cue ball's mask alone.
  for (int32_t b = 1; b < kBalls; ++b)
    m_Geometry->SetPocketClosedMask(b, static_cast<uint8_t>(m_Geometry->PocketClosedMask(b) | (63 & ~open)));
}

int32_t EvalShot::OnePocketBit(const GameSnapshot& snap) const {
  // The shooter's one pocket; 0 (no restriction) until a pocket is chosen.
  const int32_t m = snap.allowedPockets & 63;
  // Clearing the lowest set bit leaves 0 only for a single pocket: 4 & 3 is 0, so 4 is returned,
  // while 6 & 5 is 4, so two allowed pockets give 0.
  return m != 0 && (m & (m - 1)) == 0 ? m : 0;
}
