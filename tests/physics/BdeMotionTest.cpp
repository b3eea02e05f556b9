// Motion between events and the state changes, checked against the motion
// equations worked out by hand.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bdetest;

namespace {

constexpr double kSpeed = 50.0;

// Sets slot 0 up with a pocketed cue ball and ball 1 in the given record.
bde::Slot& SlotWithBall(Table& t, const bde::Slot*& out) {
  EXPECT_EQ(t.Install(0, -1), BDE_OK);
  BDEBallInit balls[2] = {Ball(0, 0, POCKETED), Ball(0, 0)};
  BDEStickVelocity stroke = Stroke(0);
  EXPECT_EQ(bde_gen_first_event(0, 2, balls, &stroke), BDE_OK);
  out = &bde::g_slots[0];
  return bde::g_slots[0];
}

}  // namespace

// A centre-ball stroke slides until the slip dies, rolls on at 5/7 of the
// stroke speed and stops where the rolling resistance says; tracking the
// orientation adds stored events but no reported ones.
TEST(BdeMotion, CentreBallStrokeSlidesRollsAndStops) {
  const double S = (double)(float)kSlide, R = (double)(float)kRoll;
  const double t_slide = kSpeed / S;
  const double z_slide = kSpeed * t_slide - S / 7.0 * t_slide * t_slide;
  const double v_roll = 5.0 / 7.0 * kSpeed;
  const double t_stop = t_slide + v_roll / R;
  const double z_stop = z_slide + v_roll * v_roll / (2.0 * R);
  ASSERT_NEAR(z_slide, 6.0 / 7.0 * kSpeed * kSpeed / S, 1e-9);
  for (int mask : {0, -1}) {
    SCOPED_TRACE(mask);
    Table t;
    ASSERT_EQ(t.Install(0, mask), BDE_OK);
    BDEBallInit balls[1] = {Ball(0, -150)};
    BDEStickVelocity stroke = Stroke(kSpeed);
    ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    const auto ev = Events(0);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].state, SLIDING);
    EXPECT_EQ(ev[1].state, ROLLING);
    EXPECT_EQ(ev[2].state, STOPPED);
    EXPECT_NEAR(ev[1].time, t_slide, 1e-9);
    EXPECT_NEAR(ev[1].location[2] + 150.0, z_slide, 1e-9);
    EXPECT_NEAR(ev[2].time, t_stop, 1e-9);
    EXPECT_NEAR(ev[2].location[2] + 150.0, z_stop, 1e-9);
    EXPECT_EQ(ev[2].location[0], 0.0);
    const bde::Slot& s = bde::g_slots[0];
    const long stored = s.next_free - s.events;
    if (mask == 0) {
      EXPECT_EQ(stored, 3);
    } else {
      EXPECT_EQ(stored, 1 + (long)std::ceil(t_slide / (double)(1.0f / 30.0f)) + 1);
    }

    BDEBallState st;
    ASSERT_EQ(bde_get_ball_state(0, 0, t_slide + 1e-9, &st), BDE_OK);
    EXPECT_EQ(st.state, ROLLING);
    // Mid-slide position and the rolling speed read back through the spin.
    ASSERT_EQ(bde_get_ball_state(0, 0, 0.1, &st), BDE_OK);
    EXPECT_NEAR(st.location[2] + 150.0, kSpeed * 0.1 - S / 7.0 * 0.01, 1e-9);
    ASSERT_EQ(bde_get_ball_state(0, 0, t_slide + 1.0, &st), BDE_OK);
    EXPECT_NEAR(st.spin_speed, v_roll - R, 1e-9);  // rolling: spin equals speed (radius 1)
    double end;
    EXPECT_EQ(bde_get_time(0, &end), BDE_FINISHED);
    EXPECT_NEAR(end, t_stop, 1e-9);
  }
}

// A twirling ball steps down through the twirl thresholds at the rates of
// each band and stops when its spin is gone.
TEST(BdeMotion, TwirlStopsWhenTwirlFrictionSays) {
  Table t;
  const bde::Slot* cs;
  bde::Slot& s = SlotWithBall(t, cs);
  BDEEvent& first = s.events[1];
  first.state = TWIRLING;
  first.spin_speed = 30.0;
  first.spin_axis[0] = first.spin_axis[2] = 0.0;
  first.spin_axis[1] = -1.0;
  first.rotation[1] = -30.0;
  s.work[1] = first;
  s.own[1].time = BDE_TIME_UNKNOWN;
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  // 30 -> 20 at T2 = 20/s: 0.5 s; 20 -> 5 at T1 = 15/s: 1 s; 5 -> 0 at T0 = 10/s: 0.5 s.
  std::vector<double> times;
  std::vector<double> spins;
  for (const BDEEvent* e = &s.events[1]; e != nullptr; e = e->next) {
    times.push_back(e->time);
    spins.push_back(e->spin_speed);
  }
  ASSERT_EQ(times.size(), 4u);
  EXPECT_NEAR(times[1], 0.5, 1e-6);
  EXPECT_NEAR(spins[1], 20.0, 1e-5);
  EXPECT_NEAR(times[2], 1.5, 1e-6);
  EXPECT_NEAR(spins[2], 5.0, 1e-5);
  EXPECT_NEAR(times[3], 2.0, 1e-6);
  EXPECT_EQ(s.newest[1]->state, STOPPED);
  EXPECT_EQ(s.newest[1]->spin_speed, 0.0);
  // The orientation turned about -y by the integrated spin: 0.5*25 + 1*12.5 + 0.5*2.5 = 26.25 rad.
  const double* q = s.newest[1]->orientation;
  const double half = 26.25 / 2.0;
  EXPECT_NEAR(q[0], std::cos(half), 1e-6);
  EXPECT_NEAR(q[2], -std::sin(half), 1e-6);
}

