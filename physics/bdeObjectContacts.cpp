// Object contact times of balls moving on the bed (rolling and sliding), the
// contact-point clip test, and the reports of line and centre-band objects.
#include <cmath>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

using namespace bdegeom;

namespace {

inline bool selected_by_mask(const SearchContext& ctx, const BDEObject& o) {
  return !(ctx.flags & CTX_MINIMAL) || (ctx.mask & (1u << (o.index & 31)));
}

// A ball overlapping an object by less than the contact tolerance touches it
// now while it closes on it, whatever way it is moving. The clearance is the
// signed distance from contact (negative: overlapping) in ball radii.
inline bool overlap_touches(double clearance, bool closing) {
  return closing && clearance < 0.0 && clearance > -F_01;
}

// Clearance (negative) of a ball at squared horizontal distance dist2 past a
// circle of squared radius rho2, touched from outside (near) or from inside;
// 0 for a ball not past it, whose clearance no caller needs (and no roots are
// taken on the search's common path).
inline double circle_overlap(double dist2, double rho2, bool near) {
  if (near ? !(dist2 < rho2) : !(dist2 > rho2)) return 0.0;
  const double d = std::sqrt(dist2), rho = std::sqrt(rho2);
  return near ? d - rho : rho - d;
}

// Travelled distance to horizontal distance rho (squared) from (x, z): the
// near root (approaching from outside) or the far root (from inside); 0 for a
// closing ball within the contact tolerance past it. Returns false when the
// path never reaches it.
bool path_to_circle(const BDEEvent& b, double x, double z, double rho2, bool near, bool need_approach,
                    double& s) {
  const double dx = x - b.location[0], dz = z - b.location[2];
  const double bp = dx * b.direction[0] + dz * b.direction[2];
  const double dist2 = dx * dx + dz * dz;
  // Past the circle the roots below lie behind the ball, or (moving across the
  // line of centres) do not exist, so the overlap is tested first.
  if (overlap_touches(circle_overlap(dist2, rho2, near), near ? bp > 0.0 : bp < 0.0)) {
    s = 0.0;
    return true;
  }
  if (near && need_approach && bp < 0.0) return false;
  const double D = bp * bp + rho2 - dist2;
  if (D < 0.0) return false;
  s = near ? bp - std::sqrt(D) : bp + std::sqrt(D);
  return true;
}

// Common end of every rolling routine: distance to time, clip test, offer.
void finish_rolling(SearchContext& ctx, const BDEObject& o, double s, bool clip) {
  if (s > -F_01 && s < 0.0) s = 0.0;
  if (s < 0.0) return;
  const double t = rolling_time_to_distance(s, ctx.ball->speed);
  if (t == BDE_TIME_NEVER) return;
  if (clip && contact_point_excluded(*ctx.ball, t, o)) return;
  if (t < ctx.cand->time) ctx.contact_distance = s;
  offer_object_event(o, *ctx.cand, t);
}

// Radius (squared) at which a ball centre on the bed touches a cone; false
// when the contact height lies outside the cone.
bool cone_rho2(const BDEObject& o, double& rho2) {
  const double* g = o.geometry;
  const double hc = g[CN_C];
  const double ylo = g[CN_Y1] < g[CN_Y2] ? g[CN_Y1] : g[CN_Y2];
  const double yhi = g[CN_Y1] < g[CN_Y2] ? g[CN_Y2] : g[CN_Y1];
  if (hc < ylo || hc > yhi) return false;
  const double base = g[CN_R1] + (hc - g[CN_Y1]) * g[CN_F];
  const double rho = o.shape == BDE_SHAPE_CONE_INSIDE ? base - g[CN_D] : base + g[CN_D];
  if (rho < 0.0) return false;
  rho2 = rho * rho;
  return true;
}

inline bool spans_centre_height(const double* g) { return g[CY_AY] <= 0.0 && 0.0 <= g[CY_BY]; }

void rolling_shape(SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  double s;
  switch (o.shape) {
    case BDE_SHAPE_POINT:
      if (g[PT_REACH2] < 0.0) return;
      if (path_to_circle(b, g[PT_X], g[PT_Z], g[PT_REACH2], true, true, s)) finish_rolling(ctx, o, s, false);
      return;
    case BDE_SHAPE_PLANE: {
      const double rate = g[PL_NX] * b.direction[0] + g[PL_NZ] * b.direction[2];
      if (!(rate < -F_1E6)) return;
      const double dist = g[PL_NX] * (b.location[0] - g[PL_PX]) + g[PL_NY] * (0.0 - g[PL_PY]) +
                          g[PL_NZ] * (b.location[2] - g[PL_PZ]);
      finish_rolling(ctx, o, overlap_touches(dist - 1.0, true) ? 0.0 : (1.0 - dist) / rate, true);
      return;
    }
    case BDE_SHAPE_RING_INSIDE:
      if (g[RG_Y] == 1.0) {  // capture circle in the bed surface: entering it
        if (path_to_circle(b, g[RG_X], g[RG_Z], g[RG_R2], true, true, s)) finish_rolling(ctx, o, s, false);
      } else if (std::fabs(g[RG_Y]) <= 1.0 &&
                 path_to_circle(b, g[RG_X], g[RG_Z], g[RG_RMO_2], false, false, s)) {
        finish_rolling(ctx, o, s, true);
      }
      return;
    case BDE_SHAPE_RING_OUTSIDE:
      if (std::fabs(g[RG_Y]) <= 1.0 && path_to_circle(b, g[RG_X], g[RG_Z], g[RG_RPO_2], true, true, s))
        finish_rolling(ctx, o, s, true);
      return;
    case BDE_SHAPE_SEGMENT: {
      const double ex = g[SG_EX], ey = g[SG_EY], ez = g[SG_EZ];
      if (g[SG_AY] != g[SG_BY]) {
        const double d[3] = {b.location[0] - g[SG_AX], -g[SG_AY], b.location[2] - g[SG_AZ]};
        const double de = d[0] * ex + d[1] * ey + d[2] * ez;
        const double a = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - de * de - 1.0;
        const double p = b.direction[0] * ex + b.direction[2] * ez;
        const double h = 2.0 * (d[0] * b.direction[0] + d[2] * b.direction[2] - de * p);
        // Overlapping by up to the tolerance is a contact now only while the
        // ball closes on the edge; one leaving it (or running along it) is not
        // struck by it, and the quadratic below then has no root ahead.
        if (overlap_touches(a, h < 0.0)) {
          s = 0.0;
        } else {
          const double A = 1.0 - p * p;
          if (std::fabs(A) < 1e-12) {  // moving along the edge: the clearance is linear
            if (!(h < 0.0)) return;    // not closing on it
            s = -a / h;
          } else {
            const double disc = h * h - 4.0 * a * A;
            if (disc < 0.0) return;
            s = A >= 0.0 ? -(std::sqrt(disc) + h) / (2.0 * A) : (std::sqrt(disc) - h) / (2.0 * A);
          }
          if (s < 0.0) return;
        }
        finish_rolling(ctx, o, s, true);
      } else {
        const double nx = ez, nz = -ex;
        const double rate = -(nx * b.direction[0] + nz * b.direction[2]);
        if (!(rate > 0.0)) return;
        const double k = g[SG_REACH];
        const double w = nx * (b.location[0] - g[SG_AX]) + nz * (b.location[2] - g[SG_AZ]) - k;
        if (w < 0.0 && !overlap_touches(w, true)) return;
        s = w < 0.0 ? 0.0 : w / rate;
        const double foot = ex * (b.location[0] + s * b.direction[0] - g[SG_AX]) +
                            ez * (b.location[2] + s * b.direction[2] - g[SG_AZ]);
        if (foot < 0.0 || foot > g[SG_LEN]) return;
        finish_rolling(ctx, o, s, o.sub_count > 0);
      }
      return;
    }
    case BDE_SHAPE_CYLINDER_INSIDE:
      if (spans_centre_height(g) && path_to_circle(b, g[CY_AX], g[CY_AZ], g[CY_R2], false, false, s))
        finish_rolling(ctx, o, s, true);
      return;
    case BDE_SHAPE_CYLINDER_OUTSIDE:
      if (spans_centre_height(g) && path_to_circle(b, g[CY_AX], g[CY_AZ], g[CY_R2], true, true, s))
        finish_rolling(ctx, o, s, true);
      return;
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE: {
      double rho2;
      if (!cone_rho2(o, rho2)) return;
      // From outside the ball must approach the axis as for every near root:
      // without it, a ball leaving the cone within the overlap tolerance
      // would be struck by it at once.
      const bool inside = o.shape == BDE_SHAPE_CONE_INSIDE;
      if (path_to_circle(b, g[CN_X], g[CN_Z], rho2, !inside, !inside, s)) finish_rolling(ctx, o, s, true);
      return;
    }
    default:  // rings 2 and 3, spheres and discs are never touched by a ball on the bed
      return;
  }
}

void rolling_line(SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  if (!(b.direction[2] > F_1E6)) return;
  const double d = o.geometry[PL_PZ] - b.location[2];
  if (d < -F_01) return;
  const double t = rolling_time_to_distance((d > 0.0 ? d : 0.0) / b.direction[2], b.speed);
  if (t != BDE_TIME_NEVER) offer_object_event(o, *ctx.cand, t);
}

void rolling_band(SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  const double x = b.location[0], dx = b.direction[0];
  if (std::fabs(x) <= 1.0) {
    if (ctx.cand->time > 0.0) offer_object_event(o, *ctx.cand, 0.0);
    return;
  }
  if (std::fabs(dx) < F_1E6) return;
  double s;
  if (x > 0.0 && dx < 0.0)
    s = (1.0 - x) / dx;
  else if (x < 0.0 && dx > 0.0)
    s = (-1.0 - x) / dx;
  else
    return;
  const double t = rolling_time_to_distance(s, b.speed);
  if (t != BDE_TIME_NEVER) offer_object_event(o, *ctx.cand, t);
}

// ------------------------------------------------------------ sliding
// Quartic of the squared horizontal distance to (x, z) minus rho^2.
void sliding_circle_quartic(const SearchContext& ctx, double x, double z, double rho2, double q[5]) {
  const Engine& e = g_engine;
  const BDEEvent& b = *ctx.ball;
  const double dx = b.location[0] - x, dz = b.location[2] - z;
  const double fx = b.slip_direction[0], fz = b.slip_direction[2];
  q[0] = dx * dx + dz * dz - rho2;
  q[1] = 2.0 * (dx * b.velocity[0] + dz * b.velocity[2]);
  q[2] = ctx.vx2 + ctx.vz2 + e.kf_2_7 * (dx * fx + dz * fz);
  q[3] = e.kf_2_7 * (fx * b.velocity[0] + fz * b.velocity[2]);
  q[4] = e.kf_1_7_sq;
}

void offer_root(SearchContext& ctx, const BDEObject& o, double t) {
  if (t >= 0.0 && t < ctx.cand->time) offer_object_event(o, *ctx.cand, t);
}

// Contact now for a closing ball within the tolerance past the object, when its
// contact point is kept; false leaves the search to the roots.
bool offer_overlap(SearchContext& ctx, const BDEObject& o, double clearance, bool closing, bool clip) {
  if (!overlap_touches(clearance, closing) || (clip && contact_point_excluded(*ctx.ball, 0.0, o)))
    return false;
  if (ctx.cand->time > 0.0) offer_object_event(o, *ctx.cand, 0.0);
  return true;
}

void sliding_circle(SearchContext& ctx, const BDEObject& o, double x, double z, double rho2, bool rising,
                    bool clip) {
  double q[5];
  sliding_circle_quartic(ctx, x, z, rho2, q);
  // The solvers take only a thin band of the squared clearance as touching.
  if (offer_overlap(ctx, o, circle_overlap(q[0] + rho2, rho2, !rising), rising ? q[1] > 0.0 : q[1] < 0.0,
                    clip))
    return;
  const double h = ctx.cand->time;
  double t;
  if (rising)
    t = first_rising_root_clipped(q, o, *ctx.ball, h);
  else
    t = clip ? first_falling_root_clipped(q, o, *ctx.ball, h) : first_falling_root(q, h);
  offer_root(ctx, o, t);
}

// Clearance w0 + B t + D t^2 from a plane of horizontal normal (nx, nz).
void sliding_plane(SearchContext& ctx, const BDEObject& o, double w0, double nx, double nz) {
  const Engine& e = g_engine;
  const BDEEvent& b = *ctx.ball;
  const double B = nx * b.velocity[0] + nz * b.velocity[2];
  const double fn = nx * b.slip_direction[0] + nz * b.slip_direction[2];
  const double D = 0.5 * e.kf_2_7 * fn;
  auto test = [&](double t) {
    if (!(t >= 0.0) || !(t < ctx.cand->time)) return;
    if (!(B + e.kf_2_7 * fn * t < 0.0)) return;  // still closing on the plane
    if (contact_point_excluded(b, t, o)) return;
    offer_object_event(o, *ctx.cand, t);
  };
  if (std::fabs(w0) < F_0001 || overlap_touches(w0, B < 0.0)) {
    if (B < 0.0 && !contact_point_excluded(b, 0.0, o)) {
      if (ctx.cand->time > 0.0) offer_object_event(o, *ctx.cand, 0.0);
      return;
    }
  }
  if (std::fabs(w0) < F_0001) {
    if (std::fabs(D) < 1e-10) return;
    test(-B / D);
    return;
  }
  const double disc = B * B - 4.0 * w0 * D;
  if (disc < 0.0) return;
  const double G = std::sqrt(disc);
  if (std::fabs(G - B) > 1e-10) test(2.0 * w0 / (G - B));
  if (std::fabs(B + G) > 1e-10) test(-2.0 * w0 / (B + G));
}

void sliding_shape(SearchContext& ctx, const BDEObject& o) {
  const Engine& e = g_engine;
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  switch (o.shape) {
    case BDE_SHAPE_POINT:
      if (g[PT_REACH2] >= 0.0) sliding_circle(ctx, o, g[PT_X], g[PT_Z], g[PT_REACH2], false, false);
      return;
    case BDE_SHAPE_PLANE: {
      const double w0 = g[PL_NX] * (b.location[0] - g[PL_PX]) + g[PL_NY] * (0.0 - g[PL_PY]) +
                        g[PL_NZ] * (b.location[2] - g[PL_PZ]) - 1.0;
      sliding_plane(ctx, o, w0, g[PL_NX], g[PL_NZ]);
      return;
    }
    case BDE_SHAPE_RING_INSIDE:
      if (g[RG_Y] == 1.0)
        sliding_circle(ctx, o, g[RG_X], g[RG_Z], g[RG_R2], false, false);
      else if (std::fabs(g[RG_Y]) <= 1.0)
        sliding_circle(ctx, o, g[RG_X], g[RG_Z], g[RG_RMO_2], true, true);
      return;
    case BDE_SHAPE_RING_OUTSIDE:
      if (std::fabs(g[RG_Y]) <= 1.0) sliding_circle(ctx, o, g[RG_X], g[RG_Z], g[RG_RPO_2], false, true);
      return;
    case BDE_SHAPE_SEGMENT: {
      const double ex = g[SG_EX], ey = g[SG_EY], ez = g[SG_EZ];
      if (g[SG_AY] != g[SG_BY]) {
        const double d[3] = {b.location[0] - g[SG_AX], -g[SG_AY], b.location[2] - g[SG_AZ]};
        const double V[3] = {b.velocity[0], 0.0, b.velocity[2]};
        const double f[3] = {b.slip_direction[0], 0.0, b.slip_direction[2]};
        const double de = d[0] * ex + d[1] * ey + d[2] * ez;
        const double ve = V[0] * ex + V[2] * ez;
        const double fe = f[0] * ex + f[2] * ez;
        double q[5];
        q[0] = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - de * de - 1.0;
        q[1] = 2.0 * (d[0] * V[0] + d[2] * V[2] - de * ve);
        q[2] = ctx.vx2 + ctx.vz2 - ve * ve + e.kf_2_7 * (f[0] * d[0] + f[2] * d[2] - fe * de);
        q[3] = e.kf_2_7 * (f[0] * V[0] + f[2] * V[2] - fe * ve);
        q[4] = e.kf_1_7_sq * (1.0 - fe * fe);
        // The same band of the squared clearance as a rolling ball's.
        if (!offer_overlap(ctx, o, q[0], q[1] < 0.0, true))
          offer_root(ctx, o, first_falling_root_clipped(q, o, b, ctx.cand->time));
      } else {
        const double nx = ez, nz = -ex;
        const double w0 = nx * (b.location[0] - g[SG_AX]) + nz * (b.location[2] - g[SG_AZ]) - g[SG_REACH];
        sliding_plane(ctx, o, w0, nx, nz);
      }
      return;
    }
    case BDE_SHAPE_CYLINDER_INSIDE:
      if (spans_centre_height(g)) sliding_circle(ctx, o, g[CY_AX], g[CY_AZ], g[CY_R2], true, true);
      return;
    case BDE_SHAPE_CYLINDER_OUTSIDE:
      if (spans_centre_height(g)) sliding_circle(ctx, o, g[CY_AX], g[CY_AZ], g[CY_R2], false, true);
      return;
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE: {
      double rho2;
      if (cone_rho2(o, rho2))
        sliding_circle(ctx, o, g[CN_X], g[CN_Z], rho2, o.shape == BDE_SHAPE_CONE_INSIDE, true);
      return;
    }
    default:
      return;
  }
}

// Crossing of p(t) = p0 + v t + (S/7) f t^2 with a target: a = 2 (target - p0).
void sliding_crossing(SearchContext& ctx, const BDEObject& o, double a, double v, double f, double now_band) {
  const Engine& e = g_engine;
  if (a > -now_band && a < F_0001) {
    if (ctx.cand->time > 0.0) offer_object_event(o, *ctx.cand, 0.0);
    return;
  }
  const double disc = v * v + e.kf_2_7 * f * a;
  if (disc < 0.0) return;
  const double r = std::sqrt(disc);
  if (std::fabs(r - v) > 1e-10) offer_root(ctx, o, -a / (r - v));
  if (std::fabs(r + v) > 1e-10) offer_root(ctx, o, a / (r + v));
}

void sliding_line(SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  if (b.velocity[2] < 1e-10 && b.slip_direction[2] < 1e-10) return;
  sliding_crossing(ctx, o, 2.0 * (o.geometry[PL_PZ] - b.location[2]), b.velocity[2], b.slip_direction[2],
                   F_01);
}

void sliding_band(SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  const double x = b.location[0];
  if (std::fabs(x) <= 1.0) {
    if (ctx.cand->time > 0.0) offer_object_event(o, *ctx.cand, 0.0);
    return;
  }
  if (std::fabs(b.velocity[0]) < 1e-10 && std::fabs(b.slip_direction[0]) < 1e-10) return;
  const double dx = b.direction[0];
  const bool towards = (x > 0.0 && dx < -F_1E6) || (x < 0.0 && dx > F_1E6);
  if (towards && std::fabs(x) - 1.0 < 0.0005) {
    if (ctx.cand->time > 0.0) offer_object_event(o, *ctx.cand, 0.0);
    return;
  }
  // The crossing of the near edge from the sliding motion. A sliding ball
  // curves, so one not yet moving towards the band (or moving away) may still
  // reach it before its next event: only roots ahead in time count.
  const double a = x > 0.0 ? 2.0 * (1.0 - x) : 2.0 * (-x - 1.0);
  const Engine& e = g_engine;
  const double v = b.velocity[0], f = b.slip_direction[0];
  const double disc = v * v + e.kf_2_7 * f * a;
  if (disc < 0.0) return;
  const double r = std::sqrt(disc);
  if (std::fabs(r - v) > 1e-10) offer_root(ctx, o, -a / (r - v));
  if (std::fabs(r + v) > 1e-10) offer_root(ctx, o, a / (r + v));
}

bool group_reached_rolling(const SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  const double dx = g[CY_AX] - b.location[0], dz = g[CY_AZ] - b.location[2];
  if (dx * dx + dz * dz <= g[CY_R2]) return true;
  double s;
  if (!path_to_circle(b, g[CY_AX], g[CY_AZ], g[CY_R2], true, true, s)) return false;
  if (s > -F_01 && s < 0.0) s = 0.0;
  if (s < 0.0) return false;
  return rolling_time_to_distance(s, b.speed) < ctx.cand->time;
}

bool group_reached_sliding(const SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  const double dx = g[CY_AX] - b.location[0], dz = g[CY_AZ] - b.location[2];
  if (dx * dx + dz * dz <= g[CY_R2]) return true;
  double q[5];
  sliding_circle_quartic(ctx, g[CY_AX], g[CY_AZ], g[CY_R2], q);
  const double t = first_falling_root(q, ctx.cand->time);
  return t >= 0.0 && t < ctx.cand->time;
}

// The part of the bed a ball on it can cover before its candidate's time:
// rolling, the straight path up to where it would stop; sliding, the chord
// of its parabola widened by the most the parabola bows off it. An entry
// whose contact disc lies wholly outside it (with a margin well above every
// contact tolerance) cannot offer anything earlier than the candidate, so
// skipping it changes no result. The reach follows the candidate as it
// shortens.
class Reach {
 public:
  Reach(const SearchContext& ctx, bool sliding, bool used) : ctx_(ctx), sliding_(sliding) {
    if (used) update();
  }

