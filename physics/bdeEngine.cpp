// The engine's interface: slots, the static pool, parameters, object lists
// and the event loop.
#include <cmath>
#include <cstring>
#include <new>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

// Runs shots as lists of timed events, with one shared configuration and independent slots. The
// parameter and object-list setters fill g_engine, which every slot reads, while the stick and
// event specs belong to one slot. bde_gen_first_event refuses to start until these are in place,
// then writes a starting event per ball and strikes the cue ball. Each bde_gen_next_events call
// finds the earliest pending items, moves the balls to that time and handles them, until nothing
// is pending, a stop flag applies or the event buffer is full.
Engine g_engine;
Slot g_slots[BDE_SLOT_COUNT];

namespace {

// One slot's fixed share of the static pool, laid out in this order.
struct SlotPool {
  // Shared by all balls of a shot in order of creation; each ball's own history runs through it by
  // the prev and next links that append_event sets.
  BDEEvent events[BDE_MAX_EVENTS];
  BDEEvent* cursors[BDE_MAX_BALLS];
  BDEEvent* newest[BDE_MAX_BALLS];
  BDEEvent work[BDE_MAX_BALLS];
  BDEPendingItem pending[BDE_MAX_BALLS];
  BDEPendingItem own[BDE_MAX_BALLS];
  BDEPendingItem second[BDE_MAX_BALLS];
  BDEShotResult result;
  double matrix[BDE_MAX_BALLS * BDE_MAX_BALLS];
  double* rows[BDE_MAX_BALLS];
};
SlotPool g_pool[BDE_SLOT_COUNT];

// The memset leaves the curve points past nr and nf at zero. The loops copy without a check, so nr
// may be at most 5 and nf at most 4, the limits material_ok applies.
BDEMaterial make_material(int id, int nr, const float* rv, const float* r, int nf, const float* fv,
                          const float* f, float min_bounce, float threshold) {
  BDEMaterial m;
  std::memset(&m, 0, sizeof m);
  m.id = id;
  m.restitution_points = nr;
  m.friction_points = nf;
  m.third_points = 0;
  for (int i = 0; i < nr; ++i) {
    m.restitution_velocity[i] = rv[i];
    m.restitution[i] = r[i];
  }
  for (int i = 0; i < nf; ++i) {
    m.friction_velocity[i] = fv[i];
    m.friction[i] = f[i];
  }
  m.min_bounce = min_bounce;
  m.callback_threshold = threshold;
  return m;
}

// Each entry's id equals its index. A curve with the single velocity 0 is a constant:
// material_lookup returns its one value at any speed from 0 up.
BDEMaterial g_builtin[4] = {
    [] {
      const float rv[] = {1, 50, 100, 200, 400}, r[] = {0.99f, 0.96f, 0.94f, 0.93f, 0.92f};
      const float fv[] = {0, 50, 200, 400}, f[] = {0.6f, 0.3f, 0.15f, 0.0f};
      return make_material(0, 5, rv, r, 4, fv, f, 1.0f, 1.0f);
    }(),
    [] {
      const float rv[] = {0}, r[] = {1.3f}, fv[] = {0}, f[] = {2.5f};
      return make_material(1, 1, rv, r, 1, fv, f, 1.0f, 10.0f);
    }(),
    [] {
      const float rv[] = {0}, r[] = {0.25f}, fv[] = {0}, f[] = {0.1f};
      return make_material(2, 1, rv, r, 1, fv, f, 1.0f, 20.0f);
    }(),
    [] {
      // The restitution curve begins at 8, so material_lookup yields 0 for slower speeds, not 0.7.
      const float rv[] = {8, 40, 60, 80}, r[] = {0.7f, 0.6f, 0.55f, 0.5f}, fv[] = {0}, f[] = {1.0f};
      return make_material(3, 4, rv, r, 1, fv, f, 1.0f, 10.0f);
    }(),
};

// Checks the point counts only. The velocities of a curve must ascend for material_lookup to pick
// the right span, and that is up to whoever fills the record.
bool material_ok(const BDEMaterial* m) {
  return m != nullptr && m->restitution_points >= 1 && m->restitution_points <= 5 &&
         m->friction_points >= 1 && m->friction_points <= 4 && m->third_points >= 0 && m->third_points <= 4;
}

void ensure_init() {
  if (!g_engine.initialised) bde_init();
}

// Caches products of the base values, so it has to run again whenever one of them changes;
// bde_set_parameters calls it after its copies.
void derive_constants() {
  Engine& e = g_engine;
  const double kf = e.kinetic_friction, rr = e.rolling_resistance, g = e.gravity;
  e.kf_2_7 = 2.0 * kf / 7.0;
  e.kf_4_7 = 4.0 * kf / 7.0;
  e.kf_1_7 = kf / 7.0;
  e.kf_1_7_sq = e.kf_1_7 * e.kf_1_7;
  e.kf_5_7 = 5.0 * kf / 7.0;
  e.kf_5_14 = 5.0 * kf / 14.0;
  e.rr_2 = 2.0 * rr;
  e.rr_half = rr / 2.0;
  e.rr_half_sq = e.rr_half * e.rr_half;
  for (int i = 0; i < 3; ++i) e.twirl_half[i] = e.twirl_friction[i] / 2.0;
  e.g_2 = 2.0 * g;
  e.g_half = g / 2.0;
  e.g_half_sq = e.g_half * e.g_half;
  e.g_half_4 = e.g_half_sq * e.g_half_sq;
  // This is half of the cube, not the cube of the half, and g2_half follows the same pattern. With
  // g = 4, g_half_sq is 4 and g_half_4 is 16, but g2_half is 8 and g3_half is 32.
  e.g3_half = g * g * g / 2.0;
  e.g2_half = g * g / 2.0;
  e.inv_one_plus_mr = 1.0 / (1.0 + e.mass_ratio);
}

// The outputs are cleared before validation, so a rejected list leaves none set instead of the
// previous one. Only the pointer is kept: the caller's array must outlive its use and stay
// unchanged.
int set_list(int32_t count, BDEObject* const* list, int32_t& out_count, BDEObject* const*& out_list,
             bool& is_set) {
  out_count = 0;
  out_list = nullptr;
  is_set = false;
  const int rc = validate_object_list(count, list);
  if (rc != BDE_OK) return rc;
  out_count = count;
  out_list = list;
  is_set = true;
  return BDE_OK;
}

void clear_event(BDEEvent& ev) {
  std::memset(&ev, 0, sizeof ev);
  ev.direction[2] = 1.0;
  ev.spin_axis[2] = 1.0;
  ev.slip_direction[2] = 1.0;
}

}  // namespace

