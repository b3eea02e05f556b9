#pragma once
// Records that cross the ball physics engine's interface.
//
// Units: lengths in ball radii (the ball radius is 1), times in seconds,
// velocities in radii per second, angular velocities in radians per second,
// masses relative to an object ball. The table plane is x-z; y is vertical
// and points DOWN: a resting ball's centre is at y = 0, the bed surface at
// y = 1, a ball in the air has y < 0. Quaternions are stored w, x, y, z.
// Ball 0 is always the cue ball.
#include <cstdint>

// ---------------------------------------------------------------- result codes
enum : int32_t {
  BDE_OK = 0,
  BDE_FINISHED = -1,
  BDE_ERR_OBJECT = 1,
  BDE_ERR_MATERIAL = 2,
  BDE_ERR_NO_PARAMETERS = 3,
  BDE_ERR_NO_OBJECTS = 4,
  BDE_ERR_NO_STICK_SPEC = 5,
  BDE_ERR_NO_EVENT_SPEC = 6,
  BDE_ERR_SLOT = 7,
  BDE_ERR_BALL_INDEX = 8,
  BDE_ERR_EVENTS_FULL = 9,
  BDE_ERR_NO_FLOOR = 10,
  BDE_ERR_NO_BED = 11,
  BDE_ERR_TOO_MANY_BALLS = 12,
};

// ------------------------------------------------------------------ limits
constexpr int BDE_SLOT_COUNT = 16;
constexpr int BDE_MAX_BALLS = 32;
constexpr int BDE_MAX_EVENTS = 5000;
// Generation stops with BDE_ERR_EVENTS_FULL once this many events are stored.
constexpr int BDE_EVENTS_FULL_MARK = 4990;

// Cached-time sentinels: both lie far beyond the length of any shot.
constexpr double BDE_TIME_UNKNOWN = 2000.0;  // still to be computed
constexpr double BDE_TIME_NEVER = 1000.0;    // no contact

// ------------------------------------------------------------ motion states
enum : int32_t {
  POCKETED = 0,  // off the table: pocketed or landed off the table
  STOPPED = 1,   // at rest
  TWIRLING = 2,  // at rest on the bed, spinning about the vertical
  ROLLING = 3,   // rolling on the bed without slip
  SLIDING = 4,   // moving on the bed with its contact point slipping
  FLYING = 5,    // off the bed
};

// ------------------------------------------------------ event-spec flags
enum : int32_t {
  BDE_EV_INSTANT_POCKET = 0x01,     // flag-0x40 objects pocket, flag-0x80 objects put off at once
  BDE_EV_REPORT_LINES = 0x02,       // ball 0 reports line objects (flag 0x100)
  BDE_EV_REPORT_BAND = 0x04,        // ball 0 reports the centre band (flag 0x200)
  BDE_EV_STOP_CUE_POCKETED = 0x08,  // stop as soon as the cue ball is pocketed
  BDE_EV_STOP_OFF_TABLE = 0x10,     // stop as soon as any ball leaves the table
  BDE_EV_JUMP_TEST = 0x20,          // did the cue ball jump over a resting ball
  BDE_EV_TARGET_CIRCLE = 0x40,      // follow only the cue ball across a target circle
  BDE_EV_MINIMAL_LIST = 0x80,       // search the minimal object list (extra value = mask)
};

