/*
 * Collects shot ideas in a fixed array, ranks pots in a short candidate list and picks the plan
 * that runs for a game type. EnumerateIdeas copies the idea mask, keeps a pointer to the snapshot
 * and hands one stage to the plan; the helpers give the plans their ball lists, cluster codes and
 * ranked pockets. Pocket windows must already be computed in the Geometry, because the group
 * choice and the cluster codes read them. Cluster codes, ball classes, group preference and
 * placement callbacks are shared by all Ideas objects, while the lists belong to each object.
 */
#include "opponent/ideas/Ideas.h"

#include <cmath>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "opponent/geometry/GeometryMath.h"

using geo::Dot;
using geo::Len2;
using geo::Unit;

Vec2 g_SnookerDPoints[kSnookerDPoints]{};

namespace {
// Module tables: written by context 0's enumeration, read by every evaluation.
int8_t s_ClusterCodes[kGeometryBalls];
uint16_t s_BallClasses[kGeometryBalls];
int32_t s_SpotRegionCount = 0;
// Above 1 the stripes look easier, below 1 the solids; 0 also stands for a group that is already
// settled.
double s_GroupPreference = 0.0;
PlacementCheckFn s_PlacementCheck = nullptr;
PlacementPointFn s_PlacementPoint = nullptr;

constexpr int kLogKind = 2;

// Cluster codes, plan choice and placements all ask this, so a type added here changes all three.
bool IsEightBallGame(int32_t t) {
  return t == 18 || t == 19 || t == 20 || t == 21 || t == 26 || t == 27 || t == 28;
}
}  // namespace

// The index is not checked; it must lie from 0 to kGeometryBalls - 1.
int8_t Ideas::GetClusterCode(int32_t ball) { return s_ClusterCodes[ball]; }
uint16_t Ideas::GetBallClass(int32_t ball) { return s_BallClasses[ball]; }
int32_t Ideas::GetSpotRegionCount() { return s_SpotRegionCount; }
double Ideas::GetGroupPreference() { return s_GroupPreference; }
void Ideas::SetPlacementCallbacks(PlacementCheckFn check, PlacementPointFn point) {
  s_PlacementCheck = check;
  s_PlacementPoint = point;
}
PlacementCheckFn IdeasPlacementCheck() { return s_PlacementCheck; }
PlacementPointFn IdeasPlacementPoint() { return s_PlacementPoint; }

// The geometry is borrowed and must outlive this object. One slot always serves as the working
// slot, so a capacity of n keeps n - 1 ideas.
Ideas::Ideas(Geometry* geometry, int32_t capacity)
    : m_Capacity(capacity < 1 ? 1 : capacity), m_Geo(geometry) {
  m_Array = new ShotIdea[m_Capacity];
  m_Current = m_Array;
}

Ideas::~Ideas() { delete[] m_Array; }

// The slots are not wiped: the working slot still holds the fields of an earlier idea until a
// generator overwrites them.
void Ideas::ClearIdeas() {
  m_Current = m_Array;
  m_Count = 0;
}

// Keeps the working idea and copies it into the next slot, so a run of similar ideas needs to set
// only the fields that change. When the array is full the call does nothing and the next idea
// overwrites the same slot. With capacity 4, slots 0 to 2 are kept and slot 3 stays the working
// slot.
void Ideas::CommitIdea() {
  if (m_Count >= m_Capacity - 1) return;
  m_Array[m_Count + 1] = *m_Current;
  ++m_Count;
  m_Current = m_Array + m_Count;
}

// Advances without the copy; the new working slot holds whatever was last stored there.
void Ideas::CommitIdeaAsIs() {
  if (m_Count >= m_Capacity - 1) return;
  ++m_Count;
  m_Current = m_Array + m_Count;
}

// Writes over the working slot, so fields set through Current() but not yet committed are lost.
void Ideas::AddIdea(const ShotIdea& idea) {
  if (m_Count >= m_Capacity - 1) return;
  m_Array[m_Count] = idea;
  CommitIdeaAsIs();
}