// Linear interpolation between curve points, 0 below the first velocity and the last value from
// the last velocity on. For velocities 50 and 100 with values 0.96 and 0.94, s = 75 gives 0.96 -
// 0.02 * 25 / 50 = 0.95. The span found has p0 <= s < p1, so the divisor is above zero.
double material_lookup(const float* vel, const float* val, int n, double s) {
  if (n <= 0 || s < vel[0]) return 0.0;
  for (int i = 1; i < n; ++i) {
    if (s < vel[i]) {
      const double p0 = vel[i - 1], p1 = vel[i];
      return val[i - 1] + (val[i] - (double)val[i - 1]) * (s - p0) / (p1 - p0);
    }
  }
  return val[n - 1];
}

// Copies ball b's work event to the end of its history. On a full buffer it changes nothing but
// the overflow flag, which bde_gen_next_events turns into BDE_ERR_EVENTS_FULL.
bool append_event(Slot& s, int b) {
  if (s.next_free >= s.events + BDE_MAX_EVENTS) {
    s.overflow = true;
    return false;
  }
  BDEEvent& w = s.work[b];
  // Used below without a null check: bde_gen_first_event must already have given this ball its
  // starting event.
  BDEEvent* last = s.newest[b];
  // Has to come before the copy, so that the stored event carries the orientation for its own
  // time. Balls outside active_mask keep the one already in the work event.
  if (s.active_mask & (1 << b)) orientation_at_time(*last, w.orientation, w.time);
  BDEEvent* ev = s.next_free++;
  std::memcpy(ev, &w, sizeof(BDEEvent));
  ev->prev = last;
  ev->next = nullptr;
  last->next = ev;
  s.newest[b] = ev;
  return true;
}

}  // namespace bde

using namespace bde;

// Points into the shared table, so a change made through the result reaches everyone using that
// material.
BDEMaterial* bde_builtin_material(int which) {
  if (which < 0 || which > 3) return nullptr;
  return &g_builtin[which];
}

