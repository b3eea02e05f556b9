// Object contact times of flying balls: the floor and bed levels and every
// object of the full list, pocket rims included (a degree-8 polynomial).
#include <algorithm>
#include <cmath>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

using namespace bdegeom;

namespace {

inline bool selected_by_mask(const SearchContext& ctx, const BDEObject& o) {
  return !(ctx.flags & CTX_MINIMAL) || (ctx.mask & (1u << (o.index & 31)));
}

void offer_clipped(SearchContext& ctx, const BDEObject& o, double t) {
  if (t >= 0.0 && t < ctx.cand->time && !contact_point_excluded(*ctx.ball, t, o))
    offer_object_event(o, *ctx.cand, t);
}

// A level at which the ball's centre y reaches `level` (y points down).
void level_contact(SearchContext& ctx, const BDEObject& o, double b, double band_lo, double band_hi) {
  const Engine& e = g_engine;
  const BDEEvent& ball = *ctx.ball;
  const double vy = ball.velocity[1];
  if (b > band_lo && b < band_hi) {
    if (vy > 0.0)
      offer_object_event(o, *ctx.cand, 0.0);
    else if (vy < 0.0)
      offer_object_event(o, *ctx.cand, -2.0 * vy / e.gravity);
    return;
  }
  if (b > 0.0 && vy >= 0.0) return;
  const double D = vy * vy - 2.0 * e.gravity * b;
  if (D > 0.0) {
    const double t = (std::sqrt(D) - vy) / e.gravity;
    if (t >= 0.0) offer_object_event(o, *ctx.cand, t);
  }
}

void floor_level(SearchContext& ctx, const BDEObject& floor) {
  const Engine& e = g_engine;
  const BDEEvent& ball = *ctx.ball;
  double b = ball.location[1] - floor.geometry[PL_PY];
  if (b > 0.0) b = 0.0;
  const double vy = ball.velocity[1];
  if (b > -F_0001) {
    if (vy > 0.0)
      offer_object_event(floor, *ctx.cand, 0.0);
    else if (vy < 0.0)
      offer_object_event(floor, *ctx.cand, -2.0 * vy / e.gravity);
    return;
  }
  const double t = (std::sqrt(vy * vy - 2.0 * e.gravity * b) - vy) / e.gravity;
  offer_object_event(floor, *ctx.cand, t);
}

void flying_plane(SearchContext& ctx, const BDEObject& o) {
  const Engine& e = g_engine;
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  const double n[3] = {g[PL_NX], g[PL_NY], g[PL_NZ]};
  const double rel[3] = {b.location[0] - g[PL_PX], b.location[1] - g[PL_PY], b.location[2] - g[PL_PZ]};
  if (std::fabs(n[1]) < F_1E6) {
    const double rate = n[0] * b.velocity[0] + n[2] * b.velocity[2];
    if (!(rate < -F_1E6)) return;
    const double d = n[0] * rel[0] + n[2] * rel[2] - 1.0;
    if (d > -F_01 && d < F_0001) {
      offer_clipped(ctx, o, 0.0);
      return;
    }
    if (d < 0.0) return;
    offer_clipped(ctx, o, -d / rate);
    return;
  }
  const double w0 = dot3(n, rel) - 1.0, w1 = dot3(n, b.velocity), gq = e.g_half * n[1];
  if (w0 > -F_01 && w0 < F_0001 && w1 < 0.0) {
    offer_clipped(ctx, o, 0.0);
    return;
  }
  if (gq == 0.0) {  // no gravity: straight flight
    if (w1 < 0.0) offer_clipped(ctx, o, -w0 / w1);
    return;
  }
  const double D = w1 * w1 - 4.0 * w0 * gq;
  if (D < 0.0) return;
  const double r = std::sqrt(D);
  // Of the two roots, the contact is the one where the ball still approaches.
  const double roots[2] = {(-w1 - r) / (2.0 * gq), (-w1 + r) / (2.0 * gq)};
  for (double t : roots) {
    if (t >= 0.0 && w1 + 2.0 * gq * t < 0.0) {
      offer_clipped(ctx, o, t);
      return;
    }
  }
}

// Adds the product of two polynomials (degrees da, db) into out.
void poly_mul_add(const double* a, int da, const double* b, int db, double* out, double scale) {
  for (int i = 0; i <= da; ++i)
    for (int j = 0; j <= db; ++j) out[i + j] += scale * a[i] * b[j];
}

struct Interval {
  double a, b;
};

// Roots r1 <= r2 of c0 + c1 t + c2 t^2; false when not real.
bool quad_roots(double c0, double c1, double c2, double& r1, double& r2) {
  if (c2 == 0.0) return false;
  const double D = c1 * c1 - 4.0 * c2 * c0;
  if (D < 0.0) return false;
  const double s = std::sqrt(D);
  r1 = (-c1 - s) / (2.0 * c2);
  r2 = (-c1 + s) / (2.0 * c2);
  if (r1 > r2) std::swap(r1, r2);
  return true;
}

void flying_ring(SearchContext& ctx, const BDEObject& o) {
  const Engine& e = g_engine;
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  const double l = g[RG_R], h = g[RG_Y];
  double vx = b.velocity[0], vz = b.velocity[2];
  double hs2 = vx * vx + vz * vz;
  if (hs2 <= 1e-10) {
    vx += 1e-5;
    vz += 1e-5;
    hs2 = vx * vx + vz * vz;
  }
  const double hs = std::sqrt(hs2);
  const double dx = b.location[0] - g[RG_X], dz = b.location[2] - g[RG_Z];
  const double A[3] = {dx * dx + dz * dz, 2.0 * (dx * vx + dz * vz), hs2};
  const double horizon = ctx.cand->time;
  // Annulus windows.
  const bool inside = o.shape == BDE_SHAPE_RING_INSIDE;
  const double Ri = inside ? l - 1.0 : l, Ro = inside ? l : l + 1.0;
  double t_in, t_out;
  if (!quad_roots(A[0] - Ro * Ro, A[1], A[2], t_in, t_out)) return;
  if (t_out < 0.0 || !(t_in < horizon)) return;
  Interval ann[2];
  int nann = 0;
  double u_in, u_out;
  if (Ri > 0.0 && quad_roots(A[0] - Ri * Ri, A[1], A[2], u_in, u_out)) {
    ann[nann++] = {t_in, u_in};
    ann[nann++] = {u_out, t_out};
  } else {
    ann[nann++] = {t_in, t_out};
  }
  // Height windows.
  const double y0 = b.location[1], vy = b.velocity[1], G = e.gravity;
  auto y_at = [&](double t) { return y0 + vy * t + e.g_half * t * t; };
  if (y_at(t_in) < h - 1.0 && y_at(t_out) < h - 1.0) return;
  if (vy * vy - 2.0 * G * (y0 - (h + 1.0)) < 0.0) return;
  double a1, a2, b1, b2;
  if (!quad_roots(y0 - (h + 1.0), vy, e.g_half, a1, a2)) return;
  Interval band[2];
  int nband = 0;
  if (quad_roots(y0 - (h - 1.0), vy, e.g_half, b1, b2)) {
    band[nband++] = {a1, b1};
    band[nband++] = {b2, a2};
  } else {
    band[nband++] = {a1, a2};
  }
  Interval win[4];
  int nwin = 0;
  for (int i = 0; i < nann; ++i)
    for (int j = 0; j < nband; ++j) {
      double s = std::max({ann[i].a, band[j].a, 0.0});
      double t = std::min({ann[i].b, band[j].b, horizon});
      if (s <= t) win[nwin++] = {s, t};
    }
  if (nwin == 0) return;
  for (int i = 1; i < nwin; ++i)  // at most four windows: sort by start
    for (int j = i; j > 0 && win[j].a < win[j - 1].a; --j) std::swap(win[j], win[j - 1]);
  // P(t) = (rho^2 + (y-h)^2 + l^2 - 1)^2 - 4 l^2 rho^2.
  const double Yb[3] = {y0 - h, vy, e.g_half};
  double S[5] = {A[0] + l * l - 1.0, A[1], A[2], 0.0, 0.0};
  poly_mul_add(Yb, 2, Yb, 2, S, 1.0);
  double P[9] = {};
  poly_mul_add(S, 4, S, 4, P, 1.0);
  for (int i = 0; i < 3; ++i) P[i] -= 4.0 * l * l * A[i];
  double D1[8], D2[7];
  for (int i = 0; i < 8; ++i) D1[i] = (i + 1) * P[i + 1];
  for (int i = 0; i < 7; ++i) D2[i] = (i + 1) * D1[i + 1];
  if (P[0] > -F_01 && P[0] < F_0001 && P[1] < 0.0 && !contact_point_excluded(b, 0.0, o)) {
    offer_object_event(o, *ctx.cand, 0.0);
    return;
  }
  for (int w = 0; w < nwin; ++w) {
    double start = win[w].a;
    const double end = win[w].b;
    for (int guard = 0; guard < 64 && start <= end; ++guard) {
      const double t0 = poly8_scan(P, D1, D2, start, end, hs);
      if (t0 < 0.0) break;
      const double r = poly8_newton(t0, end, D1, P);
      if (r >= 0.0) {
        if (!contact_point_excluded(b, r, o)) {
          offer_object_event(o, *ctx.cand, r);
          return;
        }
        break;
      }
      start = t0 + F_01 / hs;
    }
  }
}

// A vertical wall of ball centres at horizontal distance sqrt(rho2) from
// (ax, az): the cylinders, and a cone whose two radii are equal. Horizontal
// motion only, so the clearance is a quadratic in time.
void flying_cylinder(SearchContext& ctx, const BDEObject& o, double ax, double az, double rho2, bool inside) {
  const BDEEvent& b = *ctx.ball;
  const double* V = b.velocity;
  const double dx = b.location[0] - ax, dz = b.location[2] - az;
  const double a = dx * dx + dz * dz - rho2;
  const double d = 2.0 * (dx * V[0] + dz * V[2]);
  const double f = V[0] * V[0] + V[2] * V[2];
  const bool touching = a > -F_001 && a < F_1E6;
  const double before = ctx.cand->time;
  if (inside) {
    if (touching) {
      if (d > 0.0)
        offer_clipped(ctx, o, 0.0);
      else if (d < 0.0 && f > 1e-10)
        offer_clipped(ctx, o, -d / f);
      if (ctx.cand->time < before) return;
    }
    const double disc = d * d - 4.0 * a * f;
    if (f < F_1E6 || disc <= 0.0) return;
    offer_clipped(ctx, o, (std::sqrt(disc) - d) / (2.0 * f));
  } else {
    if (touching && d < 0.0) {
      offer_clipped(ctx, o, 0.0);
      if (ctx.cand->time < before) return;
    }
    const double disc = d * d - 4.0 * a * f;
    if (f < F_1E6 || disc <= 0.0) return;
    offer_clipped(ctx, o, -(d + std::sqrt(disc)) / (2.0 * f));
  }
}

void flying_shape(SearchContext& ctx, const BDEObject& o) {
  const Engine& e = g_engine;
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  const double G = e.gravity;
  const double* V = b.velocity;
  const double v2 = dot3(V, V);
  switch (o.shape) {
    case BDE_SHAPE_POINT: {
      const double d[3] = {b.location[0] - g[PT_X], b.location[1] - g[PT_Y], b.location[2] - g[PT_Z]};
      const double q[5] = {dot3(d, d) - 1.0, 2.0 * dot3(d, V), v2 + G * d[1], G * V[1], G * G / 4.0};
      offer_clipped(ctx, o, first_falling_root_clipped(q, o, b, ctx.cand->time));
      return;
    }
    case BDE_SHAPE_PLANE:
      flying_plane(ctx, o);
      return;
    case BDE_SHAPE_RING_INSIDE:
    case BDE_SHAPE_RING_OUTSIDE:
      flying_ring(ctx, o);
      return;
    case BDE_SHAPE_SEGMENT: {
      const double ee[3] = {g[SG_EX], g[SG_EY], g[SG_EZ]};
      const double d[3] = {b.location[0] - g[SG_AX], b.location[1] - g[SG_AY], b.location[2] - g[SG_AZ]};
      const double de = dot3(d, ee), ve = dot3(V, ee);
      double q[5];
      q[0] = dot3(d, d) - de * de - 1.0;
      q[1] = 2.0 * (dot3(d, V) - de * ve);
      if (g[SG_AY] == g[SG_BY]) {
        q[2] = v2 - ve * ve + G * d[1];
        q[3] = G * V[1];
        q[4] = G * G / 4.0;
      } else {
        q[2] = v2 - ve * ve + G * (d[1] - ee[1] * de);
        q[3] = G * (V[1] - ee[1] * ve);
        q[4] = (1.0 - ee[1] * ee[1]) * G * G / 4.0;
      }
      offer_clipped(ctx, o, first_falling_root_clipped(q, o, b, ctx.cand->time));
      return;
    }
    case BDE_SHAPE_DISC: {
      const double a = b.location[1] - (g[RG_Y] - 1.0);
      const double vy = V[1];
      if (a > -F_0001 && a < F_01) {
        if (vy > 0.0)
          offer_clipped(ctx, o, 0.0);
        else if (vy < 0.0)
          offer_clipped(ctx, o, -2.0 * vy / G);
        return;
      }
      if (a > 0.0 && vy >= 0.0) return;
      const double D = vy * vy - 2.0 * G * a;
      if (D >= 0.0) offer_clipped(ctx, o, (std::sqrt(D) - vy) / G);
      return;
    }
    case BDE_SHAPE_CYLINDER_INSIDE:
    case BDE_SHAPE_CYLINDER_OUTSIDE:
      flying_cylinder(ctx, o, g[CY_AX], g[CY_AZ], g[CY_R2], o.shape == BDE_SHAPE_CYLINDER_INSIDE);
      return;
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE: {
      const double f = g[CN_F], ya = g[CN_K];
      if (f == 0.0) {  // equal radii: a vertical cylinder of ball centres
        const double rho = o.shape == BDE_SHAPE_CONE_INSIDE ? g[CN_R1] - g[CN_D] : g[CN_R1] + g[CN_D];
        if (rho >= 0.0)
          flying_cylinder(ctx, o, g[CN_X], g[CN_Z], rho * rho, o.shape == BDE_SHAPE_CONE_INSIDE);
        return;
      }
      const double dx = b.location[0] - g[CN_X], dz = b.location[2] - g[CN_Z];
      const double oo = f * (b.location[1] - ya), t1 = f * V[1], m = f * G / 2.0;
      const double q[5] = {oo * oo - dx * dx - dz * dz, 2.0 * (t1 * oo - dx * V[0] - dz * V[2]),
                           2.0 * oo * m + t1 * t1 - V[0] * V[0] - V[2] * V[2], 2.0 * t1 * m, m * m};
      const double t = o.shape == BDE_SHAPE_CONE_INSIDE ? first_falling_root_clipped(q, o, b, ctx.cand->time)
                                                        : first_rising_root_clipped(q, o, b, ctx.cand->time);
      offer_clipped(ctx, o, t);
      return;
    }
    default:
      return;
  }
}

void flying_line(SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  if (!(b.velocity[2] > F_1E6)) return;
  const double d = o.geometry[PL_PZ] - b.location[2];
  if (d < -F_01) return;
  offer_object_event(o, *ctx.cand, (d > 0.0 ? d : 0.0) / b.velocity[2]);
}

void flying_band(SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  const double x = b.location[0], vx = b.velocity[0];
  if (std::fabs(x) <= 1.0) {
    offer_object_event(o, *ctx.cand, 0.0);
    return;
  }
  if (std::fabs(vx) < F_1E6) return;
  if (x > 0.0 && vx < 0.0)
    offer_object_event(o, *ctx.cand, (1.0 - x) / vx);
  else if (x < 0.0 && vx > 0.0)
    offer_object_event(o, *ctx.cand, (-1.0 - x) / vx);
}

bool group_reached(const SearchContext& ctx, const BDEObject& o) {
  const BDEEvent& b = *ctx.ball;
  const double* g = o.geometry;
  const double dx = g[CY_AX] - b.location[0], dz = g[CY_AZ] - b.location[2];
  const double d2 = dx * dx + dz * dz;
  if (d2 <= g[CY_R2]) return true;
  double hx = b.velocity[0], hz = b.velocity[2];
  const double hs = normalize_pair(hx, hz);
  if (hs <= 0.0) return false;
  const double bp = dx * hx + dz * hz;
  const double D = bp * bp + g[CY_R2] - d2;
  if (bp < 0.0 || D < 0.0) return false;
  double s = bp - std::sqrt(D);
  if (s < 0.0) s = 0.0;
  return s / hs < ctx.cand->time;
}

// The horizontal path of a flight up to the candidate's time: a ball in the
// air moves in a straight line across the table. The entries whose contact
// disc lies wholly off it (with a margin well above the contact tolerances)
// cannot offer anything earlier than the candidate.
class FlightReach {
 public:
  FlightReach(const SearchContext& ctx, bool used) : ctx_(ctx) {
    if (used) update();
  }

