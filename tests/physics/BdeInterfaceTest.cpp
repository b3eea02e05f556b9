// Result codes, their check order, list validation and the event-buffer rules.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace bdetest;

namespace {

// Shoots from two balls on the z axis, 50 apart, with one fixed stroke, and returns the result
// code. The array holds two balls whatever `count` says, so a larger count is usable only where
// the engine refuses it before reading the balls, as with 33 below.
int FirstEvent(uint32_t slot = 0, int count = 2) {
  BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 50)};
  BDEStickVelocity stroke = Stroke(50);
  return bde_gen_first_event(slot, count, balls, &stroke);
}

}  // namespace

// Most cases leave several things missing at once, so the code returned shows which check comes
// first: slot, ball count, event record, stick record, parameters, then object lists. With nothing
// set, for instance, the answer is the missing event record and not the missing stick. The last
// two cases go the other way: they start from a complete setup and take one record away.
TEST(BdeInterface, FirstEventChecksInOrder) {
  struct Case {
    const char* what;
    std::function<void(Table&)> setup;
    uint32_t slot;
    int count;
    int expected;
  };
  // The lambdas below capture these records by reference, so they must stay in scope until the
  // loop over the cases has run.
  BDEStickSpec stick{0, 0.2f, 0.5f, 1, 1, 0, 0.6f, 50, 0.5f};
  BDEEventSpec spec{0, 0, nullptr, 0.0, 0};
  BDEEventSpec minimal_spec{0, BDE_EV_MINIMAL_LIST, nullptr, 0.0, 0};
  const Case cases[] = {
      {"slot 16", [](Table&) {}, 16, 1, BDE_ERR_SLOT},
      {"33 balls before any spec record", [](Table&) {}, 0, 33, BDE_ERR_TOO_MANY_BALLS},
      {"fresh slot lacks both spec records", [](Table&) {}, 0, 1, BDE_ERR_NO_EVENT_SPEC},
      {"no stick spec record", [&](Table&) { bde_set_event_spec(0, &spec); }, 0, 1, BDE_ERR_NO_STICK_SPEC},
      {"no parameters",
       [&](Table&) {
         bde_set_event_spec(0, &spec);
         bde_set_stick_spec(0, &stick);
       },
       0, 1, BDE_ERR_NO_PARAMETERS},
      {"no object lists",
       [&](Table& t) {
         bde_set_event_spec(0, &spec);
         bde_set_stick_spec(0, &stick);
         bde_set_parameters(&t.core);
       },
       0, 1, BDE_ERR_NO_OBJECTS},
      {"reduced list needed without the minimal flag",
       [&](Table& t) {
         bde_set_event_spec(0, &spec);
         bde_set_stick_spec(0, &stick);
         bde_set_parameters(&t.core);
         // The full and minimal lists are both in place here, so the refusal can only come from
         // the reduced list that was left out.
         bde_set_full_objects((int)t.full.size(), t.full.data());
         bde_set_minimal_objects((int)t.minimal.size(), t.minimal.data());
       },
       0, 1, BDE_ERR_NO_OBJECTS},
      {"minimal flag needs only the minimal list",
       [&](Table& t) {
         bde_set_event_spec(0, &minimal_spec);
         bde_set_stick_spec(0, &stick);
         bde_set_parameters(&t.core);
         bde_set_minimal_objects((int)t.minimal.size(), t.minimal.data());
       },
       0, 1, BDE_OK},
      {"stick index -1 unsets the stick",
       [&](Table& t) {
         t.Install();
         BDEStickSpec none = stick;
         none.index = -1;
         bde_set_stick_spec(0, &none);
       },
       0, 1, BDE_ERR_NO_STICK_SPEC},
      {"event flags -1 unset the event record",
       [&](Table& t) {
         t.Install();
         BDEEventSpec none = spec;
         none.flags = -1;
         bde_set_event_spec(0, &none);
       },
       0, 1, BDE_ERR_NO_EVENT_SPEC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an engine whose lists and parameters are unset.
    Table t;
    // The engine keeps the addresses of the caller's records, not copies of them. Without this
    // reset it would still point into the Table of the previous case, which was destroyed at the
    // end of that loop pass.
    bde::g_engine = bde::Engine{};
    bde_init();
    c.setup(t);
    EXPECT_EQ(FirstEvent(c.slot, c.count), c.expected);
  }
}

// Valid records and buffers are passed to each call, so the slot number is the only thing to
// object to. The last call uses 0xFFFFFFFF because that value turns into -1 if it is converted to
// a signed int, and -1 would slip past a plain "less than 16" test.
TEST(BdeInterface, EverySlotOperationRejectsSlot16) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEStickSpec stick{};
  BDEEventSpec spec{};
  double time;
  BDEEventOut ev;
  BDEShotResult res;
  BDEBallState st[2];
  EXPECT_EQ(bde_set_stick_spec(16, &stick), BDE_ERR_SLOT);
  EXPECT_EQ(bde_set_event_spec(16, &spec), BDE_ERR_SLOT);
  EXPECT_EQ(bde_gen_next_events(16), BDE_ERR_SLOT);
  EXPECT_EQ(bde_get_time(16, &time), BDE_ERR_SLOT);
  EXPECT_EQ(bde_get_first_event(16, 0, &ev), BDE_ERR_SLOT);
  EXPECT_EQ(bde_get_next_event(16, &ev), BDE_ERR_SLOT);
  EXPECT_EQ(bde_get_shot_result(16, &res), BDE_ERR_SLOT);
  EXPECT_EQ(bde_get_ball_state(16, 0, 0.0, st), BDE_ERR_SLOT);
  EXPECT_EQ(bde_get_ball_states(16, 0.0, st), BDE_ERR_SLOT);
  EXPECT_EQ(bde_reset_cursors(16, 0), BDE_ERR_SLOT);
  EXPECT_EQ(bde_set_stick_spec(0xFFFFFFFFu, &stick), BDE_ERR_SLOT);
}