// ---- best candidates

void Ideas::ClearCandidates() {
  for (auto& c : m_Candidates) c = CandidateEntry{};
  m_CandidateCount = 0;
}

// Drops entries from the end, where the higher costs and the disfavoured balls gather. It never
// lengthens the list, and a negative n empties it.
void Ideas::TruncateCandidates(int32_t n) {
  if (m_CandidateCount > n) m_CandidateCount = n < 0 ? 0 : n;
}

// Inserts by rising cost. A full list refuses the entry even if it is cheaper than those present.
void Ideas::InsertCandidate(const CandidateEntry& e) {
  if (m_CandidateCount >= kIdeaCandidates) {
    geLogPrintf(g_MessageLogger, kLogKind, 0, "BPC array exceeded");
    return;
  }
  // A filter of 63 lets everything through, even an entry without a pocket. A narrower one needs a
  // real pocket: 5 admits pockets 0 and 2. The range is tested first because a shift by a negative
  // number is undefined.
  if (m_PocketFilter != 63 && (e.pocket < 0 || e.pocket > 5 || !(m_PocketFilter & (1u << e.pocket)))) return;
  int32_t at = m_CandidateCount;
  // Equal costs keep their order of arrival. With costs 0.1, 0.4 and 0.4, a new 0.4 goes last and
  // a new 0.3 goes to index 1.
  for (int32_t i = 0; i < m_CandidateCount; ++i)
    if (m_Candidates[i].cost > e.cost) {
      at = i;
      break;
    }
  // Moves from the end downwards so that no entry is overwritten before it has been copied.
  for (int32_t i = m_CandidateCount; i > at; --i) m_Candidates[i] = m_Candidates[i - 1];
  m_Candidates[at] = e;
  ++m_CandidateCount;
}

void Ideas::InsertEightBallCandidate(const CandidateEntry& e, bool openTable) {
  // On an open table a ball of the harder group is appended behind the entries present, whatever
  // its cost. The 8 is never disfavoured, nor is any ball at a preference of exactly 1.
  const bool disfavoured =
      openTable && ((s_GroupPreference > 1.0 && e.ball < 8) || (s_GroupPreference < 1.0 && e.ball > 8));
  if (!disfavoured) return InsertCandidate(e);
  if (m_CandidateCount >= kIdeaCandidates) {
    geLogPrintf(g_MessageLogger, kLogKind, 0, "BPC array exceeded");
    return;
  }
  if (m_PocketFilter != 63 && (e.pocket < 0 || e.pocket > 5 || !(m_PocketFilter & (1u << e.pocket)))) return;
  m_Candidates[m_CandidateCount++] = e;
}

// ---- table facts

bool Ideas::OnTable(int32_t ball) const {
  // Ball lists store a restricted ball as a negative number, so the sign is dropped before the
  // lookup.
  if (ball < 0) ball = -ball;
  return ball < kGeometryBalls && m_Geo->OnTable(ball);
}

bool Ideas::InKitchen() const { return m_Snap && (m_Snap->shotFlags & SNAP_IN_KITCHEN); }

bool Ideas::KitchenAnyBallGame() const {
  const int32_t t = m_Snap ? m_Snap->gameType : 0;
  return t == 20 || t == 26 || t == 27 || t == 28;
}

bool Ideas::AboveHeadString(int32_t ball) const {
  if (ball < 0) ball = -ball;
  // The head end has negative z. With a length of 50 the line is at -25; a ball at -20 passes and
  // one exactly on the line does not.
  return m_Geo->Ball(ball).y > -0.5 * Geometry::Tables().table.length;
}

bool Ideas::KitchenRestricted(int32_t ball) const {
  return InKitchen() && !KitchenAnyBallGame() && !AboveHeadString(ball);
}

