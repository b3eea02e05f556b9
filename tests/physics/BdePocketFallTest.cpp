// A ball that drops into a pocket goes on falling through it: the game draws
// it there and plays its knocks on the pocket's pieces. The object search
// skips what a ball cannot reach, inside a pocket too; that must leave the
// fall as it was. Strokes into every pocket of the game's tables, soft to
// hard, and a cue ball following its object ball into the same pocket while
// that one still falls, give with the skip exactly what they give with every
// object searched: the event chains, the shot result, the contact reports
// (the sounds) and the ball states the playback reads at every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "physics/bde.h"
#include "physics/bdeInternal.h"
#include "physics/table/TableData.h"
#include "physics/table/TableModel.h"
#include "tests/physics/BdeOutcome.h"
#include "tests/physics/TableTestSupport.h"

namespace {

constexpr uint32_t kSlot = 14;

using bdetest::At;
using bdetest::Difference;
using bdetest::Outcome;

std::vector<BDEContactReport>& Reports() {
  static std::vector<BDEContactReport> reports;
  return reports;
}
void Record(BDEContactReport* r) { Reports().push_back(*r); }

struct Played {
  Outcome outcome;
  std::vector<BDEContactReport> reports;
  std::vector<BDEBallState> frames;  // every ball at every 1/60 s, to a little past the end
  long events = 0;                   // records in the slot's buffer
};

Played Play(const std::vector<BDEBallInit>& balls, const BDEStickVelocity& stick, int mask, bool cull) {
  bde::g_engine.cull_unreachable = cull;
  Reports().clear();
  BDEEventSpec spec{mask, 0, &Record, 0.0, 0};
  EXPECT_EQ(bde_set_event_spec(kSlot, &spec), BDE_OK);
  Played p;
  p.outcome = bdetest::Simulate(kSlot, balls, stick);
  p.reports = Reports();
  p.events = bde::g_slots[kSlot].next_free - bde::g_slots[kSlot].events;
  double end = 0.0;
  bde_get_time(kSlot, &end);
  bde_reset_cursors(kSlot, 0);
  std::vector<BDEBallState> frame(balls.size());
  for (int f = 0; f / 60.0 <= end + 0.1; ++f) {
    bde_get_ball_states(kSlot, f / 60.0, frame.data());
    p.frames.insert(p.frames.end(), frame.begin(), frame.end());
  }
  bde::g_engine.cull_unreachable = true;
  return p;
}

std::string Mismatch(const Played& full, const Played& culled) {
  const std::string d = Difference(full.outcome, culled.outcome);
  if (!d.empty()) return d;
  if (full.events != culled.events) return "event records";
  if (full.reports.size() != culled.reports.size()) return "contact report count";
  for (size_t i = 0; i < full.reports.size(); ++i) {
    const BDEContactReport &a = full.reports[i], &b = culled.reports[i];
    if (a.material_id != b.material_id || a.time != b.time || a.speed != b.speed || a.x != b.x ||
        a.y != b.y || a.z != b.z)
      return "contact report " + std::to_string(i);
  }
  if (full.frames.size() != culled.frames.size()) return "frame count";
  for (size_t i = 0; i < full.frames.size(); ++i) {
    const BDEBallState &a = full.frames[i], &b = culled.frames[i];
    if (a.state != b.state || std::memcmp(a.location, b.location, sizeof a.location) != 0 ||
        std::memcmp(a.orientation, b.orientation, sizeof a.orientation) != 0)
      return "ball state in frame " + std::to_string(i);
  }
  return {};
}

struct Pocket {
  int index;
  double x, z;
};

// The pockets as the engine holds them: each group of the full list bounds
// one, its members numbered by the pocket.
std::vector<Pocket> Pockets() {
  std::vector<Pocket> pockets;
  const bde::Engine& e = bde::g_engine;
  for (int i = 0; i < e.full_count; ++i) {
    const BDEObject& o = *e.full[i];
    if (!(o.flags & BDE_OBJ_GROUP) || o.sub_count == 0) continue;
    pockets.push_back({o.members[0]->index, o.geometry[bdegeom::CY_AX], o.geometry[bdegeom::CY_AZ]});
  }
  return pockets;
}

BDEStickVelocity Stroke(double speed, double dx, double dz, double follow) {
  BDEStickVelocity s{};
  const double l = std::hypot(dx, dz);
  s.velocity = speed;
  s.aim_x = dx / l;
  s.aim_z = dz / l;
  s.english_y = follow;
  s.butt_cos = 1.0;
  return s;
}

// When ball's chain first reports the pocket's capture circle, and when it
// is pocketed; -1 for none.
void FallTimes(const std::vector<BDEEventOut>& chain, double* drop, double* pocketed) {
  *drop = *pocketed = -1.0;
  for (const BDEEventOut& e : chain) {
    if (*drop < 0.0 && e.cat == BDE_CAT_CAPTURE) *drop = e.time;
    if (e.kind == BDE_KIND_POCKETED) *pocketed = e.time;
  }
}

TEST(BdePocketFall, StrokesIntoEveryPocketFallAsWithEveryObjectSearched) {
  tabletest::PhysicsStateRestore restore;
  int tables = 0, shots = 0, followed = 0, pocketedShots = 0;
  for (const std::string& name : tabletest::TableNames()) {
    const TableMeasurements m = tabletest::LoadMeasurements(name);
    std::string error;
    const TablePhysicsData d = tabletest::DeriveOrZero(m, 1, &error);
    ASSERT_TRUE(error.empty()) << name << ": " << error;
    ComputeNewTableModel(d, m.tableType);
    ASSERT_EQ(GetLastTableDefinitionError(), 0) << name;
    const std::vector<Pocket> pockets = Pockets();
    if (pockets.empty()) continue;  // a carom table
    ASSERT_EQ(pockets.size(), 6u) << name;
    ++tables;
    for (const Pocket& p : pockets) {
      // From the pocket towards the middle of the table.
      const double l = std::hypot(p.x, p.z), ux = -p.x / l, uz = -p.z / l;
      int pots = 0;
      for (int k = 0; k < 8; ++k) {
        const double speed = 30.0 + 45.0 * k;
        std::vector<BDEBallInit> balls;
        BDEStickVelocity stick;
        const bool follow = k % 2 == 1;
        if (follow) {
          // The object ball near the mouth, the cue ball behind it on the line,
          // with topspin or draw: the cue ball often follows it in.
          balls = {At(p.x + 14.0 * ux, p.z + 14.0 * uz), At(p.x + 8.0 * ux, p.z + 8.0 * uz)};
          stick = Stroke(speed, -ux, -uz, k % 4 == 1 ? 0.45 : -0.45);
        } else {
          balls = {At(p.x + 16.0 * ux + 1.5 * uz, p.z + 16.0 * uz - 1.5 * ux)};
          stick = Stroke(speed, p.x - balls[0].location[0], p.z - balls[0].location[2], 0.0);
        }
        for (int mask : {0, -1}) {
          const Played full = Play(balls, stick, mask, false);
          const Played culled = Play(balls, stick, mask, true);
          ASSERT_EQ(Mismatch(full, culled), "")
              << name << " pocket " << p.index << " stroke " << k << " mask " << mask;
          ++shots;
          const BDEShotResult& r = full.outcome.result;
          if (mask != 0) continue;
          if (r.pocket_masks[p.index] != 0) ++pots, ++pocketedShots;
          // Both balls in this pocket, the second dropping in while the first still falls.
          if (follow && r.pocket_masks[p.index] == 3) {
            double drop0, end0, drop1, end1;
            FallTimes(full.outcome.events[0], &drop0, &end0);
            FallTimes(full.outcome.events[1], &drop1, &end1);
            if (drop1 >= 0.0 && drop0 > drop1 && drop0 < end1) ++followed;
          }
        }
      }
      EXPECT_GT(pots, 0) << name << ": nothing went into pocket " << p.index;
    }
  }
  // The set is the one meant: pots everywhere, some of them two in one pocket at once.
  EXPECT_GE(tables, 7);
  EXPECT_EQ(shots, tables * 6 * 8 * 2);
  EXPECT_GT(pocketedShots, tables * 6 * 2);
  EXPECT_GT(followed, 0);
}

}  // namespace