  bool may_touch(const ObjectBound& o) {
    if (ctx_.cand->time < horizon_) update();
    if (!finite_) return true;
    return SegmentMeetsBound(x_, z_, dx_, dz_, length_, o, widen_ + kMargin);
  }

  // The band round the reach that may_touch can accept an entry's disc in;
  // null when the reach is not finite.
  const ReachPath* path() {
    if (!finite_) return nullptr;
    path_ = {x_, z_, dx_, dz_, length_, widen_ + kMargin};
    return &path_;
  }

 private:
  static constexpr double kMargin = 1.0;

  void update() {
    const Engine& e = g_engine;
    const BDEEvent& b = *ctx_.ball;
    double h = ctx_.cand->time;
    horizon_ = h;
    x_ = b.location[0];
    z_ = b.location[2];
    dx_ = dz_ = length_ = widen_ = 0.0;
    if (!(h >= 0.0)) h = 0.0;
    if (sliding_) {
      // p(t) = p0 + V t + A t^2 with A = (S/7) f: over [0, h] it stays
      // within |A| h^2 / 4 of the chord from p0 to p(h) (p(t) less the chord
      // is -A t (h - t)).
      const double fx = b.slip_direction[0], fz = b.slip_direction[2];
      const double ex = h * (b.velocity[0] + e.kf_1_7 * fx * h), ez = h * (b.velocity[2] + e.kf_1_7 * fz * h);
      const double c = std::sqrt(ex * ex + ez * ez);
      if (c > 0.0) {
        dx_ = ex / c;
        dz_ = ez / c;
        length_ = c;
      }
      widen_ = 0.25 * std::fabs(e.kf_1_7) * std::sqrt(fx * fx + fz * fz) * h * h;
    } else {
      dx_ = b.direction[0];
      dz_ = b.direction[2];
      const double l = std::sqrt(dx_ * dx_ + dz_ * dz_);
      // A direction that is not a unit vector: the reach is a disc.
      const double v = b.speed, R = e.rolling_resistance;
      const double t = R > 0.0 && v / R < h ? v / R : h;
      const double s = t * v;  // the travelled distance t (v - R t / 2) is no longer
      if (std::fabs(l - 1.0) < 1e-9) {
        length_ = s;
      } else {
        dx_ = dz_ = 0.0;
        widen_ = std::fabs(s) * (l > 1.0 ? l : 1.0);
      }
    }
    finite_ = std::isfinite(x_) && std::isfinite(z_) && std::isfinite(length_) && std::isfinite(widen_) &&
              std::isfinite(dx_) && std::isfinite(dz_);
  }

