// The cue clearance on real table faces, as the scene loader builds them from
// the table mesh of a room ("Hard Times", "Pub World"): the same search-like
// load as the synthetic bench (a full rack, the cue ball frozen on the foot
// rail, a fan of aims mostly over it), with a 58-inch cue's dimensions. The
// room is loaded on a hidden window once per room; without a display or the
// built content the benchmark reports itself skipped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueStick.h"
#include "match/game/Game.h"
#include "physics/table/TableData.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/SpecMesh.h"

namespace fs = std::filesystem;

namespace {

const char* const kRooms[] = {"Hard Times", "Pub World"};

// The program folder of the build tree the bench belongs to (<build>/game).
std::string GameDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path().parent_path() / "game").string();
}

struct RealTable {
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  LoadScene* scene = nullptr;
  Game game;
  CueStick stick;
  double balls[2 * 16] = {};
  int loaded = -1;
  bool failed = false;

  bool Open() {
    if (display) return true;
    if (failed) return false;
    failed = true;
    const std::string dir = GameDir();
    if (!fs::is_directory(dir + "/art/rooms")) return false;
    window = rhWindow::Create("cue clearance bench", 320, 240, true);
    if (!window) return false;
    display = new geDisplayD3D;
    std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", dir.c_str());
    if (display->Init(window, 320, 240, 32, nullptr) != 0) return false;
    display->m_arkMan->SetBasePath(dir.c_str());
    if (!LMMesh::CreateShaders(display) || !BumpMesh::CreateShaders(display) ||
        !SpecMesh::CreateShaders(display))
      return false;
    g_Game = &game;
    game.h_BallCount = 16;
    scene = new LoadScene(dir.c_str());
    scene->SetDisplay(display);
    InstallGameServices({nullptr, scene});
    stick.buttLength = stick.shaftLength = 25.8f;
    stick.buttRadius = 0.55f;
    stick.tipHalfWidth = 0.23f;
    stick.tipRadius = 0.3f;
    failed = false;
    return true;
  }
  // The room's table and its faces; the cue ball one radius off the foot rail, the rack behind it.
  bool Load(int room) {
    if (!Open()) return false;
    if (loaded == room) return true;
    TableSettings requested;
    if (scene->LoadLocation(kRooms[room], 0, 1, &requested) != 0 || CueIntersect::FaceCount() == 0)
      return false;
    loaded = room;
    const double L = g_TableData.tableLength;
    balls[0] = 5.0, balls[1] = L - 1.0;
    int k = 1;
    for (int row = 0; row < 5; ++row)
      for (int i = 0; i <= row; ++i, ++k) {
        balls[2 * k] = (double(i) - row / 2.0) * 2.0;
        balls[2 * k + 1] = L - 12.0 - row * std::sqrt(3.0);
      }
    return true;
  }
  ~RealTable() {
    if (scene) {
      RemoveGameServices();
      delete scene;
    }
    SpecMesh::ReleaseShaders();
    BumpMesh::ReleaseShaders();
    LMMesh::ReleaseShaders();
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
    g_Game = nullptr;
  }
};

RealTable& Shared() {
  static RealTable t;
  return t;
}

void BM_AdjustButtAngleRealTable(benchmark::State& state) {
  RealTable& t = Shared();
  const int room = (int)state.range(0);
  if (state.threads() == 1 && !t.Load(room)) {
    state.SkipWithError("no display, no content or the room did not load");
    return;
  }
  if (t.loaded != room) {
    state.SkipWithError("the room's single-threaded run did not load it");
    return;
  }
  state.SetLabel(std::string(kRooms[room]) + ", " + std::to_string(CueIntersect::FaceCount()) + " faces");
  CueIntersect clearance;  // this thread's own object
  clearance.SetStick(&t.stick);
  int aim = 0, raised = 0;
  for (auto _ : state) {
    const double a = -1.4 + 2.8 * double(aim++ % 64) / 63.0;  // towards the butt: mostly over the foot rail
    double record[5] = {0.0, std::sin(a), std::cos(a), 0.1, -0.2};
    clearance.AdjustButtAngle(record, 0.0, t.balls, false);
    raised += record[0] > 0.0;
    benchmark::DoNotOptimize(record);
  }
  state.counters["raised"] = benchmark::Counter(raised, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}
// Each room is loaded by its single-threaded run on the main thread (the GL
// context's); the four-thread run after it reads the loaded faces.
BENCHMARK(BM_AdjustButtAngleRealTable)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustButtAngleRealTable)->Arg(0)->Threads(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustButtAngleRealTable)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustButtAngleRealTable)->Arg(1)->Threads(4)->Unit(benchmark::kMicrosecond);

}  // namespace
