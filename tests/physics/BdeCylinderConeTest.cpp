// A cone whose two radii are equal is a vertical cylinder touched from the
// side its axis order gives: balls rolling, sliding and flying at it meet it
// where the wall of ball centres lies, bounce off it with a horizontal normal,
// and play the same as against a cone narrowed by a millionth of a radius.
#include "tests/support/BdeTestTable.h"
#include "physics/bdeVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace bdetest;
using namespace bdegeom;

namespace {

constexpr double kAxisX = 0.0, kAxisZ = 50.0, kRadius = 10.0;
constexpr int kConeCat = 9;

// Cone record from (axis, y1, r1) down to (axis, y2, r2).
void ConeGeometry(double* g, double y1, double r1, double y2, double r2) {
  for (int i = 0; i < BDE_GEOMETRY_DOUBLES; ++i) g[i] = 0.0;
  g[CN_X] = g[CN_X2] = kAxisX;
  g[CN_Z] = g[CN_Z2] = kAxisZ;
  g[CN_Y1] = y1;
  g[CN_Y2] = y2;
  g[CN_R1] = r1;
  g[CN_R2] = r2;
}

// The test table with one cone in its full and reduced lists.
struct ConeTable {
  Table t;
  double g[BDE_GEOMETRY_DOUBLES];
  BDEObject cone;
  ConeTable(int shape, double y1, double y2, double narrowing) {
    ConeGeometry(g, y1, kRadius, y2, kRadius - narrowing);
    cone = Table::Obj(BDE_OBJ_RAIL, &t.cushion, kConeCat, 0, shape, g);
    t.full.push_back(&cone);
    t.reduced.push_back(&cone);
  }
};

double AxisDistance(const double* p) { return std::hypot(p[0] - kAxisX, p[2] - kAxisZ); }

BDEEvent Flying(double x, double y, double z, double vx, double vy, double vz) {
  BDEEvent b = FlyingBall(x, y, z, vx, vy, vz);
  bde::recompute_speeds(b);
  return b;
}

double FlyingSearch(BDEEvent& b, const BDEObject** hit) {
  BDEPendingItem cand{BDE_TIME_UNKNOWN, nullptr, 0, 0, 0, 0};
  bde::SearchContext ctx{&b, &cand, 0, 0, 0.0, 0.0, 0.0};
  bde::flying_object_search(ctx);
  *hit = cand.object;
  return cand.time;
}

// Every stored event of ball 0 up to the n-th contact with the cone.
std::vector<BDEEvent> ChainToConeContact(int n) {
  std::vector<BDEEvent> out;
  int contacts = 0;
  for (const BDEEvent* e = &bde::g_slots[0].events[0]; e != nullptr && contacts < n; e = e->next) {
    out.push_back(*e);
    if (e->object != nullptr && e->object->cat == kConeCat) ++contacts;
  }
  return out;
}

}  // namespace

TEST(BdeCylinderCone, DerivedValuesAreTheLimitOfAVanishingSlope) {
  // Shape, axis order: the contact lies one radius out level with the ball
  // centre, towards the wall on the side the axis order gives (as it does for
  // a cone narrowed by 1e-6, whose derived values must agree).
  for (int shape : {BDE_SHAPE_CONE_INSIDE, BDE_SHAPE_CONE_OUTSIDE}) {
    for (bool downwards : {true, false}) {
      SCOPED_TRACE(testing::Message() << "shape " << shape << (downwards ? " y1 < y2" : " y1 > y2"));
      const double y1 = downwards ? -2.0 : 0.5, y2 = downwards ? 0.5 : -2.0;
      double eq[BDE_GEOMETRY_DOUBLES], narrow[BDE_GEOMETRY_DOUBLES];
      ConeGeometry(eq, y1, kRadius, y2, kRadius);
      ConeGeometry(narrow, y1, kRadius, y2, kRadius - 1e-6);
      BDEMaterial m = MakeMaterial(9, 0.8f, 0.2f);
      BDEObject objs[2] = {Table::Obj(0, &m, 4, 0, shape, eq), Table::Obj(0, &m, 4, 0, shape, narrow)};
      BDEObject* list[2] = {&objs[0], &objs[1]};
      bde_init();
      ASSERT_EQ(bde_set_reduced_objects(2, list), BDE_OK);
      EXPECT_EQ(eq[CN_F], 0.0);
      EXPECT_EQ(eq[CN_C], 0.0);
      EXPECT_EQ(eq[CN_D], downwards ? 1.0 : -1.0);
      for (int i : {CN_F, CN_D, CN_C}) EXPECT_NEAR(eq[i], narrow[i], 1e-6) << i;
      for (int i = 0; i < BDE_GEOMETRY_DOUBLES; ++i) EXPECT_TRUE(std::isfinite(eq[i])) << i;
    }
  }
}

