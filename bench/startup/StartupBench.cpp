// Start-up to the main menu: the real program started on an X server of its
// own with fresh folders, timed from the start until its log says the main
// menu is open; the first start (which tunes the graphics once) and the starts
// after it, each in a fresh process, with software GL and no sound card, on all
// cores and held to two. The last lines print the figures.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr const char* kMenuOpen = "OpenMainMenu - main menu open";

// The bench's build tree: the program lies in <build>/game.
void FindBuildTree() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !std::getenv("RH_BINARY_DIR"))
    setenv("RH_BINARY_DIR", exe.parent_path().parent_path().c_str(), 1);
}

// The first cores of those this process may use (a caller's taskset holds).
void HoldToCores(int cores) {
  cpu_set_t allowed, set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof(allowed), &allowed);
  for (int c = 0, held = 0; c < CPU_SETSIZE && held < cores; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &set);
      ++held;
    }
  sched_setaffinity(0, sizeof(set), &set);  // the program inherits it
}

// CPU seconds the process has used so far (all its threads), or -1.
double CpuSeconds(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return -1.0;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof(line), f) != nullptr;
  std::fclose(f);
  const char* after = read ? std::strrchr(line, ')') : nullptr;  // the name may hold spaces
  unsigned long user = 0, system = 0;
  if (!after ||
      std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
    return -1.0;
  return (double)(user + system) / (double)sysconf(_SC_CLK_TCK);
}

// The graphics test's measurements a start logged ("GPF ... over N frames")
// and its choice, one a line.
std::string GraphicsTestLines(const std::string& log) {
  std::string lines;
  for (size_t at = log.find("GPF "); at != std::string::npos; at = log.find("GPF ", at + 1)) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.find(" frames") != std::string::npos || line.rfind("GPF Setting", 0) == 0)
      lines += "  " + line + "\n";
  }
  return lines;
}

// The phases of a start, each ended by the first line of the log holding its
// mark; a phase the start does not go through (a later start tunes nothing)
// costs what lies between the marks around it.
struct Phase {
  const char* name;
  const char* end;
};
constexpr Phase kPhases[] = {
    {"window, device, shaders, screens", "WinMain - GameDeviceInit"},
    {"game data (cues, rooms, tables)", "GameProc::GameInit - End"},
    {"graphics test: room and table loaded", "Initializing h_LastAimView"},
    {"graphics test: balls and dirt maps", "dirt draws = "},
    {"graphics test: game set up", "GameProc::NewGame - game type"},
    {"graphics test: frames measured", "GPF Setting:"},
    {"to the drawn menu", kMenuOpen},
};
constexpr int kPhaseCount = sizeof(kPhases) / sizeof(kPhases[0]);