// Parameters are taken whole or not at all. The bad record is tried against an empty engine,
// against one that holds a good record, and again on an empty one to see what a shot then reports.
TEST(BdeInterface, RejectedMaterialChangesNothing) {
  Table t;
  bde::g_engine = bde::Engine{};
  bde_init();
  BDECorePhysics bad = t.core;
  BDEMaterial broken = t.cloth;
  broken.friction_points = 5;
  bad.material3 = &broken;
  // A second difference from the good record: if gravity were stored before the material is
  // refused, the gravity comparison below would see 1.0.
  bad.gravity = 1.0f;
  // Never set: a bad record leaves the engine without parameters.
  EXPECT_EQ(bde_set_parameters(&bad), BDE_ERR_MATERIAL);
  EXPECT_EQ(t.Install(), BDE_OK);
  EXPECT_EQ(bde_set_parameters(&bad), BDE_ERR_MATERIAL);
  // The good record's values are still the engine's.
  EXPECT_DOUBLE_EQ(bde::g_engine.gravity, (double)(float)kGravity);
  // Comparing addresses shows that the engine refers to the caller's own material and record, so
  // these must outlive their use by the engine.
  EXPECT_EQ(bde::g_engine.material3, &t.cloth);
  EXPECT_EQ(bde::g_engine.record, &t.core);

  bde::g_engine = bde::Engine{};
  bde_init();
  EXPECT_EQ(bde_set_parameters(&bad), BDE_ERR_MATERIAL);
  BDEStickSpec stick{0, 0.2f, 0.5f, 1, 1, 0, 0.6f, 50, 0.5f};
  BDEEventSpec spec{0, 0, nullptr, 0.0, 0};
  // With both slot records set, the missing parameters are the first thing left for the shot to
  // complain about.
  bde_set_stick_spec(0, &stick);
  bde_set_event_spec(0, &spec);
  EXPECT_EQ(FirstEvent(), BDE_ERR_NO_PARAMETERS);
  EXPECT_EQ(bde_set_parameters(nullptr), BDE_ERR_NO_PARAMETERS);
}

