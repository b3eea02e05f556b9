// Frames per second of a match view: a room, its table and a full rack (the 15
// pool balls and the cue ball; also the 22 snooker balls on a snooker table),
// seen from the aim view behind the cue ball, drawn and presented at 1024 x 768
// on the software rasteriser under a virtual X server (started here when no
// display is set). The run on all cores is followed by one held to two cores
// (process affinity and rasteriser threads); the last lines print both.
// RH_FRAME_CORES=n runs on n cores alone; 0 draws on the calling thread, where
// the CPU time per frame measures the work on a busy machine.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/image/gePNG.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/SceneServices.h"
#include "render/camera/Camera.h"
#include "render/scene/Scene.h"
#include "render/table/PoolTable.h"
#include "render/table/PoolTableBed.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1024, kH = 768;

// The program folder of the build tree the bench belongs to (<build>/game).
std::string GameDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path().parent_path() / "game").string();
}

struct Match {
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  LoadScene* scene = nullptr;
  Game game;
  bool ready = false;

  bool Open() {
    window = rhWindow::Create("frame bench", kW, kH, true);
    if (!window) return false;
    display = new geDisplayD3D;
    display->SetPresentInterval(0);
    std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", GameDir().c_str());
    if (display->Init(window, kW, kH, 32, nullptr) != 0) return false;
    display->m_arkMan->SetBasePath(GameDir().c_str());
    g_Game = &game;
    if (!InstallSceneRenderer(display) || !CreateSceneShaders()) return false;
    RestoreSceneRenderer();
    scene = new LoadScene(GameDir().c_str());
    InstallGameServices({nullptr, scene});
    g_Camera->SetViewport(0, 0, kW, kH);
    g_Camera->SetFOV(45.0f);
    return ready = true;
  }
  void Close() {
    InvalidateSceneRenderer();
    RemoveGameServices();
    delete scene;
    RemoveSceneRenderer();
    g_Game = nullptr;
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }

  // The room and table, the balls racked, the camera behind the cue ball.
  bool Load(const char* room, const char* table, bool snooker) {
    TableSettings requested;
    if (table) {
      requested.SetName(table);
      requested.tableChoice = TABLE_CHOICE_CUSTOM;
    }
    if (scene->LoadLocation(room, 0, 1, &requested) != 0) return false;
    game.h_GameType = snooker ? GT_SNOOKER : GT_EIGHT_BALL_US_BAR;
    game.h_BallCount = snooker ? 22 : 16;
    BallColourSet set;
    GameSet::ColourSetFor(game.h_GameType, &set);
    SetSceneBallColours(set);
    for (BallDisplayState& b : g_BallStates) b = {{100, 0, 100}, {1, 0, 0, 0}, 0, 0, BALL_OFF_TABLE, 0};
    const double L = g_TableData.tableLength, W = g_TableData.tableWidth, row = std::sqrt(3.0) + 0.01;
    auto place = [](int ball, double x, double z) {
      g_BallStates[ball] = {{x, 0, z}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 1};
    };
    int ball = snooker ? 7 : 1;
    for (int r = 0; r < 5 && ball < game.h_BallCount; ++r)
      for (int k = 0; k <= r && ball < game.h_BallCount; ++k)
        place(ball++, (k - r / 2.0) * 2.02, L / 2 + r * row);
    if (snooker) {
      const double baulk = -L + 29.0 / g_TableData.inchesPerRadius, d = 11.5 / g_TableData.inchesPerRadius;
      place(1, -d, baulk), place(2, d, baulk), place(3, 0, baulk), place(4, 0, 0), place(5, 0, L / 2 - 2.2);
      place(6, 0, L - 12.75 / g_TableData.inchesPerRadius);
    }
    place(0, W * 0.2, -L / 2 - 4.0);
    CameraView v = Camera::DefaultView();
    v.eye[0] = g_BallStates[0].d_loc[0], v.eye[1] = 0.0, v.eye[2] = g_BallStates[0].d_loc[2];
    const double pitch = 0.3;
    v.orient[0] = std::cos(pitch / 2), v.orient[1] = std::sin(pitch / 2), v.orient[2] = v.orient[3] = 0.0;
    v.distance = 30.0;
    v.centerX = 0.5, v.centerY = 0.6;
    g_Camera->SetView(v);
    const geRect rect{0, 0, kW, kH};
    display->SetPerspective(45.0f * 0.017453292f, &rect, 1.0f, 3000.0f);
    return true;
  }

  void Frame() {
    gfxDevice* dev = display->GetDevice();
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    Draw3DScene();
    dev->EndScene();
    dev->Present(nullptr, nullptr);
  }
};

Match g_match;
double g_frames = 0, g_seconds = 0;

// RH_FRAME_PICTURE=<prefix> saves the view drawn as <prefix>-pool.png and
// <prefix>-snooker.png, to compare the picture before and after a change.
void SavePicture(const char* view) {
  const char* prefix = std::getenv("RH_FRAME_PICTURE");
  if (!prefix || !*prefix) return;
  std::vector<uint32_t> px((size_t)kW * kH);
  uint32_t w = 0, h = 0;
  if (GFX_FAILED(g_match.display->GetDevice()->GetFrontBufferData(px.data(), (uint32_t)px.size(), &w, &h)))
    return;
  const std::string path = std::string(prefix) + "-" + view + ".png";
  if (!geSavePNG(path.c_str(), reinterpret_cast<const uint8_t*>(px.data()), (int)w, (int)h))
    std::fprintf(stderr, "frame bench: cannot write %s\n", path.c_str());
}

