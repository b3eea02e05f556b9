// Ghost-ball aiming, hits between two balls, free distances and the speed
// formulas of the speed model.
#include <cmath>
#include <initializer_list>

#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/GeometryMath.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "physics/table/TableParameters.h"

using geo::Cross;
using geo::Dot;
using geo::Len2;
using geo::Unit;

// Solves for the centre that lies on the line along the unit vector d and two radii from the
// target. With the target 10 ahead and 1.2 aside, the root is 1.6 and the point lies 8.4 along.
void Geometry::ContactPoint(const Vec2& start, const Vec2& target, const Vec2& d, Vec2* out) {
  const Vec2 rel = target - start;
  const double a = Dot(rel, d);
  // A path that misses stops at its closest approach (root 0).
  const double root = SafeSqrt(4.0 - (Len2(rel) - a * a));
  *out = start + (a - root) * d;
}

// Takes the middle of the window as the path of ball a, finds where it stops against b and sends b
// along the line of centres.
void Geometry::ObjectBallDirection(int32_t a, int32_t b, const Window& w, Vec2* out) const {
  const Vec2 m = Unit(w.first + w.second);
  Vec2 contact;
  ContactPoint(m_Balls[a], m_Balls[b], m, &contact);
  *out = Unit(m_Balls[b] - contact);
}

void Geometry::ClampGhostPoints(int32_t ball, Vec2* p, Vec2* q) const {
  const double X = Tables().table.ballMaxX + 0.05, Z = Tables().table.ballMaxZ + 0.05;
  const Vec2& b = m_Balls[ball];
  for (Vec2* pt : {p, q}) {
    if (pt->x < -X) {
      const double h = SafeSqrt(4.0 - (-X - b.x) * (-X - b.x));
      pt->x = -X;
      // The point stays on the side of the ball it was on, so the two ends of a window are not
      // thrown together.
      pt->y = b.y > pt->y ? b.y - h : b.y + h;
    }
    if (pt->x > X) {
      const double h = SafeSqrt(4.0 - (X - b.x) * (X - b.x));
      pt->x = X;
      pt->y = b.y > pt->y ? b.y - h : b.y + h;
    }
    if (pt->y < -Z) {
      const double h = SafeSqrt(4.0 - (-Z - b.y) * (-Z - b.y));
      pt->y = -Z;
      pt->x = b.x > pt->x ? b.x - h : b.x + h;
    }
    if (pt->y > Z) {
      const double h = SafeSqrt(4.0 - (Z - b.y) * (Z - b.y));
      pt->y = Z;
      pt->x = b.x > pt->x ? b.x - h : b.x + h;
    }
  }
}

// Turns a window of directions for ball b into the window in which ball a must travel. The result
// is 0 even if a ball stands in between, so callers run IsPathBlocked on it afterwards.
int32_t Geometry::GhostAimWindow(int32_t a, int32_t b, const Window& ow, Window* aim, Vec2* objectDir) const {
  const Vec2& B = m_Balls[b];
  Vec2 gF = B - 2.0 * ow.first, gS = B - 2.0 * ow.second;
  ClampGhostPoints(b, &gF, &gS);
  const Vec2 toS = Unit(gS - m_Balls[a]), toF = Unit(gF - m_Balls[a]);
  // The limits change places because the ghost stands opposite the object direction: the more b
  // goes to one side, the more a must aim to the other. Without the exchange the window would be
  // closed.
  aim->first = toS;
  aim->second = toF;
  *objectDir = Unit((B - gF) + (B - gS));
  return 0;
}

// Returns the directions in the order of the offsets and does not sort them, so the caller decides
// which one becomes the window's first limit.
void Geometry::OffsetAimWindow(int32_t a, int32_t b, const Vec2& o1, const Vec2& o2, Vec2* u1,
                               Vec2* u2) const {
  Vec2 p1 = m_Balls[b] + o1, p2 = m_Balls[b] + o2;
  ClampGhostPoints(b, &p1, &p2);
  *u1 = Unit(p1 - m_Balls[a]);
  *u2 = Unit(p2 - m_Balls[a]);
}

int32_t Geometry::CueAimWindow(int32_t a, const Window& pw, const Vec2& dir, double* cut, Window* aim,
                               Vec2* objectDir) {
  *cut = Dot(geo::Mean(pw.first, pw.second), dir);
  // A cut beyond a right angle cannot be played; aim and objectDir are then left unwritten, while
  // cut is already set.
  if (*cut < 0.0) return 1;
  GhostAimWindow(0, a, pw, aim, objectDir);
  return IsPathBlocked(0, a, aim);
}

