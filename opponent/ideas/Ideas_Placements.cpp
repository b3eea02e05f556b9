// Cue-ball placements to try with ball in hand.
#include <algorithm>
#include <cmath>

#include "opponent/geometry/GeometryMath.h"
#include "opponent/ideas/Ideas.h"

using geo::Dot;
using geo::Unit;

// Fills the list of cue-ball spots to try, with one entry point each for pool, rotation, 8-ball
// and snooker. Without ball in hand, each adds the cue ball's present spot and returns. Otherwise
// the pocket games mostly set m_PlacementBall and step back from that ball, away from its open
// pockets, while snooker ranks fixed points of the D by the pots they offer. m_PlacementCount is
// shared: callers compare it before and after to learn whether a spot was added. Touching balls
// are 2 apart, and width and length are half extents, so the head string lies at y = -L/2.
PlacementCheckFn IdeasPlacementCheck();
PlacementPointFn IdeasPlacementPoint();

namespace {
const auto& TV() { return Geometry::Tables().table; }
// Degrees from the +x axis, so -90 points down the table towards the kitchen. The first twelve are
// the multiples of 30; the last eight fill in 70 to 85 degrees on both sides of the axis and are
// used with the kitchen flag set.
const double kPlaceAngles[20] = {90,  0,    -90, 180, 60, -60, 120, -120, 30, -30,
                                 150, -150, 70,  -70, 75, -75, 80,  -80,  85, -85};
Vec2 AngleDir(double deg) { return {std::cos(deg * M_PI / 180.0), std::sin(deg * M_PI / 180.0)}; }
bool AnyBallKitchen(int32_t t) { return t == 20 || t == 26 || t == 27 || t == 28; }
// The limit is a squared distance, so centres closer than about 2.24 count as near, slightly more
// than the 2 of touching balls. Ball 0 is skipped because it is the one being placed.
bool NearAnyBall(const Geometry* g, const Vec2& p) {
  for (int32_t i = 1; i < kGeometryBalls; ++i)
    if (g->OnTable(i) && geo::Len2(g->Ball(i) - p) < 5.0) return true;
  return false;
}
}  // namespace

// i must be 0 to 10, as nothing checks it. r is the x and y share of a 45-degree step of length
// W/3: with W = 30 it is about 7.07, which puts the last two points on the same circle about the
// middle of the head string as points 1, 2 and 4.
void Ideas::KitchenPoint(int32_t i, Vec2* out) const {
  const double W = TV().width, L = TV().length, r = 0.707106781 * W / 3.0;
  const Vec2 pts[11] = {{0, -L / 2},         {W / 3, -L / 2},         {-W / 3, -L / 2},
                        {0, -L / 2 - W / 6}, {0, -L / 2 - W / 3},     {W / 6, -L / 2},
                        {-W / 6, -L / 2},    {W / 6, -L / 2 - W / 4}, {-W / 6, -L / 2 - W / 4},
                        {r, -L / 2 - r},     {-r, -L / 2 - r}};
  *out = pts[i];
}

// dir is a unit vector from the ball towards the wanted cue-ball spot, so a shot from there runs
// back along it. The result is true when the list really grew.
bool Ideas::PlaceBehindBall(const GameSnapshot& snap, int32_t ball, const Vec2& dir) {
  const double W = TV().width, L = TV().length;
  const double free = m_Geo->FreeTravelDistance(ball, dir);
  if (free < 2.0) return false;
  double reach;
  const bool kitchen = snap.shotFlags & SNAP_IN_KITCHEN;
  if (!kitchen) {
    reach = std::min(free, 8.0);
  } else {
    // Height of the ball above the head string; negative means that the ball itself lies in the
    // kitchen.
    const double above = m_Geo->Ball(ball).y + L / 2;
    if (AnyBallKitchen(snap.gameType) && above <= 0.0) {
      reach = std::min(free, 8.0);
    } else {
      if (!AnyBallKitchen(snap.gameType) && above < 0.0) return false;
      // A level line does not reach the head string, and dir.y is the divisor below.
      if (dir.y == 0.0) return false;
      // Distance along dir down to the head string: a ball 10 above it with dir.y = -0.5 needs 20.
      // The path must be free that far.
      reach = -above / dir.y;
      if (free < reach) return false;
      // When the string is nearer than 8, the spot moves on to 8, or as far as the path is free,
      // deeper into the kitchen. An upward dir gives a negative reach, ends up here too, and is
      // then rejected by the kitchen test on p.
      if (reach < 8.0) reach = std::min(free, 8.0);
    }
  }
  if (reach < 2.5) return false;
  const Vec2 p = m_Geo->Ball(ball) + dir * reach;
  // 1.05 keeps the ball, whose radius is 1, just clear of the cushions.
  if (std::fabs(p.x) > W - 1.05 || std::fabs(p.y) > L - 1.05 || (kitchen && p.y > -L / 2)) return false;
  const int32_t before = m_PlacementCount;
  AppendPlacement(p);
  return m_PlacementCount > before;
}

