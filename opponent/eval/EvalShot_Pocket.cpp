// The evaluations of the pocket games: which balls the shooter plays next, when
// the shot already wins, and each game's preferences in the position value.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "match/game/Game.h"
#include "match/rules/RuleHelpers.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShot.h"
#include "opponent/eval/EvalShotMath.h"
#include "opponent/geometry/Geometry.h"

using namespace evalmath;

namespace {

// Bit 0, the cue ball, is left out: a mask with bits 0, 1 and 4 set gives 2. Callers compare the
// result with 2 to tell a single pot from several.
int32_t PocketedObjectCount(uint32_t mask) {
  int32_t n = 0;
  for (int32_t b = 1; b < 32; ++b)
    if (mask & (1u << b)) ++n;
  return n;
}

// Compares whole codes and does not test bits, so callers must first mask off the bits they do not
// want to compare.
bool InSet(int32_t code, std::initializer_list<int32_t> set) {
  for (int32_t c : set)
    if (code == c) return true;
  return false;
}

}  // namespace

// ---- shared pieces

void EvalShot::WinRecord(const GameSnapshot& snap, double window) {
  // The record names no ball, which sends PositionValue to its branch for a won game. There the
  // score is the starting value itself and not a pocket window.
  NextShot rec;
  ResetRecord(&rec);
  rec.firstCut = -1.0;
  // This must stay below 1.0, because PositionValue returns a tiny constant for scores from 1.0
  // up. A higher number makes a better win: 0.2 starts eight times higher than 0.025.
  rec.score = window;
  PositionValue(snap, rec, snap.shotFlags);
}

// FindHittableBall serves here as a yes or no test. Its record is thrown away, but the blocker
// list it fills stays for the defensive value. On return rec names a ball only if the family
// search found a better shot, and callers test firstBall for that.
void EvalShot::FallBackToHittable(const GameSnapshot& snap, const int32_t* list, int32_t count, NextShot* rec,
                                  bool search, int32_t nextBall, int32_t lastBall) {
  FindHittableBall(list, count, rec);
  if (rec->firstBall > 0) {
    // A ball can be hit but has no pot: the "nothing found" value, which the
    // family search may better.
    ResetRecord(rec);
    // This has to come before the search, which takes the current m_PositionValue as the value to
    // beat.
    JudgeLeave(snap, *rec, snap.shotFlags);
    if (search) PositionSearch(snap, rec, nextBall, lastBall, snap.shotFlags, 0, nullptr, 0);
  } else {
    ResetRecord(rec);
    // A score of exactly 1.0 means that no ball can be hit. PositionValue rates it 0.00001,
    // against 0.00002 for the 1000.0 of a reset record, and DefensiveValue treats it as a hide.
    rec->score = 1.0;
    JudgeLeave(snap, *rec, snap.shotFlags);
  }
}

// The codes are cleared first and the marked-area bits are added last, on top of what
// ClassifyBalls wrote. FindStraightPoolShot and the code sets of the callers read the result, so
// this must run before them.
void EvalShot::ClassifyAfterShot(const GameSnapshot& snap) {
  std::memset(m_SituationCodes, 0, sizeof(m_SituationCodes));
  m_BallCount = m_Ideas->ClassifyBalls(snap, m_SituationCodes, &m_SituationCount);
  for (int32_t b = 1; b < BallCount(snap); ++b)
    if (m_Geometry->OnTable(b))
      m_SituationCodes[b] |= static_cast<uint16_t>(InMarkedArea(m_Geometry->Ball(b)));
}

int32_t EvalShot::PointsOnTable(const GameSnapshot& snap) const {
  return rules::PointsOnTable(BallCount(snap), [this](int32_t b) { return m_Geometry->OnTable(b); });
}

int32_t EvalShot::ClusterSum(const GameSnapshot& snap) const {
  int32_t s = 0;
  for (int32_t b = 1; b < BallCount(snap); ++b) s += m_ClusterLevels[b];
  return s;
}

// ---- the lowest-ball games (2-6)

