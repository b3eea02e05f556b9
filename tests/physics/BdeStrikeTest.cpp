// The cue strike: centre hits, spin from the tip offset, squirt, miscues,
// jump strokes and the double hit.
#include "tests/support/BdeTestTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace bdetest;

namespace {

struct StickCase {
  int index = 0;
  float half_width = 0.2f, radius = 0.5f, pinch = 1.0f, deflection = 0.0f, miscue_limit = 0.6f;
};

std::vector<BDEContactReport> g_reports;
void Record(BDEContactReport* r) { g_reports.push_back(*r); }

// Strikes a lone cue ball at the origin along +z; elevation in degrees.
const BDEEvent& Strike(Table& t, const StickCase& sc, double speed, double ex, double ey, double elevation_deg = 0.0,
                       BDEShotResult* result = nullptr) {
  EXPECT_EQ(t.Install(), BDE_OK);
  BDEStickSpec stick{sc.index, sc.half_width, sc.radius, 1.0f, sc.pinch, sc.deflection, sc.miscue_limit, 50.0f, 0.5f};
  EXPECT_EQ(bde_set_stick_spec(0, &stick), BDE_OK);
  BDEEventSpec spec{0, 0, Record, 0.0, 0};
  EXPECT_EQ(bde_set_event_spec(0, &spec), BDE_OK);
  g_reports.clear();
  BDEBallInit ball = Ball(0, 0);
  BDEStickVelocity s = Stroke(speed, 0.0, 1.0, ex, ey);
  const double el = elevation_deg * M_PI / 180.0;
  s.butt_cos = std::cos(el);
  s.butt_sin = std::sin(el);
  EXPECT_EQ(bde_gen_first_event(0, 1, &ball, &s), BDE_OK);
  if (result != nullptr) bde_get_shot_result(0, result);
  return bde::g_slots[0].events[0];
}

double Speed(const BDEEvent& e) { return std::sqrt(e.velocity[0] * e.velocity[0] + e.velocity[1] * e.velocity[1] + e.velocity[2] * e.velocity[2]); }
double Spin(const BDEEvent& e) { return std::sqrt(e.rotation[0] * e.rotation[0] + e.rotation[1] * e.rotation[1] + e.rotation[2] * e.rotation[2]); }

}  // namespace

TEST(BdeStrike, CasesByOffsetAndElevation) {
  StickCase plain;          // tip model 0: half width 0.2, rounding 0.5, threshold 0.6
  StickCase other;          // tip model 1: rounding 1, f = 1/2 below the threshold 0.4
  other.index = 1;
  other.radius = 1.0f;
  other.miscue_limit = 0.125f;
  StickCase squirt = plain;
  squirt.deflection = 2.0f;
  const struct {
    const char* name;
    StickCase stick;
    double ex, ey, elevation;
    int miscue, double_hit, state;
  } cases[] = {
      {"centre, level", plain, 0, 0, 0, 0, 0, SLIDING},
      {"offset within the half width", plain, 0.15, 0.1, 0, 0, 0, SLIDING},
      {"two fifths above centre rolls at once", plain, 0, -0.6, 0, 0, 0, ROLLING},
      {"draw", plain, 0, 0.5, 0, 0, 0, SLIDING},
      {"side with squirt", squirt, 0.5, 0, 0, 0, 0, SLIDING},
      {"offset exactly at the miscue limit", other, 0.25, 0, 0, 0, 0, SLIDING},
      {"offset past the miscue limit", other, 0.3, 0, 0, 1, 0, SLIDING},
      {"miscue below centre", other, 0, 0.3, 0, 1, 0, SLIDING},
      {"slight elevation stays on the bed", plain, 0, 0, 2, 0, 0, SLIDING},
      {"jump stroke", plain, 0, 0, 30, 0, 0, FLYING},
      {"vertical cue drives the ball back into the tip", plain, 0, 0, 90, 0, 1, FLYING},
  };
  for (const auto& c : cases) {
    Table t;
    BDEShotResult r{};
    const BDEEvent& e = Strike(t, c.stick, 100.0, c.ex, c.ey, c.elevation, &r);
    EXPECT_EQ(r.miscue, c.miscue) << c.name;
    EXPECT_EQ(r.double_hit, c.double_hit) << c.name;
    EXPECT_EQ(e.state, c.state) << c.name;
    EXPECT_FLOAT_EQ(e.impact_speed, 100.0f) << c.name;
    // The callback hears the tip (material 1) or, after a miscue, material 2.
    ASSERT_GE(g_reports.size(), 1u) << c.name;
    EXPECT_EQ(g_reports[0].material_id, c.miscue ? 2 : 1) << c.name;
    EXPECT_EQ(g_reports[0].speed, 100.0) << c.name;
    EXPECT_EQ(g_reports.size(), c.double_hit ? 2u : 1u) << c.name;
  }
}

