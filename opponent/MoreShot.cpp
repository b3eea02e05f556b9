/*
 * Corrects the aim of a planned stroke by playing it on a physics row and comparing the direction
 * measured there with the planned one. RefineAim stores the row, PreprocessAiming sets the ghost
 * point and, except for banks, the tolerance, AimAtTargetCircle makes up for side spin, and for
 * types other than 30 one Adjust method follows. Each Adjust method repeats one cycle: run a pass,
 * read the ball's events, test the direction, change the aim. The steps share ghostPoint,
 * tolerance, lastCosine and row, so they depend on that order. Directions are compared as cosines,
 * where larger means closer.
 */
#include "opponent/MoreShot.h"

#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "engine/math/geMath.h"
#include "opponent/OppGameValues.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "physics/bde.h"

namespace {

constexpr int kLogKind = 0;
constexpr int kLogProgress = 6;

double Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
// For unit vectors this is the sine of the turn from a to b, so its sign tells the corrections to
// which side the ball missed.
double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
Vec2 Unit(Vec2 v) {
  Vec2Normalize(v);
  return v;
}
// Cosine between a planned line and the nearer limit of its pocket window: the
// half-width for a line down the middle, and for the close pockets' aims along
// part of the window the room left to the edge that line is planned beside (the
// far limit would let the refinement accept a ball sent past the near one).
double NearerLimit(const Vec2& line, const Window& w) {
  // The larger cosine belongs to the smaller angle: limits 2 and 6 degrees off the line give
  // 0.9994 and 0.9945, and 0.9994 is returned. Line and limits have to be unit vectors for that.
  return std::fmax(Dot(line, w.first), Dot(line, w.second));
}

// Table positions are flat: the engine's z becomes y here and the height in location[1] is
// dropped.
Vec2 Loc(const BDEEventOut& e) { return {e.location[0], e.location[2]}; }

// After the rail, the event that ends the measured leg: a ball, a pocket or
// an object the engine does not pass over (the bed is). Changes of motion are
// not contacts and leave the leg running.
bool EndsLeg(const BDEEventOut& e) {
  return e.kind == BDE_KIND_BALL || e.kind == BDE_KIND_POCKETED ||
         (e.kind == BDE_KIND_OBJECT && e.cat != BDE_CAT_BED);
}

// Rail id of a cushion of the engine's minimal list (0 -x, 1 +x, 2 -z, 3 +z);
// higher indices name the rail ids themselves.
int32_t RailOfIndex(int32_t index) {
  static const int32_t kRails[4] = {RAIL_LEFT, RAIL_RIGHT, RAIL_HEAD, RAIL_FOOT};
  return index >= 0 && index < 4 ? kRails[index] : index;
}

BDEStickVelocity StickOf(const PlannedStroke& stroke) {
  BDEStickVelocity v{};
  // A stroke slower than 5 is simulated at 5, while stroke.speed itself stays as planned.
  v.velocity = stroke.speed < 5.0 ? 5.0 : stroke.speed;
  v.english_x = stroke.sideOffset;
  v.english_y = stroke.verticalOffset;
  v.unused0 = 0.0;
  v.aim_x = stroke.aimX;
  v.aim_y = 0.0;
  v.aim_z = stroke.aimY;
  v.butt_cos = std::cos(stroke.buttAngle);
  v.butt_sin = std::sin(stroke.buttAngle);
  v.unused1 = 0.0;
  return v;
}

// Rotates the aim by the angle that leads from g (the line the result corresponds to) to t (the
// planned line); both must be unit vectors. With t = (0, 1) and g = (0.6, 0.8), c is 0.8 and s is
// -0.6, so an aim equal to g becomes (0, 1), which is t.
void TurnAim(PlannedStroke& stroke, const Vec2& t, const Vec2& g) {
  const double c = Dot(t, g), s = Cross(t, g);
  geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "cos = %lf, sine = %lf", c, s);
  const double ax = stroke.aimX, az = stroke.aimY;
  stroke.aimX = ax * c + az * s;
  stroke.aimY = az * c - ax * s;
}

