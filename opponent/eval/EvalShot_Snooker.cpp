// Snooker's evaluation (points, reds and colours, re-spotted colours, safety
// pressure from the margin) and the carom frame (the carom games, Cowboy and
// English Billiards), which score by points and not by the pocket games' frame.
#include <cmath>

#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShot.h"
#include "opponent/eval/EvalShotMath.h"
#include "opponent/geometry/Geometry.h"

using namespace evalmath;

namespace {

// Slots 1 to 6 are the colours and are worth their number plus one, so ball 6 gives 7; from slot 7
// up each ball is a red worth 1.
int32_t SnookerValue(int32_t ball) { return ball >= 7 ? 1 : ball + 1; }

// Cowboy's "Alternate Balls and Billiards" variant and the kinds its sequence asks for.
constexpr int32_t kCowboyAlternate = 1;
constexpr int32_t kCowboyPotNext = 1, kCowboyCaromNext = 2;
// English Billiards: hazards and cannons allowed in a row.
constexpr int32_t kHazardLimit = 15, kCannonLimit = 75;

}  // namespace

// With a red on, a pot turns the colour flag on and a miss changes nothing. With a colour on, the
// flag is cleared whether or not the colour went down, as the turn at that colour is over.
// EvalSnooker does not call this in the colours phase, where a pot would wrongly switch the colour
// flag on.
int32_t EvalShot::NextSnookerFlags(int32_t flags, int32_t ballsPotted, bool redLeft) {
  if (!(flags & FLAG_COLOUR_ON)) return ballsPotted > 0 ? flags | FLAG_COLOUR_ON : flags;
  // The colour taken after the last red still runs under the colour flag; the phase changes only
  // on the shot after it. The return value replaces the whole flag word, so other bits, the free
  // ball bit among them, are dropped.
  if (!redLeft) return FLAG_COLOURS_PHASE;
  return flags & ~FLAG_COLOUR_ON;
}

// Tries the ball's own spot, then the other spots, then a free point on the long axis. Slots
// outside 1 to 6 return at once, which lets the caller pass potted reds too. A null layout means
// the standard snooker one.
void EvalShot::RespotColour(int32_t ball, const BallLayout* spots) {
  if (ball < 1 || ball > 6) return;
  const BallLayout& l = spots != nullptr ? *spots : GetBallLayout(GT_SNOOKER);
  auto freeAt = [&](const Vec2& p) { return BallInTheWay(p, ball) < 0; };
  const Vec2 own{l.pos[ball][0], l.pos[ball][1]};
  if (freeAt(own)) {
    m_Geometry->SetBall(ball, own.x, own.y);
    return;
  }
  // Counts down so that the free spot of highest value wins: if ball 2 finds its own spot covered,
  // it tries 6, 5, 4, 3 and then 1.
  for (int32_t s = 6; s >= 1; --s) {
    if (s == ball) continue;
    const Vec2 p{l.pos[s][0], l.pos[s][1]};
    if (freeAt(p)) {
      m_Geometry->SetBall(ball, p.x, p.y);
      return;
    }
  }
  // Up the long axis through its own spot, past every ball in the way; past the
  // top, from just below the spot downwards.
  const double top = Geometry::Tables().table.ballMaxZ;
  Vec2 p = own;
  for (int32_t step = 0; step < 256; ++step) {
    const int32_t j = BallInTheWay(p, ball);
    if (j < 0) {
      m_Geometry->SetBall(ball, p.x, p.y);
      return;
    }
    // Jumps to the point just clear of ball j, not by a fixed step. The new point may touch
    // another ball, so the loop tests again.
    p.y = m_Geometry->Ball(j).y + SpotClearance(p, j);
    if (p.y > top) break;
  }
  // The upward walk is given up and its point thrown away. This walk has no lower limit and ends
  // at the first free point, or after 256 steps with the last point reached, so the ball gets a
  // place either way.
  p = {own.x, own.y - 1.0 / 65536.0};
  for (int32_t step = 0; step < 256; ++step) {
    const int32_t j = BallInTheWay(p, ball);
    if (j < 0) break;
    p.y = m_Geometry->Ball(j).y - SpotClearance(p, j);
  }
  m_Geometry->SetBall(ball, p.x, p.y);
}

