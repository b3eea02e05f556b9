// The next-shot searches after a simulated shot and the values of the leave:
// the position value of the shooter's next shot, the defensive value of the
// other player's best chance, the hide quality, the route factor, the family
// search and the run bonus.
#include <algorithm>
#include <cmath>

#include "match/game/Game.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShot.h"
#include "opponent/eval/EvalShotMath.h"
#include "opponent/geometry/Geometry.h"

using namespace evalmath;

namespace {

// These bits of the profile's ideas switch the shot families on. With its bit clear, a finder
// returns a reset record, which reads as nothing found.
constexpr uint32_t kBankBit = 0x8000, kKissBit = 0x10000, kCaromPotBit = 0x20000, kComboBit = 0x40000;

Vec2 PocketAim(int32_t k) { return Geometry::Tables().table.pocketCenters[k]; }

}  // namespace

// ---- record helpers

void EvalShot::ResetRecord(NextShot* rec) {
  *rec = NextShot{};
  // 1000.0 lies above any cosine, so the first real window replaces it. It is later compared for
  // equality, so it must be stored as exactly this value.
  rec->score = 1000.0;
  rec->firstBall = rec->followingBall = 0;
}

// Starting from 0 gives the lowest ball on the table. A result of 0 means that there is none.
int32_t EvalShot::LowestAbove(const GameSnapshot& snap, int32_t ball) const {
  for (int32_t b = ball + 1; b < BallCount(snap); ++b)
    if (m_Geometry->OnTable(b)) return b;
  return 0;
}

// In Straight Pool, when a single situation is counted, a ball in the marked area is held back
// from the family finders so that they do not spend it. Numbers of 0 or less pass here and are
// rejected by the Try methods.
bool EvalShot::SkippedByListFinders(int32_t b) const {
  if (b <= 0 || m_GameType != GT_STRAIGHT_POOL || m_SituationCount != 1) return false;
  return InMarkedArea(m_Geometry->Ball(b)) != 0;
}

Vec2 EvalShot::CueFinalDirection() const {
  const int32_t n = m_PlayShot->pointCount[0];
  // Points that coincide at the end of the path are skipped, since they have no direction. A cue
  // ball that did not move gives the zero vector, and the dot products of the callers then become
  // 0.
  for (int32_t i = n - 1; i >= 1; --i) {
    const Vec2 d = m_PlayShot->path[0][i] - m_PlayShot->path[0][i - 1];
    if (std::hypot(d.x, d.y) > 1e-9) return UnitOrZero(d);
  }
  return {0.0, 0.0};
}

bool EvalShot::Keep(NextShot* rec, const NextShot& found, double adjusted) {
  // Written as a negated comparison so that a NaN is rejected too. On a tie the shot found first
  // stays.
  if (!(adjusted < rec->score)) return false;
  *rec = found;
  // The adjusted score replaces the raw window, so the value of the leave reflects how hard the
  // whole shot is.
  rec->score = adjusted;
  return true;
}

// ---- direct finders

void EvalShot::FindDirectShot(int32_t mode, const int32_t* list, int32_t count, NextShot* rec) {
  ResetRecord(rec);
  // The count is cleared and not filled here, so callers that need it must set it again
  // afterwards.
  m_CandidateCount = 0;
  auto tryBall = [&](int32_t b) {
    if (b <= 0 || b >= kBalls || !m_Geometry->OnTable(b)) return;
    // This reads the pocket windows as they stand, so they must have been computed for the present
    // table before the call.
    NextShot best, second;
    m_Geometry->BestPocketsForBall(b, &best, &second);
    if (best.pocket >= 0 && best.score < rec->score) *rec = best;
  };
  if (mode == 1) {
    for (int32_t b = 1; b <= 14; ++b) tryBall(b);
  } else {
    for (int32_t i = 0; i < count; ++i) tryBall(list[i]);
  }
}

void EvalShot::FindDirectShotCounted(const GameSnapshot& snap, NextShot* rec) {
  ResetRecord(rec);
  m_CandidateCount = 0;
  for (int32_t b = 1; b < BallCount(snap); ++b) {
    if (!m_Geometry->OnTable(b)) continue;
    // A ball counts whether or not it has a pot.
    ++m_CandidateCount;
    NextShot best, second;
    m_Geometry->BestPocketsForBall(b, &best, &second);
    if (best.pocket >= 0 && best.score < rec->score) *rec = best;
  }
}

void EvalShot::FindLowestBallShot(const GameSnapshot& snap, NextShot* rec) {
  ResetRecord(rec);
  const int32_t lowest = LowestAbove(snap, 0);
  if (lowest == 0) return;
  // The windows are computed for the lowest ball alone. PositionSearch therefore recomputes the
  // windows before it tries other balls.
  m_Geometry->ComputePocketWindows(lowest);
  RestrictPockets(snap);
  NextShot best, second;
  m_Geometry->BestPocketsForBall(lowest, &best, &second);
  if (best.pocket >= 0) *rec = best;
  rec->followingBall = LowestAbove(snap, lowest);
}