TEST(BdeStrike, SpeedAndSpinOfATipThatDoesNotSlip) {
  // A centre hit gives the tip speed and no spin; an offset p gives
  // v = 2g/(5p^2 + 2) and w = 5/2 p v (moment of inertia 2/5).
  Table t;
  const BDEEvent& c = Strike(t, StickCase{}, 100.0, 0, 0);
  EXPECT_NEAR(c.velocity[2], 100.0, 1e-9);
  EXPECT_EQ(Spin(c), 0.0);
  EXPECT_NEAR(c.slip_direction[2], -1.0, 1e-9);  // friction acts against the motion
  for (double ey : {-0.6, 0.5}) {
    const double p = std::fabs(ey) - (double)0.2f;  // beyond the half width
    const BDEEvent& e = Strike(t, StickCase{}, 100.0, 0, ey);
    const double v = 2.0 * 100.0 / (5.0 * p * p + 2.0);
    EXPECT_NEAR(e.velocity[2], v, 1e-6) << ey;
    EXPECT_NEAR(Spin(e), 2.5 * p * v, 1e-6) << ey;
    // Below the centre (y down) the spin draws back: w.x has the sign of ey.
    EXPECT_GT(e.rotation[0] * ey, 0.0) << ey;
  }
}

TEST(BdeStrike, SquirtTurnsTheBallAwayFromTheSideStruck) {
  StickCase sc;
  sc.deflection = 2.0f;
  Table t;
  const double delta = 2.0 * (double)2.0f * 3.141592654 / 180.0;
  for (double ex : {0.5, -0.5}) {
    BDEShotResult r{};
    const BDEEvent& e = Strike(t, sc, 100.0, ex, 0, 0, &r);
    const double d = -(ex - (double)0.2f * (ex > 0 ? 1 : -1));  // -f ex with f = (m - w)/m
    const double angle = std::atan2(e.velocity[0], e.velocity[2]);
    EXPECT_NEAR(angle, d * delta, 1e-6) << ex;
    EXPECT_NEAR(r.initial_direction_x, std::sin(d * delta), 1e-6) << ex;
    EXPECT_NEAR(r.initial_direction_z, std::cos(d * delta), 1e-6) << ex;
    // Pure side spin: about the vertical only.
    EXPECT_NEAR(std::fabs(e.rotation[1]), Spin(e), 1e-9) << ex;
  }
  // A vertical-only offset does not squirt.
  const BDEEvent& e = Strike(t, sc, 100.0, 0, 0.5);
  EXPECT_EQ(e.velocity[0], 0.0);
}

TEST(BdeStrike, MiscueTransmitsLittleThroughTheSlippingTip) {
  StickCase sc;
  sc.index = 1;
  sc.radius = 1.0f;
  sc.miscue_limit = 0.125f;
  Table t;
  const BDEEvent& e = Strike(t, sc, 100.0, 0.3, 0);
  // Material 2: restitution 0.25, friction 0.1; the normal part of the tip's
  // velocity is at most g, the transmitted tangential at most friction x normal.
  const double J_max = 100.0;
  EXPECT_LE(Speed(e), 0.25 * J_max + (2.0 / 7.0) * 0.1 * J_max + 1e-9);
  EXPECT_GT(Speed(e), 0.0);
}