namespace {
// Open pockets of a ball, nearest first (equal distances keep pocket order).
int32_t SortedPockets(const Geometry* g, int32_t ball, int32_t* out) {
  double cost[POCKET_COUNT];
  int32_t n = 0;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    // 1000 marks a closed pocket: it sorts behind the open ones and is left out of the count. out
    // still receives all pocket numbers, so callers must stop at the returned count.
    cost[k] = g->PocketOpen(ball, k) ? g->BallPocketDistance(ball, k) : 1000.0;
    out[k] = k;
  }
  std::stable_sort(out, out + POCKET_COUNT, [&](int32_t a, int32_t b) { return cost[a] < cost[b]; });
  for (int32_t k = 0; k < POCKET_COUNT; ++k)
    if (cost[out[k]] < 1000.0) ++n;
  return n;
}
}  // namespace

// Needs m_PlacementBall set by the caller. It first tries the lines opposite the open pockets,
// nearest pocket first, then the fixed angles whether or not the pockets gave a spot.
void Ideas::PlaceAroundBall(const GameSnapshot& snap) {
  const int32_t p = m_PlacementBall;
  const bool kitchen = (snap.shotFlags & SNAP_IN_KITCHEN) && !AnyBallKitchen(snap.gameType);
  const bool inKitchen = snap.shotFlags & SNAP_IN_KITCHEN;
  const int32_t before = m_PlacementCount;
  int32_t order[POCKET_COUNT];
  const int32_t open = SortedPockets(m_Geo, p, order);
  const double c = std::cos(10.0 * M_PI / 180.0), s = std::sin(10.0 * M_PI / 180.0);
  for (int32_t i = 0; i < open; ++i) {
    const Window& w = m_Geo->PocketWindow(p, order[i]);
    // The sum of the window's edges points along its middle; reversed, it leads to where the cue
    // ball must stand for a straight pot. The other two directions are turned 10 degrees to either
    // side for a slight cut.
    const Vec2 d = Unit(w.first + w.second) * -1.0;
    const Vec2 dirs[3] = {d, geo::Turn(d, c, s), geo::Turn(d, c, -s)};
    for (const Vec2& dir : dirs) {
      // Leaving the loop on the straight line drops its two turned neighbours as well.
      if (kitchen && dir.y >= 0.0) break;
      PlaceBehindBall(snap, p, dir);
    }
  }
  const int32_t fixed = inKitchen ? 20 : 12;
  for (int32_t i = 0; i < fixed; ++i) {
    const Vec2 dir = AngleDir(kPlaceAngles[i]);
    if (kitchen && dir.y >= 0.0) continue;
    PlaceBehindBall(snap, p, dir);
  }
  // Last try for the kitchen: aim at points of the head string 1 apart, from the middle to the
  // right and then to the left, and stop at the first one that yields a spot.
  if (inKitchen && m_PlacementCount == before) {
    const double L = TV().length, X = TV().ballMaxX;
    for (int32_t side = 0; side < 2 && m_PlacementCount == before; ++side)
      for (double x = 0.0; (side == 0 ? x < X : x > -X) && m_PlacementCount == before;
           x += side == 0 ? 1.0 : -1.0)
        PlaceBehindBall(snap, p, Unit(Vec2{x, -L / 2} - m_Geo->Ball(p)));
  }
}

void Ideas::PlaceForCombination(const GameSnapshot& snap, int32_t money) {
  const int32_t p = m_PlacementBall;
  if (!m_Geo->OnTable(money) || !m_Geo->OnTable(p) || money == p) return;
  int32_t order[POCKET_COUNT];
  const int32_t open = SortedPockets(m_Geo, money, order);
  for (int32_t i = 0; i < open; ++i) {
    Window aim;
    Vec2 od;
    // The window holds the aims at which the placement ball drives the money ball into this
    // pocket; a nonzero result means there is none. The cue ball goes on the opposite side.
    if (m_Geo->GhostAimWindow(p, money, m_Geo->PocketWindow(money, order[i]), &aim, &od) != 0) continue;
    const Vec2 dir = Unit(aim.first + aim.second) * -1.0;
    if ((snap.shotFlags & SNAP_IN_KITCHEN) && !(dir.y < 0.0)) continue;
    PlaceBehindBall(snap, p, dir);
  }
}