void EvalShot::FindHittableBall(const int32_t* list, int32_t count, NextShot* rec) {
  ResetRecord(rec);
  // The list is rebuilt from the balls that turn out to be hidden. It stays after the call for
  // DefensiveValue and HideQuality.
  m_BlockerListCount = 0;
  m_Geometry->SetCollectBlockers(true);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t b = list[i];
    if (b <= 0 || b >= kBalls || !m_Geometry->OnTable(b)) continue;
    Window w;
    if (m_Geometry->GetHitLimits(0, b, &w) != 0) {
      AddBlockers();
      continue;
    }
    // The score measures the window for hitting the ball, not for potting it, and the smallest
    // cosine is the widest. Callers must not pass it on as a pot.
    const double c = Dot(w.first, w.second);
    if (c < rec->score) {
      rec->firstBall = b;
      rec->score = c;
      rec->aimWindow = w;
      rec->aimDirection = UnitOrZero(w.first + w.second);
    }
  }
  m_Geometry->SetCollectBlockers(false);
}

void EvalShot::AddBlockers() {
  // This takes the blockers of the latest GetHitLimits query, so it must be called before the next
  // one. A ball that hides several others is entered once.
  const int32_t n = m_Geometry->BlockerCount();
  const uint8_t* list = m_Geometry->Blockers();
  for (int32_t i = 0; i < n; ++i) {
    bool known = false;
    for (int32_t j = 0; j < m_BlockerListCount; ++j) known = known || m_BlockerList[j] == list[i];
    if (!known && m_BlockerListCount < kBalls) m_BlockerList[m_BlockerListCount++] = list[i];
  }
}

// ---- family finders

double EvalShot::ComboAdjusted(int32_t first, int32_t second, const NextShot& found) const {
  const Vec2 u0 = UnitOrZero(m_Geometry->Ball(first) - m_Geometry->Ball(0));
  const Vec2 u1 = UnitOrZero(m_Geometry->Ball(second) - m_Geometry->Ball(first));
  const Vec2 v = UnitOrZero(PocketAim(found.pocket) - m_Geometry->Ball(second));
  // The window quality, 1 minus the score, shrinks with the cosine of each change of direction. A
  // straight line keeps a score of 0.99, and a 60 degree turn at the first ball raises it to
  // 0.995. If the second ball would have to go backwards the result exceeds 1 and counts as no
  // window.
  return 1.0 - std::fabs(Dot(u0, u1)) * Dot(u1, v) * (1.0 - found.score);
}

double EvalShot::KissAdjusted(int32_t first, int32_t second, const NextShot& found) const {
  const Vec2 u0 = UnitOrZero(m_Geometry->Ball(first) - m_Geometry->Ball(0));
  const Vec2 u1 = UnitOrZero(m_Geometry->Ball(second) - m_Geometry->Ball(first));
  // As for a combination, but without the second ball's direction to the pocket, because here the
  // first ball is the one potted.
  return 1.0 - std::fabs(Dot(u0, u1)) * (1.0 - found.score);
}

void EvalShot::TryCombination(int32_t a, int32_t b, NextShot* rec) {
  if (a == b || a <= 0 || b <= 0 || a >= kBalls || b >= kBalls) return;
  if (!m_Geometry->OnTable(a) || !m_Geometry->OnTable(b)) return;
  NextShot found;
  // Ball a is struck first and b goes into the pocket, so the restrictions are checked for b.
  if (m_Geometry->FindCombination(a, b, &found) >= 1000.0 || !PocketAllowed(b, found.pocket)) return;
  Keep(rec, found, ComboAdjusted(a, b, found));
}

void EvalShot::TryKiss(int32_t a, int32_t b, NextShot* rec) {
  if (a == b || a <= 0 || b <= 0 || a >= kBalls || b >= kBalls) return;
  if (!m_Geometry->OnTable(a) || !m_Geometry->OnTable(b)) return;
  NextShot found;
  // In a kiss, a glances off b and is potted itself, so its own pockets are checked.
  if (m_Geometry->FindKiss(a, b, &found) >= 1000.0 || !PocketAllowed(a, found.pocket)) return;
  Keep(rec, found, KissAdjusted(a, b, found));
}

void EvalShot::TryCaromPot(int32_t a, int32_t b, NextShot* rec) {
  if (a == b || a <= 0 || b <= 0 || a >= kBalls || b >= kBalls) return;
  if (!m_Geometry->OnTable(a) || !m_Geometry->OnTable(b)) return;
  NextShot found;
  // The distance returned by the geometry serves as the score without a further adjustment.
  const double d = m_Geometry->FindCaromPot(a, b, &found);
  if (d >= 1000.0 || !PocketAllowed(b, found.pocket)) return;
  Keep(rec, found, d);
}

void EvalShot::TryBank(int32_t a, NextShot* rec) {
  if (a <= 0 || a >= kBalls || !m_Geometry->OnTable(a)) return;
  NextShot best, runner;
  double d = m_Geometry->FindBank(a, &best, &runner);
  // If the game forbids the best pocket, the runner-up is tried. It has to pass the same check
  // below.
  if (d < 1000.0 && !PocketAllowed(a, best.pocket)) {
    best = runner;
    d = runner.score;
  }
  if (d >= 1000.0 || !PocketAllowed(a, best.pocket)) return;
  Keep(rec, best, d);
}

