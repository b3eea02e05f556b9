// A lesson video playing in the game window: the frame's render time and
// the pictures that reach the screen late (more than a 24 fps picture's time
// after decoding, or never), at 1024 x 768 under the movie bar, with the
// process held to 8 and to 2 cores. The frame, its display and the movie
// link are the program's own; the sound device is a thread that mixes every
// 10 ms. Run under a display (xvfb-run): it plays its build tree's generated
// "movie/lesson/rh4_101_Complete.mp4". The last lines print the
// figures; the target is under 1 late picture in 100 on 2 cores. A second
// figure is the stop latency: how long the movie player's Stop (the bar's
// Stop, a lesson's next video, Try Shot, Close) keeps the main thread from
// its next frame, a second into playback; the target is under 50 ms on 2
// cores.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/FrameD3DApp.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/strings/geStrings.h"
#include "media/player/rhAudioOutput.h"
#include "media/player/rhVideoOutputD3D.h"
#include "platform/sound/SoundMixer.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhMessages.h"
#include "platform/window/rhWindow.h"
#include "program/ProgramLinks.h"
#include "tests/support/TestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "video/movie/MovieFrame.h"
#include "video/movie/MoviePlayer.h"

namespace {

constexpr int kW = 1024, kH = 768;

struct Affinity {
  explicit Affinity(int cores) {
    sched_getaffinity(0, sizeof saved, &saved);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = 0; c < cores; ++c) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  ~Affinity() { sched_setaffinity(0, sizeof saved, &saved); }
  cpu_set_t saved;
};

void BM_LessonInTheGameWindow(benchmark::State& state) {
  const int cores = int(state.range(0));
  Affinity hold(cores);
  // The build tree's program folder: the bench's own tree (it sits in
  // <tree>/bench/), else RH_BINARY_DIR's or the working folder's.
  std::error_code ec;
  std::filesystem::path game =
      std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "game";
  if (ec || !std::filesystem::exists(game / "movie/lesson/rh4_101_Complete.mp4"))
    game = std::filesystem::path(rhtest::BinaryDir()) / "game";
  if (!std::filesystem::exists(game / "movie/lesson/rh4_101_Complete.mp4")) {
    state.SkipWithError("no generated lesson video (build rh_content)");
    return;
  }
  rhWindow* window = rhWindow::Create("movie bench", kW, kH, false);
  if (!window) {
    state.SkipWithError("no window (is DISPLAY set?)");
    return;
  }
  auto* frame = new FrameD3DApp;
  GE_strcpy_s(frame->m_baseFolder, sizeof(frame->m_baseFolder), game.string().c_str());
  if (frame->geDisplayD3D::Init(window, kW, kH, 32, nullptr) != 0) {
    state.SkipWithError("no display");
    delete frame;
    delete window;
    return;
  }
  frame->SetScreenProjection(kW, kH, 1.0f, 1.0f, 1.0f);
  rhEventPump::Main().SetMainWindow(window);
  g_UserPrefs = new UserPrefs;
  uiDlgMan man(nullptr);
  g_DlgMan = &man;
  platform::SoundMixer mixer;
  rhBaseAudioOutput::SetMixer(&mixer);
  InstallProgramLinks();
  // The sound device: 10 ms of the mix every 10 ms.
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<int16_t> out(size_t(platform::SoundMixer::kMixRate / 100) * 2);
    auto next = std::chrono::steady_clock::now();
    while (!stop) {
      mixer.Mix(out.data(), platform::SoundMixer::kMixRate / 100);
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
  });
  std::vector<double> frames, stops;
  rhPictureStats stats;
  uiInputEvent e;
  for (auto _ : state) {
    frames.clear();
    if (!frame->PlayMovie("rh4_101_Complete.mp4", 1)) {
      state.SkipWithError("the lesson does not play");
      break;
    }
    // The main loop's share each pass: messages, dialogs, one render, at
    // most 60 passes a second.
    bool ended = false;
    for (int pass = 0; pass < 60 * 20 && !ended; ++pass) {
      const auto start = std::chrono::steady_clock::now();
      rhMsg m;
      while (rhEventPump::Main().PeekMessage(&m, true))
        if (m.message == WM_USER_MOVIE_EVENT) frame->WndProc(m), ended = true;
      man.Tick(&e);
      frame->Render();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frames.push_back(ms);
      if (MovieFrame::Player() && MovieFrame::Player()->GetOutput())
        stats = MovieFrame::Player()->GetOutput()->PictureStats();
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    frame->StopMovie();
    // Stop latency: a second into playback, one Stop on the main thread.
    for (int round = 0; round < 5; ++round) {
      if (!frame->PlayMovie("rh4_101_Complete.mp4", 1)) break;
      for (int pass = 0; pass < 60; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        rhMsg m;
        while (rhEventPump::Main().PeekMessage(&m, true)) {
        }
        man.Tick(&e);
        frame->Render();
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
      }
      const auto before = std::chrono::steady_clock::now();
      if (MovieFrame::Player()) MovieFrame::Player()->Stop();
      stops.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
      frame->StopMovie();
    }
  }
  stop = true;
  device.join();
  if (!frames.empty()) {
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames) sum += f;
    const double mean = sum / double(frames.size()), p95 = frames[frames.size() * 95 / 100];
    state.counters["frame_ms"] = mean;
    state.counters["frame_p95_ms"] = p95;
    state.counters["late_per_100"] = stats.released ? 100.0 * stats.late / stats.released : 0.0;
    std::printf(
        "movie in the game window, 1024 x 768 under the bar (%d cores): frame %.1f ms mean, %.1f ms at 95%%; "
        "%d pictures, %d shown, %d replaced unseen, %d late (%.2f in 100)\n",
        cores, mean, p95, stats.released, stats.shown, stats.replaced, stats.late,
        stats.released ? 100.0 * stats.late / stats.released : 0.0);
  }
  if (!stops.empty()) {
    double sum = 0, worst = 0;
    for (double t : stops) sum += t, worst = std::max(worst, t);
    state.counters["stop_ms"] = sum / double(stops.size());
    state.counters["stop_max_ms"] = worst;
    std::printf("movie stop latency (%d cores): %.1f ms mean, %.1f ms at most over %zu stops\n", cores,
                sum / double(stops.size()), worst, stops.size());
  }
  RemoveProgramLinks();
  man.PopAll(true);
  man.Tick(&e);
  g_DlgMan = nullptr;
  rhBaseAudioOutput::SetMixer(nullptr);
  delete g_UserPrefs;
  g_UserPrefs = nullptr;
  if (g_FrmApp == frame) g_FrmApp = nullptr;
  frame->geDisplayD3D::Term();
  delete frame;
  delete window;
}
BENCHMARK(BM_LessonInTheGameWindow)
    ->Arg(8)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
