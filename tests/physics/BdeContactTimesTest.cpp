// Contact times against independent geometry, and the solvers' edge rules.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bdetest;

namespace {

// A ball rolling (or sliding) from (x, 0, z) along +z at speed v.
BDEEvent Moving(int state, double x, double z, double v) {
  BDEEvent b{};
  b.state = state;
  b.location[0] = x;
  b.location[2] = z;
  b.orientation[0] = 1.0;
  b.speed = v;
  b.direction[2] = 1.0;
  b.velocity[2] = v;
  if (state == ROLLING) {
    b.spin_speed = v;
    b.spin_axis[0] = 1.0;
    b.rotation[0] = v;
  } else {
    // No spin: the slip points back along the motion.
    b.slip_direction[2] = -1.0;
    b.slip_speed = v;
  }
  return b;
}

// Runs the own-event search of one record against the reduced list, after
// its state change was offered (the rolling stop or the end of sliding).
BDEPendingItem Search(const BDEEvent& b, int flags = 0, int mask = 0) {
  BDEPendingItem cand{BDE_TIME_UNKNOWN, nullptr, 0, 0, 0, 0};
  bde::offer_state_change(cand, b.state == ROLLING ? b.speed / kRoll : b.slip_speed / kSlide);
  bde::SearchContext ctx{&b, &cand, flags, mask, 0.0, 0.0, 0.0};
  if (b.state == ROLLING) bde::rolling_object_search(ctx);
  else bde::sliding_object_search(ctx);
  return cand;
}

double RollTime(double s, double v) {
  const double R = (double)(float)kRoll;
  return (v - std::sqrt(v * v - 2.0 * R * s)) / R;
}

// Smallest positive root of z(t) = v t - (S/7) t^2 reaching d.
double SlideTime(double d, double v) {
  const double k = (double)(float)kSlide / 7.0;
  return (v - std::sqrt(v * v - 4.0 * k * d)) / (2.0 * k);
}

}  // namespace

TEST(BdeSolvers, RollingTimeToDistance) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  EXPECT_EQ(bde::rolling_time_to_distance(0.0, 0.01), 0.0);       // zero distance, even slowly
  EXPECT_EQ(bde::rolling_time_to_distance(100.0, 10.0), BDE_TIME_NEVER);  // stops after 10 radii
  EXPECT_EQ(bde::rolling_time_to_distance(-1.0, 10.0), BDE_TIME_NEVER);
  EXPECT_EQ(bde::rolling_time_to_distance(1.0, 0.0), BDE_TIME_NEVER);
  EXPECT_NEAR(bde::rolling_time_to_distance(7.5, 10.0), 1.0, 1e-12);  // 10 - 2.5 = 7.5 radii in 1 s
}

TEST(BdeSolvers, QuarticRoots) {
  // Touching now and closing: contact at once; touching but opening: only a later crossing.
  const double closing[5] = {-0.005, -1.0, 0.0, 0.0, 0.0};
  EXPECT_EQ(bde::first_falling_root(closing, 10.0), 0.0);
  const double opening[5] = {-0.005, 1.0, 0.0, 0.0, 0.0};
  EXPECT_EQ(bde::first_falling_root(opening, 10.0), -1.0);
  // (t - 1)(t - 3) + 1e-? : falls through zero at t = 1 after starting apart.
  const double parabola[5] = {3.0, -4.0, 1.0, 0.0, 0.0};
  EXPECT_NEAR(bde::first_falling_root(parabola, 10.0), 1.0, 1e-9);
  EXPECT_EQ(bde::first_falling_root(parabola, 0.5), -1.0);  // beyond the horizon
  // No inflection point (c3 = c4 = 0): the linear estimate starts the search.
  double d[4], t1, t2;
  const double line[5] = {2.0, -4.0, 0.0, 0.0, 0.0};
  bde::quartic_derivative(line, d);
  bde::quartic_inflection_points(d, line, t1, t2);
  EXPECT_EQ(t1, bde::NO_INFLECTION);
  EXPECT_NEAR(bde::first_falling_root(line, 10.0), 0.5, 1e-12);
  // A root just before now: 0 when closing, rejected as negative otherwise.
  const double q_close[5] = {-0.001, -2.0, 0.0, 0.0, 0.0};  // root at -0.0005
  bde::quartic_derivative(q_close, d);
  EXPECT_EQ(bde::newton_falling_from(-0.0005, 10.0, d, q_close), 0.0);
  const double q_open[5] = {0.001, 2.0, 0.0, 0.0, 0.0};  // rising through zero at -0.0005
  bde::quartic_derivative(q_open, d);
  EXPECT_EQ(bde::newton_rising(-0.0005, q_open, d), -0.0005);
  // A root that converges only to |q| = 0.002 is rejected: q has its minimum 0.002 above zero.
  const double no_root[5] = {1.002, -2.0, 1.0, 0.0, 0.0};
  EXPECT_EQ(bde::first_falling_root(no_root, 10.0), -1.0);
}