bool EvalShot::PocketAllowed(int32_t ball, int32_t pocket) const {
  if (pocket < 0 || pocket >= POCKET_COUNT) return false;
  // The game's restrictions only (One Pocket, the eight's pockets): a bank or a
  // kiss may reach a pocket that has no direct window.
  if (m_GameType == GT_ONE_POCKET && m_OnePocket != 0 && !(m_OnePocket & (1 << pocket))) return false;
  if (ball == 8 && IsEightBallFamily(m_GameType) && !(m_EightOpen & (1 << pocket))) return false;
  return true;
}

// In snooker the reds are balls 7 to 21, so the search for a first ball starts at 7.
int32_t EvalShot::FirstOfList(const GameSnapshot& snap) const { return snap.gameType == GT_SNOOKER ? 7 : 1; }

bool EvalShot::FirstBallAllowed(const GameSnapshot& snap, int32_t b) const {
  if (!IsEightBallFamily(snap.gameType)) return true;
  // In the 8-ball games the cue ball must meet a ball of the current group first. With the mask at
  // 0 no ball qualifies.
  return Bit(static_cast<uint32_t>(m_GroupMask), b);
}

void EvalShot::FindCombination(const GameSnapshot& snap, int32_t first, NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kComboBit)) return;
  for (int32_t b = 1; b < BallCount(snap); ++b) TryCombination(first, b, rec);
  rec->followingBall = LowestAbove(snap, rec->firstBall);
}

void EvalShot::FindCombinationInList(const GameSnapshot& snap, const int32_t* list, int32_t count,
                                     NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kComboBit)) return;
  for (int32_t a = FirstOfList(snap); a < BallCount(snap); ++a) {
    if (!FirstBallAllowed(snap, a)) continue;
    // The outer loop supplies the ball struck first and the list supplies the ball to pot, so the
    // held-back ball is skipped as a target but may still be struck first.
    for (int32_t i = 0; i < count; ++i)
      if (!SkippedByListFinders(list[i])) TryCombination(a, list[i], rec);
  }
}

void EvalShot::FindCombinationPairs(const GameSnapshot& snap, int32_t mode, const int32_t* list,
                                    int32_t count, NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kComboBit)) return;
  for (int32_t a = 1; a < BallCount(snap); ++a) {
    if (mode == 1) {
      for (int32_t b = 1; b <= 14; ++b) TryCombination(a, b, rec);
    } else {
      for (int32_t i = 0; i < count; ++i) TryCombination(a, list[i], rec);
    }
  }
}

void EvalShot::FindBank(int32_t mode, const int32_t* list, int32_t count, NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kBankBit)) return;
  if (mode == 1) {
    for (int32_t b = 1; b <= 14; ++b) TryBank(b, rec);
  } else {
    for (int32_t i = 0; i < count; ++i) TryBank(list[i], rec);
  }
}

void EvalShot::FindBankInList(const int32_t* list, int32_t count, NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kBankBit)) return;
  for (int32_t i = 0; i < count; ++i)
    if (!SkippedByListFinders(list[i])) TryBank(list[i], rec);
}

void EvalShot::FindKiss(const GameSnapshot& snap, int32_t ball, NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kKissBit)) return;
  for (int32_t b = 1; b < BallCount(snap); ++b) TryKiss(ball, b, rec);
  rec->followingBall = LowestAbove(snap, rec->firstBall);
}

void EvalShot::FindKissInList(const GameSnapshot& snap, const int32_t* list, int32_t count, NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kKissBit)) return;
  for (int32_t i = 0; i < count; ++i) {
    if (SkippedByListFinders(list[i])) continue;
    for (int32_t b = 1; b < BallCount(snap); ++b) TryKiss(list[i], b, rec);
  }
}

void EvalShot::FindKissPairs(const GameSnapshot& snap, int32_t mode, const int32_t* list, int32_t count,
                             NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kKissBit)) return;
  if (mode == 1) {
    for (int32_t a = 1; a <= 13; ++a)
      for (int32_t b = 1; b < BallCount(snap); ++b) TryKiss(a, b, rec);
  } else {
    for (int32_t i = 0; i < count; ++i)
      for (int32_t b = 1; b < BallCount(snap); ++b) TryKiss(list[i], b, rec);
  }
}

void EvalShot::FindCaromPot(const GameSnapshot& snap, int32_t first, NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kCaromPotBit)) return;
  for (int32_t b = 1; b < BallCount(snap); ++b) TryCaromPot(first, b, rec);
  rec->followingBall = LowestAbove(snap, rec->firstBall);
}

void EvalShot::FindCaromPotInList(const GameSnapshot& snap, const int32_t* list, int32_t count,
                                  NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kCaromPotBit)) return;
  for (int32_t a = FirstOfList(snap); a < BallCount(snap); ++a) {
    if (!FirstBallAllowed(snap, a)) continue;
    for (int32_t i = 0; i < count; ++i)
      if (!SkippedByListFinders(list[i])) TryCaromPot(a, list[i], rec);
  }
}

void EvalShot::FindCaromPotPairs(const GameSnapshot& snap, int32_t mode, const int32_t* list, int32_t count,
                                 NextShot* rec) {
  ResetRecord(rec);
  if (!(m_Profile->ideas & kCaromPotBit)) return;
  for (int32_t a = 1; a < BallCount(snap); ++a) {
    if (mode == 1) {
      for (int32_t b = 1; b < BallCount(snap); ++b) TryCaromPot(a, b, rec);
    } else {
      for (int32_t i = 0; i < count; ++i) TryCaromPot(a, list[i], rec);
    }
  }
}

