// The cached next-event search: per-ball own events, per-pair contact times,
// and the collection of the events due next with their tie rules.
#include <cmath>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

namespace {

// The three fixed marker objects of the target-circle mode.
BDEMaterial g_marker_material = {};
double g_marker_geometry[BDE_GEOMETRY_DOUBLES] = {};
const BDEObject g_target_start_exit_mark = {BDE_OBJ_MARKER,  &g_marker_material, 2, 2,
                                            BDE_SHAPE_POINT, g_marker_geometry,  0, {nullptr}};
const BDEObject g_target_enter_mark = {BDE_OBJ_MARKER,  &g_marker_material, 2, 3,
                                       BDE_SHAPE_POINT, g_marker_geometry,  0, {nullptr}};
const BDEObject g_target_exit_mark = {BDE_OBJ_MARKER,  &g_marker_material, 2, 4,
                                      BDE_SHAPE_POINT, g_marker_geometry,  0, {nullptr}};

inline bool moving(int state) { return state >= ROLLING; }
inline bool resting(int state) { return state == STOPPED || state == TWIRLING; }

// A pending ball-ball contact of ball with other at time.
inline void set_ball_contact(BDEPendingItem& it, double time, int ball, int other) {
  it.time = time;
  it.object = nullptr;
  it.ball = (uint8_t)ball;
  it.kind = BDE_KIND_BALL;
  it.other = (uint8_t)other;
  it.outcome = 0;
}

void offer_twirl(const BDEEvent& b, BDEPendingItem& cand) {
  const Engine& e = g_engine;
  const double w = b.spin_speed;
  double t;
  if (w - e.twirl_friction_velocity[1] > F_0001)
    t = (w - e.twirl_friction_velocity[1]) / e.twirl_friction[2];
  else if (w - e.twirl_friction_velocity[0] > F_0001)
    t = (w - e.twirl_friction_velocity[0]) / e.twirl_friction[1];
  else
    t = w / e.twirl_friction[0];
  offer_state_change(cand, t);
}

void offer_roll_stop(const BDEEvent& b, BDEPendingItem& cand) {
  offer_state_change(cand, b.speed / g_engine.rolling_resistance);
}

// The end of sliding, or for a tracked ball the next 1/30 s event. A capped
// event must leave more of the slide than the state change takes for ended
// (1 ms of slip), or the slip still left would be dropped when the ball turns
// to rolling and the tracked shot would run apart from the untracked one; so
// when the slide ends just after the cap, the event comes 2 ms before its end.
void offer_slide_end(const BDEEvent& b, BDEPendingItem& cand, bool tracked) {
  double t = b.slip_speed / g_engine.kinetic_friction;
  if (tracked && !(t <= F_1_30)) t = t - F_1_30 < 2.0 * F_0001 ? t - 2.0 * F_0001 : F_1_30;
  offer_state_change(cand, t);
}

void make_absolute(BDEPendingItem& cand, double now) {
  if (cand.time != BDE_TIME_UNKNOWN) cand.time += now;
}

// Target-circle reports for a ball on a straight path: b the projection of the
// offset to the centre on the unit direction, dist the travelled distance to
// a time conversion.
template <class ToTime>
void offer_target_line(double b, double D, int p, bool flying, BDEPendingItem& cand, ToTime to_time) {
  if (D < 0.0) return;
  const double r = std::sqrt(D);
  if (b - r >= 0.0 && p < 4) {
    const double t = to_time(b - r);
    if (t >= 0.0) offer_object_event(g_target_enter_mark, cand, t);
  } else if (b + r >= 0.0) {
    const double t = to_time(b + r);
    const BDEObject& mark = (!flying || p > 2) ? g_target_exit_mark : g_target_start_exit_mark;
    if (t >= 0.0) offer_object_event(mark, cand, t);
  }
}

}  // namespace

void offer_state_change(BDEPendingItem& cand, double time) {
  if (time < cand.time) {
    cand.time = time;
    cand.object = nullptr;
    cand.kind = BDE_KIND_STATE;
    cand.other = 0;
    cand.outcome = 0;
  }
}

void reset_event_cache(Slot& s) {
  for (int i = 0; i < BDE_MAX_BALLS; ++i) {
    s.own[i].time = BDE_TIME_UNKNOWN;
    s.own[i].object = nullptr;
    s.own[i].ball = (uint8_t)i;
    s.own[i].kind = 0;
    s.own[i].other = 0;
    s.own[i].outcome = 0;
  }
  // Only the pairs of this simulation's balls are ever read.
  for (int i = 0; i < s.ball_count; ++i)
    for (int j = 0; j < s.ball_count; ++j) s.rows[i][j] = BDE_TIME_UNKNOWN;
}

