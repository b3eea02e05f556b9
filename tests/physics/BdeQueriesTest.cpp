// Reading a simulation back: events per ball, ball states at any time,
// orientations and the query cursors.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace bdetest;

namespace {

// Ball 0 drives ball 3 into ball 7, all on one line; the rest far away.
void ChainShot(int mask) {
  static Table t;
  ASSERT_EQ(t.Install(0, mask), BDE_OK);
  BDEBallInit b[8];
  for (int i = 0; i < 8; ++i) b[i] = Ball(-80.0 + 10.0 * i, 150.0);
  b[0] = Ball(0, -100);
  b[3] = Ball(0, -80);
  b[7] = Ball(0, -60);
  BDEStickVelocity stroke = Stroke(60.0);
  ASSERT_EQ(bde_gen_first_event(0, 8, b, &stroke), BDE_OK);
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
}

bool HasContactWith(const std::vector<BDEEventOut>& ev, int other) {
  for (const BDEEventOut& e : ev)
    if (e.kind == BDE_KIND_BALL && e.index == other) return true;
  return false;
}

}  // namespace

TEST(BdeQueries, EachBallReportsTheOtherBallOfItsContacts) {
  ChainShot(0);
  const std::vector<BDEEventOut> e3 = Events(3), e7 = Events(7);
  EXPECT_TRUE(HasContactWith(e3, 0));
  EXPECT_TRUE(HasContactWith(e3, 7));
  EXPECT_TRUE(HasContactWith(e7, 3));
  EXPECT_FALSE(HasContactWith(e7, 7));
  // Only changes of motion and contacts are reported, in time order.
  for (size_t i = 1; i < e7.size(); ++i) {
    EXPECT_GE(e7[i].time, e7[i - 1].time);
    EXPECT_TRUE(e7[i].kind != BDE_KIND_STATE || e7[i].state != e7[i - 1].state) << i;
  }
  EXPECT_EQ(Events(5).size(), 1u);  // a ball that never moved: its initial state only
}

TEST(BdeQueries, UntrackedOrientationsAreTheIdentity) {
  ChainShot(0);
  BDEBallState st[8];
  for (double time : {0.0, 0.3, 1.0, 5.0}) {
    ASSERT_EQ(bde_get_ball_states(0, time, st), BDE_OK);
    for (const BDEBallState& s : st) {
      EXPECT_EQ(s.orientation[0], 1.0);
      EXPECT_EQ(s.orientation[1] * s.orientation[1] + s.orientation[2] * s.orientation[2] +
                    s.orientation[3] * s.orientation[3],
                0.0);
    }
  }
}

TEST(BdeQueries, RollingBallTurnsByTheDistanceItTravels) {
  ChainShot(-1);
  // Ball 7 ends rolling along +z: between two rolling instants its
  // orientation turns about x by the distance travelled (radius 1).
  const std::vector<BDEEventOut> ev = Events(7);
  double t0 = -1, t1 = -1;
  for (size_t i = 0; i + 1 < ev.size(); ++i)
    if (ev[i].state == ROLLING) {
      t0 = ev[i].time + 0.01;
      t1 = std::min(t0 + 0.15, ev[i + 1].time - 1e-6);
      break;
    }
  ASSERT_GT(t0, 0.0);
  BDEBallState a{}, b{};
  ASSERT_EQ(bde_get_ball_state(0, 7, t0, &a), BDE_OK);
  ASSERT_EQ(bde_get_ball_state(0, 7, t1, &b), BDE_OK);
  ASSERT_EQ(a.state, ROLLING);
  const double dist = std::hypot(b.location[0] - a.location[0], b.location[2] - a.location[2]);
  ASSERT_GT(dist, 0.1);
  ASSERT_LT(dist, 3.0);
  // Relative rotation q_b * conj(q_a): its angle.
  const double* p = a.orientation;
  const double* q = b.orientation;
  const double w = q[0] * p[0] + q[1] * p[1] + q[2] * p[2] + q[3] * p[3];
  EXPECT_NEAR(2.0 * std::acos(std::min(1.0, std::fabs(w))), dist, 1e-6);
  for (const BDEBallState* s : {&a, &b})
    EXPECT_NEAR(s->orientation[0] * s->orientation[0] + s->orientation[1] * s->orientation[1] +
                    s->orientation[2] * s->orientation[2] + s->orientation[3] * s->orientation[3],
                1.0, 1e-9);
}