// Reads the stored pocket windows, so they must have been computed for the present ball positions.
int32_t Geometry::BestPocketsForBall(int32_t a, NextShot* best, NextShot* second) {
  *best = NextShot{};
  *second = NextShot{};
  const Vec2 dir = Unit(m_Balls[a] - m_Balls[0]);
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    if (!PocketOpen(a, k)) continue;
    double cut;
    Window aim;
    Vec2 od;
    if (CueAimWindow(a, m_Windows[a][k], dir, &cut, &aim, &od) != 0) continue;
    const double c = Dot(aim.first, aim.second);
    NextShot found;
    found.firstBall = a;
    found.pocket = k;
    found.score = c;
    found.firstCut = cut;
    found.aimDirection = Unit(aim.first + aim.second);
    found.objectDirection = od;
    found.aimWindow = aim;
    if (c < best->score) {
      // The old best moves down only if it holds a pocket; otherwise the first find would push an
      // empty record into second.
      if (best->pocket >= 0) *second = *best;
      *best = found;
    } else if (c < second->score) {
      *second = found;
    }
  }
  return best->score != 1000.0 ? 0 : 1;
}

// Sorts the caller's list in place by distance from the cue ball, then returns the first ball
// whose shadow holds the unit direction d. Balls off the table are not filtered out here.
int32_t Geometry::FirstBallInDirection(int32_t* list, int32_t count, const Vec2& d) const {
  const Vec2& cue = m_Balls[0];
  // Neighbours swap only on a strictly smaller distance: equals keep their order.
  for (int32_t pass = 1; pass < count; ++pass)
    for (int32_t j = 0; j + 1 < count; ++j)
      if (Len2(m_Balls[list[j + 1]] - cue) < Len2(m_Balls[list[j]] - cue)) {
        const int32_t t = list[j];
        list[j] = list[j + 1];
        list[j + 1] = t;
      }
  for (int32_t i = 0; i < count; ++i) {
    const Vec2 rel = m_Balls[list[i]] - cue;
    double r2 = Len2(rel);
    // A ball at distance 4 is hit within 30 degrees of its centre line (cosine 0.866). Touching or
    // overlapping balls count as distance 2, which gives cosine 0, a half-plane.
    if (r2 < 4.0) r2 = 4.0;
    const double cosTh = SafeSqrt(1.0 - 4.0 / r2);
    if (Dot(d, Unit(rel)) > cosTh) return list[i];
  }
  return -1;
}

bool Geometry::CuePathTouchesBall(const Vec2& to, int32_t except) const {
  const Vec2& cue = m_Balls[0];
  const Vec2 path = to - cue;
  const double l2 = Len2(path);
  for (int32_t i = 1; i < kGeometryBalls; ++i) {
    if (i == except || !OnTable(i)) continue;
    const Vec2 r = m_Balls[i] - cue;
    double t = l2 > 0.0 ? Dot(r, path) / l2 : 0.0;
    // Keeps the nearest point on the stretch itself. With a path of 10, a ball at 12 along and 1
    // aside is 2.24 from the end and does not count, though the endless line would hit it.
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    if (Len2(r - t * path) < 4.0) return true;
  }
  return false;
}

// Of the open pockets of the first ball along d, takes the one whose ghost point lies closest to
// d. The later checks judge that choice alone, and a failure returns 0 with out untouched.
int32_t Geometry::FindGhostBallPosition(int32_t* list, int32_t count, const Vec2& d, Vec2* out) {
  const int32_t a = FirstBallInDirection(list, count, d);
  if (a < 0) return 0;
  const Vec2& cue = m_Balls[0];
  const Vec2 toA = Unit(m_Balls[a] - cue);
  double bestDot = 0.0;
  bool found = false;
  Vec2 g{0.0, 0.0}, m{0.0, 0.0};
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    if (!PocketOpen(a, k)) continue;
    double cut;
    Window aim;
    Vec2 od;
    if (CueAimWindow(a, m_Windows[a][k], toA, &cut, &aim, &od) != 0) continue;
    const Vec2 mk = Unit(m_Windows[a][k].first + m_Windows[a][k].second);
    const Vec2 ghost = m_Balls[a] - 2.0 * mk;
    // The aim window may be only narrowed by a ball beside the line: the
    // ghost on the window's middle must itself be reachable.
    if (CuePathTouchesBall(ghost, a)) continue;
    const double dd = Dot(Unit(ghost - cue), d);
    if (dd > bestDot) {
      bestDot = dd;
      g = ghost;
      m = mk;
      found = true;
    }
  }
  if (!found) return 0;
  // The cue ball must arrive from behind the ghost, or it could not drive the ball towards the
  // pocket.
  if (Dot(Unit(g - cue), m) < 0.0) return 0;
  const double X = Tables().table.ballMaxX, Z = Tables().table.ballMaxZ;
  if (g.x < -X || g.x > X || g.y < -Z || g.y > Z) return 0;
  // Starts at slot 0, so a ghost point that overlaps the cue ball is refused too.
  for (int32_t i = 0; i < kGeometryBalls; ++i)
    if (i != a && OnTable(i) && Len2(m_Balls[i] - g) < 4.0) return 0;
  *out = g;
  return 1;
}

