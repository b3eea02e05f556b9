#pragma once
// A small synthetic table for the physics engine's tests and benchmarks: a
// bed, a floor, four cushion planes, one pocket (capture circle and pocket
// bottom), and core physics with round numbers so expected values can be
// worked out by hand.
#include "physics/bde.h"
#include "physics/bdeInternal.h"

#include <cstring>
#include <vector>

namespace bdetest {

constexpr double kGravity = 341.3333;
constexpr double kSlide = 200.0;  // kinetic friction: slip decays at this rate
constexpr double kRoll = 5.0;     // rolling resistance
constexpr double kHalfWidth = 100.0;
constexpr double kHalfLength = 200.0;

inline BDEMaterial MakeMaterial(int id, float restitution, float friction) {
  BDEMaterial m;
  std::memset(&m, 0, sizeof m);
  m.id = id;
  m.restitution_points = 1;
  m.restitution_velocity[0] = 0.0f;
  m.restitution[0] = restitution;
  m.friction_points = 1;
  m.friction_velocity[0] = 0.0f;
  m.friction[0] = friction;
  m.min_bounce = 1.0f;
  m.callback_threshold = 1.0f;
  return m;
}

struct Table {
  BDECorePhysics core{};
  BDEMaterial ball, tip, miscue, cloth, cushion;
  double bed_g[BDE_GEOMETRY_DOUBLES] = {0, 1, 0, 0, -1, 0};
  double floor_g[BDE_GEOMETRY_DOUBLES] = {0, 30, 0, 0, -1, 0};
  double cushion_g[4][BDE_GEOMETRY_DOUBLES] = {
      {kHalfWidth, 0, 0, -1, 0, 0},
      {-kHalfWidth, 0, 0, 1, 0, 0},
      {0, 0, kHalfLength, 0, 0, -1},
      {0, 0, -kHalfLength, 0, 0, 1},
  };
  // Pocket far down the table at x = -60, z = -150: capture circle in the bed
  // surface and a pocket-bottom disc below it.
  double capture_g[BDE_GEOMETRY_DOUBLES] = {-60, 1.0, -150, 2.0};
  double bottom_g[BDE_GEOMETRY_DOUBLES] = {-60, 4.0, -150, 2.5};
  BDEObject bed{}, floor{}, cushions[4]{}, capture{}, bottom{};
  std::vector<BDEObject*> full, reduced, minimal;

  Table() {
    ball = *bde_builtin_material(0);
    tip = *bde_builtin_material(1);
    miscue = *bde_builtin_material(2);
    cloth = *bde_builtin_material(3);
    cushion = MakeMaterial(7, 0.8f, 0.2f);
    core.gravity = (float)kGravity;
    core.kinetic_friction = (float)kSlide;
    core.rolling_resistance = (float)kRoll;
    core.twirl_friction[0] = 10.0f;
    core.twirl_friction[1] = 15.0f;
    core.twirl_friction[2] = 20.0f;
    core.twirl_friction_velocity[0] = 5.0f;
    core.twirl_friction_velocity[1] = 20.0f;
    core.transition_die_velocity = 0.125f;
    core.simul_time_limit = 0.001f;
    core.simul_dist_limit = 0.01f;
    core.twirl_cosine = 0.9f;
    core.ver_ball_cof_mul = 0.5f;
    core.bumper_bed_dist = 0.5f;
    core.bumper_bed_vel_norm = 0.3f;
    core.bumper_bed_min = 0.5f;
    core.mass_ratio = 1.0f;
    core.ball_material = &ball;
    core.material1 = &tip;
    core.material2 = &miscue;
    core.material3 = &cloth;

    bed = Obj(BDE_OBJ_BED, &cloth, 2, 0, BDE_SHAPE_PLANE, bed_g);
    floor = Obj(BDE_OBJ_FLOOR | BDE_OBJ_FLOOR_CATCH, &cloth, 3, 0, BDE_SHAPE_PLANE, floor_g);
    for (int i = 0; i < 4; ++i)
      cushions[i] = Obj(BDE_OBJ_RAIL | BDE_OBJ_ZONE, &cushion, 4, i, BDE_SHAPE_PLANE, cushion_g[i]);
    capture = Obj(0, &cloth, 5, 0, BDE_SHAPE_RING_INSIDE, capture_g);
    bottom = Obj(BDE_OBJ_POCKET_CATCH, &cloth, 6, 0, BDE_SHAPE_DISC, bottom_g);
    full = {&bed, &floor, &cushions[0], &cushions[1], &cushions[2], &cushions[3], &capture, &bottom};
    reduced = {&cushions[0], &cushions[1], &cushions[2], &cushions[3], &capture};
    minimal = {&cushions[0], &cushions[1], &cushions[2], &cushions[3]};
  }