// A ball on the bed inside the cylinder, struck along +x from 8 radii left of
// the axis: it rolls into the wall where its centre is r - 1 from the axis.
// Against the wall the rolling ball's contact slips only vertically, so the
// response leaves it (-e v, -(2/7) mu v, 0): restitution 0.8, friction 0.2.
TEST(BdeCylinderCone, RollingBallMeetsTheWallAndBouncesBack) {
  double first_time[2] = {0, 0};
  for (int narrowed = 0; narrowed < 2; ++narrowed) {
    SCOPED_TRACE(narrowed ? "narrowed by 1e-6" : "equal radii");
    ConeTable c(BDE_SHAPE_CONE_INSIDE, -2.0, 0.5, narrowed ? 1e-6 : 0.0);
    ASSERT_EQ(c.t.Install(), BDE_OK);
    BDEBallInit ball = Ball(kAxisX - 8.0, kAxisZ);
    BDEStickVelocity stroke = Stroke(30.0, 1.0, 0.0);
    ASSERT_EQ(bde_gen_first_event(0, 1, &ball, &stroke), BDE_OK);
    const int rc = RunToEnd();
    EXPECT_TRUE(rc == BDE_FINISHED) << rc;
    const std::vector<BDEEvent> chain = ChainToConeContact(1);
    ASSERT_GE(chain.size(), 2u);
    const BDEEvent& hit = chain.back();
    ASSERT_TRUE(hit.object == &c.cone) << "the ball meets the cylinder first";
    EXPECT_NEAR(AxisDistance(hit.location), kRadius - 1.0, 1e-6);
    EXPECT_NEAR(hit.location[0], kAxisX + kRadius - 1.0, 1e-6);
    first_time[narrowed] = hit.time;

    const BDEEvent& before = chain[chain.size() - 2];
    ASSERT_EQ(before.state, ROLLING);
    const double v = before.speed - kRoll * (hit.time - before.time);
    ASSERT_GT(v, 10.0);
    EXPECT_NEAR(hit.velocity[0], -0.8 * v, 1e-4);
    EXPECT_NEAR(hit.velocity[1], -(2.0 / 7.0) * 0.2 * v, 1e-4);
    EXPECT_NEAR(hit.velocity[2], 0.0, 1e-6);
    EXPECT_EQ(hit.state, FLYING);  // the friction lifts it off the bed
  }
  EXPECT_NEAR(first_time[0], first_time[1], 1e-7);
}