// ------------------------------------------------------------ object flags
enum : int32_t {
  BDE_OBJ_GROUP = 0x01,         // bounding vertical cylinder (shape 11) around a sub-list
  BDE_OBJ_FLOOR = 0x02,         // the floor plane below the table
  BDE_OBJ_BED = 0x04,           // the bed
  BDE_OBJ_TANGENTIAL = 0x08,    // the material's third table is tangential restitution
  BDE_OBJ_POCKET_CATCH = 0x10,  // a ball nearly at rest on it is pocketed
  BDE_OBJ_FLOOR_CATCH = 0x20,   // a ball nearly at rest on it is off the table
  BDE_OBJ_POCKET_NOW = 0x40,    // with BDE_EV_INSTANT_POCKET: touching it pockets
  BDE_OBJ_OFF_NOW = 0x80,       // with BDE_EV_INSTANT_POCKET: touching it puts off the table
  BDE_OBJ_LINE = 0x100,         // head string / baulk line, reported by ball 0
  BDE_OBJ_BAND = 0x200,         // centre band, reported by ball 0
  BDE_OBJ_ZONE = 0x400,         // cushion zone, tallied per index
  BDE_OBJ_RAIL = 0x800,         // counts as a rail contact
  BDE_OBJ_MARKER = 0x1000,      // no collision response
};

// ------------------------------------------------------- object categories
// What an object is (BDEObject::cat), as events and shot results report it.
// Ball contacts report category 1; the engine refuses objects below 2.
enum BDEObjectCategory : int32_t {
  BDE_CAT_GROUP = 0,             // bound of a pocket group (BDE_OBJ_GROUP)
  BDE_CAT_BALL = 1,              // another ball
  BDE_CAT_NOSE = 2,              // cushion nose line, box-cushion face, nose edge of a rounded jaw
  BDE_CAT_JAW = 3,               // sharp jaw face and its top edge; lip edges
  BDE_CAT_JAW_POINT = 4,         // jaw nose point and foot edge, rounded jaw post, lip end point
  BDE_CAT_POCKET_RIM = 5,        // pocket rim at the rail top (and at the nose height)
  BDE_CAT_POCKET_HOLE = 6,       // pocket cone or cylinder above the bed
  BDE_CAT_CUSHION_TOP_EDGE = 7,  // box-cushion top edge
  BDE_CAT_CAPTURE = 9,           // pocket capture circle in the bed surface
  BDE_CAT_HOLE_CONE = 10,        // pocket hole cone below the bed
  BDE_CAT_CAPTURE_CONE = 11,     // pocket capture cone below the bed
  BDE_CAT_THROAT = 12,           // pocket throat and liner pieces
  BDE_CAT_POCKET_EDGE = 13,      // pocket edges on the rail top and on the bed
  BDE_CAT_POCKET_WALL = 14,      // pocket wall pieces below the bed
  BDE_CAT_POCKET_BOTTOM = 15,    // pocket bottom
  BDE_CAT_CUSHION_TOP = 16,      // cushion face or top, cushion- and lip-end top edges, corner rail edges
  BDE_CAT_RAIL = 17,             // rail top and its edges
  BDE_CAT_BED = 18,              // the bed
  BDE_CAT_FLOOR = 19,            // the floor
  BDE_CAT_HEAD_STRING = 21,      // head string or baulk line
  BDE_CAT_LONG_STRING = 22,      // long string
  BDE_CAT_ROUNDING = 27,         // rings and tops of rounded jaws, lip tops, corner rail-top planes
};