// ---- position value

double EvalShot::ClusterFactor(const GameSnapshot& snap, int32_t k, const NextShot& rec) const {
  const int32_t t = snap.gameType;
  if (t == GT_STRAIGHT_POOL) return 0.3;
  // These factors set how much one level of cluster change is worth. In the rotation games,
  // freeing the ball that must be played next counts double.
  if (IsRotationFamily(t)) return k == rec.firstBall ? 0.4 : 0.2;
  if (t == GT_SNOOKER) return 0.2;
  if (t == GT_BOWLLIARDS) return 0.4;
  // The mode bits combine: 0.2 as a base, 0.4 with bit 2, and five times as much with bit 1, so up
  // to 2.0.
  if (IsEightBallFamily(t)) return ((m_SearchMode & 2) ? 0.4 : 0.2) * ((m_SearchMode & 1) ? 5.0 : 1.0);
  return 0.1;
}

// 1 while the cue ball's simulated path after it left its first point stays
// clear of every pocket, falling to 0 as the path nears a pocket's capture
// centre: at kScratchCertain radii the cue ball drops for sure, beyond
// kScratchClear it is safe.
double EvalShot::ScratchMargin() const {
  constexpr double kScratchCertain = 1.5, kScratchClear = 6.0;
  const OppPlayShot& shot = *m_PlayShot;
  const GeometryTableValues& tv = Geometry::Tables().table;
  const int32_t n = std::min<int32_t>(shot.pointCount[0], OppPlayShot::kPathPoints);
  if (n < 2) return 1.0;
  double nearest = 1e30;
  const auto segment = [&](const Vec2& a, const Vec2& b) {
    const Vec2 d = b - a;
    const double l2 = Dot(d, d);
    for (const Vec2& c : tv.pocketCenters) {
      // The closest point on the segment is found by projection and held between its ends. A
      // segment without length is treated as a single point.
      double t = l2 > 1e-12 ? Dot(c - a, d) / l2 : 0.0;
      t = Clamp(t, 0.0, 1.0);
      const Vec2 x{a.x + d.x * t - c.x, a.y + d.y * t - c.y};
      nearest = Min(nearest, std::sqrt(Dot(x, x)));
    }
  };
  // From the second point on: the cue ball's way after its first contact.
  for (int32_t i = 2; i < n; ++i) segment(shot.path[0][i - 1], shot.path[0][i]);
  // The stored path holds a limited number of points, so the stretch from its last point to the
  // cue ball's resting place is added. With just two points it is the one stretch checked.
  segment(shot.path[0][n - 1], m_Geometry->Ball(0));
  // Halfway between the limits, at a distance of 3.75, the result is 0.5.
  return Clamp((nearest - kScratchCertain) / (kScratchClear - kScratchCertain), 0.0, 1.0);
}