TEST(BdeContactTimes, RollingBallReachesCushionLine) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  struct Case {
    const char* what;
    double z, v;
    double expected;
  };
  const double L = kHalfLength;
  const Case cases[] = {
      {"straight at the cushion", 150.0, 30.0, RollTime(L - 1.0 - 150.0, 30.0)},
      {"overlapping by 0.05 and approaching", L - 0.95, 30.0, 0.0},
      {"overlapping by 0.2 finds nothing on the near side", L - 0.8, 30.0, 30.0 / kRoll},
      {"stops before the cushion", 150.0, 10.0, 10.0 / kRoll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BDEEvent b = Moving(ROLLING, 0.0, c.z, c.v);
    BDEPendingItem cand{BDE_TIME_UNKNOWN, nullptr, 0, 0, 0, 0};
    bde::offer_state_change(cand, c.v / kRoll);
    bde::SearchContext ctx{&b, &cand, 0, 0, 0.0, 0.0, 0.0};
    bde::rolling_object_search(ctx);
    EXPECT_NEAR(cand.time, c.expected, 1e-9);
    if (c.expected < c.v / kRoll) {
      EXPECT_EQ(cand.object, &t.cushions[2]);
      EXPECT_EQ(cand.kind, 4);
      EXPECT_EQ(cand.other, 2);
    }
  }
}

TEST(BdeContactTimes, SlidingBallReachesCushionLine) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  const BDEEvent b = Moving(SLIDING, 0.0, kHalfLength - 6.0, 50.0);
  const BDEPendingItem cand = Search(b);
  EXPECT_NEAR(cand.time, SlideTime(5.0, 50.0), 1e-9);
  EXPECT_EQ(cand.object, &t.cushions[2]);
}

TEST(BdeContactTimes, MinimalListMaskSelectsObjects) {
  Table t;
  ASSERT_EQ(t.Install(BDE_EV_MINIMAL_LIST, 0, 0.0, 0), BDE_OK);
  const BDEEvent b = Moving(ROLLING, 0.0, 150.0, 30.0);
  EXPECT_EQ(Search(b, bde::CTX_MINIMAL, 0).object, nullptr);              // bit 2 clear
  EXPECT_EQ(Search(b, bde::CTX_MINIMAL, 1 << 2).object, &t.cushions[2]);  // bit 2 set
  EXPECT_EQ(Search(b, bde::CTX_MINIMAL, ~(1 << 2)).object, nullptr);
}

TEST(BdeContactTimes, CaptureCircleIsEnteredWithoutClipTest) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  // Rolling straight at the pocket centre: the centre enters radius 2.
  const BDEEvent b = Moving(ROLLING, -60.0, -170.0, 30.0);
  const BDEPendingItem cand = Search(b);
  EXPECT_EQ(cand.object, &t.capture);
  EXPECT_NEAR(cand.time, RollTime(18.0, 30.0), 1e-9);
  // Sliding at it: the same crossing from the sliding equations.
  const BDEEvent sl = Moving(SLIDING, -60.0, -160.0, 50.0);
  const BDEPendingItem c2 = Search(sl);
  EXPECT_EQ(c2.object, &t.capture);
  EXPECT_NEAR(c2.time, SlideTime(8.0, 50.0), 1e-9);
}

