// The engine's motions, contact times and event order checked against an
// independent model: a rigid ball of radius 1 (moment of inertia 2/5) whose
// contact point below the centre slips on the cloth under Coulomb friction,
// stepped numerically, and the exact distance to each object's surface.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace bdetest;

namespace {

const double S = (double)(float)kSlide;  // the slip speed falls at this rate
const double R = (double)(float)kRoll;   // rolling deceleration
// Friction deceleration: the slip falls at (1 + 5/2) times it, so S * 2/7.
const double MuG = S / 3.5;

// The independent ball: centre c, velocity V, angular velocity W (y down, the
// contact point at (0, 1, 0) from the centre).
struct Body {
  double c[3] = {0, 0, 0};
  double V[3] = {0, 0, 0};
  double W[3] = {0, 0, 0};
  bool rolling = false, stopped = false, flying = false;
  double t = 0.0, slide_end = -1.0, stop = -1.0;

  // Velocity of the cloth contact point: V + W x (0, 1, 0).
  void ContactVelocity(double& ux, double& uz) const {
    ux = V[0] - W[2];
    uz = V[2] + W[0];
  }

  void Slide(double dt) {
    double ux, uz;
    ContactVelocity(ux, uz);
    const double u = std::hypot(ux, uz);
    const double fx = -MuG * ux / u, fz = -MuG * uz / u;  // friction force per unit mass
    c[0] += V[0] * dt + 0.5 * fx * dt * dt;
    c[2] += V[2] * dt + 0.5 * fz * dt * dt;
    V[0] += fx * dt;
    V[2] += fz * dt;
    // Torque (0, 1, 0) x F over the moment of inertia 2/5.
    W[0] += 2.5 * fz * dt;
    W[2] -= 2.5 * fx * dt;
  }

  void Roll(double dt) {
    const double v = std::hypot(V[0], V[2]);
    const double dx = V[0] / v, dz = V[2] / v;
    const double s = v * dt - 0.5 * R * dt * dt;
    c[0] += s * dx;
    c[2] += s * dz;
    V[0] = (v - R * dt) * dx;
    V[2] = (v - R * dt) * dz;
  }

  void Step(double dt) {
    if (flying) {  // free fall (y points down); the tests end before any landing
      const double G = (double)(float)kGravity;
      for (int i = 0; i < 3; ++i) c[i] += V[i] * dt + (i == 1 ? 0.5 * G * dt * dt : 0.0);
      V[1] += G * dt;
      t += dt;
      return;
    }
    while (dt > 0.0 && !stopped) {
      if (!rolling) {
        double ux, uz;
        ContactVelocity(ux, uz);
        const double until = std::hypot(ux, uz) / (3.5 * MuG);  // the slip dies
        if (until > dt) {
          Slide(dt);
          t += dt;
          return;
        }
        Slide(until);
        t += until;
        dt -= until;
        rolling = true;
        slide_end = t;
      } else {
        const double until = std::hypot(V[0], V[2]) / R;
        if (until > dt) {
          Roll(dt);
          t += dt;
          return;
        }
        Roll(until);
        t += until;
        V[0] = V[2] = 0.0;
        stopped = true;
        stop = t;
      }
    }
    t += dt;
  }
};

Body BodyOf(const BDEEvent& e) {
  Body b;
  for (int i = 0; i < 3; ++i) {
    b.c[i] = e.location[i];
    b.V[i] = e.velocity[i];
    b.W[i] = e.rotation[i];
  }
  double ux, uz;
  b.ContactVelocity(ux, uz);
  b.rolling = std::hypot(ux, uz) < 1e-12;
  return b;
}

// A ball record on the bed from its velocity and spin, with the derived
// fields filled the way the record defines them.
BDEEvent Record(double x, double z, const double V[3], const double W[3]) {
  BDEEvent e{};
  e.location[0] = x;
  e.location[2] = z;
  e.orientation[0] = 1.0;
  for (int i = 0; i < 3; ++i) {
    e.velocity[i] = V[i];
    e.rotation[i] = W[i];
  }
  e.speed = std::hypot(V[0], V[2]);
  e.direction[0] = e.speed > 0 ? V[0] / e.speed : 0.0;
  e.direction[2] = e.speed > 0 ? V[2] / e.speed : 0.0;
  e.spin_speed = std::sqrt(W[0] * W[0] + W[1] * W[1] + W[2] * W[2]);
  for (int i = 0; i < 3; ++i) e.spin_axis[i] = e.spin_speed > 0 ? W[i] / e.spin_speed : 0.0;
  const double sx = W[2] - V[0], sz = -(V[2] + W[0]);
  e.slip_speed = std::hypot(sx, sz);
  e.slip_direction[0] = e.slip_speed > 0 ? sx / e.slip_speed : 0.0;
  e.slip_direction[2] = e.slip_speed > 0 ? sz / e.slip_speed : 0.0;
  e.state = e.slip_speed > 1e-12 ? SLIDING : (e.speed > 0 ? ROLLING : STOPPED);
  return e;
}

// Starts slot 0 with the cue ball off the table and balls 1.. given as
// records, each ball's first event replaced by its record.
bde::Slot& Start(Table& t, const std::vector<BDEEvent>& recs, int flags = 0) {
  EXPECT_EQ(t.Install(flags, 0), BDE_OK);
  std::vector<BDEBallInit> balls{Ball(0, 0, POCKETED)};
  for (const BDEEvent& r : recs) balls.push_back(Ball(r.location[0], r.location[2]));
  BDEStickVelocity stroke = Stroke(0);
  EXPECT_EQ(bde_gen_first_event(0, (int)balls.size(), balls.data(), &stroke), BDE_OK);
  bde::Slot& s = bde::g_slots[0];
  for (size_t i = 0; i < recs.size(); ++i) {
    BDEEvent& first = s.events[i + 1];
    BDEEvent r = recs[i];
    r.ball = (uint8_t)(i + 1);
    first = r;
    s.work[i + 1] = r;
  }
  return s;
}

// Steps until ball b's newest event is a contact (or the shot ends).
const BDEEvent* FirstContact(bde::Slot& s, int b) {
  for (int i = 0; i < 2000; ++i) {
    if (s.newest[b]->kind != BDE_KIND_STATE) return s.newest[b];
    if (bde_gen_next_events(0) != BDE_OK) break;
  }
  return s.newest[b]->kind != BDE_KIND_STATE ? s.newest[b] : nullptr;
}

// First time the clearance of the independent motion(s) falls through zero.
double FirstCrossing(std::vector<Body> bodies, const std::function<double(const std::vector<Body>&)>& clearance,
                     double until) {
  const double dt = 1e-5;
  double prev = clearance(bodies);
  for (double t = 0.0; t < until; t += dt) {
    for (Body& b : bodies) b.Step(dt);
    const double now = clearance(bodies);
    if (prev > 0.0 && now <= 0.0) return t + dt * prev / (prev - now);
    prev = now;
  }
  return -1.0;
}

}  // namespace