TEST(BdeStrike, JumpStrokeBouncesOffTheBedAtItsRestitution) {
  Table t;
  const BDEEvent& first = Strike(t, StickCase{}, 100.0, 0, 0, 30.0);
  const double vy = 100.0 * std::sin(M_PI / 6.0) - (double)bde_builtin_material(3)->restitution_velocity[0];
  EXPECT_NEAR(first.velocity[1], vy, 1e-9);  // into the bed, less the dead band
  ASSERT_EQ(bde_gen_next_events(0), BDE_OK);
  const BDEEvent& bounce = *bde::g_slots[0].newest[0];
  EXPECT_EQ(bounce.time, 0.0);
  EXPECT_EQ(bounce.kind, 2);  // the bed's category
  EXPECT_EQ(bounce.state, FLYING);
  // Cloth restitution at 42: between (40, 0.6) and (60, 0.55).
  const double e = (double)0.6f + ((double)0.55f - (double)0.6f) * (vy - 40.0) / 20.0;
  EXPECT_NEAR(bounce.velocity[1], -e * vy, 1e-6);
  EXPECT_NEAR(bounce.impact_speed, vy, 1e-4);
}

TEST(BdeStrike, DoubleHitQuartersTheMotionAndReportsTheSecondContact) {
  Table t;
  const BDEEvent& e = Strike(t, StickCase{}, 100.0, 0, 0, 90.0);
  const double vy = 100.0 - (double)bde_builtin_material(3)->restitution_velocity[0];
  EXPECT_NEAR(e.velocity[1], 0.25 * vy, 1e-6);
  EXPECT_NEAR(e.speed, 0.25 * vy, 1e-6);
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(g_reports[1].material_id, 2);
  EXPECT_EQ(g_reports[1].time, (double)0.05f);
  EXPECT_EQ(g_reports[1].speed, 50.0);
  EXPECT_EQ(bde::g_slots[0].current_time, 0.0);
}

TEST(BdeStrike, StrokesAgainstTheTipEquations) {
  // Worked by hand from the tip model: tip model 0, half width 0.2, rounding
  // 0.5 (threshold 0.6), squirt 2 degrees, miscue limit 0.6, tip speed 100;
  // material 2 (restitution 0.25, friction 0.1) for the miscue and the
  // vertical dead band 8 of material 3.
  StickCase sc;
  sc.deflection = 2.0f;
  const struct {
    const char* name;
    double ex, ey, elevation;
    double v[3], w[3];
    int state, miscue, double_hit;
  } cases[] = {
      {"centre, level", 0, 0, 0, {0, 0, 100}, {0, 0, 0}, SLIDING, 0, 0},
      {"top", 0, -0.5, 0, {0, 0, 81.632653359123594}, {-61.224489411132033, 0, 0}, SLIDING, 0, 0},
      {"draw", 0, 0.5, 0, {0, 0, 81.632653359123594}, {61.224489411132033, 0, 0}, SLIDING, 0, 0},
      {"side with squirt", 0.5, 0, 0, {-1.7095852860817682, 0, 81.614749969600751}, {0, -61.224489411132033, 0},
       SLIDING, 0, 0},
      {"top and side", 0.4, -0.4, 0, {-1.3528454712535833, 0, 74.932634802663841},
       {-48.43994730732269, -48.447841226179115, -0.87454236081585213}, SLIDING, 0, 0},
      {"at the miscue limit", 0, -0.9, 0, {0, 0, 52.631578947368425}, {-78.94736842105263, 0, 0}, SLIDING, 0, 0},
      {"past the miscue limit", 0, -1, 0, {0, 2.8352982640446065, 15.308614610044316}, {-5.3239714543328542, 0, 0},
       FLYING, 1, 0},
      {"jump", 0, 0, 30, {0, 41.999999999999993, 86.602540378443877}, {0, 0, 0}, FLYING, 0, 0},
      {"masse at 60 degrees", 0.5, 0, 60, {-0.8547926430408842, 62.695951587330114, 40.807374984800383},
       {-1.1104082047312589, -30.612244705566024, 53.010334571281753}, FLYING, 0, 0},
      {"elevated draw", 0, 0.5, 20, {0, 19.920011801942085, 76.709601976742448}, {61.224489411132033, 0, 0}, FLYING,
       0, 0},
      {"vertical cue, double hit", 0, 0, 90, {0, 23, 0}, {0, 0, 0}, FLYING, 0, 1},
  };
  for (const auto& c : cases) {
    Table t;
    BDEShotResult r{};
    const BDEEvent& e = Strike(t, sc, 100.0, c.ex, c.ey, c.elevation, &r);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(e.velocity[i], c.v[i], 1e-9) << c.name << " v" << i;
      EXPECT_NEAR(e.rotation[i], c.w[i], 1e-9) << c.name << " w" << i;
    }
    EXPECT_EQ(e.state, c.state) << c.name;
    EXPECT_EQ(r.miscue, c.miscue) << c.name;
    EXPECT_EQ(r.double_hit, c.double_hit) << c.name;
  }
}