  const SearchContext& ctx_;
  bool sliding_;
  bool finite_ = false;
  double horizon_ = 0.0;
  double x_ = 0.0, z_ = 0.0, dx_ = 0.0, dz_ = 0.0, length_ = 0.0, widen_ = 0.0;
  ReachPath path_ = {};
};

// A near-vertical plane touched by a ball on the bed: the ball's centre lies
// on a line one radius off it, and the contact points its half-space clip
// items keep (the others only exclude more) give an interval of that line.
// Unbounded when the items leave it open or the plane is not near vertical.
ObjectBound plane_bound(const BDEObject& o) {
  const double* g = o.geometry;
  ObjectBound none = {0.0, 0.0, 0.0, false};
  const double NX = g[PL_NX], NY = g[PL_NY], NZ = g[PL_NZ];
  const double m = std::sqrt(NX * NX + NZ * NZ);
  if (!(m > 0.9) || o.sub_count <= 0) return none;
  const double hx = NX / m, hz = NZ / m, tx = -hz, tz = hx;
  const double k = 1.0 + NX * g[PL_PX] + NY * g[PL_PY] + NZ * g[PL_PZ];
  const double c0x = hx * k / m, c0z = hz * k / m;
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  for (int i = 0; i < o.sub_count; ++i) {
    const BDEClipItem& it = o.clips[i];
    if (it.kind != BDE_CLIP_HALF_SPACE) continue;
    const double* d = static_cast<const double*>(it.data);
    // Kept where (q - P).n <= 0, q = c - N the contact point of centre c.
    const double a = (c0x - NX - d[0]) * d[3] + (-NY - d[1]) * d[4] + (c0z - NZ - d[2]) * d[5];
    const double bu = tx * d[3] + tz * d[5];
    if (std::fabs(bu) < 1e-9) continue;
    // The centre may sit off the line by the contact tolerances.
    const double slack = 0.3 * std::fabs(hx * d[3] + hz * d[5]) + 0.05 * std::fabs(d[4]);
    const double u = (slack - a) / bu;
    if (bu > 0.0) {
      if (u < hi) hi = u;
    } else if (u > lo) {
      lo = u;
    }
  }
  if (!(lo > -HUGE_VAL && hi < HUGE_VAL && lo <= hi)) return none;
  const double mid = 0.5 * (lo + hi);
  return {c0x + tx * mid, c0z + tz * mid, 0.5 * (hi - lo) + 0.5, true};
}

}  // namespace

