// Ball-ball contact responses on the bed, against the impulse equations.
#include "BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bdetest;

namespace {

// Ball 0 sliding without spin along +z into ball 1 at rest, touching now.
bde::Slot& HeadOn(Table& t, double speed, float mass_ratio) {
  t.core.mass_ratio = mass_ratio;
  EXPECT_EQ(t.Install(), BDE_OK);
  BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 2)};
  BDEStickVelocity stroke = Stroke(speed);
  EXPECT_EQ(bde_gen_first_event(0, 2, balls, &stroke), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  s.pending[0] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 1, 0};
  s.pending_count = 1;
  return s;
}

}  // namespace

TEST(BdeBallResponse, StraightOnAtEqualMassKeepsThreeHundredths) {
  Table t;
  bde::Slot& s = HeadOn(t, 100.0, 1.0f);
  bde::process_ball_contacts(s);
  // Restitution 0.94 at approach speed 100: (1 + e)/2 = 0.97 of it moves over.
  const double e = (double)0.94f;
  EXPECT_NEAR(s.work[0].velocity[2], (1.0 - e) / 2.0 * 100.0, 1e-9);
  EXPECT_NEAR(s.work[1].velocity[2], (1.0 + e) / 2.0 * 100.0, 1e-9);
  EXPECT_NEAR(s.work[1].velocity[2], 97.0, 1e-5);
  EXPECT_NEAR(s.newest[0]->impact_speed, 100.0f, 1e-4);
  EXPECT_EQ(s.newest[0]->kind, BDE_KIND_BALL);
  EXPECT_EQ(s.newest[1]->ball, 0);  // both events carry the pair's first ball
  EXPECT_EQ(s.newest[1]->other, 1);
  EXPECT_EQ(s.work[1].state, SLIDING);
}

TEST(BdeBallResponse, LighterCueBallConservesMomentum) {
  Table t;
  const double mr = (double)0.824f;
  bde::Slot& s = HeadOn(t, 100.0, 0.824f);
  bde::process_ball_contacts(s);
  const double before = mr * 100.0;
  const double after = mr * s.work[0].velocity[2] + s.work[1].velocity[2];
  EXPECT_NEAR(after, before, 1e-9);
  EXPECT_NEAR(s.work[1].velocity[2], mr * (1.0 + (double)0.94f) * 100.0 / (1.0 + mr), 1e-9);
}
