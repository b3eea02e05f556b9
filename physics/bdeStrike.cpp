// The cue strike: the stick's shape and motion at impact become the cue
// ball's initial velocity, spin and motion state.
#include <cmath>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

void bde_strike_cue_ball(Slot& s, const BDEStickVelocity& st) {
  const Engine& E = g_engine;
  BDEEvent& b = s.work[0];
  BDEShotResult& res = *s.result;
  const double w = s.stick[ST_HALF_WIDTH], rho = s.stick[ST_RADIUS];
  const double delta = s.stick[ST_DEFLECTION];
  // The speed a dead-centre hit would give the ball; the offset and miscue formulas below all
  // scale from it.
  const double g = s.stick[ST_BOOST] * st.velocity;
  const double ex = st.english_x, ey = st.english_y;
  double f = 0.0;
  if (ex != 0.0 || ey != 0.0) {
    const double m = std::sqrt(ex * ex + ey * ey);
    // Without rounding the threshold lies at infinity, its limit as the rounding shrinks.
    const double T = rho != 0.0 ? (rho + 1.0) * w / rho : HUGE_VAL;
    // f turns the stick's offset into the contact point's offset on the ball. With w = 0.1 and rho
    // = 0.25, T is 0.5: offset 0.2 gives f = 0.5, and at T both formulas meet at 0.8. Stick 0
    // takes the smaller of the two, never below 0; other sticks take the larger.
    if (s.stick_index == 0) {
      if (m <= w)
        f = 0.0;
      else if (m <= T)
        f = (m - w) / m;
      else
        f = 1.0 / (rho + 1.0);
    } else {
      f = m < T ? 1.0 / (rho + 1.0) : (m - w) / m;
    }
  }
  const double d = -f * ex, e = f * ey;
  const double p = f * std::sqrt(ex * ex + ey * ey);
  const double sq = p * p;
  // p is the contact's distance from the ball's centre line in radii, so a is the remaining part
  // of a unit vector; the clamp keeps the root real when p exceeds 1.
  const double a = std::sqrt(sq < 1.0 ? 1.0 - sq : 0.0);
  const double W = st.butt_cos, X = st.butt_sin;
  const double L = a * W + e * X;
  // Direction through the ball from the contact point, tilted by the butt's elevation. A level,
  // centred hit gives just the aim direction.
  double n[3] = {L * st.aim_x + d * st.aim_z, a * X - e * W, L * st.aim_z - d * st.aim_x};
  double V[3], Om[3];
  const bool miscue = p > s.stick[ST_MISCUE_LIMIT];
  if (miscue) {
    res.miscue = 1;
    const BDEMaterial& m2 = *E.material2;
    const double u[3] = {g * W * st.aim_x, g * X, g * W * st.aim_z};
    // In a miscue the stick's velocity u is split into J along n and a sliding remainder along t.
    const double J = dot3(n, u);
    const double er = material_lookup(m2.restitution_velocity, m2.restitution, m2.restitution_points, J);
    const double mu = material_lookup(m2.friction_velocity, m2.friction, m2.friction_points, J);
    double t[3];
    for (int i = 0; i < 3; ++i) t[i] = u[i] - J * n[i];
    const double tl = normalize3(t);
    // Friction can at most remove the sliding, so M is capped by it. The fractions below follow
    // from a solid ball's inertia: a slide of 7 that is fully taken up leaves speed 2 and spin 5,
    // which add up to 7 at the surface.
    const double M = tl < mu * J ? tl : mu * J;
    double txn[3];
    cross3(t, n, txn);
    for (int i = 0; i < 3; ++i) {
      V[i] = er * J * n[i] + (2.0 / 7.0) * M * t[i];
      Om[i] = (5.0 / 7.0) * M * txn[i];
    }
  } else {
    double sn, cs;
    // Side offset turns the ball's path away from the aim line in proportion to d.
    sin_cos(d * delta, sn, cs);
    const double ax = st.aim_x * cs + st.aim_z * sn;
    const double az = st.aim_z * cs - st.aim_x * sn;
    // A centred hit gives v = g and no spin. At p = 0.4 both v and om are g / 1.4, equal speed and
    // spin, as in natural roll; further out spin exceeds speed.
    const double v = 2.0 * g / (5.0 * sq + 2.0);
    const double om = 5.0 * g * p / (5.0 * sq + 2.0);
    V[0] = v * W * ax;
    V[1] = v * X;
    V[2] = v * W * az;
    double axis[3] = {-d * X * ax + e * az, W * d, -d * X * az - e * ax};
    normalize3(axis);
    for (int i = 0; i < 3; ++i) Om[i] = om * axis[i];
    V[1] *= s.stick[ST_PINCH];
  }
  // A small upward speed is used up here, so the ball stays down and is not classed as FLYING
  // below.
  V[1] -= E.material3->restitution_velocity[0];
  if (V[1] < 0.0) V[1] = 0.0;
  // A stroke or stick with values that are not numbers moves nothing, rather
  // than sending a ball without a place through the simulation.
  bool dropped = false;
  for (int i = 0; i < 3; ++i) dropped = dropped || !std::isfinite(V[i]) || !std::isfinite(Om[i]);
  if (dropped) {
    for (int i = 0; i < 3; ++i) V[i] = Om[i] = 0.0;
  }
  const double speed = dropped ? 0.0 : g;
  for (int i = 0; i < 3; ++i) {
    b.velocity[i] = V[i];
    b.rotation[i] = Om[i];
  }
  // Must come before the double-hit test, which reads the direction set here.
  recompute_speeds(b);
  const double* dh = b.direction;
  const bool double_hit =
      !dropped && dh[1] * n[1] - dh[0] * n[0] - dh[2] * n[2] > (double)0.6f - (double)0.2f * delta;
  if (double_hit) {
    res.double_hit = 1;
    for (int i = 0; i < 3; ++i) {
      b.velocity[i] *= 0.25;
      b.rotation[i] *= 0.25;
    }
    // Scaling all components alike leaves the unit vectors valid, so the lengths are scaled
    // directly instead of being recomputed.
    b.speed *= 0.25;
    b.spin_speed *= 0.25;
  }
  if (dropped) {
    b.state = STOPPED;
  } else if (b.velocity[1] != 0.0) {
    b.state = FLYING;
  } else {
    const double sx = b.rotation[2] - b.velocity[0], sz = -(b.rotation[0] + b.velocity[2]);
    // The slip is tested component by component; recompute_slip is needed only for a sliding ball.
    if (std::fabs(sx) < F_0001 && std::fabs(sz) < F_0001) {
      b.state = ROLLING;
    } else {
      b.state = SLIDING;
      recompute_slip(b);
    }
  }
  b.time = 0.0;
  b.prev = b.next = nullptr;
  b.object = nullptr;
  b.ball = b.kind = b.other = b.outcome = 0;
  b.impact_speed = (float)speed;
  // Stored once every field is final. With both links null this event heads the cue ball's chain,
  // which is why jump_test checks for a null prev.
  s.events[0] = b;
  s.current_time = 0.0;
  double ix = b.direction[0], iz = b.direction[2];
  normalize_pair(ix, iz);
  res.initial_direction_x = (float)ix;
  res.initial_direction_z = (float)iz;
  const BDEMaterial& tip = miscue ? *E.material2 : *E.material1;
  if (s.callback != nullptr) {
    // The report lives on the stack, so a callback must copy whatever it wants to keep.
    BDEContactReport r{tip.id, s.current_time, speed, b.location[0], b.location[1], b.location[2]};
    s.callback(&r);
  }
  if (double_hit) {
    // The clock is moved forward only to stamp the second contact's report, then set back to 0,
    // where the shot starts.
    s.current_time = (double)0.05f;
    if (s.callback != nullptr) {
      BDEContactReport r{E.material2->id, s.current_time, g * 0.5,
                         b.location[0],   b.location[1],  b.location[2]};
      s.callback(&r);
    }
    s.current_time = 0.0;
  }
}

}  // namespace bde