// Clears the specs and shot of every slot and reconnects it to its pool, but keeps the parameters
// and object lists in g_engine; bde_reset drops those too.
void bde_init() {
  for (int i = 0; i < BDE_SLOT_COUNT; ++i) {
    Slot& s = g_slots[i];
    SlotPool& p = g_pool[i];
    std::memset(&s, 0, sizeof s);
    s.events = p.events;
    s.next_free = p.events;
    s.cursors = p.cursors;
    s.newest = p.newest;
    s.work = p.work;
    s.pending = p.pending;
    s.own = p.own;
    s.second = p.second;
    // A slot starts with no shot behind it (bde_reset: as a fresh process).
    std::memset(&p.result, 0, sizeof p.result);
    s.result = &p.result;
    s.matrix = p.matrix;
    s.rows = p.rows;
    for (int r = 0; r < BDE_MAX_BALLS; ++r) p.rows[r] = p.matrix + r * BDE_MAX_BALLS;
    // -1 means "not set" for both specs. The zero left by the memset would pass the checks in
    // bde_gen_first_event.
    s.stick_index = -1;
    s.spec_flags = -1;
  }
  g_engine.initialised = true;
  // With this on, flying_object_search hands the precomputed bounds and grid to its list search;
  // with it off, no entry is skipped by bounds.
  g_engine.cull_unreachable = true;
}

void bde_reset() {
  // Value-initialised in place: the engine is too large for a temporary on a stack.
  new (&g_engine) Engine{};
  bde_init();
}

int32_t bde_set_stick_spec(uint32_t slot, const BDEStickSpec* spec) {
  ensure_init();
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  Slot& s = g_slots[slot];
  if (spec == nullptr) {  // no record: the slot has no stick spec record
    s.stick_index = -1;
    return BDE_OK;
  }
  s.stick_index = spec->index;
  s.stick[ST_HALF_WIDTH] = spec->half_width;
  s.stick[ST_RADIUS] = spec->radius;
  s.stick[ST_LENGTH] = spec->length;
  s.stick[ST_BUTT_RADIUS] = spec->butt_radius;
  // Doubles the angle and turns degrees into radians: a deflection of 1.5 becomes 3 degrees, about
  // 0.0524.
  s.stick[ST_DEFLECTION] = 2.0 * (double)spec->deflection * 3.141592654 / 180.0;
  s.stick[ST_BOOST] = spec->boost;
  s.stick[ST_PINCH] = spec->pinch;
  s.stick[ST_MISCUE_LIMIT] = spec->miscue_limit;
  return BDE_OK;
}

int32_t bde_set_event_spec(uint32_t slot, const BDEEventSpec* spec) {
  ensure_init();
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  Slot& s = g_slots[slot];
  if (spec == nullptr) {
    // Marking the flags is enough to block the next shot; the other spec fields keep their old
    // values.
    s.spec_flags = -1;
    return BDE_OK;
  }
  s.spec_ball_mask = spec->ball_mask;
  s.spec_flags = spec->flags;
  s.callback = spec->callback;
  s.time_value = spec->time_value;
  s.extra_value = spec->extra_value;
  return BDE_OK;
}

int32_t bde_set_parameters(const BDECorePhysics* c) {
  ensure_init();
  if (c == nullptr) return BDE_ERR_NO_PARAMETERS;
  // Materials are checked before anything is copied, so a rejected record
  // leaves the engine exactly as it was.
  const BDEMaterial* mats[4] = {c->ball_material, c->material1, c->material2, c->material3};
  for (const BDEMaterial* m : mats)
    if (!material_ok(m)) return BDE_ERR_MATERIAL;
  Engine& e = g_engine;
  e.gravity = c->gravity;
  e.kinetic_friction = c->kinetic_friction;
  e.rolling_resistance = c->rolling_resistance;
  for (int i = 0; i < 3; ++i) e.twirl_friction[i] = c->twirl_friction[i];
  for (int i = 0; i < 2; ++i) e.twirl_friction_velocity[i] = c->twirl_friction_velocity[i];
  e.transition_die_velocity = c->transition_die_velocity;
  e.simul_time_limit = c->simul_time_limit;
  e.simul_dist_limit = c->simul_dist_limit;
  e.twirl_cosine = c->twirl_cosine;
  e.ver_ball_cof_mul = c->ver_ball_cof_mul;
  e.bumper_bed_dist = c->bumper_bed_dist;
  e.bumper_bed_vel_norm = c->bumper_bed_vel_norm;
  e.bumper_bed_min = c->bumper_bed_min;
  e.mass_ratio = c->mass_ratio;
  // The materials and the record are kept by pointer, so they must stay alive while the engine
  // uses them. The derived constants, in contrast, are not refreshed if the record is edited
  // later.
  e.ball_material = c->ball_material;
  e.material1 = c->material1;
  e.material2 = c->material2;
  e.material3 = c->material3;
  e.record = c;
  derive_constants();
  return BDE_OK;
}