void offer_object_event(const BDEObject& obj, BDEPendingItem& cand, double time) {
  if (time < cand.time) {
    cand.time = time;
    cand.object = &obj;
    cand.kind = (uint8_t)obj.cat;
    cand.other = (uint8_t)obj.index;
    cand.outcome = 0;
  }
}

void search_rolling_list(SearchContext& ctx, int count, BDEObject* const* list, const ObjectBound* bounds,
                         const BoundGrid* grid) {
  Reach reach(ctx, false, bounds != nullptr);
  for_reachable_entries(bounds != nullptr ? grid : nullptr, count, reach.path(), [&](int i) {
    const BDEObject& o = *list[i];
    if (bounds != nullptr && i < BDE_MAX_BOUNDED && bounds[i].bounded && !reach.may_touch(bounds[i])) return;
    if (o.flags & BDE_OBJ_GROUP) {
      if (group_reached_rolling(ctx, o)) search_rolling_list(ctx, o.sub_count, o.members);
    } else if (o.flags & BDE_OBJ_LINE) {
      if (ctx.flags & CTX_LINES) rolling_line(ctx, o);
    } else if (o.flags & BDE_OBJ_BAND) {
      if (ctx.flags & CTX_BAND) rolling_band(ctx, o);
    } else if (selected_by_mask(ctx, o)) {
      rolling_shape(ctx, o);
    }
  });
}