  bool may_touch(const ObjectBound& o) {
    if (ctx_.cand->time < horizon_) update();
    if (!finite_) return true;
    // The heights the flight passes through, with the same margin.
    if (o.ylo > y_hi_ + kHeightMargin || o.yhi < y_lo_ - kHeightMargin) return false;
    return SegmentMeetsBound(x_, z_, dx_, dz_, length_, o, 1.0);
  }

  // The band round the path that may_touch can accept an entry's disc in;
  // null when the path is not finite.
  const ReachPath* path() {
    if (!finite_) return nullptr;
    path_ = {x_, z_, dx_, dz_, length_, 1.0, y_lo_ - kHeightMargin, y_hi_ + kHeightMargin};
    return &path_;
  }

 private:
  void update() {
    const BDEEvent& b = *ctx_.ball;
    horizon_ = ctx_.cand->time;
    const double h = horizon_ >= 0.0 ? horizon_ : 0.0;
    x_ = b.location[0];
    z_ = b.location[2];
    const double vx = b.velocity[0], vz = b.velocity[2];
    const double v = std::sqrt(vx * vx + vz * vz);
    dx_ = dz_ = length_ = 0.0;
    if (v > 0.0) {
      dx_ = vx / v;
      dz_ = vz / v;
      length_ = v * h;
    }
    // y(t) = y0 + vy t + G t^2 / 2 over [0, h]: its ends and its turning point.
    const double y0 = b.location[1], vy = b.velocity[1], G = g_engine.gravity;
    const double yh = y0 + h * (vy + 0.5 * G * h);
    y_lo_ = std::fmin(y0, yh);
    y_hi_ = std::fmax(y0, yh);
    if (G != 0.0) {
      const double tv = -vy / G;
      if (tv > 0.0 && tv < h) {
        const double yv = y0 + 0.5 * vy * tv;
        y_lo_ = std::fmin(y_lo_, yv);
        y_hi_ = std::fmax(y_hi_, yv);
      }
    }
    if (!(y_lo_ <= y_hi_)) y_lo_ = -HUGE_VAL, y_hi_ = HUGE_VAL;  // NaN: every height
    finite_ = std::isfinite(x_) && std::isfinite(z_) && std::isfinite(length_) && std::isfinite(dx_) &&
              std::isfinite(dz_);
  }