TEST(BdeMotion, StateChangeEdgeCases) {
  struct Case {
    const char* what;
    int state;
    double speed, spin, axis_y, slip;
    int expected;
    double spin_after;
  };
  const Case cases[] = {
      // slip gone, speed at most D, spin above D: only the vertical spin is left
      {"slow slide with spin twirls", SLIDING, 0.05, 3.0, 0.8, 0.0, TWIRLING, 2.4},
      {"fast slide rolls", SLIDING, 2.0, 3.0, 0.8, 0.0, ROLLING, 3.0},
      {"slide without spin rolls", SLIDING, 0.05, 0.1, 0.8, 0.0, ROLLING, 0.1},
      {"live slip changes nothing", SLIDING, 2.0, 3.0, 0.8, 1.0, SLIDING, 3.0},
      {"rolling stop with spin 0.1 stops", ROLLING, 0.0, 0.1, 0.0, 0.0, STOPPED, 0.0},
      {"rolling stop with spin twirls", ROLLING, 0.0, 3.0, -0.5, 0.0, TWIRLING, 1.5},
      {"twirl below D stops", TWIRLING, 0.0, 0.1, 1.0, 0.0, STOPPED, 0.0},
      {"twirl above D keeps twirling", TWIRLING, 0.0, 1.0, 1.0, 0.0, TWIRLING, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    const bde::Slot* cs;
    bde::Slot& s = SlotWithBall(t, cs);
    BDEEvent& b = s.work[1];
    b.state = c.state;
    b.speed = c.speed;
    b.velocity[2] = c.speed;
    b.spin_speed = c.spin;
    const double ax = std::sqrt(1.0 - c.axis_y * c.axis_y);
    b.spin_axis[0] = ax;
    b.spin_axis[1] = c.axis_y;
    b.spin_axis[2] = 0.0;
    for (int i = 0; i < 3; ++i) b.rotation[i] = c.spin * b.spin_axis[i];
    b.slip_speed = c.slip;
    BDEPendingItem item{0.0, nullptr, 1, 0, 0, 0};
    bde::process_state_change(s, item);
    EXPECT_EQ(b.state, c.expected);
    EXPECT_NEAR(b.spin_speed, c.spin_after, 1e-12);
    if (c.expected == TWIRLING) {
      EXPECT_EQ(b.speed, 0.0);
      EXPECT_EQ(b.spin_axis[1], c.axis_y >= 0.0 ? 1.0 : -1.0);
      EXPECT_EQ(b.rotation[0], 0.0);
    }
    if (c.expected == STOPPED) {
      EXPECT_EQ(b.rotation[1], 0.0);
    }
    EXPECT_EQ(s.newest[1]->kind, 0);  // an event is appended even when nothing changed
    EXPECT_EQ(s.newest[1]->state, c.expected);
  }
}

TEST(BdeMotion, OrientationByState) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEEvent r{};
  r.orientation[0] = 1.0;
  r.state = ROLLING;
  r.speed = 10.0;
  r.spin_speed = 10.0;
  r.direction[2] = 1.0;
  r.spin_axis[0] = 1.0;
  double q[4];
  // Rolling without slip turns the ball by the distance rolled (radius 1).
  const double s = 0.5 * (10.0 - kRoll / 2.0 * 0.5);
  bde::ball_orientation_at(r, q, 0.5);
  EXPECT_NEAR(q[0], std::cos(s / 2.0), 1e-12);
  EXPECT_NEAR(q[1], std::sin(s / 2.0), 1e-12);
  BDEBallState st;
  bde::evaluate_ball_state(r, 0.5, st, false);
  EXPECT_EQ(st.orientation[0], 1.0);
  EXPECT_EQ(st.orientation[1], 0.0);
  EXPECT_NEAR(st.location[2], s, 1e-12);
  r.state = STOPPED;
  r.orientation[0] = 0.6;
  r.orientation[3] = 0.8;
  bde::ball_orientation_at(r, q, 3.0);
  EXPECT_EQ(q[0], 0.6);
  EXPECT_EQ(q[3], 0.8);
  // A sliding ball whose new horizontal velocity is zero has no direction.
  BDEEvent sl{};
  sl.state = SLIDING;
  sl.velocity[2] = (double)(float)kSlide * 2.0 / 7.0 * 0.1;
  sl.slip_direction[2] = -1.0;
  BDEEvent out;
  bde::advance_ball(sl, out, 0.1);
  EXPECT_NEAR(out.velocity[2], 0.0, 1e-12);
  EXPECT_LT(out.speed, 1e-12);
  // Twirl spin never goes below zero.
  BDEEvent tw{};
  tw.state = TWIRLING;
  tw.spin_speed = 1.0;
  tw.spin_axis[1] = 1.0;
  bde::advance_ball(tw, out, 5.0);
  EXPECT_EQ(out.spin_speed, 0.0);
}
