// Window arithmetic, path tests and the pocket windows of the balls.
#include <cmath>
#include <cstring>

#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/GeometryMath.h"

using geo::Cross;
using geo::Dot;
using geo::Len2;

namespace {

// The sign of cross(a, b) when rounding cannot change it, else 0.
int32_t CertainCrossSign(const Vec2& a, const Vec2& b) {
  const double u = a.x * b.y, v = a.y * b.x, c = u - v;
  // The margin grows with the two products, so long and short vectors are judged alike. With
  // products 2 and 1 the difference 1 is far above 3e-9 and gives 1; two zero products give 0,
  // which leaves the decision to the caller's exact test.
  const double margin = 1e-9 * (std::fabs(u) + std::fabs(v));
  return c > margin ? 1 : (c < -margin ? -1 : 0);
}

}  // namespace

// Cuts the shadow of a ball at offset r out of the window, which turns from first to second with a
// positive cross product. Returns 0 when the window is untouched, 1 when one limit was moved and 2
// when nothing is left; on 2 the window keeps its old limits, so callers must look at the result.
int32_t Geometry::NarrowWindow(const Vec2& r, Window* w) const {
  // Most obstacles lie wholly beside the window. The shadow's two edges
  // before normalising have one common length, so the two tests that let an
  // obstacle pass give the same answer on them; only a narrowing, or a test
  // too close to call within rounding, pays for the unit vectors.
  {
    double r2 = Len2(r);
    // Centres closer than 2 would make the root negative. At the clamp t is 0, both edges stand at
    // right angles to r and the shadow fills a half turn.
    if (r2 < 4.0) r2 = 4.0;
    const double t = SafeSqrt(r2 - 4.0);
    // Both edges are r turned by the tangent angle and scaled. For r = (0, 2.5), t is 1.5, p is
    // (-5, 3.75) and q is (5, 3.75), each 6.25 long.
    const Vec2 p{t * r.x - 2.0 * r.y, t * r.y + 2.0 * r.x}, q{t * r.x + 2.0 * r.y, t * r.y - 2.0 * r.x};
    const int32_t beyond = CertainCrossSign(w->second, q), before = CertainCrossSign(p, w->first);
    if (beyond > 0 || before > 0) return 0;
  }
  Vec2 P, Q;
  geo::Shadow(r, 2.0, &P, &Q);
  if (Cross(w->second, Q) >= 0.0) return 0;  // the shadow lies beyond the second limit
  if (Cross(P, w->first) >= 0.0) return 0;   // ... or before the first
  // A shadow strictly inside the window also ends here: with limits at -10 and 10 degrees and a
  // shadow from -2 to 2, the window becomes 2 to 10 and the part below -2 is given up.
  if (Cross(w->second, P) < 0.0) {
    // Its far edge lies inside: keep the part between the shadow and the second limit.
    w->first = P;
    return 1;
  }
  if (Cross(Q, w->first) > 0.0) return 2;  // it covers the whole window
  w->second = Q;
  return 1;
}

// Narrows w in place by the balls between a and b and returns 1 when one of them covers what is
// left. A result of 0 can still come with a smaller window. The loop starts at 1, so slot 0 never
// counts as an obstacle.
int32_t Geometry::IsPathBlocked(int32_t a, int32_t b, Window* w) {
  // Taken before the loop, so the test for balls behind a does not drift as the window shrinks.
  const Vec2 m = geo::Mean(w->first, w->second);
  // A squared distance: with b 10 away the limit is 104, so obstacle centres farther than about
  // 10.2 are skipped.
  const double limit = Len2(m_Balls[b] - m_Balls[a]) + 4.0;
  if (m_CollectBlockers) m_BlockerCount = 0;
  int32_t result = 0;
  for (int32_t i = 1; i < kScratchSlot; ++i) {
    if (i == a || i == b || !OnTable(i)) continue;
    const Vec2 r = m_Balls[i] - m_Balls[a];
    if (Len2(r) >= limit || Dot(m, r) < 0.0) continue;
    const int32_t n = NarrowWindow(r, w);
    if (n == 0) continue;
    if (m_CollectBlockers && m_BlockerCount < kGeometryBalls)
      m_Blockers[m_BlockerCount++] = static_cast<uint8_t>(i);
    if (n == 2) {
      // While blockers are collected the scan goes on after a full cover, so that the list also
      // gets the balls that follow.
      if (!m_CollectBlockers) return 1;
      result = 1;
    }
  }
  return result;
}

