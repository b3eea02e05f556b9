// The two-ball and cushion shot finders: combination, kiss, carom pot, bank.
// Each keeps the candidate whose cue window is widest (strictly smallest dot
// of its limits, so the first found of equals stays).
#include <cmath>

#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/GeometryMath.h"

using geo::Cross;
using geo::Dot;
using geo::Len2;
using geo::Perpendicular;
using geo::Turn;
using geo::Unit;

namespace {

// Limits for dot products of unit vectors, where a larger value means a smaller angle.
constexpr double kCos85 = 0.087155742;
constexpr double kCos75 = 0.258819045;
constexpr double kCos15 = 0.965925826;
// Maps the loop index 0 to 3 to the rail id stored in a record. The path tests use other numbers:
// the index plus 1.
constexpr int32_t kRailIds[4] = {RAIL_LEFT, RAIL_RIGHT, RAIL_HEAD, RAIL_FOOT};

// r turned by the grazing angle of a circle of radius 2 (towards the positive
// side when `positive`), normalised, and the tangent length.
Vec2 Tangent(const Vec2& r, bool positive, double* t) {
  double r2 = Len2(r);
  // From inside the circle there is no tangent, so the length becomes 0 instead of the root of a
  // negative number.
  if (r2 < 4.0) r2 = 4.0;
  *t = std::sqrt(r2 - 4.0);
  Vec2 p, q;
  geo::Shadow(r, 2.0, &p, &q);
  return positive ? p : q;
}

// Cosine and sine of a window's half-width.
void HalfWidth(const Window& w, double* c, double* s) {
  const Vec2 m = Unit(w.first + w.second);
  *c = Dot(m, w.second);
  *s = Cross(m, w.second);
}

}  // namespace

// Works backwards from the pocket: the window of b gives the window of a, and that one gives the
// window of the cue ball. Both are narrowed by the balls in the way before they are used further,
// so the stored pocket windows of b must be up to date.
double Geometry::FindCombination(int32_t a, int32_t b, NextShot* rec) {
  *rec = NextShot{};
  const Vec2 out = Unit(m_Balls[a] - m_Balls[0]);
  const Vec2 d = Unit(m_Balls[b] - m_Balls[a]);
  if (Dot(out, d) < 0.0) return rec->score;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    if (!PocketOpen(b, k)) continue;
    Vec2 p;
    BallToPocket(b, k, &p);
    if (Dot(d, p) < 0.0) continue;
    Window w1;
    Vec2 bDir;
    GhostAimWindow(a, b, m_Windows[b][k], &w1, &bDir);
    if (IsPathBlocked(a, b, &w1)) continue;
    Window cue;
    Vec2 e;
    GhostAimWindow(0, a, w1, &cue, &e);
    if (IsPathBlocked(0, a, &cue)) continue;
    const double s = Dot(cue.first, cue.second);
    // The second test drops a window that has shrunk to practically one direction.
    if (s < rec->score && s < 0.999999999) {
      rec->score = s;
      rec->pocket = k;
      // The ghost point for the cue ball: two radii behind a, seen along the middle of the window
      // that a must travel in.
      rec->aimPoint = m_Balls[a] - 2.0 * Unit(w1.first + w1.second);
      rec->firstCut = Dot(out, e);
      rec->secondCut = Dot(e, bDir);
      rec->aimWindow = cue;
      rec->aimDirection = Unit(cue.first + cue.second);
      rec->objectDirection = bDir;
      rec->ballWindow = w1;
      rec->firstBall = a;
      rec->secondBall = b;
    }
  }
  return rec->score;
}