// Each case starts from the same valid cushion plane and spoils one aspect of it, or two where the
// order of checks matters. Faults of the material and of the object have separate codes, and the
// "material before shape" case breaks both to show that the material is looked at first.
TEST(BdeInterface, ObjectValidationCodes) {
  struct Case {
    const char* what;
    std::function<void(BDEObject&, BDEMaterial&)> spoil;
    int expected;
  };
  // Static storage lets the lambdas name this array without capturing it. The item has a kind but
  // no record behind it, which is a different fault from a count with no list at all.
  static BDEClipItem no_data[1] = {{BDE_CLIP_HALF_SPACE, nullptr}};
  const Case cases[] = {
      {"sound cushion", [](BDEObject&, BDEMaterial&) {}, BDE_OK},
      {"no material", [](BDEObject& o, BDEMaterial&) { o.material = nullptr; }, BDE_ERR_OBJECT},
      {"no geometry", [](BDEObject& o, BDEMaterial&) { o.geometry = nullptr; }, BDE_ERR_OBJECT},
      {"sub-list count without list", [](BDEObject& o, BDEMaterial&) { o.sub_count = 1; }, BDE_ERR_OBJECT},
      {"no restitution points", [](BDEObject&, BDEMaterial& m) { m.restitution_points = 0; }, BDE_ERR_MATERIAL},
      {"six restitution points", [](BDEObject&, BDEMaterial& m) { m.restitution_points = 6; }, BDE_ERR_MATERIAL},
      {"five friction points", [](BDEObject&, BDEMaterial& m) { m.friction_points = 5; }, BDE_ERR_MATERIAL},
      {"five third-table points", [](BDEObject&, BDEMaterial& m) { m.third_points = 5; }, BDE_ERR_MATERIAL},
      {"material before shape", [](BDEObject& o, BDEMaterial& m) { m.third_points = -1; o.shape = 14; }, BDE_ERR_MATERIAL},
      {"shape 14", [](BDEObject& o, BDEMaterial&) { o.shape = 14; }, BDE_ERR_OBJECT},
      {"category 1 is reserved for balls", [](BDEObject& o, BDEMaterial&) { o.cat = 1; }, BDE_ERR_OBJECT},
      {"category beyond a byte", [](BDEObject& o, BDEMaterial&) { o.cat = 256; }, BDE_ERR_OBJECT},
      {"zone index 6", [](BDEObject& o, BDEMaterial&) { o.index = 6; }, BDE_ERR_OBJECT},
      {"pocket-now index -1",
       [](BDEObject& o, BDEMaterial&) {
         // Assigning the flags drops the zone mark, so the index is refused on account of the
         // pocket mark and not by the zone's own index rule.
         o.flags = BDE_OBJ_POCKET_NOW;
         o.index = -1;
       },
       BDE_ERR_OBJECT},
      {"unmarked disc", [](BDEObject& o, BDEMaterial&) { o.flags = 0; o.shape = BDE_SHAPE_DISC; }, BDE_ERR_OBJECT},
      {"unmarked upward plane",
       [](BDEObject& o, BDEMaterial&) {
         o.flags = 0;
         o.geometry[bdegeom::PL_NX] = 0.0;
         // Negative y is up, so this normal points almost straight upwards. Together with the
         // steep plane below it brackets the limit for a plane without flags: -0.995 is refused
         // and -0.985 is accepted.
         o.geometry[bdegeom::PL_NY] = -0.995;
       },
       BDE_ERR_OBJECT},
      {"steep plane passes",
       [](BDEObject& o, BDEMaterial&) {
         o.flags = 0;
         o.geometry[bdegeom::PL_NX] = 0.15;
         o.geometry[bdegeom::PL_NY] = -0.985;
       },
       BDE_OK},
      {"catch with soft bounce",
       [](BDEObject& o, BDEMaterial& m) {
         o.flags = BDE_OBJ_POCKET_CATCH;
         m.min_bounce = 0.1f;
       },
       BDE_ERR_MATERIAL},
      {"zero-length segment",
       [](BDEObject& o, BDEMaterial&) {
         o.shape = BDE_SHAPE_SEGMENT;
         // Both ends become the point (1, 1, 1). The length is then 0, and the unit direction
         // derived from a segment would need a division by it.
         for (int i = 0; i < 6; ++i) o.geometry[i] = 1.0;
       },
       BDE_ERR_OBJECT},
      {"cone with equal radii is a cylinder",
       [](BDEObject& o, BDEMaterial&) {
         // With radii 5 and 5 the slope is 0 and the apex height, which divides by the difference
         // of the radii, does not exist. The object therefore has to be handled as a cylinder
         // rather than by the cone formulas.
         const double cone[8] = {0, -2, 0, 0, 0.5, 0, 5, 5};
         o.shape = BDE_SHAPE_CONE_INSIDE;
         for (int i = 0; i < 8; ++i) o.geometry[i] = cone[i];
       },
       BDE_OK},
      {"cone with equal heights",
       [](BDEObject& o, BDEMaterial&) {
         // Both ends lie at height 0.5, so the slope (5 - 4)/(0.5 - 0.5) has no value. Unlike
         // equal radii, this leaves no usable shape.
         const double cone[8] = {0, 0.5, 0, 0, 0.5, 0, 5, 4};
         o.shape = BDE_SHAPE_CONE_OUTSIDE;
         for (int i = 0; i < 8; ++i) o.geometry[i] = cone[i];
       },
       BDE_ERR_OBJECT},
      {"clip item without record",
       [](BDEObject& o, BDEMaterial&) {
         o.sub_count = 1;
         o.clips = no_data;
       },
       BDE_ERR_OBJECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bde_init();
    // Material, geometry and object are rebuilt for each case because `spoil` edits them in place
    // and an accepted list has derived values written into its geometry.
    BDEMaterial m = MakeMaterial(9, 0.8f, 0.2f);
    double g[BDE_GEOMETRY_DOUBLES] = {10, 0, 0, -1, 0, 0};
    BDEObject o = Table::Obj(BDE_OBJ_ZONE | BDE_OBJ_RAIL, &m, 4, 2, BDE_SHAPE_PLANE, g);
    c.spoil(o, m);
    BDEObject* list[1] = {&o};
    EXPECT_EQ(bde_set_reduced_objects(1, list), c.expected);
    // A refused list counts as no list: the count is 0 even when the case before it was accepted
    // and left 1.
    EXPECT_EQ(bde::g_engine.reduced_count, c.expected == BDE_OK ? 1 : 0);
  }
}

TEST(BdeInterface, GroupsAreValidatedRecursivelyAndCyclesRejected) {
  bde_init();
  BDEMaterial m = MakeMaterial(9, 0.8f, 0.2f);
  double pg[BDE_GEOMETRY_DOUBLES] = {3, 0.5, 4};
  // An upright bounding cylinder of radius 5 around the member point at (3, 0.5, 4). The group
  // itself carries no material, which would be an error for a single object.
  double gg[BDE_GEOMETRY_DOUBLES] = {3, -2, 4, 3, 2, 4, 5.0};
  BDEObject point = Table::Obj(0, &m, 4, 0, BDE_SHAPE_POINT, pg);
  BDEObject* members[1] = {&point};
  BDEObject group = Table::Obj(BDE_OBJ_GROUP, nullptr, 4, 0, BDE_SHAPE_CYLINDER_OUTSIDE, gg);
  group.sub_count = 1;
  group.members = members;
  BDEObject* list[1] = {&group};
  ASSERT_EQ(bde_set_reduced_objects(1, list), BDE_OK);
  // Both values are widened by the ball radius of 1. The group gives (5 + 1)^2 = 36. The point
  // lies 0.5 from the height of a resting ball's centre, so its squared horizontal reach is 1 -
  // 0.5^2 = 0.75.
  EXPECT_DOUBLE_EQ(gg[bdegeom::CY_R2], 36.0);
  EXPECT_DOUBLE_EQ(pg[bdegeom::PT_REACH2], 0.75);

  m.friction_points = 0;  // a member's fault is the group's
  EXPECT_EQ(bde_set_reduced_objects(1, list), BDE_ERR_MATERIAL);
  // Each fault is undone before the next one is tried, so that every refusal has a single cause.
  m.friction_points = 1;
  group.shape = BDE_SHAPE_CYLINDER_INSIDE;
  EXPECT_EQ(bde_set_reduced_objects(1, list), BDE_ERR_OBJECT);
  group.shape = BDE_SHAPE_CYLINDER_OUTSIDE;
  // A plain recursive walk over the members would not end here; the cycle has to be noticed and
  // reported as an object error.
  members[0] = &group;  // a group containing itself
  EXPECT_EQ(bde_set_reduced_objects(1, list), BDE_ERR_OBJECT);
}

TEST(BdeInterface, FullListNeedsBedAndFloor) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  // A refused full list also removes the one installed before it: the next shot finds no objects
  // although Install had succeeded. Passing a complete list again is enough to recover.
  BDEObject* bed_only[2] = {&t.bed, &t.cushions[0]};
  EXPECT_EQ(bde_set_full_objects(2, bed_only), BDE_ERR_NO_FLOOR);
  EXPECT_EQ(FirstEvent(), BDE_ERR_NO_OBJECTS);
  BDEObject* floor_only[1] = {&t.floor};
  EXPECT_EQ(bde_set_full_objects(1, floor_only), BDE_ERR_NO_BED);
  EXPECT_EQ(bde_set_full_objects((int)t.full.size(), t.full.data()), BDE_OK);
  EXPECT_EQ(bde::g_engine.bed, &t.bed);
  EXPECT_EQ(bde::g_engine.floor, &t.floor);
  EXPECT_EQ(FirstEvent(), BDE_OK);
}