void EvalShot::EvalLowestBall(const GameSnapshot& snap, int32_t lastBall) {
  // There are three outcomes: no ball left, lowest ball hidden, or lowest ball hittable. The
  // family search runs in the last case alone. A lastBall of 0 switches the run bonus off, as
  // Rotation and 3-Ball do.
  const int32_t lowest = LowestAbove(snap, 0);
  ComputeClusterLevels(snap, lowest);
  NextShot rec;
  FindLowestBallShot(snap, &rec);
  if (lowest == 0) {
    JudgeLeave(snap, rec, snap.shotFlags);
    return;
  }
  const bool hasPot = rec.pocket >= 0 && rec.score < 1000.0;
  // Emptied so that the defensive value and the hide quality see the blockers of this ball and
  // none from an earlier query.
  m_BlockerListCount = 0;
  m_Geometry->SetCollectBlockers(Defensive());
  Window w;
  const int32_t blocked = m_Geometry->GetHitLimits(0, lowest, &w);
  if (Defensive()) AddBlockers();
  m_Geometry->SetCollectBlockers(false);
  if (blocked) {
    // Hidden: no window, but the lowest ball stays the other player's next ball.
    ResetRecord(&rec);
    // Naming the ball with a score of 1.0 lets DefensiveValue take its hide branch and still
    // measure the cue ball's distance to that ball.
    rec.firstBall = lowest;
    rec.score = 1.0;
    rec.followingBall = LowestAbove(snap, lowest);
    JudgeLeave(snap, rec, snap.shotFlags);
    return;
  }
  JudgeLeave(snap, rec, snap.shotFlags);
  // The defensive value already counts a lowest ball without a pot.
  if (!hasPot && !Defensive()) m_PositionValue = 0.00002;
  // The search starts from the value just set, so a combination, bank, kiss or carom can lift the
  // 0.00002 of a ball without a pot.
  PositionSearch(snap, &rec, lowest, lastBall, snap.shotFlags, 0, nullptr, 0);
}

void EvalShot::EvalNineBall(const GameSnapshot& snap, int32_t lastBall) {
  // The evaluations of this file share this start: when a fixed value applies, the searches are
  // skipped and control goes straight to the finishing step.
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  const uint32_t pocketed = m_PlayShot->pocketedMask;
  // A push-out is rated by the table it leaves: 0.00001 if the lowest ball is hidden or none is
  // left, 0.00002 if it can be hit but not potted, and the push-out formula of PositionValue if it
  // has a pot.
  if (m_Idea.shotType == IDEA_PUSH_OUT) {
    const int32_t lowest = LowestAbove(snap, 0);
    ComputeClusterLevels(snap, lowest);
    NextShot rec;
    FindLowestBallShot(snap, &rec);
    m_Geometry->SetCollectBlockers(true);
    Window w;
    const int32_t blocked = lowest > 0 ? m_Geometry->GetHitLimits(0, lowest, &w) : 1;
    m_BlockerCount = m_Geometry->BlockerCount();
    m_Geometry->SetCollectBlockers(false);
    if (blocked)
      m_PositionValue = 0.00001;
    else if (rec.pocket >= 0 && rec.score < 1000.0)
      PositionValue(snap, rec, snap.shotFlags);
    else
      m_PositionValue = 0.00002;
    FinishScore(snap);
    return;
  }
  // The mask holds the balls that end the game when potted. lastBall is used as a bit number here
  // and as a divisor below, so it must be at least 1.
  uint32_t gameBalls = 1u << lastBall;
  if (snap.ruleOption == 3) {
    // The option mask keeps ball n at bit n - 1, while this mask keeps it at bit n. Option bit 4,
    // for example, becomes bit 5, which is ball 5.
    gameBalls |= static_cast<uint32_t>(snap.ruleOptionMask) << 1;
    if ((snap.ruleOptionMask & 0x8000) && m_ShooterCount < 2) gameBalls = 0xFFEu;  // balls 1-11
  }
  const int32_t type = m_Idea.shotType;
  // From here the cases run from no game ball down, through one potted as the object ball, to one
  // potted as the second ball of certain shot types. What remains is a game ball that fell without
  // being the target.
  if ((pocketed & gameBalls) == 0) {
    EvalLowestBall(snap, lastBall);
  } else if (Bit(gameBalls, m_Idea.objectBall)) {
    ComputeClusterLevels(snap, -1);
    WinRecord(snap, 0.2);
  } else if (((type >= 8 && type <= 10) || (type >= 20 && type <= 22)) && Bit(gameBalls, m_Idea.secondBall)) {
    ComputeClusterLevels(snap, -1);
    // The value of this win grows with the profile's crunch_cash and with m_ShooterCount: a count
    // of 5 and a crunch_cash of 1.0 give 0.1 + 0.1 = 0.2, as much as the direct win.
    WinRecord(snap, 0.02 * m_ShooterCount + 0.1 * m_Profile->crunch_cash);
  } else {
    // An untargeted win is rated hardly above a leave without a pot: with lastBall 9 and a count
    // of 9 it comes to 0.00004.
    m_PositionValue = 0.00002 / lastBall * m_ShooterCount + 0.00002;
  }
  FinishScore(snap);
}

