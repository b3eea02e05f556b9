// One stroke of the mouse gives one speed, however fast the frames come: the
// same motion reaches the raw ring one report at a time as it happens (the
// raw-input thread) or a frame's worth at a time (the window's relative
// motion, read when the event pump runs: SDL stamps its events then, only the
// window system's own events carry the time of the motion), while the frame
// loop runs at 5, 20 and 60 frames a second; the stroke key is held as a
// player holds it, and the frame tick, the key commands, the shot control and
// the stroke fit measure the speed as the program wires them.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/game/GameFrame.h"
#include "app/game/GameShellLink.h"
#include "app/keys/CommandTable.h"
#include "app/keys/Input.h"
#include "app/keys/ViewControlLinkImpl.h"
#include "match/control/Control.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CueLink.h"
#include "match/links/RecorderLink.h"
#include "platform/time/PerformanceCounter.h"
#include "platform/window/rhEventPump.h"
#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewLinkImpl.h"
#include "tests/app/GameFixture.h"
// Last: the X headers it brings define macros (Status, None) that the
// program's headers use as names.
#include <SDL_syswm.h>

void InstallMatchRecorder();

namespace {

int64_t g_nowMicros = 0;
int64_t NowMicros() { return g_nowMicros; }

constexpr uint16_t kStrokeKey = 0x53;  // "Stroke Stick", S

struct Report {
  int64_t time;  // microseconds after the stroke key went down
  int dx, dy;
};

// A player's stroke from a mouse reporting every 2 ms: aiming sideways for
// 400 ms, the stroke key down at 0 and the hand moving at once: back for
// 120 ms, still for 60 ms, then forward at `rate` counts a second until well
// past the ball.
std::vector<Report> Stroke(double rate) {
  std::vector<Report> r;
  for (int64_t t = -400000; t < 0; t += 2000) r.push_back({t, 1, 0});
  int64_t t = 0;
  for (int i = 0; i < 60; ++i) r.push_back({t += 2000, 0, 2});
  t += 60000;
  const int step = 4;
  const int64_t dt = std::llround(step * 1e6 / rate);
  for (int i = 0; i < 160; ++i) r.push_back({t += dt, 0, -step});
  return r;
}

enum class Path { RawThread, WindowMotion };

class StrokeRepeat : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_nowMicros = 1000000;
    platform::SetPerformanceCounterSource(&NowMicros, 1000000);
    app->CreateTimers();
    app->SetRawCapture(true);  // what the shell's filter lets through is not the matter here
    SetGameLink(&gameLink);    // the window procedure queues the game's keys through it
    MakeMatch();
    InputStart();
    InstallMatchRecorder();
    g_Camera = &camera;
    g_Reorient = &reorient;
    g_ViewControl = &views;
    camera.SetViewport(0, 0, 1024, 768);
    InstallLink<CameraLink>(&cameraLink);
    InstallLink<ViewLink>(&viewLink);
    InstallViewControlLink();
  }
  // A new match for each stroke, aiming: the struck shot of the last one is gone.
  void NewMatch() {
    DeleteMatch();
    MakeMatch();
    Players({PLAYER_LOCAL, PLAYER_COMPUTER});
    g_GameSet->m_GameActive = 1;
    g_Control->autoDistance = 0;
    camera.Orbit(0.4, -0.2, 0.0, 0.0, false);
    views.BeginAimMode();
    camera.SetAimFromView();
    g_GameStack->currentState = GS_AIM_2;
    g_Control->mouseMode = MM_AIMING;
    g_Game->h_Stroke.stickDistance = 1.5;
  }
  void TearDown() override {
    rhEventPump::Main().SetRawHook(nullptr, nullptr);
    rhMsg m;
    while (rhEventPump::Main().PeekMessage(&m, true)) {
    }
    InstallLink<RecorderLink>(nullptr);
    InstallLink<AimAidsLink>(nullptr);
    RemoveViewControlLink();
    InstallLink<ViewLink>(nullptr);
    InstallLink<CameraLink>(nullptr);
    g_ViewControl = nullptr;
    g_Reorient = nullptr;
    g_Camera = nullptr;
    InputEnd();
    SetGameLink(nullptr);
    GameFixture::TearDown();
    platform::SetPerformanceCounterSource(nullptr, 0);
  }

  // Plays the stroke with frames every 1/fps seconds; the speed struck, or 0.
  double Play(const std::vector<Report>& motion, double fps, Path path) {
    NewMatch();
    states.clear();
    if (path == Path::WindowMotion) {
      // No raw device (no X display): the shell feeds the ring from the window's motion.
      m_env.Set("DISPLAY", "");
      app->StartMouseThread();
    }
    const int64_t start = g_nowMicros + 1000000;  // the key's time
    // Frame periods in whole milliseconds of 2 (the reports' spacing).
    const int64_t period = std::llround(500.0 / fps) * 2000;
    size_t next = 0;
    std::vector<Report> pending;
    std::vector<SDL_SysWMmsg> windowEvents;
    bool keyDown = false;
    // The key is read by the first frame a third of a period after it.
    const int64_t first = -400000 + period - 1;
    for (int64_t frame = first; frame < 3000000 && !g_Control->strokeReached; frame += period) {
      if (frame >= period / 3 && !keyDown) frame = period / 3;
      for (; next < motion.size() && motion[next].time <= frame; ++next) {
        g_nowMicros = start + motion[next].time;
        if (path == Path::RawThread)
          app->OnRawReport(0, motion[next].dx, motion[next].dy);
        else
          pending.push_back(motion[next]);
      }
      g_nowMicros = start + frame;
      const uint32_t nowMs = uint32_t(g_nowMicros / 1000);
      // The main loop: the window system's events read now, SDL stamping
      // them now, each motion after the X event it was made of.
      windowEvents.assign(pending.size(), SDL_SysWMmsg{});
      for (size_t i = 0; i < pending.size(); ++i) {
        SDL_SysWMmsg& w = windowEvents[i];
        w.subsystem = SDL_SYSWM_X11;
        w.msg.x11.event.type = MotionNotify;
        w.msg.x11.event.xmotion.time = (Time)(777000 + (start + pending[i].time) / 1000);
        SDL_Event x{};
        x.type = SDL_SYSWMEVENT;
        x.syswm.timestamp = nowMs;
        x.syswm.msg = &w;
        rhEventPump::Main().Translate(x, nowMs);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.timestamp = nowMs;
        e.motion.xrel = pending[i].dx;
        e.motion.yrel = pending[i].dy;
        rhEventPump::Main().Translate(e, nowMs);
      }
      pending.clear();
      rhMsg m;
      while (rhEventPump::Main().PeekMessage(&m, true)) {
      }
      if (frame >= period / 3 && !keyDown) {
        Press(kStrokeKey);
        keyDown = true;
      }
      g_GameFrame->Tick(true);
      states += std::to_string(g_GameStack->currentState) + " ";
    }
    Release(kStrokeKey);
    if (path == Path::WindowMotion) app->StopMouseThread();
    g_nowMicros += 1000000;
    return g_Control->strokeReached ? g_Game->h_Stroke.speed : 0.0;
  }

  GameShellLink gameLink;
  std::string states;  // the game states frame by frame, for a failure's message
  Camera camera;
  Reorient reorient;
  ViewControl views;
  CameraLinkImpl cameraLink;
  ViewLinkImpl viewLink;
};

TEST_F(StrokeRepeat, TheSameStrokeGivesTheSameSpeedAtEveryFrameRateOnEitherInputPath) {
  for (double rate : {1500.0, 4000.0}) {
    const std::vector<Report> motion = Stroke(rate);
    // 0.01 x sensitivity 50 x 0.125 x counts a second, below the cue's top speed.
    const double expected = 0.01 * 50 * 0.125 * rate;
    for (Path path : {Path::RawThread, Path::WindowMotion}) {
      for (double fps : {5.0, 20.0, 60.0}) {
        const double speed = Play(motion, fps, path);
        EXPECT_NEAR(speed, expected, expected * 0.05)
            << (path == Path::RawThread ? "raw thread" : "window motion") << ", " << fps << " fps, " << rate
            << " counts/s; states " << states;
      }
    }
  }
}

}  // namespace