// ---------------------------------------------------------------- motion

// A stroke through the cue and balls set sliding with spin: the slip dies
// when friction at the contact point says, the ball rolls on and stops where
// the rolling resistance says, and the states between follow the same motion.
TEST(BdeEquations, SlideRollAndStopFollowTheFrictionModel) {
  struct Case {
    const char* what;
    double V[3], W[3];
    bool stroke;  // use a centre-ball stroke of speed V[2] through the cue
  };
  const Case cases[] = {
      {"centre-ball stroke", {0, 0, 50}, {0, 0, 0}, true},
      {"stun with no spin", {0, 0, 40}, {0, 0, 0}, false},
      {"draw comes back", {0, 0, 30}, {120, 0, 0}, false},
      {"overspin runs on", {0, 0, 20}, {-50, 0, 0}, false},
      {"curving with side spin", {10, 0, 40}, {-10, 30, 25}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    int ball = 1;
    bde::Slot* sp;
    if (c.stroke) {
      EXPECT_EQ(t.Install(0, 0), BDE_OK);
      BDEBallInit balls[1] = {Ball(0, -150)};
      BDEStickVelocity stroke = Stroke(c.V[2]);
      ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
      sp = &bde::g_slots[0];
      ball = 0;
    } else {
      sp = &Start(t, {Record(0, 0, c.V, c.W)});
    }
    bde::Slot& s = *sp;
    Body model = BodyOf(s.work[ball]);
    ASSERT_FALSE(model.rolling);
    if (c.stroke) {
      // A level centre-ball stroke sends the ball off along the aim without spin.
      EXPECT_NEAR(model.V[0], 0.0, 1e-12);
      EXPECT_NEAR(model.W[0], 0.0, 1e-12);
      EXPECT_NEAR(model.W[2], 0.0, 1e-12);
    }
    const double v0 = std::hypot(model.V[0], model.V[2]);
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    const auto ev = Events(ball);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].state, ROLLING);
    EXPECT_EQ(ev[2].state, STOPPED);

    // Sample the engine's states along the way against the model.
    Body m = model;
    std::vector<double> probes;
    for (double f : {0.3, 0.8}) probes.push_back(f * ev[1].time);
    for (double f : {0.2, 0.7}) probes.push_back(ev[1].time + f * (ev[2].time - ev[1].time));
    for (double when : probes) {
      while (m.t < when - 1e-12) m.Step(std::min(1e-4, when - m.t));
      BDEBallState st;
      ASSERT_EQ(bde_get_ball_state(0, ball, when, &st), BDE_OK);
      EXPECT_NEAR(st.location[0], m.c[0], 1e-6) << when;
      EXPECT_NEAR(st.location[2], m.c[2], 1e-6) << when;
      const double w = std::sqrt(m.W[0] * m.W[0] + m.W[1] * m.W[1] + m.W[2] * m.W[2]);
      if (!m.rolling) {
        EXPECT_NEAR(st.spin_speed, w, 1e-6) << when;
      }
      // The velocity carried forward from the event in force at that time.
      const BDEEvent* from = &s.events[ball];
      while (from->next != nullptr && from->next->time <= when) from = from->next;
      BDEEvent out;
      bde::advance_ball(*from, out, when);
      EXPECT_NEAR(out.velocity[0], m.V[0], 1e-6) << when;
      EXPECT_NEAR(out.velocity[2], m.V[2], 1e-6) << when;
      EXPECT_NEAR(out.speed, std::hypot(m.V[0], m.V[2]), 1e-6) << when;
    }
    while (!m.stopped) m.Step(1e-3);
    EXPECT_NEAR(ev[1].time, m.slide_end, 1e-9);
    EXPECT_NEAR(ev[2].time, m.stop, 1e-9);
    EXPECT_NEAR(ev[2].location[0], m.c[0], 1e-6);
    EXPECT_NEAR(ev[2].location[2], m.c[2], 1e-6);
    if (c.W[0] == 0 && c.W[2] == 0) {
      // Without spin the ball rolls on at 5/7 of its speed, after 6/7 v^2/S radii.
      const double v_roll = 5.0 / 7.0 * v0;
      EXPECT_NEAR(ev[1].time, v0 / S, 1e-12);
      EXPECT_NEAR(std::hypot(ev[1].location[0] - s.events[ball].location[0],
                             ev[1].location[2] - s.events[ball].location[2]),
                  6.0 / 7.0 * v0 * v0 / S, 1e-9);
      EXPECT_NEAR(ev[2].time - ev[1].time, v_roll / R, 1e-9);
    }
  }
}