void EvalShot::EvalRotation(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  const uint32_t pocketed = m_PlayShot->pocketedMask;
  int32_t p = 0;
  for (int32_t b = 1; b <= 15; ++b)
    if (Bit(pocketed, b)) p += b;
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  const int32_t other = snap.scores[snap.nextPlayer % kSnapshotPlayers];
  // Balls 1 to 15 add up to 120 points, so 61 is a majority. Once the other player has 60, the
  // remaining 60 are the most the shooter can reach, and the target drops to 60.
  const int32_t target = other == 60 ? 60 : 61;
  if (own + p >= target) {
    ComputeClusterLevels(snap, -1);
    WinRecord(snap, PocketedObjectCount(pocketed) < 2 ? 0.2 : 0.025);
  } else {
    EvalLowestBall(snap, 0);
  }
  const int32_t type = m_Idea.shotType;
  // For shot types 5 to 22 the potted points scale the result: 4 points give a factor of 1.0 and
  // 15 points give 1.6875.
  FinishScore(snap, type >= 5 && type <= 22 ? 0.75 + p / 16.0 : 1.0);
}

void EvalShot::EvalThreeBall(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  // The win is read from the table after the shot and not from the pocketed mask, so balls that
  // went down in earlier shots count too.
  bool left = false;
  for (int32_t b = 1; b <= 3 && b < BallCount(snap); ++b) left = left || m_Geometry->OnTable(b);
  if (!left) {
    ComputeClusterLevels(snap, -1);
    WinRecord(snap, PocketedObjectCount(m_PlayShot->pocketedMask) < 2 ? 0.2 : 0.025);
  } else {
    EvalLowestBall(snap, 0);
  }
  FinishScore(snap);
}

void EvalShot::EvalFifteenBall(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  ComputeClusterLevels(snap, -1);
  RecomputeWindows(snap);
  const uint32_t pocketed = m_PlayShot->pocketedMask;
  int32_t p = 0;
  for (int32_t b = 1; b <= 15; ++b)
    if (Bit(pocketed, b)) p += b;
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  const int32_t other = snap.scores[snap.nextPlayer % kSnapshotPlayers];
  const int32_t left = PointsOnTable(snap);
  // The shooter wins when the other player cannot catch up even with the points still on the
  // table. With 46 points, 15 potted now, 40 for the opponent and 19 left, 59 is less than 61. On
  // an empty table a tie is enough.
  if (left + other < own + p || (left == 0 && own + p >= other)) {
    WinRecord(snap, PocketedObjectCount(pocketed) < 2 ? 0.2 : 0.025);
  } else {
    NextShot rec;
    FindDirectShotCounted(snap, &rec);
    // The count is kept and put back after the searches, so that the finishing step sees the
    // number of balls on the table.
    const int32_t counted = m_CandidateCount;
    if (rec.firstBall > 0) {
      JudgeLeave(snap, rec, snap.shotFlags);
      if (StrongProfile(true)) PositionSearch(snap, &rec, 0, 0, snap.shotFlags, 0, nullptr, 0);
    } else {
      int32_t list[15];
      for (int32_t b = 1; b <= 15; ++b) list[b - 1] = b;
      FallBackToHittable(snap, list, 15, &rec, true, 0, 0);
    }
    m_CandidateCount = counted;
    // High balls are worth more points: ball 1 gives a factor of 1.075, ball 15 one of 2.125. It
    // comes after the search because the search may have put another first ball into the record.
    if (rec.firstBall > 0 && !Defensive()) m_PositionValue *= 1.0 + 0.075 * rec.firstBall;
  }
  const int32_t type = m_Idea.shotType;
  FinishScore(snap, type >= 5 && type <= 22 ? 1.0 + p / 16.0 : 1.0);
}

// ---- Straight Pool and the basic games

