// What happens when a ball reaches a table object: the contact normal, the
// surface, bounce and landing responses and the separation guarantees.
#include <cmath>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

using namespace bdegeom;

namespace {

// Smallest gap bed_separation accepts before it raises the separating speed above its floor.
constexpr double SEPARATION_GAP = (double)0.00001f;
constexpr double RIM_MARGIN = (double)0.000001f;
// Puts a dropped ball just inside the ring radius instead of exactly on it.
constexpr double DROP_FRACTION = (double)0.999999f;

double restitution(const BDEMaterial& m, double s) {
  return material_lookup(m.restitution_velocity, m.restitution, m.restitution_points, s);
}
double friction(const BDEMaterial& m, double s) {
  return material_lookup(m.friction_velocity, m.friction, m.friction_points, s);
}
// Callers check third_points > 0 first. The result scales the whole motion in surface_damping and
// bounce, but in surface_tangential it is the share of tangential velocity kept.
double third(const BDEMaterial& m, double s) {
  return material_lookup(m.tangential_velocity, m.tangential, m.third_points, s);
}

// Fills n with the unit normal pointing from the object towards the ball, and gap with the
// clearance left after taking off the ball radius of 1. Negative y is up, so the preset normal (0,
// -1, 0) points away from the bed. Shapes that set no gap report 0.
void contact_normal(const BDEObject& o, const BDEEvent& b, double n[3], double& gap) {
  const double* g = o.geometry;
  const double* P = b.location;
  gap = 0.0;
  n[0] = 0.0;
  n[1] = -1.0;
  n[2] = 0.0;
  switch (o.shape) {
    case BDE_SHAPE_POINT:
      for (int i = 0; i < 3; ++i) n[i] = P[i] - g[PT_X + i];
      gap = normalize3(n) - 1.0;
      break;
    case BDE_SHAPE_PLANE:
      for (int i = 0; i < 3; ++i) n[i] = g[PL_NX + i];
      gap = (P[0] - g[PL_PX]) * n[0] + (P[1] - g[PL_PY]) * n[1] + (P[2] - g[PL_PZ]) * n[2] - 1.0;
      break;
    case BDE_SHAPE_RING_2:
    case BDE_SHAPE_RING_3:
    case BDE_SHAPE_RING_INSIDE:
    case BDE_SHAPE_RING_OUTSIDE: {
      // The contact point is the point of the ring nearest the ball in plan. With the ring centred
      // on the origin, R = 5 and the ball at x = 4 in the ring's plane, n becomes (-1, 0, 0) and
      // gap 0.
      double dx = P[0] - g[RG_X], dz = P[2] - g[RG_Z];
      normalize_pair(dx, dz);
      n[0] = P[0] - (g[RG_X] + g[RG_R] * dx);
      n[1] = P[1] - g[RG_Y];
      n[2] = P[2] - (g[RG_Z] + g[RG_R] * dz);
      gap = normalize3(n) - 1.0;
      break;
    }
    case BDE_SHAPE_SPHERE_INSIDE:
      for (int i = 0; i < 3; ++i) n[i] = g[SP_X + i] - P[i];
      // Inside a sphere the clearance shrinks as the ball moves outwards: R = 10 with the ball 9
      // from the centre gives 0.
      gap = g[SP_R] - normalize3(n) - 1.0;
      break;
    case BDE_SHAPE_SPHERE_OUTSIDE:
      for (int i = 0; i < 3; ++i) n[i] = P[i] - g[SP_X + i];
      gap = normalize3(n) - g[SP_R] - 1.0;
      break;
    case BDE_SHAPE_SEGMENT: {
      double a[3] = {P[0] - g[SG_AX], P[1] - g[SG_AY], P[2] - g[SG_AZ]};
      // Removing the part of a along E leaves the perpendicular from the line to the ball, which
      // requires E to be a unit vector.
      const double ae = a[0] * g[SG_EX] + a[1] * g[SG_EY] + a[2] * g[SG_EZ];
      for (int i = 0; i < 3; ++i) n[i] = a[i] - ae * g[SG_EX + i];
      gap = normalize3(n) - 1.0;
      break;
    }
    case BDE_SHAPE_DISC:
      gap = P[1] - g[RG_Y] - 1.0;
      break;
    case BDE_SHAPE_CYLINDER_INSIDE:
      n[0] = g[CY_AX] - P[0];
      n[1] = 0.0;
      n[2] = g[CY_AZ] - P[2];
      gap = g[CY_R] - normalize_xz(n) - 1.0;
      break;
    case BDE_SHAPE_CYLINDER_OUTSIDE:
      n[0] = P[0] - g[CY_AX];
      n[1] = 0.0;
      n[2] = P[2] - g[CY_AZ];
      gap = normalize_xz(n) - g[CY_R] - 1.0;
      break;
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE: {
      double dx = g[CN_X] - P[0], dz = g[CN_Z] - P[2];
      if (o.shape == BDE_SHAPE_CONE_OUTSIDE) {
        dx = -dx;
        dz = -dz;
      }
      normalize_pair(dx, dz);
      n[0] = g[CN_D] * dx;
      n[1] = -g[CN_C];
      n[2] = g[CN_D] * dz;
      break;
    }
    default:
      break;
  }
}

inline bool flying_now(const BDEEvent& b) { return b.location[1] != 0.0 || b.velocity[1] != 0.0; }

// The cached speeds are scaled along with the vectors so that they stay consistent without a
// recompute.
void scale_motion(BDEEvent& b, double f) {
  for (int i = 0; i < 3; ++i) {
    b.velocity[i] *= f;
    b.rotation[i] *= f;
  }
  b.speed *= f;
  b.spin_speed *= f;
}

// Friction impulse F along the unit slip u at a surface of normal n.
void apply_friction(BDEEvent& b, const double n[3], const double u[3], double F, double kv) {
  // As u is perpendicular to n, the 2/7 taken from velocity and the 5/7 fed into rotation together
  // cut the contact slip by exactly F. F equal to the slip speed therefore ends slipping. kv
  // weakens only the vertical velocity change.
  double nxu[3];
  cross3(n, u, nxu);
  b.velocity[0] -= (2.0 / 7.0) * F * u[0];
  b.velocity[1] -= (2.0 / 7.0) * F * u[1] * kv;
  b.velocity[2] -= (2.0 / 7.0) * F * u[2];
  for (int i = 0; i < 3; ++i) b.rotation[i] += (5.0 / 7.0) * F * nxu[i];
}

double surface_damping(BDEEvent& b, const BDEObject& o, const double n[3]) {
  const BDEMaterial& m = *o.material;
  if (m.third_points > 0) scale_motion(b, third(m, b.speed));
  // h is the approach speed along the normal, positive when closing. It is taken after the scaling
  // above, so the table lookups and the returned impact speed use the reduced motion.
  const double h = -dot3(b.velocity, n);
  const double e = restitution(m, h), mu = friction(m, h);
  double nxw[3], u[3];
  cross3(n, b.rotation, nxw);
  for (int i = 0; i < 3; ++i) u[i] = b.velocity[i] + h * n[i] + nxw[i];
  const double s = normalize3(u);
  // Friction is capped at mu * h, and at the slip speed itself so that it cannot reverse the slip.
  const double F = s < mu * h ? s : mu * h;
  if (F > 0.0) apply_friction(b, n, u, F, 1.0);
  // Turns approach into rebound: h = 10 with e = 0.8 adds 18 along n, leaving 8 outwards.
  for (int i = 0; i < 3; ++i) b.velocity[i] += (1.0 + e) * h * n[i];
  recompute_speeds(b);
  if (flying_now(b))
    b.state = FLYING;
  else if (b.state == SLIDING)
    recompute_slip(b);
  return h;
}

double surface_tangential(BDEEvent& b, const BDEObject& o, const double n[3]) {
  const Engine& E = g_engine;
  const BDEMaterial& m = *o.material;
  const double h = -dot3(b.velocity, n);
  double vt[3], loss[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i) vt[i] = b.velocity[i] + h * n[i];
  // The loss is worked out from the tangential velocity before friction and subtracted only after
  // it, so the two effects do not feed into each other.
  if (m.third_points > 0) {
    const double c = third(m, h);
    for (int i = 0; i < 3; ++i) loss[i] = (1.0 - c) * vt[i];
  }
  double k = 1.0;
  const double y = b.location[1];
  // Near the bed and for nearly level travel, vertical velocity changes are damped. k runs from
  // bumper_bed_min at y = 0 to 1 at y = -bumper_bed_dist: with a minimum of 0.2 and distance 0.1,
  // y = -0.05 gives 0.6. The test for a positive distance protects the division.
  if (y >= -E.bumper_bed_dist && y <= 0.0 && std::fabs(b.direction[1]) <= E.bumper_bed_vel_norm &&
      E.bumper_bed_dist > 0.0)
    k = E.bumper_bed_min - y * (1.0 - E.bumper_bed_min) / E.bumper_bed_dist;
  const double mu = friction(m, h), e = restitution(m, h);
  double nxw[3], u[3];
  cross3(n, b.rotation, nxw);
  for (int i = 0; i < 3; ++i) u[i] = vt[i] + nxw[i];
  const double s = normalize3(u);
  const double F = s < mu * h ? s : mu * h;
  if (F > 0.0) apply_friction(b, n, u, F, k);
  b.velocity[0] += (1.0 + e) * h * n[0] - loss[0];
  b.velocity[1] += ((1.0 + e) * h * n[1] - loss[1]) * k;
  b.velocity[2] += (1.0 + e) * h * n[2] - loss[2];
  dead_band(b);
  recompute_speeds(b);
  if (b.location[1] != 0.0 || b.direction[1] != 0.0) {
    b.state = FLYING;
  } else {
    b.state = SLIDING;
    const double v0 = m.restitution_velocity[0];
    // A ball no faster than the first restitution entry is settled: stopped if its spin is also
    // that low, or left twirling if the spin axis is close enough to vertical.
    if (v0 >= b.speed) {
      if (b.spin_speed <= v0)
        stop_settling(b);
      else if (std::fabs(b.spin_axis[1]) > E.twirl_cosine)
        twirl_settling(b);
    }
  }
  // Tested again because settling may have changed the state.
  if (b.state == SLIDING) recompute_slip(b);
  return h;
}

// Same response as surface_damping written out for the normal (0, -1, 0), where the approach speed
// is simply velocity[1]. With h = 10 and e = 0.5 the ball leaves at -5, that is, upwards. The
// state is left to the caller.
double bounce(BDEEvent& b, const BDEMaterial& m) {
  if (m.third_points > 0) scale_motion(b, third(m, b.speed));
  const double h = b.velocity[1];
  const double e = restitution(m, h), mu = friction(m, h);
  double ux = b.velocity[0] - b.rotation[2], uz = b.velocity[2] + b.rotation[0];
  const double s = normalize_pair(ux, uz);
  const double F = s < mu * h ? s : mu * h;
  b.velocity[0] -= (2.0 / 7.0) * F * ux;
  b.velocity[2] -= (2.0 / 7.0) * F * uz;
  b.rotation[0] -= (5.0 / 7.0) * F * uz;
  b.rotation[2] += (5.0 / 7.0) * F * ux;
  b.velocity[1] -= (1.0 + e) * h;
  recompute_speeds(b);
  return h;
}

void lift_off(BDEEvent& b, const BDEObject& o, const double n[3]) {
  if (b.state < ROLLING) return;
  // g is the shortfall against min_bounce. An outward speed of 0.04 with a minimum of 0.1 gives
  // -0.06, and subtracting g * n brings it up to 0.1. Balls already leaving fast enough are
  // untouched.
  const double g = dot3(b.velocity, n) - o.material->min_bounce;
  if (!(g < 0.0)) return;
  for (int i = 0; i < 3; ++i) b.velocity[i] -= g * n[i];
  for (int i = 0; i < 3; ++i) b.direction[i] = b.velocity[i];
  b.speed = normalize3(b.direction);
  if (flying_now(b))
    b.state = FLYING;
  else if (b.state == SLIDING)
    recompute_slip(b);
}

// Gives a ball on the bed a minimum horizontal speed away from the object. The floor is
// transition_die_velocity, and it grows with the square root of the missing gap when the ball is
// too close or overlapping.
void bed_separation(BDEEvent& b, const double n[3], double gap) {
  const Engine& E = g_engine;
  const double D = E.transition_die_velocity;
  double a = D;
  if (gap < SEPARATION_GAP) {
    const double push = std::sqrt((SEPARATION_GAP - gap) * E.kf_4_7);
    a = push > D ? push : D;
  }
  const double g = b.velocity[0] * n[0] + b.velocity[2] * n[2] - a;
  if (!(g < 0.0)) return;
  b.velocity[0] -= g * n[0];
  b.velocity[2] -= g * n[2];
  for (int i = 0; i < 3; ++i) b.direction[i] = b.velocity[i];
  b.speed = normalize3(b.direction);
  b.state = SLIDING;
  recompute_slip(b);
}

// Starts the fall of a ball on the bed that reaches a capture circle: it is moved just inside the
// edge at bed height, given one extra unit of speed towards the centre, and set flying.
void drop_into(BDEEvent& b, const BDEObject& o) {
  const double* g = o.geometry;
  double dx = b.location[0] - g[RG_X], dz = b.location[2] - g[RG_Z];
  normalize_pair(dx, dz);
  b.location[1] = 0.0;
  b.state = FLYING;
  b.location[0] = g[RG_X] + DROP_FRACTION * g[RG_R] * dx;
  b.location[2] = g[RG_Z] + DROP_FRACTION * g[RG_R] * dz;
  b.velocity[1] = 0.0;
  b.velocity[0] -= dx;
  b.velocity[2] -= dz;
  for (int i = 0; i < 3; ++i) b.direction[i] = b.velocity[i];
  b.speed = normalize3(b.direction);
}

// A ball resting on the bed has its centre at y = 0 and radius 1, so y = 1 is the level of the bed
// surface.
bool is_capture_circle(const BDEObject& o) {
  return o.shape == BDE_SHAPE_RING_INSIDE && o.geometry[RG_Y] == 1.0;
}

// Response proper; returns the impact speed.
double respond(BDEEvent& b, const BDEObject& o) {
  double n[3], gap;
  if (b.state < FLYING && is_capture_circle(o)) {
    drop_into(b, o);
    return 0.0;
  }
  contact_normal(o, b, n, gap);
  const bool tangential = (o.flags & BDE_OBJ_TANGENTIAL) != 0;
  if (b.state == FLYING) {
    const double* g = o.geometry;
    if (o.flags & BDE_OBJ_BED) {
      const double h = b.velocity[1];
      // Too slow a landing to bounce: the ball is put exactly on the bed and slides, which ends
      // what would otherwise be a run of ever smaller bounces.
      if (h < o.material->restitution_velocity[0]) {
        b.velocity[1] = 0.0;
        b.location[1] = 0.0;
        for (int i = 0; i < 3; ++i) b.direction[i] = b.velocity[i];
        b.speed = normalize3(b.direction);
        b.state = SLIDING;
        recompute_slip(b);
      } else {
        bounce(b, *o.material);
      }
      return h;
    }
    if (o.shape >= BDE_SHAPE_RING_2 && o.shape <= BDE_SHAPE_RING_OUTSIDE) {
      const double h = surface_damping(b, o, n);
      lift_off(b, o, n);
      double dx = b.location[0] - g[RG_X], dz = b.location[2] - g[RG_Z];
      // Resets the height so the ball just touches the ring. With R = 5 and rho = 4.4, c is 0.64
      // and the centre sits 0.8 above or below the ring, plus a small margin. Clamping c keeps the
      // square root valid when the ball is more than one radius from the ring in plan.
      const double rho = std::sqrt(dx * dx + dz * dz);
      double c = 1.0 - (g[RG_R] - rho) * (g[RG_R] - rho);
      if (c < 0.0) c = 0.0;
      if (is_capture_circle(o))
        b.location[1] = 0.999999 - std::sqrt(c);
      else if (g[RG_Y] >= b.location[1])
        b.location[1] = g[RG_Y] - std::sqrt(c) - RIM_MARGIN;
      else
        b.location[1] = g[RG_Y] + std::sqrt(c) + RIM_MARGIN;
      return h;
    }
    if (o.shape == BDE_SHAPE_DISC ||
        (o.shape == BDE_SHAPE_PLANE && g[PL_NX] == 0.0 && g[PL_NY] == -1.0 && g[PL_NZ] == 0.0)) {
      const double h = bounce(b, *o.material);
      const double up[3] = {0.0, -1.0, 0.0};
      if (flying_now(b)) b.state = FLYING;
      lift_off(b, o, up);
      return h;
    }
    const double h = tangential ? surface_tangential(b, o, n) : surface_damping(b, o, n);
    lift_off(b, o, n);
    return h;
  }
  const double h = tangential ? surface_tangential(b, o, n) : surface_damping(b, o, n);
  // The response may have lifted the ball off the bed, so the state is read afresh to choose the
  // separation rule.
  if (b.state == FLYING)
    lift_off(b, o, n);
  else if (b.state >= ROLLING)
    bed_separation(b, n, gap);
  return h;
}

}  // namespace