void Ideas::PlacePool(const GameSnapshot& snap) {
  if (!(snap.shotFlags & SNAP_BALL_IN_HAND)) {
    AppendPlacement(m_Geo->Ball(0));
    return;
  }
  const double L = TV().length;
  int32_t cands[kGeometryBalls];
  int32_t n = 0;
  for (int32_t b = 1; b < snap.ballCount && b < kGeometryBalls; ++b) {
    if (!m_Geo->OnTable(b) || !(m_Geo->Ball(b).y > -L / 2)) continue;
    // In game type 14 the 15 is held back and becomes a candidate below when no other ball
    // qualifies.
    if (snap.gameType == 14 && b == 15) continue;
    cands[n++] = b;
  }
  if (snap.gameType == 14 && n == 0 && m_Geo->OnTable(15) && m_Geo->Ball(15).y > -L / 2) cands[n++] = 15;
  // Balls nearest the head string come first, and so do their placements.
  std::stable_sort(cands, cands + n,
                   [&](int32_t a, int32_t b) { return m_Geo->Ball(a).y < m_Geo->Ball(b).y; });
  m_PlacementCount = 0;
  for (int32_t i = 0; i < n; ++i) {
    // 63 has all six pocket bits set, so this ball has no open pocket.
    if (m_Geo->PocketClosedMask(cands[i]) == 63) continue;
    m_PlacementBall = cands[i];
    PlaceAroundBall(snap);
  }
  if (m_PlacementCount == 0) AppendPlacement({0.0, -L / 2});
}

void Ideas::PlaceRotation(const GameSnapshot& snap) {
  m_ComboPlacements = 0;
  if (!(snap.shotFlags & SNAP_BALL_IN_HAND)) {
    AppendPlacement(m_Geo->Ball(0));
    return;
  }
  m_PlacementBall = FindLowestBall(snap);
  const int32_t t = snap.gameType;
  const int32_t money = t == 2 ? 9 : t == 3 ? FindHighestBall(snap) : t == 4 ? 10 : t == 5 ? 6 : 0;
  m_PlacementCount = 0;
  if (m_PlacementBall == 0) return;
  if (money) {
    // Combination spots must go in first: m_ComboPlacements counts them from the front of the
    // list, and PlanRotation uses that count to cut its plan short for them.
    PlaceForCombination(snap, money);
    m_ComboPlacements = m_PlacementCount;
  }
  PlaceAroundBall(snap);
}

void Ideas::PlaceEightBall(const GameSnapshot& snap) {
  if (!(snap.shotFlags & SNAP_BALL_IN_HAND)) {
    AppendPlacement(m_Geo->Ball(0));
    return;
  }
  const int32_t t = snap.gameType;
  const double L = TV().length;
  m_PlacementCount = 0;
  // Bit b stands for ball b: 65278 is 1 to 7 and 9 to 15 for an open table, 254 is 1 to 7 and
  // 0xFE00 is 9 to 15. groupOwner counts players from 1, hence shooter + 1. The 8 is in none of
  // the masks.
  const int32_t mask = snap.groupOwner == 0 ? 65278 : (snap.groupOwner == snap.shooter + 1 ? 254 : 0xFE00);
  if (t == 20) {
    for (int32_t i = 0; i < 11; ++i) {
      Vec2 p;
      KitchenPoint(i, &p);
      if (!NearAnyBall(m_Geo, p)) AppendPlacement(p);
    }
    // Every kitchen point near a ball: the first free point of the head string, from the middle out.
    const double X = TV().ballMaxX;
    for (double x = 0.0; m_PlacementCount == 0 && x < X; x += 1.0)
      for (double sx : {x, -x})
        if (m_PlacementCount == 0 && !NearAnyBall(m_Geo, {sx, -L / 2})) AppendPlacement({sx, -L / 2});
    return;
  }
  int32_t balls[kGeometryBalls];
  int32_t n = 0;
  for (int32_t b = 1; b <= 15; ++b)
    if (m_Geo->OnTable(b) && (mask & (1 << b))) balls[n++] = b;
  if (t >= 26) {
    std::stable_sort(balls, balls + n,
                     [&](int32_t a, int32_t b) { return m_Geo->Ball(a).y < m_Geo->Ball(b).y; });
    for (int32_t i = 0; i < n; ++i) {
      if (m_Geo->PocketClosedMask(balls[i]) == 63) continue;
      m_PlacementBall = balls[i];
      PlaceAroundBall(snap);
    }
    if (m_PlacementCount == 0) AppendPlacement({0.0, -L / 2});
    return;
  }
  int32_t chosen = 0;
  if (n < 2) {
    chosen = 8;
  } else {
    int32_t bestOpen = -1, last = 0;
    for (int32_t i = 0; i < n; ++i) {
      if ((snap.shotFlags & SNAP_IN_KITCHEN) && !(m_Geo->Ball(balls[i]).y > -L / 2)) continue;
      int32_t open = 0;
      for (int32_t k = 0; k < POCKET_COUNT; ++k) open += m_Geo->PocketOpen(balls[i], k) ? 1 : 0;
      last = balls[i];
      // The strict comparison keeps the lowest-numbered ball among equals. If no ball has an open
      // pocket, the last one looked at is used instead.
      if (open > 0 && open > bestOpen) bestOpen = open, chosen = balls[i];
    }
    if (chosen == 0) chosen = last;
  }
  if (chosen && m_Geo->OnTable(chosen)) {
    m_PlacementBall = chosen;
    PlaceAroundBall(snap);
  }
  if (m_PlacementCount == 0) AppendPlacement(m_Geo->Ball(0));
}