void EvalShot::FindStraightPoolShot(const GameSnapshot& snap, NextShot* rec) {
  // Balls without bit 0x20 are preferred. The full list is tried when none of them has a pot, so a
  // ball with that bit is passed over even if its window is wider.
  ResetRecord(rec);
  int32_t list[kBalls], count = 0, outside[kBalls], nOutside = 0;
  for (int32_t b = 1; b < BallCount(snap); ++b) {
    if (!m_Geometry->OnTable(b)) continue;
    list[count++] = b;
    if (!(m_SituationCodes[b] & 0x20)) outside[nOutside++] = b;
  }
  m_CandidateCount = count;
  if (count == 1) {
    Vec2 saved[kBalls];
    SaveSlots(saved);
    // With one ball left the rack is set up again before the next shot, so its pockets are judged
    // against the reracked table.
    SimulateRerack(snap, list[0]);
    m_Geometry->ComputePocketWindows(list[0]);
    RestrictPockets(snap);
    NextShot best, second;
    m_Geometry->BestPocketsForBall(list[0], &best, &second);
    if (best.pocket >= 0) *rec = best;
    RestoreSlots(saved);
    // The windows still describe the reracked table and must be computed again after the slots are
    // restored. The pocket restrictions are then applied to the new windows.
    m_Geometry->ComputePocketWindows(list[0]);
    RestrictPockets(snap);
  } else {
    FindDirectShot(0, outside, nOutside, rec);
    if (rec->firstBall <= 0) FindDirectShot(0, list, count, rec);
  }
  // FindDirectShot sets the count to zero, so it is written again. RouteFactor depends on it to
  // recognise the last ball before a rerack.
  m_CandidateCount = count;
}

bool EvalShot::StraightPoolLeave(const GameSnapshot& snap, NextShot* rec) {
  FindStraightPoolShot(snap, rec);
  if (rec->firstBall > 0) {
    JudgeLeave(snap, *rec, snap.shotFlags);
    if (StrongProfile(false)) PositionSearch(snap, rec, 0, 0, snap.shotFlags, 0, nullptr, 0);
    return rec->firstBall > 0;
  }
  const int32_t counted = m_CandidateCount;
  // A single ball without a pot is rated like a hidden one, with no family search. Several balls,
  // or none, go through the general fallback.
  if (counted == 1) {
    ResetRecord(rec);
    rec->score = 1.0;
    JudgeLeave(snap, *rec, snap.shotFlags);
  } else {
    int32_t list[15];
    for (int32_t b = 1; b <= 15; ++b) list[b - 1] = b;
    FallBackToHittable(snap, list, 15, rec, true, 0, 0);
  }
  m_CandidateCount = counted;
  return rec->firstBall > 0;
}

void EvalShot::EvalStraightPool(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  // This comes first because the cluster levels, codes and windows computed below must describe
  // the table with the balls back on it.
  if (Defensive()) RespotPocketedBalls(snap);
  CountBallsToWin(snap);
  ComputeClusterLevels(snap, -1);
  ClassifyAfterShot(snap);
  RecomputeWindows(snap);
  const int32_t pocketedBalls = PocketedObjectCount(m_PlayShot->pocketedMask);
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  // A target of 0 means that no target is set, and then no shot counts as winning here.
  if (snap.targetScore > 0 && own + pocketedBalls >= snap.targetScore) {
    WinRecord(snap, pocketedBalls < 2 ? 0.2 : 0.025);
    FinishScore(snap);
    return;
  }
  NextShot rec;
  // The call must stay on the left of the condition. It sets m_PositionValue, and with the flag
  // test first the leave would not be evaluated at all when the flag is set.
  if (StraightPoolLeave(snap, &rec) && !(snap.shotFlags & FLAG_STRAIGHT_POOL)) {
    // Break-ball preference: keep a ball near the rack for the next break.
    const int32_t before = Ideas::GetSpotRegionCount(), after = m_SituationCount;
    if (before > 0) {
      // The level is the cluster code of the lowest-numbered ball with class bit 0x20, or 0 if
      // there is none.
      int32_t level = 0;
      for (int32_t b = 1; b < BallCount(snap); ++b)
        if (Ideas::GetBallClass(b) & 0x20) {
          level = Ideas::GetClusterCode(b);
          break;
        }
      // Using up the last such ball costs most when it was free: level 0 keeps 0.2 of the value,
      // level 3 or more keeps all of it. If others remain, the penalty is milder.
      if (before == 1 && after == 0) {
        static constexpr double kFactor[4] = {0.2, 0.5, 0.8, 1.0};
        m_PositionValue *= kFactor[level < 0 ? 0 : (level > 3 ? 3 : level)];
      } else if (after < before) {
        static constexpr double kFactor[3] = {0.4, 0.8, 1.0};
        m_PositionValue *= kFactor[level < 0 ? 0 : (level > 2 ? 2 : level)];
      }
    } else if (after > 0) {
      // A shot that creates such a ball where there was none triples the value.
      m_PositionValue *= 3.0;
    }
    const int32_t full = m_SituationCodes[rec.firstBall], code = full & 0xFF;
    if (InSet(code, {1, 2, 17, 18, 20, 24, 66, 72, 82, 88})) {
      m_PositionValue *= 1.1;
    } else if (InSet(code, {65, 68, 81, 84})) {
      // The codes of this set and of the one above lack bit 0x20, while those of the set below all
      // contain it.
      m_PositionValue *= 1.2;
    } else if (InSet(code, {33, 36, 40, 49, 52, 56})) {
      // Playing one of these balls next costs 15 or 30 percent. If it is the single one left and
      // other balls could be played instead, nine tenths of the value go. As the last candidate it
      // costs nothing.
      if (m_SituationCount != 1)
        m_PositionValue *= (full & 0x100) ? 0.7 : 0.85;
      else if (m_CandidateCount > 1)
        m_PositionValue *= 0.1;
    }
  }
  FinishScore(snap);
}