  static constexpr double kHeightMargin = 0.2;  // above the contact tolerances

  const SearchContext& ctx_;
  bool finite_ = false;
  double horizon_ = 0.0;
  double x_ = 0.0, z_ = 0.0, dx_ = 0.0, dz_ = 0.0, length_ = 0.0;
  double y_lo_ = -HUGE_VAL, y_hi_ = HUGE_VAL;
  ReachPath path_ = {};
};

// A contact now: nothing can come before it. Every offer of the flying
// search is at 0 or later when gravity pulls down (the times of the floor
// and bed levels are the only ones that could turn negative otherwise).
inline bool settled(const SearchContext& ctx) { return ctx.cand->time <= 0.0 && g_engine.gravity > 0.0; }

// The bounds a flying search skips entries by: the list's, its grid's and
// its groups' members'.
struct FlyingBounds {
  const ObjectBound* bounds;
  const BoundGrid* grid;
  const int16_t* member_first;
  const ObjectBound* members;
};

void search_flying_list(SearchContext& ctx, int count, BDEObject* const* list,
                        const FlyingBounds* fb = nullptr, const ObjectBound* bounds = nullptr) {
  if (fb != nullptr) bounds = fb->bounds;
  if (settled(ctx)) return;
  FlightReach reach(ctx, bounds != nullptr);
  for_reachable_entries(fb != nullptr ? fb->grid : nullptr, count, reach.path(), [&](int i) {
    if (settled(ctx)) return;
    const BDEObject& o = *list[i];
    if (bounds != nullptr && i < BDE_MAX_BOUNDED && bounds[i].bounded && !reach.may_touch(bounds[i])) return;
    if (o.flags & BDE_OBJ_GROUP) {
      if (!group_reached(ctx, o)) return;
      const int first = fb != nullptr && i < BDE_MAX_BOUNDED ? fb->member_first[i] : -1;
      search_flying_list(ctx, o.sub_count, o.members, nullptr, first >= 0 ? fb->members + first : nullptr);
    } else if (o.flags & (BDE_OBJ_FLOOR | BDE_OBJ_BED)) {
      return;  // handled first
    } else if (o.flags & BDE_OBJ_LINE) {
      if (ctx.flags & CTX_LINES) flying_line(ctx, o);
    } else if (o.flags & BDE_OBJ_BAND) {
      if (ctx.flags & CTX_BAND) flying_band(ctx, o);
    } else if (selected_by_mask(ctx, o)) {
      flying_shape(ctx, o);
    }
  });
}

}  // namespace