// Fills the record with the next shot and leaves in m_CandidateCount how many balls could be
// played. In the colours phase only the lowest ball is on, so the count is 1 or 0; otherwise it is
// the number of colours or reds still on the table.
void EvalShot::FindSnookerShot(const GameSnapshot& snap, NextShot* rec, int32_t flags) {
  ResetRecord(rec);
  if (flags & FLAG_COLOURS_PHASE) {
    FindLowestBallShot(snap, rec);
    m_CandidateCount = rec->firstBall > 0 || LowestAbove(snap, 0) > 0 ? 1 : 0;
    return;
  }
  int32_t list[kBalls], count = 0;
  const bool colour = (flags & FLAG_COLOUR_ON) != 0;
  for (int32_t b = colour ? 1 : 7; b <= (colour ? 6 : 21) && b < BallCount(snap); ++b)
    if (m_Geometry->OnTable(b)) list[count++] = b;
  FindDirectShot(0, list, count, rec);
  m_CandidateCount = count;
}

// Tells whether the nominated free ball hides a ball on from the cue ball, using the slots as the
// shot left them. The slots are emptied for the test and put back before returning, so the caller
// sees no change.
bool EvalShot::FreeBallSnookers(const GameSnapshot& snap) {
  const int32_t nominated = snap.ballOn;
  if (nominated <= 0 || nominated >= kBalls || !m_Geometry->OnTable(nominated)) return false;
  const int32_t flags = snap.shotFlags;
  int32_t on[kBalls], count = 0;
  if (flags & (FLAG_COLOUR_ON | FLAG_COLOURS_PHASE)) {
    for (int32_t b = 1; b < BallCount(snap); ++b)
      if (b != nominated && m_Geometry->OnTable(b)) {
        // With a colour on or in the colours phase only the lowest other ball is tested, hence the
        // break; with reds on, the other branch lists each red left.
        on[count++] = b;
        break;
      }
  } else {
    for (int32_t b = 7; b <= 21 && b < BallCount(snap); ++b)
      if (m_Geometry->OnTable(b) && b != nominated) on[count++] = b;
  }
  // Only the nominated ball stands between the cue ball and a ball on.
  Vec2 saved[kBalls];
  SaveSlots(saved);
  // Starts at 1 so that the cue ball stays. With the other balls gone, whatever blocks the view
  // must be the nominated ball.
  for (int32_t b = 1; b < kBalls; ++b)
    if (b != nominated) m_Geometry->RemoveBall(b);
  bool snookered = false;
  for (int32_t i = 0; i < count && !snookered; ++i) {
    const int32_t b = on[i];
    m_Geometry->SetBall(b, saved[b].x, saved[b].y);
    Window w;
    // The window is measured twice, with the nominated ball in place and without it, to learn what
    // that ball alone takes away.
    const bool blocked = m_Geometry->GetHitLimits(0, b, &w) != 0;
    m_Geometry->RemoveBall(nominated);
    Window open;
    m_Geometry->GetHitLimits(0, b, &open);
    m_Geometry->SetBall(nominated, saved[nominated].x, saved[nominated].y);
    // The dot product of the two edge directions is the cosine of the window's angle, so a larger
    // value means a narrower view. A partly hidden ball therefore counts as well; the 1e-12 keeps
    // rounding from looking like a block.
    if (blocked || Dot(w.first, w.second) > Dot(open.first, open.second) + 1e-12) snookered = true;
    // The tested ball leaves again, or it could stand in the way of the next one.
    m_Geometry->RemoveBall(b);
  }
  RestoreSlots(saved);
  return snookered;
}