void EvalShot::EvalBasicPocket(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  ComputeClusterLevels(snap, -1);
  ClassifyAfterShot(snap);
  RecomputeWindows(snap);
  const int32_t t = snap.gameType;
  const uint32_t pocketed = m_PlayShot->pocketedMask;
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  bool wins = false;
  if (t == GT_BASIC_POCKET) {
    // Shifting out the cue ball's bit leaves the object balls. With 7 points already made, any one
    // of them brings the eighth.
    wins = (pocketed >> 1) != 0 && own > 6;
  } else if (t == GT_BOWLLIARDS) {
    wins = true;
    for (int32_t b = 1; b <= 10 && b < BallCount(snap); ++b) wins = wins && !m_Geometry->OnTable(b);
  } else if (t == GT_ONE_POCKET) {
    // Only balls that fell into the shooter's own pockets count towards the target: with 6 points,
    // a target of 8 and two such balls the game is won. The range check on the pocket index must
    // precede the shift.
    const int32_t bit = OnePocketBit(snap);
    int32_t made = 0;
    for (int32_t b = 1; b < BallCount(snap); ++b)
      if (Bit(pocketed, b) && m_PlayShot->ballPocket[b] < POCKET_COUNT &&
          (bit & (1 << m_PlayShot->ballPocket[b])))
        ++made;
    wins = bit != 0 && snap.targetScore > 0 && own + made >= snap.targetScore;
  }
  if (wins) {
    WinRecord(snap, 0.2);
    FinishScore(snap);
    return;
  }
  NextShot rec;
  if (StraightPoolLeave(snap, &rec)) {
    // Bit 0x20 is removed, so a ball is graded alike inside and outside that area: code 33 counts
    // as 1 and gets 1.1, where Straight Pool would mark it down.
    const int32_t code = m_SituationCodes[rec.firstBall] & 0xFF & ~0x20;
    if (InSet(code, {1, 2, 20, 24}))
      m_PositionValue *= 1.1;
    else if (InSet(code, {17, 18, 66, 68, 72, 82, 84, 88}))
      m_PositionValue *= 1.2;
    else if (InSet(code, {65, 81}))
      m_PositionValue *= 1.3;
  }
  FinishScore(snap);
}

// ---- Bank Pool and Honolulu

void EvalShot::EvalBankPool(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  ComputeClusterLevels(snap, -1);
  RecomputeWindows(snap);
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  if ((m_PlayShot->pocketedMask >> 1) != 0 && own > 6) {
    WinRecord(snap, 0.2);
    FinishScore(snap);
    return;
  }
  int32_t list[15];
  for (int32_t b = 1; b <= 15; ++b) list[b - 1] = b;
  NextShot rec;
  // Direct pots are not looked for, since the next shot must be a bank. If the profile does not
  // play banks the record comes back empty and the branch for a hittable ball takes over.
  FindBankInList(list, 15, &rec);
  if (rec.firstBall > 0) {
    JudgeLeave(snap, rec, snap.shotFlags);
  } else {
    FindHittableBall(list, 15, &rec);
    const bool hittable = rec.firstBall > 0;
    // The record holds a contact window with a score that would be rated as a pot, so it is reset
    // before the leave is judged.
    ResetRecord(&rec);
    rec.score = hittable ? 1000.0 : 1.0;
    JudgeLeave(snap, rec, snap.shotFlags);
  }
  FinishScore(snap);
}