bool Ideas::Touching(int32_t ball) const {
  if (ball < 0) ball = -ball;
  // Ball 0 is ruled out first, since its bit number would be -1.
  return ball > 0 && (m_TouchingBalls & (1u << (ball - 1)));
}

int32_t Ideas::FindLowestBall(const GameSnapshot& snap) const {
  for (int32_t i = 1; i < snap.ballCount && i < kGeometryBalls; ++i)
    if (m_Geo->OnTable(i)) return i;
  return 0;
}

// Falls back to 1 when no ball is found, whereas FindLowestBall falls back to 0.
int32_t Ideas::FindHighestBall(const GameSnapshot& snap) const {
  for (int32_t i = (snap.ballCount < kGeometryBalls ? snap.ballCount : kGeometryBalls) - 1; i >= 1; --i)
    if (m_Geo->OnTable(i)) return i;
  return 1;
}

// Returns 1 when the second pocket is nearly as good as the best one; lower scores are better.
// With a best score of 0.2, a second of 0.5 counts (0.5 > 0.4) and one of 0.7 does not (0.3). Both
// outputs are reset first, so a pocket of -1 means none was found.
int32_t Ideas::RankBallPots(int32_t ball, NextShot* best, NextShot* second) {
  *best = NextShot{};
  *second = NextShot{};
  if (ball <= 0 || !m_Geo->OnTable(ball)) return 0;
  m_Geo->BestPocketsForBall(ball, best, second);
  if (best->pocket < 0) return 0;
  if (second->pocket < 0) return 0;
  return (1.0 - second->score) > 0.5 * (1.0 - best->score) ? 1 : 0;
}

// ---- cluster codes and classes

void Ideas::ComputeClusterCodes(const GameSnapshot& snap, int32_t excluded, int8_t* codes) {
  const int32_t t = snap.gameType;
  const int32_t n = snap.ballCount < kGeometryBalls ? snap.ballCount : kGeometryBalls;
  const bool eight = IsEightBallGame(t);
  const bool basicExcl = (t >= 2 && t <= 6) || (t == 15 && (snap.shotFlags & SNAP_COLOUR_ON));
  const bool plain =
      !basicExcl && (t == 1 || t == 8 || t == 9 || t == 10 || t == 12 || t == 13 || t == 14 || t == 15);
  if (!eight && !basicExcl && !plain) return;
  if (!basicExcl) excluded = -1;
  auto inGroup = [&](int32_t b) { return b < 32 && (m_GroupMask & (1 << b)); };
  for (int32_t i = 1; i < n; ++i) {
    codes[i] = 0;
  }
  for (int32_t i = 1; i < n; ++i) {
    if (!m_Geo->OnTable(i) || i == excluded) continue;
    if (eight && !inGroup(i)) continue;
    int32_t code;
    const double cushion = m_Geo->NearestCushion(i, &code);
    bool partner = false;
    for (int32_t j = 1; j < n; ++j) {
      if (j == i || !m_Geo->OnTable(j) || j == excluded) continue;
      if (m_Geo->BallDistance(i, j) >= 4.0) continue;
      // Centres closer than 4 make a pair. A ball with two partners gives 1 to the first and 2 to
      // the second, and ends with 2 itself; within 3 of a cushion the first pair already gives 2.
      const int8_t value = (partner || cushion < 3.0) ? 2 : 1;
      partner = true;
      // A code is never lowered: a ball already found in a cluster of two keeps its 2
      // when a later scan pairs it again.
      auto raise = [&](int32_t b, int8_t v) {
        if (codes[b] < v) codes[b] = v;
      };
      // A ball of the other group is marked only when the value is 2, and then just with 1.
      raise(i, value);
      if (!eight || inGroup(j))
        raise(j, value);
      else if (value == 2)
        raise(j, 1);
    }
  }
  // A clustered ball with all six pockets closed goes up by one, so the highest code is 3.
  if (plain)
    for (int32_t i = 1; i < n; ++i)
      if (codes[i] != 0 && m_Geo->PocketClosedMask(i) == 63) ++codes[i];
}