// Rates one simulated snooker shot. It sets the position value by kind of shot and leave, then the
// make figure, and joins both in m_Score. The work is done on a copy of the snapshot with flags
// and score moved on, while flagsBefore keeps the state the shot was played in.
void EvalShot::EvalSnooker(const GameSnapshot& snap, const BallLayout* spots) {
  const int32_t type = m_Idea.shotType;
  const bool defensive = Defensive();
  const int32_t flagsBefore = snap.shotFlags;
  const bool colourWasOn = (flagsBefore & FLAG_COLOUR_ON) != 0;
  int32_t points = 0;
  NextShot rec;
  ResetRecord(&rec);
  GameSnapshot after = snap;
  // The margin of the table as it stands; a potting shot counts again below.
  CountBallsToWin(snap);

  // A failed shot normally scores zero and stops here. Kicks keep a tiny position value and go on
  // to the make figure, and a defensive shot is judged whatever its result code.
  if (m_ResultCode != 0 && !defensive) {
    if (type == IDEA_KICK_POT || type == IDEA_KICK_HIT) {
      m_PositionValue = 1e-7;
    } else if (type == IDEA_KICK_TWO_RAIL || type == IDEA_KICK_THREE_RAIL) {
      m_PositionValue = 3e-5;
    } else {
      m_PositionValue = m_MakeFigure = 0.0;
      m_Score = m_TieValue = 0.0;
      return;
    }
  } else if (type >= IDEA_KICK_POT && type <= IDEA_KICK_THREE_RAIL) {
    // Kicks that get here are not searched for a next shot; a fixed value stands in for the leave.
    // The range test relies on the order of the kick kinds in the enum.
    m_PositionValue = type == IDEA_KICK_HIT ? 1.5e-7 : 1.6e-7;
  } else {
    const uint32_t potted = m_PlayShot->pocketedMask;
    int32_t count = 0;
    for (int32_t b = 1; b < BallCount(snap); ++b) {
      if (!Bit(potted, b)) continue;
      // Each potted ball adds its value, so a red and ball 6 together give 8.
      points += SnookerValue(b);
      ++count;
      // While a colour is on a potted colour comes back before the leave is
      // judged; in the colours phase it stays down.
      if (colourWasOn && !(flagsBefore & FLAG_COLOURS_PHASE)) RespotColour(b, spots);
    }
    bool redLeft = false;
    // Reads the slots after the shot, so a red potted just now no longer counts as left.
    for (int32_t r = 7; r <= 21 && r < BallCount(snap); ++r) redLeft = redLeft || m_Geometry->OnTable(r);
    const int32_t flags =
        (flagsBefore & FLAG_COLOURS_PHASE) ? flagsBefore : NextSnookerFlags(flagsBefore, count, redLeft);
    after.shotFlags = flags;
    const int32_t s = snap.shooter % kSnapshotPlayers;
    after.scores[s] = static_cast<int16_t>(after.scores[s] + points);
    // Counts again with the new score and flags, so the margin read further down is the one after
    // this shot.
    CountBallsToWin(after);

    if (m_ShooterCount == 0 && count > 0) {
      rec.firstCut = -1.0;
      rec.score = 0.2;
      PositionValue(after, rec, flags);
    } else if (flags & FLAG_COLOURS_PHASE) {
      FindSnookerShot(after, &rec, flags);
      const int32_t colour = LowestAbove(after, 0);
      ComputeClusterLevels(after, colour);
      m_BlockerListCount = 0;
      // Stays true when no colour is left, which sends an empty table down the same path as a
      // hidden ball.
      bool blocked = true;
      if (colour > 0) {
        // Blockers are gathered only for a safety, and the switch goes off again right after this
        // one query so that later queries do not add to the list.
        m_Geometry->SetCollectBlockers(defensive);
        Window w;
        blocked = m_Geometry->GetHitLimits(0, colour, &w) != 0;
        if (defensive) AddBlockers();
        m_Geometry->SetCollectBlockers(false);
      }
      if (blocked) {
        ResetRecord(&rec);
        rec.score = 1.0;
        JudgeLeave(after, rec, flags);
      } else {
        // Read before JudgeLeave; a record without a pocket, or with a score of 1000 or more, does
        // not count as a pot and leads to the wider position search.
        const bool hasPot = rec.pocket >= 0 && rec.score < 1000.0;
        JudgeLeave(after, rec, flags);
        if (!hasPot) PositionSearch(after, &rec, colour, 0, flags, 0, nullptr, 0);
      }
    } else {
      ComputeClusterLevels(after, -1);
      RecomputeWindows(after);
      FindSnookerShot(after, &rec, flags);
      JudgeLeave(after, rec, flags);
      if (rec.firstBall <= 0) {
        // The balls on: the colours while a colour is on, else the reds.
        int32_t on[15], n = 0;
        if (flags & FLAG_COLOUR_ON)
          for (int32_t c = 1; c <= 6; ++c) on[n++] = c;
        else
          for (int32_t r = 7; r <= 21; ++r) on[n++] = r;
        FindHittableBall(on, n, &rec);
        // This record only answers whether some ball on can be hit. It is reset before the leave
        // is judged, so the probe does not pass for a planned shot.
        if (rec.firstBall > 0) {
          ResetRecord(&rec);
          JudgeLeave(after, rec, flags);
          PositionSearch(after, &rec, 0, 0, flags, 0, nullptr, 0);
        } else {
          ResetRecord(&rec);
          rec.score = 1.0;
          JudgeLeave(after, rec, flags);
        }
      } else if (flags & FLAG_COLOUR_ON) {
        // A next colour of higher value makes the leave worth more: ball 1 gives a factor of 1.15,
        // ball 6 gives 1.9.
        m_PositionValue *= 1.0 + 0.15 * rec.firstBall;
        const double L = Guard(Geometry::Tables().table.length);
        // Distance from the cue ball to the nearest red; -1 means no red is left, which also fails
        // the test below.
        double D = -1.0;
        for (int32_t r = 7; r <= 21 && r < BallCount(after); ++r)
          if (m_Geometry->OnTable(r)) {
            const double d = m_Geometry->BallDistance(0, r);
            D = D < 0.0 ? d : Min(D, d);
          }
        if (D > 0.75 * L) {
          int32_t reds[15], n = 0;
          for (int32_t r = 7; r <= 21 && r < BallCount(after); ++r)
            if (m_Geometry->OnTable(r)) reds[n++] = r;
          NextShot red;
          // The search for reds must not disturb the count made for the colours, so it is put back
          // afterwards.
          const int32_t counted = m_CandidateCount;
          FindDirectShot(0, reds, n, &red);
          m_CandidateCount = counted;
          if (red.firstBall <= 0)
            m_PositionValue *= D / L + 2.0;
          else if (red.score > 0.999999)
            m_PositionValue *= (red.score - 1.0) * 1000000.0 + 2.0 + D / L;
        }
      }
    }
  }

  m_MakeFigure = MakeFigure(m_Idea);
  m_TieValue = m_WindowCosine;
  // For kicks this is the margin before the shot, for the other kinds the one after it.
  const int32_t M = m_SnookerMargin;
  const int32_t newFlags = after.shotFlags;
  // A safety played with no colour on is weighted by the margin: 8 below -7, 4 from -7 to -1, 1 at
  // 0, and above 0 by shot distance, so 48 gives 0.65. In the colours phase a margin of 0 or less
  // triples this, so -10 gives 24.
  if (defensive) {
    double e = 1.0;
    if (!colourWasOn) {
      if (M < -7)
        e = 8.0;
      else if (M < 0)
        e = 4.0;
      else if (M == 0)
        e = 1.0;
      else
        e = m_Idea.distance / 96.0 + 0.15;
      if (M <= 0 && (flagsBefore & FLAG_COLOURS_PHASE)) e *= 3.0;
    }
    m_PositionValue *= e;
  }
  const double d = (!defensive && colourWasOn && M <= 0) ? 3.0 : 1.0;
  // The float 0.2 widened to double is not quite the double 0.2; dropping the cast would shift
  // scores slightly.
  if (type >= IDEA_BANK_STUN && type <= IDEA_BANK_DRAW) m_MakeFigure *= static_cast<double>(0.2f);
  // Weight of the make figure by what is at stake. Potting ball 5 with a colour on gives 6 points
  // and k = 7, or 19 when d is 3. A red that leaves ball 6 as the next shot gives 8. With nothing
  // of the kind it stays 1.
  double k = 1.0;
  if (flagsBefore & FLAG_COLOURS_PHASE)
    k = 3.0 * d + 1.0;
  else if (colourWasOn)
    k = d * points + 1.0;
  else if (newFlags & FLAG_COLOUR_ON)
    k = d * (rec.firstBall + 1) + 1.0;
  // k multiplies the make figure only; the position part has a fixed weight.
  m_Score = 15.0 * m_PositionValue + 25.0 * m_MakeFigure * k;
  if (defensive) {
    if ((snap.shotFlags & FLAG_FREE_BALL) && snap.ballOn != 0 &&
        (!(flagsBefore & FLAG_COLOURS_PHASE) || m_CandidateCount > 2) && FreeBallSnookers(snap))
      m_Score = 0.0;
    m_Score *= m_Profile->safety;
  }
}