void flying_object_search(SearchContext& ctx) {
  const Engine& e = g_engine;
  if (ctx.flags & CTX_MINIMAL) {
    if (e.bed != nullptr) level_contact(ctx, *e.bed, ctx.ball->location[1], -F_0001, F_01);
    const FlyingBounds fb = {e.minimal_flying_bounds, &e.minimal_flying_grid, e.minimal_member_first,
                             e.minimal_member_bounds};
    search_flying_list(ctx, e.minimal_count, e.minimal, e.cull_unreachable ? &fb : nullptr);
    return;
  }
  if (e.floor != nullptr) floor_level(ctx, *e.floor);
  if (e.bed != nullptr) {
    if (e.bed->shape == BDE_SHAPE_PLANE)
      flying_plane(ctx, *e.bed);
    else
      flying_shape(ctx, *e.bed);
  }
  const FlyingBounds fb = {e.full_flying_bounds, &e.full_flying_grid, e.full_member_first,
                           e.full_member_bounds};
  search_flying_list(ctx, e.full_count, e.full, e.cull_unreachable ? &fb : nullptr);
}

namespace {

// A clipped plane touched by a ball in flight: the contact point q = c - N
// lies within the contact tolerances of the plane (touching now counts from
// 0.1 inside) and in every half-space item ahead of the list's first
// any-of item (each of those excludes on its own). That slab cut by the
// items is a convex body; when it is bounded, its vertices (every three of
// its faces, with a large box closing it) give the centre's horizontal
// extent. Unbounded when the items leave it open.
ObjectBound plane_flying_bound(const BDEObject& o) {
  const ObjectBound none = {0.0, 0.0, 0.0, false};
  const double* g = o.geometry;
  const double N[3] = {g[PL_NX], g[PL_NY], g[PL_NZ]};
  const double P[3] = {g[PL_PX], g[PL_PY], g[PL_PZ]};
  constexpr int kMaxFaces = 24;
  constexpr double kBox = 1000.0;
  double fn[kMaxFaces][3], fd[kMaxFaces];  // faces fn . x <= fd
  int faces = 0;
  auto add = [&](double a, double b, double c, double d) {
    fn[faces][0] = a, fn[faces][1] = b, fn[faces][2] = c, fd[faces] = d;
    ++faces;
  };
  const double np = dot3(N, P);
  add(N[0], N[1], N[2], np + 0.05);
  add(-N[0], -N[1], -N[2], -(np - 0.2));
  for (int k = 0; k < 3; ++k) {
    double e[3] = {0.0, 0.0, 0.0};
    e[k] = 1.0;
    add(e[0], e[1], e[2], kBox);
    add(-e[0], -e[1], -e[2], kBox);
  }
  int items = 0;
  for (int i = 0; i < o.sub_count && faces < kMaxFaces; ++i) {
    const BDEClipItem& it = o.clips[i];
    if (it.kind == BDE_CLIP_ANY_HALF_SPACE) break;
    if (it.kind != BDE_CLIP_HALF_SPACE) continue;
    const double* d = static_cast<const double*>(it.data);
    add(d[3], d[4], d[5], d[0] * d[3] + d[1] * d[4] + d[2] * d[5]);
    ++items;
  }
  if (items == 0) return none;
  double xlo = HUGE_VAL, xhi = -HUGE_VAL, zlo = HUGE_VAL, zhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (int a = 0; a < faces; ++a)
    for (int b = a + 1; b < faces; ++b)
      for (int c = b + 1; c < faces; ++c) {
        const double* A = fn[a];
        const double* B = fn[b];
        const double* C = fn[c];
        double bc[3], ca[3], ab[3];
        cross3(B, C, bc);
        cross3(C, A, ca);
        cross3(A, B, ab);
        const double det = dot3(A, bc);
        if (std::fabs(det) < 1e-9) continue;
        double v[3];
        for (int k = 0; k < 3; ++k) v[k] = (fd[a] * bc[k] + fd[b] * ca[k] + fd[c] * ab[k]) / det;
        bool inside = true;
        for (int f = 0; f < faces && inside; ++f)
          inside = dot3(fn[f], v) <= fd[f] + 1e-6 * (1.0 + std::fabs(fd[f]));
        if (!inside) continue;
        // A vertex on the closing box: the body is open that way.
        for (int k = 0; k < 3; ++k)
          if (std::fabs(v[k]) > 0.5 * kBox) return none;
        const double cx = v[0] + N[0], cy = v[1] + N[1], cz = v[2] + N[2];
        xlo = std::fmin(xlo, cx), xhi = std::fmax(xhi, cx);
        ylo = std::fmin(ylo, cy), yhi = std::fmax(yhi, cy);
        zlo = std::fmin(zlo, cz), zhi = std::fmax(zhi, cz);
      }
  if (!(xlo <= xhi && zlo <= zhi)) return none;
  const double hx = 0.5 * (xhi - xlo), hz = 0.5 * (zhi - zlo);
  return {0.5 * (xlo + xhi), 0.5 * (zlo + zhi), std::sqrt(hx * hx + hz * hz) + 0.05, true, ylo, yhi};
}

}  // namespace

