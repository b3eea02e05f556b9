// Balls touching a cushion, or sunk into it by less than the contact
// tolerance, on the game's own tables: every cushion kind a ball on the bed
// reaches (nose lines, sharp and rounded jaws, jaw points, pocket edges) is
// touched at once when the ball closes on it, rolling or sliding, and a ball
// settled against it rebounds when struck back into it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "physics/bde.h"
#include "physics/bdeInternal.h"
#include "physics/table/TableData.h"
#include "physics/table/TableModel.h"
#include "tests/physics/TableTestSupport.h"

namespace {

constexpr uint32_t kSlot = 5;
constexpr double kTolerance = (double)0.1f;  // overlap that still counts as touching
constexpr double kNow = 1e-9;                // a contact this early is a contact now

// One table of each builder: pool, snooker, pub and carom.
const char* const kTables[] = {"HardTimes", "VovaRazova", "EnglishPub", "MonteCarlo"};

TablePhysicsData BuildTable(const char* name) {
  const TableMeasurements m = tabletest::LoadMeasurements(name);
  std::string error;
  const TablePhysicsData d = tabletest::DeriveOrZero(m, 1, &error);
  EXPECT_TRUE(error.empty()) << error;
  ComputeNewTableModel(d, m.tableType);
  EXPECT_EQ(GetLastTableDefinitionError(), 0);
  return d;
}

// A made-up ball on the bed at (x, z) moving along the unit (dx, dz); a sliding
// one is slowed by its slip against the motion.
BDEEvent MovingBall(double x, double z, double dx, double dz, int state, double speed) {
  BDEEvent b{};
  b.state = state;
  b.location[0] = x;
  b.location[2] = z;
  b.orientation[0] = 1.0;
  b.speed = speed;
  b.direction[0] = dx;
  b.direction[2] = dz;
  b.velocity[0] = speed * dx;
  b.velocity[2] = speed * dz;
  if (state == SLIDING) {
    b.slip_speed = speed;
    b.slip_direction[0] = -dx;
    b.slip_direction[2] = -dz;
  }
  return b;
}

// The ball's earliest object contact on the reduced list, as a simulation finds it.
BDEPendingItem FirstObjectContact(const BDEEvent& b, double* distance = nullptr) {
  BDEPendingItem cand{BDE_TIME_NEVER, nullptr, 0, 0, 0, 0};
  bde::SearchContext ctx{&b, &cand, 0, 0, 1e9, 0.0, 0.0};
  if (b.state == ROLLING)
    bde::rolling_object_search(ctx);
  else
    bde::sliding_object_search(ctx);
  if (distance != nullptr) *distance = ctx.contact_distance;
  return cand;
}

// Where a ball rolled from (x0, z0) along (dx, dz) first touches an object.
struct Sample {
  const BDEObject* object;
  double x, z;  // ball centre at the contact
  double dx, dz;
};

// The kind of a cushion piece: its category and shape (level segments apart:
// they have a routine of their own).
constexpr int Kind(int cat, int shape, bool level = false) { return cat * 100 + shape * 2 + (level ? 1 : 0); }
int KindOf(const BDEObject& o) {
  using namespace bdegeom;
  return Kind(o.cat, o.shape, o.shape == BDE_SHAPE_SEGMENT && o.geometry[SG_AY] == o.geometry[SG_BY]);
}

// Fans of rolling paths from points across the table; for every kind of object
// they reach (capture circles aside), the middle one of its contacts.
std::map<int, Sample> CushionSamples(const TablePhysicsData& d) {
  const double W = d[TPD_tableWidth], L = d[TPD_tableLength];
  std::map<int, std::vector<Sample>> all;
  for (double fx : {-0.6, 0.0, 0.6})
    for (double fz : {-0.8, -0.4, 0.0, 0.4, 0.8})
      for (int a = 0; a < 360; ++a) {
        const double dx = std::cos(a * M_PI / 180.0), dz = std::sin(a * M_PI / 180.0);
        const double x0 = fx * W, z0 = fz * L;
        double s = 0.0;
        const BDEPendingItem c = FirstObjectContact(MovingBall(x0, z0, dx, dz, ROLLING, 100.0), &s);
        if (c.object == nullptr || c.object->cat == BDE_CAT_CAPTURE) continue;
        all[KindOf(*c.object)].push_back({c.object, x0 + s * dx, z0 + s * dz, dx, dz});
      }
  std::map<int, Sample> out;
  for (const auto& [kind, v] : all) out[kind] = v[v.size() / 2];
  return out;
}

// Signed distance of a ball centre from touching the piece (negative:
// overlapping), for the shapes the fans reach.
double Clearance(const BDEObject& o, const double c[3]) {
  using namespace bdegeom;
  const double* g = o.geometry;
  switch (o.shape) {
    case BDE_SHAPE_POINT:
      return std::sqrt(std::pow(c[0] - g[PT_X], 2) + std::pow(c[1] - g[PT_Y], 2) +
                       std::pow(c[2] - g[PT_Z], 2)) -
             1.0;
    case BDE_SHAPE_PLANE:
      return (c[0] - g[PL_PX]) * g[PL_NX] + (c[1] - g[PL_PY]) * g[PL_NY] + (c[2] - g[PL_PZ]) * g[PL_NZ] - 1.0;
    case BDE_SHAPE_RING_OUTSIDE: {
      const double rho = std::hypot(c[0] - g[RG_X], c[2] - g[RG_Z]);
      return std::hypot(rho - g[RG_R], c[1] - g[RG_Y]) - 1.0;
    }
    case BDE_SHAPE_SEGMENT: {  // distance from the line through A and B
      double a[3], along = 0.0, sq = 0.0;
      for (int i = 0; i < 3; ++i) {
        a[i] = c[i] - g[SG_AX + i];
        along += a[i] * g[SG_EX + i];
      }
      for (int i = 0; i < 3; ++i) sq += std::pow(a[i] - along * g[SG_EX + i], 2);
      return std::sqrt(sq) - 1.0;
    }
    default:
      ADD_FAILURE() << "no clearance for shape " << o.shape;
      return 0.0;
  }
}

// The place reached from the sample's contact along (ux, uz) where the ball
// first overlaps the piece by depth.
void SinkInto(const Sample& s, double ux, double uz, double depth, double p[3]) {
  p[0] = s.x;
  p[1] = 0.0;
  p[2] = s.z;
  for (double d = 0.0; d < 5.0 && Clearance(*s.object, p) > -depth; d += 0.0005) {
    p[0] = s.x + d * ux;
    p[2] = s.z + d * uz;
  }
}

std::string Where(const char* table, const Sample& s) {
  return std::string(table) + " cat " + std::to_string(s.object->cat) + " shape " +
         std::to_string(s.object->shape) + " at (" + std::to_string(s.x) + ", " + std::to_string(s.z) + ")";
}

TEST(TableCushionContact, FansReachEveryCushionKindOfEachTable) {
  // Nose lines on every table; sharp jaw faces, edges and points on the pool
  // table; rounding rings of the rounded jaws on snooker and pub tables.
  const int nose = Kind(BDE_CAT_NOSE, BDE_SHAPE_SEGMENT, true);
  const std::map<std::string, std::vector<int>> expected = {
      {"HardTimes", {nose, Kind(BDE_CAT_JAW, BDE_SHAPE_PLANE), Kind(BDE_CAT_JAW_POINT, BDE_SHAPE_SEGMENT)}},
      {"VovaRazova", {nose, Kind(BDE_CAT_ROUNDING, BDE_SHAPE_RING_OUTSIDE)}},
      {"EnglishPub",
       {nose, Kind(BDE_CAT_ROUNDING, BDE_SHAPE_RING_OUTSIDE), Kind(BDE_CAT_JAW_POINT, BDE_SHAPE_POINT)}},
      {"MonteCarlo", {nose}},
  };
  for (const char* name : kTables) {
    const std::map<int, Sample> samples = CushionSamples(BuildTable(name));
    for (int kind : expected.at(name)) EXPECT_EQ(samples.count(kind), 1u) << name << " kind " << kind;
  }
}

// The same place, moved by delta along the path: closing within the tolerance
// is a contact now, rolling or sliding, and the distance to contact is 0;
// sunk deeper than the tolerance the piece is not touched now.
TEST(TableCushionContact, ClosingBallWithinTheToleranceTouchesNow) {
  for (const char* name : kTables) {
    const std::map<int, Sample> samples = CushionSamples(BuildTable(name));
    for (const auto& [kind, s] : samples) {
      for (double delta : {0.0, 1e-12, 1e-9, 0.0005, 0.002, 0.005, 0.05, 0.09}) {
        const double x = s.x + delta * s.dx, z = s.z + delta * s.dz;
        for (int state : {ROLLING, SLIDING}) {
          const BDEPendingItem c = FirstObjectContact(MovingBall(x, z, s.dx, s.dz, state, 20.0));
          ASSERT_NE(c.object, nullptr) << Where(name, s) << " delta " << delta << " state " << state;
          // A neighbour overlapped as well may come first (list order); the
          // contact is now all the same.
          EXPECT_LT(c.time, kNow) << Where(name, s) << " delta " << delta << " state " << state;
        }
        BDEBallInit ball{};
        ball.state = STOPPED;
        ball.location[0] = x;
        ball.location[2] = z;
        ball.orientation[0] = 1.0;
        const double dir[3] = {s.dx, 0.0, s.dz};
        double distance = -1.0;
        ASSERT_EQ(bde_distance_to_contact(0, dir, 1, &ball, &distance), BDE_OK);
        EXPECT_LT(distance, kNow) << Where(name, s) << " delta " << delta;
      }
      // Sunk twice the tolerance, measured from the piece, not along the path.
      double p[3];
      SinkInto(s, s.dx, s.dz, 2.0 * kTolerance, p);
      for (int state : {ROLLING, SLIDING}) {
        const BDEPendingItem c = FirstObjectContact(MovingBall(p[0], p[2], s.dx, s.dz, state, 20.0));
        EXPECT_FALSE(c.object == s.object && c.time < kNow) << Where(name, s) << " sunk 0.2, state " << state;
      }
    }
  }
}

// A ball running nearly along the piece closes on it slowly: overlapping by a
// little it is struck all the same, though the path would have met the piece
// far behind it.
TEST(TableCushionContact, GlancingBallWithinTheToleranceTouchesNow) {
  for (const char* name : kTables) {
    const std::map<int, Sample> samples = CushionSamples(BuildTable(name));
    for (const auto& [kind, s] : samples) {
      // The piece's outward normal at the contact from the clearance's slope.
      const double h = 1e-6, at[3] = {s.x, 0.0, s.z};
      const double px[3] = {s.x + h, 0.0, s.z}, pz[3] = {s.x, 0.0, s.z + h};
      double nx = Clearance(*s.object, px) - Clearance(*s.object, at);
      double nz = Clearance(*s.object, pz) - Clearance(*s.object, at);
      const double l = std::hypot(nx, nz);
      nx /= l;
      nz /= l;
      for (double angle : {0.02, 0.1}) {
        const double dx = -nx * std::sin(angle) - nz * std::cos(angle);
        const double dz = -nz * std::sin(angle) + nx * std::cos(angle);
        for (double depth : {0.005, 0.05, 0.09}) {
          double p[3];
          SinkInto(s, -nx, -nz, depth, p);
          for (int state : {ROLLING, SLIDING}) {
            const BDEPendingItem c = FirstObjectContact(MovingBall(p[0], p[2], dx, dz, state, 20.0));
            EXPECT_TRUE(c.object != nullptr && c.time < kNow)
                << Where(name, s) << " angle " << angle << " depth " << depth << " state " << state;
          }
        }
      }
    }
  }
}

// A ball moving away from the piece it overlaps is not held by it.
TEST(TableCushionContact, BallLeavingAnOverlappedPieceIsNotTouched) {
  for (const char* name : kTables) {
    const std::map<int, Sample> samples = CushionSamples(BuildTable(name));
    for (const auto& [kind, s] : samples)
      for (int state : {ROLLING, SLIDING}) {
        const double delta = 0.05;
        const BDEPendingItem c =
            FirstObjectContact(MovingBall(s.x + delta * s.dx, s.z + delta * s.dz, -s.dx, -s.dz, state, 20.0));
        EXPECT_FALSE(c.object == s.object && c.time < kNow) << Where(name, s) << " state " << state;
      }
  }
}

int32_t RunShot(double x, double z, double dx, double dz, double speed, double follow) {
  BDEBallInit ball{};
  ball.state = STOPPED;
  ball.location[0] = x;
  ball.location[2] = z;
  ball.orientation[0] = 1.0;
  BDEStickVelocity stick{};
  stick.velocity = speed;
  stick.english_y = follow;
  stick.aim_x = dx;
  stick.aim_z = dz;
  stick.butt_cos = 1.0;
  int32_t rc = bde_gen_first_event(kSlot, 1, &ball, &stick);
  for (int i = 0; i < 20000 && rc == BDE_OK; ++i) rc = bde_gen_next_events(kSlot);
  return rc;
}

// A slow roll from three radii before the piece, at the speed that brings the
// ball to rest against it; false when no speed of the scan does.
bool SettleAgainst(const Sample& s, BDEBallState* rest) {
  for (double speed = 4.0; speed < 6.0; speed += 0.01) {
    if (RunShot(s.x - 3.0 * s.dx, s.z - 3.0 * s.dz, s.dx, s.dz, speed, 0.0) != BDE_FINISHED) continue;
    bde_get_ball_state(kSlot, 0, 1000.0, rest);
    if (rest->state != POCKETED && std::hypot(rest->location[0] - s.x, rest->location[2] - s.z) < 1e-9)
      return true;
  }
  return false;
}

// Follow that makes the struck ball roll at once with the table's default
// stick (tip radius 1/3): the height of natural roll, 0.4 radii above the
// centre (y points down, so above is negative).
constexpr double kRollingFollow = -0.4 * (1.0 + 1.0 / 3.0);

TEST(TableCushionContact, BallSettledAgainstEachCushionKindReboundsWhenStruckIntoIt) {
  for (const char* name : kTables) {
    const std::map<int, Sample> samples = CushionSamples(BuildTable(name));
    // The follow stroke starts the ball rolling (seen away from the cushions).
    ASSERT_EQ(RunShot(0.0, 0.0, 0.0, 1.0, 3.0, kRollingFollow), BDE_FINISHED);
    BDEEventOut first{};
    ASSERT_EQ(bde_get_first_event(kSlot, 0, &first), BDE_OK);
    ASSERT_EQ(first.state, ROLLING) << name;
    for (const auto& [kind, s] : samples) {
      BDEBallState rest{};
      ASSERT_TRUE(SettleAgainst(s, &rest)) << Where(name, s);
      const BDEBallInit settled = {
          STOPPED, {rest.location[0], 0.0, rest.location[2]}, {1, 0, 0, 0}, {0, 0, 0}, 0.0};
      const double dir[3] = {s.dx, 0.0, s.dz};
      double distance = -1.0;
      bde_distance_to_contact(0, dir, 1, &settled, &distance);
      EXPECT_LT(distance, kNow) << Where(name, s);
      for (double follow : {0.0, kRollingFollow})
        for (double speed : {3.0, 30.0}) {
          const std::string shot =
              Where(name, s) + " follow " + std::to_string(follow) + " speed " + std::to_string(speed);
          ASSERT_EQ(RunShot(settled.location[0], settled.location[2], s.dx, s.dz, speed, follow),
                    BDE_FINISHED)
              << shot;
          BDEEventOut e{};
          ASSERT_EQ(bde_get_first_event(kSlot, 0, &e), BDE_OK);
          while (bde_get_next_event(kSlot, &e) == BDE_OK && e.kind < BDE_KIND_OBJECT) {
          }
          EXPECT_GE(e.kind, BDE_KIND_OBJECT) << shot;
          EXPECT_LT(e.time, kNow) << shot << ": first contact at " << e.time;
          // Pushed back, not further in: the clearance 10 ms later.
          BDEBallState later{};
          bde_get_ball_state(kSlot, 0, 0.01, &later);
          EXPECT_GT(Clearance(*s.object, later.location), Clearance(*s.object, settled.location)) << shot;
        }
    }
  }
}

}  // namespace