// Works like IsPathBlocked, but tests the mirror images of the obstacles. Only the obstacles are
// reflected; a and b are read as stored. It records no blockers and can therefore stop at the
// first full cover.
int32_t Geometry::IsPathBlockedMirrored(int32_t code, int32_t a, int32_t b, Window* w) const {
  const Vec2 m = geo::Mean(w->first, w->second);
  const double limit = Len2(m_Balls[b] - m_Balls[a]) + 4.0;
  for (int32_t i = 1; i < kScratchSlot; ++i) {
    if (i == a || i == b || !OnTable(i)) continue;
    const Vec2 r = Reflected(code, m_Balls[i]) - m_Balls[a];
    if (Len2(r) >= limit || Dot(m, r) < 0.0) continue;
    if (NarrowWindow(r, w) == 2) return 1;
  }
  return 0;
}

// Narrows a pocket window by the balls as they lie and then, if a cushion is used, by their mirror
// images in it. There is no distance limit as in IsPathBlocked; a ball counts once it is in front
// of either limit. Returns 1 when the window is closed.
int32_t Geometry::NarrowWindowByBalls(int32_t a, int32_t code, Window* w) const {
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && code == CUSHION_NONE) break;
    for (int32_t i = 1; i < kGeometryBalls; ++i) {
      if (i == a || !OnTable(i)) continue;
      const Vec2 p = pass == 0 ? m_Balls[i] : Reflected(code, m_Balls[i]);
      const Vec2 r = p - m_Balls[a];
      if (Dot(w->second, r) >= 0.0 || Dot(w->first, r) >= 0.0)
        if (NarrowWindow(r, w) == 2) return 1;
    }
  }
  return 0;
}

// Gives u and v the values they would have if p had first been moved back onto the ball area, on
// the two sides that meet at corner k. With X = 20 and p.x = -20.5, both x parts drop by 0.5, as
// if p.x were -20.
void Geometry::ShiftCorner(int32_t k, const Vec2& p, Vec2* u, Vec2* v) const {
  const double X = Tables().table.ballMaxX, Z = Tables().table.ballMaxZ;
  const bool low = k == 0 || k == 2;  // the -x corners
  const bool head = k == 0 || k == 1;
  if (low && p.x < -X) {
    u->x -= -X - p.x;
    v->x -= -X - p.x;
  } else if (!low && p.x > X) {
    u->x += p.x - X;
    v->x += p.x - X;
  }
  if (head && p.y < -Z) {
    u->y -= -Z - p.y;
    v->y -= -Z - p.y;
  } else if (!head && p.y > Z) {
    u->y += p.y - Z;
    v->y += p.y - Z;
  }
}