void compute_flying_bounds(int count, BDEObject* const* list, ObjectBound* bounds) {
  for (int i = 0; i < count && i < BDE_MAX_BOUNDED; ++i) {
    const BDEObject& o = *list[i];
    const double* g = o.geometry;
    ObjectBound& b = bounds[i];
    b = {0.0, 0.0, 0.0, false};
    if (o.flags & BDE_OBJ_GROUP) {  // its members are searched when the path meets its cylinder
      if (g[CY_R2] > 0.0) b = {g[CY_AX], g[CY_AZ], std::sqrt(g[CY_R2]), true};
      if (b.bounded && !(std::isfinite(b.x) && std::isfinite(b.z) && std::isfinite(b.r))) b.bounded = false;
      continue;
    }
    if (o.flags & (BDE_OBJ_LINE | BDE_OBJ_BAND | BDE_OBJ_FLOOR | BDE_OBJ_BED)) continue;
    // Discs of the ball centre's horizontal place at a contact, and the
    // heights of the centre there.
    switch (o.shape) {
      case BDE_SHAPE_POINT:
        b = {g[PT_X], g[PT_Z], 1.0, true, g[PT_Y] - 1.0, g[PT_Y] + 1.0};
        break;
      case BDE_SHAPE_RING_INSIDE:
      case BDE_SHAPE_RING_OUTSIDE:
        b = {g[RG_X], g[RG_Z], std::fabs(g[RG_R]) + 1.0, true, g[RG_Y] - 1.0, g[RG_Y] + 1.0};
        break;
      case BDE_SHAPE_SEGMENT: {  // contact points on the segment (the clip test)
        const double dx = g[SG_BX] - g[SG_AX], dz = g[SG_BZ] - g[SG_AZ];
        b = {0.5 * (g[SG_AX] + g[SG_BX]),
             0.5 * (g[SG_AZ] + g[SG_BZ]),
             0.5 * std::sqrt(dx * dx + dz * dz) + 1.0,
             true,
             std::fmin(g[SG_AY], g[SG_BY]) - 1.0,
             std::fmax(g[SG_AY], g[SG_BY]) + 1.0};
        break;
      }
      case BDE_SHAPE_DISC:  // the centre above a point of the disc
        b = {g[RG_X], g[RG_Z], std::fabs(g[RG_R]), true, g[RG_Y] - 1.0, g[RG_Y] - 1.0};
        break;
      case BDE_SHAPE_CYLINDER_INSIDE:
      case BDE_SHAPE_CYLINDER_OUTSIDE:  // the clip test keeps the centre between the ends
        b = {g[CY_AX], g[CY_AZ], g[CY_R2] > 0.0 ? std::sqrt(g[CY_R2]) : 0.0, true, g[CY_AY], g[CY_BY]};
        break;
      case BDE_SHAPE_CONE_INSIDE:
      case BDE_SHAPE_CONE_OUTSIDE: {
        // The clip test keeps the contact height (the centre's plus c) in
        // the cone's height range.
        const double ylo = (g[CN_Y1] < g[CN_Y2] ? g[CN_Y1] : g[CN_Y2]) - g[CN_C];
        const double yhi = (g[CN_Y1] < g[CN_Y2] ? g[CN_Y2] : g[CN_Y1]) - g[CN_C];
        if (g[CN_F] == 0.0) {
          const double rho = o.shape == BDE_SHAPE_CONE_INSIDE ? g[CN_R1] - g[CN_D] : g[CN_R1] + g[CN_D];
          b = {g[CN_X], g[CN_Z], std::fabs(rho), true, ylo, yhi};
        } else {
          // The centre's distance from the axis is f (y - k).
          const double r1 = std::fabs(g[CN_F] * (ylo - g[CN_K])), r2 = std::fabs(g[CN_F] * (yhi - g[CN_K]));
          b = {g[CN_X], g[CN_Z], r1 > r2 ? r1 : r2, true, ylo, yhi};
        }
        break;
      }
      case BDE_SHAPE_PLANE:
        if (o.sub_count > 0) b = plane_flying_bound(o);
        break;
      default:  // never touched in flight
        b = {g[0], g[2], 0.0, true};
        break;
    }
    if (!(b.ylo <= b.yhi)) b.ylo = -HUGE_VAL, b.yhi = HUGE_VAL;
    if (b.bounded && !(std::isfinite(b.x) && std::isfinite(b.z) && std::isfinite(b.r))) b.bounded = false;
  }
}

}  // namespace bde

namespace bde {

void compute_member_flying_bounds(int count, BDEObject* const* list, int16_t* first, ObjectBound* members) {
  int used = 0;
  for (int i = 0; i < count && i < BDE_MAX_BOUNDED; ++i) {
    const BDEObject& o = *list[i];
    first[i] = -1;
    if (!(o.flags & BDE_OBJ_GROUP) || o.sub_count <= 0 || o.sub_count > BDE_MAX_MEMBER_BOUNDS - used)
      continue;
    // A nested group is searched whole: its members' members have no bounds.
    bool nested = false;
    for (int k = 0; k < o.sub_count; ++k) nested = nested || (o.members[k]->flags & BDE_OBJ_GROUP) != 0;
    if (nested) continue;
    compute_flying_bounds(o.sub_count, o.members, members + used);
    first[i] = (int16_t)used;
    used += o.sub_count;
  }
}

}  // namespace bde
