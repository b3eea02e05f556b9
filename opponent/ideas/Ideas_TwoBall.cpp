// Combination, kiss and carom-pot ideas, named and in bulk.
#include <cmath>

#include "opponent/geometry/GeometryMath.h"
#include "opponent/ideas/Ideas.h"

using geo::Unit;

namespace {
// Game types in which m_GroupMask filters the balls of a pair.
bool EightBallGame(int32_t t) {
  return t == 18 || t == 19 || t == 20 || t == 21 || t == 26 || t == 27 || t == 28;
}

// Writes the geometry that the three kinds share and a level, centre-ball hit. The shot type, and
// the factor of a combination, stay with the caller.
void FillTwoBall(ShotIdea& r, const NextShot& s, const Vec2& cue, double distance) {
  r.pocket = static_cast<uint8_t>(s.pocket);
  r.objectBall = static_cast<uint8_t>(s.firstBall);
  r.secondBall = static_cast<uint8_t>(s.secondBall);
  r.aimWindow = s.aimWindow;
  r.cueBallPosition = cue;
  r.speedSamples = 8;
  // The speed model divides by the quality: the first cut serves for every kind.
  r.quality = s.firstCut;
  r.secondCut = s.secondCut;
  r.objectDirection = s.objectDirection;
  r.auxPoint = s.aimPoint;
  r.auxWindow = s.ballWindow;
  r.distance = distance;
  r.elevation = 0.0;
  r.sideOffset = 0.0;
  r.verticalOffset = 0.0;
  Ideas::SetAimDirection(r);
}
}  // namespace

// Commits up to eight ideas for one pair: two stun, three follow and three draw. The combination
// bit of the profile is not tested here but in AddComboIdeasOnto.
void Ideas::AddComboIdeas(int32_t a, int32_t b) {
  if (a <= 0 || a == b || !OnTable(a) || !OnTable(b)) return;
  NextShot s;
  // A finder result of 1000 or more means no shot, so the cuts are read only after that test. The
  // 0.1 limit also keeps the quality, taken from the first cut, off zero as a divisor.
  if (m_Geo->FindCombination(a, b, &s) >= 1000.0 || s.firstCut < 0.1 || s.secondCut < 0.1) return;
  FillTwoBall(*m_Current, s, m_Geo->Ball(0), m_Geo->BallDistance(0, a));
  const auto& tv = Geometry::Tables().table;
  // Falls as the two balls lie further apart, measured against twice the table diagonal. For a
  // table of 3 by 4 the diagonal is 5, so balls 2 apart give 1 - 2/10 = 0.8, and a full diagonal
  // still gives 0.5.
  m_Current->factor =
      1.0 - m_Geo->BallDistance(a, b) / (2.0 * std::sqrt(tv.width * tv.width + tv.length * tv.length));
  const uint32_t m = m_Profile.ideas;
  // Only these fields change between variants, so the geometry filled in above has to carry over
  // from one CommitIdea to the next.
  auto put = [&](uint8_t t, double s1, double v) {
    m_Current->shotType = t;
    m_Current->sideOffset = s1;
    m_Current->verticalOffset = v;
    m_Current->speedSamples = 8;
    CommitIdea();
  };
  put(IDEA_COMBO_STUN, 0, 0);
  put(IDEA_COMBO_STUN, 0, -0.5);
  if (m & IDEAS_FOLLOW) {
    put(IDEA_COMBO_FOLLOW, 0, -0.3);
    if (m & IDEAS_SIDE) put(IDEA_COMBO_FOLLOW, 0.25, -0.25), put(IDEA_COMBO_FOLLOW, -0.25, -0.25);
  }
  if (m & IDEAS_DRAW) {
    put(IDEA_COMBO_DRAW, 0, 0.3);
    if (m & IDEAS_SIDE) put(IDEA_COMBO_DRAW, 0.25, 0.25), put(IDEA_COMBO_DRAW, -0.25, 0.25);
  }
}

