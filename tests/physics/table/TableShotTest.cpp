// Headless shots on the game's own table data: pockets, jaws, cushions and the
// floor, checked against the contact equations of the cushion response.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/bde.h"
#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"
#include "physics/table/TableData.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"
#include "tests/physics/TableTestSupport.h"

namespace {

constexpr uint32_t kSlot = 3;

struct Shot {
  std::vector<BDEEventOut> events;  // of ball 0, in order
  BDEShotResult result{};
  int32_t rc = 0;
};

TablePhysicsData BuildTable(const char* name, int variant = 1) {
  TableSettings s;
  GetCurrentTableSettings(&s);
  s.cushionCut = 0.25f;
  SetCurrentTableSettings(s);
  const TableMeasurements m = tabletest::LoadMeasurements(name);
  std::string error;
  const TablePhysicsData d = tabletest::DeriveOrZero(m, variant, &error);
  EXPECT_TRUE(error.empty()) << error;
  ComputeNewTableModel(d, m.tableType);
  EXPECT_EQ(GetLastTableDefinitionError(), 0);
  return d;
}

// Strikes ball 0 at (x, z) towards (dx, dz) with the cue's speed; cue elevation in radians.
Shot Strike(double x, double z, double dx, double dz, double velocity, double elevation = 0.0) {
  Shot shot;
  shot.rc = tabletest::StartLoneBallShot(kSlot, x, z, dx, dz, velocity, elevation);
  if (shot.rc != BDE_OK) return shot;
  for (int i = 0; i < 20000 && (shot.rc = bde_gen_next_events(kSlot)) == BDE_OK; ++i) {
  }
  BDEEventOut e{};
  for (int32_t rc = bde_get_first_event(kSlot, 0, &e); rc == BDE_OK; rc = bde_get_next_event(kSlot, &e))
    shot.events.push_back(e);
  bde_get_shot_result(kSlot, &shot.result);
  return shot;
}

bool Touched(const Shot& s, std::initializer_list<int> cats) {
  for (const BDEEventOut& e : s.events)
    for (int c : cats)
      if (e.kind >= BDE_KIND_OBJECT && e.cat == c) return true;
  return false;
}

// Pocket p's capture centre and the unit direction from the table into it.
void PocketTarget(const TablePhysicsData& d, int p, double* cx, double* cz) {
  const double W = d[TPD_tableWidth], L = d[TPD_tableLength];
  const double kx = W + d[TPD_cornerPocketCenter], kz = L + d[TPD_cornerPocketCenter];
  const double targets[6][2] = {{-kx, -kz},
                                {kx, -kz},
                                {-kx, kz},
                                {kx, kz},
                                {-W - d[TPD_sidePocketCenter], 0},
                                {W + d[TPD_sidePocketCenter], 0}};
  *cx = targets[p][0];
  *cz = targets[p][1];
}

// The tests set the cushion cut of the current settings.
class TableShot : public ::testing::Test {
 protected:
  tabletest::PhysicsStateRestore physics;
};

TEST_F(TableShot, SlowBallAtEachPocketCentreDropsInThatPocket) {
  for (const char* name : {"HardTimes", "Garage", "VadeRaviviv", "VovaRazova", "EnglishPub"}) {
    const TablePhysicsData d = BuildTable(name);
    for (int p = 0; p < 6; ++p) {
      double cx, cz;
      PocketTarget(d, p, &cx, &cz);
      // Start 12 radii inside the table on the line from the table centre (corners)
      // or straight across (sides).
      double sx, sz;
      if (p < 4) {
        const double l = std::hypot(cx, cz);
        const double ux = cx / l, uz = cz / l;
        const double back = std::min(d[TPD_tableWidth], 12.0);
        // Along the pocket's diagonal, which is the 45-degree line from the corner.
        const double gx = (cx > 0 ? -1 : 1) * back, gz = (cz > 0 ? -1 : 1) * back;
        sx = cx + gx;
        sz = cz + gz;
        (void)ux;
        (void)uz;
      } else {
        sx = cx + (cx > 0 ? -14.0 : 14.0);
        sz = 0.0;
      }
      const Shot s = Strike(sx, sz, cx - sx, cz - sz, 25.0);
      ASSERT_EQ(s.rc, BDE_FINISHED) << name << " pocket " << p;
      EXPECT_TRUE(s.result.pocketed_mask & 1) << name << " pocket " << p;
      EXPECT_TRUE(s.result.pocket_masks[p] & 1) << name << " pocket " << p;
      ASSERT_FALSE(s.events.empty());
      EXPECT_EQ(s.events.back().state, POCKETED) << name << " pocket " << p;
      EXPECT_TRUE(Touched(s, {9})) << "dropped through the capture circle: " << name << " " << p;
    }
  }
}

TEST_F(TableShot, BallAtAJawOffCentreRattlesOrIsRejected) {
  for (const char* name : {"HardTimes", "VovaRazova", "EnglishPub"}) {
    const TablePhysicsData d = BuildTable(name);
    const double W = d[TPD_tableWidth];
    double mouth;
    GetPocketOpenings(nullptr, nullptr, nullptr, &mouth);
    // From the middle of the table at side pocket 4's jaw on the +z side, aimed at
    // the nose end rather than the opening.
    const Shot s = Strike(-W + 10.0, 0.0, -10.0, mouth + 0.2, 30.0);
    ASSERT_EQ(s.rc, BDE_FINISHED) << name;
    // The first thing the ball meets is the jaw itself, neither the cushion nose
    // beyond it nor the capture circle: sharp jaws (faces 3, points and feet 4) or
    // rounded ones (posts 4, rings 27).
    const BDEEventOut* first = nullptr;
    for (const BDEEventOut& e : s.events)
      if (e.kind >= BDE_KIND_OBJECT) {
        first = &e;
        break;
      }
    ASSERT_NE(first, nullptr) << name;
    EXPECT_TRUE(first->cat == 3 || first->cat == 4 || first->cat == 27)
        << name << ": first contact cat " << first->cat;
    EXPECT_GT(first->location[2], 0.0) << name << ": the +z jaw of the side pocket";
    EXPECT_LT(first->location[0], -W + 1.0) << name;
    if (s.result.pocketed_mask & 1) {
      // A rattle: it touched the jaw before it dropped.
      bool jawFirst = false;
      for (const BDEEventOut& e : s.events) {
        if (e.kind >= BDE_KIND_OBJECT && (e.cat == 3 || e.cat == 4 || e.cat == 27)) jawFirst = true;
        if (e.kind >= BDE_KIND_OBJECT && e.cat == 9) break;
      }
      EXPECT_TRUE(jawFirst) << name;
    }
  }
}

// Rounded corner jaws close the pocket: balls rolled into corner pocket 0 across
// the whole mouth, and along its long cushion, never get behind a post, through a
// throat face or wider than the mouth while they are on the bed.
TEST_F(TableShot, BallsRolledIntoARoundedCornerStayBetweenItsJaws) {
  for (const char* name : {"VovaRazova", "EnglishPub"}) {
    const TablePhysicsData d = BuildTable(name);
    const double W = d[TPD_tableWidth], L = d[TPD_tableLength], r = d[TPD_cornerBumperRadius];
    const double Km =
        d[TPD_cornerPocketMouth] + TableDesign::NominalCut(tabletest::LoadMeasurements(name).tableType);
    const double reach = std::sqrt(1 - d[TPD_noseHeight] * d[TPD_noseHeight]);  // nose over a touching ball
    const double sq2 = std::sqrt(2.0);
    // Offsets from the corner: a across cushion 0, b along it, both outward.
    const double Ba = d[TPD_cornerPocketThroatZ], Bb = -d[TPD_cornerPocketThroat];
    const double sB = (Ba + Bb) / sq2, hw = (Ba - Bb) / sq2;
    const double posts[2][2] = {{r, -Km}, {-Km, r}};
    const double mouthLine = (r - Km) / sq2, halfMouth = (sq2 * (Km + r) - 2 * r) / 2;

    struct Start {
      double a, b, da, db, speed;
    };
    std::vector<Start> starts;
    for (double w = -(halfMouth + r + 0.5); w <= halfMouth + r + 0.5; w += 0.25)
      for (double speed : {25.0, 60.0}) {
        const double a0 = -15 / sq2, b0 = -15 / sq2;
        const double ta = (mouthLine + w) / sq2, tb = (mouthLine - w) / sq2;
        starts.push_back({a0, b0, ta - a0, tb - b0, speed});
      }
    for (double a : {-1.0, -1.5, -2.5})
      for (double speed : {25.0, 60.0}) starts.push_back({a, -20.0, 0.0, 1.0, speed});

    for (const Start& st : starts) {
      const Shot s = Strike(-W - st.a, -L - st.b, -st.da, -st.db, st.speed);
      ASSERT_EQ(s.rc, BDE_FINISHED) << name;
      const double end = s.events.empty() ? 0.0 : s.events.back().time;
      for (double t = 0.0; t <= end; t += 0.001) {
        BDEBallState b{};
        bde_get_ball_state(kSlot, 0, t, &b);
        if (b.state == POCKETED || b.location[1] > 0.05) break;  // dropping into the hole
        const double a = -(b.location[0] + W), bb = -(b.location[2] + L);
        const double along = (a + bb) / sq2, across = (a - bb) / sq2;
        const std::string where = std::string(name) + " start (" + std::to_string(st.a) + ", " +
                                  std::to_string(st.b) + ") at t " + std::to_string(t);
        for (const auto& p : posts)
          ASSERT_GE(std::hypot(a - p[0], bb - p[1]), r + reach - 0.02) << "inside a post: " << where;
        if (along >= sB) {
          ASSERT_LE(std::fabs(across), hw - 1 + 0.02) << "through a throat face: " << where;
        }
        // Behind the mouth the pocket is no wider than the mouth and a little play.
        if (along >= mouthLine) {
          ASSERT_LE(std::fabs(across), halfMouth + 0.3 - 1) << "wide of the mouth: " << where;
        }
        if (bb < -Km) {
          ASSERT_LE(a, -reach + 0.02) << "under cushion 0: " << where;
        }
        if (a < -Km) {
          ASSERT_LE(bb, -reach + 0.02) << "under cushion 4: " << where;
        }
      }
    }
  }
}

// The velocity of ball 0 at time t, from its positions just around t.
void VelocityAt(double t, double dt, double* v) {
  BDEBallState a{}, b{};
  bde_get_ball_state(kSlot, 0, t - dt, &a);
  bde_get_ball_state(kSlot, 0, t + dt, &b);
  for (int i = 0; i < 3; ++i) v[i] = (b.location[i] - a.location[i]) / (2 * dt);
}

double Lookup(const float* velocity, const float* value, int n, double s) {
  if (s < velocity[0]) return 0.0;
  for (int i = 1; i < n; ++i)
    if (s < velocity[i])
      return value[i - 1] +
             (value[i] - value[i - 1]) * (s - velocity[i - 1]) / (velocity[i] - velocity[i - 1]);
  return value[n - 1];
}

TEST_F(TableShot, LongCushionRebound) {
  const TablePhysicsData d = BuildTable("HardTimes");
  const double W = d[TPD_tableWidth], Yn = d[TPD_noseHeight];
  // Into cushion 2 (x = -W, z > 0) at 30 degrees from the normal.
  const Shot s = Strike(-W + 6.0, 10.0, -std::cos(0.5236), std::sin(0.5236), 60.0);
  ASSERT_EQ(s.rc, BDE_FINISHED);
  const BDEEventOut* hit = nullptr;
  for (const BDEEventOut& e : s.events)
    if (e.kind >= BDE_KIND_OBJECT && e.cat == 2) {
      hit = &e;
      break;
    }
  ASSERT_NE(hit, nullptr) << "the ball reaches the nose line";
  const double t = hit->time;
  double vin[3], vout[3];
  VelocityAt(t - 2e-4, 1e-4, vin);
  VelocityAt(t + 2e-4, 1e-4, vout);
  BDEBallState before{};
  bde_get_ball_state(kSlot, 0, t - 1e-6, &before);
  double w[3];
  for (int i = 0; i < 3; ++i) w[i] = before.spin_axis[i] * before.spin_speed;

  // Contact normal from the nose line to the centre; tangential-variant impulse.
  double n[3] = {hit->location[0] + W, hit->location[1] - Yn, 0.0};
  const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1]);
  n[0] /= nl;
  n[1] /= nl;
  const BDEMaterial& c = *GetBDERailPhysics();
  const double h = -(vin[0] * n[0] + vin[1] * n[1] + vin[2] * n[2]);
  ASSERT_GT(h, 0.0);
  double vt[3];
  for (int i = 0; i < 3; ++i) vt[i] = vin[i] + h * n[i];
  const double tang = Lookup(c.tangential_velocity, c.tangential, c.third_points, h);
  const double e = Lookup(c.restitution_velocity, c.restitution, c.restitution_points, h);
  const double mu = Lookup(c.friction_velocity, c.friction, c.friction_points, h);
  const double nxw[3] = {n[1] * w[2] - n[2] * w[1], n[2] * w[0] - n[0] * w[2], n[0] * w[1] - n[1] * w[0]};
  double u[3], su = 0;
  for (int i = 0; i < 3; ++i) {
    u[i] = vt[i] + nxw[i];
    su += u[i] * u[i];
  }
  su = std::sqrt(su);
  const double F = std::min(su, mu * h);
  double expected[3];
  for (int i = 0; i < 3; ++i)
    expected[i] =
        vin[i] - (su > 0 ? 2.0 / 7.0 * F * u[i] / su : 0.0) + (1 + e) * h * n[i] - (1 - tang) * vt[i];
  const double expectedAngle = std::atan2(expected[2], expected[0]);
  const double actualAngle = std::atan2(vout[2], vout[0]);
  EXPECT_GT(vout[0], 0.0) << "the ball comes back off the cushion";
  EXPECT_NEAR(actualAngle, expectedAngle, 0.02) << "rebound direction in the table plane";
  EXPECT_NEAR(std::hypot(vout[0], vout[2]), std::hypot(expected[0], expected[2]),
              0.03 * std::hypot(vin[0], vin[2]));
}