// Sets one zone bit by z (2, 8, 4, 1 from head to foot), plus 0x20 inside a spot region and either
// 0x40 or 0x10 near the cushions. Returns the number of object balls on the table.
int32_t Ideas::ClassifyBalls(const GameSnapshot& snap, uint16_t* classes, int32_t* spotRegionCount) const {
  const auto& tv = Geometry::Tables().table;
  const double W = tv.width, L = tv.length;
  const int32_t n = snap.ballCount < kGeometryBalls ? snap.ballCount : kGeometryBalls;
  int32_t onTable = 0;
  *spotRegionCount = 0;
  for (int32_t i = 1; i < n; ++i) {
    classes[i] = 0;
    if (!m_Geo->OnTable(i)) continue;
    ++onTable;
    const Vec2 p = m_Geo->Ball(i);
    uint16_t c;
    if (p.y > 0.75 * L)
      c = 1;
    else if (p.y > 0.5 * tv.ballMaxZ)
      c = 4;
    else if (p.y > -0.5 * L)
      c = 8;
    else
      c = 2;
    if (PointInPolygon(p, m_Geo->GetRegionRightOfSpot(), 4) ||
        PointInPolygon(p, m_Geo->GetRegionLeftOfSpot(), 4) ||
        PointInPolygon(p, m_Geo->GetRegionBehindSpot(), 4)) {
      c |= 0x20;
      ++*spotRegionCount;
    }
    // The corner test comes first, so a corner ball never gets 0x10. With W = 25 and L = 50, a
    // ball at (20, 45) gets 0x40 and one at (23, 0) gets 0x10.
    if (std::fabs(p.x) > W - 8.0 && std::fabs(p.y) > L - 8.0)
      c |= 0x40;
    else if (std::fabs(p.x) > W - 3.0 || std::fabs(p.y) > L - 3.0)
      c |= 0x10;
    classes[i] = c;
  }
  return onTable;
}

// ---- ball lists

void Ideas::BuildBallList(const GameSnapshot& snap, const int32_t* balls, int32_t n, bool touchTest) {
  m_ListCount = 0;
  for (int32_t i = 0; i < n && m_ListCount < kGeometryBalls; ++i) {
    const int32_t b = balls[i];
    // Negative input is dropped, so a list that already carries signs loses its restricted balls
    // here.
    if (b <= 0 || b >= kGeometryBalls || !m_Geo->OnTable(b)) continue;
    if (touchTest && (snap.shotFlags & SNAP_TOUCHING) && Touching(b)) continue;
    m_List[m_ListCount++] = KitchenRestricted(b) ? -b : b;
  }
}

void Ideas::ChooseEightBallGroup(const GameSnapshot& snap) {
  s_GroupPreference = 0.0;
  if (snap.groupOwner != 0 && !(m_SearchMode & SEARCH_OPEN_TABLE)) {
    // 254 is bits 1 to 7 and 0xFE00 is bits 9 to 15; 65278, set below for an open table, is both
    // without the 8.
    m_GroupMask = (snap.groupOwner == snap.shooter + 1) ? 254 : 0xFE00;
    return;
  }
  double solids = 0.0, stripes = 0.0;
  for (int32_t b = 1; b <= 15; ++b) {
    if (b == 8 || !m_Geo->OnTable(b)) continue;
    for (int32_t k = 0; k < POCKET_COUNT; ++k) {
      if (!m_Geo->PocketOpen(b, k)) continue;
      // One minus the cosine of the opening: a window of 60 degrees adds 0.5, one of 10 degrees
      // only about 0.015, so a few wide windows outweigh many narrow ones.
      const Window& w = m_Geo->PocketWindow(b, k);
      (b < 8 ? solids : stripes) += 1.0 - Dot(w.first, w.second);
    }
  }
  // Solids with no window at all: the stripes are far easier, by a large finite value.
  double pref = solids > 0.0 ? stripes / solids : (stripes > 0.0 ? 1.0e6 : 1.0);
  // Pushes the ratio away from 1, so that 1.5 becomes 3 and 0.5 becomes 0.25.
  if (pref > 1.0)
    pref *= 2.0;
  else if (pref < 1.0)
    pref *= 0.5;
  s_GroupPreference = pref;
  m_GroupMask = 65278;
}