  static BDEObject Obj(int flags, BDEMaterial* m, int cat, int index, int shape, double* g) {
    BDEObject o{};
    o.flags = flags;
    o.material = m;
    o.cat = cat;
    o.index = index;
    o.shape = shape;
    o.geometry = g;
    return o;
  }

  // Parameters, lists and spec records of slot 0; the first failing code.
  int Install(int event_flags = 0, int ball_mask = 0, double time_value = 0.0, int extra = 0) {
    bde_init();
    int rc = bde_set_parameters(&core);
    if (rc == BDE_OK) rc = bde_set_full_objects((int)full.size(), full.data());
    if (rc == BDE_OK) rc = bde_set_reduced_objects((int)reduced.size(), reduced.data());
    if (rc == BDE_OK) rc = bde_set_minimal_objects((int)minimal.size(), minimal.data());
    BDEStickSpec stick{0, 0.2f, 0.5f, 1.0f, 1.0f, 0.0f, 0.6f, 50.0f, 0.5f};
    if (rc == BDE_OK) rc = bde_set_stick_spec(0, &stick);
    BDEEventSpec spec{ball_mask, event_flags, nullptr, time_value, extra};
    if (rc == BDE_OK) rc = bde_set_event_spec(0, &spec);
    return rc;
  }
};

inline BDEBallInit Ball(double x, double z, int state = STOPPED) {
  BDEBallInit b{};
  b.state = state;
  b.location[0] = x;
  b.location[2] = z;
  b.orientation[0] = 1.0;
  return b;
}

// A flying ball at (x, y, z) with velocity (vx, vy, vz) and no spin; its speeds
// are left for the caller to derive where the test needs them.
inline BDEEvent FlyingBall(double x, double y, double z, double vx, double vy, double vz) {
  BDEEvent b{};
  b.state = FLYING;
  b.location[0] = x;
  b.location[1] = y;
  b.location[2] = z;
  b.velocity[0] = vx;
  b.velocity[1] = vy;
  b.velocity[2] = vz;
  b.orientation[0] = 1.0;
  return b;
}

// A centre-ball, level stroke along (ax, az).
inline BDEStickVelocity Stroke(double speed, double ax = 0.0, double az = 1.0, double ex = 0.0, double ey = 0.0) {
  BDEStickVelocity s{};
  s.velocity = speed;
  s.english_x = ex;
  s.english_y = ey;
  s.aim_x = ax;
  s.aim_z = az;
  s.butt_cos = 1.0;
  s.butt_sin = 0.0;
  return s;
}

// Runs slot 0 to its end; returns the last result code.
inline int RunToEnd(uint32_t slot = 0) {
  int rc = BDE_OK;
  for (int i = 0; i < 10000 && rc == BDE_OK; ++i) rc = bde_gen_next_events(slot);
  return rc;
}

// The reported events of one ball (state changes that changed nothing skipped).
inline std::vector<BDEEventOut> Events(int ball, uint32_t slot = 0) {
  std::vector<BDEEventOut> out;
  BDEEventOut ev;
  if (bde_get_first_event(slot, ball, &ev) != BDE_OK) return out;
  out.push_back(ev);
  while (bde_get_next_event(slot, &ev) == BDE_OK) out.push_back(ev);
  return out;
}

}  // namespace bdetest