// Seconds from the start to the open menu, or a negative value on failure;
// the CPU seconds the program used to get there in *cpu, split by phase in
// phaseCpu (the log polled every few milliseconds, the CPU read as each mark
// appears), and what the log says of the graphics test in *graphics.
double TimeToMenu(e2e::ProgramRun& run, double* cpu, std::string* graphics, double* phaseCpu) {
  size_t from = 0;
  try {
    from = run.Log().size();  // the program appends to its log
  } catch (...) {
  }
  const auto start = std::chrono::steady_clock::now();
  if (!run.Start({"-debug5"})) return -1.0;  // the menu line is logged from debug level 5
  double at[kPhaseCount];
  for (double& a : at) a = -1.0;
  for (;;) {
    std::string log;
    try {
      log = run.Log();
    } catch (...) {
    }
    const double now = CpuSeconds(run.Pid());
    for (int p = 0; p < kPhaseCount; ++p)
      if (at[p] < 0 && log.find(kPhases[p].end, from) != std::string::npos) at[p] = now;
    if (at[kPhaseCount - 1] >= 0) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(300)) return -2.0;
    usleep(5000);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  *cpu = at[kPhaseCount - 1];
  double before = 0.0;
  for (int p = 0; p < kPhaseCount; ++p) {
    if (at[p] < 0) {
      phaseCpu[p] = 0.0;
      continue;
    }
    phaseCpu[p] = std::max(0.0, at[p] - before);
    before = std::max(before, at[p]);
  }
  try {
    *graphics = GraphicsTestLines(run.Log().substr(from));
  } catch (...) {
  }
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
  // The rasteriser starts as many threads as it is told (the program inherits it).
  if (cores > 0) setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 1);
  std::vector<double> first, later, firstCpu, laterCpu;
  double firstPhases[kPhaseCount] = {};
  std::string firstGraphics;
  for (auto _ : state) {
    // A new machine's first start: the GL driver's shader cache empty (the
    // starts after it find what the first left there, as a player's do).
    rhtest::TempDir shaders{rhtest::ScratchFolder()};
    rhtest::ScopedEnv env;
    env.Set("MESA_SHADER_CACHE_DIR", shaders.str());
    // One set of folders: the first start writes the tuned settings, the others read them.
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    for (int i = 0; i < 4; ++i) {
      double cpu = -1.0, phases[kPhaseCount] = {};
      std::string graphics;
      const double s = TimeToMenu(run, &cpu, &graphics, phases);
      if (i == 0) {
        firstGraphics = graphics;
        std::copy(phases, phases + kPhaseCount, firstPhases);
      }
      if (s < 0) {
        state.SkipWithError("the main menu did not open, or the program did not close");
        break;
      }
      (i == 0 ? first : later).push_back(s);
      (i == 0 ? firstCpu : laterCpu).push_back(cpu);
    }
  }
  sched_setaffinity(0, sizeof(saved), &saved);
  if (cores > 0) unsetenv("LP_NUM_THREADS");
  if (first.empty() || later.empty()) return;
  std::sort(later.begin(), later.end());
  std::sort(laterCpu.begin(), laterCpu.end());
  state.counters["first_s"] = first.front();
  state.counters["median_s"] = later[later.size() / 2];
  state.counters["median_cpu_s"] = laterCpu[laterCpu.size() / 2];
  double load[3] = {};
  getloadavg(load, 3);
  // The CPU time (all the program's threads) tells less of the machine's load than the wall time.
  std::printf(
      "start-up to the main menu (%s): first start (no shader cache) %.2f s (CPU %.2f s), later starts "
      "median %.2f s (CPU %.2f "
      "s, "
      "%zu runs) [load %.1f]\n",
      cores > 0 ? (std::to_string(cores) + " cores").c_str() : "all cores", first.front(), firstCpu.front(),
      later[later.size() / 2], laterCpu[laterCpu.size() / 2], later.size(), load[0]);
  std::printf("the first start's CPU by phase:\n");
  for (int p = 0; p < kPhaseCount; ++p) std::printf("  %6.2f s  %s\n", firstPhases[p], kPhases[p].name);
  std::printf("the first start's graphics test:\n%s", firstGraphics.c_str());
}
BENCHMARK(BM_StartToMenu)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A size line of the process's status ("VmRSS", "VmHWM"), in megabytes.
double StatusMegabytes(pid_t pid, const char* field) {
  const std::string status = "/proc/" + std::to_string(pid) + "/status";
  FILE* f = std::fopen(status.c_str(), "r");
  if (!f) return -1.0;
  const std::string format = std::string(field) + ": %lf kB";
  char line[256];
  double kb = -1.0;
  while (std::fgets(line, sizeof(line), f))
    if (std::sscanf(line, format.c_str(), &kb) == 1) break;
  std::fclose(f);
  return kb / 1024.0;
}

// The resident size of the process now, and the largest it had.
double ResidentMegabytes(pid_t pid) { return StatusMegabytes(pid, "VmRSS"); }
double PeakMegabytes(pid_t pid) { return StatusMegabytes(pid, "VmHWM"); }

// Resident memory of the process by where it lies, from /proc/<pid>/smaps:
// allocations (heap and anonymous maps: the program's and the GL driver's
// data, textures included), the code and data of each large library, and
// shared maps. Printed largest first.
void PrintResidentBreakdown(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/smaps";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return;
  std::map<std::string, double> kb;
  std::string current = "other";
  char line[1024];
  while (std::fgets(line, sizeof(line), f)) {
    unsigned long from = 0, to = 0;
    char perms[8] = {}, name[768] = {};
    int n = std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %767[^\n]", &from, &to, perms, name);
    if (n >= 3 && std::strchr(line, '-') && std::strchr(line, ':') && !std::isupper((unsigned char)line[0])) {
      const std::string file = n == 4 ? name : "";
      if (file.empty() || file == "[heap]")
        current = "allocations (heap and anonymous maps)";
      else if (file[0] == '[')
        current = file;  // [stack], [vvar], [vdso]
      else if (perms[3] == 's')
        current = "shared maps";
      else {
        std::string base = file.substr(file.rfind('/') + 1);
        const size_t so = base.find(".so");
        if (so != std::string::npos) base.resize(so);
        current = base;
      }
      continue;
    }
    double v = 0;
    if (std::sscanf(line, "Rss: %lf kB", &v) == 1) kb[current] += v;
  }
  std::fclose(f);
  std::vector<std::pair<double, std::string>> parts;
  double small = 0;
  for (const auto& [name, v] : kb)
    if (v >= 4096)
      parts.push_back({v, name});
    else
      small += v;
  std::sort(parts.rbegin(), parts.rend());
  std::printf("resident at the end of the match, by where it lies:\n");
  for (const auto& [v, name] : parts) std::printf("  %7.1f MB  %s\n", v / 1024.0, name.c_str());
  std::printf("  %7.1f MB  everything under 4 MB\n", small / 1024.0);
}