// Starts from the full shadow of b seen from a, every direction that touches it, and lets
// IsPathBlocked narrow it.
int32_t Geometry::GetHitLimits(int32_t a, int32_t b, Window* w) {
  Vec2 P, Q;
  geo::Shadow(m_Balls[b] - m_Balls[a], 2.0, &P, &Q);
  w->first = Q;
  w->second = P;
  return IsPathBlocked(a, b, w);
}

int32_t Geometry::OffsetHitWindow(int32_t a, int32_t b, double c, double radius, Window* w) {
  const Vec2 r = m_Balls[b] - m_Balls[a];
  double r2 = Len2(r);
  if (r2 < 4.0) r2 = 4.0;
  Vec2 P, Q;
  geo::Shadow(r, 2.0, &P, &Q);
  const Vec2 edge = c > 0.0 ? Q : P;
  // T points from the centre of b to the grazing point on the chosen side. For b 4 away along x
  // and a positive offset it is (-0.5, -0.866).
  const Vec2 T = Unit(std::sqrt(r2 - 4.0) * edge - r);
  // An offset of 0 keeps the target on b's centre, and 1 or -1 puts it on the grazing point, two
  // radii out.
  const Vec2 target = m_Balls[b] + 2.0 * std::fabs(c) * T;
  Vec2 P2, Q2;
  geo::Shadow(target - m_Balls[a], radius, &P2, &Q2);
  w->first = Q2;
  w->second = P2;
  return IsPathBlocked(a, b, w);
}

// Clears the table except for the cue ball, a and b, so that the answer shows the effect of b
// alone: 0 leaves the window to a as it was, 1 narrows it, 2 closes it.
int32_t Geometry::BallBlocksCuePath(int32_t a, int32_t b) {
  Vec2 saved[kGeometryBalls];
  for (int32_t i = 0; i < kGeometryBalls; ++i) {
    saved[i] = m_Balls[i];
    if (i != 0 && i != a && i != b) m_Balls[i] = {kOffTable, kOffTable};
  }
  const Vec2 r = m_Balls[a] - m_Balls[0];
  double r2 = Len2(r);
  if (r2 < 4.0) r2 = 4.0;
  const double t = std::sqrt(r2 - 4.0);
  Vec2 P{t * r.x - 2.0 * r.y, t * r.y + 2.0 * r.x}, Q{t * r.x + 2.0 * r.y, t * r.y - 2.0 * r.x};
  NormalizeOrUp(P);
  NormalizeOrUp(Q);
  Window w{Q, P};
  const Window before = w;
  const int32_t blocked = IsPathBlocked(0, a, &w);
  // The slots are put back before any return, as the balls would otherwise stay lost to later
  // queries.
  for (int32_t i = 0; i < kGeometryBalls; ++i) m_Balls[i] = saved[i];
  if (blocked) return 2;
  if (w.first == before.first && w.second == before.second) return 0;
  return 1;
}

double Geometry::DistanceToCushion(int32_t ball, const Vec2& d) const {
  const double X = Tables().table.ballMaxX, Z = Tables().table.ballMaxZ;
  const Vec2& p = m_Balls[ball];
  // A ball whose limit is less than two radii ahead counts as having no room.
  const Vec2 ahead = p + 2.0 * d;
  if (ahead.x < -X || ahead.x > X || ahead.y < -Z || ahead.y > Z) return 0.0;
  // The large start value stands for an axis along which the ball does not move, so the other axis
  // decides.
  double dx = 4096.0, dz = 4096.0;
  if (d.x > 0.0)
    dx = (X - p.x) / d.x;
  else if (d.x < 0.0)
    dx = (p.x + X) / -d.x;
  if (d.y > 0.0)
    dz = (Z - p.y) / d.y;
  else if (d.y < 0.0)
    dz = (p.y + Z) / -d.y;
  if (dx < 0.0) dx = 0.0;
  if (dz < 0.0) dz = 0.0;
  return dz < dx ? dz : dx;
}