void search_sliding_list(SearchContext& ctx, int count, BDEObject* const* list, const ObjectBound* bounds,
                         const BoundGrid* grid) {
  Reach reach(ctx, true, bounds != nullptr);
  for_reachable_entries(bounds != nullptr ? grid : nullptr, count, reach.path(), [&](int i) {
    const BDEObject& o = *list[i];
    if (bounds != nullptr && i < BDE_MAX_BOUNDED && bounds[i].bounded && !reach.may_touch(bounds[i])) return;
    if (o.flags & BDE_OBJ_GROUP) {
      if (group_reached_sliding(ctx, o)) search_sliding_list(ctx, o.sub_count, o.members);
    } else if (o.flags & BDE_OBJ_LINE) {
      if (ctx.flags & CTX_LINES) sliding_line(ctx, o);
    } else if (o.flags & BDE_OBJ_BAND) {
      if (ctx.flags & CTX_BAND) sliding_band(ctx, o);
    } else if (selected_by_mask(ctx, o)) {
      sliding_shape(ctx, o);
    }
  });
}

void rolling_object_search(SearchContext& ctx) {
  const Engine& e = g_engine;
  const bool cull = e.cull_unreachable;
  if (ctx.flags & CTX_MINIMAL)
    search_rolling_list(ctx, e.minimal_count, e.minimal, cull ? e.minimal_bounds : nullptr, &e.minimal_grid);
  else
    search_rolling_list(ctx, e.reduced_count, e.reduced, cull ? e.reduced_bounds : nullptr, &e.reduced_grid);
}