void process_object_contact(Slot& s, BDEPendingItem& item) {
  BDEEvent& b = s.work[item.ball];
  const BDEObject& o = *item.object;
  double h = 0.0;
  int outcome = 0;
  // Lines, bands and markers get no response, pocket test or callback, but their crossing is still
  // recorded below with impact speed 0.
  if (!(o.flags & (BDE_OBJ_LINE | BDE_OBJ_BAND | BDE_OBJ_MARKER))) {
    // The bound protects both the shift and the array index.
    if ((o.flags & BDE_OBJ_POCKET_CATCH) && item.ball < BDE_MAX_BALLS) {
      s.pocket_bottom_mask |= 1 << item.ball;
      s.pocket_bottom_of[item.ball] = (int8_t)o.index;
    }
    // Checked before the response, since a ball already pocketed must not rebound, and again after
    // it, because the response changes position and velocity.
    outcome = pocket_outcome(s, item.ball, b, o);
    if (outcome == 0) {
      h = respond(b, o);
      outcome = pocket_outcome(s, item.ball, b, o);
    }
    if (outcome != 0) make_pocketed(b, outcome);
    const double threshold = o.material->callback_threshold;
    // Rings must exceed the threshold, so a drop into a capture circle, which returns 0, is not
    // reported at a threshold of 0. Other shapes report on equality.
    const bool strict = o.shape >= BDE_SHAPE_RING_2 && o.shape <= BDE_SHAPE_RING_OUTSIDE;
    if (s.callback != nullptr && (strict ? h > threshold : h >= threshold)) {
      BDEContactReport r{o.material->id, s.current_time, h, b.location[0], b.location[1], b.location[2]};
      s.callback(&r);
    }
  }
  item.outcome = (uint8_t)outcome;
  // The event keeps a pointer to the object, not a copy, so the object must outlive it. The fields
  // are filled in before append_event, which receives only the slot and ball number.
  b.object = &o;
  b.kind = (uint8_t)o.cat;
  b.other = (uint8_t)o.index;
  b.outcome = (uint8_t)outcome;
  b.ball = item.ball;
  b.impact_speed = (float)h;
  append_event(s, item.ball);
}

}  // namespace bde
