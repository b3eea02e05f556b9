// The shot-result tally, fed with the pending items of event steps.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

using namespace bdetest;

namespace {

struct Tally {
  Table t;
  bde::Slot* s = nullptr;

  explicit Tally(int balls = 4, int flags = 0) {
    EXPECT_EQ(t.Install(flags), BDE_OK);
    BDEBallInit b[8];
    for (int i = 0; i < balls; ++i) b[i] = Ball(10.0 * i, 0);
    BDEStickVelocity stroke = Stroke(10.0);
    EXPECT_EQ(bde_gen_first_event(0, balls, b, &stroke), BDE_OK);
    s = &bde::g_slots[0];
  }
  // One event step with one item.
  void Step(int ball, const BDEObject* o, int other = 0, int outcome = 0) {
    s->pending[0] = BDEPendingItem{0.0, o, (uint8_t)ball, (uint8_t)(o ? o->cat : BDE_KIND_BALL), (uint8_t)other,
                                   (uint8_t)outcome};
    s->pending_count = 1;
    bde::update_shot_result(*s);
  }
  void Hit(int ball, int other) { Step(ball, nullptr, other); }
  const BDEShotResult& r() const { return *s->result; }
};

}  // namespace

TEST(BdeShotResult, RailsAndHitsOfAThreeCushionShot) {
  Tally k;
  for (int i = 0; i < 3; ++i) k.Step(0, &k.t.cushions[i]);
  k.Hit(0, 1);
  k.Step(0, &k.t.cushions[3]);
  k.Hit(0, 1);  // the first ball again
  k.Hit(0, 2);
  const BDEShotResult& r = k.r();
  EXPECT_EQ(r.first_hit, 1);
  EXPECT_EQ(r.second_hit, 2);
  EXPECT_EQ(r.rails_before_second, 4);  // rails before the first ball count as well
  EXPECT_EQ(r.cue_rail_before_hit, 1);
  EXPECT_EQ(r.cue_rail_after_hit, 1);
  EXPECT_EQ(r.cue_contact_mask, 6);
  EXPECT_EQ(r.cue_contact_count, 2);
  EXPECT_EQ(r.repeat_hit_mask, 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.cue_zone_counts[i], 1) << i;
  EXPECT_EQ(r.zone_masks[0], 1);
  EXPECT_EQ(r.zone_masks[3], 0);  // the cue ball's zones count only before the first hit
  EXPECT_EQ(r.cue_touched_object, 0);  // zones are not objects for this
}

TEST(BdeShotResult, ObjectBallsAfterTheFirstHit) {
  Tally k;
  k.Hit(2, 0);  // ball 2 rolls into the resting cue ball before any hit
  EXPECT_EQ(k.r().first_hit, 0);
  EXPECT_EQ(k.r().second_hit, 0);
  EXPECT_EQ(k.r().cue_contact_mask, 4);
  k.Hit(0, 1);
  k.Hit(1, 3);
  for (int i = 0; i < 3; ++i) k.Step(3, &k.t.cushions[i % 2]);  // ball 3 reaches rails three times
  k.Step(1, &k.t.cushions[2]);
  const BDEShotResult& r = k.r();
  EXPECT_EQ(r.first_hit, 1);
  EXPECT_EQ(r.rail_after_hit_count, 2);  // once per ball, however often
  EXPECT_EQ(r.object_contact_mask, 0xA);
  EXPECT_EQ(r.zone_masks[0], 8);
  EXPECT_EQ(r.zone_masks[2], 2);
  EXPECT_EQ(r.cue_rail_after_hit, 0);
}

TEST(BdeShotResult, PocketsAndTheFloor) {
  Tally k;
  BDEObject pocket4 = k.t.bottom;
  pocket4.index = 4;
  k.Step(0, &pocket4, 0, 1);
  k.Step(2, &pocket4, 0, 1);
  k.Step(3, &k.t.floor, 0, 2);
  const BDEShotResult& r = k.r();
  EXPECT_EQ(r.pocket_masks[4], 5);
  EXPECT_EQ(r.pocketed_mask, 5);
  EXPECT_EQ(r.pocketed_count, 1);  // the cue ball is not counted
  EXPECT_EQ(r.off_table_mask, 8);
  EXPECT_EQ(r.on_table_mask, 2);
  EXPECT_EQ(r.start_mask, 15);
  EXPECT_EQ(r.cue_touched_object, 1);
}

TEST(BdeShotResult, JumpOverARestingBall) {
  // The cue ball flies from (0, 0) and lands at (0, 20); ball 1 rests beside
  // the flight line.
  const struct {
    double x, z;
    int jumped;
  } cases[] = {{1.9, 10.0, 1}, {-1.9, 3.0, 1}, {2.1, 10.0, 0}, {0.0, 25.0, 0}, {0.0, -3.0, 0}};
  for (const auto& c : cases) {
    Table t;
    ASSERT_EQ(t.Install(BDE_EV_JUMP_TEST), BDE_OK);
    BDEBallInit b[2] = {Ball(0, 0), Ball(c.x, c.z)};
    BDEStickVelocity stroke = Stroke(10.0);
    ASSERT_EQ(bde_gen_first_event(0, 2, b, &stroke), BDE_OK);
    bde::Slot& s = bde::g_slots[0];
    BDEEvent& w = s.work[0];
    w.state = FLYING;
    ASSERT_TRUE(bde::append_event(s, 0));
    w.state = SLIDING;
    w.location[2] = 20.0;
    ASSERT_TRUE(bde::append_event(s, 0));
    s.pending[0] = BDEPendingItem{0.0, &t.bed, 0, (uint8_t)t.bed.cat, 0, 0};
    s.pending_count = 1;
    bde::update_shot_result(s);
    EXPECT_EQ(s.result->jumped_over, c.jumped) << c.x << " " << c.z;
    EXPECT_EQ((s.working_flags & BDE_EV_JUMP_TEST) != 0, c.jumped == 0) << c.x << " " << c.z;
  }
}