// Sliding, rolling and flying shots at the cylinder from inside (shape 12,
// point 1 above) and from outside (shape 13): every contact with it lies on
// the wall of ball centres (r - 1 or r + 1 from the axis, the contact point
// level with the centre inside the piece's height), and the shot plays the
// same against the narrowed cone up to its third contact with it, except
// where the narrowed cone's flight search misses the wall (see below).
TEST(BdeCylinderCone, ShotsMeetTheWallWhereTheGeometrySaysAndMatchTheNarrowedCone) {
  const struct {
    const char* what;
    int shape;
    double y1, y2;
    double x, z, speed, ax, az, elevation_deg, english_y;
    bool compare_narrowed;
  } cases[] = {
      {"sliding across the inside", BDE_SHAPE_CONE_INSIDE, -2.0, 0.5, kAxisX - 3.0, kAxisZ + 2.0, 80.0, 1.0, 0.3, 0.0,
       0.0, true},
      {"screw shot inside", BDE_SHAPE_CONE_INSIDE, -2.0, 0.5, kAxisX, kAxisZ - 4.0, 50.0, 0.2, 1.0, 0.0, -0.4, true},
      {"jump shot inside", BDE_SHAPE_CONE_INSIDE, -6.0, 0.5, kAxisX, kAxisZ, 150.0, 1.0, 0.1, 30.0, 0.0, false},
      {"rolled at the outside", BDE_SHAPE_CONE_OUTSIDE, -2.0, 0.5, kAxisX - 25.0, kAxisZ - 3.0, 60.0, 1.0, 0.0,
       0.0, 0.0, true},
      {"jump shot at the outside", BDE_SHAPE_CONE_OUTSIDE, -6.0, 0.5, kAxisX - 30.0, kAxisZ, 150.0, 1.0, 0.05,
       25.0, 0.0, true},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    const bool inside = cs.shape == BDE_SHAPE_CONE_INSIDE;
    std::vector<BDEEvent> runs[2];
    for (int narrowed = 0; narrowed < 2; ++narrowed) {
      ConeTable c(cs.shape, cs.y1, cs.y2, narrowed ? 1e-6 : 0.0);
      ASSERT_EQ(c.t.Install(), BDE_OK);
      BDEBallInit ball = Ball(cs.x, cs.z);
      const double l = std::hypot(cs.ax, cs.az);
      BDEStickVelocity stroke = Stroke(cs.speed, cs.ax / l, cs.az / l, 0.0, cs.english_y);
      stroke.butt_cos = std::cos(cs.elevation_deg * M_PI / 180.0);
      stroke.butt_sin = std::sin(cs.elevation_deg * M_PI / 180.0);
      ASSERT_EQ(bde_gen_first_event(0, 1, &ball, &stroke), BDE_OK);
      const int rc = RunToEnd();
      EXPECT_TRUE(rc == BDE_FINISHED) << rc;
      runs[narrowed] = ChainToConeContact(3);
    }
    int contacts = 0;
    for (const BDEEvent& e : runs[0]) {
      if (e.kind != kConeCat) continue;
      ++contacts;
      EXPECT_NEAR(AxisDistance(e.location), inside ? kRadius - 1.0 : kRadius + 1.0, 1e-5) << e.time;
      EXPECT_GE(e.location[1], cs.y1 - 1e-9);
      EXPECT_LE(e.location[1], cs.y2 + 1e-9);
    }
    EXPECT_GE(contacts, 1);
    if (!cs.compare_narrowed) continue;
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
      const BDEEvent &a = runs[0][i], &b = runs[1][i];
      EXPECT_EQ(a.state, b.state) << i;
      EXPECT_EQ(a.kind, b.kind) << i;
      EXPECT_NEAR(a.time, b.time, 1e-6) << i;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a.location[k], b.location[k], 1e-4) << i;
        EXPECT_NEAR(a.velocity[k], b.velocity[k], 1e-3 * (1.0 + a.speed)) << i;
      }
    }
  }
}