// The last figure the program logged for its textures, in megabytes, or -1.
double LoggedTextureMegabytes(const std::string& log) {
  const std::string key = "texture memory used = ";
  const size_t at = log.rfind(key);
  if (at == std::string::npos) return -1.0;
  return std::atof(log.c_str() + at + key.size()) / (1024.0 * 1024.0);
}

// One match in a started program: the menu, Quick Play, its OK (a 9-ball game
// against the computer), then half a minute of the match. The peak resident
// size, or a negative value when the match did not start; the breakdown of
// what is resident at its end when asked.
double MatchPeak(e2e::ProgramRun& run, bool breakdown, std::string* why) {
  size_t from = 0;
  try {
    from = run.Log().size();
  } catch (...) {
  }
  size_t at = std::string::npos;
  if (!run.Start({"-debug5"}) || (at = run.WaitForLog(kMenuOpen, 300, from)) == std::string::npos ||
      !run.FindWindow()) {
    *why = "the main menu did not open";
    return -1.0;
  }
  run.WaitForLog("never logged", 2);
  const double atMenu = ResidentMegabytes(run.Pid());
  // The main menu's column and the quick-play set-up's OK, laid out on 1,024 x 768.
  const double sx = 1024.0 / run.WindowWidth(), sy = 768.0 / run.WindowHeight();
  // A start that asks for the mouse calibration: Escape answers it, and the
  // calibration is done as a player does it (the cursor moved onto OK, a
  // click, the hand's distance typed in).
  const bool calibrate = run.WaitForLog("Message box - Mouse Calibration", 10, at) != std::string::npos;
  run.Key("Escape");
  run.WaitForLog("never logged", 2);
  if (calibrate) {
    for (int i = 0; i < 20; ++i) run.MoveBy(static_cast<int>(0.845 * sx * run.WindowWidth() / 20), 0, 50);
    run.Click(0.845 * sx, 0.55 * sy);
    run.WaitForLog("Moved cursor", 20, at);
    run.WaitForLog("never logged", 2);
    run.Key("2");
    run.Key("Return");
    run.WaitForLog("Stroke = ", 20, at);
    run.WaitForLog("never logged", 2);
  }
  const size_t offerFrom = run.Log().size();
  run.Click(0.5 * sx, (0.2025 + 0.0677 * 0.5) * sy);
  e2e::PassTrainingOffer(run, offerFrom, sx, sy);
  run.WaitForLog("never logged", 3);
  run.Click((51296 + 59552) / 2 / 65536.0 * sx, (58496 + 62506) / 2 / 65536.0 * sy);
  // The first start's graphics tuning also starts a game: only one after the menu counts.
  if (run.WaitForLog("GameProc::NewGame - game type", 120, at) == std::string::npos) {
    *why = "the quick game did not start";
    run.Signal(SIGTERM);
    run.Wait(60);
    return -1.0;
  }
  const double loaded = ResidentMegabytes(run.Pid()), loadedPeak = PeakMegabytes(run.Pid());
  run.WaitForLog("never logged", 30);
  const double peak = PeakMegabytes(run.Pid());
  std::printf(
      "resident at the menu %.0f MB, as the match has loaded %.0f MB (peak so far %.0f MB), after half "
      "a minute of it %.0f MB (peak %.0f MB)\n",
      atMenu, loaded, loadedPeak, ResidentMegabytes(run.Pid()), peak);
  if (breakdown) {
    PrintResidentBreakdown(run.Pid());
    try {
      const double textures = LoggedTextureMegabytes(run.Log().substr(from));
      if (textures >= 0) std::printf("textures the display made (its own count): %.1f MB\n", textures);
    } catch (...) {
    }
  }
  run.Signal(SIGTERM);
  run.Wait(60);
  return peak;
}

