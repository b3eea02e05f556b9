// Frame times on the software rasteriser under a virtual X server (started
// here when no display is set).
//
// The match view: every room with its own table and a full rack (the 15 pool
// balls and the cue ball; the 22 snooker balls on the snooker table), seen
// from the aim view behind the cue ball, drawn and presented at 1024 x 768 and
// at 1280 x 1024, on all cores and held to two (process affinity and
// rasteriser threads, in a process of its own for each): the median and 95th
// percentile frame time and the CPU time of the drawing thread per frame.
// Beside each room's times, the fragment-shader invocations per pixel of its
// frame (the rasteriser's pipeline statistics): how many layers are shaded
// over each other. Then the cost of each part (room, bed, rails, balls, and
// the clear and present of an empty frame) as CPU time with the rasteriser
// working on the drawing thread, where it holds on a busy machine; and each
// pass of the scene in its order: its invocations per pixel and its CPU time
// (the rasteriser finishing each pass on the drawing thread), and at the end
// every room's bed, room, rails, balls, the rest and the whole frame side by
// side, each frame against Hard Times's. A run held to some cores (taskset)
// is held to the first of those.
//
// The front end: the real program's own frame times (the lap from the start
// of a frame to the end of its present, which it logs from debug level 7, set
// through RH_LOG_LEVEL; without laps, the CPU of the program per pointer
// move) over the main menu, the
// quick-play set-up over it, the match with its status display, and the
// in-game menu open over the match, while the pointer moves (each move draws
// a frame), on all cores and on two.
//
// RH_FRAME_ONLY=rooms|parts|passes|frontend runs one section of the four and
// RH_FRAME_ROOM=<room> one room;
// RH_FRAME_CHILD=rooms|parts|passes with RH_FRAME_CORES=n (0: the rasteriser on the
// drawing thread) and RH_FRAME_SIZE=WxH runs one part alone;
// RH_FRAME_PICTURE=<prefix> saves each room's view as
// <prefix>-<room>-<W>x<H>.png and RH_FRAME_COMPARE=<prefix> compares the view
// with such a picture, to hold the pictures before and after a change.
#include <epoxy/gl.h>
#include <sched.h>
#include <signal.h>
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
#include "render/scene/ScenePassHook.h"
#include "render/table/PoolTable.h"
#include "render/table/PoolTableBed.h"
#include "tests/e2e/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

int g_w = 1024, g_h = 768;

// The bench's build tree: the program folder is <build>/game.
std::string BuildDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path().string();
}
std::string GameDir() { return BuildDir() + "/game"; }

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The value below which the fraction q of the sorted values lies.
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, (size_t)(q * (double)(v.size() - 1) + 0.5))];
}

std::string Load() {
  double l[3] = {};
  if (getloadavg(l, 3) != 3) return "load unknown";
  char text[64];
  std::snprintf(text, sizeof text, "load %.1f %.1f %.1f", l[0], l[1], l[2]);
  return text;
}

struct Room {
  const char* room;
  const char* table;
  bool snooker;
};
// RH_FRAME_ROOM=<room> holds the match view to that room.
std::vector<Room> Rooms() {
  std::vector<Room> rooms;
  const char* only = std::getenv("RH_FRAME_ROOM");
  for (int i = 0; i < 8; ++i) {
    if (only && *only && std::strcmp(only, LoadScene::kBuiltInRooms[i]) != 0) continue;
    const bool snooker = std::strcmp(LoadScene::kBuiltInTables[i], "VovaRazova") == 0;
    rooms.push_back({LoadScene::kBuiltInRooms[i], LoadScene::kBuiltInTables[i], snooker});
  }
  return rooms;
}

struct Match {
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  LoadScene* scene = nullptr;
  Game game;
  bool ready = false;
  bool drawScene = true;