// Moves the bank or kick point along its cushion by the measured error c.
void MoveRailPoint(int32_t rail, double c, const Vec2& ball, Vec2* q) {
  const GeometryTableValues& t = Geometry::Tables().table;
  const double W = t.width, X = t.ballMaxX, Z = t.ballMaxZ;
  // Without table extents the point stays where it is; the divisions below need both to be
  // positive.
  if (X <= 0.0 || Z <= 0.0) return;
  switch (rail) {
    case RAIL_LEFT:
      // The shift is weighted by the ball's distance from this rail: nothing at x = -X, half of W
      // * c at x = 0, the whole at x = X. The minus sign undoes a positive c, which means the ball
      // left the rail turned too far towards +y.
      q->y -= W * c * (ball.x + X) / (2.0 * X);
      break;
    case RAIL_RIGHT:
      q->y += W * c * (X - ball.x) / (2.0 * X);
      break;
    case RAIL_HEAD:
      q->x += W * c * (Z - ball.y) / (2.0 * Z);
      break;
    case RAIL_FOOT:
      q->x -= W * c * (ball.y + Z) / (2.0 * Z);
      break;
    default:
      break;
  }
}

// n is the number of corrections made before the pass that succeeded. The text in some serves as
// the format itself, so it needs one integer conversion.
void LogDone(int32_t n, const char* none, const char* some) {
  if (n == 0)
    geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "%s", none);
  else
    geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, some, n);
}

}  // namespace

// Plays the cue ball alone on the row and copies the places where it meets the circle, in order of
// time. The aim passed in is replaced by +z, so the result shows only how speed, spin and
// elevation carry the ball off a straight line; the caller turns it to the real direction. Returns
// the number of rows filled, 0 when the engine fails. It overwrites the row's event spec and
// events.
int32_t Get_Target_Circle_Crossings(int32_t row, double r2, double crossings[3][3],
                                    const BDEStickVelocity& stick) {
  const uint32_t slot = static_cast<uint32_t>(row);
  BDEEventSpec spec{0, BDE_EV_TARGET_CIRCLE, nullptr, r2, 0};
  bde_set_event_spec(slot, &spec);
  BDEStickVelocity v = stick;
  v.aim_x = 0.0;
  v.aim_y = 0.0;
  v.aim_z = 1.0;
  BDEBallInit ball{};
  ball.state = 1;
  ball.orientation[0] = 1.0;
  bde_gen_first_event(slot, 1, &ball, &v);
  for (;;) {
    const int32_t g = bde_gen_next_events(slot);
    if (g == BDE_FINISHED) break;
    if (g > 0) {
      geLogPrintf(g_MessageLogger, kLogKind, 0,
                  "Get_Target_Circle_Crossings - bde_gen_next_events error = %d", g);
      return 0;
    }
  }
  int32_t n = 0;
  BDEEventOut e{};
  if (bde_get_first_event(slot, 0, &e) != 0) return 0;
  // The first event only opens the walk and is not tested as a crossing.
  while (n < 3 && bde_get_next_event(slot, &e) == 0) {
    if (e.kind != BDE_KIND_OBJECT || e.cat == BDE_CAT_BED) continue;
    // Leaves out points where the ball is in the air but more than 0.3 below its starting height
    // of 0.
    if (e.state == FLYING && e.location[1] < -0.3) continue;
    for (int k = 0; k < 3; ++k) crossings[n][k] = e.location[k];
    ++n;
  }
  return n;
}

MoreShot::MoreShot(Geometry* geometry, const GameSnapshot* snapshot)
    : m_Geometry(geometry), m_Snapshot(snapshot) {}

MoreShot::~MoreShot() = default;