void sliding_object_search(SearchContext& ctx) {
  const Engine& e = g_engine;
  const bool cull = e.cull_unreachable;
  ctx.vx2 = ctx.ball->velocity[0] * ctx.ball->velocity[0];
  ctx.vz2 = ctx.ball->velocity[2] * ctx.ball->velocity[2];
  if (ctx.flags & CTX_MINIMAL)
    search_sliding_list(ctx, e.minimal_count, e.minimal, cull ? e.minimal_bounds : nullptr, &e.minimal_grid);
  else
    search_sliding_list(ctx, e.reduced_count, e.reduced, cull ? e.reduced_bounds : nullptr, &e.reduced_grid);
}

void compute_object_bounds(int count, BDEObject* const* list, ObjectBound* bounds) {
  for (int i = 0; i < count && i < BDE_MAX_BOUNDED; ++i) {
    const BDEObject& o = *list[i];
    const double* g = o.geometry;
    ObjectBound& b = bounds[i];
    b = {0.0, 0.0, 0.0, false};
    if (o.flags & (BDE_OBJ_GROUP | BDE_OBJ_LINE | BDE_OBJ_BAND)) continue;
    switch (o.shape) {
      case BDE_SHAPE_POINT:
        b = {g[PT_X], g[PT_Z], g[PT_REACH2] > 0.0 ? std::sqrt(g[PT_REACH2]) : 0.0, true};
        break;
      case BDE_SHAPE_RING_INSIDE:
      case BDE_SHAPE_RING_OUTSIDE: {
        // The capture circle, or the ring's inner or outer contact circle.
        double r2 = g[RG_R2];
        if (g[RG_RMO_2] > r2) r2 = g[RG_RMO_2];
        if (g[RG_RPO_2] > r2) r2 = g[RG_RPO_2];
        b = {g[RG_X], g[RG_Z], r2 > 0.0 ? std::sqrt(r2) : 0.0, true};
        break;
      }
      case BDE_SHAPE_SEGMENT: {
        // Every contact point is on the segment (the clip test), at most one
        // radius across from the centre of a ball on the bed.
        const double dx = g[SG_BX] - g[SG_AX], dz = g[SG_BZ] - g[SG_AZ];
        b = {0.5 * (g[SG_AX] + g[SG_BX]), 0.5 * (g[SG_AZ] + g[SG_BZ]),
             0.5 * std::sqrt(dx * dx + dz * dz) + 1.0, true};
        break;
      }
      case BDE_SHAPE_CYLINDER_INSIDE:
      case BDE_SHAPE_CYLINDER_OUTSIDE:
        // Searched as vertical (about the first axis point) by both routines.
        b = {g[CY_AX], g[CY_AZ], g[CY_R2] > 0.0 ? std::sqrt(g[CY_R2]) : 0.0, true};
        break;
      case BDE_SHAPE_CONE_INSIDE:
      case BDE_SHAPE_CONE_OUTSIDE: {
        double rho2 = 0.0;
        if (!cone_rho2(o, rho2)) rho2 = 0.0;
        b = {g[CN_X], g[CN_Z], std::sqrt(rho2), true};
        break;
      }
      case BDE_SHAPE_PLANE:
        b = plane_bound(o);
        break;
      default:  // never touched by a ball on the bed
        b = {g[0], g[2], 0.0, true};
        break;
    }
    if (b.bounded && !(std::isfinite(b.x) && std::isfinite(b.z) && std::isfinite(b.r))) b.bounded = false;
  }
}

