// Root finders shared by the contact-time routines: every contact time is the
// first root of a polynomial in time. Fixed iteration limits, no allocation.
#include <cmath>

#include "physics/bdeInternal.h"

namespace bde {

double quartic_eval(const double q[5], double t) {
  // Coefficients run from the constant term upwards, and nesting the products avoids computing
  // powers of t.
  return q[0] + t * (q[1] + t * (q[2] + t * (q[3] + t * q[4])));
}

double cubic_eval(const double d[4], double t) { return d[0] + t * (d[1] + t * (d[2] + t * d[3])); }

void quartic_derivative(const double q[5], double d[4]) {
  d[0] = q[1];
  d[1] = 2.0 * q[2];
  d[2] = 3.0 * q[3];
  d[3] = 4.0 * q[4];
}

double rolling_time_to_distance(double s, double v) {
  if (s < 0.0 || v <= 0.0) return BDE_TIME_NEVER;
  if (s == 0.0) return 0.0;
  const double R = g_engine.rolling_resistance;
  // The distance covered is v*t - R*t*t/2, and this is the discriminant of solving it for t. With
  // v = 2, R = 1 and s = 1.5 it is 1, giving t = (2 - 1) / 1 = 1, the earlier of the two
  // crossings. A negative value means the ball stops short of s.
  const double D = v * v - 2.0 * R * s;
  if (D < 0.0) return BDE_TIME_NEVER;
  const double root = v - std::sqrt(D);
  if (root < 0.0) return BDE_TIME_NEVER;
  if (R <= 0.0) return s / v;  // no resistance: uniform motion
  return root / R;
}

void quartic_inflection_points(const double d[4], const double q[5], double& t1, double& t2) {
  (void)d;
  const double c2 = q[2], c3 = q[3], c4x4 = 4.0 * q[4];
  if (c4x4 > 1e-15) {
    // Solves q'' = 0. With a positive leading coefficient the slope rises up to t1, falls until t2
    // and rises again, so t2 is where q falls most steeply in its second descent. For t^4 - 6t^2
    // this gives D = 16, t1 = -1 and t2 = 1. A negative D means q bends upwards everywhere and has
    // no inflection.
    const double D = c3 * c3 - c2 * c4x4 * (2.0 / 3.0);
    if (D >= 0.0) {
      const double r = std::sqrt(D);
      t1 = -(r + c3) / c4x4;
      t2 = (r - c3) / c4x4;
      return;
    }
  } else if (std::fabs(c3) > 1e-10) {
    // With no usable fourth-degree term the curve is treated as a cubic, whose single inflection
    // serves as both results.
    t1 = t2 = -c2 / (3.0 * c3);
    return;
  }
  t1 = t2 = NO_INFLECTION;
}

// Accepts a converged Newton result: |q| < 0.001, and a slightly negative time
// becomes 0 when the clearance is closing at 0.
static double accept(double t, double qt, const double q[5]) {
  // Written as a negated comparison so that a value that is not a number is refused too. A return
  // of -1 means "no root" throughout these routines.
  if (!(std::fabs(qt) < F_0001)) return -1.0;
  if (t > -F_0001 && t < 0.0 && q[1] < 0.0) return 0.0;
  return t;
}

// Newton from t in the given direction (+1 rising, -1 falling).
static double newton(double t, const double q[5], const double d[4], int dir) {
  double qt = quartic_eval(q, t);
  for (int i = 0; i < 20; ++i) {
    if (std::fabs(qt) < 1e-10) break;
    const double dt = cubic_eval(d, t);
    // The slope must keep the requested sign at every step. Once an iterate lands where the curve
    // is flat or turns the other way, the search gives up rather than jump to an unrelated root.
    if (dir > 0 ? !(dt >= 1e-15) : !(dt <= -1e-15)) return -1.0;
    t -= qt / dt;
    qt = quartic_eval(q, t);
  }
  return accept(t, qt, q);
}

double newton_rising_from_start(double t1, const double q[5], const double d[4]) {
  if (t1 == NO_INFLECTION) t1 = 0.0;
  if (t1 < 0.0) return -1.0;
  return newton(t1, q, d, +1);
}

double newton_rising(double start, const double q[5], const double d[4]) { return newton(start, q, d, +1); }

double newton_falling_linear(const double q[5], const double d[4]) {
  const double c0 = q[0], c1 = q[1];
  if (c1 >= 0.0) return -1.0;
  // Touching or slightly overlapping while closing is a contact now. This is checked before the
  // flat-slope test, so even a barely closing pair counts.
  if (c0 > -F_001 && c0 < 1e-10) return 0.0;
  if (c1 > -1e-15) return -1.0;
  // Starts where the tangent at time 0 crosses zero: a clearance of 2 closing at 4 starts at 0.5.
  return newton(-c0 / c1, q, d, -1);
}

double newton_falling_from(double a, double horizon, const double d[4], const double q[5]) {
  if (cubic_eval(d, a) > -1e-15) return -1.0;
  const double qa = quartic_eval(q, a);
  if (std::fabs(qa) < 1e-10) {
    if (a > -F_0001 && a < 0.0) return q[1] < 0.0 ? 0.0 : -1.0;
    return a;
  }
  // The clearance is positive and falling at a, so its zero lies later than a and therefore beyond
  // the horizon.
  if (a > horizon && qa > 0.0) return -1.0;
  return newton(a, q, d, -1);
}

double first_falling_root(const double q[5], double horizon) {
  double d[4], t1, t2;
  quartic_derivative(q, d);
  const double c0 = q[0], c1 = q[1];
  // The surfaces already touch. If they are closing, the contact is now; if not, the root near 0
  // is the contact just left, so only a renewed approach, sought from t2, may count.
  if (c0 > -F_001 && c0 <= F_1E6) {
    if (c1 < 0.0) return 0.0;
    quartic_inflection_points(d, q, t1, t2);
    if (t2 == NO_INFLECTION) return -1.0;
    const double r = newton_falling_from(t2, horizon, d, q);
    return r < horizon ? r : -1.0;
  }
  quartic_inflection_points(d, q, t1, t2);
  double r;
  // Picks the Newton start by shape. Without inflections there is one descent, followed from time
  // 0. If the clearance is opening at first, only the descent around t2 can bring contact. If it
  // is closing and t1 lies ahead, the early descent is tried first and the one around t2 only when
  // that fails.
  if (t1 == NO_INFLECTION) {
    r = newton_falling_linear(q, d);
  } else if (c1 >= 0.0) {
    r = newton_falling_from(t2, horizon, d, q);
  } else if (t1 > 0.0) {
    r = newton_falling_linear(q, d);
    if (r < 0.0) r = newton_falling_from(t2, horizon, d, q);
  } else {
    r = newton_falling_from(t2, horizon, d, q);
  }
  return r <= horizon ? r : -1.0;
}

double first_falling_root_clipped(const double q[5], const BDEObject& obj, const BDEEvent& ball,
                                  double horizon) {
  double d[4], t1, t2;
  quartic_derivative(q, d);
  const double c0 = q[0], c1 = q[1];
  if (c0 > -F_001 && c0 <= F_1E6) {
    // A contact at time 0 that falls in a clipped-away part ends the search; no later root is
    // looked for.
    if (c1 < 0.0) return contact_point_excluded(ball, 0.0, obj) ? -1.0 : 0.0;
    quartic_inflection_points(d, q, t1, t2);
    if (t2 == NO_INFLECTION) return -1.0;
    const double r = newton_falling_from(t2, horizon, d, q);
    if (r < 0.0) return r;
    return (r < horizon && !contact_point_excluded(ball, r, obj)) ? r : -1.0;
  }
  quartic_inflection_points(d, q, t1, t2);
  double r;
  if (t1 == NO_INFLECTION) {
    r = newton_falling_linear(q, d);
  } else if (c1 >= 0.0) {
    r = newton_falling_from(t2, horizon, d, q);
  } else if (t1 > 0.0) {
    r = newton_falling_linear(q, d);
    if (r >= horizon) return -1.0;
    // A root in a clipped-away part of the object is no contact, so the search goes on to the
    // second descent, which the unclipped version tries only when the first finds nothing.
    if (r >= 0.0 && !contact_point_excluded(ball, r, obj)) return r;
    r = newton_falling_from(t2, horizon, d, q);
  } else {
    r = newton_falling_from(t2, horizon, d, q);
  }
  if (r < 0.0) return r;
  return (r < horizon && !contact_point_excluded(ball, r, obj)) ? r : -1.0;
}

static double rising_root(const double q[5], double horizon, const BDEObject* obj, const BDEEvent* ball) {
  double d[4], t1, t2;
  quartic_derivative(q, d);
  quartic_inflection_points(d, q, t1, t2);
  if (t1 != NO_INFLECTION) {
    // The climb from t1 is tried first because it can hold the earlier root. If it yields none, or
    // one that is clipped away, the search restarts at the horizon and works backwards.
    const double r = newton_rising_from_start(t1, q, d);
    if (r >= horizon) return -1.0;
    if (r >= 0.0 && (obj == nullptr || !contact_point_excluded(*ball, r, *obj))) return r;
  }
  // For t^2 - 4 with a horizon of 4, which has no inflection, the steps run 4, 2.5, 2.05 and on
  // towards 2.
  const double r = newton_rising(horizon, q, d);
  if (r >= horizon) return -1.0;
  if (r < 0.0) return r;
  if (obj != nullptr && contact_point_excluded(*ball, r, *obj)) return -1.0;
  return r;
}

double first_rising_root(const double q[5], double horizon) {
  return rising_root(q, horizon, nullptr, nullptr);
}

double first_rising_root_clipped(const double q[5], const BDEObject& obj, const BDEEvent& ball,
                                 double horizon) {
  return rising_root(q, horizon, &obj, &ball);
}

// ------------------------------------------------------------ degree 8
double poly8_eval(const double p[9], double t) {
  double r = p[8];
  for (int i = 7; i >= 0; --i) r = r * t + p[i];
  return r;
}

static double poly7_eval(const double d[8], double t) {
  double r = d[7];
  for (int i = 6; i >= 0; --i) r = r * t + d[i];
  return r;
}

static double accept8(double t, const double d[8]) {
  // A root a hair before time 0 counts as now only if the clearance is closing at 0. Earlier times
  // are passed on negative.
  if (t > -F_0001 && t < 0.0) return d[0] < 0.0 ? 0.0 : -1.0;
  return t;
}

double poly8_newton(double a, double b, const double d[8], const double p[9]) {
  double t = a;
  // A start where the clearance is not closing is no contact, even at a root
  // (a ball leaving the surface it has just touched).
  if (!(poly7_eval(d, t) <= -1e-15)) return -1.0;
  double pt = poly8_eval(p, t);
  if (std::fabs(pt) < 1e-8) return accept8(t, d);
  if (t > b && pt > 0.0) return -1.0;
  for (int i = 0; i < 40; ++i) {
    const double dt = poly7_eval(d, t);
    if (!(dt <= -1e-15)) return -1.0;
    t -= pt / dt;
    pt = poly8_eval(p, t);
    if (std::fabs(pt) < 1e-8) break;
  }
  // Running out of iterations is not yet a failure: a result that misses the strict limit is still
  // taken under this looser one.
  if (!(std::fabs(pt) < F_0001)) return -1.0;
  if (t > b) return -1.0;
  return accept8(t, d);
}

double poly8_scan(const double p[9], const double d[8], const double dd[7], double a, double b, double rate) {
  // Samples: ten per ball radius of travel, at least 3 (a non-finite window gives 3).
  const double nd = (b - a) * rate * 10.0;
  int n = nd >= 3.0 ? (nd < 1e6 ? (int)nd : 1000000) : 3;
  double step = (b - a) / n;
  // Keeps the samples moving forward even when the window is empty or reversed.
  if (step < 1e-10) step = 1e-10;
  bool have_pos = false, have_neg = false;
  double pos = 0.0, neg = 0.0;
  bool bracket = false;
  for (int i = 0; i <= n; ++i) {
    const double t = a + step * i;
    // Only samples with a closing clearance matter, since contact happens on a descent; the others
    // are skipped and leave the remembered signs as they are.
    if (!(poly7_eval(d, t) < 0.0)) continue;
    const double pt = poly8_eval(p, t);
    double second = dd[6];
    for (int k = 5; k >= 0; --k) second = second * t + dd[k];
    if (pt >= 0.0) {
      if (have_neg) {
        pos = t;
        bracket = true;
        break;
      }
      // Here the curve is above zero, falling and bending upwards, so Newton steps from this time
      // approach the root from one side without overshooting. The mirrored case below zero,
      // bending downwards, returns in the same way. The result is a starting time, not a root.
      if (second >= 0.0) return t;
      pos = t;
      have_pos = true;
    } else {
      if (have_pos) {
        neg = t;
        bracket = true;
        break;
      }
      if (second < 0.0) return t;
      neg = t;
      have_neg = true;
    }
  }
  if (!bracket) return -1.0;
  // No such sample turned up, but two falling samples have opposite signs. Ten halvings narrow the
  // midpoint to about a thousandth of the bracket's width; pos may be the later of the two times.
  double m = 0.5 * (pos + neg);
  for (int i = 0; i < 10; ++i) {
    m = 0.5 * (pos + neg);
    const double pm = poly8_eval(p, m);
    if (std::fabs(pm) < F_0001) return m;
    if (pm >= 0.0)
      pos = m;
    else
      neg = m;
  }
  return m;
}

}  // namespace bde