// Best (and second) placement among points for potting one of the balls.
bool Ideas::BestSnookerPlacement(const GameSnapshot& snap, const Vec2* pts, int32_t n, const int32_t* balls,
                                 int32_t nb) {
  (void)snap;
  // The cue ball is really moved to each point while ranking, so its position must be restored
  // before returning.
  const Vec2 saved = m_Geo->Ball(0);
  double best = 1000.0, second = 1000.0, hit = 1000.0;
  int32_t bi = -1, si = -1, hi = -1;
  for (int32_t p = 0; p < n; ++p) {
    m_Geo->SetBall(0, pts[p].x, pts[p].y);
    for (int32_t i = 0; i < nb; ++i) {
      const int32_t b = balls[i];
      if (!m_Geo->OnTable(b) || m_Geo->BallDistance(0, b) <= 6.0) continue;
      NextShot s1, s2;
      RankBallPots(b, &s1, &s2);
      for (const NextShot* s : {&s1, &s2}) {
        if (s->pocket < 0) continue;
        if (s->score < best) {
          // The second best must come from another point. Scores 5 at point 0, then 3 and 2 at
          // point 1, leave point 1 best with 2 and point 0 second with 5.
          if (bi != p) second = best, si = bi;
          best = s->score, bi = p;
        } else if (s->score < second && p != bi) {
          second = s->score, si = p;
        }
      }
      Window w;
      // The smaller the dot product of the window's edges, the wider the angle at which the ball
      // can be hit. This point is the fallback when nothing can be potted.
      if (m_Geo->GetHitLimits(0, b, &w) == 0 && Dot(w.first, w.second) < hit)
        hit = Dot(w.first, w.second), hi = p;
    }
  }
  m_Geo->SetBall(0, saved.x, saved.y);
  m_PlacementCount = 0;
  if (bi >= 0) {
    AppendPlacement(pts[bi]);
    if (si >= 0) AppendPlacement(pts[si]);
  } else if (hi >= 0) {
    AppendPlacement(pts[hi]);
  } else {
    for (int32_t p = 0; p < n; ++p) AppendPlacement(pts[p]);
  }
  return bi >= 0;
}

void Ideas::PlaceSnooker(const GameSnapshot& snap) {
  if (!(snap.shotFlags & SNAP_BALL_IN_HAND)) {
    AppendPlacement(m_Geo->Ball(0));
    return;
  }
  Vec2 kept[kSnookerDPoints];
  int32_t n = 0;
  const PlacementCheckFn check = IdeasPlacementCheck();
  for (const Vec2& p : g_SnookerDPoints) {
    if (NearAnyBall(m_Geo, p)) continue;
    if (check && check(p) != 0) continue;
    kept[n++] = p;
  }
  int32_t balls[21];
  int32_t nb = 0;
  if (snap.shotFlags & SNAP_COLOUR_ON) {
    for (int32_t b = 1; b <= 6 && nb == 0; ++b)
      if (m_Geo->OnTable(b)) balls[nb++] = b;
  } else if (!(snap.shotFlags & SNAP_COLOURS_ONLY)) {
    // Reds already off the table are listed too; BestSnookerPlacement skips them.
    for (int32_t b = 7; b <= 21; ++b) balls[nb++] = b;
  }
  m_PlacementCount = 0;
  if (n > 0) {
    if (nb > 0)
      BestSnookerPlacement(snap, kept, n, balls, nb);
    else
      AppendPlacement(kept[0]);
    return;
  }
  const PlacementPointFn point = IdeasPlacementPoint();
  Vec2 p{0.0, 0.0};
  if (point && point(&p) == 0) {
    AppendPlacement(p);
    return;
  }
  // n is 0 here, so kept is filled afresh, this time without asking the placement check.
  for (const Vec2& q : g_SnookerDPoints)
    if (!NearAnyBall(m_Geo, q)) kept[n++] = q;
  for (int32_t b = 1; b <= 6; ++b) balls[b - 1] = b;
  // With no pot of a colour from any point, the first free point of the D.
  if (n == 0 || !BestSnookerPlacement(snap, kept, n, balls, 6)) {
    m_PlacementCount = 0;
    AppendPlacement(n > 0 ? kept[0] : g_SnookerDPoints[0]);
  }
}