void EvalShot::EvalHonolulu(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  ComputeClusterLevels(snap, -1);
  RecomputeWindows(snap);
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  if ((m_PlayShot->pocketedMask >> 1) != 0 && own > 6) {
    WinRecord(snap, 0.2);
    FinishScore(snap);
    return;
  }
  int32_t list[15];
  for (int32_t b = 1; b <= 15; ++b) list[b - 1] = b;
  NextShot rec;
  // No direct pot is tried. The leave starts from the value of a table without one, and a
  // combination, bank, kiss or carom can raise it.
  FallBackToHittable(snap, list, 15, &rec, true, 0, 0);
  FinishScore(snap);
}

// ---- the 8-ball family

void EvalShot::GroupCandidates(const GameSnapshot& snap, int32_t* list, int32_t* count) {
  *count = 0;
  // With one ball to go only the eight is wanted. The zero mask also makes FirstBallAllowed refuse
  // every first ball, so no combination or carom is offered.
  if (m_ShooterCount == 1) {
    m_GroupMask = 0;
    list[(*count)++] = 8;
    return;
  }
  const uint32_t pocketed = m_PlayShot->pocketedMask;
  // The owner is the number of the player holding balls 1 to 7, plus one, and 0 means that the
  // table is open.
  int32_t owner = snap.groupOwner;
  if (owner == 0) {
    const bool solids = (pocketed & 0xFEu) != 0, stripes = (pocketed & 0xFE00u) != 0;
    if (solids && stripes)
      owner = 0;
    else if (!solids)
      owner = snap.nextPlayer + 1;
    else
      owner = snap.shooter + 1;
  }
  int32_t mask = owner == 0 ? 0xFEFE : (owner == snap.shooter + 1 ? 0x00FE : 0xFE00);
  // A nonzero result code swaps the two halves, 0x00FE becoming 0xFE00, so the list holds the
  // other group. The open mask 0xFEFE stays the same.
  if (m_ResultCode != 0) mask = ((mask & 0xFF) << 8) | ((mask >> 8) & 0xFF);
  // FindEightBallShot, EightBallTargets and FirstBallAllowed read this mask, so this method must
  // run before them.
  m_GroupMask = mask;
  for (int32_t b = 1; b < BallCount(snap); ++b)
    if (Bit(static_cast<uint32_t>(mask), b) && m_Geometry->OnTable(b)) list[(*count)++] = b;
}

void EvalShot::FindEightBallShot(const GameSnapshot& snap, NextShot* rec) {
  ResetRecord(rec);
  if (m_ShooterCount == 1) {
    if (!m_Geometry->OnTable(8)) return;
    // One bit per pocket, 63 being all six. Rule 1 keeps the pocket of the current shot, rule 3
    // takes its mirror from the table (pocket 2 gives pocket 1), and rule 4 leaves the side
    // pockets. Without a known pocket, rules 1 and 3 leave all six open.
    uint8_t open = 63;
    const int32_t k = m_Idea.pocket < POCKET_COUNT ? m_Idea.pocket : -1;
    switch (EightBallPocketRule(snap)) {
      case 1:
        open = k >= 0 ? static_cast<uint8_t>(1 << k) : 63;
        break;
      case 3: {
        static constexpr int32_t kMirror[6] = {3, 2, 1, 0, 5, 4};
        open = k >= 0 ? static_cast<uint8_t>(1 << kMirror[k]) : 63;
        break;
      }
      case 4:
        open = (1 << POCKET_SIDE_LEFT) | (1 << POCKET_SIDE_RIGHT);
        break;
      default:
        break;
    }
    // Stored because PocketAllowed applies the same limit when the family search tries the eight.
    m_EightOpen = open;
    RestrictPockets(snap);
    NextShot best, second;
    m_Geometry->BestPocketsForBall(8, &best, &second);
    if (best.pocket >= 0) *rec = best;
    rec->followingBall = 8;
    return;
  }
  int32_t list[kBalls], count = 0;
  for (int32_t b = 1; b < BallCount(snap); ++b)
    if (b != 8 && Bit(static_cast<uint32_t>(m_GroupMask), b) && m_Geometry->OnTable(b)) list[count++] = b;
  // The runner-up is tracked to name the ball after next. Low scores win: for 0.5, 0.2 and 0.3 the
  // best ends at 0.2, and second holds 0.5 until 0.3 replaces it.
  NextShot second;
  ResetRecord(&second);
  for (int32_t i = 0; i < count; ++i) {
    NextShot best, runner;
    m_Geometry->BestPocketsForBall(list[i], &best, &runner);
    if (best.pocket < 0) continue;
    if (best.score < rec->score) {
      second = *rec;
      *rec = best;
    } else if (best.score < second.score) {
      second = best;
    }
  }
  rec->followingBall = m_ShooterCount == 2 ? 8 : second.firstBall;
}