TEST_F(TableShot, HardStrikeAtTheRailCanLeaveTheTable) {
  const TablePhysicsData d = BuildTable("HardTimes");
  const double W = d[TPD_tableWidth];
  bool off = false;
  for (double elevation : {0.35, 0.5, 0.7}) {
    for (double velocity : {250.0, 400.0}) {
      const Shot s = Strike(-W + 8.0, 0.0 + 15.0, -1.0, 0.0, velocity, elevation);
      if (s.rc == BDE_FINISHED && (s.result.off_table_mask & 1)) {
        off = true;
        EXPECT_TRUE(Touched(s, {19})) << "lands on the floor";
      }
    }
  }
  EXPECT_TRUE(off) << "no hard jump shot at the rail left the table";
}

// A ball that has reached a pocket's bottom has fallen in that pocket, however
// hard it came and wherever it bounces from there: hard pots into every corner
// and side pocket of the pool tables, from many angles and with spin.
TEST_F(TableShot, ABallThatReachedThePocketBottomIsPocketed) {
  int reached = 0;
  for (const char* name : {"HardTimes", "Garage"}) {
    const TablePhysicsData d = BuildTable(name);
    for (int p = 0; p < 6; ++p) {
      double cx, cz;
      PocketTarget(d, p, &cx, &cz);
      for (double speed : {140.0, 180.0, 230.0, 300.0})
        for (double angle = -0.5; angle <= 0.5; angle += 0.125)
          for (double elevation : {0.0, 0.12}) {
            // From 20 inches out, turned about the pocket by angle (radians).
            const double bx = cx > 0 ? -1.0 : 1.0, bz = p < 4 ? (cz > 0 ? -1.0 : 1.0) : 0.0;
            const double l = std::hypot(bx, bz), ux = bx / l, uz = bz / l;
            const double rx = ux * std::cos(angle) - uz * std::sin(angle);
            const double rz = ux * std::sin(angle) + uz * std::cos(angle);
            const double sx = cx + 20.0 * rx, sz = cz + 20.0 * rz;
            if (std::fabs(sx) > d[TPD_tableWidth] - 1.2 || std::fabs(sz) > d[TPD_tableLength] - 1.2) continue;
            const Shot s = Strike(sx, sz, cx - sx, cz - sz, speed, elevation);
            ASSERT_EQ(s.rc, BDE_FINISHED);
            if (!Touched(s, {BDE_CAT_POCKET_BOTTOM})) continue;
            ++reached;
            EXPECT_TRUE(s.result.pocketed_mask & 1) << name << " pocket " << p << " speed " << speed
                                                    << " angle " << angle << " elevation " << elevation;
            EXPECT_FALSE(s.result.off_table_mask & 1) << name << " pocket " << p << " speed " << speed;
            int bottom = -1;
            for (const BDEEventOut& e : s.events)
              if (bottom < 0 && e.kind >= BDE_KIND_OBJECT && e.cat == BDE_CAT_POCKET_BOTTOM) bottom = e.index;
            ASSERT_TRUE(bottom >= 0 && bottom < 6);
            EXPECT_TRUE(s.result.pocket_masks[bottom] & 1)
                << name << " pocket " << bottom << " speed " << speed;
          }
    }
  }
  EXPECT_GT(reached, 50);
}