int32_t bde_set_full_objects(int32_t count, BDEObject* const* list) {
  ensure_init();
  Engine& e = g_engine;
  // Cleared first because validate_object_list fills in the bed and floor it meets; a null
  // afterwards means that the list had none.
  e.bed = nullptr;
  e.floor = nullptr;
  e.full_count = 0;
  e.full = nullptr;
  g_engine.full_set = false;
  const int rc = validate_object_list(count, list);
  if (rc != BDE_OK) return rc;
  if (e.bed == nullptr) return BDE_ERR_NO_BED;
  if (e.floor == nullptr) return BDE_ERR_NO_FLOOR;
  e.full_count = count;
  e.full = list;
  compute_flying_bounds(count, list, e.full_flying_bounds);
  compute_member_flying_bounds(count, list, e.full_member_first, e.full_member_bounds);
  // The grid is built from the bounds, so they have to be computed first.
  e.full_flying_grid.build(count, e.full_flying_bounds);
  g_engine.full_set = true;
  return BDE_OK;
}

int32_t bde_set_reduced_objects(int32_t count, BDEObject* const* list) {
  ensure_init();
  const int rc = set_list(count, list, g_engine.reduced_count, g_engine.reduced, g_engine.reduced_set);
  if (rc == BDE_OK) {
    // No flying bounds are needed here: flying_object_search walks the full or the minimal list,
    // never this one.
    compute_object_bounds(count, list, g_engine.reduced_bounds);
    g_engine.reduced_grid.build(count, g_engine.reduced_bounds);
  }
  return rc;
}

int32_t bde_set_minimal_objects(int32_t count, BDEObject* const* list) {
  ensure_init();
  const int rc = set_list(count, list, g_engine.minimal_count, g_engine.minimal, g_engine.minimal_set);
  if (rc == BDE_OK) {
    compute_object_bounds(count, list, g_engine.minimal_bounds);
    compute_flying_bounds(count, list, g_engine.minimal_flying_bounds);
    compute_member_flying_bounds(count, list, g_engine.minimal_member_first, g_engine.minimal_member_bounds);
    g_engine.minimal_grid.build(count, g_engine.minimal_bounds);
    g_engine.minimal_flying_grid.build(count, g_engine.minimal_flying_bounds);
  }
  return rc;
}