// ------------------------------------------------------------------ shapes
// Geometry records are arrays of doubles; the table model allocates
// BDE_GEOMETRY_DOUBLES per record. Values marked "derived" are written by the
// engine when the list is validated.
enum : int32_t {
  BDE_SHAPE_POINT = 0,   // x y z | derived: 1 - y^2
  BDE_SHAPE_PLANE = 1,   // point x y z, unit normal x y z (towards the balls)
  BDE_SHAPE_RING_2 = 2,  // ring variants, laid out as shape 4
  BDE_SHAPE_RING_3 = 3,
  BDE_SHAPE_RING_INSIDE = 4,     // centre x, height y, centre z, radius r |
                                 // derived: r^2, (r-1)^2, (r+1)^2, (r-o)^2, (r+o)^2, o = sqrt(1-y^2)
  BDE_SHAPE_RING_OUTSIDE = 5,    // as 4
  BDE_SHAPE_SPHERE_INSIDE = 6,   // centre x y z, radius r | derived: r^2
  BDE_SHAPE_SPHERE_OUTSIDE = 7,  // as 6
  BDE_SHAPE_SEGMENT = 8,         // A x y z, B x y z | derived: unit B-A (3), length, sqrt(1 - A.y^2)
  BDE_SHAPE_DISC = 9,            // centre x, height y, centre z, radius r | derived: r^2
  BDE_SHAPE_CYLINDER_INSIDE =
      10,  // upper end x y z (smaller y), lower end x y z, radius r | derived: (r-1)^2
  BDE_SHAPE_CYLINDER_OUTSIDE = 11,  // as 10 | derived: (r+1)^2
  BDE_SHAPE_CONE_INSIDE = 12,       // point 1 x y1 z, point 2 x y2 z, r1, r2 | derived: k, f, d, c
  BDE_SHAPE_CONE_OUTSIDE = 13,      // as 12, other side
  BDE_SHAPE_COUNT = 14,
};
constexpr int BDE_GEOMETRY_DOUBLES = 12;

// Clip-list item kinds; any other kind value is the item count of a nested
// clip list whose BDEClipItem array the data pointer points to.
enum : int32_t {
  BDE_CLIP_HALF_SPACE = 0x10000,  // data: point x y z, normal x y z; excluded where (q-P).n > 0
  BDE_CLIP_HOLE = 0x20000,        // data: centre x, centre z, radius r | derived: r^2, (r-1)^2, (r+1)^2
  BDE_CLIP_ANY_HALF_SPACE = 0x40000,
};
constexpr int BDE_CLIP_HOLE_DOUBLES = 6;

struct BDEClipItem {
  int32_t kind;
  void* data;  // double record, or BDEClipItem array for a nested list
};

// ---------------------------------------------------------------- materials
// Tables of (velocity, value) points, read by the impact speed: linear between
// points, the last value beyond the last point, 0 below the first point.
struct BDEMaterial {
  int32_t id;                     // reported to the event callback
  int32_t restitution_points;     // points used in the restitution table, 1 to 5
  int32_t friction_points;        // points used in the friction table, 1 to 4
  int32_t third_points;           // points used in the third table, 0 to 4
  float restitution_velocity[5];  // radii / s
  float restitution[5];           // ratio of the normal speed after to before the contact
  float friction_velocity[4];     // radii / s
  float friction[4];              // coefficient: tangential impulse over normal impulse
  // Third table: tangential restitution on objects with BDE_OBJ_TANGENTIAL,
  // damping on all others; velocities in radii / s, values the ratio of the
  // tangential speed kept.
  union {
    float tangential_velocity[4];
    float damping_velocity[4];
  };
  union {
    float tangential[4];
    float damping[4];
  };
  float min_bounce;          // radii / s: smallest speed at which a flying ball leaves a surface
  float callback_threshold;  // radii / s: the callback fires for impact speeds at or above it
};

// ----------------------------------------------------------------- objects
struct BDEObject {
  int32_t flags;          // BDE_OBJ_*
  BDEMaterial* material;  // contact response; none for a group
  int32_t cat;            // BDEObjectCategory, reported in events (2 and up)
  int32_t index;          // number within the category (0..5 for zones and pockets)
  int32_t shape;          // BDE_SHAPE_*
  double* geometry;       // BDE_GEOMETRY_DOUBLES values in radii (layout by shape, above)
  int32_t sub_count;      // members of a group, else items of the clip list (0: none)
  union {
    BDEObject** members;  // group (BDE_OBJ_GROUP): the member objects
    BDEClipItem* clips;   // any other object: its clip list
    void* sub_list;
  };
};

