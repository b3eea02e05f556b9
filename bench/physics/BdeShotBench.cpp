// Physics engine figures on the game's own tables: a lone cue ball round the
// cushions (with a pocketed ball's fall through the pocket, as the game plays
// it, and without), a one-contact position shot, a racked fifteen-ball break, a
// 22-ball snooker break and random strokes among 1, 2, 4, 8 and 15 balls,
// each simulated to rest, with every ball's orientation tracked (ball mask
// -1, as the game draws) and without (mask 0, as the opponent's search runs
// it); the breaks and the position shot also on eight slots on eight threads.
// Each iteration plays the next of sixteen variants of the shot (cue-ball
// place, aim, pace), so the events per shot are an average and a largest
// value, not one number.
//
// Times move with the machine's load; instruction counts do not. With
// --instructions the program runs itself under callgrind (valgrind
// --tool=callgrind, counts zeroed before and dumped after each kind) and prints the
// instructions per shot and per event of every kind.
//
// The tables come from the measured table descriptions under content/tables
// through the table model; when those cannot be read, the synthetic test
// table stands in and the figures say so.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "physics/bde.h"
#include "physics/bdeInternal.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"
#include "tests/support/BdeTestTable.h"

namespace {

constexpr int kVariants = 16;
constexpr int kThreadSlotBase = 2;  // the opponent's search runs in slots 2 to 9

struct Shot {
  int count = 0;
  BDEBallInit balls[BDE_MAX_BALLS];
  BDEStickVelocity stroke{};
};

struct Case {
  const char* name;
  const char* table;  // measured table name
  std::vector<Shot> shots;
  int max_events = 0;
  double avg_events = 0;
  bool synthetic = false;
};

BDEBallInit At(double x, double z) {
  BDEBallInit b{};
  b.state = STOPPED;
  b.location[0] = x;
  b.location[2] = z;
  b.orientation[0] = 1.0;
  return b;
}

// Level stroke from `from` towards (tx, tz) giving the cue ball `speed` off the tip.
BDEStickVelocity StrokeAt(const BDEBallInit& from, double tx, double tz, double speed, double boost) {
  BDEStickVelocity s{};
  const double dx = tx - from.location[0], dz = tz - from.location[2];
  const double l = std::hypot(dx, dz);
  s.velocity = speed / boost;
  s.aim_x = dx / l;
  s.aim_z = dz / l;
  s.butt_cos = 1.0;
  return s;
}

// RH_SOURCE_DIR when set, else the tree this file was compiled from.
std::string RepositoryRoot() {
  if (const char* env = std::getenv("RH_SOURCE_DIR"); env != nullptr && *env != '\0') return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// Builds the named table into the engine (parameters, lists, default
// spec records in every slot); false when its description cannot be used.
bool BuildTable(const char* name, double* halfWidth, double* halfLength, int* type) {
  std::ifstream in(RepositoryRoot() + "/content/tables/" + name + ".txt");
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  TableMeasurements m;
  std::string error;
  TablePhysicsData d{};
  if (!m.Parse(text.str(), &error) || !TableDesign::Derive(m, 1, &d, &error)) {
    std::fprintf(stderr, "table %s: %s\n", name, error.c_str());
    return false;
  }
  TableSettings s;
  GetCurrentTableSettings(&s);
  s.cushionCut = 0.25f;
  SetCurrentTableSettings(s);
  ComputeNewTableModel(d, m.tableType);
  if (GetLastTableDefinitionError() != 0) {
    std::fprintf(stderr, "table %s: engine error %d\n", name, GetLastTableDefinitionError());
    return false;
  }
  *halfWidth = d[TPD_tableWidth];
  *halfLength = d[TPD_tableLength];
  *type = m.tableType;
  return true;
}

bdetest::Table& Synthetic() {
  static bdetest::Table t = [] {
    bdetest::Table x;
    x.reduced = {&x.cushions[0], &x.cushions[1], &x.cushions[2], &x.cushions[3]};
    x.full = {&x.bed, &x.floor, &x.cushions[0], &x.cushions[1], &x.cushions[2], &x.cushions[3]};
    return x;
  }();
  return t;
}

// Installs the case's table; with the synthetic stand-in when the real one fails.
void Install(Case& c, double* W, double* L, int* type) {
  if (!BuildTable(c.table, W, L, type)) {
    c.synthetic = true;
    Synthetic().Install();
    for (int slot = 0; slot < BDE_SLOT_COUNT; ++slot) {
      BDEStickSpec stick{0, 0.2f, 0.5f, 1.3f, 0.6f, 1.0f, 0.55f, 58.0f, 0.65f};
      bde_set_stick_spec((uint32_t)slot, &stick);
    }
    *W = bdetest::kHalfWidth;
    *L = bdetest::kHalfLength;
    *type = c.table[0] == 'V' ? TABLE_SNOOKER : TABLE_POOL_CHAMP;
  }
}

void Rack15(Shot& s, double apexZ, double gap) {
  const double dz = gap * std::sqrt(3.0) / 2.0;
  for (int row = 0; row < 5; ++row)
    for (int k = 0; k <= row; ++k) s.balls[s.count++] = At((k - row / 2.0) * gap, apexZ + row * dz);
}

std::vector<Shot> PoolBreaks(double /*W*/, double L, double boost) {
  std::vector<Shot> v;
  for (int i = 0; i < kVariants; ++i) {
    Shot s;
    s.balls[s.count++] = At(-8.0 + i, -L / 2);  // behind the head string
    Rack15(s, L / 2, 2.0 + 1e-4);
    // At the apex ball, a touch off full for some variants; about 10 m/s off the tip.
    s.stroke = StrokeAt(s.balls[0], 0.05 * (i % 5 - 2), L / 2, 380.0, boost);
    v.push_back(s);
  }
  return v;
}

std::vector<Shot> PositionShots(double W, double L, double boost) {
  std::vector<Shot> v;
  for (int i = 0; i < kVariants; ++i) {
    Shot s;
    s.balls[s.count++] = At(-W / 3 + i * 0.7, -L / 3);
    s.balls[s.count++] = At(0.0, 0.0);
    // Cut angles from full ball to about 40 degrees, at a medium pace.
    const double cut = (i % 8) * 0.1;
    s.stroke = StrokeAt(s.balls[0], 2.0 * std::sin(cut) * (i < 8 ? 1 : -1), 0.0, 45.0 + i, boost);
    v.push_back(s);
  }
  return v;
}

std::vector<Shot> SnookerBreaks(double L, double R, double boost) {
  std::vector<Shot> v;
  const double baulk = -L + 29.0 / R, dRadius = 11.5 / R;
  const double pinkZ = L / 2, blackZ = L - 12.75 / R;
  for (int i = 0; i < kVariants; ++i) {
    Shot s;
    // Cue ball in the D between the brown and the green, breaking thinly off the
    // end red of the back row on its own side (clear of the blue and the pink).
    s.balls[s.count++] = At(dRadius * (0.3 + 0.025 * i), baulk - 2.0);
    Rack15(s, pinkZ + 2.0 + 0.05, 2.0 + 1e-4);
    s.balls[s.count++] = At(-dRadius, baulk);  // yellow
    s.balls[s.count++] = At(dRadius, baulk);   // green
    s.balls[s.count++] = At(0.0, baulk);       // brown
    s.balls[s.count++] = At(0.0, 0.0);         // blue
    s.balls[s.count++] = At(0.0, pinkZ);       // pink
    s.balls[s.count++] = At(0.0, blackZ);      // black
    const BDEBallInit& end = s.balls[15];      // back row, outermost on the +x side
    s.stroke = StrokeAt(s.balls[0], end.location[0] + 1.85, end.location[2], 190.0 + 2.0 * i, boost);
    v.push_back(s);
  }
  return v;
}

// The cue ball alone, sent round the cushions from places across the head
// of the table at angles and paces that give several cushions each.
std::vector<Shot> LoneBalls(double W, double L, double boost) {
  std::vector<Shot> v;
  for (int i = 0; i < kVariants; ++i) {
    Shot s;
    s.balls[s.count++] = At(-W / 2 + i * W / kVariants, -L / 2);
    const double angle = 0.3 + 0.09 * i;
    s.stroke = StrokeAt(s.balls[0], s.balls[0].location[0] + std::sin(angle),
                        s.balls[0].location[2] + std::cos(angle), 120.0 + 15.0 * i, boost);
    v.push_back(s);
  }
  return v;
}

// `balls` balls at random places (not touching) and a random stroke: pace,
// aim, tip offset and cue elevation; the same sixteen every run.
std::vector<Shot> RandomStrokes(int balls, double W, double L, double boost) {
  std::mt19937 random(20261217u + (unsigned)balls);
  auto unit = [&] { return (double)random() / 4294967296.0; };
  std::vector<Shot> v;
  for (int i = 0; i < kVariants; ++i) {
    Shot s;
    while (s.count < balls) {
      const BDEBallInit b = At((2.0 * unit() - 1.0) * (W - 1.5), (2.0 * unit() - 1.0) * (L - 1.5));
      bool clear = true;
      for (int k = 0; k < s.count; ++k)
        clear = clear && std::hypot(b.location[0] - s.balls[k].location[0],
                                    b.location[2] - s.balls[k].location[2]) > 2.05;
      if (clear) s.balls[s.count++] = b;
    }
    const double aim = 2.0 * M_PI * unit();
    s.stroke = StrokeAt(s.balls[0], s.balls[0].location[0] + std::sin(aim),
                        s.balls[0].location[2] + std::cos(aim), 20.0 + 380.0 * unit(), boost);
    s.stroke.english_x = 0.6 * (unit() - 0.5);
    s.stroke.english_y = 0.6 * (unit() - 0.5);
    const double elevation = 0.2 * unit();
    s.stroke.butt_cos = std::cos(elevation);
    s.stroke.butt_sin = std::sin(elevation);
    v.push_back(s);
  }
  return v;
}

enum Kind { LONE, POSITION, POOL_BREAK, SNOOKER_BREAK, RANDOM };

struct CaseDef {
  const char* name;
  const char* table;
  Kind kind;
  int balls;      // random strokes only
  int flags = 0;  // event spec flags
};

constexpr CaseDef kCaseDefs[] = {
    {"lone ball", "HardTimes", LONE, 1},
    // The same strokes with a pocketed ball taken off at the pocket's mouth
    // (the opponent's instant pocketing): what the fall through the pocket costs.
    {"lone ball, without the fall", "HardTimes", LONE, 1, BDE_EV_INSTANT_POCKET},
    {"one-contact shot", "HardTimes", POSITION, 2},
    {"15-ball break", "HardTimes", POOL_BREAK, 16},
    {"22-ball snooker break", "VovaRazova", SNOOKER_BREAK, 22},
    {"random strokes, 1 ball", "HardTimes", RANDOM, 1},
    {"random strokes, 2 balls", "HardTimes", RANDOM, 2},
    {"random strokes, 4 balls", "HardTimes", RANDOM, 4},
    {"random strokes, 8 balls", "HardTimes", RANDOM, 8},
    {"random strokes, 15 balls", "HardTimes", RANDOM, 15},
};
constexpr int kCaseCount = (int)(sizeof kCaseDefs / sizeof kCaseDefs[0]);

Case g_cases[kCaseCount];
const char* g_installed = nullptr;

// Puts case c's table into the engine (when another one is in) and sets every
// slot's event spec record for the ball mask; counts the events of each
// variant once.
void Prepare(int c, int mask) {
  Case& k = g_cases[c];
  const CaseDef& def = kCaseDefs[c];
  k.name = def.name;
  k.table = def.table;
  if (g_installed == nullptr || std::string(g_installed) != def.table) {
    double W = 0, L = 0;
    int type = 0;
    Install(k, &W, &L, &type);
    for (int o = 0; o < kCaseCount; ++o)
      if (std::string(kCaseDefs[o].table) == def.table) {
        Case& other = g_cases[o];
        other.synthetic = k.synthetic;
        const double boost = bde::g_slots[0].stick[bde::ST_BOOST];
        const double R = TableDesign::InchesPerRadius(type);
        switch (kCaseDefs[o].kind) {
          case LONE:
            other.shots = LoneBalls(W, L, boost);
            break;
          case POSITION:
            other.shots = PositionShots(W, L, boost);
            break;
          case POOL_BREAK:
            other.shots = PoolBreaks(W, L, boost);
            break;
          case SNOOKER_BREAK:
            other.shots = SnookerBreaks(L, R, boost);
            break;
          case RANDOM:
            other.shots = RandomStrokes(kCaseDefs[o].balls, W, L, boost);
            break;
        }
      }
    g_installed = def.table;
  }
  for (int slot = 0; slot < BDE_SLOT_COUNT; ++slot) {
    BDEEventSpec spec{mask, def.flags, nullptr, 0.0, 0};
    bde_set_event_spec((uint32_t)slot, &spec);
  }
  long total = 0;
  k.max_events = 0;
  for (const Shot& s : k.shots) {
    bde_gen_first_event(0, s.count, s.balls, &s.stroke);
    while (bde_gen_next_events(0) == BDE_OK) {
    }
    const int n = (int)(bde::g_slots[0].next_free - bde::g_slots[0].events);
    total += n;
    k.max_events = std::max(k.max_events, n);
  }
  k.avg_events = (double)total / (double)k.shots.size();
}

std::string Label(int c, int mask) {
  return std::string(kCaseDefs[c].name) + (mask ? ", tracked" : ", untracked") +
         (g_cases[c].synthetic ? " (synthetic table)" : "");
}

void BM_Shot(benchmark::State& state) {
  const int c = (int)state.range(0);
  const int mask = (int)state.range(1);
  if (state.thread_index() == 0) Prepare(c, mask);
  // Every thread passes the loop's start barrier only after thread 0 set up.
  const uint32_t slot = state.threads() == 1 ? 0u : (uint32_t)(kThreadSlotBase + state.thread_index());
  long events = 0, shots = 0;
  int v = state.thread_index();
  for (auto _ : state) {
    const Shot& s = g_cases[c].shots[(size_t)(v++ % kVariants)];
    bde_gen_first_event(slot, s.count, s.balls, &s.stroke);
    int rc = BDE_OK;
    while (rc == BDE_OK) rc = bde_gen_next_events(slot);
    events += bde::g_slots[slot].next_free - bde::g_slots[slot].events;
    ++shots;
  }
  state.counters["shots/s"] = benchmark::Counter((double)shots, benchmark::Counter::kIsRate);
  state.counters["events/s"] = benchmark::Counter((double)events, benchmark::Counter::kIsRate);
  state.counters["avg events"] = benchmark::Counter(g_cases[c].avg_events, benchmark::Counter::kAvgThreads);
  state.counters["max events"] = benchmark::Counter(g_cases[c].max_events, benchmark::Counter::kAvgThreads);
  state.SetLabel(Label(c, mask));
}

// Collects the runs for the summary printed on the last lines.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct Row {
    std::string label;
    int threads;
    double us_per_shot, shots_per_s, events_per_s, avg_events, max_events;
  };
  std::vector<Row> rows;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      auto get = [&](const char* k) {
        auto it = r.counters.find(k);
        return it == r.counters.end() ? 0.0 : it->second.value;
      };
      const double sps = get("shots/s");
      const Row row{
          r.report_label,    (int)r.threads,   sps > 0 ? 1e6 * r.threads / sps : 0.0, sps, get("events/s"),
          get("avg events"), get("max events")};
      // With repetitions, the best run stands for the engine (others share the machine).
      bool merged = false;
      for (Row& old : rows)
        if (old.label == row.label && old.threads == row.threads) {
          if (row.shots_per_s > old.shots_per_s) old = row;
          merged = true;
        }
      if (!merged) rows.push_back(row);
    }
  }
};

}  // namespace

