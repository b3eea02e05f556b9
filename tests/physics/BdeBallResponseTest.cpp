// Ball-ball contact responses on the bed, against the impulse equations.
#include "tests/support/BdeTestTable.h"
#include "physics/bdeVector.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Ball 0 struck at speed v into balls 1 and 2, both touching it now; the two
// contacts are resolved together.
void StrikeIntoTwoTouching(BDEBallInit (&balls)[3], double v) {
  BDEStickVelocity stroke = Stroke(v);
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  s.pending[0] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 1, 0};
  s.pending[1] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 2, 0};
  s.pending_count = 2;
  bde::process_ball_contacts(s);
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

namespace {

// The built-in ball material's restitution and friction at a speed, worked
// out from its points by hand.
double BallE(double h) {
  const double v[5] = {1, 50, 100, 200, 400};
  const double e[5] = {(double)0.99f, (double)0.96f, (double)0.94f, (double)0.93f, (double)0.92f};
  if (h < v[0]) return 0.0;
  for (int i = 1; i < 5; ++i)
    if (h < v[i]) return e[i - 1] + (e[i] - e[i - 1]) * (h - v[i - 1]) / (v[i] - v[i - 1]);
  return e[4];
}
double BallMu(double h) {
  const double v[4] = {0, 50, 200, 400};
  const double m[4] = {(double)0.6f, (double)0.3f, (double)0.15f, 0.0};
  for (int i = 1; i < 4; ++i)
    if (h < v[i]) return m[i - 1] + (m[i] - m[i - 1]) * (h - v[i - 1]) / (v[i] - v[i - 1]);
  return 0.0;
}

// Ball 0 at the origin moving with (vx, vz) and spin w, ball 1 at rest
// touching it in the direction (nx, nz); the contact is the pending step.
bde::Slot& Touching(Table& t, double nx, double nz, double vx, double vz, const double w[3], float mr = 1.0f) {
  t.core.mass_ratio = mr;
  EXPECT_EQ(t.Install(), BDE_OK);
  const double l = std::hypot(nx, nz);
  BDEBallInit balls[2] = {Ball(0, 0), Ball(2 * nx / l, 2 * nz / l)};
  BDEStickVelocity stroke = Stroke(1.0);
  EXPECT_EQ(bde_gen_first_event(0, 2, balls, &stroke), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  BDEEvent& a = s.work[0];
  a.velocity[0] = vx;
  a.velocity[1] = 0.0;
  a.velocity[2] = vz;
  for (int i = 0; i < 3; ++i) a.rotation[i] = w[i];
  a.state = SLIDING;
  bde::recompute_speeds(a);
  s.pending[0] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 1, 0};
  s.pending_count = 1;
  return s;
}

const double kNoSpin[3] = {0.0, 0.0, 0.0};

}  // namespace

TEST(BdeBallResponse, StraightOnTransfersByTheRestitutionAtTheImpactSpeed) {
  for (double v : {0.5, 30.0, 75.0, 150.0, 300.0, 500.0}) {
    Table t;
    bde::Slot& s = Touching(t, 0, 1, 0, v, kNoSpin);
    bde::process_ball_contacts(s);
    const double e = BallE(v);
    if (v < 1.0) {
      // Slower than the ball material's first restitution velocity: both settle at once.
      EXPECT_EQ(s.work[0].state, STOPPED) << v;
      EXPECT_EQ(s.work[1].state, STOPPED) << v;
      continue;
    }
    EXPECT_NEAR(s.work[1].velocity[2], (1.0 + e) / 2.0 * v, 1e-9) << v;
    EXPECT_NEAR(s.work[0].velocity[2], (1.0 - e) / 2.0 * v, 1e-9) << v;
    EXPECT_NEAR(s.work[0].velocity[2] + s.work[1].velocity[2], v, 1e-9) << v;  // momentum
    EXPECT_NEAR(s.newest[1]->impact_speed, (float)v, 1e-3) << v;
  }
}