// Geometry record offsets used by the engine.
namespace bdegeom {
enum : int {
  // point
  PT_X = 0,
  PT_Y = 1,
  PT_Z = 2,
  PT_REACH2 = 3,
  // plane
  PL_PX = 0,
  PL_PY = 1,
  PL_PZ = 2,
  PL_NX = 3,
  PL_NY = 4,
  PL_NZ = 5,
  // rings 2..5 and disc 9
  RG_X = 0,
  RG_Y = 1,
  RG_Z = 2,
  RG_R = 3,
  RG_R2 = 4,
  RG_RM1_2 = 5,
  RG_RP1_2 = 6,
  RG_RMO_2 = 7,
  RG_RPO_2 = 8,
  // spheres
  SP_X = 0,
  SP_Y = 1,
  SP_Z = 2,
  SP_R = 3,
  SP_R2 = 4,
  // segment
  SG_AX = 0,
  SG_AY = 1,
  SG_AZ = 2,
  SG_BX = 3,
  SG_BY = 4,
  SG_BZ = 5,
  SG_EX = 6,
  SG_EY = 7,
  SG_EZ = 8,
  SG_LEN = 9,
  SG_REACH = 10,
  // cylinders 10, 11 (and group bounds)
  CY_AX = 0,
  CY_AY = 1,
  CY_AZ = 2,
  CY_BX = 3,
  CY_BY = 4,
  CY_BZ = 5,
  CY_R = 6,
  CY_R2 = 7,
  // cones 12, 13
  CN_X = 0,
  CN_Y1 = 1,
  CN_Z = 2,
  CN_X2 = 3,
  CN_Y2 = 4,
  CN_Z2 = 5,
  CN_R1 = 6,
  CN_R2 = 7,
  CN_K = 8,
  CN_F = 9,
  CN_D = 10,
  CN_C = 11,
  // clip hole
  HO_X = 0,
  HO_Z = 1,
  HO_R = 2,
  HO_R2 = 3,
  HO_RM1_2 = 4,
  HO_RP1_2 = 5,
};
}  // namespace bdegeom

// ------------------------------------------------------------- core physics
struct BDECorePhysics {
  float gravity;                     // radii / s^2, acting towards +y
  float kinetic_friction;            // radii / s^2: slip decay; a sliding ball slows at 2/7 of it
  float rolling_resistance;          // radii / s^2: deceleration of a rolling ball
  float twirl_friction[3];           // radians / s^2: twirl decay below TV0, to TV1, above
  float twirl_friction_velocity[2];  // radians / s: spins where the twirl rate changes (TV0, TV1)
  float transition_die_velocity;     // radii / s: speed below which a motion dies out
  float simul_time_limit;            // s: window of simultaneous contacts with resting balls
  float simul_dist_limit;            // radii^2: tolerance on the squared distance of touching balls
  float twirl_cosine;                // cosine: a spin axis nearer the vertical than this twirls
  float ver_ball_cof_mul;            // factor on the friction cap of a bed ball contact's vertical part
  float bumper_bed_dist;             // radii: height below which a ball at a cushion is held down
  float bumper_bed_vel_norm;         // largest vertical part of the unit direction for that
  float bumper_bed_min;              // vertical impulse factor on the bed, 1 at bumper_bed_dist
  float mass_ratio;                  // cue ball mass relative to an object ball
  BDEMaterial* ball_material;        // ball-ball contacts
  BDEMaterial* material1;            // cue tip, normal strike
  BDEMaterial* material2;            // cue tip, miscue
  BDEMaterial* material3;            // cloth; its first restitution velocity is the vertical dead band
};

// --------------------------------------------------------- spec records
struct BDEStickSpec {
  int32_t index;  // stick shape; -1 = not set
  float half_width;
  float radius;
  float boost;
  float pinch;
  float deflection;  // degrees
  float miscue_limit;
  float length;
  float butt_radius;
};

struct BDEStickVelocity {
  double velocity;
  double english_x;
  double english_y;
  double unused0;
  double aim_x;
  double aim_y;
  double aim_z;
  double butt_cos;
  double butt_sin;
  double unused1;
};

