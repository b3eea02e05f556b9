/*
 * Judges by plane geometry whether the cue ball can see the balls on, and where in the D it could
 * stand to see one. The sight queries load positions and flags into a Work of their own, mark the
 * balls on, choose a mode, then aim at the balls on in turn and collect the lines that obstacles
 * block. With ball in hand in the D, a search over constructed points replaces the cue ball's
 * position. Distances take a ball's radius as 1, so centres 2 apart touch and squared distances
 * are compared with 4.
 */
#include "match/rules/SnookerSight.h"

#include <cmath>
#include <initializer_list>

#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/GeometryLink.h"
#include "match/rules/GameRules.h"

namespace SnookerSight {

namespace {

constexpr double kTiny = 1e-30;
// Points built on the arc or the baulk line can miss it by a rounding error; this slack keeps InD
// from refusing them.
constexpr double kInDSlack = 1e-9;
// Size of the per-ball arrays. Load cuts the game's ball count to it, so loops bounded by
// ballCount stay inside them.
constexpr int32_t kBalls = 23;

struct Vec {
  double x, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.z + b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.z * b.z; }
// A vector too short to have a direction gives the unit vector along z instead of a division by
// zero.
Vec Normalise(Vec v) {
  const double l = std::sqrt(Dot(v, v));
  return l < kTiny ? Vec{0.0, 1.0} : Vec{v.x / l, v.z / l};
}
// Takes the sine and cosine rather than the angle: s = 1, c = 0 turns (1, 0) into (0, 1).
Vec Rotate(Vec v, double s, double c) { return {v.x * c - v.z * s, v.x * s + v.z * c}; }

struct Line {
  Vec p, u;  // a point and a unit direction
};

// The work area of one call: positions, flags, balls on, and the sight line
// being tested.
struct Work {
  Vec pos[kBalls]{};
  bool onTable[kBalls]{};
  int32_t ballCount = 0;
  int32_t gameType = 0;
  uint32_t flags = 0;
  BallsOn on;
  // One blocked edge is enough to hide a ball; with both modes off, both edges must be blocked.
  bool oneEdge = false;
  // Tests the centre line alone, and wins over oneEdge in TestBlocker.
  bool fullBall = false;
  // The sight line from the test position to the target.
  Vec cue{};
  // Unit directions along which the cue ball just grazes either side of the target. They keep the
  // previous target's values while touching is set.
  Vec tangent[2]{};
  Vec centre{};
  double tangentLength = 0.0;
  bool touching = false;  // the test position touches the target
  int32_t from[2] = {-1, -1};
};

// Takes positions and flags from the same moment, the start of the shot or now. Balls off the
// table get a position too, so onTable must be checked before one is used.
void Load(Work& w, bool atShotStart) {
  const Game& g = *g_Game;
  const BallDisplayState* states = atShotStart ? g.h_UndoBallStates : g_BallStates;
  w.ballCount = g.h_BallCount < 0 ? 0 : (g.h_BallCount > kBalls ? kBalls : g.h_BallCount);
  for (int32_t b = 0; b < w.ballCount; ++b) {
    w.pos[b] = {states[b].d_loc[0], states[b].d_loc[2]};
    w.onTable[b] = states[b].d_status != BALL_OFF_TABLE;
  }
  w.gameType = g.h_GameType;
  w.flags = atShotStart ? g.h_ShotFlags : g.h_Flags;
  w.cue = w.pos[0];
}

// Answers 0 for none, which cannot be mistaken for an object ball because 0 is the cue ball.
int32_t LowestOnTable(const Work& w) {
  for (int32_t b = 1; b < w.ballCount; ++b)
    if (w.onTable[b]) return b;
  return 0;
}

// Gives each ball a state: 0 not on the table, 1 on the table but not on, 2 a ball on. A game type
// not listed gets no ball on, which the hidden tests answer with false. The called ball, group
// owner and shooter are read from the live game even when Work holds the start of the shot.
void MarkOn(Work& w) {
  const Game& g = *g_Game;
  for (int32_t b = 1; b < kBalls; ++b) w.on.state[b] = (b < w.ballCount && w.onTable[b]) ? 1 : 0;
  // Raises only balls that are on the table, so a pocketed ball never becomes a ball on.
  auto set = [&](int32_t from, int32_t to, uint8_t state) {
    for (int32_t b = from; b <= to && b < w.ballCount; ++b)
      if (w.on.state[b] != 0) w.on.state[b] = state;
  };
  switch (w.gameType) {
    case GT_SNOOKER:
      if (w.flags & 0x10) {
        const int32_t low = LowestOnTable(w);
        if (low > 0) w.on.state[low] = 2;
        break;
      }
      if (w.flags & 0x8)
        set(1, 6, 2);
      else
        set(7, 21, 2);
      // The field serves as a ball number here and indexes state, hence the range check first.
      // That ball is on in addition to the range set above.
      if ((w.flags & 0x100) && g.h_CalledPocket > 0 && g.h_CalledPocket < kBalls &&
          w.on.state[g.h_CalledPocket] != 0)
        w.on.state[g.h_CalledPocket] = 2;
      break;
    case GT_PUB_OLD_2:
    case GT_PUB_OLD_1:
    case GT_PUB_WORLD:
    case GT_BLACK_BALL: {
      if (g.h_GroupOwner == 0) {
        set(1, 15, 2);
        break;
      }
      // The owner is stored as side + 1, with 0 for no owner yet. If side 0 shoots and the owner
      // is 1 its balls are 1 to 7; if the owner is 2 they are 9 to 15. Ball 8 becomes the ball on
      // once none of them is left.
      const bool low = g.h_GroupOwner == g.SideOf(g.h_Shooter) + 1;
      const int32_t a = low ? 1 : 9, z = low ? 7 : 15;
      bool left = false;
      for (int32_t b = a; b <= z && b < w.ballCount; ++b) left = left || w.onTable[b];
      if (left)
        set(a, z, 2);
      else if (w.on.state[8] != 0)
        w.on.state[8] = 2;
      break;
    }
    case GT_NINE_BALL:
    case GT_TEN_BALL: {
      const int32_t low = LowestOnTable(w);
      if (low > 0) w.on.state[low] = 2;
      break;
    }
    default:
      break;
  }
}

// Aims from one point at one target. A cue-ball centre on a tangent passes exactly 2 from the
// target's centre, so the half angle has sine 2 / D: at D = 4 the tangents lie 30 degrees either
// side and are sqrt(12), about 3.46, long. Must run before TestBlocker for each new pair.
void SetTangents(Work& w, Vec from, Vec target) {
  w.cue = from;
  const Vec d = target - from;
  const double D2 = Dot(d, d);
  // At 2 or less there is no tangent and 2 / D would reach or pass 1, so the rest is skipped.
  w.touching = D2 <= 4.0;
  if (w.touching) return;
  const double D = std::sqrt(D2);
  const double s = 2.0 / D, c = std::sqrt(1.0 - s * s);
  w.tangent[0] = Normalise(Rotate(d, s, c));
  w.tangent[1] = Normalise(Rotate(d, -s, c));
  w.tangentLength = std::sqrt(D2 - 4.0);
  w.centre = Normalise(d);
}

// Bit 1 and bit 2: the ball blocks the first or second tangent line; 4 in the
// full-ball mode: it blocks the centre line.
int32_t TestBlocker(const Work& w, int32_t ball) {
  // Nothing fits between touching balls, and the tangents are not set in this case.
  if (w.touching) return 0;
  const Vec v = w.pos[ball] - w.cue;
  const double vv = Dot(v, v);
  // The moving cue ball meets the obstacle sqrt(4 - off2) before the point level with it, and
  // blocks if that comes before reach. With reach 3.46 and the obstacle dead on the line, one 5
  // away is met at 3 and blocks; one 6 away is met at 4 and does not. Obstacles behind the start
  // are ignored.
  auto blocks = [&](Vec u, double reach) {
    const double along = Dot(v, u);
    if (along < 0.0) return false;
    const double off2 = vv - along * along;
    return off2 < 4.0 && along < reach + std::sqrt(4.0 - off2);
  };
  if (w.fullBall) return blocks(w.centre, w.tangentLength) ? 4 : 0;
  int32_t bits = 0;
  if (blocks(w.tangent[0], w.tangentLength)) bits |= 1;
  if (blocks(w.tangent[1], w.tangentLength)) bits |= 2;
  return bits;
}

// The bits are gathered over all obstacles, so two balls blocking one edge each hide the target
// together.
bool Hidden(const Work& w, int32_t bits) { return (w.oneEdge || w.fullBall) ? bits != 0 : bits == 3; }

// A ball on has state 2 and therefore never counts as an obstacle to another.
bool IsObstacle(const Work& w, int32_t b) { return b < w.ballCount && w.on.state[b] == 1; }

// The obstacles that can hide a ball on from the cue ball.
void ObstacleRange(const Work& w, int32_t* from, int32_t* to) {
  if (w.gameType == GT_SNOOKER) {
    if (w.flags & 0x8) {
      *from = 7;
      *to = 21;
    } else {
      *from = 1;
      *to = 6;
    }
  } else {
    *from = 1;
    *to = 15;
  }
}

// One ball on in sight settles it as false, and so does having no ball on at all.
bool AreAllBallsOnHidden(Work& w) {
  int32_t lo, hi, count = 0;
  ObstacleRange(w, &lo, &hi);
  const Vec cue = w.pos[0];
  for (int32_t t = 1; t < w.ballCount; ++t) {
    if (w.on.state[t] != 2) continue;
    ++count;
    SetTangents(w, cue, w.pos[t]);
    int32_t bits = 0;
    for (int32_t b = lo; b <= hi; ++b)
      if (b != t && IsObstacle(w, b)) bits |= TestBlocker(w, b);
    if (!Hidden(w, bits)) return false;
  }
  return count > 0;
}

// ---- the D

struct DArea {
  bool exists;
  double baulk, radius;
};

DArea GetD() {
  const double r = DRadius();
  return {r > 0.0, BaulkLineZ(), r};
}

// The D is the half disc on the low-z side of the baulk line, centred on x = 0.
bool InD(const DArea& d, Vec p) {
  if (!d.exists || p.z > d.baulk + kInDSlack) return false;
  return p.x * p.x + (p.z - d.baulk) * (p.z - d.baulk) <= d.radius * d.radius + kInDSlack;
}

// Intersections of a line with a circle; answers how many (0-2).
int32_t LineCircle(const Line& l, Vec c, double r, Vec out[2]) {
  const Vec f = l.p - c;
  const double b = Dot(f, l.u), cc = Dot(f, f) - r * r;
  const double disc = b * b - cc;
  if (disc < 0.0) return 0;
  const double s = std::sqrt(disc);
  out[0] = l.p + (-b - s) * l.u;
  out[1] = l.p + (-b + s) * l.u;
  return s == 0.0 ? 1 : 2;
}

int32_t CircleCircle(Vec a, double ra, Vec b, double rb, Vec out[2]) {
  const Vec d = b - a;
  const double L = std::sqrt(Dot(d, d));
  if (L < kTiny || L > ra + rb || L < std::fabs(ra - rb)) return 0;
  // x runs from a along the line of centres to the chord, and h is half the chord. Radii 2 and 2
  // with centres 2 apart give x = 1 and h = sqrt(3).
  const double x = (L * L + ra * ra - rb * rb) / (2.0 * L);
  const double h2 = ra * ra - x * x;
  const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
  const Vec e = (1.0 / L) * d, n = {-e.z, e.x};
  const Vec m = a + x * e;
  out[0] = m + h * n;
  out[1] = m + (-h) * n;
  return h == 0.0 ? 1 : 2;
}

// The determinant is the sine of the angle between the unit directions, so near-parallel lines are
// refused.
bool LineLine(const Line& a, const Line& b, Vec* out) {
  const double det = a.u.x * b.u.z - a.u.z * b.u.x;
  if (std::fabs(det) < 1e-12) return false;
  const Vec d = b.p - a.p;
  const double t = (d.x * b.u.z - d.z * b.u.x) / det;
  *out = a.p + t * a.u;
  return true;
}

// The two lines on which a cue-ball centre passes 2 from both T and O: crossing
// between them when they are at least 4 apart, else the outer pair.
void GrazingLines(Vec t, Vec o, Line out[2]) {
  const Vec d = o - t;
  const double L = std::sqrt(Dot(d, d));
  const Vec e = Normalise(d), n = {-e.z, e.x};
  if (L >= 4.0) {
    const Vec m = 0.5 * (t + o);
    const double s = 4.0 / L, c = std::sqrt(1.0 - s * s);
    out[0] = {m, Rotate(e, s, c)};
    out[1] = {m, Rotate(e, -s, c)};
  } else {
    out[0] = {t + 2.0 * n, e};
    out[1] = {t + (-2.0) * n, e};
  }
}

// A candidate place in the D sees the target: nothing it was built from is in
// the way and it touches no other ball.
bool Sees(Work& w, Vec p, int32_t target, int32_t a, int32_t b) {
  for (int32_t j = 1; j < w.ballCount; ++j) {
    if (!w.onTable[j] || j == a || j == b) continue;
    const Vec d = w.pos[j] - p;
    if (Dot(d, d) < 4.0) return false;
  }
  SetTangents(w, p, w.pos[target]);
  int32_t bits = 0;
  for (int32_t o = 1; o <= 6 && o < w.ballCount; ++o)
    if (o != a && o != b && o != target && IsObstacle(w, o)) bits |= TestBlocker(w, o);
  return !Hidden(w, bits);
}

// First place of the D from which the target is seen.
bool FindInD(Work& w, int32_t target, Vec* seenFrom) {
  const DArea d = GetD();
  if (!d.exists) return false;
  const Vec centre = {0.0, d.baulk};
  auto tryPoint = [&](Vec p, int32_t a, int32_t b) {
    if (!InD(d, p) || !Sees(w, p, target, a, b)) return false;
    *seenFrom = p;
    return true;
  };
  auto obstacle = [&](int32_t o) { return o <= 6 && o != target && IsObstacle(w, o); };
  const Vec T = w.pos[target];

  // 1. Half a D radius to the side of the middle of the baulk line.
  if (tryPoint({0.5 * d.radius, d.baulk}, -1, -1)) return true;
  // 2. Lines grazing the target and one obstacle, on the arc and the baulk line.
  for (int32_t o = 1; o <= 6; ++o) {
    if (!obstacle(o)) continue;
    Line lines[2];
    GrazingLines(T, w.pos[o], lines);
    for (const Line& l : lines) {
      Vec hits[2];
      const int32_t n = LineCircle(l, centre, d.radius, hits);
      for (int32_t i = 0; i < n; ++i)
        if (hits[i].z <= d.baulk && tryPoint(hits[i], o, -1)) return true;
      // A line parallel to the baulk line has no single crossing with it, and the division would
      // fail.
      if (std::fabs(l.u.z) > 1e-12) {
        const double t = (d.baulk - l.p.z) / l.u.z;
        const Vec p = l.p + t * l.u;
        if (std::fabs(p.x) <= d.radius && tryPoint(p, o, -1)) return true;
      }
    }
  }
  // 3. Points 2 from a ball, on the baulk line and on the arc.
  for (int32_t b = 1; b < w.ballCount; ++b) {
    if (!w.onTable[b]) continue;
    const double dz = d.baulk - w.pos[b].z;
    if (std::fabs(dz) <= 2.0) {
      // Half the chord the circle cuts from the baulk line: a ball 1.2 from the line gives sqrt(4
      // - 1.44) = 1.6 to either side.
      const double dx = std::sqrt(4.0 - dz * dz);
      for (double x : {w.pos[b].x - dx, w.pos[b].x + dx})
        if (std::fabs(x) <= d.radius && tryPoint({x, d.baulk}, b, -1)) return true;
    }
    Vec hits[2];
    const int32_t n = CircleCircle(centre, d.radius, w.pos[b], 2.0, hits);
    for (int32_t i = 0; i < n; ++i)
      if (hits[i].z <= d.baulk && tryPoint(hits[i], b, -1)) return true;
  }
  // 4. Crossings of the grazing lines of two obstacles.
  for (int32_t o1 = 1; o1 <= 6; ++o1) {
    if (!obstacle(o1)) continue;
    for (int32_t o2 = o1 + 1; o2 <= 6; ++o2) {
      if (!obstacle(o2)) continue;
      Line l1[2], l2[2];
      GrazingLines(T, w.pos[o1], l1);
      GrazingLines(T, w.pos[o2], l2);
      for (const Line& a : l1)
        for (const Line& b : l2) {
          Vec p;
          if (LineLine(a, b, &p) && tryPoint(p, o1, o2)) return true;
        }
    }
  }
  // 5. An obstacle's grazing lines on the circle of radius 2 round a ball.
  for (int32_t o = 1; o <= 6; ++o) {
    if (!obstacle(o)) continue;
    Line lines[2];
    GrazingLines(T, w.pos[o], lines);
    for (int32_t b = 1; b < w.ballCount; ++b) {
      if (!w.onTable[b]) continue;
      for (const Line& l : lines) {
        Vec hits[2];
        const int32_t n = LineCircle(l, w.pos[b], 2.0, hits);
        for (int32_t i = 0; i < n; ++i)
          if (tryPoint(hits[i], o, b)) return true;
      }
    }
  }
  // 6. The points 2 from two balls at most 4 apart.
  for (int32_t a = 1; a < w.ballCount; ++a) {
    if (!w.onTable[a]) continue;
    for (int32_t b = a + 1; b < w.ballCount; ++b) {
      if (!w.onTable[b]) continue;
      const Vec d2 = w.pos[b] - w.pos[a];
      if (Dot(d2, d2) > 16.0) continue;
      Vec hits[2];
      const int32_t n = CircleCircle(w.pos[a], 2.0, w.pos[b], 2.0, hits);
      for (int32_t i = 0; i < n; ++i)
        if (tryPoint(hits[i], a, b)) return true;
    }
  }
  return false;
}

bool BallInHandInD(const Work& w) {
  return w.gameType == GT_SNOOKER && (w.flags & SF_BALL_IN_HAND) && GetD().exists;
}

// Every ball on is hidden from every place of the D.
bool AllHiddenFromD(Work& w, Vec* seenFrom) {
  int32_t count = 0;
  for (int32_t t = 1; t < w.ballCount; ++t) {
    if (w.on.state[t] != 2) continue;
    ++count;
    if (FindInD(w, t, seenFrom)) return false;
  }
  return count > 0;
}

}  // namespace

BallsOn MarkBallsOn(bool atShotStart) {
  Work w;
  Load(w, atShotStart);
  MarkOn(w);
  return w.on;
}

// Snooker, and GT_PUB_WORLD after a foul, use the one-edge test here; the other games ask the
// geometry link and answer false without one.
bool IsSnookered(bool atShotStart) {
  if (g_Game == nullptr) return false;
  Work w;
  Load(w, atShotStart);
  MarkOn(w);
  const bool sightRules =
      w.gameType == GT_SNOOKER || (w.gameType == GT_PUB_WORLD && g_Game->h_ResultCode == RESULT_FOUL);
  if (sightRules) {
    w.oneEdge = true;
    if (BallInHandInD(w)) {
      Vec unused;
      return AllHiddenFromD(w, &unused);
    }
    return AreAllBallsOnHidden(w);
  }
  // The other games: the computer opponent's geometry, when there is one.
  if (LinkSlot<GeometryLink>::Installed() == nullptr) return false;
  // The link keeps its own positions, which must be loaded for the same moment before GetHitLimits
  // is asked.
  GeometryLink& geometry = links::Geometry();
  if (atShotStart)
    geometry.LoadGameBallPositions();
  else
    geometry.LoadBallPositions();
  int32_t count = 0;
  for (int32_t t = 1; t < w.ballCount; ++t) {
    if (w.on.state[t] != 2) continue;
    ++count;
    double left[2], right[2];
    // Non-zero: every line to the ball is blocked; one ball on in sight is enough.
    if (geometry.GetHitLimits(0, t, left, right) == 0) return false;
  }
  return count > 0;
}

// True as soon as one ball on has a clear centre line, from the cue ball or, with ball in hand,
// from a place found in the D. A ball on that touches the cue ball counts as clear.
bool CanHitBallOnFull(bool atShotStart) {
  if (g_Game == nullptr) return false;
  Work w;
  Load(w, atShotStart);
  MarkOn(w);
  w.fullBall = true;
  if (BallInHandInD(w)) {
    Vec unused;
    for (int32_t t = 1; t < w.ballCount; ++t)
      if (w.on.state[t] == 2 && FindInD(w, t, &unused)) return true;
    return false;
  }
  int32_t lo, hi;
  ObstacleRange(w, &lo, &hi);
  for (int32_t t = 1; t < w.ballCount; ++t) {
    if (w.on.state[t] != 2) continue;
    SetTangents(w, w.pos[0], w.pos[t]);
    int32_t bits = 0;
    for (int32_t b = lo; b <= hi; ++b)
      if (b != t && IsObstacle(w, b)) bits |= TestBlocker(w, b);
    if (bits == 0) return true;
  }
  return false;
}

// The free ball must block an edge of every other ball on, and no nearer ball from 1 to 6 may do
// so by itself, since that ball would then be the one that snookers.
bool IsSnookeredByFreeBall(int32_t freeBall) {
  if (g_Game == nullptr || freeBall < 1 || freeBall >= kBalls) return false;
  Work w;
  Load(w, false);
  MarkOn(w);
  w.oneEdge = true;
  if (freeBall >= w.ballCount || !w.onTable[freeBall]) return false;
  const Vec cue = w.pos[0];
  int32_t count = 0;
  for (int32_t t = 1; t < w.ballCount; ++t) {
    if (t == freeBall || w.on.state[t] != 2) continue;
    ++count;
    SetTangents(w, cue, w.pos[t]);
    if (TestBlocker(w, freeBall) == 0) return false;
  }
  if (count == 0) return false;
  const Vec f = w.pos[freeBall] - cue;
  const double freeDistance2 = Dot(f, f);
  for (int32_t c = 1; c <= 6 && c < w.ballCount; ++c) {
    if (c == freeBall || !w.onTable[c]) continue;
    const Vec v = w.pos[c] - cue;
    if (Dot(v, v) >= freeDistance2) continue;
    bool hidesAll = true;
    for (int32_t t = 1; t < w.ballCount && hidesAll; ++t) {
      if (t == freeBall || t == c || w.on.state[t] != 2) continue;
      SetTangents(w, cue, w.pos[t]);
      hidesAll = TestBlocker(w, c) != 0;
    }
    if (hidesAll) return false;
  }
  return true;
}

// True means that no clear place was found, and out is then left alone. False comes with the first
// place found, or with the cue ball's present position when it is not in hand in the D; without a
// game, out is not written.
bool FindClearCuePosition(Point* out) {
  if (g_Game == nullptr) return false;
  Work w;
  Load(w, false);
  MarkOn(w);
  w.oneEdge = w.gameType == GT_SNOOKER;
  if (!BallInHandInD(w)) {
    out->x = w.pos[0].x;
    out->z = w.pos[0].z;
    return false;
  }
  for (int32_t t = 1; t < w.ballCount; ++t) {
    Vec p;
    if (w.on.state[t] == 2 && FindInD(w, t, &p)) {
      out->x = p.x;
      out->z = p.z;
      return false;
    }
  }
  return true;
}

// Tests the area alone; a point covered by a ball still counts as inside.
bool IsPointInD(const Point& p) {
  const DArea d = GetD();
  return InD(d, {p.x, p.z});
}

bool IsPointInAlternateArea(const Point& p) {
  (void)p;
  return false;
}

}  // namespace SnookerSight