void EvalShot::EightBallTargets(const GameSnapshot& snap, int32_t* list, int32_t* count) {
  *count = 0;
  const double headString = -0.5 * Geometry::Tables().table.length;
  // Balls on or behind the head string are entered with a minus sign. The finders skip numbers of
  // 0 or less, so such a ball is no target, yet it still counts and keeps the eight off the list.
  const bool kitchen = (snap.shotFlags & FLAG_KITCHEN) && snap.gameType != GT_PUB_OLD_2;
  auto entry = [&](int32_t b) { return kitchen && m_Geometry->Ball(b).y <= headString ? -b : b; };
  for (int32_t b = 1; b < BallCount(snap); ++b)
    if (b != 8 && Bit(static_cast<uint32_t>(m_GroupMask), b) && m_Geometry->OnTable(b))
      list[(*count)++] = entry(b);
  if (*count == 0 && m_Geometry->OnTable(8)) list[(*count)++] = entry(8);
}

void EvalShot::EvalEightBall(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishEightBall(snap);
    return;
  }
  CountBallsToWin(snap);
  int32_t list[kBalls], count = 0;
  GroupCandidates(snap, list, &count);
  ComputeClusterLevels(snap, -1);
  RecomputeWindows(snap);
  if (Bit(m_PlayShot->pocketedMask, 8) && m_ResultCode == 0) {
    WinRecord(snap, 0.2);
    FinishEightBall(snap);
    return;
  }
  NextShot rec;
  FindEightBallShot(snap, &rec);
  // Under this rule a direct pot of the eight does not count. The fallback is taken even if one
  // exists, and its search then tries banks alone.
  const bool banked = m_ShooterCount == 1 && EightBallPocketRule(snap) == kEightBallPocketRuleBanked;
  if (!banked && rec.firstBall > 0) {
    JudgeLeave(snap, rec, snap.shotFlags);
    if (StrongProfile(true)) PositionSearch(snap, &rec, 0, 0, snap.shotFlags, 0, nullptr, 0);
  } else {
    FallBackToHittable(snap, list, count, &rec, true, 0, 0);
  }
  FinishEightBall(snap);
}

void EvalShot::FinishEightBall(const GameSnapshot& snap) {
  double factor = 1.0, fixed = -1.0;
  if (m_SearchMode & 1) fixed = static_cast<double>(0.1f);
  // On an open table the group the preference speaks against is marked down. With G = 2 a ball
  // below 8 gets 0.33 / 2 + 0.01 = 0.175, and G = 0.5 gives the same for a ball above 8.
  if (snap.groupOwner == 0) {
    const double G = Ideas::GetGroupPreference();
    const int32_t c = ExpectedBall();
    if (G > 1.0 && c < 8)
      factor = 0.33 / G + 0.01;
    else if (G < 1.0 && c > 8)
      factor = 0.33 * G + 0.01;
  }
  FinishScore(snap, factor, fixed);
}

// ---- Cribbage

void EvalShot::CribbageInning(const GameSnapshot& snap, uint32_t* inning, uint32_t* firstCounter,
                              int32_t* secondCounter) const {
  // Inning bits sit one lower than pocketed bits: ball n is bit n - 1 here. The balls of this shot
  // are added to those pending from earlier in the inning.
  uint32_t m = static_cast<uint16_t>(snap.inningMask);
  for (int32_t b = 1; b <= 14; ++b)
    if (Bit(m_PlayShot->pocketedMask, b)) m |= 1u << (b - 1);
  *inning = m;
  *firstCounter = static_cast<uint32_t>(m_PlayShot->onTableMask);
  *secondCounter = m_PlayShot->pocketedCount;
}

int32_t EvalShot::CountCribbages(uint32_t* inning, uint32_t firstCounter) const {
  int32_t n = 0;
  // The 15 has no partner and counts by itself, once no object ball from 1 to 15 is left on the
  // table.
  if (Bit(m_PlayShot->pocketedMask, 15) && (firstCounter & 0xFFFEu) == 0) ++n;
  for (int32_t a = 1; a <= 7; ++a) {
    // Partners add up to 15: a = 7 gives bits 6 and 7, balls 7 and 8. Finished pairs are removed
    // from the mask, so what is left are the balls still waiting for a partner. CribbageTargets
    // needs that reduced mask.
    const uint32_t pair = (1u << (a - 1)) | (1u << (14 - a));
    if ((*inning & pair) == pair) {
      ++n;
      *inning &= ~pair;
    }
  }
  return n;
}