// The flying search against the wall, from the parabola: the time at which
// the centre's horizontal distance reaches r - 1 while the centre is within
// the piece's height; a ball passing below the piece does not touch it; one
// that has just touched it from inside and moves inwards meets it again
// across the cylinder. (A cone narrowed by 1e-6 is no reference here: its
// flight quartic is nearly a quadratic, and the quartic search started from
// its far inflection point misses the wall of a ball flying out from near
// the axis.)
TEST(BdeCylinderCone, FlyingBallMeetsTheWallWithinItsHeight) {
  const double G = (double)(float)kGravity;
  const struct {
    const char* what;
    double x, y, vx, vy, vz;
    bool hits;
  } cases[] = {
      {"level flight from the axis", kAxisX, -1.0, 80.0, -20.0, 0.0, true},
      {"slanting flight", kAxisX - 3.0, -1.5, 60.0, -30.0, 20.0, true},
      {"just off the wall, moving in", kAxisX + kRadius - 1.0, -1.5, -60.0, -50.0, 5.0, true},
      {"falling below the piece first", kAxisX, -0.5, 5.0, 40.0, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConeTable t(BDE_SHAPE_CONE_INSIDE, -4.0, -0.3, 0.0);
    ASSERT_EQ(t.t.Install(), BDE_OK);
    BDEEvent b = Flying(c.x, c.y, kAxisZ, c.vx, c.vy, c.vz);
    const BDEObject* hit = nullptr;
    const double time = FlyingSearch(b, &hit);
    EXPECT_EQ(hit == &t.cone, c.hits);
    if (!c.hits) continue;
    // Leaving the circle of radius r - 1 along the straight horizontal path:
    // the larger root of |p + v t|^2 = (r - 1)^2.
    const double px = c.x - kAxisX, vh2 = c.vx * c.vx + c.vz * c.vz;
    const double bq = px * c.vx, cq = px * px - (kRadius - 1.0) * (kRadius - 1.0);
    const double expected = (-bq + std::sqrt(bq * bq - vh2 * cq)) / vh2;
    const double y = c.y + c.vy * expected + G / 2.0 * expected * expected;
    ASSERT_TRUE(y >= -4.0 && y <= -0.3) << "the case meets the wall within the piece";
    EXPECT_NEAR(time, expected, 1e-9);
  }
}

// The response to a ball touching the wall, on the bed and in the air: the
// normal is horizontal towards the axis, the slip of a spinless ball is its
// velocity along the wall.
TEST(BdeCylinderCone, ResponseUsesTheHorizontalNormal) {
  const struct {
    const char* what;
    double y, vx, vy, vz;
    int state;
  } cases[] = {
      {"sliding on the bed", 0.0, 30.0, 0.0, 10.0, SLIDING},
      {"in the air", -1.0, 30.0, -20.0, 4.0, FLYING},
  };
  for (const auto& c : cases) {
    for (int narrowed = 0; narrowed < 2; ++narrowed) {
      SCOPED_TRACE(testing::Message() << c.what << (narrowed ? ", narrowed" : ", equal radii"));
      ConeTable t(BDE_SHAPE_CONE_INSIDE, -4.0, 0.5, narrowed ? 1e-6 : 0.0);
      ASSERT_EQ(t.t.Install(), BDE_OK);
      BDEBallInit ball = Ball(0, 0);
      BDEStickVelocity stroke = Stroke(1.0);
      ASSERT_EQ(bde_gen_first_event(0, 1, &ball, &stroke), BDE_OK);
      bde::Slot& s = bde::g_slots[0];
      BDEEvent& b = s.work[0];
      b.location[0] = kAxisX + kRadius - 1.0;
      b.location[1] = c.y;
      b.location[2] = kAxisZ;
      b.velocity[0] = c.vx;
      b.velocity[1] = c.vy;
      b.velocity[2] = c.vz;
      for (double& w : b.rotation) w = 0.0;
      b.state = c.state;
      bde::recompute_speeds(b);
      if (c.state == SLIDING) bde::recompute_slip(b);
      BDEPendingItem item{0.0, &t.cone, 0, (uint8_t)t.cone.cat, (uint8_t)t.cone.index, 0};
      bde::process_object_contact(s, item);
      // n = (-1, 0, 0): h = vx; slip (0, vy, vz), F = min(|slip|, 0.2 h).
      const double h = c.vx, slip = std::hypot(c.vy, c.vz), F = std::min(slip, 0.2 * h);
      EXPECT_NEAR(b.velocity[0], -0.8 * h, 1e-4);
      EXPECT_NEAR(b.velocity[1], c.vy - (2.0 / 7.0) * F * c.vy / slip, 1e-4);
      EXPECT_NEAR(b.velocity[2], c.vz - (2.0 / 7.0) * F * c.vz / slip, 1e-4);
      EXPECT_NEAR(s.newest[0]->impact_speed, h, 1e-4);
    }
  }
}
