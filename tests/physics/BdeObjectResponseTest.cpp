// Ball-object contact responses: cushions, the bed, markers and pockets,
// against the impulse equations and the separation rules.
#include "tests/support/BdeTestTable.h"
#include "physics/bdeVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace bdetest;

namespace {

std::vector<BDEContactReport> g_reports;
void Record(BDEContactReport* r) { g_reports.push_back(*r); }

// Slot 0 with one ball whose work record the test then sets; the callback records.
bde::Slot& OneBall(Table& t) {
  EXPECT_EQ(t.Install(), BDE_OK);
  BDEEventSpec spec{0, 0, Record, 0.0, 0};
  EXPECT_EQ(bde_set_event_spec(0, &spec), BDE_OK);
  BDEBallInit ball = Ball(0, 0);
  BDEStickVelocity stroke = Stroke(1.0);
  EXPECT_EQ(bde_gen_first_event(0, 1, &ball, &stroke), BDE_OK);
  g_reports.clear();
  return bde::g_slots[0];
}

void SetMotion(BDEEvent& b, double x, double y, double z, double vx, double vy, double vz, int state) {
  b.location[0] = x;
  b.location[1] = y;
  b.location[2] = z;
  b.velocity[0] = vx;
  b.velocity[1] = vy;
  b.velocity[2] = vz;
  for (double& w : b.rotation) w = 0.0;
  b.state = state;
  bde::recompute_speeds(b);
  if (state == SLIDING) bde::recompute_slip(b);
}

void Touch(bde::Slot& s, const BDEObject& o) {
  BDEPendingItem item{0.0, &o, 0, (uint8_t)o.cat, (uint8_t)o.index, 0};
  bde::process_object_contact(s, item);
}

}  // namespace

TEST(BdeObjectResponse, CushionRestitutionFrictionAndCallback) {
  Table t;
  bde::Slot& s = OneBall(t);
  // Cushion 0 (nose plane x = 100, normal -x): restitution 0.8, friction 0.2.
  // A spinless ball at 30 degrees, touching the cushion.
  BDEEvent& b = s.work[0];
  SetMotion(b, 99.0, 0.0, 0.0, 40.0, 0.0, 30.0, SLIDING);
  Touch(s, t.cushions[0]);
  // Normal: -0.8 of the approach speed. The contact slips along +z at 30, more
  // than 0.2 x 40: friction takes (2/7) 8 off the tangential speed and spins
  // the ball about the vertical by (5/7) 8.
  EXPECT_NEAR(b.velocity[0], -0.8 * 40.0, 1e-5);
  EXPECT_NEAR(b.velocity[2], 30.0 - (2.0 / 7.0) * 0.2 * 40.0, 1e-5);
  EXPECT_NEAR(std::fabs(b.rotation[1]), (5.0 / 7.0) * 0.2 * 40.0, 1e-5);
  EXPECT_EQ(b.state, SLIDING);
  EXPECT_EQ(s.newest[0]->kind, 4);
  EXPECT_EQ(s.newest[0]->other, 0);
  EXPECT_NEAR(s.newest[0]->impact_speed, 40.0f, 1e-4);
  ASSERT_EQ(g_reports.size(), 1u);  // 40 is above the material's threshold of 1
  EXPECT_EQ(g_reports[0].material_id, 7);
  EXPECT_EQ(g_reports[0].speed, 40.0);
}

TEST(BdeObjectResponse, SlipSmallerThanFrictionStopsAtTheContact) {
  Table t;
  bde::Slot& s = OneBall(t);
  BDEEvent& b = s.work[0];
  SetMotion(b, 99.0, 0.0, 0.0, 40.0, 0.0, 2.0, SLIDING);  // slip 2 < 0.2 x 40
  Touch(s, t.cushions[0]);
  // After the impulse the contact point (at -n from the centre) has no tangential speed.
  const double n[3] = {-1.0, 0.0, 0.0};
  double nxw[3];
  bde::cross3(n, b.rotation, nxw);
  EXPECT_NEAR(b.velocity[2] + nxw[2], 0.0, 1e-9);
  EXPECT_NEAR(b.velocity[1] + nxw[1], 0.0, 1e-9);
}