TEST(BdeInterface, DerivedGeometry) {
  bde_init();
  BDEMaterial m = MakeMaterial(9, 0.8f, 0.2f);
  // Results are written into the caller's own arrays behind the input values, so the arrays need
  // the full BDE_GEOMETRY_DOUBLES length. The ring lies at height 0.6, where a ball with its
  // centre at height 0 reaches 0.8 sideways.
  double ring[BDE_GEOMETRY_DOUBLES] = {0, 0.6, 0, 3.0};
  double seg[BDE_GEOMETRY_DOUBLES] = {1, 0.6, 2, 4, 0.6, 6};
  double cone[BDE_GEOMETRY_DOUBLES] = {0, 0.0, 0, 0, 2.0, 0, 3.0, 2.0};
  BDEObject objs[3] = {Table::Obj(0, &m, 4, 0, BDE_SHAPE_RING_OUTSIDE, ring),
                       Table::Obj(0, &m, 4, 0, BDE_SHAPE_SEGMENT, seg),
                       Table::Obj(0, &m, 4, 0, BDE_SHAPE_CONE_INSIDE, cone)};
  BDEObject* list[3] = {&objs[0], &objs[1], &objs[2]};
  ASSERT_EQ(bde_set_reduced_objects(3, list), BDE_OK);
  using namespace bdegeom;
  // o = sqrt(1 - 0.36) = 0.8
  EXPECT_DOUBLE_EQ(ring[RG_R2], 9.0);
  // Radius 3 less and plus the ball radius: 2^2 = 4 and 4^2 = 16. The next pair uses the reach of
  // 0.8 instead, giving 2.2 and 3.8.
  EXPECT_DOUBLE_EQ(ring[RG_RM1_2], 4.0);
  EXPECT_DOUBLE_EQ(ring[RG_RP1_2], 16.0);
  EXPECT_NEAR(ring[RG_RMO_2], 2.2 * 2.2, 1e-12);
  EXPECT_NEAR(ring[RG_RPO_2], 3.8 * 3.8, 1e-12);
  // The ends differ by (3, 0, 4), so the length is 5 and the direction (0.6, 0, 0.8). The reach is
  // again sqrt(1 - 0.36) = 0.8.
  EXPECT_DOUBLE_EQ(seg[SG_EX], 0.6);
  EXPECT_DOUBLE_EQ(seg[SG_EY], 0.0);
  EXPECT_DOUBLE_EQ(seg[SG_EZ], 0.8);
  EXPECT_DOUBLE_EQ(seg[SG_LEN], 5.0);
  EXPECT_NEAR(seg[SG_REACH], 0.8, 1e-12);
  // f = (3 - 2)/(0 - 2) = -0.5, g = sqrt(5), e = (3*2 - 0)/(1) = 6; r2 < r1: c = 1/g, k = e - g.
  EXPECT_DOUBLE_EQ(cone[CN_F], -0.5);
  // Here g = sqrt(1 + 1/f^2) = sqrt(1 + 4), and e = 6 is the height at which the radius, 3 at
  // height 0 and falling by 0.5 per unit, reaches 0.
  EXPECT_NEAR(cone[CN_C], 1.0 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(cone[CN_K], 6.0 - std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(cone[CN_D], 2.0 / std::sqrt(5.0), 1e-12);
}

// Between two points the value is linear: speed 1.0 is halfway from 0.5 to 1.5, so the result is
// halfway from 0.9 to 0.7. Past the last point the last value holds. The tables are floats, hence
// the casts and the 1e-7 tolerance.
TEST(BdeInterface, MaterialLookup) {
  const float vel[3] = {0.5f, 1.5f, 2.5f};
  const float val[3] = {0.9f, 0.7f, 0.3f};
  EXPECT_EQ(bde::material_lookup(vel, val, 3, 0.4), 0.0);  // below the first point: 0, not 0.9
  EXPECT_DOUBLE_EQ(bde::material_lookup(vel, val, 3, 0.5), (double)0.9f);
  EXPECT_NEAR(bde::material_lookup(vel, val, 3, 1.0), 0.8, 1e-7);
  EXPECT_NEAR(bde::material_lookup(vel, val, 3, 2.0), 0.5, 1e-7);
  EXPECT_DOUBLE_EQ(bde::material_lookup(vel, val, 3, 9.0), (double)0.3f);
}

TEST(BdeInterface, StickSpecStoredAsDoubles) {
  bde_init();
  BDEStickSpec stick{1, 0.2f, 0.5f, 1.1f, 0.9f, 3.0f, 0.6f, 57.0f, 0.7f};
  ASSERT_EQ(bde_set_stick_spec(3, &stick), BDE_OK);
  const bde::Slot& s = bde::g_slots[3];
  EXPECT_EQ(s.stick_index, 1);
  // Three degrees, doubled and turned into radians, about 0.10472. EXPECT_DOUBLE_EQ allows only a
  // few units in the last place, so the engine has to use this same ten-digit pi; a more exact one
  // would fail.
  EXPECT_DOUBLE_EQ(s.stick[bde::ST_DEFLECTION], 2.0 * 3.0 * 3.141592654 / 180.0);
  EXPECT_DOUBLE_EQ(s.stick[bde::ST_LENGTH], 57.0);
  EXPECT_DOUBLE_EQ(s.stick[bde::ST_BOOST], (double)1.1f);
}

TEST(BdeInterface, FinishedAndFullAreSticky) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  ASSERT_EQ(FirstEvent(0, 1), BDE_OK);
  EXPECT_EQ(RunToEnd(), BDE_FINISHED);
  double time = 0.0;
  EXPECT_EQ(bde_get_time(0, &time), BDE_FINISHED);
  EXPECT_GT(time, 1.0);
  EXPECT_EQ(bde_gen_next_events(0), BDE_FINISHED);
  EXPECT_EQ(bde_gen_next_events(0), BDE_FINISHED);

  // Ten places short of the buffer's end: the step that crosses the mark
  // returns 9, and so does every later call; the events stay readable.
  ASSERT_EQ(FirstEvent(0, 1), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  // Moves the write position forward instead of playing a shot long enough to fill the buffer. One
  // more event then crosses the mark.
  s.next_free = s.events + BDE_EVENTS_FULL_MARK - 1;
  EXPECT_EQ(bde_gen_next_events(0), BDE_ERR_EVENTS_FULL);
  EXPECT_EQ(bde_gen_next_events(0), BDE_ERR_EVENTS_FULL);
  // Once full, the write position is parked at the very end of the buffer. The time query still
  // answers BDE_OK, because the shot was cut short and did not finish.
  EXPECT_EQ(s.next_free, s.events + BDE_MAX_EVENTS);
  EXPECT_EQ(bde_get_time(0, &time), BDE_OK);
  const auto evs = Events(0);
  ASSERT_EQ(evs.size(), 2u);
  EXPECT_EQ(evs[1].state, ROLLING);
}

TEST(BdeInterface, ClusterStepNearTheEndNeverWritesPastTheBuffer) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  // Two touching balls met together by the sliding cue ball: three events in one step.
  BDEBallInit balls[3] = {Ball(0, 0), Ball(-1, 5), Ball(1, 5)};
  BDEStickVelocity stroke = Stroke(50);
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  // The two object balls are 2 apart, so they touch, and the cue ball reaches both at the same
  // moment. That step needs three places and finds two, so it must stop part way without writing
  // the third.
  s.next_free = s.events + BDE_MAX_EVENTS - 2;  // room for two of the three
  EXPECT_EQ(bde_gen_next_events(0), BDE_ERR_EVENTS_FULL);
  EXPECT_EQ(s.pending_count, 2);  // the cue ball's contact with each ball
  EXPECT_EQ(s.next_free, s.events + BDE_MAX_EVENTS);
  // The newest-event pointers must still lie inside the buffer for every ball, including one whose
  // event found no room.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(s.newest[i], s.events);
    EXPECT_LT(s.newest[i], s.events + BDE_MAX_EVENTS);
  }
  EXPECT_EQ(bde_gen_next_events(0), BDE_ERR_EVENTS_FULL);
}