struct BDEContactReport {
  int32_t material_id;
  double time;
  double speed;
  double x, y, z;
};

using BDEEventCallback = void (*)(BDEContactReport*);

struct BDEEventSpec {
  int32_t ball_mask;  // bit i: ball i's orientation is tracked; -1 all
  int32_t flags;      // BDE_EV_*; -1 = not set
  BDEEventCallback callback;
  double time_value;    // target radius squared of the target-circle mode
  int32_t extra_value;  // object mask of the minimal list
};

// ------------------------------------------------------------ ball records
struct BDEBallState {
  int32_t state;  // in a BDEBallInit: 0 off the table, 1 on it
  double location[3];
  double orientation[4];
  double spin_axis[3];
  double spin_speed;
};
// The engine reads only state, location and orientation of a BDEBallInit.
using BDEBallInit = BDEBallState;

// One event of a ball's chain; also the layout of a ball's work record.
struct BDEObject;
struct BDEEvent {
  double time;
  BDEEvent* prev;
  BDEEvent* next;
  double location[3];
  double orientation[4];
  double speed;
  double spin_speed;
  double slip_speed;
  double direction[3];       // unit velocity direction (0 when speed is 0)
  double spin_axis[3];       // unit (0 when spin speed is 0)
  double slip_direction[3];  // x and z only: the direction of the friction acceleration
  double velocity[3];
  double rotation[3];  // angular velocity
  int32_t state;
  const BDEObject* object;
  uint8_t ball;
  uint8_t kind;     // 0 state change, 1 ball contact, 2+ object category
  uint8_t other;    // the other ball, or the object's index
  uint8_t outcome;  // 0 none, 1 pocketed, 2 off the table
  float impact_speed;
};

// Event kinds reported by the event queries.
enum : int32_t {
  BDE_KIND_STATE = 0,
  BDE_KIND_BALL = 1,
  BDE_KIND_OBJECT = 2,
  BDE_KIND_POCKETED = 3,
  BDE_KIND_OFF_TABLE = 4,
};

struct BDEEventOut {
  double time;
  double location[3];
  double orientation[4];
  int32_t state;
  int32_t kind;
  int32_t cat;
  int32_t index;  // object index, or the other ball for kind 1
  float impact_speed;
};

struct BDEPendingItem {
  double time;
  const BDEObject* object;
  uint8_t ball;
  uint8_t kind;
  uint8_t other;
  uint8_t outcome;
};

struct BDEShotResult {
  int32_t start_mask;
  int32_t on_table_mask;
  int32_t off_table_mask;
  int32_t pocketed_mask;
  int32_t pocketed_count;
  int32_t pocket_masks[6];
  int32_t first_hit;
  int32_t second_hit;
  int32_t repeat_hit_mask;
  int32_t cue_contact_mask;
  int32_t cue_contact_count;
  int32_t cue_rail_before_hit;
  int32_t cue_rail_after_hit;
  int32_t rail_after_hit_count;
  int32_t object_contact_mask;
  int32_t zone_masks[6];
  int32_t cue_zone_counts[6];
  int32_t cue_touched_object;
  int32_t cue_line_before_hit;
  int32_t cue_touched_marker;
  int32_t jumped_over;
  int32_t rails_before_second;
  int32_t miscue;
  int32_t double_hit;
  float initial_direction_x;
  float initial_direction_z;
};

// Options of the scene dump.
enum : int32_t {
  BDE_SCENE_REDUCED = 0x01,  // the reduced object list instead of the full one
  BDE_SCENE_BOUNDS = 0x02,   // also the bounding volumes of groups
  BDE_SCENE_SHORT = 0x04,    // leave out points, rings and segments
};

struct BDESceneOptions {
  int32_t flags;   // BDE_SCENE_*
  double from[3];  // camera position
  double at[3];    // target point
  double angle;    // view angle
  int32_t width, height;
};