// ------------------------------------------------------------ clip test
bool clip_list_excludes(int count, const BDEClipItem* items, const double q[3]) {
  bool any_failed = false;
  for (int i = 0; i < count; ++i) {
    const BDEClipItem& it = items[i];
    const double* d = static_cast<const double*>(it.data);
    switch (it.kind) {
      case BDE_CLIP_HALF_SPACE:
        if ((q[0] - d[0]) * d[3] + (q[1] - d[1]) * d[4] + (q[2] - d[2]) * d[5] > 0.0) return true;
        break;
      case BDE_CLIP_HOLE: {
        const double dx = q[0] - d[HO_X], dz = q[2] - d[HO_Z];
        if (dx * dx + dz * dz < d[HO_R2]) return true;
        break;
      }
      case BDE_CLIP_ANY_HALF_SPACE:
        if ((q[0] - d[0]) * d[3] + (q[1] - d[1]) * d[4] + (q[2] - d[2]) * d[5] <= 0.0) return false;
        any_failed = true;
        break;
      default:
        if (!clip_list_excludes(it.kind, static_cast<const BDEClipItem*>(it.data), q)) return true;
        break;
    }
  }
  return any_failed;
}

bool contact_point_excluded(const BDEEvent& b, double t, const BDEObject& o) {
  const Engine& e = g_engine;
  if (o.shape == BDE_SHAPE_POINT || (o.sub_count <= 0 && o.shape <= BDE_SHAPE_SPHERE_OUTSIDE)) return false;
  double c[3];
  switch (b.state) {
    case ROLLING: {
      const double s = t * (b.speed - e.rr_half * t);
      c[0] = b.location[0] + b.direction[0] * s;
      c[1] = b.location[1];
      c[2] = b.location[2] + b.direction[2] * s;
      break;
    }
    case SLIDING:
      c[0] = b.location[0] + t * (b.velocity[0] + e.kf_1_7 * b.slip_direction[0] * t);
      c[1] = 0.0;
      c[2] = b.location[2] + t * (b.velocity[2] + e.kf_1_7 * b.slip_direction[2] * t);
      break;
    case FLYING:
      c[0] = b.location[0] + b.velocity[0] * t;
      c[1] = b.location[1] + b.velocity[1] * t + e.g_half * t * t;
      c[2] = b.location[2] + b.velocity[2] * t;
      break;
    default:
      return false;
  }
  const double* g = o.geometry;
  double q[3];
  switch (o.shape) {
    case BDE_SHAPE_PLANE:
      for (int i = 0; i < 3; ++i) q[i] = c[i] - g[PL_NX + i];
      break;
    case BDE_SHAPE_SPHERE_INSIDE:
    case BDE_SHAPE_SPHERE_OUTSIDE: {
      double u[3] = {c[0] - g[SP_X], c[1] - g[SP_Y], c[2] - g[SP_Z]};
      normalize3(u);
      for (int i = 0; i < 3; ++i) q[i] = g[SP_X + i] + g[SP_R] * u[i];
      break;
    }
    case BDE_SHAPE_SEGMENT: {
      const double h =
          g[SG_EX] * (c[0] - g[SG_AX]) + g[SG_EY] * (c[1] - g[SG_AY]) + g[SG_EZ] * (c[2] - g[SG_AZ]);
      if (h < 0.0 || h > g[SG_LEN]) return true;
      for (int i = 0; i < 3; ++i) q[i] = g[SG_AX + i] + h * g[SG_EX + i];
      break;
    }
    case BDE_SHAPE_DISC: {
      const double dx = c[0] - g[RG_X], dz = c[2] - g[RG_Z];
      if (dx * dx + dz * dz > g[RG_R2]) return true;
      q[0] = c[0];
      q[1] = g[RG_Y];
      q[2] = c[2];
      break;
    }
    case BDE_SHAPE_CYLINDER_INSIDE:
    case BDE_SHAPE_CYLINDER_OUTSIDE: {
      if (c[1] < g[CY_AY] || c[1] > g[CY_BY]) return true;
      double ux = c[0] - g[CY_AX], uz = c[2] - g[CY_AZ];
      normalize_pair(ux, uz);
      q[0] = g[CY_AX] + g[CY_R] * ux;
      q[1] = c[1];
      q[2] = g[CY_AZ] + g[CY_R] * uz;
      break;
    }
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE: {
      const double y = c[1] + g[CN_C];
      const double ylo = g[CN_Y1] < g[CN_Y2] ? g[CN_Y1] : g[CN_Y2];
      const double yhi = g[CN_Y1] < g[CN_Y2] ? g[CN_Y2] : g[CN_Y1];
      if (y < ylo || y > yhi) return true;
      double ux = g[CN_X] - c[0], uz = g[CN_Z] - c[2];
      normalize_pair(ux, uz);
      const double k = o.shape == BDE_SHAPE_CONE_INSIDE ? -g[CN_D] : g[CN_D];
      q[0] = c[0] + k * ux;
      q[1] = y;
      q[2] = c[2] + k * uz;
      break;
    }
    default: {  // rings 2 to 5
      double ux = c[0] - g[RG_X], uz = c[2] - g[RG_Z];
      normalize_pair(ux, uz);
      q[0] = g[RG_X] + g[RG_R] * ux;
      q[1] = g[RG_Y];
      q[2] = g[RG_Z] + g[RG_R] * uz;
      break;
    }
  }
  if (o.sub_count > 0) return clip_list_excludes(o.sub_count, o.clips, q);
  return false;
}

}  // namespace bde