TEST(BdeBallResponse, CutShotSendsTheObjectBallAlongTheLineOfCentres) {
  // The cue ball spins so that its contact point does not slip on the object
  // ball (w = v_t x n): no friction, so the object ball leaves exactly along
  // the line of centres, at (1 + e)/2 of the normal approach speed.
  for (double deg : {10.0, 30.0, 45.0, 60.0}) {
    const double a = deg * M_PI / 180.0;
    const double n[3] = {std::sin(a), 0.0, std::cos(a)};
    const double v = 80.0;
    const double h = v * n[2];
    const double vt[3] = {-h * n[0], 0.0, v - h * n[2]};
    double w[3];
    bde::cross3(vt, n, w);
    Table t;
    bde::Slot& s = Touching(t, n[0], n[2], 0, v, w);
    bde::process_ball_contacts(s);
    const BDEEvent& b = s.work[1];
    const double along = b.velocity[0] * n[0] + b.velocity[2] * n[2];
    const double across = b.velocity[0] * n[2] - b.velocity[2] * n[0];
    EXPECT_NEAR(along, (1.0 + BallE(h)) / 2.0 * h, 1e-9) << deg;
    EXPECT_NEAR(across, 0.0, 1e-9) << deg;
    // The cue ball keeps its tangential velocity: the 90-degree rule, softened by restitution.
    const BDEEvent& c = s.work[0];
    EXPECT_NEAR(c.velocity[0] * n[0] + c.velocity[2] * n[2], (1.0 - BallE(h)) / 2.0 * h, 1e-9) << deg;
    EXPECT_NEAR(c.velocity[0] + b.velocity[0], 0.0, 1e-9) << deg;
    EXPECT_NEAR(c.velocity[2] + b.velocity[2], v, 1e-9) << deg;
  }
}

TEST(BdeBallResponse, FrictionImpulseThrowsAndSpinsBothBalls) {
  struct Case {
    const char* name;
    double cut_deg;  // cut angle of a stun (spinless) cue ball
    double side;     // side spin about the vertical, radians per second
  };
  const Case cases[] = {{"stun cut 30", 30.0, 0.0}, {"straight with side", 0.0, 40.0}, {"cut with small side", 20.0, -3.0}};
  for (const Case& c : cases) {
    const double a = c.cut_deg * M_PI / 180.0;
    const double n[3] = {std::sin(a), 0.0, std::cos(a)};
    const double v = 60.0;
    const double w[3] = {0.0, c.side, 0.0};
    Table t;
    bde::Slot& s = Touching(t, n[0], n[2], 0, v, w);
    bde::process_ball_contacts(s);
    const double h = v * n[2];
    // Slip of the contact point: the tangential relative velocity minus n x w.
    double nxw[3], u[3] = {-h * n[0], 0.0, v - h * n[2]};
    bde::cross3(n, w, nxw);
    for (int i = 0; i < 3; ++i) u[i] -= nxw[i];
    const double slip = bde::length3(u);
    const double F = std::min(slip, BallMu(h) * h);
    // The object ball is thrown along the slip by F/7; both balls' spins change
    // by -(5/14) F (n x u): the lever arms are opposite, so are the forces.
    const BDEEvent& A = s.work[0];
    const BDEEvent& B = s.work[1];
    const double across = (B.velocity[0] * u[0] + B.velocity[2] * u[2]) / slip;
    EXPECT_NEAR(across, F / 7.0, 1e-9) << c.name;
    double nxu[3] = {0, 0, 0};
    const double uh[3] = {u[0] / slip, u[1] / slip, u[2] / slip};
    bde::cross3(n, uh, nxu);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(B.rotation[i], -(5.0 / 14.0) * F * nxu[i], 1e-9) << c.name;
      EXPECT_NEAR(A.rotation[i] - w[i], -(5.0 / 14.0) * F * nxu[i], 1e-9) << c.name;
    }
    // Angular impulse = 5/2 of the linear one for a ball of moment of inertia 2/5.
    EXPECT_NEAR(bde::length3(B.rotation), 2.5 * F / 7.0, 1e-9) << c.name;
    EXPECT_NEAR(A.velocity[0] + B.velocity[0], 0.0, 1e-9) << c.name;
    EXPECT_NEAR(A.velocity[2] + B.velocity[2], v, 1e-9) << c.name;
  }
}