TEST(BdeContactTimes, ClipListsKeepAndExclude) {
  // Keep only x <= 0 (any-of) or, failing that, nothing with z > 5.
  double keep_left[6] = {0, 0, 0, 1, 0, 0};
  double below5[6] = {0, 0, 5, 0, 0, 1};
  double hole[BDE_CLIP_HOLE_DOUBLES] = {3, 3, 1.0, 1.0};
  BDEClipItem any_first[2] = {{BDE_CLIP_ANY_HALF_SPACE, keep_left}, {BDE_CLIP_HALF_SPACE, below5}};
  const double left_far[3] = {-1, 0, 9};
  const double right_far[3] = {1, 0, 9};
  const double right_near[3] = {1, 0, 1};
  // An any-of that keeps the point ignores every later item.
  EXPECT_FALSE(bde::clip_list_excludes(2, any_first, left_far));
  EXPECT_TRUE(bde::clip_list_excludes(2, any_first, right_far));
  EXPECT_TRUE(bde::clip_list_excludes(2, any_first, right_near));  // the any-of failed
  BDEClipItem with_hole[1] = {{BDE_CLIP_HOLE, hole}};
  const double in_hole[3] = {3.5, 0, 3};
  const double off_hole[3] = {4.5, 0, 3};
  EXPECT_TRUE(bde::clip_list_excludes(1, with_hole, in_hole));
  EXPECT_FALSE(bde::clip_list_excludes(1, with_hole, off_hole));
  // A nested list excludes where it does not exclude: it marks the kept region.
  BDEClipItem nested[1] = {{1, with_hole}};
  EXPECT_FALSE(bde::clip_list_excludes(1, nested, in_hole));
  EXPECT_TRUE(bde::clip_list_excludes(1, nested, off_hole));
}

TEST(BdeContactTimes, ClippedCushionIsMissedThroughItsGap) {
  Table t;
  // Cushion 2 is cut away for |x| < 5 (a pocket mouth).
  double keep_left[6] = {-5, 0, 0, 1, 0, 0};
  double keep_right[6] = {5, 0, 0, -1, 0, 0};
  BDEClipItem clips[2] = {{BDE_CLIP_ANY_HALF_SPACE, keep_left}, {BDE_CLIP_ANY_HALF_SPACE, keep_right}};
  t.cushions[2].sub_count = 2;
  t.cushions[2].clips = clips;
  ASSERT_EQ(t.Install(), BDE_OK);
  EXPECT_EQ(Search(Moving(ROLLING, 0.0, 150.0, 30.0)).object, nullptr);
  EXPECT_EQ(Search(Moving(ROLLING, 8.0, 150.0, 30.0)).object, &t.cushions[2]);
  EXPECT_EQ(Search(Moving(SLIDING, 0.0, 190.0, 50.0)).object, nullptr);
  EXPECT_EQ(Search(Moving(SLIDING, -8.0, 190.0, 50.0)).object, &t.cushions[2]);
}

TEST(BdeContactTimes, SegmentsPointsAndCylinders) {
  Table t;
  BDEMaterial m = MakeMaterial(9, 0.8f, 0.2f);
  // A horizontal edge at nose height 0.6 across the path at z = 20, a jaw point
  // at z = 40 and an outside cylinder at z = 60, each in its own run.
  double seg[BDE_GEOMETRY_DOUBLES] = {-5, 0.6, 20, 5, 0.6, 20};
  double pt[BDE_GEOMETRY_DOUBLES] = {0.0, 0.6, 40};
  double cyl[BDE_GEOMETRY_DOUBLES] = {0, -3, 60, 0, 3, 60, 2.0};
  // The edge runs along +x, so its normal (e.z, -e.x) faces the ball coming from -z.
  BDEObject objs[3] = {Table::Obj(0, &m, 8, 0, BDE_SHAPE_SEGMENT, seg), Table::Obj(0, &m, 8, 1, BDE_SHAPE_POINT, pt),
                       Table::Obj(0, &m, 8, 2, BDE_SHAPE_CYLINDER_OUTSIDE, cyl)};
  const double reach = 0.8;  // sqrt(1 - 0.6^2)
  const double expected[3] = {20.0 - reach, 40.0 - reach, 60.0 - 3.0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    t.reduced = {&objs[i]};
    ASSERT_EQ(t.Install(), BDE_OK);
    const BDEPendingItem roll = Search(Moving(ROLLING, 0.0, 0.0, 40.0));
    EXPECT_EQ(roll.object, &objs[i]);
    EXPECT_NEAR(roll.time, RollTime(expected[i], 40.0), 1e-9);
    const BDEPendingItem slide = Search(Moving(SLIDING, 0.0, expected[i] - 5.0, 50.0));
    EXPECT_EQ(slide.object, &objs[i]);
    EXPECT_NEAR(slide.time, SlideTime(5.0, 50.0), 1e-8);
    // Heading away finds nothing.
    BDEEvent away = Moving(ROLLING, 0.0, expected[i] + 5.0, 40.0);
    away.direction[2] = away.velocity[2] = 0.0;
    away.direction[0] = 1.0;
    away.velocity[0] = 40.0;
    away.location[0] = 10.0;
    EXPECT_EQ(Search(away).object, nullptr);
  }
}