// ---- the carom frame

int32_t EvalShot::CaromPoints(const GameSnapshot& snap) const {
  // Returns the points the simulated shot earns, 0 for none, or -1 where the Cowboy or English
  // Billiards rules below make it a foul.
  const OppPlayShot& shot = *m_PlayShot;
  const uint32_t pocketed = shot.pocketedMask;
  const int32_t first = shot.FirstBallHit(), contacts = shot.FourBallCount();
  switch (snap.gameType) {
    case GT_BALKLINE:
      // Judged as Straight Rail by the match: both object balls hit.
      return first != 0 && shot.SecondBallHit() != 0 ? 1 : 0;
    case GT_COWBOY: {
      const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
      if (own >= 100) {
        // Only the cue ball off the 1 alone into the called pocket scores.
        const bool made =
            Bit(pocketed, 0) && first == 1 && contacts == 1 && shot.ballPocket[0] == m_Idea.pocket;
        return made ? 1 : 0;
      }
      // Pockets and caroms are added separately: ball 3 down with two balls hit gives 3 + 1 = 4.
      int32_t pocketPoints = 0;
      for (int32_t b : {1, 3, 5})
        if (Bit(pocketed, b)) pocketPoints += b;
      int32_t caromPoints = contacts >= 3 ? 2 : (contacts == 2 ? 1 : 0);
      if (snap.ruleVariant == kCowboyAlternate && own < 90) {
        // The alternate sequence voids the kind of points not asked for.
        if (snap.ruleState == kCowboyCaromNext && caromPoints == 0) pocketPoints = 0;
        if (snap.ruleState == kCowboyPotNext && pocketPoints == 0) caromPoints = 0;
      }
      const int32_t n = pocketPoints + caromPoints;
      if (n == 0) return 0;
      // The score must stop at exactly 90 first: from 88 a shot worth 2 is good, one worth 3 is a
      // foul. From 90 on only caroms count, and they may not pass 100.
      if (own < 90 && own + n > 90) return -1;
      if (own >= 90 && pocketPoints > 0) return -1;
      if (own + n > 100) return -1;
      return n;
    }
    case GT_ENGLISH_BILLIARDS: {
      int32_t hazards = 0;
      if (Bit(pocketed, 1)) hazards += 2;
      if (Bit(pocketed, 2)) hazards += 3;
      // The cue ball going down scores by the ball it hit first: 2 off ball 1, 3 off ball 2.
      if (Bit(pocketed, 0)) hazards += first == 1 ? 2 : (first == 2 ? 3 : 0);
      const bool both = contacts >= 2, objectDown = (pocketed & ~1u) != 0;
      // Past the streak limits a further hazard (without a cannon) or a plain cannon is a foul.
      if ((objectDown || Bit(pocketed, 0)) && !both && snap.hazardStreak >= kHazardLimit) return -1;
      if (both && !objectDown && !Bit(pocketed, 0) && snap.cannonStreak >= kCannonLimit) return -1;
      // A cannon adds 2 to the hazards. Ball 2 potted, cue ball down off ball 1 and both balls hit
      // give 3 + 2 + 2 = 7.
      return both ? hazards + 2 : hazards;
    }
    default:
      return shot.CaromScored();
  }
}