  bool Open() {
    window = rhWindow::Create("frame bench", g_w, g_h, true);
    if (!window) return false;
    display = new geDisplayD3D;
    display->SetPresentInterval(0);
    std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", GameDir().c_str());
    if (display->Init(window, g_w, g_h, 32, nullptr) != 0) return false;
    display->m_arkMan->SetBasePath(GameDir().c_str());
    g_Game = &game;
    if (!InstallSceneRenderer(display) || !CreateSceneShaders()) return false;
    RestoreSceneRenderer();
    scene = new LoadScene(GameDir().c_str());
    InstallGameServices({nullptr, scene});
    g_Camera->SetViewport(0, 0, g_w, g_h);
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

  // The room and its table, the balls racked, the camera behind the cue ball.
  bool Load(const Room& r) {
    TableSettings requested;
    requested.SetName(r.table);
    requested.tableChoice = TABLE_CHOICE_CUSTOM;
    if (scene->LoadLocation(r.room, 0, 1, &requested) != 0) return false;
    game.h_GameType = r.snooker ? GT_SNOOKER : GT_EIGHT_BALL_US_BAR;
    game.h_BallCount = r.snooker ? 22 : 16;
    BallColourSet set;
    GameSet::ColourSetFor(game.h_GameType, &set);
    SetSceneBallColours(set);
    for (BallDisplayState& b : g_BallStates) b = {{100, 0, 100}, {1, 0, 0, 0}, 0, 0, BALL_OFF_TABLE, 0};
    const double L = g_TableData.tableLength, W = g_TableData.tableWidth, row = std::sqrt(3.0) + 0.01;
    auto place = [](int ball, double x, double z) {
      g_BallStates[ball] = {{x, 0, z}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 1};
    };
    int ball = r.snooker ? 7 : 1;
    for (int k = 0; k < 5 && ball < game.h_BallCount; ++k)
      for (int j = 0; j <= k && ball < game.h_BallCount; ++j)
        place(ball++, (j - k / 2.0) * 2.02, L / 2 + k * row);
    if (r.snooker) {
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
    const geRect rect{0, 0, g_w, g_h};
    display->SetPerspective(45.0f * 0.017453292f, &rect, 1.0f, 3000.0f);
    return true;
  }

  // mark: told where the clear and the present begin and where the frame ends.
  void Frame(void (*mark)(const char*) = nullptr) {
    gfxDevice* dev = display->GetDevice();
    if (mark) mark("clear");
    // As the program's own frame: the stencil with the depth, one write.
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER | GFXCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    if (drawScene) Draw3DScene();
    dev->EndScene();
    if (mark) mark("present");
    dev->Present(nullptr, nullptr);
    if (mark) mark(nullptr);
  }
};

Match g_match;

// The fragment-shader invocations of what runs meanwhile, from the
// rasteriser's pipeline statistics; 0 where the driver has none.
class FragmentCount {
 public:
  static bool Supported() { return epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"); }
  void Begin() {
    if (!Supported()) return;
    if (!m_query) glGenQueries(1, &m_query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, m_query);
  }
  uint64_t End() {
    if (!m_query) return 0;
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 n = 0;
    glGetQueryObjectui64v(m_query, GL_QUERY_RESULT, &n);
    return n;
  }
  ~FragmentCount() {
    if (m_query) glDeleteQueries(1, &m_query);
  }

 private:
  GLuint m_query = 0;
};

// The invocations per pixel of a frame of the view, the mean of a few.
double FragmentsPerPixel() {
  FragmentCount count;
  uint64_t n = 0;
  constexpr int kFrames = 3;
  for (int i = 0; i < kFrames; ++i) {
    count.Begin();
    g_match.Frame();
    n += count.End();
  }
  return (double)n / kFrames / ((double)g_w * g_h);
}

// RH_FRAME_PICTURE=<prefix> saves the room's view; RH_FRAME_COMPARE=<prefix>
// compares it with one saved so before (the share of pixels with a channel
// off by more than 16 levels, and the largest difference).
void SavePicture(const Room& r) {
  const char* prefix = std::getenv("RH_FRAME_PICTURE");
  const char* compare = std::getenv("RH_FRAME_COMPARE");
  if ((!prefix || !*prefix) && (!compare || !*compare)) return;
  std::vector<uint32_t> px((size_t)g_w * g_h);
  uint32_t w = 0, h = 0;
  if (GFX_FAILED(g_match.display->GetDevice()->GetFrontBufferData(px.data(), (uint32_t)px.size(), &w, &h)))
    return;
  for (uint32_t& p : px) p |= 0xFF000000u;
  std::string name = r.room;
  std::replace(name.begin(), name.end(), ' ', '_');
  const std::string suffix = "-" + name + "-" + std::to_string(g_w) + "x" + std::to_string(g_h) + ".png";
  if (prefix && *prefix) {
    const std::string path = prefix + suffix;
    if (!geSavePNG(path.c_str(), reinterpret_cast<const uint8_t*>(px.data()), (int)w, (int)h))
      std::fprintf(stderr, "frame bench: cannot write %s\n", path.c_str());
  }
  if (compare && *compare) {
    const std::string path = compare + suffix;
    std::vector<uint8_t> file;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buf[65536];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + n);
      std::fclose(f);
    }
    int bw = 0, bh = 0;
    uint8_t* before = file.empty() ? nullptr : geDecodePNG(file.data(), file.size(), &bw, &bh, 0, 6);
    if (!before || bw != (int)w || bh != (int)h) {
      std::printf("%-12s: no picture %s to compare with\n", r.room, path.c_str());
    } else {
      size_t off = 0;
      int largest = 0;
      const uint8_t* now = reinterpret_cast<const uint8_t*>(px.data());
      for (size_t i = 0; i < (size_t)w * h; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs((int)now[i * 4 + c] - (int)before[i * 4 + c]));
        off += d > 16 ? 1 : 0;
        largest = std::max(largest, d);
      }
      std::printf(
          "%-12s %4dx%-4d picture against %s: %.3f%% of pixels off by more than 16 levels, largest %d\n",
          r.room, g_w, g_h, path.c_str(), 100.0 * (double)off / ((double)w * h), largest);
    }
    delete[] before;
  }
}