// Gives the cue ball's centre at the planned contact. Ball centres touch at distance 2, so the
// point lies 2 behind the object ball against its direction of travel: a ball at (10, 4) sent
// along (1, 0) gives (8, 0, 4). A bank uses the direction to its rail point instead, types 8 to 10
// bring the point in auxPoint, and other types get the object ball's own centre.
void MoreShot::GetGhostBallLocation(const ShotIdea& idea, double out[3]) const {
  const Vec2& obj = m_Geometry->Ball(idea.objectBall);
  Vec2 g = obj;
  switch (idea.shotType) {
    case 5:
    case 6:
    case 7:
    case 12:
    case 13:
    case 23:
    case 24:
    case 30:
      g = obj - 2.0 * idea.objectDirection;
      break;
    case 14:
    case 15:
    case 16:
      g = obj - 2.0 * Unit(idea.railContact - obj);
      break;
    case 8:
    case 9:
    case 10:
      g = idea.auxPoint;
      break;
    default:
      break;
  }
  out[0] = g.x;
  out[1] = 0.0;
  out[2] = g.y;
}

// Derives the tolerance from raw, the cosine of the largest error the shot can bear, by keeping
// the fraction k of its distance from 1. With raw = 0.99 and k = 0.1 it is 0.999, so an allowance
// of about 8.1 degrees shrinks to about 2.6. If no pocket is known for a type that needs one, raw
// and the tolerance both stay 1.
void MoreShot::PreprocessAiming(const ShotIdea& idea) {
  GetGhostBallLocation(idea, ghostPoint);
  const int32_t type = idea.shotType;
  const bool pocketKnown = idea.pocket < POCKET_COUNT;
  double raw = 1.0, k = 0.1;
  switch (type) {
    case 5:
    case 6:
    case 7:
    case 12:
    case 13:
    case 30:
      if (pocketKnown)
        raw = NearerLimit(idea.objectDirection, m_Geometry->PocketWindow(idea.objectBall, idea.pocket));
      break;
    case 8:
    case 9:
    case 10:
      if (pocketKnown)
        raw = NearerLimit(idea.objectDirection, m_Geometry->PocketWindow(idea.secondBall, idea.pocket));
      break;
    case 23: {
      k = 0.4;
      if (pocketKnown) {
        const Vec2& obj = m_Geometry->Ball(idea.objectBall);
        // The error a kick can bear is seen from the rail point: the angle between the planned
        // ghost ball and the one that would send the object ball to the first limit of the pocket
        // window.
        const Vec2 gF = obj - 2.0 * m_Geometry->PocketWindow(idea.objectBall, idea.pocket).first;
        raw = Dot(Unit(gF - idea.railContact), Unit(Ghost() - idea.railContact));
      }
      break;
    }
    case 24: {
      k = 0.5;
      const Vec2 r = m_Geometry->Ball(idea.objectBall) - idea.railContact;
      const double len = std::sqrt(r.x * r.x + r.y * r.y);
      // Turns r sideways by the angle whose tangent is 2 / len, which points at a spot two radii
      // beside the object ball, about where the cue ball would just graze it. For r = (0, 20) this
      // gives (-40, 400) before normalising, 5.7 degrees off.
      const Vec2 q = Unit(Vec2{len * r.x - 2.0 * r.y, len * r.y + 2.0 * r.x});
      raw = Dot(q, Unit(Ghost() - idea.railContact));
      break;
    }
    default:
      return;  // banks set their own tolerance
  }
  tolerance = 1.0 - (1.0 - raw) * k;
}

// Keeps the cosine in lastCosine even on failure, because the Adjust loops compare it with the
// next pass to see whether a correction helped. t must be a unit vector.
int32_t MoreShot::DirectionWithin(const Vec2& p1, const Vec2& p2, const Vec2& t) {
  lastCosine = Dot(Unit(p2 - p1), t);
  return lastCosine >= tolerance ? 1 : 0;
}