TEST(BdeContactTimes, BallBallTimes) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  // A rolling ball straight at a resting one; a sliding ball; a ball moving away.
  BDEBallInit balls[3] = {Ball(0, 0), Ball(0, 30), Ball(50, 30)};
  BDEStickVelocity stroke = Stroke(0);
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  s.work[0] = Moving(ROLLING, 0.0, 0.0, 40.0);
  s.own[0].time = 40.0 / kRoll;
  bde::pair_search(s, 0);
  EXPECT_NEAR(s.rows[0][1], RollTime(28.0, 40.0), 1e-9);
  EXPECT_EQ(s.rows[0][2], BDE_TIME_NEVER);  // passes 50 radii to the side

  bde::reset_event_cache(s);
  s.work[0] = Moving(SLIDING, 0.0, 20.0, 50.0);
  s.own[0].time = 0.25;
  bde::pair_search(s, 0);
  EXPECT_NEAR(s.rows[0][1], SlideTime(8.0, 50.0), 1e-9);

  bde::reset_event_cache(s);
  s.work[0] = Moving(ROLLING, 0.0, 35.0, 40.0);  // beyond ball 1, moving away
  s.own[0].time = 8.0;
  bde::pair_search(s, 0);
  EXPECT_EQ(s.rows[0][1], BDE_TIME_NEVER);

  // Two moving balls: only the lower index solves, within both horizons.
  bde::reset_event_cache(s);
  s.work[0] = Moving(ROLLING, 0.0, 0.0, 40.0);
  s.work[1] = Moving(ROLLING, 0.0, 30.0, 10.0);
  s.own[0].time = 8.0;
  s.own[1].time = 2.0;
  bde::pair_search(s, 1);
  bde::pair_search(s, 0);
  EXPECT_EQ(s.rows[1][0], BDE_TIME_UNKNOWN);
  // Relative: closing at 30 with equal deceleration: 28 radii in 28/30 s.
  EXPECT_NEAR(s.rows[0][1], 28.0 / 30.0, 1e-9);
  s.own[1].time = 0.5;  // ball 1 changes before they meet
  s.rows[0][1] = BDE_TIME_UNKNOWN;
  bde::pair_search(s, 0);
  EXPECT_EQ(s.rows[0][1], BDE_TIME_NEVER);
}

TEST(BdeContactTimes, CueBallMeetsRestingBallInASimulation) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  // Sliding phase ends after 10.71 radii; the contact at z = 18 comes while rolling.
  BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 20)};
  BDEStickVelocity stroke = Stroke(50);
  ASSERT_EQ(bde_gen_first_event(0, 2, balls, &stroke), BDE_OK);
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  const double S = kSlide, t_slide = 50.0 / S;
  const double z_slide = 50.0 * t_slide - S / 7.0 * t_slide * t_slide;
  const double expected = t_slide + RollTime(18.0 - z_slide, 50.0 * 5.0 / 7.0);
  const auto ev = Events(0);
  ASSERT_GE(ev.size(), 3u);
  EXPECT_EQ(ev[1].state, ROLLING);
  EXPECT_EQ(ev[2].kind, BDE_KIND_BALL);
  EXPECT_EQ(ev[2].index, 1);
  EXPECT_NEAR(ev[2].time, expected, 1e-9);
  EXPECT_NEAR(ev[2].location[2], 18.0, 1e-9);
  const auto ev1 = Events(1);
  ASSERT_GE(ev1.size(), 2u);
  EXPECT_EQ(ev1[1].kind, BDE_KIND_BALL);
  EXPECT_EQ(ev1[1].index, 0);
  EXPECT_EQ(ev1[1].time, ev[2].time);
  BDEShotResult r;
  ASSERT_EQ(bde_get_shot_result(0, &r), BDE_OK);
  EXPECT_EQ(r.first_hit, 1);
  EXPECT_EQ(r.cue_contact_count, 1);
  EXPECT_EQ(r.start_mask, 3);
}