TEST(BdeObjectResponse, SlowAndSunkenBallsLeaveTheCushionAtTheSeparationSpeed) {
  const double D = (double)0.125f;
  const double kf = (double)(float)kSlide;
  const struct {
    double sunk, approach, expected;
  } cases[] = {
      {0.0, 0.5, D},                                                      // restitution 0 below 1
      {0.001, 0.5, std::sqrt(((double)0.00001f + 0.001) * 4.0 * kf / 7.0)},  // pushed out the faster
      {0.01, 0.5, std::sqrt(((double)0.00001f + 0.01) * 4.0 * kf / 7.0)},    // the deeper it sank
  };
  for (const auto& c : cases) {
    Table t;
    t.cushion.restitution_velocity[0] = 1.0f;  // restitution 0 for slower approaches
    bde::Slot& s = OneBall(t);
    BDEEvent& b = s.work[0];
    SetMotion(b, 99.0 + c.sunk, 0.0, 0.0, c.approach, 0.0, 0.0, ROLLING);
    Touch(s, t.cushions[0]);
    EXPECT_NEAR(b.velocity[0], -c.expected, 1e-9) << c.sunk;
    EXPECT_EQ(b.velocity[1], 0.0) << c.sunk;  // small vertical speeds are cancelled on the bed
    EXPECT_EQ(b.state, SLIDING) << c.sunk;
    EXPECT_TRUE(g_reports.empty()) << "0.5 is below the callback threshold";
  }
}

TEST(BdeObjectResponse, FlyingBallLandsOrBouncesOnTheBed) {
  // The bed's material (the cloth): first restitution velocity 8.
  for (double vy : {5.0, 9.0, 50.0}) {
    Table t;
    bde::Slot& s = OneBall(t);
    BDEEvent& b = s.work[0];
    SetMotion(b, 0.0, 0.0, 0.0, 0.0, vy, 20.0, FLYING);
    Touch(s, t.bed);
    if (vy < 8.0) {
      EXPECT_EQ(b.state, SLIDING) << vy;
      EXPECT_EQ(b.velocity[1], 0.0) << vy;
      EXPECT_EQ(b.location[1], 0.0) << vy;
      EXPECT_EQ(b.velocity[2], 20.0) << vy;
    } else {
      const double e = vy < 40.0 ? (double)0.7f + ((double)0.6f - (double)0.7f) * (vy - 8.0) / 32.0
                                 : (double)0.6f + ((double)0.55f - (double)0.6f) * (vy - 40.0) / 20.0;
      EXPECT_EQ(b.state, FLYING) << vy;
      EXPECT_NEAR(b.velocity[1], -e * vy, 1e-6) << vy;
      // Cloth friction 1 against a slip of 20: the ball slows by at most (2/7) mu h.
      EXPECT_NEAR(b.velocity[2], 20.0 - (2.0 / 7.0) * std::min(20.0, vy), 1e-6) << vy;
    }
    EXPECT_NEAR(s.newest[0]->impact_speed, (float)vy, 1e-4) << vy;
  }
}

TEST(BdeObjectResponse, MarkerLeavesTheMotionAlone) {
  Table t;
  double g[BDE_GEOMETRY_DOUBLES] = {0, 0, 10, 0, 0, -1};
  BDEObject line = Table::Obj(BDE_OBJ_LINE, &t.cushion, 8, 0, BDE_SHAPE_PLANE, g);
  bde::Slot& s = OneBall(t);
  BDEEvent& b = s.work[0];
  SetMotion(b, 0.0, 0.0, 9.0, 0.0, 0.0, 30.0, SLIDING);
  Touch(s, line);
  EXPECT_EQ(b.velocity[2], 30.0);
  EXPECT_EQ(b.state, SLIDING);
  EXPECT_EQ(s.newest[0]->kind, 8);
  EXPECT_TRUE(g_reports.empty());
}

