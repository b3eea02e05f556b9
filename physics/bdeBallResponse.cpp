// What happens when balls meet: the single contact with its impulse model and
// the simultaneous contact of one ball with a cluster of touching balls.
#include <cmath>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

namespace {

constexpr double SEPARATION_GAP = (double)0.00001f;

// Both balls of a contact get the same pair in their records, so b.ball names the first ball a,
// not necessarily the owner of the event.
void fill_contact_event(BDEEvent& b, int a, int other, double h) {
  b.object = nullptr;
  b.ball = (uint8_t)a;
  b.kind = BDE_KIND_BALL;
  b.other = (uint8_t)other;
  b.outcome = 0;
  b.impact_speed = (float)h;
}

void report(Slot& s, const BDEEvent& a, double speed) {
  const BDEMaterial& m = *g_engine.ball_material;
  if (s.callback != nullptr && speed >= m.callback_threshold) {
    // The report lives on the stack, so the callback must not keep the pointer after it returns.
    BDEContactReport r{m.id, s.current_time, speed, a.location[0], a.location[1], a.location[2]};
    s.callback(&r);
  }
}

// One contact of ball ia with ball ib; returns the impact speed.
double single_contact(Slot& s, int ia, int ib) {
  const Engine& E = g_engine;
  BDEEvent& A = s.work[ia];
  BDEEvent& B = s.work[ib];
  const BDEMaterial& m = *E.ball_material;
  // With both balls on the bed the contact normal is kept flat; once one flies, heights count as
  // well.
  const bool airborne = A.state == FLYING || B.state == FLYING;
  const bool unequal = E.mass_ratio != 1.0 && (ia == 0 || ib == 0);
  // B's terms: a resting ball contributes nothing, a twirling one only its vertical spin.
  double vB[3] = {B.velocity[0], B.velocity[1], B.velocity[2]};
  double wB[3] = {B.rotation[0], B.rotation[1], B.rotation[2]};
  double pB[3] = {B.location[0], B.location[1], B.location[2]};
  if (!unequal && (B.state == STOPPED || B.state == TWIRLING)) {
    vB[0] = vB[1] = vB[2] = 0.0;
    wB[0] = wB[2] = 0.0;
    if (B.state == STOPPED) wB[1] = 0.0;
    if (A.state == FLYING) pB[1] = 0.0;
  }
  double n[3] = {pB[0] - A.location[0], pB[1] - A.location[1], pB[2] - A.location[2]};
  if (!airborne && !unequal) n[1] = 0.0;
  // Negative when the balls overlap; used further down to decide how hard they must be pushed
  // apart.
  const double gap = normalize3(n) - 2.0;
  double dv[3], wsum[3], nxw[3], u[3];
  for (int i = 0; i < 3; ++i) dv[i] = A.velocity[i] - vB[i];
  // The closing speed along the line of centres, from A to B. It picks the restitution and
  // friction and scales the whole impulse.
  const double h = dot3(n, dv);
  const double e = material_lookup(m.restitution_velocity, m.restitution, m.restitution_points, h);
  const double mu = material_lookup(m.friction_velocity, m.friction, m.friction_points, h);
  for (int i = 0; i < 3; ++i) wsum[i] = A.rotation[i] + wB[i];
  cross3(n, wsum, nxw);
  // What remains of the relative velocity without its normal part, and with both spins included,
  // is the slip between the two surfaces.
  for (int i = 0; i < 3; ++i) u[i] = dv[i] - h * n[i] - nxw[i];
  const double sl = normalize3(u);
  // Friction can at most stop the slip. With a limit mu * h of 5, a slip of 3 uses 3 and a slip of
  // 20 uses 5.
  const double F = sl < mu * h ? sl : mu * h;
  const double Fv = sl < mu * h * E.ver_ball_cof_mul ? sl : mu * h * E.ver_ball_cof_mul;
  double nxu[3];
  cross3(n, u, nxu);
  if (unequal) {
    // Work from the cue ball towards the object ball.
    const bool cue_is_a = ia == 0;
    const double sgn = cue_is_a ? 1.0 : -1.0;
    BDEEvent& C = cue_is_a ? A : B;
    BDEEvent& O = cue_is_a ? B : A;
    // mr is the cue ball's mass over the object ball's: the cue ball loses fr and the object ball
    // gains mr * fr, which keeps the momentum. With mr 1 and inv 0.5 the factors equal the 1/7 and
    // 5/14 of the equal-mass branch.
    const double mr = E.mass_ratio, inv = E.inv_one_plus_mr;
    for (int i = 0; i < 3; ++i) {
      const double nc = sgn * n[i], uc = sgn * u[i];
      const double fr = (i == 1 ? Fv : F) * (2.0 / 7.0) * uc * inv;
      C.velocity[i] -= fr;
      O.velocity[i] += mr * fr;
      const double rot = (5.0 / 7.0) * F * nxu[i] * inv;  // n x u keeps its sign
      C.rotation[i] -= rot;
      O.rotation[i] -= mr * rot;
      C.velocity[i] -= (1.0 + e) * h * nc * inv;
      O.velocity[i] += mr * (1.0 + e) * h * nc * inv;
    }
  } else {
    A.velocity[0] -= F * u[0] / 7.0;
    A.velocity[2] -= F * u[2] / 7.0;
    B.velocity[0] += F * u[0] / 7.0;
    B.velocity[2] += F * u[2] / 7.0;
    if (airborne) {
      A.velocity[1] -= F * u[1] / 7.0;
      B.velocity[1] += F * u[1] / 7.0;
    } else {
      // On the bed the vertical speed comes from friction alone, so it is set rather than added
      // to.
      A.velocity[1] = -Fv * u[1] / 7.0;
      B.velocity[1] = Fv * u[1] / 7.0;
    }
    for (int i = 0; i < 3; ++i) {
      A.rotation[i] -= (5.0 / 14.0) * F * nxu[i];
      B.rotation[i] -= (5.0 / 14.0) * F * nxu[i];
      // At h 100 and e 0.95 the first ball loses 97.5 along the normal and the second gains 97.5.
      A.velocity[i] -= 0.5 * (1.0 + e) * h * n[i];
      B.velocity[i] += 0.5 * (1.0 + e) * h * n[i];
    }
  }
  BDEEvent* balls[2] = {&A, &B};
  for (BDEEvent* b : balls) {
    // The state is chosen by comparing with exact zeros, so dead_band has to run first and the
    // speeds are recomputed afterwards.
    dead_band(*b);
    b->state = (b->location[1] != 0.0 || b->velocity[1] != 0.0) ? FLYING : SLIDING;
    recompute_speeds(*b);
  }
  // Settling is judged against the ball material's first restitution velocity,
  // separation against the die-out velocity.
  const double K = m.restitution_velocity[0];
  const double D = E.transition_die_velocity;
  auto settles = [&](const BDEEvent& b) {
    return b.spin_speed <= K || std::fabs(b.spin_axis[1]) > E.twirl_cosine;
  };
  // Both balls must be slow and on the bed before either settles, so a slow ball is not stopped
  // while its partner still moves off.
  if (A.state != FLYING && B.state != FLYING && A.speed <= K && B.speed <= K && settles(A) && settles(B)) {
    for (BDEEvent* b : balls) {
      if (b->spin_speed <= K)
        stop_settling(*b);
      else
        twirl_settling(*b);
    }
  } else {
    const double sep = (B.velocity[0] - A.velocity[0]) * n[0] + (B.velocity[1] - A.velocity[1]) * n[1] +
                       (B.velocity[2] - A.velocity[2]) * n[2];
    double L;
    if (A.state == FLYING || B.state == FLYING) {
      L = m.min_bounce;
    } else if (gap >= SEPARATION_GAP) {
      L = D;
    } else {
      // Overlapping balls need enough speed to slide the missing distance against friction, found
      // from speed squared as twice the deceleration times the distance.
      const double push = std::sqrt((SEPARATION_GAP - gap) * E.kf_4_7);
      L = push > D ? push : D;
    }
    if (L - sep > 0.0) {
      // The shortfall is split evenly: a wanted 0.5 with an actual 0.2 changes each ball by 0.15,
      // leaving the pair separating at exactly L.
      const double half = 0.5 * (L - sep);
      for (int i = 0; i < 3; ++i) {
        A.velocity[i] -= half * n[i];
        B.velocity[i] += half * n[i];
      }
      for (BDEEvent* b : balls) {
        for (int i = 0; i < 3; ++i) b->direction[i] = b->velocity[i];
        b->speed = normalize3(b->direction);
      }
    }
  }
  // Slip depends on the final velocities, so it is refreshed only after the separation push.
  for (BDEEvent* b : balls)
    if (b->state == SLIDING) recompute_slip(*b);
  return h;
}

// Ball ia against the resting balls of the pending items, all on the bed;
// only horizontal motion is exchanged.
void simultaneous_contact(Slot& s, int ia, const int* others, int k) {
  const Engine& E = g_engine;
  BDEEvent& A = s.work[ia];
  double nx[BDE_MAX_BALLS], nz[BDE_MAX_BALLS], c[BDE_MAX_BALLS];
  double dvx[BDE_MAX_BALLS] = {}, dvz[BDE_MAX_BALLS] = {};
  double sum_c2 = 0.0, sum_pairs = 0.0;
  for (int i = 0; i < k; ++i) {
    const BDEEvent& B = s.work[others[i]];
    nx[i] = B.location[0] - A.location[0];
    nz[i] = B.location[2] - A.location[2];
    normalize_pair(nx[i], nz[i]);
    c[i] = nx[i] * A.direction[0] + nz[i] * A.direction[2];
    sum_c2 += c[i] * c[i];
  }
  for (int i = 0; i < k; ++i)
    for (int j = i + 1; j < k; ++j) sum_pairs += c[i] * c[j] * (nx[i] * nx[j] + nz[i] * nz[j]);
  const double denom = sum_c2 + sum_pairs;
  // Reduces the share of each ball when neighbours push in similar directions. Two balls 30
  // degrees either side of the path give 1.5 / 1.875, or 0.8.
  const double f = denom != 0.0 ? sum_c2 / denom : 1.0;
  const bool unequal = E.mass_ratio != 1.0;
  const double mr = E.mass_ratio;
  double S = 0.0;
  double dax = 0.0, daz = 0.0;
  for (int i = 0; i < k; ++i) {
    double bi = f * (A.velocity[0] * nx[i] + A.velocity[2] * nz[i]);
    // The floor makes even a ball barely grazed, or lying behind the motion, move away.
    if (bi < 0.0625) bi = 0.0625;
    S += bi;
    const int ib = others[i];
    if (unequal && (ia == 0 || ib == 0)) {
      // 1.94 halves to the 0.97 of the equal-mass case when mr is 1.
      const double g = 1.94 * bi * E.inv_one_plus_mr;
      if (ia == 0) {  // the cue ball drives an object ball
        dax -= g * nx[i];
        daz -= g * nz[i];
        dvx[i] += mr * g * nx[i];
        dvz[i] += mr * g * nz[i];
      } else {  // an object ball drives the cue ball
        dvx[i] += g * nx[i];
        dvz[i] += g * nz[i];
        dax -= mr * g * nx[i];
        daz -= mr * g * nz[i];
      }
    } else {
      dvx[i] += 0.97 * bi * nx[i];
      dvz[i] += 0.97 * bi * nz[i];
      dax -= 0.97 * bi * nx[i];
      daz -= 0.97 * bi * nz[i];
    }
  }
  auto settle = [&](BDEEvent& b, double ddx, double ddz) {
    b.velocity[0] += ddx;
    b.velocity[2] += ddz;
    b.direction[0] = b.velocity[0];
    b.direction[1] = 0.0;
    b.direction[2] = b.velocity[2];
    b.speed = normalize_xz(b.direction);
    b.state = SLIDING;
    b.time = s.current_time;
    recompute_slip(b);
  };
  // The changes to A are collected first and applied here, because the loop above needs A's
  // incoming velocity for each neighbour.
  settle(A, dax, daz);
  // The striking ball gets a single event that names only the first neighbour but carries the
  // summed impact speed.
  fill_contact_event(A, ia, others[0], S);
  append_event(s, ia);
  for (int i = 0; i < k; ++i) {
    BDEEvent& B = s.work[others[i]];
    settle(B, dvx[i], dvz[i]);
    fill_contact_event(B, ia, others[i], S);
    append_event(s, others[i]);
  }
  report(s, A, S);
}

}  // namespace

