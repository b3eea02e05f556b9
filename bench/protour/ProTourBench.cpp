// Pro Tour season figures over the generated season and players files, on
// the one thread the career runs on: a new career's whole set-up (both files
// read, the warm-up season, the first season begun), the warm-up season
// alone (four tours, 52 weeks, every event simulated), a season stepped event
// by event with a scripted human, timed per step, and the career blob of a
// full table written and read back. The figures are printed last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourStore.h"
#include "dialogs/interface/IFFolders.h"
#include "engine/math/geRandom.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/support/ProTourSimulator.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// These figures outlive the benchmark functions so that main can print them after the run. Best
// times start at 1e9 and the worst at 0, so the first pass replaces them; a benchmark left out by
// a command-line filter leaves its start values in the printout.
double g_warmUpBest = 1e9;
double g_stepWorst = 0.0;
int g_players = 0, g_weeks = 0, g_tours = 0, g_steps = 0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double g_setUpBest = 1e9;
int g_setUpPlayers = 0;

// ProTour::InitializeCareer for a new profile in a data folder of its own.
void CareerSetUp(benchmark::State& state) {
  // Seeded once before the loop, not again for each pass.
  RandomSeed(4);
  for (auto _ : state) {
    state.PauseTiming();
    rhtest::TempDir data;
    rhtest::ScopedEnv env;
    env.Set("XDG_DATA_HOME", data.str());
    UI_Free_Database();
    UI_ResetPlayers();
    UI_Read_Database();
    auto profile = std::make_unique<PlayerProfile>();
    // The global only borrows the profile, which the unique_ptr owns. It is set before Create, and
    // g_ProTour likewise before InitializeCareer.
    g_PlayerProfile = profile.get();
    if (!profile->Create("Bench", 2, 1, CAREER_PRO_TOUR)) {
      state.SkipWithError("the profile cannot be made");
      return;
    }
    auto* career = new ProTour();
    g_ProTour = career;
    state.ResumeTiming();
    const auto start = Clock::now();
    const bool ok = career->InitializeCareer(profile->playerId(), 0, false);
    // The library reports a mean over the passes; this separate clock keeps the fastest one and
    // leaves out the cost of pausing and resuming.
    g_setUpBest = std::min(g_setUpBest, Ms(Clock::now() - start));
    state.PauseTiming();
    const RHSeason* s = career->GetSeason();
    // A failed check marks the run as an error but does not leave the pass, so the clean-up below
    // still happens.
    if (!ok || s->m_state != 1 || s->m_numOpponents < 2) state.SkipWithError("the career cannot be set up");
    g_setUpPlayers = s->m_numOpponents;
    // The career goes before the profile whose id it was given, and both globals are cleared so
    // that later benchmarks find no pointer to a freed object.
    delete career;
    g_ProTour = nullptr;
    g_PlayerProfile = nullptr;
    profile.reset();
    UI_ResetPlayers();
    UI_Free_Database();
    state.ResumeTiming();
  }
}
BENCHMARK(CareerSetUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void WarmUpSeason(benchmark::State& state) {
  RandomSeed(1);
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass loads a simulator of its own, because WarmUp changes the season it runs on; the
    // loading stays outside the timed part.
    auto sim = std::make_unique<rhtest::ProTourSimulator>();
    if (!sim->Load(0)) {
      state.SkipWithError("season or players file missing");
      return;
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    sim->WarmUp();
    g_warmUpBest = std::min(g_warmUpBest, Ms(Clock::now() - start));
    state.PauseTiming();
    g_players = sim->season.m_numOpponents;
    g_tours = sim->season.NumTours();
    g_weeks = kSeasonWeeks;
    sim.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(WarmUpSeason)->Unit(benchmark::kMillisecond)->Iterations(5);

void HumanSeasonSteps(benchmark::State& state) {
  RandomSeed(2);
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = std::make_unique<rhtest::ProTourSimulator>();
    if (!sim->Load(0)) {
      state.SkipWithError("season or players file missing");
      return;
    }
    sim->WarmUp();
    sim->AddHuman(1, 60);
    // The answer depends on the second argument alone: 0, 1, 2, 3, 4 give true, false, true, true,
    // false.
    sim->script = [](const RHMatch&, int g) { return g % 3 != 1; };
    // The human joins after the warm-up, so that season is closed and a new one begun before
    // timing; the steps below then cover a season that has the human from its start.
    sim->EndSeason();
    sim->StartSeason();
    state.ResumeTiming();
    // One step: the weeks up to the human's next event and that event.
    for (;;) {
      const auto start = Clock::now();
      RHEvent* e = sim->season.NextPlayerEvent();
      // The tour is looked up only after NextPlayerEvent has returned, as m_playerTour is read for
      // the event it found.
      if (e) sim->PlayHumanEvent(sim->season.GetTour(sim->season.m_playerTour), e);
      g_stepWorst = std::max(g_stepWorst, Ms(Clock::now() - start));
      // The last call, which finds no event, is timed and counted too. Ten events a season would
      // make 11 steps a pass and 33 over the three passes, since the count is never reset.
      ++g_steps;
      if (!e) break;
    }
    state.PauseTiming();
    sim.reset();
    state.ResumeTiming();
  }
}
// The count is fixed because the library would otherwise try several run lengths, and g_steps
// would add up those trial runs as well.
BENCHMARK(HumanSeasonSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

double g_writeBest = 1e9, g_readBest = 1e9;
size_t g_blobSize = 0;
int g_blobPlayers = 0;

// A played season with the table filled to its 1,000 players.
void CareerBlob(benchmark::State& state) {
  RandomSeed(3);
  auto sim = std::make_unique<rhtest::ProTourSimulator>();
  if (!sim->Load(0)) {
    state.SkipWithError("season or players file missing");
    return;
  }
  sim->WarmUp();
  sim->AddHuman(0, 60);
  RHSeason& s = sim->season;
  // Free slots copy the first hundred in turn, so slot 250 takes slot 50. Each copy gets its own
  // index as id, otherwise ids would repeat. At least 100 slots must be filled beforehand for
  // every source to be a loaded player.
  for (int i = s.m_numOpponents; i < kSeasonOpponentSlots; ++i) {
    s.m_opponents[static_cast<size_t>(i)] = s.m_opponents[static_cast<size_t>(i % 100)];
    s.m_opponents[static_cast<size_t>(i)].id = i;
  }
  s.m_numOpponents = kSeasonOpponentSlots;
  // The same state that CareerSetUp expects of a career just set up.
  s.m_state = 1;
  g_blobPlayers = s.m_numOpponents;
  std::vector<uint8_t> blob;
  for (auto _ : state) {
    auto start = Clock::now();
    s.WriteCareer(&blob);
    g_writeBest = std::min(g_writeBest, Ms(Clock::now() - start));
    g_blobSize = blob.size();
    // A new season for each read, so nothing left from an earlier pass can stand in for loaded
    // data. It is built before the clock restarts and so is not part of the read figure.
    RHSeason back;
    start = Clock::now();
    if (!back.LoadCareer(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size())))
      state.SkipWithError("the blob does not read back");
    g_readBest = std::min(g_readBest, Ms(Clock::now() - start));
  }
}
BENCHMARK(CareerBlob)->Unit(benchmark::kMillisecond)->Iterations(5);

// Takes the achievement calls made during simulated play and drops them, so they reach no real
// store and add next to nothing to the timings.
class QuietStore : public ProTourStore {
 public:
  void SetAchievement(const char*) override {}
  void IndicateAchievementProgress(const char*, int32_t, int32_t) override {}
  void CreateAchievements(const StoreAchievementEntry*, int32_t) override {}
};

}  // namespace

int main(int argc, char** argv) {
  QuietStore store;
  // The store lives on main's stack, so the previous one is put back before main returns.
  ProTourStore* previous = SetProTourStore(&store);
  IFSetProgramFolder((rhtest::BinaryDir() + "/game/").c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IFSetProgramFolder("");
  SetProTourStore(previous);
  std::printf("new career's set-up (%d players): best %.2f ms (target under 500 ms)\n", g_setUpPlayers,
              g_setUpBest);
  std::printf("warm-up season (%d tours, %d players, %d weeks): best %.2f ms (target under 100 ms)\n",
              g_tours, g_players, g_weeks, g_warmUpBest);
  std::printf("human's season stepped event by event: %d steps, slowest %.2f ms (target 10 ms)\n", g_steps,
              g_stepWorst);
  std::printf(
      "career blob of %d players: %zu bytes, write best %.2f ms, read best %.2f ms (targets under 50 ms)\n",
      g_blobPlayers, g_blobSize, g_writeBest, g_readBest);
  return 0;
}
