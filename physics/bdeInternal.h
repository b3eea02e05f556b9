#pragma once
// Engine-side state and the routines shared by the engine's source files.
// Not part of the public interface (tests use it to reach the pieces).
#include <cmath>
#include <cstdint>

#include "physics/bde.h"

namespace bde {

// ------------------------------------------------------------ engine state
// Where on the bed a ball's centre can be when it touches an object of a
// searched list: a disc in x-z, or anywhere (planes, lines, the band, groups).
struct ObjectBound {
  double x, z, r;
  bool bounded;
  // The heights the centre can be at then (flying bounds only; y down).
  double ylo = -HUGE_VAL, yhi = HUGE_VAL;
};
constexpr int BDE_MAX_BOUNDED = 256;        // list entries beyond these are always searched
constexpr int BDE_MAX_MEMBER_BOUNDS = 512;  // group members of a list with bounds; the rest always searched

// Whether an entry's disc comes within `limit` of its radius of the segment
// from (x, z) along the unit direction (dx, dz) for `length`: a ball's reach.
inline bool SegmentMeetsBound(double x, double z, double dx, double dz, double length, const ObjectBound& o,
                              double limit) {
  const double cx = o.x - x, cz = o.z - z;
  double u = cx * dx + cz * dz;
  u = u < 0.0 ? 0.0 : (u > length ? length : u);
  const double ex = cx - u * dx, ez = cz - u * dz;
  const double r = o.r + limit;
  return ex * ex + ez * ez <= r * r;
}

// A ball's reach as the grid takes it: the points within pad of the segment
// from (x, z) along the unit direction (dx, dz) for length, at the heights
// from ylo to yhi (every height when they are not finite).
struct ReachPath {
  double x, z, dx, dz, length, pad;
  double ylo = -HUGE_VAL, yhi = HUGE_VAL;
};

// A grid over the bounded entries of a list: each cell has a bit for every
// entry whose disc may reach into it; unbounded entries are always set. A
// query ORs the cells a reach covers, so the entries come out in list order.
// Each row of cells (one x) keeps the ORs of its runs of 1, 2, 4, 8 and 16
// cells, so a query takes two runs a row.
struct BoundGrid {
  static constexpr int kCells = 16;  // along each axis
  static constexpr int kLevels = 5;  // runs of 2^level cells
  static constexpr int kWords = BDE_MAX_BOUNDED / 64;
  bool valid;
  int words;  // the words that hold the list's entries
  double x0, z0, inv_x, inv_z;
  uint64_t always[kWords];
  uint64_t runs[kCells][kLevels][kCells][kWords];  // [x][level][first z]
  // The bounded entries by their heights (ylo to yhi of their bounds), in
  // cells over the finite heights the list's bounds give: none when they
  // give no range.
  bool heights;
  double y0, inv_y;
  uint64_t height_runs[kLevels][kCells][kWords];  // [level][first y]
  void build(int count, const ObjectBound* bounds);
  // The entries (below BDE_MAX_BOUNDED) that may reach into the path's band:
  // in each column of cells, the rows the band covers within it; of those
  // with heights, the ones whose heights meet the path's.
  void query(const ReachPath& path, uint64_t out[kWords]) const;
};

struct Engine {
  bool initialised;
  // The current core physics as doubles.
  double gravity, kinetic_friction, rolling_resistance;
  double twirl_friction[3], twirl_friction_velocity[2];
  double transition_die_velocity, simul_time_limit, simul_dist_limit, twirl_cosine;
  double ver_ball_cof_mul, bumper_bed_dist, bumper_bed_vel_norm, bumper_bed_min, mass_ratio;
  const BDEMaterial* ball_material;
  const BDEMaterial* material1;
  const BDEMaterial* material2;
  const BDEMaterial* material3;
  // Derived constants (kf kinetic friction, rr rolling resistance, g gravity).
  double kf_2_7, kf_4_7, kf_1_7, kf_1_7_sq, kf_5_7, kf_5_14;
  double rr_2, rr_half, rr_half_sq;
  double twirl_half[3];
  double g_2, g_half, g_half_sq, g_half_4, g3_half, g2_half;
  double inv_one_plus_mr;
  const BDECorePhysics* record;  // null until parameters were set successfully
  int32_t full_count, reduced_count, minimal_count;
  bool full_set, reduced_set, minimal_set;
  BDEObject* const* full;
  BDEObject* const* reduced;
  BDEObject* const* minimal;
  const BDEObject* bed;
  const BDEObject* floor;
  // Bounds of the reduced and minimal lists' entries, filled when a list is set.
  ObjectBound reduced_bounds[BDE_MAX_BOUNDED];
  ObjectBound minimal_bounds[BDE_MAX_BOUNDED];
  // The same for a ball in flight (anywhere above, in or below the bed).
  ObjectBound full_flying_bounds[BDE_MAX_BOUNDED];
  ObjectBound minimal_flying_bounds[BDE_MAX_BOUNDED];
  // And of the members of their groups: a group entry's members start at
  // its offset (-1: searched without bounds).
  int16_t full_member_first[BDE_MAX_BOUNDED];
  int16_t minimal_member_first[BDE_MAX_BOUNDED];
  ObjectBound full_member_bounds[BDE_MAX_MEMBER_BOUNDS];
  ObjectBound minimal_member_bounds[BDE_MAX_MEMBER_BOUNDS];
  BoundGrid reduced_grid, minimal_grid, full_flying_grid, minimal_flying_grid;
  // Skips the entries a ball cannot reach before its candidate; false searches
  // every entry (the same events, only slower: kept to compare the two).
  bool cull_unreachable;
};
extern Engine g_engine;

// ------------------------------------------------------------------- slots
// Cache-line aligned: slots run on different threads and must not share lines.
struct alignas(64) Slot {
  double current_time;
  double end_time;
  // Stick: half_width, radius, length, butt_radius, deflection (stored form), boost, pinch, miscue_limit.
  double stick[8];
  double time_value;
  BDEStickVelocity stick_velocity;
  double cue_start[3];
  BDEEvent* events;
  BDEEvent* next_free;
  BDEEvent** cursors;
  BDEEvent** newest;
  BDEEvent* work;
  BDEEvent* event_cursor;
  BDEPendingItem* pending;
  BDEPendingItem* own;
  BDEPendingItem* second;
  BDEShotResult* result;
  double* matrix;
  double** rows;
  BDEEventCallback callback;
  int32_t ball_count;
  int32_t selected_ball;
  int32_t stick_index;
  int32_t pending_count;
  int32_t active_mask;
  int32_t spec_ball_mask;
  int32_t last_touched;
  int32_t extra_value;
  int32_t spec_flags;
  int32_t working_flags;
  int32_t cue_rail_count;
  int32_t rail_counted_mask;
  int32_t pocket_bottom_mask;              // balls that have reached a pocket's bottom this shot
  int8_t pocket_bottom_of[BDE_MAX_BALLS];  // and the pocket whose bottom it was
  bool overflow;                           // an append found no free place in the buffer
};
extern Slot g_slots[BDE_SLOT_COUNT];

enum StickField {
  ST_HALF_WIDTH,
  ST_RADIUS,
  ST_LENGTH,
  ST_BUTT_RADIUS,
  ST_DEFLECTION,
  ST_BOOST,
  ST_PINCH,
  ST_MISCUE_LIMIT
};

// ------------------------------------------------------------------ motion
double twirl_rate(double spin);
void advance_ball(const BDEEvent& rec, BDEEvent& out, double time);
void ball_position_at(const BDEEvent& rec, BDEBallState& out, double offset);
void ball_orientation_at(const BDEEvent& rec, double q[4], double offset);
void evaluate_ball_state(const BDEEvent& rec, double offset, BDEBallState& out, bool orientation);
void orientation_at_time(const BDEEvent& rec, double q[4], double time);
void advance_all(BDEEvent* work, int count, BDEEvent* const* newest, double time);

// --------------------------------------------------------- state changes
void stop_settling(BDEEvent& b);
void twirl_settling(BDEEvent& b);
void recompute_slip(BDEEvent& b);
void recompute_speeds(BDEEvent& b);
void process_state_change(Slot& s, const BDEPendingItem& item);
int pocket_outcome(const Slot& s, int ball, const BDEEvent& b, const BDEObject& obj);
void make_pocketed(BDEEvent& b, int outcome);

// ------------------------------------------------------------ event loop
// Appends ball b's work record to its chain; false (and the slot marked as
// overflowing) when the buffer has no free place.
bool append_event(Slot& s, int b);
double material_lookup(const float* vel, const float* val, int n, double speed);

// ------------------------------------------------- contact responses
// A ball at bed level loses the bed material's dead band from its vertical speed,
// down to rest but never past it.
inline void dead_band(BDEEvent& b) {
  if (b.location[1] != 0.0) return;
  const double v3 = g_engine.material3->restitution_velocity[0];
  double& vy = b.velocity[1];
  if (vy >= 0.0)
    vy = vy - v3 < 0.0 ? 0.0 : vy - v3;
  else
    vy = vy + v3 > 0.0 ? 0.0 : vy + v3;
}
void process_object_contact(Slot& s, BDEPendingItem& item);
void process_ball_contacts(Slot& s);
void bde_strike_cue_ball(Slot& s, const BDEStickVelocity& stick);
void reset_shot_result(Slot& s, const BDEBallInit* balls);
void update_shot_result(Slot& s);

// ------------------------------------------------------ next-event search
enum : int { CTX_TRACKED = 0x01, CTX_LINES = 0x02, CTX_BAND = 0x04, CTX_MINIMAL = 0x08 };

struct SearchContext {
  const BDEEvent* ball;  // work record at the current time
  BDEPendingItem* cand;  // candidate, relative times during the search
  int flags;
  int32_t mask;             // object mask of the minimal list
  double contact_distance;  // travelled distance of the best rolling contact
  double vx2, vz2;
};

void reset_event_cache(Slot& s);
void find_ball_events(Slot& s);
void find_pair_events(Slot& s);
void find_target_events(Slot& s);
void collect_earliest_events(Slot& s);
void invalidate_event_balls(Slot& s);

// --------------------------------------------------------------- solvers
constexpr double NO_INFLECTION = -1e15;
// Single-precision tolerances widened to double.
constexpr double F_01 = (double)0.1f;
constexpr double F_001 = (double)0.01f;
constexpr double F_0001 = (double)0.001f;
constexpr double F_1E6 = (double)1e-6f;
constexpr double F_1_30 = (double)(1.0f / 30.0f);

double quartic_eval(const double q[5], double t);
double cubic_eval(const double d[4], double t);
void quartic_derivative(const double q[5], double d[4]);
double rolling_time_to_distance(double s, double v);
void quartic_inflection_points(const double d[4], const double q[5], double& t1, double& t2);
double newton_rising(double start, const double q[5], const double d[4]);
double newton_rising_from_start(double t1, const double q[5], const double d[4]);
double newton_falling_linear(const double q[5], const double d[4]);
double newton_falling_from(double a, double horizon, const double d[4], const double q[5]);
double first_falling_root(const double q[5], double horizon);
double first_falling_root_clipped(const double q[5], const BDEObject& obj, const BDEEvent& ball,
                                  double horizon);
double first_rising_root(const double q[5], double horizon);
double first_rising_root_clipped(const double q[5], const BDEObject& obj, const BDEEvent& ball,
                                 double horizon);
double poly8_eval(const double p[9], double t);
double poly8_newton(double a, double b, const double d[8], const double p[9]);
double poly8_scan(const double p[9], const double d[8], const double dd[7], double a, double b, double rate);

// --------------------------------------------------- object contact times
void offer_object_event(const BDEObject& obj, BDEPendingItem& cand, double time);
void offer_state_change(BDEPendingItem& cand, double time);
bool contact_point_excluded(const BDEEvent& ball, double t, const BDEObject& obj);
bool clip_list_excludes(int count, const BDEClipItem* items, const double q[3]);
void rolling_object_search(SearchContext& ctx);
void sliding_object_search(SearchContext& ctx);
void flying_object_search(SearchContext& ctx);
void search_rolling_list(SearchContext& ctx, int count, BDEObject* const* list,
                         const ObjectBound* bounds = nullptr, const BoundGrid* grid = nullptr);
void search_sliding_list(SearchContext& ctx, int count, BDEObject* const* list,
                         const ObjectBound* bounds = nullptr, const BoundGrid* grid = nullptr);
void compute_object_bounds(int count, BDEObject* const* list, ObjectBound* bounds);
void compute_flying_bounds(int count, BDEObject* const* list, ObjectBound* bounds);
void compute_member_flying_bounds(int count, BDEObject* const* list, int16_t* first, ObjectBound* members);
// Calls visit(i) for the entries of a list of count that may reach into the
// path's band, in list order: through the grid for the bounded part, then
// every entry past it. Without a path (null grid or not finite), every entry.
template <class Visit>
inline void for_reachable_entries(const BoundGrid* grid, int count, const ReachPath* path, Visit visit) {
  if (grid == nullptr || !grid->valid || path == nullptr) {
    for (int i = 0; i < count; ++i) visit(i);
    return;
  }
  uint64_t mask[BoundGrid::kWords];
  grid->query(*path, mask);
  for (int w = 0; w < BoundGrid::kWords; ++w)
    for (uint64_t bits = mask[w]; bits != 0; bits &= bits - 1) {
      const int i = w * 64 + __builtin_ctzll(bits);
      if (i >= count) return;
      visit(i);
    }
  for (int i = BDE_MAX_BOUNDED; i < count; ++i) visit(i);
}

// ------------------------------------------------------ ball contact times
void pair_search(Slot& s, int i);

// --------------------------------------------------------------- validation
int validate_object_list(int count, BDEObject* const* list);
void derive_geometry(BDEObject& obj);

}  // namespace bde

// Number writers of the text dump: each writes into a line buffer (room for
// 64 characters) and returns the characters written.
namespace bdedump {
int write_int(char* out, long long v);
int write_short_real(char* out, double x);
int write_fixed_real(char* out, double x);  // 14 characters
int write_wide_real(char* out, double x);   // 22 characters
int write_two_digits(char* out, long long v);
const char* state_name(int state);
}  // namespace bdedump