void Ideas::ApplyClusterPreference(const GameSnapshot& snap, const int8_t* codes) {
  if (m_GroupMask != 65278 || s_GroupPreference == 0.0) return;
  (void)snap;
  int32_t solids = 0, stripes = 0;
  for (int32_t b = 1; b <= 7; ++b) solids += codes[b];
  for (int32_t b = 9; b <= 15; ++b) stripes += codes[b];
  // Clusters among the solids raise the value towards the stripes, and the reverse. Code sums of 3
  // and 1 multiply it by 4 / 2 = 2. The added ones prevent a division by zero.
  s_GroupPreference *= (1.0 + solids) / (1.0 + stripes);
}

void Ideas::BuildEightBallList(const GameSnapshot& snap, int32_t* list, int32_t* count, bool touchTest) {
  // The order matters: the cluster codes read the group mask chosen here, and the preference is
  // then scaled by those codes.
  ChooseEightBallGroup(snap);
  ComputeClusterCodes(snap, -1, s_ClusterCodes);
  ApplyClusterPreference(snap, s_ClusterCodes);
  ClearCandidates();
  *count = 0;
  m_GroupBallPresent = false;
  const int32_t n = snap.ballCount < kGeometryBalls ? snap.ballCount : kGeometryBalls;
  for (int32_t b = 1; b < n; ++b) {
    if (!m_Geo->OnTable(b) || b >= 32 || !(m_GroupMask & (1 << b))) continue;
    // Set before the touching test, so a group whose remaining balls all touch the cue ball gives
    // an empty list and not the 8.
    m_GroupBallPresent = true;
    if (touchTest && (snap.shotFlags & SNAP_TOUCHING) && Touching(b)) continue;
    list[(*count)++] = KitchenRestricted(b) ? -b : b;
  }
  if (!m_GroupBallPresent) {
    *count = 1;
    list[0] = KitchenRestricted(8) ? -8 : 8;
  }
}

void Ideas::RestrictEightBallPockets(const GameSnapshot& snap) {
  const uint8_t allowed = static_cast<uint8_t>(snap.allowedPockets & 63);
  m_Geo->SetPocketClosedMask(8, static_cast<uint8_t>(63 & ~allowed));
  m_PocketFilter = allowed;
}

void Ideas::BuildEightBallCandidates(const GameSnapshot& snap, int32_t* list, int32_t* count) {
  BuildEightBallList(snap, list, count, true);
  const bool eightAlone = *count == 1 && (list[0] == 8 || list[0] == -8);
  // Must come before the ranking loop, because the insertions below read the pocket filter it
  // sets.
  if (eightAlone) RestrictEightBallPockets(snap);
  const bool inHand = snap.shotFlags & (SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN);
  const bool open = m_GroupMask == 65278;
  for (int32_t i = 0; i < *count; ++i) {
    // Restricted balls are negative and get no pot candidates. Other balls give up to two, or only
    // their best with ball in hand.
    if (list[i] <= 0) continue;
    NextShot best, second;
    RankBallPots(list[i], &best, &second);
    if (best.pocket >= 0) InsertEightBallCandidate({best.score, best.pocket, list[i], 0, nullptr}, open);
    if (!inHand && second.pocket >= 0)
      InsertEightBallCandidate({second.score, second.pocket, list[i], 0, nullptr}, open);
  }
  if (inHand) TruncateCandidates(4);
}

