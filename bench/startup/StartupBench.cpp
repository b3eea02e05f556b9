// Start-up to the main menu: the real program started on an X server of its
// own with fresh folders, timed from the start until its log says the main
// menu is open; the first start (which tunes the graphics once) and the starts
// after it, each in a fresh process, with software GL and no sound card, on all
// cores and held to two. The last lines print the figures.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"

namespace {

constexpr const char* kMenuOpen = "OpenMainMenu - main menu open";

// The bench's build tree: the program lies in <build>/game.
void FindBuildTree() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !std::getenv("RH_BINARY_DIR"))
    setenv("RH_BINARY_DIR", exe.parent_path().parent_path().c_str(), 1);
}

void HoldToCores(int cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = 0; c < cores; ++c) CPU_SET(c, &set);
  sched_setaffinity(0, sizeof(set), &set);  // the program inherits it
}

// Seconds from the start to the open menu, or a negative value on failure.
double TimeToMenu(e2e::ProgramRun& run) {
  size_t from = 0;
  try {
    from = run.Log().size();  // the program appends to its log
  } catch (...) {
  }
  const auto start = std::chrono::steady_clock::now();
  if (!run.Start({})) return -1.0;
  if (run.WaitForLog(kMenuOpen, 300, from) == std::string::npos) return -2.0;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Closed as the window manager closes it, so the settings it tuned are kept.
  run.Signal(SIGTERM);
  if (run.Wait(60) == -1000) return -3.0;
  return s;
}

void BM_StartToMenu(benchmark::State& state) {
  FindBuildTree();
  const int cores = static_cast<int>(state.range(0));
  cpu_set_t saved;
  sched_getaffinity(0, sizeof(saved), &saved);
  if (cores > 0) HoldToCores(cores);
  std::vector<double> first, later;
  for (auto _ : state) {
    // One set of folders: the first start writes the tuned settings, the others read them.
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    for (int i = 0; i < 4; ++i) {
      const double s = TimeToMenu(run);
      if (s < 0) {
        state.SkipWithError("the main menu did not open, or the program did not close");
        break;
      }
      (i == 0 ? first : later).push_back(s);
    }
  }
  sched_setaffinity(0, sizeof(saved), &saved);
  if (first.empty() || later.empty()) return;
  std::sort(later.begin(), later.end());
  state.counters["first_s"] = first.front();
  state.counters["median_s"] = later[later.size() / 2];
  std::printf("start-up to the main menu (%s): first start %.2f s, later starts median %.2f s (%zu runs)\n",
              cores > 0 ? (std::to_string(cores) + " cores").c_str() : "all cores", first.front(),
              later[later.size() / 2], later.size());
}
BENCHMARK(BM_StartToMenu)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