TEST(BdeInterface, QueriesOfOneRun) {
  Table t;
  ASSERT_EQ(t.Install(0, -1), BDE_OK);
  ASSERT_EQ(FirstEvent(0, 2), BDE_OK);
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  BDEBallState st;
  // The shot has two balls, so index 2 is the first one out of range.
  EXPECT_EQ(bde_get_ball_state(0, 2, 0.5, &st), BDE_ERR_BALL_INDEX);
  BDEEventOut ev;
  EXPECT_EQ(bde_get_first_event(0, 2, &ev), BDE_ERR_BALL_INDEX);
  // Clamped times: 1000 s reads as 900 s, -1 s as 0.
  BDEBallState a, b;
  ASSERT_EQ(bde_get_ball_state(0, 0, 1000.0, &a), BDE_OK);
  ASSERT_EQ(bde_get_ball_state(0, 0, 900.0, &b), BDE_OK);
  EXPECT_EQ(a.location[2], b.location[2]);
  ASSERT_EQ(bde_get_ball_state(0, 0, -1.0, &a), BDE_OK);
  EXPECT_EQ(a.location[2], 0.0);
  // The state at time 0 is the one after the stroke, so the cue ball is already sliding.
  EXPECT_EQ(a.state, SLIDING);
  // After the last event the cursor stays empty.
  ASSERT_EQ(bde_get_first_event(0, 0, &ev), BDE_OK);
  while (bde_get_next_event(0, &ev) == BDE_OK) {
  }
  // Asking again after the end neither wraps round to the first event nor fails in another way.
  // Only bde_get_first_event sets the cursor anew.
  EXPECT_EQ(bde_get_next_event(0, &ev), BDE_FINISHED);
}