TEST(BdeBallResponse, UnequalMassesConserveHorizontalMomentumAtAnyAngleAndSpin) {
  const double mr = (double)0.824f;
  const double spins[][3] = {{0, 0, 0}, {-30, 5, 0}, {12, -20, 7}};
  for (double deg : {0.0, 25.0, 55.0})
    for (const auto& w : spins) {
      const double a = deg * M_PI / 180.0;
      Table t;
      bde::Slot& s = Touching(t, std::sin(a), std::cos(a), 3.0, 70.0, w, 0.824f);
      bde::process_ball_contacts(s);
      const BDEEvent& A = s.work[0];
      const BDEEvent& B = s.work[1];
      EXPECT_NEAR(mr * A.velocity[0] + B.velocity[0], mr * 3.0, 1e-9) << deg;
      EXPECT_NEAR(mr * A.velocity[2] + B.velocity[2], mr * 70.0, 1e-9) << deg;
    }
}

TEST(BdeBallResponse, SimultaneousContactMatchesTheCoupledImpulses) {
  // Ball 0 moving along +z meets balls 1 and 2 at +-theta at once. For equal
  // masses the normal impulses J that give each pair the separation speed e
  // times its approach speed solve J (2 + cos 2 theta) = (1 + e) v cos theta;
  // the cluster contact's fixed restitution is 0.94.
  for (double deg : {30.0, 40.0}) {
    const double th = deg * M_PI / 180.0, v = 120.0, e = 0.94;
    Table t;
    ASSERT_EQ(t.Install(), BDE_OK);
    // Ball 3 is reached in the same window but lies beyond the distance tolerance.
    BDEBallInit balls[4] = {Ball(0, 0), Ball(2 * std::sin(th), 2 * std::cos(th)),
                            Ball(-2 * std::sin(th), 2 * std::cos(th)), Ball(0, -2.3)};
    BDEStickVelocity stroke = Stroke(v);
    ASSERT_EQ(bde_gen_first_event(0, 4, balls, &stroke), BDE_OK);
    bde::Slot& s = bde::g_slots[0];
    s.pending[0] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 1, 0};
    s.pending[1] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 2, 0};
    s.pending[2] = BDEPendingItem{0.0, nullptr, 0, BDE_KIND_BALL, 3, 0};
    s.pending_count = 3;
    const BDEEvent* before = s.next_free;
    bde::process_ball_contacts(s);
    EXPECT_EQ(s.next_free - before, 3) << "ball 3 is left for an ordinary contact";
    EXPECT_EQ(s.work[3].state, STOPPED);
    const double J = (1.0 + e) * v * std::cos(th) / (2.0 + std::cos(2.0 * th));
    for (int i : {1, 2}) {
      const double sx = i == 1 ? 1.0 : -1.0;
      EXPECT_NEAR(s.work[i].velocity[0], J * sx * std::sin(th), 1e-9) << deg;
      EXPECT_NEAR(s.work[i].velocity[2], J * std::cos(th), 1e-9) << deg;
      EXPECT_EQ(s.work[i].state, SLIDING);
    }
    EXPECT_NEAR(s.work[0].velocity[0], 0.0, 1e-9);
    EXPECT_NEAR(s.work[0].velocity[2] + s.work[1].velocity[2] + s.work[2].velocity[2], v, 1e-9);  // momentum
    // One impact speed for the step: the sum of the shares.
    const float S = (float)(2.0 * J / 0.97);
    for (int i : {0, 1, 2}) {
      EXPECT_NEAR(s.newest[i]->impact_speed, S, 1e-3) << deg;
      EXPECT_EQ(s.newest[i]->ball, 0);
    }
    EXPECT_EQ(s.newest[0]->other, 1);
    EXPECT_EQ(s.newest[2]->other, 2);
  }
}