void Ideas::AddComboIdeasOnto(const GameSnapshot& snap, int32_t a, int32_t last) {
  if (!(m_Profile.ideas & IDEAS_COMBINATION)) return;
  for (int32_t b = 1; b <= last && b < kGeometryBalls; ++b) {
    // Bit b of the mask stands for ball b, so ball 3 needs 1 << 3 = 8 set.
    if (EightBallGame(snap.gameType) && !(m_GroupMask & (1 << b))) continue;
    AddComboIdeas(a, b);
  }
}

// Commits ideas for each partner that gives a kiss, up to eight apiece, without the candidate
// limit of AddBestKisses.
void Ideas::AddKissIdeas(const GameSnapshot& snap, int32_t a) {
  if (!(m_Profile.ideas & IDEAS_KISS) || a <= 0 || !OnTable(a)) return;
  const uint32_t m = m_Profile.ideas;
  for (int32_t i = 1; i < snap.ballCount && i < kGeometryBalls; ++i) {
    if (i == a || !OnTable(i)) continue;
    NextShot s;
    if (m_Geo->FindKiss(a, i, &s) >= 1000.0) continue;
    FillTwoBall(*m_Current, s, m_Geo->Ball(0), m_Geo->BallDistance(0, a));
    auto put = [&](uint8_t t, double s1, double v) {
      m_Current->shotType = t;
      m_Current->sideOffset = s1;
      m_Current->verticalOffset = v;
      CommitIdea();
    };
    put(IDEA_KISS_STUN, 0, 0);
    put(IDEA_KISS_STUN, 0, -0.5);
    if (m & IDEAS_FOLLOW) {
      put(IDEA_KISS_FOLLOW, 0, -0.3);
      if (m & IDEAS_SIDE) put(IDEA_KISS_FOLLOW, 0.25, -0.25), put(IDEA_KISS_FOLLOW, -0.25, -0.25);
    }
    if (m & IDEAS_DRAW) {
      put(IDEA_KISS_DRAW, 0, 0.3);
      if (m & IDEAS_SIDE) put(IDEA_KISS_DRAW, 0.25, 0.25), put(IDEA_KISS_DRAW, -0.25, 0.25);
    }
  }
}

// Adds at most four ideas for one pair, since carom pots get no side variants.
void Ideas::AddCaromPotIdeas(int32_t a, int32_t b) {
  if (!(m_Profile.ideas & IDEAS_CAROM_POT) || a <= 0 || b <= 0 || a == b || !OnTable(a) || !OnTable(b))
    return;
  NextShot s;
  if (m_Geo->FindCaromPot(a, b, &s) >= 1000.0) return;
  FillTwoBall(*m_Current, s, m_Geo->Ball(0), m_Geo->BallDistance(0, a));
  auto put = [&](uint8_t t, double v) {
    m_Current->shotType = t;
    m_Current->sideOffset = 0.0;
    m_Current->verticalOffset = v;
    CommitIdea();
  };
  put(IDEA_CAROM_POT_STUN, 0);
  put(IDEA_CAROM_POT_STUN, -0.5);
  if (m_Profile.ideas & IDEAS_FOLLOW) put(IDEA_CAROM_POT_FOLLOW, -0.3);
  if (m_Profile.ideas & IDEAS_DRAW) put(IDEA_CAROM_POT_DRAW, 0.3);
}

void Ideas::AddCaromPotIdeasAll(const GameSnapshot& snap, int32_t a) {
  for (int32_t b = 1; b < snap.ballCount && b < kGeometryBalls; ++b)
    if (b != a) AddCaromPotIdeas(a, b);
}

// Reserves room after the current record for the ideas of the kept candidates and
// lowers the limit when the list is short; the scratch records start past it.
bool Ideas::ReserveBulk(int32_t perCandidate, int32_t* limit, ShotIdea** scratch) {
  int32_t n = *limit > kIdeaCandidates ? kIdeaCandidates : *limit;
  // Each candidate takes perCandidate idea records plus one scratch record. With capacity 100, 10
  // records used, 8 per candidate and a limit of 12, the need is 10 + 9 * 12 = 118, so n drops to
  // 90 / 9 = 10 and scratch starts at 10 + 80 = 90.
  if (m_Count + (perCandidate + 1) * n > m_Capacity) n = (m_Capacity - m_Count) / (perCandidate + 1);
  // Also catches a limit of zero or less; limit and scratch are then left unwritten, so a caller
  // must return on false.
  if (n <= 0) return false;
  *limit = n;
  *scratch = m_Array + m_Count + perCandidate * n;
  ClearCandidates();
  return true;
}