void EvalShot::CribbageTargets(const GameSnapshot& snap, uint32_t inning, int32_t* list, int32_t* count) {
  *count = 0;
  if (LowestAbove(snap, 0) == 15) {
    list[(*count)++] = 15;
    return;
  }
  // 15 - n for each ball n pending, largest first.
  for (int32_t n = 1; n <= 14; ++n)
    if (inning & (1u << (n - 1))) list[(*count)++] = 15 - n;
}

double EvalShot::BestWindowOf(int32_t ball) const {
  double best = 1000.0;
  if (ball <= 0 || ball >= kBalls || !m_Geometry->OnTable(ball)) return best;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    if (!m_Geometry->PocketOpen(ball, k)) continue;
    const Window& w = m_Geometry->PocketWindow(ball, k);
    // The score is the cosine of the angle between the window's edges, so the smallest value is
    // the widest pocket. 1000.0 stays if no pocket is open.
    best = Min(best, Dot(w.first, w.second));
  }
  return best;
}

void EvalShot::EvalCribbage(const GameSnapshot& snap) {
  if (FixedPositionValue(snap)) {
    FinishScore(snap);
    return;
  }
  CountBallsToWin(snap);
  ComputeClusterLevels(snap, -1);
  RecomputeWindows(snap);
  uint32_t inning, first;
  int32_t second;
  CribbageInning(snap, &inning, &first, &second);
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  const int32_t other = snap.scores[snap.nextPlayer % kSnapshotPlayers];
  const int32_t made = own + CountCribbages(&inning, first);
  // Seven pairs and the 15 make eight cribbages, so five are a majority.
  if (made >= 5) {
    WinRecord(snap, second < 2 ? 0.2 : 0.025);
    FinishScore(snap);
    return;
  }
  // At four each the 15 decides the game and is put back if it is down. The windows then have to
  // be computed again for the changed table.
  if (made == 4 && made == other && !m_Geometry->OnTable(15)) {
    SpotOnAxis(15);
    RecomputeWindows(snap);
  }
  int32_t list[kBalls], count = 0;
  CribbageTargets(snap, inning, list, &count);
  // Mode 2 means that particular balls are wanted, and the list names them. In mode 1 nothing is
  // pending and balls 1 to 14 are open to play.
  const int32_t pairMode = count > 0 ? 2 : 1;
  NextShot rec;
  FindDirectShot(pairMode == 1 ? 1 : 0, list, count, &rec);
  if (rec.firstBall > 0) {
    JudgeLeave(snap, rec, snap.shotFlags);
    if (StrongProfile(true)) PositionSearch(snap, &rec, 0, 0, snap.shotFlags, pairMode, list, count);
  } else {
    int32_t all[15];
    for (int32_t b = 1; b <= 15; ++b) all[b - 1] = b;
    FindHittableBall(all, 15, &rec);
    // FallBackToHittable is not used here because the search needs the pair mode and its list.
    if (rec.firstBall > 0) {
      ResetRecord(&rec);
      JudgeLeave(snap, rec, snap.shotFlags);
      PositionSearch(snap, &rec, 0, 0, snap.shotFlags, pairMode, list, count);
    } else {
      ResetRecord(&rec);
      rec.score = 1.0;
      JudgeLeave(snap, rec, snap.shotFlags);
    }
  }
  const int32_t g = rec.firstBall;
  // The first ball of a pair is worth as much as the chance at its partner. A partner window of
  // 0.1 radian gives a factor of 1.0, no window gives 0.01, and a cluster level of 1 cuts the
  // factor to 0.6.
  if (pairMode == 1 && g > 0 && g < 15 && !Defensive() && m_Geometry->OnTable(15 - g)) {
    const int32_t partner = 15 - g;
    const double c = BestWindowOf(partner);
    double m = c < 1000.0 ? 10.0 * WindowAngle(c) : 0.01;
    if (m_ClusterLevels[partner] != 0) m *= 1.0 - 0.4 * m_ClusterLevels[partner];
    m_PositionValue *= m;
  }
  if (pairMode == 2) m_PositionValue *= 2.0;
  FinishScore(snap);
}