// ---- entry points

int32_t Ideas::EnumerateIdeas(const OpponentProfile& profile, const GameSnapshot& snap, int32_t* stage,
                              int32_t searchMode) {
  // Only the mask is read by the generators; the texts of the profile stay where they are.
  m_Profile.ideas = profile.ideas;
  m_Snap = &snap;
  m_SearchMode = searchMode;
  m_PocketFilter = 63;
  const uint32_t saved = m_Profile.ideas;
  const int32_t t = snap.gameType;
  // With ball in hand the strong spins, stun draws, jumps, massés and kicks through a ball are
  // masked out; type 15 also loses the kick pots. The saved mask is put back at the end.
  if (snap.shotFlags & (SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN))
    m_Profile.ideas &= ~(t == 15 ? 0x7F50u : 0x7D54u);
  int32_t report = 0;
  const int32_t before = *stage;
  if (*stage == -1) {
    // Past the end of every plan.
  } else if (t == 1 || t == 10 || t == 13) {
    report = PlanCallPocket(snap, stage);
  } else if (t >= 2 && t <= 6) {
    report = PlanRotation(snap, stage);
  } else if (t == 8) {
    report = PlanBankPool(snap, stage);
  } else if (t == 9) {
    report = PlanFifteenBall(snap, stage);
  } else if (t == 12) {
    report = PlanHonolulu(snap, stage);
  } else if (t == 14) {
    report = PlanCribbage(snap, stage);
  } else if (t == 15) {
    report = PlanSnooker(snap, stage);
  } else if (t == 16 || t == 17 || t == 23 || t == 24 || t == 25) {
    report = PlanCarom(snap, stage);
  } else if (IsEightBallGame(t)) {
    report = PlanEightBall(snap, stage);
  } else if (t == 0) {
    report = PlanPractice(snap, stage);
  } else if (t == 7) {
    report = PlanOnePocket(snap, stage);
  } else if (t == 11) {
    report = PlanCowboy(snap, stage);
  } else if (t == 22) {
    report = PlanEnglish(snap, stage);
  } else {
    report = PlanPlainHits(snap, stage);
  }
  // A stage the plan does not know ends it, for every caller.
  if (*stage == before) *stage = -1;
  m_Profile.ideas = saved;
  return report;
}

// Points beyond kIdeaPlacements are dropped without a message.
void Ideas::AppendPlacement(const Vec2& p) {
  if (m_PlacementCount >= kIdeaPlacements) return;
  m_Placements[m_PlacementCount++] = p;
}

// Game types without a builder, such as the carom types 16 and 17, end with the cue ball's own
// position. The search mode and pocket filter are not reset here and keep their last values.
int32_t Ideas::BuildPlacements(const OpponentProfile& profile, const GameSnapshot& snap) {
  m_Profile.ideas = profile.ideas;
  m_Snap = &snap;
  const int32_t t = snap.gameType;
  m_PlacementCount = 0;
  if (t == 1 || t == 8 || t == 9 || t == 10 || t == 12 || t == 13 || t == 14 || t == 0 || t == 7 || t == 11)
    PlacePool(snap);
  else if (t >= 2 && t <= 6)
    PlaceRotation(snap);
  else if (t == 15 || t == 22)
    PlaceSnooker(snap);
  else if (IsEightBallGame(t))
    PlaceEightBall(snap);
  // Never an empty list: the cue ball where it stands.
  if (m_PlacementCount == 0) AppendPlacement(m_Geo->Ball(0));
  return m_PlacementCount;
}

// Module tables of the plans (Ideas_Plans.cpp).
int8_t* IdeasClusterCodes() { return s_ClusterCodes; }
// This and its neighbours give writable access to tables shared by all contexts, so a write is
// seen by every reader.
uint16_t* IdeasBallClasses() { return s_BallClasses; }
int32_t* IdeasSpotRegionCount() { return &s_SpotRegionCount; }