// Places only the listed balls, so others on the table cannot disturb the measurement. Unlisted
// balls keep state 0, and listed numbers outside the game's count are skipped.
void MoreShot::SetupSimulation(const PlannedStroke& stroke, const int32_t* list, int32_t count) {
  const OppGameValues game = OppGameValues::From(m_Snapshot);
  BDEBallInit balls[OppGameValues::kGeometryBallCount]{};
  for (BDEBallInit& b : balls) b.orientation[0] = 1.0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t ball = list[i];
    if (ball < 0 || ball >= game.ballCount) continue;
    const Vec2& p = m_Geometry->Ball(ball);
    balls[ball].location[0] = p.x;
    balls[ball].location[2] = p.y;
    balls[ball].state = m_Geometry->OnTable(ball) ? 1 : 0;
  }
  const BDEStickVelocity v = StickOf(stroke);
  const int32_t r = bde_gen_first_event(static_cast<uint32_t>(row), game.ballCount, balls, &v);
  if (r != 0) geLogPrintf(g_MessageLogger, kLogKind, 0, "BDE Error - bde_gen_first_event = %d", r);
}

// Plays the stroke to its end and leaves the events on the row, where the caller reads them before
// the next pass replaces them. The value of extra goes into the spec unchanged: 15 for bank and
// kick, 0 for the two throw corrections.
bool MoreShot::RunPass(const PlannedStroke& stroke, const int32_t* balls, int32_t count, int32_t extra) {
  const uint32_t slot = static_cast<uint32_t>(row);
  BDEEventSpec spec{0, BDE_EV_INSTANT_POCKET | BDE_EV_MINIMAL_LIST, nullptr, 0.0, extra};
  const int32_t r = bde_set_event_spec(slot, &spec);
  if (r != 0) geLogPrintf(g_MessageLogger, kLogKind, 0, "BDE Error - bde_set_event_spec = %d", r);
  SetupSimulation(stroke, balls, count);
  for (;;) {
    const int32_t g = bde_gen_next_events(slot);
    if (g == BDE_FINISHED) return true;
    if (g > 0) {
      geLogPrintf(g_MessageLogger, kLogKind, 0, "bde_gen_next_events error = %d", g);
      return false;
    }
  }
}

// Replaces the aim so that the cue ball, drifting under side spin, still arrives at the ghost
// point. The circle around the cue ball runs through that point, and the first crossing is turned
// onto it. With the ghost at (0, 10) from the cue ball and a crossing at (6, 8), the aim becomes
// (-0.6, 0.8), which cancels the drift towards +x. Side offsets up to 0.05 leave the aim alone and
// count as success; no crossing means failure.
int32_t MoreShot::AimAtTargetCircle(const ShotIdea& idea, PlannedStroke& stroke) {
  (void)idea;
  if (std::fabs(stroke.sideOffset) <= 0.05) return 1;
  const BDEStickVelocity v = StickOf(stroke);
  const Vec2 rel = Ghost() - m_Geometry->Ball(0);
  const double r2 = rel.x * rel.x + rel.y * rel.y;
  if (r2 <= 0.0) return 0;  // no circle to cross
  double crossings[3][3];
  const int32_t n = Get_Target_Circle_Crossings(row, r2, crossings, v);
  if (n == 0) return 0;
  const double m = rel.x, l = rel.y, cx = crossings[0][0], cz = crossings[0][2];
  geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "target circle, old aim = %lf,%lf", stroke.aimX,
              stroke.aimY);
  stroke.aimX = (m * cz - l * cx) / r2;
  stroke.aimY = (m * cx + l * cz) / r2;
  geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "target circle, new aim = %lf,%lf", stroke.aimX,
              stroke.aimY);
  return 1;
}