// Builds the unblocked window from p to pocket k out of four stored points: A and B are the direct
// limits, E and F their replacements. For a corner, code names the cushion when just one limit was
// replaced; otherwise it is CUSHION_NONE. The result is always 0, and code may be null.
int32_t Geometry::PocketWindowFromPoint(const Vec2& p, int32_t k, Window* window, int32_t* code) const {
  const GeometryTables& g = Tables();
  const double X = g.table.ballMaxX, Z = g.table.ballMaxZ;
  const double* rec = g.pocketAim[k];
  const Vec2 A{rec[0], rec[1]}, B{rec[2], rec[3]}, E{rec[4], rec[5]}, F{rec[6], rec[7]};
  Vec2 U = A - p, V = B - p;
  int32_t c = CUSHION_NONE;
  const bool pool = g.table.kind != 1 && g.table.kind != 4;
  const double x = p.x, z = p.y;
  if (k < 4) {
    bool both;
    if (pool) {
      ShiftCorner(k, p, &U, &V);
      both = false;
      switch (k) {
        case 0:
          // The limit is replaced when it is steeper than 45 degrees: U = (-3, -5) passes because
          // -5 < -3. The point must also be more than 0.5 inside the ball area on that side. The
          // other corners repeat this test turned to their own axes.
          if (U.y < U.x && x > -X + 0.5) {
            U = E - p;
            c = CUSHION_LEFT;
          } else if (V.y > V.x && z > -Z + 0.5) {
            V = F - p;
            c = CUSHION_HEAD;
          } else {
            // True once p lies deeper in the corner than A along z and than B along x; both limits
            // are then replaced.
            both = U.y > 0.0 && V.x > 0.0;
          }
          break;
        case 1:
          if (-U.y < U.x && z > -Z + 0.5) {
            U = E - p;
            c = CUSHION_HEAD;
          } else if (-V.y > V.x && x < X - 0.5) {
            V = F - p;
            c = CUSHION_RIGHT;
          } else {
            both = U.x < 0.0 && V.y > 0.0;
          }
          break;
        case 2:
          if (-U.x > U.y && z < Z - 0.5) {
            U = E - p;
            c = CUSHION_FOOT;
          } else if (-V.x < V.y && x > -X + 0.5) {
            V = F - p;
            c = CUSHION_LEFT;
          } else {
            both = U.x > 0.0 && V.y < 0.0;
          }
          break;
        default:
          if (U.y > U.x && x < X - 0.5) {
            U = E - p;
            c = CUSHION_RIGHT;
          } else if (V.y < V.x && z < Z - 0.5) {
            V = F - p;
            c = CUSHION_FOOT;
          } else {
            both = U.y < 0.0 && V.x < 0.0;
          }
          break;
      }
    } else {
      const bool low = k == 0 || k == 2, head = k == 0 || k == 1;
      both = (low ? x < -X : x > X) || (head ? z < -Z : z > Z);
      if (!both) {
        switch (k) {
          case 0:
            both = U.y > 0.0 && V.x > 0.0;
            break;
          case 1:
            both = U.x < 0.0 && V.y > 0.0;
            break;
          case 2:
            both = U.x > 0.0 && V.y < 0.0;
            break;
          default:
            both = U.y < 0.0 && V.x < 0.0;
            break;
        }
      }
    }
    if (both) {
      U = E - p;
      V = F - p;
      c = CUSHION_NONE;
    }
  } else {
    if (pool) {
      if (k == 4) {
        if (-U.x < U.y)
          U = E - p;
        else if (V.y < V.x)
          V = F - p;
      } else {
        if (-U.y > U.x)
          U = E - p;
        else if (V.y > V.x)
          V = F - p;
      }
    }
    // This follows the choice of points, so the correction reaches whichever of A, E, B and F was
    // taken.
    if (k == 4 && x < -X) {
      U.x -= -X - x;
      V.x -= -X - x;
    } else if (k == 5 && x > X) {
      U.x += x - X;
      V.x += x - X;
    }
  }
  window->first = geo::Unit(U);
  window->second = geo::Unit(V);
  if (code) *code = c;
  return 0;
}