TEST(BdeBallResponse, UnequalMassSpinsFollowTheFrictionImpulseAtTheContact) {
  // The friction impulse acts at the contact point, so each ball's angular
  // momentum about that point is unchanged: (2/5) m dw = +-n x (m dv), that is
  // dw = 5/2 n x dv for the cue ball (contact ahead of it) and -5/2 n x dv for
  // the object ball, whatever the masses. Side spin only, so the slip stays
  // horizontal and the vertical cap does not enter.
  const double mr = (double)0.824f;
  for (double deg : {0.0, 20.0, 50.0})
    for (double side : {-40.0, 15.0}) {
      const double a = deg * M_PI / 180.0;
      const double n[3] = {std::sin(a), 0.0, std::cos(a)};
      const double w[3] = {0.0, side, 0.0};
      Table t;
      bde::Slot& s = Touching(t, n[0], n[2], 0.0, 70.0, w, 0.824f);
      bde::process_ball_contacts(s);
      const BDEEvent& A = s.work[0];
      const BDEEvent& B = s.work[1];
      const double dvA[3] = {A.velocity[0], A.velocity[1], A.velocity[2] - 70.0};
      const double dvB[3] = {B.velocity[0], B.velocity[1], B.velocity[2]};
      double nA[3], nB[3];
      bde::cross3(n, dvA, nA);
      bde::cross3(n, dvB, nB);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(A.rotation[i] - w[i], 2.5 * nA[i], 1e-9) << deg << " " << side;
        EXPECT_NEAR(B.rotation[i], -2.5 * nB[i], 1e-9) << deg << " " << side;
      }
      // The object ball takes mr (1 + e)/(1 + mr) of the normal approach speed.
      const double h = 70.0 * n[2];
      EXPECT_NEAR(dvB[0] * n[0] + dvB[2] * n[2], mr * (1.0 + BallE(h)) * h / (1.0 + mr), 1e-9) << deg;
    }
}

TEST(BdeBallResponse, SeparationPushesOverlappingBallsApart) {
  // Ball 0 catches up with ball 1 at 0.2 (below the first restitution point:
  // e = 0), so the impulse leaves them together; the separation rule then
  // gives them D, or sqrt((0.00001 - gap) 4 kf / 7) when they overlap.
  const double D = (double)0.125f;
  const struct {
    double gap, sep;
  } cases[] = {{0.0001, D}, {-0.001, std::sqrt(((double)0.00001f + 0.001) * 4.0 * kSlide / 7.0)}, {-0.00001, D}};
  for (const auto& c : cases) {
    Table t;
    bde::Slot& s = Touching(t, 0, 1, 0, 50.2, kNoSpin);
    BDEEvent& B = s.work[1];
    B.location[2] = 2.0 + c.gap;
    B.velocity[2] = 50.0;
    B.state = SLIDING;
    bde::recompute_speeds(B);
    bde::process_ball_contacts(s);
    const BDEEvent& A = s.work[0];
    EXPECT_NEAR(B.velocity[2] - A.velocity[2], c.sep, 1e-9) << c.gap;
    EXPECT_NEAR(A.velocity[2] + B.velocity[2], 100.2, 1e-9) << c.gap;  // momentum
    EXPECT_NEAR(A.speed, A.velocity[2], 1e-12) << c.gap;
  }
}

TEST(BdeBallResponse, LighterCueBallIntoAClusterConservesMomentum) {
  const double mr = (double)0.824f, v = 120.0, th = 30.0 * M_PI / 180.0;
  Table t;
  t.core.mass_ratio = 0.824f;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEBallInit balls[3] = {Ball(0, 0), Ball(2 * std::sin(th), 2 * std::cos(th)), Ball(-2 * std::sin(th), 2 * std::cos(th))};
  ASSERT_NO_FATAL_FAILURE(StrikeIntoTwoTouching(balls, v));
  bde::Slot& s = bde::g_slots[0];
  EXPECT_NEAR(mr * s.work[0].velocity[0] + s.work[1].velocity[0] + s.work[2].velocity[0], 0.0, 1e-9);
  EXPECT_NEAR(mr * s.work[0].velocity[2] + s.work[1].velocity[2] + s.work[2].velocity[2], mr * v, 1e-9);
  // Each object ball moves off along its line of centres.
  for (int i : {1, 2})
    EXPECT_NEAR(s.work[i].velocity[0] * std::cos(th) - std::fabs(s.work[i].velocity[2]) * std::sin(th) * (i == 1 ? 1 : -1),
                0.0, 1e-9);
}