// Measures where the object ball goes after the cue ball strikes it and turns the aim until that
// fits objectDirection, in at most seven passes. It fails when another ball is hit first or no
// second point is found.
int32_t MoreShot::AdjustThrow(const ShotIdea& idea, PlannedStroke& stroke) {
  const int32_t obj = idea.objectBall;
  const int32_t balls[2] = {0, obj};
  const uint32_t slot = static_cast<uint32_t>(row);
  lastCosine = 0.0;
  for (int32_t n = 0;; ++n) {
    if (!RunPass(stroke, balls, 2, 0)) return 0;
    BDEShotResult result{};
    bde_get_shot_result(slot, &result);
    if (result.first_hit != obj) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "first ball not hit");
      return 0;
    }
    Vec2 p1{0.0, 0.0}, p2{0.0, 0.0};
    int32_t count = 0;
    bool found = false;
    BDEEventOut e{};
    if (bde_get_first_event(slot, obj, &e) == 0) {
      do {
        // Counting starts at the cue ball's contact, which gives p1. After a single contact, p2 is
        // the place of the second later event that is not a ball contact.
        if (e.kind == BDE_KIND_BALL && e.index == 0) {
          p1 = Loc(e);
          ++count;
        } else if (count > 0 && e.kind != BDE_KIND_BALL) {
          ++count;
        }
        if (count == 3) {
          p2 = Loc(e);
          found = true;
        }
      } while (!found && bde_get_next_event(slot, &e) == 0);
    }
    if (!found) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "no direction");
      return 0;
    }
    // Zero marks the first pass, which has nothing to compare with. A correction that made matters
    // worse is only logged, and the loop goes on.
    const double previous = lastCosine;
    if (DirectionWithin(p1, p2, idea.objectDirection)) {
      if (n == 6)
        geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "Whut Whoa - did not find throw adjustment");
      else
        LogDone(n, "No throw adjustment needed", "Throw adjustment in %d iterations");
      return 1;
    }
    if (previous != 0.0 && previous > lastCosine)
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress,
                  "Whut Whoa path adjutment wrong, old = %lf, new = %lf", previous, lastCosine);
    const Vec2 d = Unit(p2 - p1);
    const Vec2& cue = m_Geometry->Ball(0);
    // g is the cue line whose plain contact would give the measured direction d, and the aim turns
    // by the angle from g to t. For a cue ball at (0, 0), an object ball at (0, 20) and a plan of
    // (0, 1), a measured (0.1, 0.995) puts the equivalent ghost at (-0.2, 18.01), so 5.7 degrees
    // of error need a turn of only 0.64 degrees towards +x.
    const Vec2 g = Unit(m_Geometry->Ball(obj) - 2.0 * d - cue);
    const Vec2 t = Unit(Ghost() - cue);
    TurnAim(stroke, t, g);
    // Running out of passes counts as failure here and in AdjustTwoBall, whereas AdjustBank and
    // AdjustKick keep their last aim and return 1. In all four that last change has not been
    // simulated.
    if (n + 1 == 7) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "Max aim adjustments reached");
      return 0;
    }
  }
}

// Same cycle as AdjustThrow, but the second ball is measured and at most four passes are played.
// The first ball must be the one the cue ball hits first.
int32_t MoreShot::AdjustTwoBall(const ShotIdea& idea, PlannedStroke& stroke) {
  const int32_t first = idea.objectBall, second = idea.secondBall;
  const int32_t balls[3] = {0, first, second};
  const uint32_t slot = static_cast<uint32_t>(row);
  lastCosine = 0.0;
  for (int32_t n = 0;; ++n) {
    if (!RunPass(stroke, balls, 3, 0)) return 0;
    BDEShotResult result{};
    bde_get_shot_result(slot, &result);
    if (result.first_hit != first) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "first ball not hit");
      return 0;
    }
    Vec2 p1{0.0, 0.0}, p2{0.0, 0.0};
    bool armed = false, found = false;
    BDEEventOut e{};
    if (bde_get_first_event(slot, second, &e) == 0) {
      do {
        if (e.kind == BDE_KIND_BALL && e.index == first) {
          p1 = Loc(e);
          // Events at the contact point itself are passed over, since two equal points would give
          // no direction.
          armed = true;
        } else if (armed && e.kind != BDE_KIND_BALL && !(Loc(e) == p1)) {
          p2 = Loc(e);
          found = true;
        }
      } while (!found && bde_get_next_event(slot, &e) == 0);
    }
    if (!found) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "no direction");
      return 0;
    }
    const double previous = lastCosine;
    if (DirectionWithin(p1, p2, idea.objectDirection)) {
      LogDone(n, "No 2 ball aim hrow adjustment needed", "2 ball aim throw adjustment in %d iterations");
      return 1;
    }
    if (previous != 0.0 && previous > lastCosine)
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress,
                  "Whut Whoa path adjutment wrong, old = %lf, new = %lf", previous, lastCosine);
    const Vec2 d = Unit(p2 - p1);
    const Vec2& cue = m_Geometry->Ball(0);
    // Works back through the chain: e2 is the way the first ball must travel to send the second
    // along d, and g is the cue line that sends the first ball along e2.
    const Vec2 e2 = Unit(m_Geometry->Ball(second) - 2.0 * d - m_Geometry->Ball(first));
    const Vec2 g = Unit(m_Geometry->Ball(first) - 2.0 * e2 - cue);
    const Vec2 t = Unit(Ghost() - cue);
    TurnAim(stroke, t, g);
    if (n + 1 == 4) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "Max 2 ball aim adjustments reached");
      return 0;
    }
  }
}