// A slow ball with vertical spin stops sliding almost at once and twirls: its
// spin falls at the twirl friction of the band it is in, until it is gone.
TEST(BdeEquations, TwirlDecaysByItsBands) {
  const double V[3] = {0, 0, 0.05}, W[3] = {0, -30, 0};
  Table t;
  bde::Slot& s = Start(t, {Record(0, 0, V, W)});
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  const double t0 = 0.05 / S;  // the slip dies: the vertical spin makes none
  // Bands: above 20 at 20/s, above 5 at 15/s, then 10/s.
  struct Probe {
    double at, spin;
  };
  const Probe probes[] = {{t0 + 0.25, 25.0}, {t0 + 1.0, 12.5}, {t0 + 1.75, 2.5}, {t0 + 2.5, 0.0}};
  for (const Probe& p : probes) {
    BDEBallState st;
    ASSERT_EQ(bde_get_ball_state(0, 1, p.at, &st), BDE_OK);
    EXPECT_NEAR(st.spin_speed, p.spin, 1e-4) << p.at;
    EXPECT_EQ(st.state, p.spin > 0 ? TWIRLING : STOPPED) << p.at;
    EXPECT_NEAR(st.location[2], 0.05 * t0 - S / 7.0 * t0 * t0, 1e-9);
  }
  const BDEEvent* last = s.newest[1];
  EXPECT_EQ(last->state, STOPPED);
  EXPECT_NEAR(last->time, t0 + 0.5 + 1.0 + 0.5, 1e-4);
}

// ------------------------------------------------------------ contact times