// Takes the striking ball from the first pending item, so all pending items must share it.
void process_ball_contacts(Slot& s) {
  const double limit = g_engine.simul_dist_limit;
  if (s.pending_count > 1) {
    int kept = 0;
    for (int i = 0; i < s.pending_count; ++i) {
      const BDEEvent& a = s.work[s.pending[i].ball];
      const BDEEvent& b = s.work[s.pending[i].other];
      const double dx = a.location[0] - b.location[0], dz = a.location[2] - b.location[2];
      // Items that pass are packed to the front in place; kept never overtakes i, so no unread
      // item is overwritten.
      if (dx * dx + dz * dz - 4.0 < limit) s.pending[kept++] = s.pending[i];
    }
    // Keep the first contact when none passes the distance tolerance.
    s.pending_count = kept > 0 ? kept : 1;
  }
  const int ia = s.pending[0].ball;
  if (s.pending_count > 1) {
    int others[BDE_MAX_BALLS];
    for (int i = 0; i < s.pending_count; ++i) others[i] = s.pending[i].other;
    simultaneous_contact(s, ia, others, s.pending_count);
    return;
  }
  const int ib = s.pending[0].other;
  s.work[ia].time = s.current_time;
  // The contact must be resolved before the records are filled, since it returns the impact speed
  // they store.
  const double h = single_contact(s, ia, ib);
  report(s, s.work[ia], h);
  fill_contact_event(s.work[ia], ia, ib, h);
  fill_contact_event(s.work[ib], ia, ib, h);
  append_event(s, ia);
  append_event(s, ib);
}

}  // namespace bde