TEST(BdeStrike, TipWithoutRoundingHasNoThreshold) {
  // Rounding 0 puts the threshold at infinity: tip model 0 meets the ball
  // at the offset less the half width (p = 0.3), the other model at the
  // full offset (p = 0.5); v = 2g/(5p^2 + 2), w = 5/2 p v.
  const struct {
    int index;
    double v, w;
  } cases[] = {{0, 81.632653359123594, 61.224489411132033}, {1, 61.53846153846154, 76.92307692307692}};
  for (const auto& c : cases) {
    StickCase sc;
    sc.index = c.index;
    sc.radius = 0.0f;
    sc.miscue_limit = 2.0f;
    Table t;
    const BDEEvent& e = Strike(t, sc, 100.0, 0, -0.5);
    EXPECT_NEAR(e.velocity[2], c.v, 1e-9) << c.index;
    EXPECT_NEAR(e.rotation[0], -c.w, 1e-9) << c.index;
  }
}

TEST(BdeStrike, StrokeThatIsNotANumberMovesNothing) {
  // Each damaged value leaves the cue ball resting where it was and the
  // shot ends at once; the callback still hears the tip, at speed 0.
  const struct {
    const char* name;
    double BDEStickVelocity::*field;
    double value;
  } cases[] = {
      {"speed", &BDEStickVelocity::velocity, std::nan("")},
      {"side", &BDEStickVelocity::english_x, std::nan("")},
      {"aim", &BDEStickVelocity::aim_x, HUGE_VAL},
      {"elevation", &BDEStickVelocity::butt_sin, std::nan("")},
  };
  for (const auto& c : cases) {
    Table t;
    ASSERT_EQ(t.Install(), BDE_OK);
    BDEEventSpec spec{0, 0, Record, 0.0, 0};
    ASSERT_EQ(bde_set_event_spec(0, &spec), BDE_OK);
    g_reports.clear();
    BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 50)};
    BDEStickVelocity s = Stroke(100.0);
    s.*c.field = c.value;
    ASSERT_EQ(bde_gen_first_event(0, 2, balls, &s), BDE_OK) << c.name;
    const BDEEvent& e = bde::g_slots[0].events[0];
    EXPECT_EQ(e.state, STOPPED) << c.name;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(e.velocity[i], 0.0) << c.name;
      EXPECT_EQ(e.rotation[i], 0.0) << c.name;
      EXPECT_EQ(e.location[i], 0.0) << c.name;
    }
    EXPECT_EQ(RunToEnd(), BDE_FINISHED) << c.name;
    BDEShotResult r{};
    bde_get_shot_result(0, &r);
    EXPECT_EQ(r.first_hit, 0) << c.name;
    EXPECT_EQ(r.double_hit, 0) << c.name;
    ASSERT_EQ(g_reports.size(), 1u) << c.name;
    EXPECT_EQ(g_reports[0].speed, 0.0) << c.name;
  }
}
