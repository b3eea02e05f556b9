// Physics engine figures on the synthetic test table: a fifteen-ball break
// to rest and a one-contact shot, with and without orientation tracking.
#include "tests/physics/BdeTestTable.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace bdetest;

namespace {

Table& Closed() {
  static Table t = [] {
    Table x;
    x.reduced = {&x.cushions[0], &x.cushions[1], &x.cushions[2], &x.cushions[3]};
    x.full = {&x.bed, &x.floor, &x.cushions[0], &x.cushions[1], &x.cushions[2], &x.cushions[3]};
    return x;
  }();
  return t;
}

void Run(benchmark::State& state, int count, const BDEBallInit* balls, const BDEStickVelocity& stroke) {
  Table& t = Closed();
  if (t.Install(0, (int)state.range(0)) != BDE_OK) {
    state.SkipWithError("table set-up failed");
    return;
  }
  long events = 0;
  for (auto _ : state) {
    bde_gen_first_event(0, count, balls, &stroke);
    int rc = BDE_OK;
    while (rc == BDE_OK) rc = bde_gen_next_events(0);
    events += bde::g_slots[0].next_free - bde::g_slots[0].events;
  }
  state.counters["events/shot"] = benchmark::Counter((double)events / (double)state.iterations());
  state.counters["events/s"] = benchmark::Counter((double)events, benchmark::Counter::kIsRate);
}

void BM_Break(benchmark::State& state) {
  BDEBallInit balls[16];
  balls[0] = Ball(0.3, -100);
  int n = 1;
  const double gap = 2.0 + 1e-4;
  for (int row = 0; row < 5; ++row)
    for (int k = 0; k <= row; ++k) balls[n++] = Ball((k - row / 2.0) * gap, 50 + row * gap * std::sqrt(3.0) / 2.0);
  Run(state, 16, balls, Stroke(300));
}

void BM_OneContact(benchmark::State& state) {
  BDEBallInit balls[2] = {Ball(0, 0), Ball(0, 20)};
  Run(state, 2, balls, Stroke(50));
}

}  // namespace

// Argument: the ball mask (0 untracked, -1 every orientation tracked).
BENCHMARK(BM_Break)->Arg(0)->Arg(-1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneContact)->Arg(0)->Arg(-1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