TEST(BdeInterface, StopConditionsLeaveTheSlotRunning) {
  // Cushion 2 pockets at the first touch under event flag 0x01.
  Table t;
  t.cushions[2].flags |= BDE_OBJ_POCKET_NOW;
  ASSERT_EQ(t.Install(BDE_EV_INSTANT_POCKET | BDE_EV_STOP_CUE_POCKETED), BDE_OK);
  BDEBallInit balls[1] = {Ball(0, 150)};
  BDEStickVelocity stroke = Stroke(80);
  ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
  // RunToEnd gives BDE_FINISHED for a stop condition as well as for a shot at rest. The code from
  // bde_get_time tells them apart: BDE_OK here, BDE_FINISHED in the second run below.
  EXPECT_EQ(RunToEnd(), BDE_FINISHED);
  double time = -1.0;
  EXPECT_EQ(bde_get_time(0, &time), BDE_OK);  // stopped, not finished
  EXPECT_GT(time, 0.0);
  const auto ev = Events(0);
  EXPECT_EQ(ev.back().kind, BDE_KIND_POCKETED);
  EXPECT_EQ(ev.back().cat, 4);
  EXPECT_EQ(ev.back().index, 2);
  EXPECT_EQ(ev.back().state, POCKETED);
  BDEShotResult r;
  ASSERT_EQ(bde_get_shot_result(0, &r), BDE_OK);
  // Ball 0 is bit 0, so the mask is 1. The pocket masks are indexed by the object's index, here
  // cushion 2.
  EXPECT_EQ(r.pocketed_mask, 1);
  EXPECT_EQ(r.pocket_masks[2], 1);
  EXPECT_EQ(r.pocketed_count, 0);  // the cue ball is not counted
  EXPECT_EQ(r.on_table_mask, 0);
  // Without flag 0x01 the same cushion is an ordinary cushion.
  ASSERT_EQ(t.Install(BDE_EV_STOP_CUE_POCKETED), BDE_OK);
  ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
  EXPECT_EQ(RunToEnd(), BDE_FINISHED);
  EXPECT_EQ(bde_get_time(0, &time), BDE_FINISHED);
  ASSERT_EQ(bde_get_shot_result(0, &r), BDE_OK);
  EXPECT_EQ(r.pocketed_mask, 0);
  EXPECT_EQ(r.cue_zone_counts[2], 1);
}