namespace {
enum BulkKind { kBulkCombo, kBulkKiss, kBulkCarom };
}

// Turns the kept candidates into committed ideas. The commits per candidate must not exceed the
// perCandidate value given to ReserveBulk: eight for combinations, four for the other kinds.
static void BulkCommit(Ideas& ideas, int kind, uint32_t m, int32_t n) {
  // Copies out of the scratch records first: committing overwrites the slots.
  ShotIdea kept[kIdeaCandidates];
  const int32_t count = ideas.CandidateCount() < n ? ideas.CandidateCount() : n;
  for (int32_t i = 0; i < count; ++i) kept[i] = *ideas.Candidate(i).idea;
  for (int32_t i = 0; i < count; ++i) {
    ShotIdea& r = ideas.Current();
    // The record already carries its centre-ball stun type from BulkPairs, so this first commit
    // needs no put and the variants below start at -0.5.
    r = kept[i];
    ideas.CommitIdea();
    auto put = [&](uint8_t t, double s, double v) {
      ShotIdea& c = ideas.Current();
      c.shotType = t;
      c.sideOffset = s;
      c.verticalOffset = v;
      c.speedSamples = 8;
      c.elevation = 0.0;
      ideas.CommitIdea();
    };
    if (kind == kBulkCombo) {
      put(IDEA_COMBO_STUN, 0, -0.5);
      if (m & IDEAS_FOLLOW) {
        put(IDEA_COMBO_FOLLOW, 0, -0.3);
        if (m & IDEAS_SIDE) put(IDEA_COMBO_FOLLOW, 0.25, -0.25), put(IDEA_COMBO_FOLLOW, -0.25, -0.25);
      }
      if (m & IDEAS_DRAW) {
        put(IDEA_COMBO_DRAW, 0, 0.3);
        if (m & IDEAS_SIDE) put(IDEA_COMBO_DRAW, 0.25, 0.25), put(IDEA_COMBO_DRAW, -0.25, 0.25);
      }
    } else {
      // Follow and draw are reached as base + 1 and base + 2, so both groups of enum values must
      // keep the order stun, follow, draw without gaps.
      const uint8_t base = kind == kBulkKiss ? IDEA_KISS_STUN : IDEA_CAROM_POT_STUN;
      put(base, 0, -0.5);
      if (m & IDEAS_FOLLOW) put(base + 1, 0, -0.3);
      if (m & IDEAS_DRAW) put(base + 2, 0, 0.3);
    }
  }
}

