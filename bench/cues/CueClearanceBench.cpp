// The cue clearance as the computer's search calls it: AdjustButtAngle with a
// full fifteen-ball rack near the foot rail and the cue ball frozen on it, on
// a nine-foot table whose rails are strips of 400 triangles, over a fan of
// aims (most of them across the rail). Each search context owns its object.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "match/cues/CueIntersect.h"
#include "match/cues/CueStick.h"
#include "match/game/Game.h"
#include "physics/table/TableData.h"

namespace {

struct Setup {
  Game game;
  CueStick stick;
  double balls[2 * 16];
  Setup() {
    g_Game = &game;
    game.h_BallCount = 16;
    g_TableData.tableWidth = 22.2;
    g_TableData.tableLength = 44.4;
    stick.buttLength = stick.shaftLength = 25.8f;  // a 58-inch cue in ball radii
    stick.buttRadius = 0.55f;
    stick.tipHalfWidth = 0.23f;
    stick.tipRadius = 0.3f;
    // The rails: a nose strip and a rail-top strip along each cushion, split into
    // pieces, in table coordinates (y down, the bed at 1, the rail top above).
    std::vector<CueFace> faces;
    const double W = 22.2, L = 44.4, top = -0.6;
    auto strip = [&](double x0, double z0, double x1, double z1, double y0, double y1, double ox, double oz) {
      const int pieces = 25;
      for (int i = 0; i < pieces; ++i) {
        const double a = double(i) / pieces, b = double(i + 1) / pieces;
        const double p0[3] = {x0 + (x1 - x0) * a, y0, z0 + (z1 - z0) * a};
        const double p1[3] = {x0 + (x1 - x0) * b, y0, z0 + (z1 - z0) * b};
        CueFace f1{{{p0[0], y0, p0[2]}, {p1[0], y0, p1[2]}, {p1[0] + ox, y1, p1[2] + oz}}, {0, 0, 0}};
        CueFace f2{{{p0[0], y0, p0[2]}, {p1[0] + ox, y1, p1[2] + oz}, {p0[0] + ox, y1, p0[2] + oz}},
                   {0, 0, 0}};
        faces.push_back(f1);
        faces.push_back(f2);
      }
    };
    for (const double s : {1.0, -1.0}) {
      strip(s * W, -L, s * W, L, 1.0, top, s * 1.5, 0.0);                  // long cushions
      strip(s * (W + 1.5), -L, s * (W + 1.5), L, top, top, s * 5.0, 0.0);  // their rail tops
      strip(-W, s * L, W, s * L, 1.0, top, 0.0, s * 1.5);                  // end cushions
      strip(-W, s * (L + 1.5), W, s * (L + 1.5), top, top, 0.0, s * 5.0);
    }
    CueIntersect::Build(faces.data(), int(faces.size()));
    // The cue ball one radius off the foot rail, the rack behind it.
    balls[0] = 5.0, balls[1] = L - 1.0;
    int k = 1;
    for (int row = 0; row < 5; ++row)
      for (int i = 0; i <= row; ++i, ++k) {
        balls[2 * k] = (double(i) - row / 2.0) * 2.0;
        balls[2 * k + 1] = L - 12.0 - row * std::sqrt(3.0);
      }
  }
};

Setup& Shared() {
  static Setup s;
  return s;
}

void BM_AdjustButtAngleFullRackNearRail(benchmark::State& state) {
  Setup& s = Shared();
  CueIntersect clearance;  // this thread's own object
  clearance.SetStick(&s.stick);
  int aim = 0;
  for (auto _ : state) {
    const double a = -1.4 + 2.8 * double(aim++ % 64) / 63.0;  // towards the butt: mostly over the foot rail
    double record[5] = {0.0, std::sin(a), std::cos(a), 0.1, -0.2};
    clearance.AdjustButtAngle(record, 0.0, s.balls, false);
    benchmark::DoNotOptimize(record);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdjustButtAngleFullRackNearRail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustButtAngleFullRackNearRail)->Threads(4)->Unit(benchmark::kMicrosecond);

}  // namespace

// The real-table benchmarks load their rooms on a hidden window: without a
// display the bench runs itself again under a virtual X server.
int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("RH_UNDER_XVFB")) {
    setenv("RH_UNDER_XVFB", "1", 1);
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x1024x24'";
    for (int i = 0; i < argc; ++i) cmd += std::string(" '") + argv[i] + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