// Plays a against b so that a itself glances off into the pocket. The window to the pocket is
// measured from the contact position, because a leaves from there and not from its own slot.
double Geometry::FindKiss(int32_t a, int32_t b, NextShot* rec) {
  *rec = NextShot{};
  const Vec2 out = Unit(m_Balls[a] - m_Balls[0]);
  const Vec2 d = Unit(m_Balls[b] - m_Balls[a]);
  if (Dot(out, d) < kCos85) return rec->score;
  const Vec2* centres = Tables().table.pocketCenters;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    const Vec2& P = centres[k];
    const Vec2 q = Unit(P - m_Balls[b]);
    if (Dot(d, q) < 0.0) continue;
    // Where a touches b and leaves along the tangent towards the pocket.
    const bool flag = Dot(Perpendicular(q), d) < 0.0;
    double t;
    const Vec2 n = Tangent(m_Balls[b] - P, flag, &t);
    // V lies two radii from b, and the line from V to the pocket is at a right angle to the line
    // of centres, the path a ball without follow or draw takes after contact.
    const Vec2 V = P + t * n;
    // The path helpers take slot numbers, so the contact position borrows the scratch slot. The
    // early exits below leave it filled until the next pocket overwrites it or the end of the
    // method clears it.
    m_Balls[kScratchSlot] = V;
    const Vec2 d2 = Unit(V - m_Balls[a]);
    if (Dot(out, d2) < kCos75) break;  // the later pockets are not tried
    Window pw;
    int32_t code = 0;
    if (WindowToPocket(kScratchSlot, k, &pw, &code) != 0) continue;
    if (NarrowWindowByBalls(kScratchSlot, code, &pw) != 0) continue;
    double ch, sh;
    HalfWidth(pw, &ch, &sh);
    const double deflect = Dot(d2, Unit(P - V));
    // The ball must turn by more than 15 and less than 90 degrees at b; a smaller turn is hardly a
    // kiss and a larger one cannot come from this contact.
    if (!(deflect > 0.0 && deflect < kCos15)) continue;
    Vec2 u1, u2;
    // Spreads the aim around V by half the pocket window to either side.
    OffsetAimWindow(a, kScratchSlot, Turn(d2, ch, -sh), Turn(d2, ch, sh), &u1, &u2);
    // The kiss window is handled with its limits exchanged, as the search
    // has always done: only an obstacle that covers it whole stops the kiss.
    Window ball{u2, u1};
    if (IsPathBlocked(a, kScratchSlot, &ball)) continue;
    // Cleared before the cue ball's path is tested, or the imagined ball at V could stand in its
    // way.
    m_Balls[kScratchSlot] = {kOffTable, kOffTable};
    Window cue;
    Vec2 e;
    GhostAimWindow(0, a, ball, &cue, &e);
    if (IsPathBlocked(0, a, &cue)) continue;
    const double s = Dot(cue.first, cue.second);
    if (s < rec->score) {
      rec->score = s;
      rec->pocket = k;
      rec->aimWindow = cue;
      rec->aimDirection = Unit(cue.first + cue.second);
      // Here the direction belongs to a, the ball that is potted, whereas a combination stores
      // that of the second ball.
      rec->objectDirection = e;
      rec->aimPoint = V;
      rec->ballWindow = ball;
      rec->firstCut = Dot(out, d2);
      rec->secondCut = -1.0;
      rec->firstBall = a;
      rec->secondBall = b;
      rec->rail = -1;
    }
  }
  m_Balls[kScratchSlot] = {kOffTable, kOffTable};
  return rec->score;
}

// Lets the cue ball glance off a and pot b. G is the ghost point behind b, and V, where the cue
// ball touches a, is chosen so that the line from V to G is the tangent.
double Geometry::FindCaromPot(int32_t a, int32_t b, NextShot* rec) {
  *rec = NextShot{};
  const Vec2& cueBall = m_Balls[0];
  const Vec2 out = Unit(m_Balls[a] - cueBall);
  const Vec2 d = Unit(m_Balls[b] - m_Balls[a]);
  if (Dot(out, d) < 0.0) return rec->score;
  const Vec2* centres = Tables().table.pocketCenters;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    if (!PocketOpen(b, k)) continue;
    const Vec2 p = Unit(centres[k] - m_Balls[b]);
    const Vec2 G = m_Balls[b] - 2.0 * p;
    const Vec2 p2 = Unit(G - m_Balls[a]);
    if (Dot(p2, p) < 0.0) continue;
    // Where the cue ball touches a and leaves along the tangent to G.
    const bool flag = Dot(Perpendicular(p2), out) < 0.0;
    double t;
    const Vec2 n = Tangent(m_Balls[a] - G, flag, &t);
    const Vec2 V = G + t * n;
    m_Balls[kScratchSlot] = V;
    // The single-pass loop lets a break skip to the line that empties the scratch slot, whichever
    // test fails.
    do {
      // If G is within two radii of a there is no tangent and V falls on G, which the first test
      // refuses. The second refuses a contact behind a, which the cue ball could not reach first.
      if (Len2(V - m_Balls[a]) < 4.0 || Len2(V - cueBall) > Len2(m_Balls[a] - cueBall)) break;
      Window w1;
      Vec2 unused;
      GhostAimWindow(kScratchSlot, b, m_Windows[b][k], &w1, &unused);
      if (IsPathBlocked(kScratchSlot, b, &w1)) break;
      Window w2;
      Vec2 bDir;
      GhostAimWindow(kScratchSlot, b, w1, &w2, &bDir);
      double ch, sh;
      // Just the half-width of w2 is carried on, to spread the cue ball's aim around V.
      HalfWidth(w2, &ch, &sh);
      const Vec2 A = Unit(V - cueBall);
      Vec2 u1, u2;
      OffsetAimWindow(0, kScratchSlot, Turn(A, ch, sh), Turn(A, ch, -sh), &u1, &u2);
      // The offsets were given positive side first, so the exchange puts the limits into the
      // normal window order.
      Window cue{u2, u1};
      if (IsPathBlocked(0, a, &cue)) break;
      const double s = Dot(cue.first, cue.second);
      if (s < rec->score) {
        rec->score = s;
        rec->pocket = k;
        rec->aimWindow = cue;
        rec->aimDirection = Unit(cue.first + cue.second);
        // Runs from the contact position to the pocket centre, and the first cut is measured
        // between it and the line from a to b.
        rec->objectDirection = Unit(centres[k] - V);
        rec->aimPoint = V;
        rec->ballWindow = w1;
        rec->firstCut = Dot(d, rec->objectDirection);
        rec->secondCut = -1.0;
        rec->firstBall = a;
        rec->secondBall = b;
        rec->rail = -1;
      }
    } while (false);
    m_Balls[kScratchSlot] = {kOffTable, kOffTable};
  }
  m_Balls[kScratchSlot] = {kOffTable, kOffTable};
  return rec->score;
}