// A straight pot stays down however hard it is struck, and a soft one still
// drops: along a corner pocket's axis and straight across into a side pocket, on
// every variant of every kind of table with pockets. The ball must end in that
// pocket, under the bed, never back on the table or on the floor.
TEST_F(TableShot, AStraightPotStaysDownSoftOrHard) {
  for (const char* name : {"HardTimes", "Garage", "VadeRaviviv", "EnglishPub", "VovaRazova"})
    for (int variant = 0; variant < kPocketVariantCount; ++variant) {
      const TablePhysicsData d = BuildTable(name, variant);
      for (int p : {0, 5}) {
        double cx, cz;
        PocketTarget(d, p, &cx, &cz);
        // 20 radii out from the capture centre, towards the table.
        const double bx = (cx > 0 ? -1.0 : 1.0) * (p < 4 ? 20.0 / std::sqrt(2.0) : 20.0);
        const double bz = p < 4 ? (cz > 0 ? -1.0 : 1.0) * 20.0 / std::sqrt(2.0) : 0.0;
        for (double stick : {20.0, 60.0, 120.0, 200.0, 300.0}) {
          const Shot s = Strike(cx + bx, cz + bz, -bx, -bz, stick);
          const std::string what = std::string(name) + " variant " + std::to_string(variant) + " pocket " +
                                   std::to_string(p) + " stick " + std::to_string(stick);
          ASSERT_EQ(s.rc, BDE_FINISHED) << what;
          ASSERT_FALSE(s.events.empty()) << what;
          EXPECT_TRUE(s.result.pocket_masks[p] & 1) << what;
          EXPECT_FALSE(s.result.off_table_mask & 1) << what;
          EXPECT_EQ(s.events.back().state, POCKETED) << what;
          EXPECT_GT(s.events.back().location[1], 1.0) << "under the bed: " << what;
        }
      }
    }
}