namespace {
// Runs the finder on each allowed pair and enters the hits in the candidate list of self, each
// pointing at a scratch record. Ball a is the one the cue ball meets first, b the second.
template <typename Finder>
void BulkPairs(Ideas& self, Geometry* g, const GameSnapshot& snap, const int32_t* balls, int32_t count,
               int kind, int32_t limit, ShotIdea* scratch, ShotIdea* end, int32_t groupMask, bool kitchen,
               Finder find) {
  const int32_t n = snap.ballCount < kGeometryBalls ? snap.ballCount : kGeometryBalls;
  const bool eight = EightBallGame(snap.gameType);
  const bool anyBall = snap.gameType == 15 || snap.gameType == 20 || snap.gameType >= 26;
  const double headString = -0.5 * Geometry::Tables().table.length;
  const auto& tv = Geometry::Tables().table;
  const double diag = 2.0 * std::sqrt(tv.width * tv.width + tv.length * tv.length);
  auto tryPair = [&](int32_t a, int32_t b) {
    // From the kitchen the first ball must lie strictly beyond the head string, except in the
    // anyBall game types. With length 4 the line is y = -2, and a ball at exactly -2 is refused.
    if (kitchen && !anyBall && !(g->Ball(a).y > headString)) return;
    NextShot s;
    if (find(a, b, &s) >= 1000.0) return;
    if (kind == kBulkCombo && (s.firstCut < 0.1 || s.secondCut < 0.1)) return;
    if (scratch >= end) return;  // no room left inside the array: skip the pair
    const int32_t before = self.CandidateCount();
    self.InsertCandidate({s.score, s.pocket, a, b, scratch});
    self.TruncateCandidates(limit);
    // An unchanged count below the limit means the pair was not taken, so its slot serves the next
    // one. At the limit the count cannot tell a refusal from a replacement, so the record is
    // filled in either case.
    if (self.CandidateCount() == before && before < limit) return;
    FillTwoBall(*scratch, s, g->Ball(0), g->BallDistance(0, a));
    scratch->shotType =
        kind == kBulkCombo ? IDEA_COMBO_STUN : (kind == kBulkKiss ? IDEA_KISS_STUN : IDEA_CAROM_POT_STUN);
    if (kind == kBulkCombo) scratch->factor = 1.0 - g->BallDistance(a, b) / diag;
    ++scratch;
  };
  // For kisses the listed balls are the first balls; for the other kinds, below, they are the
  // second and the outer loop runs over the first.
  if (kind == kBulkKiss) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t a = balls[i];
      if (a <= 0 || !g->OnTable(a)) continue;
      for (int32_t b = 1; b < n; ++b)
        if (b != a && g->OnTable(b)) tryPair(a, b);
    }
    return;
  }
  // Game type 15 starts at ball 7; the EightBallGame types need the first ball in the group mask.
  for (int32_t a = snap.gameType == 15 ? 7 : 1; a < n; ++a) {
    if (!g->OnTable(a) || (eight && !(groupMask & (1 << a)))) continue;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t b = balls[i];
      if (b <= 0 || b == a || !g->OnTable(b)) continue;
      tryPair(a, b);
    }
  }
}
}  // namespace

// Reserves, collects and commits, in that order: ReserveBulk clears the old candidates and may
// lower limit, which both later steps use.
void Ideas::AddBestCombos(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit) {
  if (!(m_Profile.ideas & IDEAS_COMBINATION)) return;
  ShotIdea* scratch;
  if (!ReserveBulk(8, &limit, &scratch)) return;
  BulkPairs(*this, m_Geo, snap, balls, count, kBulkCombo, limit, scratch, m_Array + m_Capacity, m_GroupMask,
            InKitchen(), [&](int32_t a, int32_t b, NextShot* s) { return m_Geo->FindCombination(a, b, s); });
  BulkCommit(*this, kBulkCombo, m_Profile.ideas, limit);
}

void Ideas::AddBestKisses(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit) {
  if (!(m_Profile.ideas & IDEAS_KISS)) return;
  ShotIdea* scratch;
  // Four per candidate: two stun, one follow and one draw, as BulkCommit adds no side variants for
  // this kind.
  if (!ReserveBulk(4, &limit, &scratch)) return;
  BulkPairs(*this, m_Geo, snap, balls, count, kBulkKiss, limit, scratch, m_Array + m_Capacity, m_GroupMask,
            InKitchen(), [&](int32_t a, int32_t b, NextShot* s) { return m_Geo->FindKiss(a, b, s); });
  BulkCommit(*this, kBulkKiss, m_Profile.ideas, limit);
}

void Ideas::AddBestCaromPots(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit) {
  if (!(m_Profile.ideas & IDEAS_CAROM_POT)) return;
  ShotIdea* scratch;
  if (!ReserveBulk(4, &limit, &scratch)) return;
  BulkPairs(*this, m_Geo, snap, balls, count, kBulkCarom, limit, scratch, m_Array + m_Capacity, m_GroupMask,
            InKitchen(), [&](int32_t a, int32_t b, NextShot* s) { return m_Geo->FindCaromPot(a, b, s); });
  BulkCommit(*this, kBulkCarom, m_Profile.ideas, limit);
}