TEST(BdeShotResult, LinesBandAndTargetMarkersOfTheCueBall) {
  Tally k(4, BDE_EV_REPORT_LINES | BDE_EV_REPORT_BAND | BDE_EV_TARGET_CIRCLE);
  BDEObject line = k.t.cushions[0], band = k.t.cushions[0];
  line.flags = BDE_OBJ_LINE;
  line.cat = 8;
  line.index = 2;
  band.flags = BDE_OBJ_BAND;
  band.cat = 9;
  band.index = 4;
  k.Step(0, &line);
  EXPECT_EQ(k.r().cue_line_before_hit, 1);
  EXPECT_EQ(k.s->working_flags & BDE_EV_REPORT_LINES, 0);
  EXPECT_EQ(k.s->last_touched, 3);  // the marker's index + 1
  k.Step(0, &band);
  EXPECT_EQ(k.r().cue_touched_marker, 1);
  EXPECT_EQ(k.s->working_flags & BDE_EV_REPORT_BAND, 0);
  EXPECT_EQ(k.s->last_touched, 5);
  // Markers and lines are objects the cue ball touched; they are no rails.
  EXPECT_EQ(k.r().cue_touched_object, 1);
  EXPECT_EQ(k.s->cue_rail_count, 0);
  // A line after the first hit no longer counts; an object ball's does not either.
  Tally late(4, BDE_EV_REPORT_LINES);
  late.Hit(0, 1);
  late.Step(0, &line);
  late.Step(2, &line);
  EXPECT_EQ(late.r().cue_line_before_hit, 0);
}

TEST(BdeShotResult, SecondHitFromEitherSideAndInOneStep) {
  // The cue ball's first ball, then an object ball running into the cue ball.
  Tally k;
  k.Step(0, &k.t.cushions[0]);
  k.Hit(0, 2);
  k.Step(0, &k.t.cushions[1]);
  k.Hit(3, 0);
  EXPECT_EQ(k.r().first_hit, 2);
  EXPECT_EQ(k.r().second_hit, 3);
  EXPECT_EQ(k.r().rails_before_second, 2);
  EXPECT_EQ(k.r().cue_contact_mask, 0xC);
  // A cluster step: both balls of one step, in item order.
  Tally c;
  c.s->pending[0] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 2, 0};
  c.s->pending[1] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 1, 0};
  c.s->pending_count = 2;
  bde::update_shot_result(*c.s);
  EXPECT_EQ(c.r().first_hit, 2);
  EXPECT_EQ(c.r().second_hit, 1);
  EXPECT_EQ(c.r().cue_contact_count, 2);
}

TEST(BdeShotResult, StateChangesAndDamagedIndicesAreNoContacts) {
  Tally k;
  // A state change of ball 2 carries other ball 0 but touched nothing.
  k.s->pending[0] = BDEPendingItem{0.0, nullptr, 2, BDE_KIND_STATE, 0, 0};
  k.s->pending_count = 1;
  bde::update_shot_result(*k.s);
  EXPECT_EQ(k.r().cue_contact_mask, 0);
  // A zone or pocket numbered past the six tables is not written anywhere.
  BDEObject zone = k.t.cushions[0], pocket = k.t.bottom;
  zone.index = 9;
  pocket.index = -1;
  k.Step(0, &zone);
  k.Step(1, &pocket, 0, 1);
  const BDEShotResult& r = k.r();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r.cue_zone_counts[i], 0) << i;
    EXPECT_EQ(r.zone_masks[i], 0) << i;
    EXPECT_EQ(r.pocket_masks[i], 0) << i;
  }
  EXPECT_EQ(r.pocketed_mask, 2);  // still pocketed
  EXPECT_EQ(r.on_table_mask, 0xD);
  EXPECT_EQ(r.rails_before_second, 0);
}

TEST(BdeShotResult, SimulatedStraightShotIntoTheFarCushion) {
  // The cue ball drives ball 1 up the table into the far cushion (index 2).
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEBallInit b[3] = {Ball(0, 0), Ball(0, 100), Ball(50, -150)};
  BDEStickVelocity stroke = Stroke(150.0);
  ASSERT_EQ(bde_gen_first_event(0, 3, b, &stroke), BDE_OK);
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  BDEShotResult r{};
  ASSERT_EQ(bde_get_shot_result(0, &r), BDE_OK);
  EXPECT_EQ(r.start_mask, 7);
  EXPECT_EQ(r.first_hit, 1);
  EXPECT_EQ(r.cue_contact_mask & 2, 2);
  EXPECT_EQ(r.cue_rail_before_hit, 0);
  EXPECT_EQ(r.zone_masks[2] & 2, 2);
  EXPECT_GE(r.rail_after_hit_count, 1);
  EXPECT_EQ(r.object_contact_mask, 0);
  EXPECT_EQ(r.on_table_mask, 7);
  EXPECT_EQ(r.miscue, 0);
  EXPECT_FLOAT_EQ(r.initial_direction_z, 1.0f);
}