// The order of the branches matters. A push-out has its own formula, and a defensive shot goes to
// DefensiveValue unless search mode bit 1 is set. Scores from 1.0 up return a small constant. What
// is left is a pot of a named ball or a won game with no ball, and both go through the shared
// penalties further down.
void EvalShot::PositionValue(const GameSnapshot& snap, const NextShot& rec, int32_t flags) {
  const OpponentProfile& p = *m_Profile;
  const OppPlayShot& shot = *m_PlayShot;
  const OppPlayShot::BallStats& cue = shot.stats[0];
  const Vec2 cuePos = m_Geometry->Ball(0);
  const GeometryTableValues& tv = Geometry::Tables().table;
  const int32_t type = m_Idea.shotType;
  double q;

  if (type == IDEA_PUSH_OUT) {
    q = 1.0 - rec.firstCut;
    const double d0 = rec.firstBall > 0 ? m_Geometry->BallDistance(0, rec.firstBall) : 0.0;
    // Leaving a long shot is worth more here: a distance of 100 gives 1.0, a distance of 1 gives
    // 0.1.
    q *= (d0 + 10.0) / 110.0;
    if (cue.impactSum > 5.0) q /= cue.impactSum / 5.0;
    if (cue.jawContacts > 0) q *= 0.3;
    if (shot.firstBall == m_Idea.objectBall) q = 0.0;
    m_PositionValue = q;
    return;
  }
  if (Defensive() && !(m_SearchMode & 1)) {
    m_PositionValue = DefensiveValue(snap, rec.score, rec.firstBall, flags);
    return;
  }
  const double h = rec.score;
  if (h >= 1.0) {
    // The exact value 1000.0 is a ball without a pot. Other scores from 1.0 up are a hidden ball,
    // which is worth half as much.
    m_PositionValue = h == 1000.0 ? 0.00002 : 0.00001;
    return;
  }
  if (rec.firstBall > 0) {
    // The window angle is capped at 0.1 radian, so a wider pocket brings nothing more. With a
    // target width of 5 the best start is 0.1.
    q = 5.0 / Guard(m_Geometry->GetTargetWidth(snap.gameType)) * Min(WindowAngle(h), 0.1);
    const double d0 = m_Geometry->BallDistance(0, rec.firstBall);
    if (d0 < 20.0) {
      // A cue ball close to its next ball loses value, more so after a long roll. At distance 8
      // after a path of 96 the ratio is 0.5 and the factor 1.01 * 0.5 = 0.505. A cue ball that did
      // not travel keeps a ratio of 1, which also avoids a division by zero.
      const double ratio = cue.pathLength > 0.0 ? Min(6.0 * d0 / cue.pathLength, 1.0) : 1.0;
      q *= (0.125 * d0 + 0.01) * ratio;
    }
    const int32_t k = shot.secondBall;
    if (k > 0 && k < kBalls) {
      const int32_t before = Ideas::GetClusterCode(k);
      if (before != 0) {
        // The level before the shot minus the level after it is positive when a cluster was opened
        // and negative when one got worse. Two levels gained at a factor of 0.2 and a
        // cluster_break of 1.0 give 1.4.
        const int32_t n = before - m_ClusterLevels[k];
        if (n != 0) q *= 1.0 + n * ClusterFactor(snap, k, rec) * p.cluster_break;
      } else if (cue.impactSum > 10.0) {
        // The ball was not in a cluster, so a hard collision gains nothing. An impact of 30 leaves
        // 0.4 if the next ball was hit and 0.6 for another ball.
        const double u = k == rec.firstBall ? 0.5 : 0.7;
        q *= Max(u - cue.impactSum / 300.0, 0.2);
      }
    }
    q *= Max(1.0 - 0.2 * cue.ballContacts, 0.5);
    // Rolling along the line of the next shot, towards or away from the ball, makes the exact
    // speed matter less. With a path_down_line of 1.0 the factor runs from 0.6 across the line to
    // 1.1 along it.
    q *= 0.5 * std::fabs(Dot(CueFinalDirection(), rec.aimDirection)) * p.path_down_line + 0.6;
    const double v = rec.firstCut;
    // Negative values are marks for special records and not real cuts, so the test leaves them
    // out.
    if (v > 0.0 && snap.gameType != GT_BANK_POOL) q *= (1.0 - v) * 0.3333 * p.object_angle + 0.7;
    // The table width and length are measured from the centre, so these are the distances to the
    // nearest rails.
    const double dx = tv.width - std::fabs(cuePos.x), dy = tv.length - std::fabs(cuePos.y);
    const Vec2 nx{cuePos.x > 0.0 ? -1.0 : 1.0, 0.0}, ny{0.0, cuePos.y > 0.0 ? -1.0 : 1.0};
    const double wx = Dot(rec.aimDirection, nx), wy = Dot(rec.aimDirection, ny);
    // 0.173648 is the sine of 10 degrees. Near a rail, a shot aimed away from it by more than that
    // is harder because the cue must come over the rail. Touching the rail and aiming straight out
    // leaves 0.4, while aiming along the rail costs nothing.
    if (dx < 6.0 && wx > 0.173648) q *= wx * (dx / 10.0 + 0.4);
    if (dy < 6.0 && wy > 0.173648) q *= wy * (dy / 10.0 + 0.4);
  } else {
    q = h;
    if (m_Stroke.speed < 100.0) q *= 0.5;
    // The win is only as good as the cue ball's safety: one that the
    // simulation leaves hanging at a pocket drops there once the stroke's
    // variance adds a little follow or speed, and that scratch loses.
    q *= ScratchMargin();
  }

  if (cue.jawContacts > 0) q *= 0.3;
  q *= Max(1.0 - cue.pathLength / 350.0 * p.path_length, 0.5);
  q *= Max(1.0 - cue.cushionContacts * 0.05 * p.rail_hits, 0.5);
  const int32_t m = cue.nearPocketContacts;
  // No contact near a pocket gives 1.0, one gives 0.8, two give 0.6, and three or more stay at
  // 0.4.
  q *= m < 3 ? 1.0 - 0.2 * m : 0.4;
  const double speed = m_Stroke.speed;
  if (snap.gameType == GT_STRAIGHT_POOL && (snap.shotFlags & FLAG_STRAIGHT_POOL)) {
    // This rule replaces the penalty for high speed and rewards pace. For a quality of 0.5 the
    // reference speed is 125: that gives 1.0, a speed of 175 gives 1.5 and one of 75 gives 0.5.
    q *= Clamp((speed - (100.0 * m_Idea.quality + 75.0)) / 100.0 + 1.0, 0.1, 1.5);
  } else if (speed > 150.0) {
    q *= Max(1.0 - (speed - 150.0) / 800.0 * p.high_velocity, 0.4);
  }
  if (m_Idea.sideOffset != 0.0) q *= Max(1.0 - std::fabs(m_Idea.sideOffset) / 0.66 * p.english, 0.4);
  if (m_Idea.verticalOffset != 0.0) {
    // The sign chooses the profile's weight, draw above zero and follow below. The floor of 0.4
    // keeps a strong dislike from turning the value negative.
    const double a =
        std::fabs(m_Idea.verticalOffset) * 0.35 / 0.66 * (m_Idea.verticalOffset > 0.0 ? p.draw : p.follow);
    q *= Max(1.0 - a, 0.4);
  }
  q *= Max(1.0 - m_Stroke.buttAngle / kHalfPi * p.jack_up, 0.2);
  if (cue.cushionContacts > 0) {
    const double B = shot.firstCushionCosine, s = m_Stroke.sideOffset;
    // Side spin costs value when its sign is opposite to that of the first cushion's cosine. The
    // factor falls from 1.0 to 0.75 at a cosine of 0.25 and stays there, so there is no jump at
    // the limit.
    if (B < 0.0 && s > 0.0) q *= B < -0.25 ? 0.75 : 1.0 + B;
    if (B > 0.0 && s < 0.0) q *= B > 0.25 ? 0.75 : 1.0 - B;
  }
  if (((type >= 8 && type <= 10) || (type >= 20 && type <= 22)) && m_Idea.objectBall == rec.firstBall)
    q *= 0.5;
  // A centre beyond the range a ball can reach on the bed means that the cue ball lies in a pocket
  // opening.
  if (std::fabs(cuePos.x) > tv.ballMaxX || std::fabs(cuePos.y) > tv.ballMaxZ) q *= 0.25;
  // -2.0 is the mark that PositionSearch puts on combinations. It is assigned and never computed,
  // so the equality test holds. The farther apart the two balls are, the more the value drops, by
  // half at a distance of half the table's diagonal.
  if (rec.firstCut == -2.0 && rec.firstBall > 0 && rec.secondBall > 0) {
    const double halfDiagonal = Guard(std::hypot(tv.width, tv.length));
    q *= 1.0 - 0.5 * m_Geometry->BallDistance(rec.firstBall, rec.secondBall) / halfDiagonal;
  }
  m_PositionValue = q;
}