// Corrects a bank by moving its rail point q, not by turning the aim. The object ball's events
// must come in a fixed order: cue ball contact, nose of the planned rail, end of the leg. p1 is
// taken at the rail and p2 at the end.
int32_t MoreShot::AdjustBank(const ShotIdea& idea, PlannedStroke& stroke) {
  const int32_t obj = idea.objectBall;
  const int32_t balls[2] = {0, obj};
  const uint32_t slot = static_cast<uint32_t>(row);
  Vec2 q = idea.railContact;
  lastCosine = 0.0;
  for (int32_t n = 0;; ++n) {
    if (!RunPass(stroke, balls, 2, 15)) return 0;
    BDEShotResult result{};
    bde_get_shot_result(slot, &result);
    if (result.first_hit != obj) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "first ball not hit");
      return 0;
    }
    Vec2 p1{0.0, 0.0}, p2{0.0, 0.0};
    bool kissed = false, railed = false, found = false, ended = false;
    BDEEventOut e{};
    if (bde_get_first_event(slot, obj, &e) == 0) {
      do {
        if (e.kind == BDE_KIND_BALL) {
          // A further contact with the cue ball or with another ball spoils the bank, even after
          // the rail, so the idea is given up at once.
          if (e.index != 0 || kissed) {
            geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "bank double kiss");
            return 0;
          }
          kissed = true;
        } else if (kissed && !railed) {
          if (e.kind == BDE_KIND_OBJECT && e.cat == BDE_CAT_NOSE && RailOfIndex(e.index) == idea.firstRail) {
            p1 = Loc(e);
            railed = true;
          } else if (e.kind == BDE_KIND_POCKETED) {
            ended = true;  // pocketed before the rail: nothing measured
          }
        } else if (railed && EndsLeg(e)) {
          p2 = Loc(e);
          found = true;
        }
      } while (!found && !ended && bde_get_next_event(slot, &e) == 0);
    }
    if (!found) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "no direction");
      return 0;
    }
    Window w;
    int32_t code = 0;
    // The window is taken anew on each pass, because it is seen from q and q moves.
    m_Geometry->PocketWindowFromPoint(q, idea.pocket < POCKET_COUNT ? idea.pocket : 0, &w, &code);
    const Vec2 m = Unit(w.first + w.second);
    // The measured line may use 0.3 of the half-window, counted in 1 - cosine: if the middle and a
    // limit have cosine 0.99, the tolerance is 0.997.
    tolerance = 1.0 - 0.3 * (1.0 - Dot(m, w.second));
    const double previous = lastCosine;
    if (DirectionWithin(p1, p2, m)) {
      LogDone(n, "No bank adjustment needed", "Bank adjustment in %d iterations");
      return 1;
    }
    if (previous != 0.0 && previous > lastCosine)
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress,
                  "Whut Whoa path adjutment wrong, old = %lf, new = %lf", previous, lastCosine);
    const Vec2 d = Unit(p2 - p1);
    const Vec2& ball = m_Geometry->Ball(obj);
    MoveRailPoint(idea.firstRail, Cross(m, d), ball, &q);
    // Rebuilds the aim from positions: the object ball should head for q, so the cue ball goes to
    // the point 2 behind it on that line.
    const Vec2 toQ = Unit(q - ball);
    const Vec2 aim = Unit(ball - 2.0 * toQ - m_Geometry->Ball(0));
    stroke.aimX = aim.x;
    stroke.aimY = aim.y;
    if (n + 1 == 6) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "Max bank adjustments reached");
      return 1;
    }
  }
}