// An elevated stroke drives the ball into the bed: it bounces at the cloth's
// restitution, each flight lasting 2 vy / G, until it lands and slides.
TEST(BdeContactTimes, JumpBouncesOnTheBedUntilItLands) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEBallInit balls[1] = {Ball(0, -150)};
  BDEStickVelocity stroke = Stroke(50);
  stroke.butt_cos = std::sqrt(0.75);
  stroke.butt_sin = 0.5;
  ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
  const bde::Slot& s = bde::g_slots[0];
  EXPECT_EQ(s.events[0].state, FLYING);
  EXPECT_NEAR(s.events[0].velocity[1], 25.0 - 8.0, 1e-9);  // less the cloth's dead band
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  std::vector<const BDEEvent*> bed;
  for (const BDEEvent* e = s.events[0].next; e != nullptr; e = e->next)
    if (e->object == &t.bed) bed.push_back(e);
  ASSERT_GE(bed.size(), 3u);
  EXPECT_EQ(bed[0]->time, 0.0);
  EXPECT_NEAR(bed[0]->impact_speed, 17.0, 1e-4);
  const double G = (double)(float)kGravity;
  for (size_t k = 0; k + 1 < bed.size(); ++k) {
    SCOPED_TRACE(k);
    const double up = -bed[k]->velocity[1];
    if (bed[k]->state != FLYING) break;
    EXPECT_NEAR(bed[k + 1]->time - bed[k]->time, 2.0 * up / G, 1e-9);
    // Restitution from the cloth's table at the impact speed.
    const BDEMaterial& m = t.cloth;
    const double e = bde::material_lookup(m.restitution_velocity, m.restitution, m.restitution_points, bed[k]->impact_speed);
    EXPECT_NEAR(up, e * bed[k]->impact_speed, 1e-3);
  }
  const BDEEvent* landing = bed.back();
  EXPECT_EQ(landing->state, SLIDING);
  EXPECT_LT(landing->impact_speed, 8.0f);
  EXPECT_EQ(landing->location[1], 0.0);
  EXPECT_EQ(s.newest[0]->state, STOPPED);
}

TEST(BdeContactTimes, DistanceToContact) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEBallInit balls[5] = {Ball(0, kHalfLength - 0.95), Ball(0, 0), Ball(0, 3), Ball(0, -10), Ball(0, 40, POCKETED)};
  const double up[3] = {0, 0, 1}, across[3] = {1, 0, 0};
  double d = -1.0;
  // Overlapping a cushion by 0.05 and pointed into it (within the 0.1 tolerance): 0.
  ASSERT_EQ(bde_distance_to_contact(0, up, 5, balls, &d), BDE_OK);
  EXPECT_EQ(d, 0.0);
  // A resting ball 3 radii ahead: 1; the ball behind and the pocketed one do not count.
  ASSERT_EQ(bde_distance_to_contact(1, up, 5, balls, &d), BDE_OK);
  EXPECT_NEAR(d, 1.0, 1e-12);
  // Sideways: the cushion at x = 100 (the other balls are missed).
  ASSERT_EQ(bde_distance_to_contact(1, across, 5, balls, &d), BDE_OK);
  EXPECT_NEAR(d, kHalfWidth - 1.0, 1e-9);
  EXPECT_EQ(bde_distance_to_contact(5, up, 5, balls, &d), BDE_ERR_BALL_INDEX);
}