int32_t bde_gen_first_event(uint32_t slot, int32_t ball_count, const BDEBallInit* balls,
                            const BDEStickVelocity* stick) {
  ensure_init();
  // Every check comes before the first write to the shot, so a refused call leaves the slot's
  // previous shot as it was.
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  if (ball_count > BDE_MAX_BALLS) return BDE_ERR_TOO_MANY_BALLS;
  Slot& s = g_slots[slot];
  if (s.spec_flags == -1) return BDE_ERR_NO_EVENT_SPEC;
  if (s.stick_index == -1) return BDE_ERR_NO_STICK_SPEC;
  if (g_engine.record == nullptr) return BDE_ERR_NO_PARAMETERS;
  // The minimal list is enough by itself; without this flag both the full and the reduced list
  // must be set.
  if (s.spec_flags & BDE_EV_MINIMAL_LIST) {
    if (!g_engine.minimal_set) return BDE_ERR_NO_OBJECTS;
  } else if (!g_engine.full_set || !g_engine.reduced_set) {
    return BDE_ERR_NO_OBJECTS;
  }
  // Outside the contract: no cue ball, or no records to read.
  if (ball_count <= 0 || balls == nullptr) return BDE_ERR_BALL_INDEX;
  if (stick == nullptr) return BDE_ERR_NO_STICK_SPEC;

  s.current_time = 0.0;
  // Negative while the shot runs; bde_gen_next_events takes zero or more as finished.
  s.end_time = -1.0;
  s.ball_count = ball_count;
  s.active_mask = s.spec_ball_mask;
  s.pocket_bottom_mask = 0;
  s.next_free = s.events;
  s.overflow = false;
  for (int i = 0; i < ball_count; ++i) {
    BDEEvent& w = s.work[i];
    clear_event(w);
    // Every ball on the table starts at rest, whatever word the caller gave.
    w.state = balls[i].state == POCKETED ? POCKETED : STOPPED;
    for (int k = 0; k < 3; ++k) w.location[k] = balls[i].location[k];
    for (int k = 0; k < 4; ++k) w.orientation[k] = balls[i].orientation[k];
    w.ball = (uint8_t)i;
    // Starting events fill the front of the buffer in ball order, so events[i] is the first event
    // of ball i.
    BDEEvent* ev = s.next_free++;
    std::memcpy(ev, &w, sizeof(BDEEvent));
    s.newest[i] = ev;
  }
  // The event loop tests this copy, so an event spec set during a shot does not change that shot's
  // stop flags.
  s.working_flags = s.spec_flags;
  s.last_touched = 2;
  for (int k = 0; k < 3; ++k) s.cue_start[k] = balls[0].location[k];
  reset_shot_result(s, balls);
  s.stick_velocity = *stick;
  // Ball 0 is the cue ball. When it is pocketed there is no strike, and the shot starts with the
  // other balls at rest.
  if (s.work[0].state != POCKETED) bde_strike_cue_ball(s, s.stick_velocity);
  reset_event_cache(s);
  s.pending_count = 0;
  bde_reset_cursors(slot, 0);
  s.event_cursor = s.events;
  return BDE_OK;
}

int32_t bde_gen_next_events(uint32_t slot) {
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  if (!g_engine.initialised) return BDE_FINISHED;  // nothing was ever started
  Slot& s = g_slots[slot];
  if (s.ball_count <= 0 || s.end_time >= 0.0) return BDE_FINISHED;
  if (s.next_free >= s.events + BDE_MAX_EVENTS) return BDE_ERR_EVENTS_FULL;

  if (s.working_flags & BDE_EV_TARGET_CIRCLE) {
    find_target_events(s);
  } else {
    find_ball_events(s);
    find_pair_events(s);
  }
  collect_earliest_events(s);
  if (s.pending_count == 0) {
    // Ends the shot: from now on each call returns BDE_FINISHED at the top until a new first
    // event.
    s.end_time = s.current_time;
    for (int i = 0; i < s.ball_count; ++i) normalize_quaternion(s.newest[i]->orientation);
    return BDE_FINISHED;
  }
  s.current_time = s.pending[0].time;
  // Balls are moved before any handler runs, so the handlers work on states at the contact time.
  advance_all(s.work, s.ball_count, s.newest, s.current_time);

  // The first item's kind picks the route for the whole batch: ball contacts are handled in one
  // call, the rest one by one.
  if (s.pending[0].kind == BDE_KIND_BALL) {
    process_ball_contacts(s);
  } else {
    for (int i = 0; i < s.pending_count; ++i) {
      BDEPendingItem& it = s.pending[i];
      if (it.kind == BDE_KIND_STATE)
        process_state_change(s, it);
      else
        process_object_contact(s, it);
    }
  }
  invalidate_event_balls(s);
  update_shot_result(s);

  if (s.overflow || s.next_free - s.events >= BDE_EVENTS_FULL_MARK) {
    // Moving next_free to the end makes later calls fail at the check at the top, even when the
    // mark was reached with room left.
    s.next_free = s.events + BDE_MAX_EVENTS;
    return BDE_ERR_EVENTS_FULL;
  }
  // Bit 0 is the cue ball. Both early stops leave end_time negative, so the shot is not marked as
  // ended and a further call would go on with it.
  if ((s.working_flags & BDE_EV_STOP_CUE_POCKETED) && (s.result->pocketed_mask & 1)) return BDE_FINISHED;
  if ((s.working_flags & BDE_EV_STOP_OFF_TABLE) && s.result->off_table_mask != 0) return BDE_FINISHED;
  return BDE_OK;
}