void find_ball_events(Slot& s) {
  const int wf = s.working_flags;
  for (int i = 0; i < s.ball_count; ++i) {
    const BDEEvent& b = s.work[i];
    BDEPendingItem& cand = s.own[i];
    if (b.state < TWIRLING || cand.time != BDE_TIME_UNKNOWN) continue;
    SearchContext ctx;
    ctx.ball = &b;
    ctx.cand = &cand;
    ctx.flags = 0;
    ctx.mask = 0;
    ctx.contact_distance = 0.0;
    ctx.vx2 = ctx.vz2 = 0.0;
    if (wf & BDE_EV_MINIMAL_LIST) {
      ctx.flags |= CTX_MINIMAL;
      ctx.mask = s.extra_value;
    }
    if (s.active_mask & (1 << i)) ctx.flags |= CTX_TRACKED;
    if (i == 0) {
      if (wf & BDE_EV_REPORT_LINES) ctx.flags |= CTX_LINES;
      if (wf & BDE_EV_REPORT_BAND) ctx.flags |= CTX_BAND;
    }
    switch (b.state) {
      case TWIRLING:
        offer_twirl(b, cand);
        break;
      case ROLLING:
        offer_roll_stop(b, cand);
        rolling_object_search(ctx);
        break;
      case SLIDING:
        offer_slide_end(b, cand, (ctx.flags & CTX_TRACKED) != 0);
        sliding_object_search(ctx);
        break;
      case FLYING:
        flying_object_search(ctx);
        break;
      default:
        break;
    }
    make_absolute(cand, b.time);
  }
}

void find_pair_events(Slot& s) {
  for (int i = 0; i < s.ball_count; ++i)
    if (moving(s.work[i].state)) pair_search(s, i);
}

void find_target_events(Slot& s) {
  const Engine& e = g_engine;
  const BDEEvent& b = s.work[0];
  BDEPendingItem& cand = s.own[0];
  if (cand.time != BDE_TIME_UNKNOWN || b.state < TWIRLING) return;
  const int p = s.last_touched;
  const double r2 = s.time_value;
  const double dx = s.cue_start[0] - b.location[0], dz = s.cue_start[2] - b.location[2];
  const double d2 = dx * dx + dz * dz;
  switch (b.state) {
    case TWIRLING:
      offer_twirl(b, cand);
      break;
    case ROLLING: {
      offer_roll_stop(b, cand);
      if (p > 4) break;
      const double bp = dx * b.direction[0] + dz * b.direction[2];
      offer_target_line(bp, bp * bp + r2 - d2, p, false, cand,
                        [&](double dist) { return rolling_time_to_distance(dist, b.speed); });
      break;
    }
    case SLIDING: {
      offer_slide_end(b, cand, false);
      if (p > 4) break;
      // |offset(t)|^2 - r^2 with offset = location - centre.
      const double Dx = -dx, Dz = -dz;
      const double fx = b.slip_direction[0], fz = b.slip_direction[2];
      const double q[5] = {d2 - r2, 2.0 * (Dx * b.velocity[0] + Dz * b.velocity[2]),
                           b.speed * b.speed + e.kf_2_7 * (Dx * fx + Dz * fz),
                           e.kf_2_7 * (fx * b.velocity[0] + fz * b.velocity[2]), e.kf_1_7_sq};
      double d[4], t1, t2;
      quartic_derivative(q, d);
      quartic_inflection_points(d, q, t1, t2);
      const double horizon = cand.time;
      double t = -1.0;
      const BDEObject* mark = nullptr;
      if (t1 == NO_INFLECTION) {
        t = newton_rising(horizon, q, d);
        mark = &g_target_exit_mark;
      } else if (p <= 2) {
        t = newton_rising_from_start(t1, q, d);
        // A ball speeding up outwards has its first inflection point behind
        // it; the crossing is then found from the end of the slide, as for
        // every ball leaving a circle, instead of not at all.
        if (t < 0.0) t = newton_rising(horizon, q, d);
        mark = &g_target_start_exit_mark;
      } else if (p == 3) {
        t = newton_falling_from(t2, horizon, d, q);
        mark = &g_target_enter_mark;
      } else {
        t = newton_rising(horizon, q, d);
        mark = &g_target_exit_mark;
      }
      if (t >= 0.0 && t < cand.time) offer_object_event(*mark, cand, t);
      break;
    }
    case FLYING: {
      SearchContext ctx;
      ctx.ball = &b;
      ctx.cand = &cand;
      ctx.flags = CTX_MINIMAL;  // bed level only: no list is searched with an empty mask
      ctx.mask = 0;
      ctx.contact_distance = 0.0;
      ctx.vx2 = ctx.vz2 = 0.0;
      flying_object_search(ctx);
      if (p > 4) break;
      double hx = b.velocity[0], hz = b.velocity[2];
      const double h = std::sqrt(hx * hx + hz * hz);
      if (h <= 0.0) break;
      hx /= h;
      hz /= h;
      const double bp = dx * hx + dz * hz;
      offer_target_line(bp, bp * bp + r2 - d2, p, true, cand, [&](double dist) { return dist / h; });
      break;
    }
    default:
      break;
  }
  make_absolute(cand, b.time);
}

