// The computer's thinking time per shot as a player meets it: from the turn's
// first frame to the stroke, one think request per 1/60 s frame, on seeded
// mid-game 8-ball tables, for the first profile of every class of the built-in
// opponents at its matching skill level, with the two search contexts of a
// two-core machine. Run it held to two cores (taskset -c 0,1) for the figure
// of a two-core machine; the last lines print the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

// The first profile of each class in the built-in table, weakest first, and
// the skill level (execution variance) a player of that class is given.
constexpr int kClassRows[6] = {0, 18, 37, 60, 89, 114};
constexpr int kClassSkill[6] = {0, 1, 2, 2, 3, 4};
constexpr int kTables = 12;

unsigned Next(unsigned& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// Player 0 on the low group with some of each group and the eight left.
void MidGame(rhtest::HeadlessMatch& m, int profile, unsigned seed) {
  m.StartGame(GT_EIGHT_BALL_US2, profile);
  m.GetGame().h_GroupOwner = 1;
  unsigned s = seed * 2654435761u + 1u;
  std::vector<std::pair<double, double>> put;
  const int own = 3 + static_cast<int>(Next(s) % 4), other = 3 + static_cast<int>(Next(s) % 4);
  std::vector<int> balls = {0, 8};
  for (int b = 1; b <= own; ++b) balls.push_back(b);
  for (int b = 9; b < 9 + other; ++b) balls.push_back(b);
  for (int ball : balls) {
    for (int tries = 0; tries < 1000; ++tries) {
      const double x = ((Next(s) >> 8) / 16777216.0 * 2 - 1) * 20.0;
      const double z = ((Next(s) >> 8) / 16777216.0 * 2 - 1) * 44.0;
      bool free = true;
      for (auto& p : put)
        free = free && (p.first - x) * (p.first - x) + (p.second - z) * (p.second - z) > 25.0;
      if (!free) continue;
      put.emplace_back(x, z);
      rhtest::HeadlessMatch::Put(ball, x, z);
      break;
    }
  }
}

void BM_ThinkingTimeByClass(benchmark::State& state) {
  const int cls = static_cast<int>(state.range(0));
  rhtest::HeadlessMatch m(2);
  if (!m.TableLoaded()) {
    state.SkipWithError("table HardTimes not found");
    return;
  }
  std::vector<double> seconds;
  for (auto _ : state) {
    for (int t = 0; t < kTables; ++t) {
      Opponent::SetSkillLevel(kClassSkill[cls]);
      MidGame(m, kClassRows[cls], 700u + static_cast<unsigned>(t));
      RandomSeed(900 + t);
      seconds.push_back(m.PlayTurn(100000, 1.0 / 60.0).seconds);
    }
  }
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  state.counters["median_s"] = median;
  state.counters["max_s"] = seconds.back();
  std::printf(
      "thinking time per shot, class %d (profile %d, skill level %d): median %.3f s, longest %.3f s over %d "
      "tables\n",
      cls, kClassRows[cls], kClassSkill[cls], median, seconds.back(), kTables);
}
BENCHMARK(BM_ThinkingTimeByClass)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