void EvalShot::RouteFactor(const GameSnapshot& snap, const NextShot& rec) {
  const int32_t t = snap.gameType, type = m_Idea.shotType;
  const bool straight = t == GT_STRAIGHT_POOL;
  // The factor is applied where the ball after next is known: the last ball before a rerack, the
  // rotation games, and snooker once the reds are gone.
  const bool applies = (straight && m_CandidateCount == 1) || IsRotationFamily(t) ||
                       (t == GT_SNOOKER && (snap.shotFlags & FLAG_COLOURS_PHASE));
  if (!applies) return;
  if (type <= 4 || (type >= 11 && type <= 13) || (type >= 23 && type <= 26)) return;
  if (rec.firstBall <= 0 || rec.score == 1000.0) return;
  if (!straight && rec.followingBall <= 0) return;
  const double L = Geometry::Tables().table.length;
  const Vec2 g = rec.objectDirection, b = m_Geometry->Ball(rec.firstBall), c = m_Geometry->Ball(0);
  // In Straight Pool the rack takes the place of the following ball as the point to play towards.
  const Vec2 T = straight ? Vec2{0.0, L / 2.0 + 3.46875} : m_Geometry->Ball(rec.followingBall);
  // Both numbers are signed offsets from the object ball's line of travel. Equal signs put the cue
  // ball and the target on the same side, which is the poorer angle. On opposite sides, offsets
  // that differ by at most 8 score best.
  const double h = (c.x - b.x) * g.y - (c.y - b.y) * g.x;
  const double m = (T.x - b.x) * g.y - (T.y - b.y) * g.x;
  double r;
  if ((h < 0.0) == (m < 0.0))
    r = std::fabs(h) < 8.0 ? 0.9 : 0.925;
  else
    r = std::fabs(h + m) > 8.0 ? 0.95 : 1.0;
  if (straight) {
    // This stretches the narrow scale for Straight Pool: 0.9 becomes 0.2, 0.925 becomes 0.6, 0.95
    // becomes 1.0 and 1.0 becomes 1.8.
    r = 1.0 - 16.0 * (1.0 - r) + 0.8;
    const double cut = rec.firstCut;
    // 0.866025 is the cosine of 30 degrees. A straighter shot gives less angle to reach the rack,
    // and a dead straight one keeps about 0.46.
    if (cut > 0.866025) r *= 1.0 - 4.0 * (cut - 0.866025);
  }
  m_PositionValue *= r;
}

// ---- defensive value and hide quality