// Cones against the geometry of a ball touching a cone surface: a funnel with
// radius 5 at y = -1 and 3 at y = 1 (surface radius 4 - y) is touched from
// inside by a ball centre 4 - sqrt(2) from the axis, and from outside at
// 4 + sqrt(2) (the contact sqrt(1/2) below or above the centre).
TEST(BdeContactTimes, ConesTouchedFromInsideAndOutside) {
  Table t;
  BDEMaterial m = MakeMaterial(9, 0.8f, 0.2f);
  double inside_g[BDE_GEOMETRY_DOUBLES] = {0, -1, 0, 0, 1, 0, 5, 3};
  double outside_g[BDE_GEOMETRY_DOUBLES] = {0, -1, 0, 0, 1, 0, 5, 3};
  BDEObject inside = Table::Obj(0, &m, 8, 0, BDE_SHAPE_CONE_INSIDE, inside_g);
  BDEObject outside = Table::Obj(0, &m, 8, 1, BDE_SHAPE_CONE_OUTSIDE, outside_g);
  const double r2 = std::sqrt(2.0);
  t.reduced = {&inside};
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEEvent out = Moving(ROLLING, 0.0, 0.0, 40.0);  // from the axis outwards
  BDEPendingItem c = Search(out);
  EXPECT_EQ(c.object, &inside);
  EXPECT_NEAR(c.time, RollTime(4.0 - r2, 40.0), 1e-9);
  c = Search(Moving(SLIDING, 0.0, 0.0, 50.0));
  EXPECT_EQ(c.object, &inside);
  EXPECT_NEAR(c.time, SlideTime(4.0 - r2, 50.0), 1e-8);
  t.reduced = {&outside};
  ASSERT_EQ(t.Install(), BDE_OK);
  c = Search(Moving(ROLLING, 0.0, -20.0, 40.0));  // towards the axis from outside
  EXPECT_EQ(c.object, &outside);
  EXPECT_NEAR(c.time, RollTime(20.0 - 4.0 - r2, 40.0), 1e-9);
  c = Search(Moving(SLIDING, 0.0, -10.0, 50.0));
  EXPECT_EQ(c.object, &outside);
  EXPECT_NEAR(c.time, SlideTime(10.0 - 4.0 - r2, 50.0), 1e-8);
}

// A ball flying onto a rim: at the contact found by the degree-8 search the
// centre is one radius from the rim circle.
TEST(BdeContactTimes, FlyingBallMeetsARim) {
  Table t;
  BDEMaterial m = MakeMaterial(9, 0.8f, 0.2f);
  const double l = 5.0, h = -1.5;
  double ring_g[BDE_GEOMETRY_DOUBLES] = {0, h, 0, l};
  BDEObject ring = Table::Obj(0, &m, 8, 0, BDE_SHAPE_RING_OUTSIDE, ring_g);
  t.full.push_back(&ring);
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEEvent b{};
  b.state = FLYING;
  b.location[0] = 8.0;
  b.location[1] = -4.9;
  b.orientation[0] = 1.0;
  b.velocity[0] = -20.0;
  BDEPendingItem cand{BDE_TIME_UNKNOWN, nullptr, 0, 0, 0, 0};
  bde::SearchContext ctx{&b, &cand, 0, 0, 0.0, 0.0, 0.0};
  bde::flying_object_search(ctx);
  ASSERT_EQ(cand.object, &ring);
  const double tc = cand.time;
  EXPECT_GT(tc, 0.1);
  EXPECT_LT(tc, 0.15);
  const double x = 8.0 - 20.0 * tc, y = -4.9 + (double)(float)kGravity / 2.0 * tc * tc;
  EXPECT_NEAR(std::hypot(x - l, y - h), 1.0, 1e-6);
  // Straight down onto the rim (no horizontal speed) is still searched.
  b.location[0] = l + 0.5;
  b.velocity[0] = 0.0;
  cand.time = BDE_TIME_UNKNOWN;
  cand.object = nullptr;
  bde::flying_object_search(ctx);
  EXPECT_EQ(cand.object, &ring);
}