// Arguments: case (an index into kCaseDefs), ball mask.
BENCHMARK(BM_Shot)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, -1}})
    ->Threads(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shot)
    ->ArgsProduct({{2, 3, 4}, {0, -1}})
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Under callgrind: every kind's sixteen variants played once with the
// instrumentation on, one dump per kind (its description names the kind).
void CountedShots(int rounds) {
  for (int c = 0; c < kCaseCount; ++c)
    for (int mask : {0, -1}) {
      Prepare(c, mask);
      CALLGRIND_ZERO_STATS;
      for (int r = 0; r < rounds; ++r)
        for (const Shot& s : g_cases[c].shots) {
          bde_gen_first_event(0, s.count, s.balls, &s.stroke);
          while (bde_gen_next_events(0) == BDE_OK) {
          }
        }
      const std::string label = Label(c, mask);
      CALLGRIND_DUMP_STATS_AT(label.c_str());
      std::printf("counted|%s|%d|%.3f\n", label.c_str(), rounds * kVariants, g_cases[c].avg_events);
    }
}

// Runs this program under callgrind and prints instructions per shot and
// per event for every kind.
int Instructions(const char* self, int rounds) {
  const std::string out = "/tmp/bench_physics.callgrind." + std::to_string(getpid());
  const std::string listing = out + ".txt";
  const std::string file_arg = "--callgrind-out-file=" + out + ".%p";
  const std::string rounds_arg = "--counted-shots=" + std::to_string(rounds);
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen(listing.c_str(), "w", stdout) == nullptr) _exit(127);
    execlp("valgrind", "valgrind", "--tool=callgrind", "--quiet", file_arg.c_str(), self, rounds_arg.c_str(),
           (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "valgrind --tool=callgrind did not run (is valgrind installed?)\n");
    return 1;
  }
  // The kinds in the order played, with shots and events per shot.
  struct Row {
    std::string label;
    int shots = 0;
    double events = 0, instructions = 0;
  };
  std::vector<Row> rows;
  std::ifstream list(listing);
  for (std::string line; std::getline(list, line);) {
    if (line.rfind("counted|", 0) != 0) continue;
    std::stringstream f(line.substr(8));
    Row r;
    std::string shots, events;
    std::getline(f, r.label, '|');
    std::getline(f, shots, '|');
    std::getline(f, events, '|');
    r.shots = std::atoi(shots.c_str());
    r.events = std::atof(events.c_str());
    rows.push_back(r);
  }
  // Each dump file: "desc: Trigger: Client Request: <label>" and "summary: <Ir>".
  const std::string prefix = std::filesystem::path(out).filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(out).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name == prefix.substr(0, prefix.size() - 1) + ".txt") continue;
    std::ifstream in(entry.path());
    std::string label;
    double ir = -1;
    for (std::string line; std::getline(in, line);) {
      const std::string trigger = "desc: Trigger: Client Request: ";
      if (line.rfind(trigger, 0) == 0) label = line.substr(trigger.size());
      if (line.rfind("summary: ", 0) == 0) ir = std::atof(line.c_str() + 9);
    }
    for (Row& r : rows)
      if (r.label == label && ir >= 0) r.instructions = ir;
    std::filesystem::remove(entry.path());
  }
  std::filesystem::remove(listing);
  std::printf("physics instructions (callgrind; per shot simulated to rest, %d rounds of the %d variants)\n",
              rounds, kVariants);
  std::printf("%-48s %14s %12s %10s\n", "shot", "instr/shot", "instr/event", "avg events");
  for (const Row& r : rows) {
    const double per_shot = r.shots > 0 ? r.instructions / r.shots : 0.0;
    std::printf("%-48s %14.0f %12.0f %10.1f\n", r.label.c_str(), per_shot,
                r.events > 0 ? per_shot / r.events : 0.0, r.events);
  }
  return 0;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--counted-shots=", 0) == 0) {
      CountedShots(std::max(1, std::atoi(a.c_str() + 16)));
      return 0;
    }
    if (a == "--instructions" || a.rfind("--instructions=", 0) == 0)
      return Instructions(argv[0], a.size() > 15 ? std::max(1, std::atoi(a.c_str() + 15)) : 1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nphysics figures (per shot simulated to rest; us/shot is per thread; best of the repetitions)\n");
  std::printf("%-48s %7s %10s %12s %14s %10s %10s\n", "shot", "threads", "us/shot", "shots/s", "events/s",
              "avg events", "max events");
  for (const auto& r : reporter.rows)
    std::printf("%-48s %7d %10.2f %12.0f %14.0f %10.1f %10.0f\n", r.label.c_str(), r.threads, r.us_per_shot,
                r.shots_per_s, r.events_per_s, r.avg_events, r.max_events);
  benchmark::Shutdown();
  return 0;
}