// Scores a carom shot as position times make figure, so a zero in either one wipes out the score.
// A failed shot ends at once with 0.
void EvalShot::EvalCarom(const GameSnapshot& snap) {
  if (m_ResultCode != 0) {
    m_PositionValue = m_MakeFigure = 0.0;
    m_Score = 0.0;
    m_TieValue = 1.0;
    return;
  }
  CountBallsToWin(snap);
  const OppPlayShot& shot = *m_PlayShot;
  // A foul of -1 becomes 0 here, so it gets no bonus for points.
  const int32_t n = Max(CaromPoints(snap), 0);
  const int32_t own = snap.scores[snap.shooter % kSnapshotPlayers];
  // The leave matters only while play goes on. A target of 0 or less counts as no target, and a
  // shot that reaches the target gets a flat 1.0.
  if (snap.targetScore <= 0 || own + n < snap.targetScore) {
    double c = 1000.0;
    if (IsCaromGame(snap.gameType)) {
      c = m_Geometry->BallDistance(1, 2);
    } else {
      // Cowboy and English Billiards: the two object balls nearest each other.
      for (int32_t a = 1; a < BallCount(snap); ++a)
        for (int32_t b = a + 1; b < BallCount(snap); ++b)
          if (m_Geometry->OnTable(a) && m_Geometry->OnTable(b)) c = Min(c, m_Geometry->BallDistance(a, b));
    }
    // Object balls lying close together make a better leave: 2 apart gives about 1.07, while 115
    // or more, or no pair at all, gives about 0.07.
    const double d = Max(120.0 - c, 5.0);
    m_PositionValue = (d / 240.0 + 0.5) * (d / 120.0 + 0.1);
  } else {
    m_PositionValue = 1.0;
  }
  double mf = MakeFigure(m_Idea);
  // Each cushion the cue ball touches takes off a tenth, so three leave 0.7; the floor of 0.1
  // keeps the factor positive.
  mf *= Max(1.0 - 0.1 * shot.stats[0].cushionContacts, 0.1);
  if (shot.touchedFirstAgain) mf *= 0.1;
  const int32_t object = shot.FirstBallHit();
  const double impact = object > 0 && object < kBalls ? shot.stats[object].impactSum : 0.0;
  // Hard hits on the first object ball cost value: an impact sum of 20 gives 0.75, and from 72 up
  // the floor of 0.1 holds.
  if (impact > 0.0) mf *= Max(1.0 - impact / 80.0, 0.1);
  // One point leaves the figure as it is, two give 1.3. A shot without points is not changed here.
  if (n > 0) mf *= 0.3 * n + 0.7;
  m_MakeFigure = mf;
  m_Score = m_PositionValue * m_MakeFigure;
  m_TieValue = 1.0;
}
