// The tracking preview of a fifteen-ball break on a measured table: the shot
// simulated on row 2 and every ball's ribbons built, as one drawn frame does.
// The figure to keep below 2 ms on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "match/aids/TrackingLines.h"
#include "match/links/CueLink.h"
#include "tests/match/FlowTestSupport.h"

namespace {

void BM_FifteenBallBreakPreview(benchmark::State& state) {
  flowtest::LoadTable("HardTimes");
  auto w = std::make_unique<flowtest::MatchWorld>();
  w->StartMatch(GT_FIFTEEN_BALL, 1);
  w->game->h_Shooter = 0;
  w->game->RackNewGame(GT_FIFTEEN_BALL);
  w->game->h_Flags = GF_BREAK;
  flowtest::PlaceBall(0, 0.0, -35.0);
  // Straight at the rack's apex (the foot spot side of the table), hard.
  flowtest::SetStroke(g_BallStates[1].d_loc[0] - g_BallStates[0].d_loc[0],
                      g_BallStates[1].d_loc[2] - g_BallStates[0].d_loc[2], 300.0);
  w->control->strokeSpeed = 300.0;
  links::Cues().ShowStick(true);
  SetTrackingLines(true);
  auto paths = std::make_unique<TrackingPaths>();
  int vertices = 0;
  for (auto _ : state) {
    if (!BuildTrackingPaths(paths.get(), TRACK_RIBBONS, true)) {
      state.SkipWithError("the preview was not built");
      break;
    }
    vertices = paths->count;
    benchmark::DoNotOptimize(paths->vertices[0]);
  }
  state.counters["vertices"] = vertices;
  SetTrackingLines(false);
  links::Cues().ShowStick(false);
}
BENCHMARK(BM_FifteenBallBreakPreview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