// Mirrors the ball in the rail, which makes the bank a straight shot from the image, and mirrors
// the ghost points back. With W 30 and the left rail, a ball at x = -10 has its image at -50.
int32_t Geometry::BankAimWindow(int32_t a, int32_t i, int32_t k, Window* window, Vec2* mean) {
  const double W = Tables().table.width, L = Tables().table.length;
  auto reflect = [&](const Vec2& p) -> Vec2 {
    switch (i) {
      case 0:
        return {-2.0 * W - p.x, p.y};
      case 1:
        return {2.0 * W - p.x, p.y};
      case 2:
        return {p.x, -2.0 * L - p.y};
      default:
        return {p.x, 2.0 * L - p.y};
    }
  };
  const Vec2 saved = m_Balls[a];
  const Vec2 image = reflect(saved);
  // WindowToPocket reads its start from a slot, so a holds the image for that one call and must be
  // restored straight after it.
  m_Balls[a] = image;
  Window w;
  int32_t code = 0;
  const int32_t result = WindowToPocket(a, k, &w, &code);
  m_Balls[a] = saved;
  *mean = geo::Mean(w.first, w.second);
  const Vec2 g1 = reflect(image - 2.0 * w.first), g2 = reflect(image - 2.0 * w.second);
  // No exchange of limits as in GhostAimWindow: the mirror reverses the order once more, and the
  // two reversals cancel.
  window->first = Unit(g1 - m_Balls[0]);
  window->second = Unit(g2 - m_Balls[0]);
  return result;
}