// Peak memory of a running match on a later start (the settings tuned by a
// first start, which is measured too: its graphics tuning draws test frames
// at every multisample level before the menu).
void BM_MatchPeakMemory(benchmark::State& state) {
  FindBuildTree();
  double first = -1.0, later = -1.0;
  for (auto _ : state) {
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    first = MatchPeak(run, false, &why);
    if (const char* wrapper = std::getenv("RH_BENCH_PROGRAM")) run.UseProgram(wrapper);
    if (first >= 0) later = MatchPeak(run, true, &why);
    if (first < 0 || later < 0) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  if (later < 0) return;
  state.counters["peak_MB"] = later;
  state.counters["first_start_peak_MB"] = first;
  double load[3] = {};
  getloadavg(load, 3);
  std::printf(
      "peak memory of a running match (resident, VmHWM): %.0f MB on a later start, %.0f MB on the first "
      "start "
      "[load %.1f]\n",
      later, first, load[0]);
}
BENCHMARK(BM_MatchPeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

size_t CountOf(const std::string& text, const std::string& what, size_t from) {
  size_t n = 0;
  for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The Demo's computer matches one after another on a later start (the first
// start's graphics tuning done before it): the resident size as each new
// game has loaded and begun (a few seconds after its start), and what it
// grew by from one game to the next. RH_DEMO_GAMES sets how many games
// (8); RH_DEMO_GAME_TYPE, read by the program, may name any type the Demo plays;
// RH_BENCH_PROGRAM runs another executable for the Demo (and for the later
// start of the match memory case).
void BM_DemoGrowth(benchmark::State& state) {
  FindBuildTree();
  const char* games = std::getenv("RH_DEMO_GAMES");
  const int count = std::max(2, games ? std::atoi(games) : 8);
  std::vector<double> resident;
  std::vector<std::string> rooms;
  double peak = -1.0;
  for (auto _ : state) {
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    double cpu = 0.0, phases[kPhaseCount] = {};
    std::string graphics;
    if (TimeToMenu(run, &cpu, &graphics, phases) < 0) {
      state.SkipWithError("the first start did not reach the menu");
      break;
    }
    // A heap profiler may stand in front of the program for the Demo (a
    // script running it with the arguments it is given).
    if (const char* wrapper = std::getenv("RH_BENCH_PROGRAM")) run.UseProgram(wrapper);
    const size_t from = run.Log().size();
    size_t at = std::string::npos;
    if (!run.Start({"-debug5"}) || (at = run.WaitForLog(kMenuOpen, 300, from)) == std::string::npos ||
        !run.FindWindow()) {
      state.SkipWithError("the main menu did not open");
      break;
    }
    const double sy = 768.0 / run.WindowHeight();
    if (run.WaitForLog("Message box - Mouse Calibration", 5, at) != std::string::npos) run.Key("Escape");
    run.WaitForLog("never logged", 2);
    // The Demo, the main menu's eighth row.
    run.Click(0.5, 0.5 + (0.2025 + 0.0677 * 7.5 - 0.5) * sy);
    const std::string started = "GameProc::NewGame - game type";
    for (int g = 1; g <= count; ++g) {
      bool seen = false;
      for (int i = 0; i < 1800 && !seen; ++i) {
        seen = CountOf(run.Log(), started, from) >= (size_t)g;
        if (!seen) run.WaitForLog("never logged", 1);
      }
      if (!seen) {
        state.SkipWithError("the Demo's next game did not start");
        break;
      }
      run.WaitForLog("never logged", 5);
      resident.push_back(ResidentMegabytes(run.Pid()));
      // "GameProc::NewGame - game type 5 in Pit Stop, 2 players": the g-th names the room.
      const std::string log = run.Log();
      size_t line = log.find(started, from);
      for (int k = 1; k < g && line != std::string::npos; ++k) line = log.find(started, line + 1);
      const size_t in = line == std::string::npos ? line : log.find(" in ", line);
      const size_t comma = in == std::string::npos ? in : log.find(',', in);
      rooms.push_back(comma == std::string::npos ? "?" : log.substr(in + 4, comma - in - 4));
    }
    peak = PeakMegabytes(run.Pid());
    run.Signal(SIGTERM);
    run.Wait(60);
  }
  if (resident.size() < 2) return;
  std::printf("the Demo's games on a later start (resident, VmRSS, 5 s after each game's start):\n");
  for (size_t i = 0; i < resident.size(); ++i)
    std::printf("  game %2zu  %6.1f MB  %+6.1f MB  %s\n", i + 1, resident[i],
                i ? resident[i] - resident[i - 1] : 0.0, rooms[i].c_str());
  const double perGame =
      (resident.back() - resident[1]) / (double)(resident.size() > 2 ? resident.size() - 2 : 1);
  state.counters["growth_per_game_MB"] = perGame;
  state.counters["peak_MB"] = peak;
  double load[3] = {};
  getloadavg(load, 3);
  std::printf("the Demo after its first game: %+.1f MB a game over %zu games, peak %.0f MB [load %.1f]\n",
              perGame, resident.size() - 1, peak, load[0]);
}
BENCHMARK(BM_DemoGrowth)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