// Rejects pockets that the ball cannot reach at a useful angle, then asks for the window. A return
// of 1 leaves the window unwritten.
int32_t Geometry::WindowToPocket(int32_t a, int32_t k, Window* window, int32_t* code) const {
  const GeometryTables& g = Tables();
  const double W = g.table.width, X = g.table.ballMaxX, Z = g.table.ballMaxZ;
  const Vec2& p = m_Balls[a];
  if (code) *code = CUSHION_NONE;
  // The angle tests apply only inside the ball area; a ball already in a pocket mouth goes
  // straight on to the window.
  if (std::fabs(p.x) < X && std::fabs(p.y) < Z) {
    const double x = p.x, z = p.y;
    bool excluded = false;
    switch (k) {
      case 0:
      case 2:
        excluded = x >= W - 2.0;
        break;
      case 1:
      case 3:
        excluded = x <= 2.0 - W;
        break;
      case 4:
        // For a side pocket the offset along the table may be at most twice the distance to the
        // rail. With W = 25 and x = -20 that distance is 5, so z = 12 is rejected (6 > 5) and z =
        // 9 is kept.
        excluded = x >= W - 2.0 || ((z >= 8.0 || z < -8.0) && std::fabs(z) / 2.0 > W + x);
        break;
      default:
        excluded = x <= 2.0 - W || ((z >= 8.0 || z < -8.0) && std::fabs(z) / 2.0 > W - x);
        break;
    }
    if (excluded) return 1;
  }
  return PocketWindowFromPoint(p, k, window, code);
}

void Geometry::ComputePocketWindows(int32_t a) {
  // All six pockets start closed and a bit is cleared only when a window survives. m_Windows is
  // written for those pockets alone, so check PocketOpen before reading an entry.
  m_PocketClosed[a] = 63;
  if (!OnTable(a)) return;
  m_PocketBit = 1;
  for (int32_t k = 0; k < POCKET_COUNT; ++k, m_PocketBit = static_cast<uint8_t>(m_PocketBit << 1)) {
    Window w;
    int32_t code = 0;
    if (WindowToPocket(a, k, &w, &code) != 0) continue;
    if (NarrowWindowByBalls(a, code, &w) != 0) continue;
    m_PocketClosed[a] = static_cast<uint8_t>(m_PocketClosed[a] & ~m_PocketBit);
    m_Windows[a][k] = w;
  }
}

void Geometry::ComputeAllPocketWindows() {
  for (int32_t a = 1; a < kGeometryBalls; ++a) ComputePocketWindows(a);
}

void Geometry::ComputeAllPocketWindows(PocketWindowMemo* memo) {
  constexpr size_t kObjectSlots = sizeof(Vec2) * (kGeometryBalls - 1);
  // The key is the object balls' positions, byte for byte; the cue ball is left out because it
  // does not narrow these windows. The table data is not part of the key, so a memo must not be
  // carried over to another table.
  if (memo->valid && std::memcmp(memo->balls + 1, m_Balls + 1, kObjectSlots) == 0) {
    for (int32_t a = 1; a < kGeometryBalls; ++a) {
      m_PocketClosed[a] = memo->closed[a];
      for (int32_t k = 0; k < POCKET_COUNT; ++k)
        if (PocketOpen(a, k)) m_Windows[a][k] = memo->windows[a][k];
    }
    // With no ball on the table the full computation never touches m_PocketBit, so a memo hit
    // leaves it alone as well.
    if (memo->anyOnTable) m_PocketBit = memo->pocketBit;
    return;
  }
  ComputeAllPocketWindows();
  memo->valid = true;
  memo->anyOnTable = false;
  for (int32_t a = 1; a < kGeometryBalls; ++a) memo->anyOnTable = memo->anyOnTable || OnTable(a);
  memo->pocketBit = m_PocketBit;
  std::memcpy(memo->balls + 1, m_Balls + 1, kObjectSlots);
  std::memcpy(memo->closed, m_PocketClosed, sizeof(memo->closed));
  std::memcpy(memo->windows, m_Windows, sizeof(memo->windows));
}

// Refreshes balls 1 to 6 only; the masks and windows of higher balls stay as they were.
void Geometry::ComputePocketWindows6() {
  for (int32_t a = 1; a <= 6; ++a) ComputePocketWindows(a);
}