bool Geometry::BankGeometry(int32_t a, int32_t k, int32_t i, Vec2* bank, Vec2* toward) const {
  if (a <= 0 || a >= kGeometryBalls || k < 0 || k >= POCKET_COUNT || i < 0 || i >= 4) return false;
  const Vec2& cue = m_Balls[0];
  const Vec2& ball = m_Balls[a];
  const GeometryTableValues& tv = Tables().table;
  const double X = tv.ballMaxX, Z = tv.ballMaxZ;
  const Vec2& P = tv.pocketCenters[k];
  const int32_t rail = kRailIds[i];
  // The ball must be no farther from the rail than the cue ball, and the pocket must not lie on
  // that same rail.
  bool side;
  switch (rail) {
    case RAIL_LEFT:
      side = ball.x <= cue.x && (k == 1 || k == 3 || k == 5);
      break;
    case RAIL_RIGHT:
      side = ball.x >= cue.x && (k == 0 || k == 2 || k == 4);
      break;
    case RAIL_HEAD:
      side = ball.y <= cue.y && k != 0 && k != 1;
      break;
    default:
      side = ball.y >= cue.y && k != 2 && k != 3;
      break;
  }
  if (!side) return false;
  Vec2 p2;
  if (rail == RAIL_HEAD || rail == RAIL_FOOT) {
    const double e = rail == RAIL_HEAD ? -Z : Z;
    const double den = 2.0 * e - P.y - ball.y;
    if (std::fabs(den) < 1e-9) return false;  // parallel to the rail: no bank point
    // Equal angles on both sides of the rail line e. With e 60, the ball at (0, 20) and the pocket
    // at (30, -60), den is 160 and x is 7.5: 7.5 over 40 matches 22.5 over 120.
    p2 = {((e - P.y) * ball.x + (e - ball.y) * P.x) / den, e};
    if (!(std::fabs(p2.x) <= tv.width - tv.cornerPocketMouth - 3.0)) return false;
    // Off an end rail into a side pocket only from the table's far half.
    if ((k == 4 && p2.x < 0.0) || (k == 5 && p2.x > 0.0)) return false;
  } else {
    const double e = rail == RAIL_LEFT ? -X : X;
    const double den = 2.0 * e - P.x - ball.x;
    if (std::fabs(den) < 1e-9) return false;
    p2 = {e, ((e - P.x) * ball.y + (e - ball.x) * P.y) / den};
    // On a long rail the bank point must also clear the mouth of the side pocket by one radius.
    if (std::fabs(p2.y) < tv.sidePocketMouth + 1.0) return false;
    if (!(std::fabs(p2.y) <= tv.length - tv.cornerPocketMouth - 3.0)) return false;
  }
  if (IsCorridorBlocked(ball, p2, a, 0.1)) return false;
  // The way to the pocket may spread more than the way to the rail, as its half-width grows by
  // half the corner pocket radius.
  if (IsCorridorBlocked(p2, P, a, 0.5 * tv.cornerPocketRadius)) return false;
  const Vec2 t = Unit(p2 - ball);
  const Vec2 ghost = ball - 2.0 * t;
  // The cue ball needs room to stand behind the ball when it strikes.
  if (std::fabs(ghost.x) > X || std::fabs(ghost.y) > Z) return false;
  const Vec2 ac = ball - cue;
  const double ac2 = Len2(ac), along = Dot(ac, t);
  if (ac2 <= 0.0 || along < 0.0) return false;
  // A lower limit for the squared cosine of the cut. 0.2 allows about 63 degrees; below a distance
  // of 4.47 the other term takes over, so at distance 3 it is 0.444, or about 48 degrees.
  const double need = 4.0 / ac2 > 0.2 ? 4.0 / ac2 : 0.2;
  if (along * along / ac2 < need) return false;
  *bank = p2;
  *toward = t;
  return true;
}

double Geometry::FindBank(int32_t a, NextShot* best, NextShot* runner) {
  *best = NextShot{};
  *runner = NextShot{};
  if (a <= 0 || a >= kGeometryBalls || !OnTable(a)) return best->score;
  const Vec2& cue = m_Balls[0];
  const Vec2& ball = m_Balls[a];
  // Checked once before the loops, since the cue ball's way to the ball is the same for every
  // pocket and rail.
  if (IsCorridorBlocked(cue, ball, a, 1.0)) return best->score;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t rail = kRailIds[i];
      Vec2 p2, t;
      if (!BankGeometry(a, k, i, &p2, &t)) continue;
      Window w;
      Vec2 mean;
      BankAimWindow(a, i, k, &w, &mean);
      const double s = Dot(w.first, w.second);
      NextShot found;
      found.score = s;
      found.aimWindow = w;
      found.aimDirection = Unit(w.first + w.second);
      // The cut lies between the middle of the cue window and the ball's way to the rail.
      found.firstCut = Dot(found.aimDirection, t);
      found.objectDirection = t;
      found.rail = rail;
      found.aimPoint = p2;
      found.pocket = k;
      found.firstBall = a;
      if (s < best->score) {
        // An empty best is not handed down, so runner keeps its score of 1000 until there is a
        // second find.
        if (best->score < 1000.0) *runner = *best;
        *best = found;
      } else if (s < runner->score) {
        *runner = found;
      }
    }
  }
  return best->score;
}

// Narrows the direct window first and then the same window again by the mirrored path, so what
// remains satisfies both tests.
int32_t Geometry::CueAimWindowViaCushion(int32_t a, const Window& ballWindow, const Vec2& dir, double* cut,
                                         Window* window, Vec2* objectDir, int32_t railIndex) {
  if (CueAimWindow(a, ballWindow, dir, cut, window, objectDir) != 0) return 1;
  // The index plus 1 is the cushion code, so railIndex must be 0 to 3 and not a rail id such as 4
  // or 5.
  if (IsPathBlockedMirrored(railIndex + 1, 0, a, window) != 0) return 1;
  return 0;
}