TEST(BdeObjectResponse, BallRolledIntoThePocketIsReportedThere) {
  Table t;
  // The bed is cut away over the pocket, so a ball rolling over the rim falls.
  double hole[BDE_CLIP_HOLE_DOUBLES] = {-60, -150, 2.0};
  BDEClipItem clip{BDE_CLIP_HOLE, hole};
  t.bed.sub_count = 1;
  t.bed.clips = &clip;
  // and a liner holds it above the pocket bottom.
  double liner_g[BDE_GEOMETRY_DOUBLES] = {-60, 1.0, -150, -60, 4.0, -150, 2.5};
  BDEObject liner = Table::Obj(0, &t.cloth, 9, 0, BDE_SHAPE_CYLINDER_INSIDE, liner_g);
  t.full.push_back(&liner);
  ASSERT_EQ(t.Install(BDE_EV_JUMP_TEST), BDE_OK);
  // The cue ball drives ball 1 straight into the pocket at (-60, -150).
  BDEBallInit balls[3] = {Ball(-60, -120), Ball(-60, -135), Ball(50, 50)};
  BDEStickVelocity stroke = Stroke(40.0, 0.0, -1.0);
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  const std::vector<BDEEventOut> ev = Events(1);
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.back().kind, BDE_KIND_POCKETED);
  EXPECT_EQ(ev.back().state, POCKETED);
  EXPECT_EQ(ev.back().cat, 6);  // the pocket bottom
  EXPECT_EQ(ev.back().index, 0);
  BDEShotResult r{};
  ASSERT_EQ(bde_get_shot_result(0, &r), BDE_OK);
  EXPECT_EQ(r.start_mask, 7);
  EXPECT_EQ(r.pocket_masks[0], 2);
  EXPECT_EQ(r.pocketed_mask, 2);
  EXPECT_EQ(r.on_table_mask, 5);
  EXPECT_EQ(r.pocketed_count, 1);
  EXPECT_EQ(r.first_hit, 1);
  EXPECT_EQ(r.second_hit, 0);
  EXPECT_EQ(r.cue_contact_count, 1);
  EXPECT_EQ(r.jumped_over, 0);
  EXPECT_NEAR(r.initial_direction_z, -1.0f, 1e-6);
}

TEST(BdeObjectResponse, HardJumpLeavesTheTableSoftShotStaysOn) {
  Table t;
  // One long cushion: its nose a line 1.27 radii above the bed at x = 100
  // (running towards -z, so it faces the table); the bed ends under it and a
  // rough floor that soon stops a ball lies beyond.
  double nose_g[BDE_GEOMETRY_DOUBLES] = {100, 1.0 - 1.27, 200, 100, 1.0 - 1.27, -200};
  BDEObject nose = Table::Obj(BDE_OBJ_RAIL, &t.cushion, 4, 0, BDE_SHAPE_SEGMENT, nose_g);
  double edge[6] = {100, 0, 0, 1, 0, 0};
  BDEClipItem clip{BDE_CLIP_HALF_SPACE, edge};
  t.bed.sub_count = 1;
  t.bed.clips = &clip;
  BDEMaterial ground = MakeMaterial(11, 0.3f, 0.8f);
  ground.restitution_velocity[0] = 8.0f;
  ground.third_points = 1;
  ground.damping[0] = 0.5f;
  t.floor.material = &ground;
  t.full = {&t.bed, &t.floor, &nose, &t.cushions[1], &t.cushions[2], &t.cushions[3]};
  t.reduced = {&nose, &t.cushions[1], &t.cushions[2], &t.cushions[3]};
  t.minimal = t.reduced;
  ASSERT_EQ(t.Install(), BDE_OK);
  const struct {
    double speed, elevation_deg;
    bool off;
  } cases[] = {{40.0, 0.0, false}, {300.0, 25.0, true}};
  for (const auto& c : cases) {
    BDEBallInit ball = Ball(80, 0);
    BDEStickVelocity s = Stroke(c.speed, 1.0, 0.0);
    s.butt_cos = std::cos(c.elevation_deg * M_PI / 180.0);
    s.butt_sin = std::sin(c.elevation_deg * M_PI / 180.0);
    ASSERT_EQ(bde_gen_first_event(0, 1, &ball, &s), BDE_OK);
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    BDEShotResult r{};
    bde_get_shot_result(0, &r);
    const std::vector<BDEEventOut> ev = Events(0);
    ASSERT_FALSE(ev.empty());
    if (c.off) {
      EXPECT_EQ(r.off_table_mask, 1);
      EXPECT_EQ(r.on_table_mask, 0);
      EXPECT_EQ(ev.back().kind, BDE_KIND_OFF_TABLE);
      EXPECT_EQ(ev.back().cat, 3);  // on the floor
      EXPECT_GT(ev.back().location[0], 100.0);
    } else {
      EXPECT_EQ(r.off_table_mask, 0);
      EXPECT_EQ(r.on_table_mask, 1);
      EXPECT_EQ(ev.back().state, STOPPED);
      EXPECT_LT(ev.back().location[0], 100.0);
      EXPECT_EQ(r.cue_rail_before_hit, 1);  // it came back off the cushion
    }
  }
}