// A result below 2 means little room rather than an exact distance, since the search stops there;
// it can fall to -2 for a ball right beside a.
double Geometry::FreeTravelDistance(int32_t a, const Vec2& d) const {
  double dist = DistanceToCushion(a, d);
  if (dist < 2.0) return dist;
  for (int32_t i = 1; i < kGeometryBalls; ++i) {
    if (i == a || !OnTable(i)) continue;
    const Vec2 rel = m_Balls[i] - m_Balls[a];
    const double b = Dot(rel, d);
    // Counts a ball off the line like a full hit: 10 ahead and 1.2 aside gives 8, not the exact
    // 8.4.
    if (b >= 0.0 && b - 2.0 < dist && Len2(rel - b * d) < 4.0) dist = b - 2.0;
    if (dist < 2.0) break;
  }
  return dist;
}

int32_t Geometry::IsCorridorBlocked(const Vec2& s, const Vec2& e, int32_t excluded, double spread) const {
  const double len = std::sqrt(Len2(e - s));
  if (len <= 0.0) return 0;  // a corridor of no length holds no ball
  const Vec2 u = (e - s) * (1.0 / len);
  for (int32_t i = 1; i < kGeometryBalls; ++i) {
    if (i == excluded || !OnTable(i)) continue;
    const Vec2 rel = m_Balls[i] - s;
    const double along = Dot(u, rel), across = std::fabs(Cross(u, rel));
    // The half-width grows from 2 at the start to 2 + spread at the end. With length 20 and spread
    // 1, a ball halfway along blocks below 2.5 aside.
    if (along > 0.0 && along <= len + 1.0 && along * (spread / len) + 2.0 > across) return 1;
  }
  return 0;
}

// Measures from the idea's own cue ball position, not from slot 0, so it also serves a cue ball
// that is yet to get there.
double Geometry::ContactDistance(const PlannedStroke& stroke, const ShotIdea& idea) const {
  const Vec2 rel = m_Balls[idea.objectBall] - idea.cueBallPosition;
  const Vec2 d{stroke.aimX, stroke.aimY};
  const double b = Dot(d, rel);
  // A line that misses the ball counts to its closest approach.
  return b - SafeSqrt(b * b + 4.0 - Len2(rel));
}

// Adds 4/7 of friction times distance to the square of v. With v 3 and friction times distance 28,
// 9 + 16 gives a speed of 5.
void Geometry::SpeedOverSlide(double distance, double v, double* product, double* speed, double k) {
  const double muK = GetBDECorePhysics()->kinetic_friction;
  *product = v * k;
  *speed = SafeSqrt(v * v + 0.2857142857142857 * muK * 2.0 * distance);
}

// With s 1, v 2 and t 1 the ratios are 0.2 and 0.5, and the speed is 2 * (2.5 * 0.29 + 1) = 3.45.
void Geometry::SpinEnergySpeed(double s, double v, double t, double* speed, double* e, double* f) {
  if (v == 0.0) {
    // No speed, no ratios.
    *e = *f = *speed = 0.0;
    return;
  }
  *e = 0.4 * s / v;
  *f = (v - t) / v;
  *speed = v * (2.5 * (*e * *e + *f * *f) + 1.0);
}

// The speed grows with the root of the distance, so four times the distance takes twice the speed.
// Without any friction the formula has no answer and 0 is returned.
double RollSpeedForDistance(double d) {
  const BDECorePhysics* core = GetBDECorePhysics();
  const double muK = core->kinetic_friction, muR = core->rolling_resistance;
  const double den = 25.0 * muK + 84.0 * muR;
  if (den == 0.0) return 0.0;
  return 1.25 * SafeSqrt(98.0 * d * muK * muR / den);
}

// A quality of 0.5 doubles the speed; 0 is kept out of the division.
double SpeedForCut(const ShotIdea& idea, double speed) {
  if (idea.quality == 0.0) return speed;
  return speed / idea.quality;
}