// Like AdjustBank, but it follows the cue ball itself from the planned rail to whatever ends its
// leg. Contacts before that rail are ignored, and the first ball hit is not checked.
int32_t MoreShot::AdjustKick(const ShotIdea& idea, PlannedStroke& stroke) {
  const int32_t obj = idea.objectBall;
  const int32_t balls[2] = {0, obj};
  const uint32_t slot = static_cast<uint32_t>(row);
  Vec2 q = idea.railContact;
  lastCosine = 0.0;
  for (int32_t n = 0;; ++n) {
    if (!RunPass(stroke, balls, 2, 15)) return 0;
    Vec2 p1{0.0, 0.0}, p2{0.0, 0.0};
    bool railed = false, found = false;
    BDEEventOut e{};
    if (bde_get_first_event(slot, 0, &e) == 0) {
      do {
        if (!railed) {
          if (e.kind == BDE_KIND_OBJECT && e.cat == BDE_CAT_NOSE && RailOfIndex(e.index) == idea.firstRail) {
            p1 = Loc(e);
            railed = true;
          }
        } else if (EndsLeg(e)) {
          p2 = Loc(e);
          found = true;
        }
      } while (!found && bde_get_next_event(slot, &e) == 0);
    }
    if (!found) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "no direction");
      return 0;
    }
    // The wanted direction runs from the current rail point to the ghost ball, so it has to follow
    // q on each pass.
    const Vec2 t = Unit(Ghost() - q);
    const double previous = lastCosine;
    if (DirectionWithin(p1, p2, t)) {
      LogDone(n, "No kick adjustment needed", "Kick adjustment in %d iterations");
      return 1;
    }
    if (previous != 0.0 && previous > lastCosine)
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress,
                  "Whut Whoa path adjutment wrong, old = %lf, new = %lf", previous, lastCosine);
    const Vec2 d = Unit(p2 - p1);
    MoveRailPoint(idea.firstRail, Cross(t, d), m_Geometry->Ball(obj), &q);
    const Vec2 aim = Unit(q - m_Geometry->Ball(0));
    stroke.aimX = aim.x;
    stroke.aimY = aim.y;
    if (n + 1 == 5) {
      geLogPrintf(g_MessageLogger, kLogKind, kLogProgress, "Max kick adjustments reached");
      return 1;
    }
  }
}

// Types up to 29 without a case need no refinement and return 1; anything else returns 0. The cast
// to a signed byte makes 255 into -1, so that value is refused as well.
int32_t MoreShot::RefineAim(const ShotIdea& idea, PlannedStroke& stroke, int32_t simulationRow) {
  row = simulationRow;
  const int32_t type = static_cast<int8_t>(idea.shotType);
  switch (type) {
    case 5:
    case 6:
    case 7:
    case 12:
    case 13:
      PreprocessAiming(idea);
      if (!AimAtTargetCircle(idea, stroke)) return 0;
      return AdjustThrow(idea, stroke);
    case 8:
    case 9:
    case 10:
      PreprocessAiming(idea);
      if (!AimAtTargetCircle(idea, stroke)) return 0;
      return AdjustTwoBall(idea, stroke);
    case 14:
    case 15:
    case 16:
      // For banks this sets only the ghost point, which AimAtTargetCircle needs; AdjustBank finds
      // the tolerance.
      PreprocessAiming(idea);
      if (!AimAtTargetCircle(idea, stroke)) return 0;
      return AdjustBank(idea, stroke);
    case 23:
    case 24:
      PreprocessAiming(idea);
      if (!AimAtTargetCircle(idea, stroke)) return 0;
      return AdjustKick(idea, stroke);
    case 30:
      PreprocessAiming(idea);
      return AimAtTargetCircle(idea, stroke);
    default:
      return type >= 0 && type <= 29 ? 1 : 0;
  }
}