// Degree-8 Newton starts only where the clearance is closing: a start on a
// root the ball is leaving (just after it touched a rim) is no contact.
TEST(BdeSolvers, Degree8NewtonNeedsAClosingStart) {
  struct Case {
    const char* what;
    double p1, p2;  // p(t) = p1 t + p2 t^2 plus the constant below
    double p0, start;
    double expected;
  };
  const Case cases[] = {
      {"on a root and closing: contact now", -1.0, 0.0, 0.0, 0.0, 0.0},
      {"on a root and opening: none", 1.0, 0.0, 0.0, 0.0, -1.0},
      {"closing towards the root at 1", -4.0, 1.0, 3.0, 0.0, 1.0},
      {"past the minimum, opening: none", -4.0, 1.0, 3.0, 2.5, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double p[9] = {c.p0, c.p1, c.p2, 0, 0, 0, 0, 0, 0};
    const double d[8] = {c.p1, 2.0 * c.p2, 0, 0, 0, 0, 0, 0};
    EXPECT_NEAR(bde::poly8_newton(c.start, 10.0, d, p), c.expected, 1e-9);
  }
}

// A rolling ball overlapping a sloping edge within the tolerance touches it
// at once only while it closes on it: leaving the edge, or running along it,
// it is not struck, and the distance to contact pointed away is not 0.
TEST(BdeContactTimes, OverlappedSlopingEdgeTouchesOnlyWhenClosing) {
  struct Case {
    const char* what;
    double edge_z;  // the edge runs along x, rising from y -0.5 to 0.5, at this z
    double x, dir_x, dir_z;
    bool contact_now;
  };
  const Case cases[] = {
      {"closing on it", 0.99, 0.0, 0.0, 1.0, true},
      {"leaving it", -0.99, 0.0, 0.0, 1.0, false},
      {"running along it as it rises away", 0.99, 1.0, 1.0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    double g[BDE_GEOMETRY_DOUBLES] = {-5, -0.5, c.edge_z, 5, 0.5, c.edge_z};
    BDEObject edge = Table::Obj(BDE_OBJ_RAIL, &t.cushion, 9, 1, BDE_SHAPE_SEGMENT, g);
    t.reduced.push_back(&edge);
    ASSERT_EQ(t.Install(), BDE_OK);
    BDEEvent b = Moving(ROLLING, c.x, 0.0, 10.0);
    b.direction[0] = c.dir_x;
    b.direction[2] = c.dir_z;
    const BDEPendingItem cand = Search(b);
    EXPECT_EQ(cand.object == &edge, c.contact_now);
    if (c.contact_now) {
      EXPECT_EQ(cand.time, 0.0);
    }
    BDEBallInit ball = Ball(c.x, 0);
    const double dir[3] = {c.dir_x, 0, c.dir_z};
    double dist = -1;
    ASSERT_EQ(bde_distance_to_contact(0, dir, 1, &ball, &dist), BDE_OK);
    if (c.contact_now) {
      EXPECT_EQ(dist, 0.0);
    } else {
      EXPECT_GT(dist, 90.0);  // on to a cushion
    }
  }
  // Leaving an edge that barely slopes at a glancing angle: the clearance is
  // then linear in the distance, and rising.
  Table t;
  double g[BDE_GEOMETRY_DOUBLES] = {-50, 0, -(1.0 - 1e-7), 50, 1e-7, -(1.0 - 1e-7)};
  BDEObject edge = Table::Obj(BDE_OBJ_RAIL, &t.cushion, 9, 1, BDE_SHAPE_SEGMENT, g);
  t.reduced.push_back(&edge);
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEEvent b = Moving(ROLLING, 0.0, 0.0, 10.0);
  b.direction[0] = std::cos(1e-7);
  b.direction[2] = std::sin(1e-7);
  EXPECT_NE(Search(b).object, &edge);
}

// A rolling ball just touching a cone from outside and rolling away along it
// is not struck by the cone; one closing on it touches it at once.
TEST(BdeContactTimes, ConeFromOutsideTouchesOnlyAnApproachingBall) {
  Table t;
  // Axis at (0, 0): radius 0.3 at y -1.5 to 1.2 at y 1.5; a ball centre on the bed touches it 1.794 from the axis.
  double g[BDE_GEOMETRY_DOUBLES] = {0, -1.5, 0, 0, 1.5, 0, 0.3, 1.2};
  BDEObject cone = Table::Obj(BDE_OBJ_RAIL, &t.cushion, 9, 1, BDE_SHAPE_CONE_OUTSIDE, g);
  t.reduced.push_back(&cone);
  ASSERT_EQ(t.Install(), BDE_OK);
  const double rho = 0.3 + (g[bdegeom::CN_C] + 1.5) * g[bdegeom::CN_F] + g[bdegeom::CN_D];
  struct Case {
    const char* what;
    double dir_x, dir_z;
    bool contact_now;
  };
  const Case cases[] = {
      {"rolling away along it", std::sqrt(1.0 - 1e-4), 0.01, false},
      {"rolling into it", std::sqrt(1.0 - 1e-4), -0.01, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BDEEvent b = Moving(ROLLING, 0.0, rho + 1e-9, 10.0);
    b.direction[0] = c.dir_x;
    b.direction[2] = c.dir_z;
    const BDEPendingItem cand = Search(b);
    EXPECT_EQ(cand.object == &cone, c.contact_now);
    if (c.contact_now) {
      EXPECT_NEAR(cand.time, 0.0, 1e-6);
    }
  }
}
