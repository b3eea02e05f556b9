// Balls driven off the game's own tables: every such shot ends, within a
// bounded number of events, with the ball reported off the table (on the
// floor or caught on a rail top), never with a full event buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "physics/bde.h"
#include "physics/bdeInternal.h"
#include "physics/table/TableData.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"
#include "tests/physics/TableTestSupport.h"

namespace {

constexpr uint32_t kSlot = 4;
constexpr int kFloorCat = 19;

bool Build(const char* name, double* W, double* L) {
  const TableMeasurements m = tabletest::LoadMeasurements(name);
  std::string error;
  const TablePhysicsData d = tabletest::DeriveOrZero(m, 1, &error);
  if (!error.empty()) return false;
  ComputeNewTableModel(d, m.tableType);
  *W = d[TPD_tableWidth];
  *L = d[TPD_tableLength];
  return GetLastTableDefinitionError() == 0;
}

struct Outcome {
  int32_t rc = 0;
  int events = 0;  // stored events, the initial one included
  BDEShotResult result{};
  BDEEventOut last{};
};

// Ball 0 alone at (x, z), struck towards (dx, dz) at the cue speed and elevation.
Outcome Strike(double x, double z, double dx, double dz, double speed, double elevation) {
  Outcome o;
  o.rc = tabletest::StartLoneBallShot(kSlot, x, z, dx, dz, speed, elevation);
  if (o.rc != BDE_OK) return o;
  while ((o.rc = bde_gen_next_events(kSlot)) == BDE_OK) {
  }
  const bde::Slot& s = bde::g_slots[kSlot];
  o.events = (int)(s.next_free - s.events);
  bde_get_shot_result(kSlot, &o.result);
  BDEEventOut e{};
  for (int32_t rc = bde_get_first_event(kSlot, 0, &e); rc == BDE_OK; rc = bde_get_next_event(kSlot, &e))
    o.last = e;
  return o;
}

// Hard jump strokes at every cushion, straight and slanting, from close to it:
// each ends within a bounded number of events; a ball that left the table is
// reported off it, any other rests on the table or in a pocket.
void StrikeOffTheTable(const char* table) {
  double W = 0, L = 0;
  ASSERT_TRUE(Build(table, &W, &L));
  int off = 0, on_floor = 0, most = 0;
  const struct {
    double x, z, dx, dz;
  } starts[] = {
      {-W + 6.0, 15.0, -1.0, 0.0},   {W - 6.0, -20.0, 1.0, 0.3},     {5.0, L - 6.0, 0.0, 1.0},
      {-10.0, -L + 6.0, -0.4, -1.0}, {W - 10.0, L - 30.0, 1.0, 0.6},
  };
  for (const auto& st : starts) {
    for (double elevation : {0.35, 0.6, 0.85}) {
      for (double speed : {250.0, 400.0, 600.0}) {
        SCOPED_TRACE(testing::Message() << "from (" << st.x << ", " << st.z << ") elevation " << elevation
                                        << " speed " << speed);
        const Outcome o = Strike(st.x, st.z, st.dx, st.dz, speed, elevation);
        EXPECT_EQ(o.rc, BDE_FINISHED) << "after " << o.events << " events";
        most = std::max(most, o.events);
        if (o.result.off_table_mask & 1) {
          ++off;
          if (o.last.cat == kFloorCat) ++on_floor;
          EXPECT_EQ(o.result.on_table_mask, 0);
          EXPECT_EQ(o.last.kind, BDE_KIND_OFF_TABLE);
          EXPECT_EQ(o.last.state, POCKETED);
        } else {
          EXPECT_TRUE(o.last.state == STOPPED || o.last.kind == BDE_KIND_POCKETED) << o.last.state;
        }
      }
    }
  }
  EXPECT_LT(most, 1000) << "events of the longest shot";
  EXPECT_GT(off, 10) << "too few strokes left the table";
  EXPECT_GT(on_floor, 0) << "no ball came to rest on the floor";
}

}  // namespace

TEST(BdeOffTableShot, PoolTable) { StrikeOffTheTable("HardTimes"); }
TEST(BdeOffTableShot, SnookerTable) { StrikeOffTheTable("VovaRazova"); }
// The pub jaws' lip tops must stay bounded triangles: an unbounded one catches
// a landing ball and lets it hop along far beyond the table until the buffer is full.
TEST(BdeOffTableShot, PubTable) { StrikeOffTheTable("EnglishPub"); }