// A firm dead-straight pot along a corner pocket's axis flies over the hole and
// meets the cone from the rail top to the bed at the hole's back. That contact,
// on the real table, against the equations: the ball carried there by its
// flight touches the sloped wall at a point of the cone within its height, and
// leaves it as the damping response of the pocket-cone material says (all
// motion scaled by its damping table, restitution 0.35, friction 1.5, then the
// lift-off guarantee at 2 radii/s).
TEST_F(TableShot, AStraightPotMeetsTheBackOfTheCornerHoleAsTheConeResponseSays) {
  using namespace bdegeom;
  const TablePhysicsData d = BuildTable("HardTimes");
  double cx, cz;
  PocketTarget(d, 0, &cx, &cz);
  const double diag = 20.0 / std::sqrt(2.0);
  const Shot s = Strike(cx + diag, cz + diag, -1.0, -1.0, 100.0);
  ASSERT_EQ(s.rc, BDE_FINISHED);
  const BDEEvent* wall = nullptr;
  for (const BDEEvent* e = &bde::g_slots[kSlot].events[0]; e != nullptr && !wall; e = e->next)
    if (e->object != nullptr && e->object->cat == BDE_CAT_POCKET_HOLE) wall = e;
  ASSERT_NE(wall, nullptr) << "the ball never reached the back of the hole";
  const BDEEvent& before = *wall->prev;
  ASSERT_EQ(before.object != nullptr ? before.object->cat : -1, BDE_CAT_CAPTURE) << "it flew from the drop";
  ASSERT_EQ(before.state, FLYING);
  EXPECT_EQ(wall->object->index, 0);

  // Flight from the drop to the wall.
  const double G = bde::g_engine.gravity, dt = wall->time - before.time;
  double P[3], V[3], W[3];
  for (int i = 0; i < 3; ++i) {
    P[i] = before.location[i] + before.velocity[i] * dt;
    V[i] = before.velocity[i];
    W[i] = before.rotation[i];
  }
  P[1] += G / 2.0 * dt * dt;
  V[1] += G * dt;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(wall->location[i], P[i], 1e-9) << i;

  // The wall: a cone about a vertical axis, r1 at y1 (rail top) to r2 at y2 (bed),
  // leaning in over the hole. Its normal towards the ball points inwards and down
  // by the slope.
  const double* g = wall->object->geometry;
  const double y1 = g[CN_Y1], y2 = g[CN_Y2], r1 = g[CN_R1], r2 = g[CN_R2];
  ASSERT_LT(r1, r2);
  const double slope = (r1 - r2) / (y2 - y1);
  double ax = g[CN_X] - P[0], az = g[CN_Z] - P[2];
  const double toAxis = std::hypot(ax, az);
  ax /= toAxis;
  az /= toAxis;
  const double nh = 1.0 / std::sqrt(1.0 + slope * slope), nv = slope * nh;
  const double n[3] = {nh * ax, -nv, nh * az};
  // The contact point, one radius behind the normal, lies on the cone.
  const double Q[3] = {P[0] - n[0], P[1] - n[1], P[2] - n[2]};
  EXPECT_GE(Q[1], y1);
  EXPECT_LE(Q[1], y2);
  EXPECT_NEAR(std::hypot(Q[0] - g[CN_X], Q[2] - g[CN_Z]), r1 + (Q[1] - y1) * (r2 - r1) / (y2 - y1), 1e-6);

  // Damping table (0, 0.9) (100, 0.85) (200, 0.8), by the speed before.
  const double speed = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  ASSERT_GT(speed, 100.0);
  ASSERT_LT(speed, 200.0);
  const double damp = 0.85 + (0.8 - 0.85) * (speed - 100.0) / 100.0;
  for (int i = 0; i < 3; ++i) {
    V[i] *= damp;
    W[i] *= damp;
  }
  const double h = -(V[0] * n[0] + V[1] * n[1] + V[2] * n[2]);
  ASSERT_GT(h, 10.0);  // above the restitution table's first speed
  const double e = 0.35, mu = 1.5;
  const double nxw[3] = {n[1] * W[2] - n[2] * W[1], n[2] * W[0] - n[0] * W[2], n[0] * W[1] - n[1] * W[0]};
  double u[3];
  for (int i = 0; i < 3; ++i) u[i] = V[i] + h * n[i] + nxw[i];
  const double slip = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  for (double& c : u) c /= slip;
  const double F = std::min(slip, mu * h);
  const double nxu[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
  for (int i = 0; i < 3; ++i) {
    V[i] += -(2.0 / 7.0) * F * u[i] + (1.0 + e) * h * n[i];
    W[i] += (5.0 / 7.0) * F * nxu[i];
  }
  const double lift = V[0] * n[0] + V[1] * n[1] + V[2] * n[2] - 2.0;
  if (lift < 0.0)
    for (int i = 0; i < 3; ++i) V[i] -= lift * n[i];
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(wall->velocity[i], V[i], 1e-6) << i;
    EXPECT_NEAR(wall->rotation[i], W[i], 1e-6) << i;
  }
  EXPECT_NEAR(wall->impact_speed, h, 1e-4);
  EXPECT_EQ(wall->state, FLYING);
}

}  // namespace