TEST(BdeInterface, BreakOfFifteenBallsComesToRestOnTheTable) {
  Table t;
  t.reduced = {&t.cushions[0], &t.cushions[1], &t.cushions[2], &t.cushions[3]};
  t.full = {&t.bed, &t.floor, &t.cushions[0], &t.cushions[1], &t.cushions[2], &t.cushions[3]};
  for (int mask : {0, -1}) {
    SCOPED_TRACE(mask);
    ASSERT_EQ(t.Install(0, mask), BDE_OK);
    BDEBallInit balls[16];
    balls[0] = Ball(0.3, -100);
    int n = 1;
    // Slightly more than two ball radii, so the racked balls start close together but not in
    // contact.
    const double gap = 2.0 + 1e-4;
    // Rows of 1 to 5 balls centred on x = 0, which fills balls[1] to balls[15]. A row spacing of
    // gap * sqrt(3)/2 puts neighbours in adjacent rows one gap apart as well. The apex is ball 1
    // at z = 50, the one expected as first hit below.
    for (int row = 0; row < 5; ++row)
      for (int k = 0; k <= row; ++k) balls[n++] = Ball((k - row / 2.0) * gap, 50 + row * gap * std::sqrt(3.0) / 2.0);
    BDEStickVelocity stroke = Stroke(300);
    ASSERT_EQ(bde_gen_first_event(0, 16, balls, &stroke), BDE_OK);
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    BDEBallState st[16];
    double end;
    ASSERT_EQ(bde_get_time(0, &end), BDE_FINISHED);
    ASSERT_EQ(bde_get_ball_states(0, end, st), BDE_OK);
    for (int i = 0; i < 16; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(st[i].state == STOPPED) << st[i].state;
      // A ball's centre can come no closer to a cushion than its radius of 1; the extra 0.1 is
      // tolerance. The height, by contrast, must be exactly 0.
      EXPECT_LE(std::fabs(st[i].location[0]), kHalfWidth - 1.0 + 0.1);
      EXPECT_LE(std::fabs(st[i].location[2]), kHalfLength - 1.0 + 0.1);
      EXPECT_EQ(st[i].location[1], 0.0);
    }
    // No two balls end up overlapping.
    for (int i = 0; i < 16; ++i)
      for (int j = i + 1; j < 16; ++j) {
        const double dx = st[i].location[0] - st[j].location[0], dz = st[i].location[2] - st[j].location[2];
        // Touching centres are 2 apart, 4 when squared. The slack of 0.05 accepts distances down
        // to about 1.987.
        EXPECT_GT(dx * dx + dz * dz, 4.0 - 0.05) << i << " " << j;
      }
    BDEShotResult r;
    ASSERT_EQ(bde_get_shot_result(0, &r), BDE_OK);
    EXPECT_EQ(r.first_hit, 1);
    EXPECT_EQ(r.start_mask, 0xFFFF);
  }
}