void DrawMatchView(benchmark::State& state, const char* room, const char* table, bool snooker) {
  if (!g_match.ready || !g_match.Load(room, table, snooker)) {
    state.SkipWithError("the room, table or balls could not be loaded (is the program folder built?)");
    return;
  }
  for (int i = 0; i < 5; ++i) g_match.Frame();  // warm the caches and the shader variants
  SavePicture(snooker ? "snooker" : "pool");
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    g_match.Frame();
    const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(dt);
    if (!snooker) g_frames += 1, g_seconds += dt;
  }
  state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// RH_FRAME_PARTS=1: what each part of the pool view costs, as the frame time
// saved by leaving it out. CPU time of the process, so it holds on a busy
// machine when the rasteriser draws on this thread (RH_FRAME_CORES=0); the
// variants take turns and each keeps its fastest fifth, which the other
// programs on the machine disturb least.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void PrintParts() {
  if (!std::getenv("RH_FRAME_PARTS") || !g_match.ready || !g_match.Load("Hard Times", nullptr, false)) return;
  for (int i = 0; i < 5; ++i) g_match.Frame();
  LoadScene::Preferences& prefs = g_match.scene->Prefs();
  PoolTable* table = g_match.scene->GetTableMesh();
  PoolTableBed* bed = table ? table->Bed() : nullptr;
  std::vector<BallDisplayState> kept(g_BallStates, g_BallStates + 16);
  const uint8_t bedShadow = bed ? bed->m_occlusionMap : 0;
  // Variant v leaves out: nothing, the room, the bed, the rails and top, the
  // balls, all of them, the bed's shadow map.
  auto setUp = [&](int v) {
    prefs.background = v == 1 || v == 5 ? 0 : 1;
    if (bed) bed->m_visible = !(v == 2 || v == 5);
    if (bed) bed->m_occlusionMap = v == 6 ? 0 : bedShadow;
    if (table) table->m_visible = !(v == 3 || v == 5);
    for (int i = 0; i < 16; ++i)
      g_BallStates[i].d_status = v == 4 || v == 5 ? (uint8_t)BALL_OFF_TABLE : kept[i].d_status;
  };
  constexpr int kVariants = 7, kRounds = 10, kFrames = 6;
  std::vector<double> ms[kVariants];
  for (int r = 0; r < kRounds; ++r)
    for (int v = 0; v < kVariants; ++v) {
      setUp(v);
      g_match.Frame();
      for (int f = 0; f < kFrames; ++f) {
        const double t0 = CpuMs();
        g_match.Frame();
        ms[v].push_back(CpuMs() - t0);
      }
    }
  setUp(0);
  double best[kVariants];
  for (int v = 0; v < kVariants; ++v) {
    std::sort(ms[v].begin(), ms[v].end());
    best[v] = ms[v][ms[v].size() / 5];
  }
  std::printf(
      "pool view, CPU ms per frame: all %.1f; room %.1f, bed %.1f (its shadow map %.1f), rails and top %.1f, "
      "balls %.1f, rest %.1f\n",
      best[0], best[0] - best[1], best[0] - best[2], best[0] - best[6], best[0] - best[3], best[0] - best[4],
      best[5]);
}

void PoolRack(benchmark::State& state) { DrawMatchView(state, "Hard Times", nullptr, false); }
void SnookerSet(benchmark::State& state) { DrawMatchView(state, "Loch Lomond", "VovaRazova", true); }
BENCHMARK(PoolRack)->UseManualTime()->MinTime(8.0)->Unit(benchmark::kMillisecond);
BENCHMARK(SnookerSet)->UseManualTime()->MinTime(4.0)->Unit(benchmark::kMillisecond);

// Holds the process to the first n processors.
void PinToCores(int n) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int i = 0; i < n; ++i) CPU_SET(i, &set);
  sched_setaffinity(0, sizeof(set), &set);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("RH_UNDER_XVFB")) {
    setenv("RH_UNDER_XVFB", "1", 1);
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x1024x24'";
    for (int i = 0; i < argc; ++i) cmd += std::string(" '") + argv[i] + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* held = std::getenv("RH_FRAME_CORES");
  const int cores = held ? std::atoi(held) : (int)std::thread::hardware_concurrency();
  if (held && cores > 0) {
    PinToCores(cores);
    setenv("LP_NUM_THREADS", held, 1);
  } else if (held) {
    // 0: the rasteriser works on the drawing thread, so the CPU column is the
    // whole cost of a frame, whatever else the machine is running.
    setenv("LP_NUM_THREADS", "0", 1);
  }
  benchmark::Initialize(&argc, argv);
  if (!g_match.Open()) std::fprintf(stderr, "frame bench: no display or no shaders\n");
  benchmark::RunSpecifiedBenchmarks();
  PrintParts();
  g_match.Close();
  benchmark::Shutdown();
  const double fps = g_seconds > 0 ? g_frames / g_seconds : 0.0;
  if (held) {
    std::printf("frames/s on %d cores: %.1f\n", cores, fps);
    return 0;
  }
  // The same run held to two cores, in a process of its own (the rasteriser
  // reads its thread count when it starts).
  std::string cmd = std::string("RH_FRAME_CORES=2 '") + argv[0] + "' --benchmark_filter=PoolRack 2>/dev/null";
  double two = 0.0;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
      if (std::sscanf(line, "frames/s on 2 cores: %lf", &two) != 1) std::fputs(line, stdout);
    }
    pclose(p);
  }
  std::printf("frames/s on %d cores: %.1f\n", cores, fps);
  std::printf("frames/s on 2 cores: %.1f\n", two);
  return 0;
}