double EvalShot::DefensiveValue(const GameSnapshot& snap, double x, int32_t next, int32_t flags) {
  const OpponentProfile& p = *m_Profile;
  const OppPlayShot& shot = *m_PlayShot;
  const OppPlayShot::BallStats& cue = shot.stats[0];
  const int32_t t = snap.gameType;
  double q;
  bool hide = false;
  if (x >= 1.0) {
    // The base is 0.033 when the other player can hit a ball but not pot it, and twice that when
    // the ball is hidden.
    if (x == 1000.0) {
      q = 0.033;
    } else {
      q = 0.066;
      hide = true;
    }
  } else {
    // The other player's window is taken off the base: with a target width of 4 and an angle of
    // 0.02 the value is 0.013. The floor keeps it above zero, so the factors below still rank poor
    // leaves.
    const double b = 4.0 / Guard(m_Geometry->GetTargetWidth(t)) * WindowAngle(x);
    q = 0.033 - b;
    if (q < 0.0001 || b > 0.0999) q = 0.0001;
  }
  if (t == GT_STRAIGHT_POOL || t == GT_FIFTEEN_BALL || t == GT_BASIC_POCKET || t == GT_BOWLLIARDS ||
      t == GT_PRACTICE || t == GT_ONE_POCKET)
    q *= 2.5;
  else if (IsEightBallFamily(t))
    q *= 1.5;
  if (cue.impactSum > 10.0) q *= Max(0.8 - cue.impactSum / 80.0, 0.1);
  double travel = 0.0;
  // Adds up how far the other object balls rolled, since a disturbed table is hard to predict. The
  // loop starts at 1 to leave out the cue ball.
  for (int32_t b = 1; b < kBalls; ++b)
    if (b != shot.firstBall) travel += shot.stats[b].pathLength;
  q *= Max(1.0 - travel / 100.0, 0.1);
  const int32_t object = m_Idea.objectBall;
  if (Defensive() && IsRotationFamily(t) && cue.impactSum > 10.0 && object > 0 && object < kBalls)
    q *= Max(1.0 - shot.stats[object].impactSum / 80.0, 0.1);
  if (cue.jawContacts > 0) q *= 0.3;
  if (t == GT_SNOOKER && (snap.shotFlags & FLAG_NO_FIRST_CONTACT))
    q *= Max(1.0 - m_Stroke.speed / 200.0, 0.2);
  else
    q *= Max(1.0 - cue.pathLength / 600.0 * p.path_length, 0.1);
  const int32_t m = cue.nearPocketContacts;
  q *= m < 3 ? 1.0 - 0.4 * m : 0.2;
  if (shot.touchedFirstAgain) q *= 0.25;
  if (hide) {
    if (m_BlockerListCount > 0) {
      // A cue ball travelling along the line to the first blocker keeps the full value, and one
      // crossing it keeps two thirds. Being a little long or short on that line leaves the hide in
      // place.
      const Vec2 f = UnitOrZero(m_Geometry->Ball(m_BlockerList[0]) - m_Geometry->Ball(0));
      q *= std::fabs(Dot(CueFinalDirection(), f)) / 3.0 + 0.666666;
    }
    if (cue.pathLength > 2.0) q *= Max(1.0 - cue.pathLength / 500.0 * p.path_length, 0.1);
    if (IsRotationFamily(t) || (t == GT_SNOOKER && (flags & FLAG_COLOURS_PHASE)))
      q *= HideQuality(snap, next);
  }
  if (next > 0 && next < kBalls && m_Geometry->OnTable(next))
    q *= m_Geometry->BallDistance(next, 0) / 300.0 + 0.5;
  q *= m < 3 ? 1.0 - 0.2 * m : 0.4;
  if (cue.jawContacts > 0) q *= 0.3;
  if (t == GT_SNOOKER && !(flags & FLAG_COLOURS_PHASE)) {
    // The nearest red decides. Behind a hide a distance of 120 is neutral, and without one 70 is
    // enough. The starting value of 300 is used when no red is left.
    double D = 300.0;
    for (int32_t r = 7; r <= 21 && r < BallCount(snap); ++r)
      if (m_Geometry->OnTable(r)) D = Min(D, m_Geometry->BallDistance(0, r));
    q *= hide ? D / 240.0 + 0.5 : D / 140.0 + 0.5;
  } else if (t == GT_STRAIGHT_POOL) {
    // The distance is capped at 100, so the factor lies between 0.5 and 1.5.
    double D = 100.0;
    for (int32_t b = 1; b < BallCount(snap); ++b)
      if (m_Geometry->OnTable(b)) D = Min(D, m_Geometry->BallDistance(0, b));
    q *= D / 100.0 + 0.5;
  }
  return q;
}

double EvalShot::HideQuality(const GameSnapshot& snap, int32_t ball) {
  int32_t a = LowestAbove(snap, 0);
  if (a == 0) a = ball;
  // Returns before the slots are saved, with nothing to undo. The neutral 1.0 leaves the caller's
  // value unchanged.
  if (a <= 0 || a >= kBalls || !m_Geometry->OnTable(a)) return 1.0;
  double q = 1.0;
  m_Geometry->ComputePocketWindows(a);
  Vec2 saved[kBalls];
  // The blockers are taken off to see what the hide is holding back. The saved slots must be
  // restored before returning, because later steps use the same table.
  SaveSlots(saved);
  for (int32_t i = 0; i < m_BlockerListCount; ++i)
    if (m_BlockerList[i] != a) m_Geometry->RemoveBall(m_BlockerList[i]);
  NextShot best, second;
  m_Geometry->BestPocketsForBall(a, &best, &second);
  if (best.pocket >= 0) {
    // One blocker (or none) divides by 1.
    const double divisor = m_BlockerListCount > 1 ? m_BlockerListCount - 1.0 : 1.0;
    // A hide that opens a wide pot once its blockers are gone is worth nothing, never less.
    q *= Max(1.0 - 25.0 * WindowAngle(best.score) / divisor, 0.0);
  }
  q *= m_Geometry->BallDistance(a, 0) / 800.0 + 0.85;
  // The remaining factors concern the hidden ball itself: the farther it rolled and the more it
  // touched, the less sure its place.
  const OppPlayShot::BallStats& s = m_PlayShot->stats[a];
  if (s.jawContacts > 0) q *= 0.3;
  q *= Max(1.0 - s.pathLength / 600.0, 0.1);
  q *= Max(1.0 - 0.05 * s.cushionContacts, 0.1);
  RestoreSlots(saved);
  return q;
}

// ---- position search