void collect_earliest_events(Slot& s) {
  const double now = s.current_time;
  const int n = s.ball_count;
  double best = BDE_TIME_UNKNOWN;
  int count = 0;
  // 1. Own events; ties are kept in ball order.
  for (int i = 0; i < n; ++i) {
    // A candidate without any time (no offer was made) is no event.
    if (s.work[i].state < TWIRLING || s.own[i].time >= BDE_TIME_NEVER) continue;
    const double c = s.own[i].time - now;
    if (c < best) {
      best = c;
      count = 0;
      s.pending[count++] = s.own[i];
    } else if (c == best && best != BDE_TIME_UNKNOWN) {
      s.pending[count++] = s.own[i];
    }
  }
  // 2. Ball contacts.
  int chosen = 127;
  bool chosen_other_moving = false;
  for (int i = 0; i < n; ++i) {
    const int si = s.work[i].state;
    if (!moving(si)) continue;
    const double* row = s.rows[i];
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const int sj = s.work[j].state;
      if (sj == POCKETED) continue;
      const bool j_moving = moving(sj);
      if (j_moving && i > j) continue;
      const double entry = row[j];
      if (entry == BDE_TIME_UNKNOWN || entry == BDE_TIME_NEVER) continue;
      const double c = entry - now;
      if (c > best) continue;
      if (c == best && !(i == chosen && j_moving)) {
        if (i == chosen && !chosen_other_moving && si != FLYING && resting(sj) && count < BDE_MAX_BALLS) {
          set_ball_contact(s.pending[count++], entry, i, j);
        }
        continue;
      }
      best = c;
      count = 0;
      set_ball_contact(s.pending[count++], entry, i, j);
      chosen = i;
      chosen_other_moving = j_moving;
    }
  }
  // 4. Near-simultaneous contacts of a ball on the bed with resting balls.
  if (chosen != 127 && !chosen_other_moving && s.work[chosen].state != FLYING) {
    const double limit = g_engine.simul_time_limit;
    const double* row = s.rows[chosen];
    for (int j = 0; j < n && count < BDE_MAX_BALLS; ++j) {
      if (j == chosen || !resting(s.work[j].state)) continue;
      bool listed = false;
      for (int k = 0; k < count; ++k)
        if (s.pending[k].other == j) listed = true;
      if (listed) continue;
      const double t = row[j];
      if (t == BDE_TIME_UNKNOWN || t == BDE_TIME_NEVER) continue;
      if (t - now - best <= limit) {
        set_ball_contact(s.pending[count++], t, chosen, j);
      }
    }
  }
  s.pending_count = count;
}

void invalidate_event_balls(Slot& s) {
  const int n = s.ball_count;
  auto invalidate = [&](int b) {
    s.own[b].time = BDE_TIME_UNKNOWN;
    double* row = s.rows[b];
    for (int k = 0; k < n; ++k) {
      row[k] = BDE_TIME_UNKNOWN;
      s.rows[k][b] = BDE_TIME_UNKNOWN;
    }
  };
  if (s.pending_count == 0) return;
  if (s.pending[0].kind == BDE_KIND_BALL) {
    invalidate(s.pending[0].ball);
    for (int i = 0; i < s.pending_count; ++i) invalidate(s.pending[i].other);
  } else {
    for (int i = 0; i < s.pending_count; ++i) invalidate(s.pending[i].ball);
  }
}

}  // namespace bde
