#pragma once
// Shared set-up of the placement, computer-turn, query and aim tests: the real
// tables, a match record with its ball states, link fakes that record what the
// shot control asked of them, a driven game clock and whole shots simulated on
// row 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/geFrameTimers.h"
#include "engine/time/geGameClock.h"
#include "engine/time/geTimer.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/CameraLink.h"
#include "match/links/ChatLink.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/ShellLink.h"
#include "match/links/ViewLink.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "platform/time/PerformanceCounter.h"
#include "tests/support/TestSupport.h"

namespace ctltest {

// Makes a measured table of content/tables the current one, physics included.
inline void LoadTable(const char* name) {
  TableMeasurements m;
  std::string error;
  ASSERT_TRUE(
      m.Parse(rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/" + name + ".txt"), &error))
      << error;
  TableDesc desc{};
  std::snprintf(desc.name, sizeof(desc.name), "%s", name);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v)
    ASSERT_TRUE(TableDesign::Derive(m, v, &desc.physics[v], &error)) << error;
  SetCurrentTableSettings(GetPhysicalDefaults());
  g_TableData.ComputeNewTable(desc, 1);
}

inline void ClearBalls() {
  for (BallDisplayState& b : g_BallStates) {
    b = BallDisplayState{};
    b.d_orient[0] = 1.0;
  }
}

inline void PlaceBall(int ball, double x, double z) {
  BallDisplayState& b = g_BallStates[ball];
  b.d_loc[0] = x;
  b.d_loc[1] = 0.0;
  b.d_loc[2] = z;
  b.d_orient[0] = 1.0;
  b.d_status = BALL_AT_REST;
}

// Preferences as the test sets them; the shell's defaults otherwise.
class FakeShell : public ShellLink {
 public:
  int GetPref(int slot, bool fromCopy) override {
    for (const auto& p : prefs)
      if (p.first == slot) return p.second;
    return ShellLink::GetPref(slot, fromCopy);
  }
  void MarkFrameChanged() override { ++frameChanges; }
  void Set(int slot, int value) {
    for (auto& p : prefs)
      if (p.first == slot) {
        p.second = value;
        return;
      }
    prefs.push_back({slot, value});
  }
  std::vector<std::pair<int, int>> prefs;
  int frameChanges = 0;
};

// A camera whose transitions take `steps` frames and whose eye is the view's.
class FakeCamera : public CameraLink {
 public:
  bool ReorientStart(const CameraView& target, double) override {
    pending = target;
    left = steps;
    ++starts;
    if (left == 0) view = target;
    return left == 0;
  }
  bool ReorientStep() override {
    if (left > 0 && --left == 0) view = pending;
    return left == 0;
  }
  void MoveEye(const double p[3]) override {
    for (int i = 0; i < 3; ++i) view.eye[i] = p[i];
  }
  void MarkChanged() override { ++cameraChanges; }
  double GetTanHalfFov() override { return tanHalfFov; }
  void ArmActionCamera() override { ++armed; }
  const CameraView& Current() const { return view; }
  void SetCurrent(const CameraView& v) { view = v; }
  int steps = 0, left = 0, starts = 0, cameraChanges = 0, armed = 0;
  double tanHalfFov = 0.5;
  CameraView pending{};
};

// The view control: fixed axes, a recorded pitch, zoom modifier on demand.
class FakeView : public ViewLink {
 public:
  void GetAxes(double a[3][3]) override { std::memcpy(a, axes, sizeof(axes)); }
  void SetAimFromView(bool flag) override { aimFromView.push_back(flag); }
  void SetPitch(double p) override { pitch = p; }
  double GetViewPitch(const CameraView& v) override { return v.orient[1]; }
  void SetViewPitch(CameraView* v, double p) override { v->orient[1] = p; }
  void GetTarget(double p[3]) override { std::memcpy(p, target, sizeof(target)); }
  void RotateByMouse(int, int) override { ++rotations; }
  void OnZoomDrag(int, int) override { ++zoomDrags; }
  void ZoomByMouse(int, int) override { ++zooms; }
  bool IsZoomModifierHeld() override { return zoomHeld; }
  double GetTanHalfFovX() override { return tanX; }
  double GetTanHalfFovY() override { return tanY; }
  void SetCueStickView() override { ++cueStickViews; }
  void ComputeTableView(CameraView* out) override { *out = tableView; }
  // Camera looking along +z: across, up (table y down), along.
  double axes[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  double target[3] = {0, 0, 0};
  double pitch = 0.0;
  double tanX = 0.5773502691896258, tanY = 0.4330127018922193;
  std::vector<bool> aimFromView;
  int rotations = 0, zoomDrags = 0, zooms = 0, cueStickViews = 0;
  bool zoomHeld = false;
  CameraView tableView{{1, 2, 3}, {1, 0, 0, 0}, 99.0, 0.5, 0.5};
};

// Player kinds per slot.
class FakePlayers : public PlayersLink {
 public:
  int Kind(int slot) override { return slot >= 0 && slot < 6 ? kinds[slot] : PLAYER_LOCAL; }
  int kinds[6] = {PLAYER_LOCAL, PLAYER_LOCAL, PLAYER_LOCAL, PLAYER_LOCAL, PLAYER_LOCAL, PLAYER_LOCAL};
};

// Installs the fakes for one test and takes them out again.
struct Links {
  FakeShell shell;
  FakeCamera camera;
  FakeView view;
  FakePlayers players;
  ScopedLink<ShellLink> shellLink{&shell};
  ScopedLink<CameraLink> cameraLink{&camera};
  ScopedLink<ViewLink> viewLink{&view};
  ScopedLink<PlayersLink> playersLink{&players};
};

// The game clock driven by a counter of 10,000 ticks per second.
inline int64_t& FakeTicks() {
  static int64_t ticks = 0;
  return ticks;
}
inline int64_t ReadFakeTicks() { return FakeTicks(); }
struct DrivenClock {
  DrivenClock() {
    FakeTicks() = 1000000;
    platform::SetPerformanceCounterSource(&ReadFakeTicks, 10000);
    timer = std::make_unique<geTimer>(geFrameTimers::kGameTimerResolution);
    geFrameTimers::SetGameTimer(timer.get());
    GameClockStart();
    GameClockTick();
  }
  ~DrivenClock() {
    geFrameTimers::SetGameTimer(nullptr);
    platform::SetPerformanceCounterSource(nullptr, 0);
  }
  std::unique_ptr<geTimer> timer;
  // One frame of the given length in seconds.
  void Frame(double seconds) {
    FakeTicks() += (int64_t)std::llround(seconds * 10000.0);
    GameClockTick();
  }
};

// The objects of a match on the player's side, each installed as the global.
struct Match {
  Match() {
    game = std::make_unique<Game>();
    g_Game = game.get();
    control = std::make_unique<Control>();
    g_Control = control.get();
    balls = std::make_unique<BallControl>();
    adversary = std::make_unique<AdversaryControl>();
    stack = std::make_unique<GameStack>();
    g_GameStack = stack.get();
    ClearBalls();
    g_ShotResult = BDEShotResult{};
    std::memset(g_PlannedShot, 0, sizeof(g_PlannedShot));
  }
  ~Match() {
    g_GameStack = nullptr;
    adversary.reset();
    balls.reset();
    g_Control = nullptr;
    control.reset();
    g_Game = nullptr;
  }
  // A two-player match of a game type with its ball count.
  void TwoPlayers(int gameType, int ballCount) {
    game->h_GameType = (int16_t)gameType;
    game->h_BallCount = ballCount;
    game->h_PlayerCount = 2;
    game->h_PlayerKinds = PK_LOCAL;
  }
  std::unique_ptr<Game> game;
  std::unique_ptr<Control> control;
  std::unique_ptr<BallControl> balls;
  std::unique_ptr<AdversaryControl> adversary;
  std::unique_ptr<GameStack> stack;
};

// Simulates a shot on row 0 from the ball display states, struck at the cue
// ball's centre towards (dx, dz), and leaves the tally in g_ShotResult and the
// balls where they came to rest.
inline void SimulateShot(int ballCount, double dx, double dz, double speed) {
  BDEBallInit init[kBallDisplayCount] = {};
  for (int i = 0; i < ballCount; ++i) {
    init[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE ? STOPPED : POCKETED;
    for (int k = 0; k < 3; ++k) init[i].location[k] = g_BallStates[i].d_loc[k];
    init[i].orientation[0] = 1.0;
  }
  BDEEventSpec spec{};
  spec.ball_mask = -1;
  spec.flags = BDE_EV_REPORT_LINES | BDE_EV_JUMP_TEST;
  bde_set_event_spec(0, &spec);
  const double l = std::hypot(dx, dz);
  BDEStickVelocity stick{};
  stick.velocity = speed;
  stick.aim_x = dx / l;
  stick.aim_z = dz / l;
  stick.butt_cos = std::cos(0.02);
  stick.butt_sin = std::sin(0.02);
  ASSERT_EQ(bde_gen_first_event(0, ballCount, init, &stick), 0);
  int32_t rc = 0;
  for (int guard = 0; guard < 100000 && (rc = bde_gen_next_events(0)) == 0; ++guard) {
  }
  ASSERT_EQ(rc, -1);
  ASSERT_EQ(bde_get_shot_result(0, &g_ShotResult), 0);
  double end = 0.0;
  bde_get_time(0, &end);
  BDEBallState out[kBallDisplayCount];
  bde_get_ball_states(0, end, out);
  for (int i = 0; i < ballCount; ++i) {
    for (int k = 0; k < 3; ++k) g_BallStates[i].d_loc[k] = out[i].location[k];
    g_BallStates[i].d_status = out[i].state == POCKETED ? BALL_OFF_TABLE : BALL_AT_REST;
  }
}

}  // namespace ctltest