// Each room's view for two seconds and at least 40 frames.
int RunRooms(int cores) {
  for (const Room& r : Rooms()) {
    if (!g_match.Load(r)) {
      std::printf("%-12s: the room, table or balls could not be loaded (is the program folder built?)\n",
                  r.room);
      return 1;
    }
    for (int i = 0; i < 5; ++i) g_match.Frame();  // warm the caches and the shader variants
    SavePicture(r);
    std::vector<double> wall, cpu, all;
    const double start = Now();
    while ((Now() - start < 2.0 || wall.size() < 40) && wall.size() < 600) {
      const double t0 = Now(), c0 = ClockMs(CLOCK_THREAD_CPUTIME_ID), p0 = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
      g_match.Frame();
      wall.push_back((Now() - t0) * 1e3);
      cpu.push_back(ClockMs(CLOCK_THREAD_CPUTIME_ID) - c0);
      all.push_back(ClockMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
    }
    // On a busy machine the wall-clock figures hold the other programs' share;
    // the CPU figures do not.
    const double median = Quantile(wall, 0.5);
    const double fragments = FragmentsPerPixel();
    std::printf(
        "%-12s %4dx%-4d %d cores: median %5.1f ms (%5.1f frames/s), p95 %5.1f ms; CPU per frame: drawing "
        "thread "
        "%5.1f ms, all threads %5.1f ms; %4.2f fragments a pixel [%s]\n",
        r.room, g_w, g_h, cores, median, 1e3 / median, Quantile(wall, 0.95), Quantile(cpu, 0.5),
        Quantile(all, 0.5), fragments, Load().c_str());
    std::fflush(stdout);
  }
  return 0;
}

// What each part of the view costs, as the CPU time saved by leaving it out;
// the variants take turns and each keeps its fastest fifth, which the other
// programs on the machine disturb least.
int RunParts() {
  for (const Room& r : Rooms()) {
    if (!g_match.Load(r)) return 1;
    for (int i = 0; i < 5; ++i) g_match.Frame();
    LoadScene::Preferences& prefs = g_match.scene->Prefs();
    PoolTable* table = g_match.scene->GetTableMesh();
    PoolTableBed* bed = table ? table->Bed() : nullptr;
    std::vector<BallDisplayState> kept(g_BallStates, g_BallStates + kBallDisplayCount);
    const int32_t background = prefs.background;
    // Variant v leaves out: nothing, the room, the bed, the rails and top, the balls, the whole scene.
    auto setUp = [&](int v) {
      prefs.background = v == 1 ? 0 : background;
      if (bed) bed->m_visible = v != 2;
      if (table) table->m_visible = v != 3;
      for (int i = 0; i < kBallDisplayCount; ++i)
        g_BallStates[i].d_status = v == 4 ? (uint8_t)BALL_OFF_TABLE : kept[i].d_status;
      g_match.drawScene = v != 5;
    };
    // RH_FRAME_ROUNDS=n takes more turns, for a steadier figure on a busy machine.
    constexpr int kVariants = 6, kFrames = 4;
    const char* rounds = std::getenv("RH_FRAME_ROUNDS");
    const int kRounds = rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 5;
    std::vector<double> ms[kVariants];
    for (int k = 0; k < kRounds; ++k)
      for (int v = 0; v < kVariants; ++v) {
        setUp(v);
        g_match.Frame();
        for (int f = 0; f < kFrames; ++f) {
          const double t0 = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
          g_match.Frame();
          ms[v].push_back(ClockMs(CLOCK_PROCESS_CPUTIME_ID) - t0);
        }
      }
    setUp(0);
    double best[kVariants];
    for (int v = 0; v < kVariants; ++v) best[v] = Quantile(ms[v], 0.2);
    std::printf(
        "%-12s %4dx%-4d CPU ms per frame: all %5.1f; room %5.1f, bed %5.1f, rails and top %5.1f, balls "
        "%5.1f, "
        "clear and present %4.1f [%s]\n",
        r.room, g_w, g_h, best[0], best[0] - best[1], best[0] - best[2], best[0] - best[3], best[0] - best[4],
        best[5], Load().c_str());
    std::fflush(stdout);
  }
  return 0;
}

// Each pass of the scene in its order: the fragment-shader invocations per
// pixel it adds and its CPU time with the rasteriser finishing it on the
// drawing thread (the fastest fifth of the frames), then the frame's whole.
struct PassFigures {
  std::string name;
  std::vector<double> ms;
  uint64_t fragments = 0;
};
std::vector<PassFigures> g_passes;
size_t g_pass = 0;
bool g_passOpen = false;
double g_passStart = 0.0;
FragmentCount* g_passCount = nullptr;

void PassBoundary(const char* name) {
  glFinish();
  const double now = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
  if (g_passOpen) {
    PassFigures& p = g_passes[g_pass];
    p.ms.push_back(now - g_passStart);
    p.fragments += g_passCount->End();
    ++g_pass;
    g_passOpen = false;
  }
  if (!name) return;
  if (g_pass == g_passes.size()) g_passes.push_back({name, {}, 0});
  g_passCount->Begin();
  g_passOpen = true;
  g_passStart = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
}

int RunPasses() {
  // Each room's CPU per frame in its four costliest passes and in all.
  struct Summary {
    const char* room;
    double bed, room_, rails, balls, frame;
  };
  std::vector<Summary> summary;
  if (!FragmentCount::Supported())
    std::printf("the rasteriser keeps no pipeline statistics: invocations are not counted\n");
  for (const Room& r : Rooms()) {
    if (!g_match.Load(r)) return 1;
    for (int i = 0; i < 5; ++i) g_match.Frame();
    FragmentCount count;
    g_passCount = &count;
    g_passes.clear();
    SetScenePassHook(PassBoundary);
    const char* rounds = std::getenv("RH_FRAME_ROUNDS");
    const int kFrames = rounds && std::atoi(rounds) > 0 ? 4 * std::atoi(rounds) : 20;
    for (int f = 0; f < kFrames; ++f) {
      g_pass = 0;
      g_match.Frame(PassBoundary);
    }
    SetScenePassHook(nullptr);
    g_passCount = nullptr;
    const double pixels = (double)g_w * g_h;
    double ms = 0.0, fragments = 0.0;
    std::printf("%-12s %4dx%-4d each pass: fragments a pixel, CPU ms [%s]\n", r.room, g_w, g_h,
                Load().c_str());
    Summary line{r.room, 0, 0, 0, 0, 0};
    for (const PassFigures& p : g_passes) {
      const double f = (double)p.fragments / kFrames / pixels, t = Quantile(p.ms, 0.2);
      std::printf("    %-28s %5.2f %6.2f\n", p.name.c_str(), f, t);
      ms += t, fragments += f;
      if (p.name == "bed") line.bed = t;
      if (p.name == "room") line.room_ = t;
      if (p.name == "rails and top") line.rails = t;
      if (p.name == "balls") line.balls = t;
    }
    line.frame = ms;
    summary.push_back(line);
    std::printf("    %-28s %5.2f %6.2f\n", "the frame", fragments, ms);
    std::printf("%-12s %4dx%-4d the frame in one count: %4.2f fragments a pixel\n", r.room, g_w, g_h,
                FragmentsPerPixel());
    std::fflush(stdout);
  }
  // The rooms side by side, each frame against Hard Times's.
  double hardTimes = 0.0;
  for (const Summary& s : summary)
    if (std::strcmp(s.room, "Hard Times") == 0) hardTimes = s.frame;
  std::printf("CPU ms per frame, %dx%d: %-12s %6s %6s %6s %6s %6s %6s  against Hard Times [%s]\n", g_w, g_h,
              "room", "bed", "room", "rails", "balls", "rest", "frame", Load().c_str());
  for (const Summary& s : summary) {
    std::printf("CPU ms per frame, %dx%d: %-12s %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f", g_w, g_h, s.room, s.bed,
                s.room_, s.rails, s.balls, s.frame - s.bed - s.room_ - s.rails - s.balls, s.frame);
    if (hardTimes > 0.0) std::printf("  %4.2f", s.frame / hardTimes);
    std::printf("\n");
  }
  std::fflush(stdout);
  return 0;
}

// ---- the front end, in the real program

// Seconds of CPU the thread has used (utime + stime from its stat).
double ThreadCpuSeconds(pid_t pid, pid_t tid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return 0.0;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  const char* close = read ? std::strrchr(line, ')') : nullptr;
  unsigned long utime = 0, stime = 0;
  if (!close ||
      std::sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
    return 0.0;
  return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// The laps the program logged after the offset, in milliseconds.
std::vector<double> Laps(const std::string& log, size_t from) {
  static const std::string key = "FrameD3DApp::Run - After Render - ";
  std::vector<double> laps;
  for (size_t at = log.find(key, from); at != std::string::npos; at = log.find(key, at + 1))
    laps.push_back(std::atof(log.c_str() + at + key.size()) * 1e3);
  return laps;
}

// CPU seconds of the whole process (all its threads), or 0.
double ProcessCpuSeconds(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return 0.0;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  const char* close = read ? std::strrchr(line, ')') : nullptr;
  unsigned long utime = 0, stime = 0;
  if (!close ||
      std::sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
    return 0.0;
  return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// The pointer moved to and fro for a few seconds over what is on screen; the
// frames drawn meanwhile are reported under the name. The program logs its
// lap from debug level 7, which no command line option reaches (RH_LOG_LEVEL
// raises it); without laps, the CPU the process used per move (40 ms apart)
// is printed: a frame's cost where only the moves draw, more where the screen
// also draws by itself. The main thread's CPU per frame holds the logging of
// the input at that level.
void MeasureScreen(e2e::ProgramRun& run, const char* name, const std::string& cores) {
  run.WaitForLog("never logged", 2);
  const size_t from = run.Log().size();
  const double cpu0 = ThreadCpuSeconds(run.Pid(), run.Pid()), all0 = ProcessCpuSeconds(run.Pid());
  constexpr int kMoves = 60;
  for (int i = 0; i < kMoves; ++i) run.MoveBy(i % 20 < 10 ? 6 : -6, i % 40 < 20 ? 2 : -2, 40);
  const std::vector<double> laps = Laps(run.Log(), from);
  const double cpu = ThreadCpuSeconds(run.Pid(), run.Pid()) - cpu0;
  if (laps.size() < 5) {
    const double all = ProcessCpuSeconds(run.Pid()) - all0;
    std::printf(
        "%-28s %s: no laps logged; CPU per pointer move (40 ms apart): main thread %5.1f ms, all threads "
        "%5.1f ms [%s]\n",
        name, cores.c_str(), cpu * 1e3 / kMoves, all * 1e3 / kMoves, Load().c_str());
    std::fflush(stdout);
    return;
  }
  const double median = Quantile(laps, 0.5);
  std::printf(
      "%-28s %s: median %5.1f ms, p95 %5.1f ms, CPU of the main thread %5.1f ms/frame (%zu frames) [%s]\n",
      name, cores.c_str(), median, Quantile(laps, 0.95), cpu * 1e3 / (double)laps.size(), laps.size(),
      Load().c_str());
  std::fflush(stdout);
}

void RunFrontEnd(const std::string& cores) {
  setenv("RH_BINARY_DIR", BuildDir().c_str(), 0);
  setenv("RH_LOG_LEVEL", "7", 1);  // the laps
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) {
    std::printf("front end: %s\n", why.c_str());
    return;
  }
  // A first start tunes the graphics and asks for the mouse calibration
  // (answered as a player does it); the frames are timed in the start after it.
  size_t at = std::string::npos;
  if (!run.Start({"-debug5"}) ||
      (at = run.WaitForLog("OpenMainMenu - main menu open", 600)) == std::string::npos || !run.FindWindow()) {
    std::printf("front end: the main menu did not open\n");
    return;
  }
  // The dialogs are laid out on 1,024 x 768 from the window's top left.
  double sx = 1024.0 / run.WindowWidth(), sy = 768.0 / run.WindowHeight();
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
  }
  run.Signal(SIGTERM);
  run.Wait(60);
  const size_t second = run.Log().size();
  if (!run.Start({"-debug5"}) ||
      (at = run.WaitForLog("OpenMainMenu - main menu open", 300, second)) == std::string::npos ||
      !run.FindWindow()) {
    std::printf("front end: the main menu did not open on the second start\n");
    try {
      const std::string log = run.Log();
      std::printf("%s\n", log.substr(log.size() > 3000 ? log.size() - 3000 : 0).c_str());
    } catch (...) {
    }
    return;
  }
  sx = 1024.0 / run.WindowWidth(), sy = 768.0 / run.WindowHeight();
  run.MoveTo(0.9 * sx, 0.9 * sy);
  MeasureScreen(run, "main menu", cores);
  const size_t offerFrom = run.Log().size();
  run.Click(0.5 * sx, (0.2025 + 0.0677 * 0.5) * sy);
  e2e::PassTrainingOffer(run, offerFrom, sx, sy);
  run.MoveTo(0.9 * sx, 0.5 * sy);
  MeasureScreen(run, "quick-play set-up over it", cores);
  const size_t before = run.Log().size();
  run.Click((51296 + 59552) / 2 / 65536.0 * sx, (58496 + 62506) / 2 / 65536.0 * sy);
  if (run.WaitForLog("GameProc::NewGame - game type", 120, before) == std::string::npos) {
    std::printf("front end: the quick game did not start\n");
  } else {
    run.WaitForLog("never logged", 5);
    run.MoveTo(0.5, 0.5);
    MeasureScreen(run, "match with its status display", cores);
    run.Key("Escape");
    MeasureScreen(run, "in-game menu open", cores);
  }
  run.Signal(SIGTERM);
  run.Wait(60);
}

// Holds the process to the first n of the processors it was given (a run
// held to some cores by its caller stays on them).
void PinToCores(int n) {
  cpu_set_t given, set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(given), &given) != 0) return;
  for (int i = 0, kept = 0; i < CPU_SETSIZE && kept < n; ++i)
    if (CPU_ISSET(i, &given)) CPU_SET(i, &set), ++kept;
  sched_setaffinity(0, sizeof(set), &set);
}

// Runs this bench again in a process of its own (the rasteriser reads its
// thread count when it starts) and passes on what it prints.
void RunChild(const char* argv0, const std::string& what, int cores, int w, int h) {
  const std::string cmd = "RH_FRAME_CHILD=" + what + " RH_FRAME_CORES=" + std::to_string(cores) +
                          " RH_FRAME_SIZE=" + std::to_string(w) + "x" + std::to_string(h) + " '" + argv0 +
                          "' 2>/dev/null";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) std::fputs(line, stdout);
    std::fflush(stdout);
    pclose(p);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("RH_UNDER_XVFB")) {
    setenv("RH_UNDER_XVFB", "1", 1);
    std::string cmd = "xvfb-run -a -s '-screen 0 1600x1200x24'";
    for (int i = 0; i < argc; ++i) cmd += std::string(" '") + argv[i] + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The processors this run may use (all of them, or those its caller held it to).
  cpu_set_t given;
  const int all = sched_getaffinity(0, sizeof(given), &given) == 0 ? CPU_COUNT(&given)
                                                                   : (int)std::thread::hardware_concurrency();
  const char* child = std::getenv("RH_FRAME_CHILD");
  if (child) {
    const char* held = std::getenv("RH_FRAME_CORES");
    const int cores = held ? std::atoi(held) : all;
    if (cores > 0) PinToCores(cores);
    // 0: the rasteriser works on the drawing thread, so CPU time is the whole cost of a frame.
    setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 1);
    if (const char* size = std::getenv("RH_FRAME_SIZE")) std::sscanf(size, "%dx%d", &g_w, &g_h);
    if (!g_match.Open()) {
      std::printf("frame bench: no display or no shaders\n");
      return 1;
    }
    const int status = std::strcmp(child, "parts") == 0    ? RunParts()
                       : std::strcmp(child, "passes") == 0 ? RunPasses()
                                                           : RunRooms(cores);
    g_match.Close();
    return status;
  }
  // RH_FRAME_ONLY=rooms|parts|passes|frontend runs one section alone.
  const char* only = std::getenv("RH_FRAME_ONLY");
  auto wanted = [&](const char* section) { return !only || std::strcmp(only, section) == 0; };
  if (wanted("rooms")) {
    std::printf("== the match view, every room with its table and a full rack (%d cores for this run)\n",
                all);
    for (const int cores : {all, 2})
      for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 1024}})
        RunChild(argv[0], "rooms", cores, w, h);
  }
  if (wanted("parts")) {
    std::printf("== what each part costs, the rasteriser on the drawing thread\n");
    RunChild(argv[0], "parts", 0, 1024, 768);
  }
  if (wanted("passes")) {
    std::printf("== each pass of the scene, the rasteriser on the drawing thread\n");
    RunChild(argv[0], "passes", 0, 1024, 768);
  }
  if (wanted("frontend")) {
    std::printf("== the front end in the running program (1024 x 768)\n");
    RunFrontEnd(std::to_string(all) + " cores");
    cpu_set_t saved;
    sched_getaffinity(0, sizeof(saved), &saved);
    PinToCores(2);
    setenv("LP_NUM_THREADS", "2", 1);
    RunFrontEnd("2 cores");
    sched_setaffinity(0, sizeof(saved), &saved);
    unsetenv("LP_NUM_THREADS");
  }
  return 0;
}