// Contact times of balls moving on the bed against objects and balls, from
// the first crossing of the exact clearance along the independent motion.
TEST(BdeEquations, ContactTimesAgainstTheSurfaceDistance) {
  using Clear = std::function<double(const std::vector<Body>&)>;
  const double roll[3] = {0, 0, 30}, roll_spin[3] = {-30, 0, 0};
  // Slides 0.5 s curving towards +x: slip (80, -60).
  const double curve[3] = {0, 0, 60}, curve_spin[3] = {0, 0, 80};
  struct Case {
    const char* what;
    const double *V, *W;
    int shape;
    std::vector<double> geometry;
    Clear clearance;
    bool sliding_contact;  // the contact falls while the ball still slides
  };
  auto dist3 = [](const Body& b, double x, double y, double z) {
    return std::sqrt((b.c[0] - x) * (b.c[0] - x) + y * y + (b.c[2] - z) * (b.c[2] - z));
  };
  auto horiz = [](const Body& b, double x, double z) { return std::hypot(b.c[0] - x, b.c[2] - z); };
  // Distance from the centre to the segment A-B.
  auto segment = [](const Body& b, const double A[3], const double B[3]) {
    double e[3], d[3];
    for (int i = 0; i < 3; ++i) {
      e[i] = B[i] - A[i];
      d[i] = (i == 1 ? 0.0 : b.c[i]) - A[i];
    }
    const double L = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    const double h = std::clamp((d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / L, 0.0, L);
    double r2 = 0.0;
    for (int i = 0; i < 3; ++i) r2 += (d[i] - h * e[i] / L) * (d[i] - h * e[i] / L);
    return std::sqrt(r2);
  };
  // Distance, in the plane through the axis, from the centre to the cone's
  // slanted side from (r1, y1) to (r2, y2).
  auto cone = [](const Body& b, double x, double z, double y1, double r1, double y2, double r2) {
    const double rho = std::hypot(b.c[0] - x, b.c[2] - z);
    const double ex = r2 - r1, ey = y2 - y1, L2 = ex * ex + ey * ey;
    const double h = std::clamp(((rho - r1) * ex + (0.0 - y1) * ey) / L2, 0.0, 1.0);
    return std::hypot(rho - (r1 + h * ex), 0.0 - (y1 + h * ey));
  };
  // Place the objects beside the curving path: P is where the model ball is
  // after 0.3 s, u the direction it moves there, n the normal to its +x side.
  Body probe = BodyOf(Record(0, 0, curve, curve_spin));
  while (probe.t < 0.3) probe.Step(1e-4);
  const double Px = probe.c[0], Pz = probe.c[2];
  const double vl = std::hypot(probe.V[0], probe.V[2]);
  const double ux = probe.V[0] / vl, uz = probe.V[2] / vl, nx = uz, nz = -ux;
  auto at = [&](double along, double side, int k) { return k == 0 ? Px + along * ux + side * nx : Pz + along * uz + side * nz; };
  const double segA[3] = {at(-15, 0.6, 0), -0.3, at(-15, 0.6, 2)}, segB[3] = {at(15, 0.6, 0), 0.6, at(15, 0.6, 2)};
  const double jx = at(0.4, 0.3, 0), jz = at(0.4, 0.3, 2);
  const double px = at(0, 0.8, 0), pz = at(0, 0.8, 2);
  const double kx = at(0.5, 1.0, 0), kz = at(0.5, 1.0, 2);
  const double edgeA[3] = {at(1.5, -5, 0), -0.4, at(1.5, -5, 2)}, edgeB[3] = {at(1.5, 5, 0), -0.4, at(1.5, 5, 2)};
  static const double railA[3] = {-5, -0.4, 15}, railB[3] = {5, -0.4, 15};
  const std::vector<Case> cases = {
      {"rolling at a level edge above the centre", roll, roll_spin, BDE_SHAPE_SEGMENT, {-5, -0.4, 15, 5, -0.4, 15},
       [&](const std::vector<Body>& b) { return segment(b[0], railA, railB) - 1.0; }, false},
      {"rolling out of a ring from inside", roll, roll_spin, BDE_SHAPE_RING_INSIDE, {0.5, 0.5, 3, 6},
       [&](const std::vector<Body>& b) { return std::hypot(horiz(b[0], 0.5, 3) - 6.0, 0.5) - 1.0; }, false},
      {"curving onto a level edge across the path", curve, curve_spin, BDE_SHAPE_SEGMENT,
       {edgeA[0], edgeA[1], edgeA[2], edgeB[0], edgeB[1], edgeB[2]},
       [&](const std::vector<Body>& b) { return segment(b[0], edgeA, edgeB) - 1.0; }, true},
      {"curving out of a bowl from inside", curve, curve_spin, BDE_SHAPE_CONE_INSIDE,
       {0, -1.5, 4, 0, 1.5, 4, 9, 7},
       [&](const std::vector<Body>& b) { return cone(b[0], 0, 4, -1.5, 9, 1.5, 7) - 1.0; }, true},
      {"rolling straight at a cushion line", roll, roll_spin, BDE_SHAPE_PLANE, {0, 0, 20, 0, 0, -1},
       [](const std::vector<Body>& b) { return (20.0 - b[0].c[2]) - 1.0; }, false},
      {"rolling past a jaw point above the bed", roll, roll_spin, BDE_SHAPE_POINT, {0.4, -0.5, 12},
       [&](const std::vector<Body>& b) { return dist3(b[0], 0.4, -0.5, 12) - 1.0; }, false},
      {"rolling into a ring from outside", roll, roll_spin, BDE_SHAPE_RING_OUTSIDE, {-1.5, 0.6, 14, 0.8},
       [&](const std::vector<Body>& b) { return std::hypot(horiz(b[0], -1.5, 14) - 0.8, 0.6) - 1.0; }, false},
      {"curving onto a cushion line", curve, curve_spin, BDE_SHAPE_PLANE, {3, 0, 0, -1, 0, 0},
       [](const std::vector<Body>& b) { return (3.0 - b[0].c[0]) - 1.0; }, true},
      {"curving onto a jaw point below the centre", curve, curve_spin, BDE_SHAPE_POINT, {jx, 0.3, jz},
       [&](const std::vector<Body>& b) { return dist3(b[0], jx, 0.3, jz) - 1.0; }, true},
      {"curving onto a sloping edge", curve, curve_spin, BDE_SHAPE_SEGMENT,
       {segA[0], segA[1], segA[2], segB[0], segB[1], segB[2]},
       [&](const std::vector<Body>& b) { return segment(b[0], segA, segB) - 1.0; }, true},
      {"curving onto a post from outside", curve, curve_spin, BDE_SHAPE_CYLINDER_OUTSIDE,
       {px, -2, pz, px, 2, pz, 0.5}, [&](const std::vector<Body>& b) { return horiz(b[0], px, pz) - 1.5; },
       true},
      {"curving out of a cylinder from inside", curve, curve_spin, BDE_SHAPE_CYLINDER_INSIDE,
       {0, -2, 4, 0, 2, 4, 8}, [&](const std::vector<Body>& b) { return 7.0 - horiz(b[0], 0, 4); }, true},
      {"curving onto a cone from outside", curve, curve_spin, BDE_SHAPE_CONE_OUTSIDE,
       {kx, -1.5, kz, kx, 1.5, kz, 0.3, 1.2},
       [&](const std::vector<Body>& b) { return cone(b[0], kx, kz, -1.5, 0.3, 1.5, 1.2) - 1.0; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    std::vector<double> g(c.geometry);
    g.resize(BDE_GEOMETRY_DOUBLES, 0.0);
    BDEObject obj = Table::Obj(0, &t.cushion, 9, 1, c.shape, g.data());
    t.reduced.push_back(&obj);
    const BDEEvent rec = Record(0, 0, c.V, c.W);
    bde::Slot& s = Start(t, {rec});
    const Body body = BodyOf(rec);
    const double expected = FirstCrossing({body}, c.clearance, 3.0);
    ASSERT_GT(expected, 0.0);
    Body at = body;
    while (at.t < expected) at.Step(1e-4);
    EXPECT_EQ(!at.rolling, c.sliding_contact);
    const BDEEvent* hit = FirstContact(s, 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object, &obj);
    EXPECT_NEAR(hit->time, expected, 1e-6);
  }
}

// Ball-ball contact times: a moving ball against a resting one, and two
// moving balls whose motions both bend.
TEST(BdeEquations, BallContactTimesAgainstTheCentreDistance) {
  const double roll[3] = {0, 0, 30}, roll_spin[3] = {-30, 0, 0};
  const double curve[3] = {0, 0, 60}, curve_spin[3] = {0, 0, 80};
  const double across[3] = {-20, 0, 0}, across_spin[3] = {0, 0, -20};
  // Heavy overspin towards -x: slides 0.45 s, speeding up.
  const double rush[3] = {-5, 0, 0}, rush_spin[3] = {0, 0, -95};
  const double rest[3] = {0, 0, 0};
  Body probe = BodyOf(Record(0, 0, curve, curve_spin));
  while (probe.t < 0.3) probe.Step(1e-4);
  const double Px = probe.c[0], Pz = probe.c[2];  // where the curving ball is after 0.3 s
  struct Case {
    const char* what;
    BDEEvent a, b;
  };
  const Case cases[] = {
      {"rolling at a resting ball off centre", Record(0, 0, roll, roll_spin), Record(1.3, 12, rest, rest)},
      {"curving onto a resting ball", Record(0, 0, curve, curve_spin), Record(3.0, 17, rest, rest)},
      {"curving into a rolling ball", Record(0, 0, curve, curve_spin), Record(Px + 6.2, Pz, across, across_spin)},
      {"rolling into a sliding ball", Record(0, 0, roll, roll_spin), Record(3, 7.5, rush, rush_spin)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    bde::Slot& s = Start(t, {c.a, c.b});
    std::vector<Body> bodies{BodyOf(c.a), BodyOf(c.b)};
    if (c.b.state == STOPPED) bodies[1].stopped = true;
    const double expected = FirstCrossing(
        bodies,
        [](const std::vector<Body>& b) {
          return std::hypot(b[0].c[0] - b[1].c[0], b[0].c[2] - b[1].c[2]) - 2.0;
        },
        3.0);
    ASSERT_GT(expected, 0.0);
    const BDEEvent* hit = FirstContact(s, 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, BDE_KIND_BALL);
    EXPECT_NEAR(hit->time, expected, 1e-6);
  }
}

// A ball in the air: location (x, y, z) and velocity, spin free.
BDEEvent InFlight(double x, double y, double z, const double V[3]) {
  const double none[3] = {0, 0, 0};
  BDEEvent e = Record(x, z, V, none);
  e.location[1] = y;
  e.state = FLYING;
  e.speed = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  for (int i = 0; i < 3; ++i) e.direction[i] = V[i] / e.speed;
  return e;
}

// Ball contacts of a ball in the air, against the centre distance along the
// free-fall parabola.
TEST(BdeEquations, FlyingBallContactTimes) {
  const double hop[3] = {0, -3, 30}, rest[3] = {0, 0, 0};
  const double roll[3] = {-10, 0, 0}, roll_spin[3] = {0, 0, -10};
  const double toward[3] = {0, -2, -20};
  struct Case {
    const char* what;
    BDEEvent a, b;
  };
  const Case cases[] = {
      {"onto a resting ball", InFlight(0, -0.5, 0, hop), Record(0.3, 2.5, rest, rest)},
      {"into a rolling ball", InFlight(0, -0.5, 0, hop), Record(2.5, 1.5, roll, roll_spin)},
      {"into another ball in the air", InFlight(0, -0.5, 0, hop), InFlight(0.4, -1.0, 3.5, toward)},
  };
  const double G = (double)(float)kGravity;
  const double landing = (3.0 + std::sqrt(9.0 + 2.0 * G * 0.5)) / G;  // ball 1 reaches the bed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    bde::Slot& s = Start(t, {c.a, c.b});
    std::vector<Body> bodies{BodyOf(c.a), BodyOf(c.b)};
    for (int k = 0; k < 2; ++k) bodies[k].flying = (k == 0 ? c.a.state : c.b.state) == FLYING;
    if (c.b.state == STOPPED) bodies[1].stopped = true;
    const double expected = FirstCrossing(
        bodies,
        [](const std::vector<Body>& b) {
          const double dx = b[0].c[0] - b[1].c[0], dy = b[0].c[1] - b[1].c[1], dz = b[0].c[2] - b[1].c[2];
          return std::sqrt(dx * dx + dy * dy + dz * dz) - 2.0;
        },
        landing);
    ASSERT_GT(expected, 0.0);
    const BDEEvent* hit = FirstContact(s, 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, BDE_KIND_BALL);
    EXPECT_NEAR(hit->time, expected, 1e-6);
  }
}

// ------------------------------------------------------------- event order

// Two balls reaching opposite cushions at the same moment are one step with
// both items, in ball order; each gets its own contact event.
TEST(BdeEquations, SimultaneousCushionContactsShareOneStep) {
  const double right[3] = {30, 0, 0}, right_spin[3] = {0, 0, 30};
  const double left[3] = {-30, 0, 0}, left_spin[3] = {0, 0, -30};
  Table t;
  bde::Slot& s = Start(t, {Record(50, 0, right, right_spin), Record(-50, 0, left, left_spin)});
  const long before = s.next_free - s.events;
  ASSERT_EQ(bde_gen_next_events(0), BDE_OK);
  ASSERT_EQ(s.pending_count, 2);
  EXPECT_EQ(s.pending[0].ball, 1);
  EXPECT_EQ(s.pending[1].ball, 2);
  EXPECT_EQ(s.next_free - s.events, before + 2);
  EXPECT_EQ(s.newest[1]->object, &t.cushions[0]);
  EXPECT_EQ(s.newest[2]->object, &t.cushions[1]);
  EXPECT_NEAR(s.current_time, (30 - std::sqrt(900 - 2 * R * 49)) / R, 1e-9);
}

// Target-circle mode with a sliding cue ball: it reports leaving the circle
// where the sliding motion crosses it, then ends by stopping; also a ball
// that speeds up outwards under overspin.
TEST(BdeEquations, TargetCircleCrossedWhileSliding) {
  const double stun[3] = {0, 0, 50}, none[3] = {0, 0, 0};
  const double follow[3] = {0, 0, 20}, overspin[3] = {-50, 0, 0};  // slides 0.15 s, speeding up
  struct Case {
    const char* what;
    const double *V, *W;
    double radius;
  };
  const Case cases[] = {{"slowing down", stun, none, 4.0}, {"speeding up", follow, overspin, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    ASSERT_EQ(t.Install(BDE_EV_TARGET_CIRCLE, 0, c.radius * c.radius), BDE_OK);
    BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 2)};  // ball 1 is ignored in this mode
    BDEStickVelocity stroke = Stroke(1);
    ASSERT_EQ(bde_gen_first_event(0, 2, balls, &stroke), BDE_OK);
    bde::Slot& s = bde::g_slots[0];
    s.events[0] = s.work[0] = Record(0, 0, c.V, c.W);
    const Body body = BodyOf(s.work[0]);
    const double r = c.radius;
    const double expected = FirstCrossing(
        {body}, [r](const std::vector<Body>& b) { return r - std::hypot(b[0].c[0], b[0].c[2]); }, 1.0);
    ASSERT_GT(expected, 0.0);
    ASSERT_LT(expected, s.work[0].slip_speed / S);  // still sliding there
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    const auto ev = Events(0);
    std::vector<int> marks;
    for (const auto& e : ev)
      if (e.kind == BDE_KIND_OBJECT) {
        marks.push_back(e.index);
        EXPECT_NEAR(e.time, expected, 1e-6);
      }
    // Started inside: the start-exit mark; the ball never comes back.
    EXPECT_EQ(marks, std::vector<int>{2});
    EXPECT_EQ(s.last_touched, 3);
    EXPECT_EQ(ev.back().state, STOPPED);
    EXPECT_EQ(Events(1).size(), 1u);
  }
}

// A cue ball meeting two resting balls a little apart in time: within the
// simultaneity window both contacts are collected (the second at its own
// time), beyond it only the first.
TEST(BdeEquations, NearSimultaneousContactsJoinWithinTheWindow) {
  struct Case {
    const char* what;
    double gap;  // how much farther out the second ball lies
    int items;
  };
  const Case cases[] = {{"touching", 0.004, 2}, {"within the window", 0.04, 2}, {"beyond the window", 0.16, 1}};
  const double window = (double)0.001f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    ASSERT_EQ(t.Install(), BDE_OK);
    BDEBallInit balls[3] = {Ball(0, 0), Ball(-1, 5), Ball(1 + c.gap, 5)};
    BDEStickVelocity stroke = Stroke(50);
    ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
    bde::Slot& s = bde::g_slots[0];
    const Body cue = BodyOf(s.work[0]);
    auto touch = [&](double x, double z) {
      return FirstCrossing(
          {cue}, [=](const std::vector<Body>& b) { return std::hypot(b[0].c[0] - x, b[0].c[2] - z) - 2.0; }, 1.0);
    };
    const double t1 = touch(-1, 5), t2 = touch(1 + c.gap, 5);
    ASSERT_GT(t2, t1);
    ASSERT_EQ(t2 - t1 <= window, c.items == 2);  // the cases straddle the window
    bde::find_ball_events(s);
    bde::find_pair_events(s);
    bde::collect_earliest_events(s);
    ASSERT_EQ(s.pending_count, c.items);
    EXPECT_EQ(s.pending[0].other, 1);
    EXPECT_NEAR(s.pending[0].time, t1, 1e-6);
    if (c.items == 2) {
      EXPECT_EQ(s.pending[1].ball, 0);
      EXPECT_EQ(s.pending[1].kind, BDE_KIND_BALL);
      EXPECT_EQ(s.pending[1].other, 2);
      EXPECT_NEAR(s.pending[1].time, t2, 1e-6);
    }
  }
}

// With the minimal list the object mask picks objects by index mod 32, also
// inside groups; what is left out is passed through.
TEST(BdeEquations, MinimalListModeSelectsByIndexInsideGroups) {
  struct Case {
    const char* what;
    int mask;
    int hit;  // post hit first: 0 near, 1 far, -1 none
  };
  const Case cases[] = {{"both selected: the near post", (1 << 5) | (1 << 6), 0},
                        {"only the far post", 1 << 6, 1},
                        {"index 37 is bit 5", 1 << 5, 0},
                        {"nothing selected", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    double near_g[BDE_GEOMETRY_DOUBLES] = {0.5, -2, 20, 0.5, 2, 20, 0.5};
    double far_g[BDE_GEOMETRY_DOUBLES] = {-0.3, -2, 40, -0.3, 2, 40, 0.5};
    double group_g[BDE_GEOMETRY_DOUBLES] = {0, -2, 30, 0, 2, 30, 15};
    BDEObject posts[2] = {Table::Obj(0, &t.cushion, 8, 37, BDE_SHAPE_CYLINDER_OUTSIDE, near_g),
                          Table::Obj(0, &t.cushion, 8, 6, BDE_SHAPE_CYLINDER_OUTSIDE, far_g)};
    BDEObject* members[2] = {&posts[0], &posts[1]};
    BDEObject group = Table::Obj(BDE_OBJ_GROUP, nullptr, 8, 0, BDE_SHAPE_CYLINDER_OUTSIDE, group_g);
    group.sub_count = 2;
    group.members = members;
    t.minimal.push_back(&group);
    ASSERT_EQ(t.Install(BDE_EV_MINIMAL_LIST, 0, 0.0, c.mask), BDE_OK);
    BDEBallInit balls[1] = {Ball(0, 0)};
    BDEStickVelocity stroke = Stroke(50);
    ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
    bde::Slot& s = bde::g_slots[0];
    const Body cue = BodyOf(s.work[0]);
    const BDEEvent* hit = FirstContact(s, 0);
    if (c.hit < 0) {
      EXPECT_EQ(hit, nullptr);
      EXPECT_EQ(s.newest[0]->state, STOPPED);
      continue;
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object, &posts[c.hit]);
    const double* g = c.hit == 0 ? near_g : far_g;
    const double x = g[0], z = g[2];
    EXPECT_NEAR(hit->time,
                FirstCrossing(
                    {cue}, [=](const std::vector<Body>& b) { return std::hypot(b[0].c[0] - x, b[0].c[2] - z) - 1.5; },
                    5.0),
                1e-6);
  }
}

// A tracked ball gets an event at least every 1/30 s while it slides; the
// slide still ends where the friction says, with no slip lost at the turn to
// rolling, also when it ends just after one of those events.
TEST(BdeEquations, TrackedSlideKeepsItsSlipToTheEnd) {
  const double cap = (double)(1.0f / 30.0f);
  for (double past : {0.0002, 0.0005, 0.0015, 0.01}) {
    SCOPED_TRACE(past);
    const double T = 11.0 * cap + past;  // the slide's length
    const double V[3] = {0, 0, S * T}, W[3] = {0, 0, 0};
    Table t;
    bde::Slot& s = Start(t, {Record(0, -150, V, W)}, 0);
    s.active_mask = -1;
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    const auto ev = Events(1);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_NEAR(ev[1].time, T, 1e-9);
    const BDEEvent* roll = nullptr;
    for (const BDEEvent* e = &s.events[1]; e->next != nullptr; e = e->next) {
      if (e->state == SLIDING) {
        EXPECT_LE(e->next->time - e->time, cap + 1e-12);
      }
      if (e->next->state == ROLLING && roll == nullptr) roll = e->next;
    }
    ASSERT_NE(roll, nullptr);
    EXPECT_NEAR(roll->speed, 5.0 / 7.0 * V[2], 1e-9);
    const double v_roll = 5.0 / 7.0 * V[2];
    EXPECT_NEAR(ev[2].location[2] + 150.0, 6.0 / 7.0 * V[2] * V[2] / S + v_roll * v_roll / (2.0 * R), 1e-6);
  }
}

// Target-circle mode with a drawn cue ball that leaves the circle, comes
// back through it and leaves on the other side: the three marks come in
// order at the model's crossings, whether it comes back sliding or rolling.
TEST(BdeEquations, TargetCircleMarksOfADrawShot) {
  const double V[3] = {0, 0, 30}, W[3] = {120, 0, 0};  // slides 0.75 s, turns back at 0.525 s
  for (double radius : {4.0, 7.0}) {
    SCOPED_TRACE(radius);
    Table t;
    ASSERT_EQ(t.Install(BDE_EV_TARGET_CIRCLE, 0, radius * radius), BDE_OK);
    BDEBallInit balls[1] = {Ball(0, 0)};
    BDEStickVelocity stroke = Stroke(1);
    ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
    bde::Slot& s = bde::g_slots[0];
    s.events[0] = s.work[0] = Record(0, 0, V, W);
    // Every crossing of the circle along the model's path.
    std::vector<double> crossings;
    Body m = BodyOf(s.work[0]);
    double prev = std::hypot(m.c[0], m.c[2]) - radius;
    const double dt = 1e-5;
    while (!m.stopped) {
      m.Step(dt);
      const double now = std::hypot(m.c[0], m.c[2]) - radius;
      if ((prev < 0.0) != (now < 0.0)) crossings.push_back(m.t - dt * now / (now - prev));
      prev = now;
    }
    ASSERT_EQ(crossings.size(), 3u);
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    std::vector<int> marks;
    std::vector<double> times;
    for (const auto& e : Events(0))
      if (e.kind == BDE_KIND_OBJECT) {
        marks.push_back(e.index);
        times.push_back(e.time);
      }
    EXPECT_EQ(marks, (std::vector<int>{2, 3, 4}));  // start-exit, enter, exit
    ASSERT_EQ(times.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(times[k], crossings[k], 1e-6) << k;
    EXPECT_EQ(s.last_touched, 5);
  }
}

// Ball 0's reports of the head line and the centre band come when its centre
// crosses them along its motion, also for a ball curving into the band.
TEST(BdeEquations, LineAndBandReportsAtTheCrossings) {
  const double diag[3] = {9, 0, 28.618176}, diag_spin[3] = {-28.618176, 0, 9};
  const double curve[3] = {0, 0, 60}, curve_spin[3] = {0, 0, 80};
  struct Case {
    const char* what;
    BDEEvent rec;
    bool band_now;  // starts inside the band
  };
  const Case cases[] = {
      {"rolling across both", Record(-5, 0, diag, diag_spin), false},
      {"sliding, curving into the band", Record(-1.5, 0, curve, curve_spin), false},
      {"starting inside the band", Record(0.5, 0, diag, diag_spin), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    double line_g[BDE_GEOMETRY_DOUBLES] = {0, 0, 10, 0, 0, 1};
    double band_g[BDE_GEOMETRY_DOUBLES] = {0, 0, 0, 1, 0, 0};
    BDEObject line = Table::Obj(BDE_OBJ_LINE, &t.cushion, 12, 0, BDE_SHAPE_PLANE, line_g);
    BDEObject band = Table::Obj(BDE_OBJ_BAND, &t.cushion, 13, 0, BDE_SHAPE_PLANE, band_g);
    t.reduced.push_back(&line);
    t.reduced.push_back(&band);
    ASSERT_EQ(t.Install(BDE_EV_REPORT_LINES | BDE_EV_REPORT_BAND, 0), BDE_OK);
    BDEBallInit balls[1] = {Ball(c.rec.location[0], 0)};
    BDEStickVelocity stroke = Stroke(1);
    ASSERT_EQ(bde_gen_first_event(0, 1, balls, &stroke), BDE_OK);
    bde::Slot& s = bde::g_slots[0];
    s.events[0] = s.work[0] = c.rec;
    const Body body = BodyOf(c.rec);
    const double line_at =
        FirstCrossing({body}, [](const std::vector<Body>& b) { return 10.0 - b[0].c[2]; }, 3.0);
    const double band_at =
        c.band_now ? 0.0 : FirstCrossing({body}, [](const std::vector<Body>& b) { return std::fabs(b[0].c[0]) - 1.0; }, 3.0);
    ASSERT_GT(line_at, 0.0);
    ASSERT_GE(band_at, 0.0);
    ASSERT_EQ(RunToEnd(), BDE_FINISHED);
    double got_line = -1, got_band = -1;
    for (const auto& e : Events(0)) {
      if (e.kind == BDE_KIND_OBJECT && e.cat == 12 && got_line < 0) got_line = e.time;
      if (e.kind == BDE_KIND_OBJECT && e.cat == 13 && got_band < 0) got_band = e.time;
    }
    EXPECT_NEAR(got_line, line_at, 1e-6);
    EXPECT_NEAR(got_band, band_at, 1e-6);
  }
}