TEST(BdeInterface, DamagedInputEndsInsteadOfHanging) {
  Table t;
  ASSERT_EQ(t.Install(0, -1), BDE_OK);
  // A location that is not a number, an unknown state word and a stroke of
  // infinite speed: the shot ends (finished or full), never loops or crashes.
  BDEBallInit balls[3] = {Ball(0, 0), Ball(std::nan(""), 10), Ball(3, 30, 7)};
  BDEStickVelocity stroke = Stroke(50);
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
  // The unknown state word 7 is replaced when the shot is set up, before any event is worked out.
  EXPECT_EQ(bde::g_slots[0].work[2].state, STOPPED);
  int rc = RunToEnd();
  EXPECT_TRUE(rc == BDE_FINISHED || rc == BDE_ERR_EVENTS_FULL) << rc;
  // Only ball 0 takes part in this shot, so the infinite speed is the only damaged value in it.
  BDEStickVelocity wild = Stroke(INFINITY);
  ASSERT_EQ(bde_gen_first_event(0, 1, balls, &wild), BDE_OK);
  rc = RunToEnd();
  EXPECT_TRUE(rc == BDE_FINISHED || rc == BDE_ERR_EVENTS_FULL) << rc;
  // An empty shot and a missing ball array share the ball index code, while a missing stroke is
  // reported as a missing stick record even though one is set.
  EXPECT_EQ(bde_gen_first_event(0, 0, balls, &stroke), BDE_ERR_BALL_INDEX);
  EXPECT_EQ(bde_gen_first_event(0, 1, nullptr, &stroke), BDE_ERR_BALL_INDEX);
  EXPECT_EQ(bde_gen_first_event(0, 1, balls, nullptr), BDE_ERR_NO_STICK_SPEC);
}