void EvalShot::PositionSearch(const GameSnapshot& snap, NextShot* rec, int32_t nextBall, int32_t lastBall,
                              int32_t flags, int32_t pairMode, const int32_t* pairList, int32_t pairCount) {
  const bool attacking = !Defensive();
  // The value of the leave judged so far is the mark to beat. The attacker raises it to the best
  // family shot and takes over that record. The defender lowers it to the worst outcome, because
  // the other player will choose the shot, and leaves the record alone.
  double V = m_PositionValue;
  NextShot best;
  bool replaced = false;
  RecomputeWindows(snap);

  const int32_t t = snap.gameType;
  int32_t list[kBalls], count = 0;
  enum Scheme { NONE, POOL, ROTATION, CRIBBAGE, REDS, EIGHT } scheme = NONE;
  if (t == GT_STRAIGHT_POOL || t == GT_BANK_POOL || t == GT_FIFTEEN_BALL || t == GT_BASIC_POCKET ||
      t == GT_HONOLULU || t == GT_BOWLLIARDS || t == GT_PRACTICE || t == GT_ONE_POCKET) {
    scheme = POOL;
    for (int32_t b = 1; b <= 15; ++b) list[count++] = b;
  } else if (IsRotationFamily(t)) {
    scheme = ROTATION;
  } else if (t == GT_CRIBBAGE) {
    scheme = CRIBBAGE;
  } else if (t == GT_SNOOKER && !(flags & (FLAG_COLOUR_ON | FLAG_COLOURS_PHASE))) {
    scheme = REDS;
    for (int32_t b = 7; b <= 21; ++b) list[count++] = b;
  } else if (IsEightBallFamily(t)) {
    scheme = EIGHT;
    EightBallTargets(snap, list, &count);
  }
  if (scheme == NONE) return;
  // The eight may stand in the list as -8 when it lies behind the head string, so both signs are
  // tested.
  const bool eightOnlyBanked = scheme == EIGHT && count == 1 && (list[0] == 8 || list[0] == -8) &&
                               EightBallPocketRule(snap) == kEightBallPocketRuleBanked;

  auto consider = [&](const NextShot& found, int32_t family) {
    if (found.score >= 1000.0 || found.firstBall <= 0) return;
    NextShot r = found;
    if (family == 0) r.firstCut = -2.0;
    // Each call overwrites m_PositionValue. The best value is therefore held in V and written back
    // after the loop.
    JudgeLeave(snap, r, flags);
    if (family == 0 && nextBall != 0) RunBonus(snap, r.secondBall, lastBall);
    // Kisses and caroms are less reliable than combinations and banks, so they have to be a third
    // better to win.
    if (family == 2 || family == 3) m_PositionValue *= 0.75;
    if (family == 3) RunBonus(snap, r.secondBall, lastBall);
    const double value = m_PositionValue;
    if (attacking) {
      if (value > V) {
        V = value;
        best = r;
        replaced = true;
      }
    } else {
      V = Min(V, value);
    }
  };

  const NextShot start = *rec;
  for (int32_t family = 0; family < 4; ++family) {
    NextShot r = start;
    switch (scheme) {
      case POOL:
      case REDS:
      case EIGHT:
        if (eightOnlyBanked && family != 1) continue;
        // The finders reset the record first, so a family with no shot is dropped by the score
        // test in consider.
        if (family == 0) FindCombinationInList(snap, list, count, &r);
        if (family == 1) FindBankInList(list, count, &r);
        if (family == 2) FindKissInList(snap, list, count, &r);
        if (family == 3) FindCaromPotInList(snap, list, count, &r);
        break;
      case ROTATION:
        if (family == 0) FindCombination(snap, start.firstBall, &r);
        if (family == 1) {
          NextShot runner;
          ResetRecord(&r);
          if (start.firstBall > 0) m_Geometry->FindBank(start.firstBall, &r, &runner);
        }
        if (family == 2) FindKiss(snap, nextBall, &r);
        if (family == 3) FindCaromPot(snap, nextBall, &r);
        break;
      case CRIBBAGE:
        if (family == 0) FindCombinationPairs(snap, pairMode, pairList, pairCount, &r);
        if (family == 1) FindBank(pairMode, pairList, pairCount, &r);
        if (family == 2) FindKissPairs(snap, pairMode, pairList, pairCount, &r);
        if (family == 3) FindCaromPotPairs(snap, pairMode, pairList, pairCount, &r);
        break;
      default:
        break;
    }
    consider(r, family);
  }

  if (replaced) *rec = best;
  m_PositionValue = V;
  // An attacking value of exactly zero is replaced by the value of a table without a pot, 0.00002
  // outside a push-out, so that later factors still have something to scale.
  if (attacking && V == 0.0) {
    ResetRecord(rec);
    rec->firstCut = -1.0;
    PositionValue(snap, *rec, flags);
  }
}

void EvalShot::RunBonus(const GameSnapshot& snap, int32_t ball, int32_t lastBall) {
  // The bonus is paid when the ball to be potted is the game ball, since that ends the run early.
  if (Defensive() || lastBall == 0 || ball != lastBall) return;
  int32_t C = 0;
  for (int32_t b = 0; b < kBalls && b < BallCount(snap); ++b) C += m_ClusterLevels[b];
  if (C > 4) C = 4;
  const double divisor = lastBall > 1 ? lastBall - 1.0 : 1.0;
  // The more balls and clusters the early win avoids, the larger the bonus. With lastBall 9, a
  // count of 5 and cluster levels adding up to 2, the factor is 4 / 8 + 1 + 0.5 = 2.0. Capping the
  // levels at 4 limits their share to 1.0.
  m_PositionValue *= (m_ShooterCount - 1) / divisor + 1.0 + 0.25 * C;
}
