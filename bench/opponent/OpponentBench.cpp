// Opponent figures on a measured pool table: every pocket window of a full
// rack, all shot finders over every pair of balls, simulated shots
// (OppPlayShot) and aim refinements (MoreShot, a 25-degree cut) per second, the last two on
// 1, 2 and 8 threads, each thread on its own physics row (2 to 9) as the
// search contexts run them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "opponent/GameSnapshot.h"
#include "opponent/MoreShot.h"
#include "opponent/OppPlayShot.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kGameType = 1;  // straight pool: no rule reads in the simulated shot

// Each failure returns before the first global table is written, so a false result leaves the
// current table as it was. All pocket variants must derive, not just the one chosen below.
bool LoadTable(const char* name) {
  TableMeasurements m;
  std::string error;
  std::string text;
  try {
    text = rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/" + name + ".txt");
  } catch (...) {
    return false;
  }
  if (text.empty() || !m.Parse(text, &error)) return false;
  TableDesc desc{};
  std::snprintf(desc.name, sizeof(desc.name), "%s", name);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v)
    if (!TableDesign::Derive(m, v, &desc.physics[v], &error)) return false;
  SetCurrentTableSettings(GetPhysicalDefaults());
  g_TableData.ComputeNewTable(desc, 1);
  Geometry().SetupTableGeometry();
  return true;
}

void EnsureTable() {
  static std::once_flag once;
  // Every thread of a threaded run calls this; the first loads the table and the others wait until
  // it is done, since they all read the same global tables. A failed load counts as done, so it is
  // reported once and not tried again.
  std::call_once(once, [] {
    if (!LoadTable("HardTimes")) std::fprintf(stderr, "opponent bench: table HardTimes not found\n");
  });
}

// Fifteen balls racked on the foot spot, the cue ball in the kitchen.
void Rack(Geometry& g) {
  // Reads the table's length, so a table must be loaded first. Lengths are in ball radii, and row
  // r holds r + 1 balls centred on x = 0: row 2 lies at -2.02, 0 and 2.02. Neighbours in adjacent
  // rows are sqrt(1.01² + 1.75²), about 2.02, apart, so no two balls overlap.
  const double z0 = g_TableData.tableLength / 2.0;
  int ball = 1;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i <= row; ++i, ++ball) g.SetBall(ball, (i - row / 2.0) * 2.02, z0 + row * 1.75);
  g.SetBall(0, 3.0, -g_TableData.tableLength / 2.0);
}

GameSnapshot Snapshot() {
  GameSnapshot s;
  // The cue ball and the fifteen that Rack places.
  s.ballCount = 16;
  s.gameType = kGameType;
  return s;
}

// A 25-degree cut into pocket 3 from 30 radii.
void CutPot(Geometry& g, ShotIdea* idea, PlannedStroke* stroke) {
  // The position is built backwards from the pocket. u is the unit direction from the table's
  // centre to the pocket, and the object ball sits 30 short of it on that line. ghost is the cue
  // ball's centre at contact, two radii behind the object ball. Turning u by 25 degrees gives the
  // aim, and the cue ball starts 15 behind ghost along it.
  const Vec2 P = Geometry::Tables().table.pocketCenters[3];
  const double l = std::sqrt(P.x * P.x + P.y * P.y);
  const Vec2 u{P.x / l, P.y / l};
  const Vec2 obj = P - 30.0 * u, ghost = obj - 2.0 * u;
  const double a = 25.0 * M_PI / 180.0;
  const Vec2 aim{u.x * std::cos(a) - u.y * std::sin(a), u.x * std::sin(a) + u.y * std::cos(a)};
  const Vec2 cue = ghost - 15.0 * aim;
  g.SetBall(0, cue.x, cue.y);
  g.SetBall(1, obj.x, obj.y);
  // The windows depend on where the balls stand, so they are computed only after both balls are
  // placed.
  g.ComputeAllPocketWindows();
  *idea = ShotIdea{};
  idea->shotType = IDEA_POT_STUN;
  idea->objectBall = 1;
  idea->pocket = 3;
  idea->objectDirection = u;
  *stroke = PlannedStroke{};
  stroke->speed = 40;
  stroke->aimX = aim.x;
  stroke->aimY = aim.y;
  stroke->cueBallX = cue.x;
  stroke->cueBallY = cue.y;
}

void BM_PocketWindowsFullRack(benchmark::State& state) {
  EnsureTable();
  Geometry g;
  Rack(g);
  for (auto _ : state) {
    g.ComputeAllPocketWindows();
    benchmark::DoNotOptimize(g.PocketClosedMask(1));
  }
  state.counters["racks/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PocketWindowsFullRack);

void BM_FindersEveryPair(benchmark::State& state) {
  EnsureTable();
  Geometry g;
  Rack(g);
  // The loop below places no ball, so one computation serves every pass.
  g.ComputeAllPocketWindows();
  int64_t finds = 0;
  for (auto _ : state) {
    NextShot r, s;
    for (int a = 1; a <= 15; ++a) {
      for (int b = 1; b <= 15; ++b) {
        if (a == b) continue;
        benchmark::DoNotOptimize(g.FindCombination(a, b, &r));
        benchmark::DoNotOptimize(g.FindKiss(a, b, &r));
        benchmark::DoNotOptimize(g.FindCaromPot(a, b, &r));
        // A pass makes 15 * 14 = 210 ordered pairs with three finds each, plus 15 banks: 645
        // finds.
        finds += 3;
      }
      benchmark::DoNotOptimize(g.FindBank(a, &r, &s));
      ++finds;
    }
  }
  state.counters["finds/s"] = benchmark::Counter(static_cast<double>(finds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindersEveryPair);

void BM_OppPlayShot(benchmark::State& state) {
  EnsureTable();
  const GameSnapshot snap = Snapshot();
  Geometry g;
  OppPlayShot play(&g, &snap);
  ShotIdea idea;
  PlannedStroke stroke;
  // Threads 0 to 7 take rows 2 to 9. The geometry, snapshot and player are locals, so each thread
  // has its own.
  const int row = 2 + state.thread_index();
  for (auto _ : state) {
    // Rack comes first because CutPot then moves balls 0 and 1 out of it; the other fourteen stay
    // racked. Setting up again each pass gives every shot the same start, and the setup is part of
    // the measured time.
    Rack(g);
    CutPot(g, &idea, &stroke);
    benchmark::DoNotOptimize(play.PlayShot(idea, stroke, row));
  }
  // The library sums this counter over the threads and divides by the elapsed time, so the figure
  // is the shots of all threads together.
  state.counters["shots/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OppPlayShot)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

void BM_MoreShot(benchmark::State& state) {
  EnsureTable();
  const GameSnapshot snap = Snapshot();
  Geometry g;
  MoreShot more(&g, &snap);
  ShotIdea idea;
  PlannedStroke stroke;
  const int row = 2 + state.thread_index();
  for (auto _ : state) {
    // Idea and stroke are rebuilt each pass so that every refinement starts from the same aim.
    // Only balls 0 and 1 are placed here, with no rack around them.
    CutPot(g, &idea, &stroke);
    benchmark::DoNotOptimize(more.RefineAim(idea, stroke, row));
  }
  state.counters["refinements/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoreShot)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
