// Physics engine figures on the game's own tables (the table model built from
// the measured table data): a fifteen-ball break to rest and a one-contact shot,
// per table kind, with and without orientation tracking.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "physics/bde.h"
#include "physics/bdeInternal.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"

namespace {

const char* const kTables[] = {"HardTimes", "VovaRazova", "MonteCarlo", "EnglishPub", "Garage"};

std::string RepoRoot() { return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string(); }

// Builds the table's "Normal" variant; its half length, or 0 on failure.
double Install(const char* name, int mask) {
  std::ifstream f(RepoRoot() + "/content/tables/" + name + ".txt");
  std::stringstream text;
  text << f.rdbuf();
  TableMeasurements m;
  TablePhysicsData d;
  std::string error;
  if (!m.Parse(text.str(), &error) || !TableDesign::Derive(m, 1, &d, &error)) return 0.0;
  ComputeNewTableModel(d, m.tableType);
  if (GetLastTableDefinitionError() != 0) return 0.0;
  const BDEEventSpec spec = {mask, 0, nullptr, 0.0, 0};
  bde_set_event_spec(0, &spec);
  return d[TPD_tableLength];
}

BDEBallInit Ball(double x, double z) {
  BDEBallInit b{};
  b.state = 1;
  b.location[0] = x;
  b.location[2] = z;
  b.orientation[0] = 1.0;
  return b;
}

BDEStickVelocity Stroke(double velocity, double x = 0.0, double z = 1.0) {
  BDEStickVelocity s{};
  const double l = std::hypot(x, z);
  s.velocity = velocity;
  s.aim_x = x / l;
  s.aim_z = z / l;
  s.butt_cos = 1.0;
  return s;
}

void Run(benchmark::State& state, int count, const BDEBallInit* balls, const BDEStickVelocity& stroke) {
  long events = 0, shots = 0;
  for (auto _ : state) {
    bde_gen_first_event(0, count, balls, &stroke);
    int rc = BDE_OK;
    while (rc == BDE_OK) rc = bde_gen_next_events(0);
    events += bde::g_slots[0].next_free - bde::g_slots[0].events;
    ++shots;
  }
  state.counters["events/shot"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(shots));
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
  state.counters["shots/s"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
}

// Args: table (index into kTables), ball mask (0 untracked, -1 all tracked).
void BM_Break(benchmark::State& state) {
  const char* table = kTables[state.range(0)];
  const double L = Install(table, static_cast<int>(state.range(1)));
  if (L == 0.0) {
    state.SkipWithError("table set-up failed");
    return;
  }
  state.SetLabel(table);
  BDEBallInit balls[16];
  balls[0] = Ball(0.3, -L / 2);
  int n = 1;
  if (state.range(0) == 2) {  // carom: three balls
    balls[n++] = Ball(3.0, -L / 2);
    balls[n++] = Ball(0.0, L / 2);
  } else {
    // A fifteen-ball rack with its apex on the foot spot.
    const double gap = 2.0 + 1e-4;
    for (int row = 0; row < 5; ++row)
      for (int k = 0; k <= row; ++k) balls[n++] = Ball((k - row / 2.0) * gap, L / 2 + row * gap * std::sqrt(3.0) / 2.0);
  }
  Run(state, n, balls, Stroke(300));
}

void BM_OneContact(benchmark::State& state) {
  const char* table = kTables[state.range(0)];
  if (Install(table, static_cast<int>(state.range(1))) == 0.0) {
    state.SkipWithError("table set-up failed");
    return;
  }
  state.SetLabel(table);
  BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 20)};
  Run(state, 2, balls, Stroke(50));
}

}  // namespace

BENCHMARK(BM_Break)->ArgsProduct({{0, 1, 2, 3, 4}, {0, -1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneContact)->ArgsProduct({{0, 1, 3}, {0, -1}})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