TEST(BdeBallResponse, AsymmetricClusterMeetsTheCoupledRestitutionOnAverage) {
  // With one sharing factor the pairs cannot each get exactly e = 0.94 of
  // their approach speed unless the cluster is symmetric; the factor makes
  // the shortfalls cancel weighted by the approach directions:
  // sum c_i ((v_Bi - v_A) . n_i - e v c_i) = 0.
  const double v = 90.0, e = 0.94;
  const double angles[2] = {-20.0 * M_PI / 180.0, 45.0 * M_PI / 180.0};
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  BDEBallInit balls[3] = {Ball(0, 0), Ball(2 * std::sin(angles[0]), 2 * std::cos(angles[0])),
                          Ball(2 * std::sin(angles[1]), 2 * std::cos(angles[1]))};
  ASSERT_NO_FATAL_FAILURE(StrikeIntoTwoTouching(balls, v));
  bde::Slot& s = bde::g_slots[0];
  const BDEEvent& A = s.work[0];
  double weighted = 0.0, single_error = 0.0;
  for (int i = 0; i < 2; ++i) {
    const BDEEvent& B = s.work[i + 1];
    const double nx = std::sin(angles[i]), nz = std::cos(angles[i]);
    const double sep = (B.velocity[0] - A.velocity[0]) * nx + (B.velocity[2] - A.velocity[2]) * nz;
    weighted += nz * (sep - e * v * nz);
    single_error += std::fabs(sep - e * v * nz);
    // Each ball leaves along its own line of centres.
    EXPECT_NEAR(B.velocity[0] * nz - B.velocity[2] * nx, 0.0, 1e-9) << i;
  }
  EXPECT_NEAR(weighted, 0.0, 1e-9);
  EXPECT_GT(single_error, 1e-3);  // not exact pair by pair
  EXPECT_NEAR(A.velocity[0] + s.work[1].velocity[0] + s.work[2].velocity[0], 0.0, 1e-9);
  EXPECT_NEAR(A.velocity[2] + s.work[1].velocity[2] + s.work[2].velocity[2], v, 1e-9);
}

TEST(BdeBallResponse, FlyingBallStrikesARestingBallAlongTheFullNormal) {
  // Ball 0 in the air 0.6 above the bed plane meets ball 1 at rest on it:
  // three-dimensional normal, friction in all three axes, then ball 1 (on the
  // bed) loses the vertical dead band 8 of the bed material.
  const double v = 50.0, y = -0.6, zb = std::sqrt(4.0 - y * y);
  Table t;
  bde::Slot& s = Touching(t, 0, 1, 0, v, kNoSpin);
  BDEEvent& A = s.work[0];
  BDEEvent& B = s.work[1];
  A.location[1] = y;
  A.state = FLYING;
  B.location[2] = zb;
  bde::process_ball_contacts(s);
  const double n[3] = {0.0, -y / 2.0, zb / 2.0};
  const double h = v * n[2];
  const double u[3] = {-h * n[0], -h * n[1], v - h * n[2]};
  const double slip = bde::length3(u);
  const double F = std::min(slip, BallMu(h) * h);
  const double k = (1.0 + BallE(h)) / 2.0 * h;
  EXPECT_NEAR(B.velocity[0], 0.0, 1e-12);
  EXPECT_NEAR(B.velocity[2], k * n[2] + F / 7.0 * u[2] / slip, 1e-9);
  EXPECT_NEAR(B.velocity[1], std::max(0.0, k * n[1] + F / 7.0 * u[1] / slip - 8.0), 1e-9);
  EXPECT_NEAR(A.velocity[2] + B.velocity[2], v, 1e-9);  // horizontal momentum
  EXPECT_EQ(A.state, FLYING);
  EXPECT_EQ(B.state, B.velocity[1] != 0.0 ? FLYING : SLIDING);
}
