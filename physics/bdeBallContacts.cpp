// Ball-ball contact times from the closed-form motions of both balls.
#include <cmath>

#include "physics/bdeInternal.h"

namespace bde {

namespace {

// Relies on the enum order: the states from ROLLING upwards count as moving.
inline bool moving(int state) { return state >= ROLLING; }

// Acceleration of a ball in its motion state.
void acceleration(const BDEEvent& b, double a[3]) {
  const Engine& e = g_engine;
  a[0] = a[1] = a[2] = 0.0;
  switch (b.state) {
    case ROLLING:
      a[0] = -e.rolling_resistance * b.direction[0];
      a[2] = -e.rolling_resistance * b.direction[2];
      break;
    case SLIDING:
      a[0] = e.kf_2_7 * b.slip_direction[0];
      a[2] = e.kf_2_7 * b.slip_direction[2];
      break;
    case FLYING:
      a[1] = e.gravity;
      break;
    default:
      break;
  }
}

// Squared centre distance minus 4 as a quartic in time.
void pair_quartic(const BDEEvent& bi, const BDEEvent& bj, double q[5]) {
  double ai[3], aj[3];
  acceleration(bi, ai);
  acceleration(bj, aj);
  const bool fixed_j = !moving(bj.state);
  double d[3], dv[3], da[3];
  for (int k = 0; k < 3; ++k) {
    // A ball that is not moving counts as lying on the bed, so its height is taken as 0 and its
    // velocity and acceleration are ignored.
    d[k] = bi.location[k] - (fixed_j && k == 1 ? 0.0 : bj.location[k]);
    dv[k] = bi.velocity[k] - (fixed_j ? 0.0 : bj.velocity[k]);
    da[k] = ai[k] - (fixed_j ? 0.0 : aj[k]);
  }
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  // Lengths are in ball radii, so contact means a squared distance of 4. With balls 10 apart
  // closing at 2 and no acceleration, the terms are 96, -40 and 4, and the first root is t = 4.
  q[0] = dot(d, d) - 4.0;
  q[1] = 2.0 * dot(d, dv);
  q[2] = dot(dv, dv) + dot(d, da);
  q[3] = dot(dv, da);
  q[4] = dot(da, da) / 4.0;
}

double rolling_against_fixed(const BDEEvent& bi, const BDEEvent& bj) {
  const double dx = bi.location[0] - bj.location[0], dz = bi.location[2] - bj.location[2];
  // b is the distance along the path to the closest approach, and D the squared half chord through
  // a circle of radius 2. A ball 10 straight ahead gives b 10, D 4 and s 8.
  const double b = -(dx * bi.direction[0] + dz * bi.direction[2]);
  const double D = b * b + 4.0 - (dx * dx + dz * dz);
  if (b < 0.0 || D < 0.0) return -1.0;
  double s = b - std::sqrt(D);
  // Balls that already overlap meet at once.
  if (s < 0.0) s = 0.0;
  const double t = rolling_time_to_distance(s, bi.speed);
  return t == BDE_TIME_NEVER ? -1.0 : t;
}

// Gravity acts on both balls alike and cancels out, which leaves straight relative motion and a
// quadratic.
double two_flying(const BDEEvent& bi, const BDEEvent& bj, double horizon) {
  double d[3], dv[3];
  for (int k = 0; k < 3; ++k) {
    d[k] = bi.location[k] - bj.location[k];
    dv[k] = bi.velocity[k] - bj.velocity[k];
  }
  const double f = d[0] * dv[0] + d[1] * dv[1] + d[2] * dv[2];
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - 4.0;
  const double e = dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2];
  if (f >= 0.0) return -1.0;
  if (dd > -F_001 && dd < F_1E6) return 0.0;
  if (e > F_1E6 && f * f - dd * e > F_1E6) {
    const double t = -(f + std::sqrt(f * f - dd * e)) / e;
    if (t >= 0.0 && t < horizon) return t;
  }
  return -1.0;
}

}  // namespace

// Fills only unknown entries of row i, so results stay valid until they are reset to
// BDE_TIME_UNKNOWN.
void pair_search(Slot& s, int i) {
  const BDEEvent& bi = s.work[i];
  const double now = s.current_time;
  double* row = s.rows[i];
  for (int j = 0; j < s.ball_count; ++j) {
    if (j == i || row[j] != BDE_TIME_UNKNOWN) continue;
    const BDEEvent& bj = s.work[j];
    if (bj.state == POCKETED) continue;
    double t;
    if (!moving(bj.state)) {
      if (bi.state == ROLLING) {
        t = rolling_against_fixed(bi, bj);
      } else {
        double q[5];
        pair_quartic(bi, bj, q);
        // The motion formula holds only until the ball's own next event, so later roots do not
        // count.
        t = first_falling_root(q, s.own[i].time - now);
      }
    } else {
      if (i > j) continue;  // a moving pair is solved by its lower-indexed ball
      const double hi = s.own[i].time, hj = s.own[j].time;
      const double horizon = (hi < hj ? hi : hj) - now;
      if (bi.state == FLYING && bj.state == FLYING) {
        t = two_flying(bi, bj, horizon);
      } else {
        double q[5];
        pair_quartic(bi, bj, q);
        t = first_falling_root(q, horizon);
      }
    }
    // Solvers return times relative to now and a negative value for no contact; the row stores
    // absolute times.
    row[j] = t >= 0.0 ? now + t : BDE_TIME_NEVER;
  }
}

}  // namespace bde