TEST(BdeQueries, CursorsWalkBothWays) {
  ChainShot(-1);
  BDEBallState late{}, early{}, fresh{};
  ASSERT_EQ(bde_get_ball_state(0, 7, 3.0, &late), BDE_OK);
  ASSERT_EQ(bde_get_ball_state(0, 7, 0.2, &early), BDE_OK);  // back from the late query
  ASSERT_EQ(bde_reset_cursors(0, 0), BDE_OK);
  ASSERT_EQ(bde_get_ball_state(0, 7, 0.2, &fresh), BDE_OK);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(early.location[i], fresh.location[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(early.orientation[i], fresh.orientation[i]);
  EXPECT_EQ(early.state, fresh.state);
  // From the newest events a query still finds earlier times.
  ASSERT_EQ(bde_reset_cursors(0, 1), BDE_OK);
  ASSERT_EQ(bde_get_ball_state(0, 7, 0.2, &fresh), BDE_OK);
  EXPECT_EQ(early.location[2], fresh.location[2]);
  BDEBallState all[8];
  ASSERT_EQ(bde_get_ball_states(0, 3.0, all), BDE_OK);
  EXPECT_EQ(all[7].location[2], late.location[2]);
}

TEST(BdeQueries, TimeThatIsNotANumberReadsAsTheStart) {
  ChainShot(-1);
  BDEBallState b{};
  ASSERT_EQ(bde_get_ball_state(0, 0, 3.0, &b), BDE_OK);  // leave the cursor late in the chain
  ASSERT_EQ(bde_get_ball_state(0, 0, std::nan(""), &b), BDE_OK);
  EXPECT_EQ(b.location[0], 0.0);
  EXPECT_EQ(b.location[1], 0.0);
  EXPECT_EQ(b.location[2], -100.0);
  EXPECT_EQ(b.state, SLIDING);
}

TEST(BdeQueries, NextEventSkipsStateChangesThatChangeNothing) {
  static Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEBallInit b[1] = {Ball(0, 0)};
  BDEStickVelocity stroke = Stroke(10.0);
  ASSERT_EQ(bde_gen_first_event(0, 1, b, &stroke), BDE_OK);  // SLIDING
  bde::Slot& s = bde::g_slots[0];
  BDEEvent& w = s.work[0];
  const struct {
    int state, kind;
    double time;
  } chain[] = {
      {SLIDING, BDE_KIND_STATE, 0.1},   // skipped: same state
      {ROLLING, BDE_KIND_STATE, 0.2},   // reported: the state changed
      {ROLLING, BDE_KIND_STATE, 0.3},   // skipped
      {ROLLING, 4, 0.4},                // reported: a cushion contact in the same state
      {ROLLING, BDE_KIND_STATE, 0.5},   // skipped
      {STOPPED, BDE_KIND_STATE, 0.6},   // reported
  };
  for (const auto& c : chain) {
    w.state = c.state;
    w.kind = (uint8_t)c.kind;
    w.object = c.kind >= 2 ? &t.cushions[2] : nullptr;
    w.time = c.time;
    ASSERT_TRUE(bde::append_event(s, 0));
  }
  BDEEventOut ev;
  ASSERT_EQ(bde_get_first_event(0, 0, &ev), BDE_OK);
  std::vector<double> times;
  while (bde_get_next_event(0, &ev) == BDE_OK) times.push_back(ev.time);
  EXPECT_EQ(times, (std::vector<double>{0.2, 0.4, 0.6}));
  EXPECT_EQ(bde_get_next_event(0, &ev), BDE_FINISHED);
}
