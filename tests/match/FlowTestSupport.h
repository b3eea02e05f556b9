#pragma once
// Shared set-up of the match-flow tests: the game's real tables, the match
// objects with recording link fakes, and a driven clock.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/geRandom.h"
#include "engine/time/geFrameTimers.h"
#include "engine/time/geGameClock.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/game/GameStack.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/rules/GameRules.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"
#include "platform/time/PerformanceCounter.h"
#include "tests/support/TestSupport.h"

namespace flowtest {

// ------------------------------------------------------------------ tables

inline TableDesc DescFor(const char* name) {
  TableMeasurements m;
  std::string error;
  m.Parse(rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/" + name + ".txt"), &error);
  TableDesc desc{};
  std::snprintf(desc.name, sizeof(desc.name), "%s", name);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v) {
    TablePhysicsData d{};
    if (TableDesign::Derive(m, v, &d, &error)) desc.physics[v] = d;
  }
  return desc;
}

// Makes the named table the one being played: table data, physics model, layouts.
inline void LoadTable(const char* name) {
  SetTableSceneLink(nullptr);
  TableSettings s = GetPhysicalDefaults();
  s.cushionCut = 0.25f;
  SetCurrentTableSettings(s);
  g_TableData.ComputeNewTable(DescFor(name), 1);
  SetupBallLayouts();
}

// ---------------------------------------------------------------- the clock

// The performance counter in microseconds, advanced by the test; optionally by
// a fixed step at every read (wall time passing while code runs).
struct DrivenClock {
  static int64_t& Now() {
    static int64_t now = 0;
    return now;
  }
  static int64_t& StepPerRead() {
    static int64_t step = 0;
    return step;
  }
  static int64_t Read() {
    const int64_t t = Now();
    Now() += StepPerRead();
    return t;
  }
  static void Install() {
    Now() = 1000000;
    StepPerRead() = 0;
    platform::SetPerformanceCounterSource(&Read, 1000000);
  }
  static void Uninstall() { platform::SetPerformanceCounterSource(nullptr, 0); }
  static void Advance(double seconds) { Now() += int64_t(seconds * 1e6 + 0.5); }
};

// ---------------------------------------------------------------- link fakes

struct FakeShell : ShellLink {
  std::vector<int> prompts;
  std::vector<int> sounds;
  int prefOverride[64];
  bool prefSet[64] = {};
  int frameChanges = 0;
  std::vector<RawMouseSample> raw;
  size_t rawRead = 0;
  int skipRequests = 0;
  void SetPref(int slot, int value) {
    prefOverride[slot] = value;
    prefSet[slot] = true;
  }
  int GetPref(int slot, bool fromCopy) override {
    if (slot >= 0 && slot < 64 && prefSet[slot]) return prefOverride[slot];
    return ShellLink::GetPref(slot, fromCopy);
  }
  void SetPendingPrompt(int prompt) override { prompts.push_back(prompt); }
  void MarkFrameChanged() override { ++frameChanges; }
  void PlayContactSound(int sound, double, double) override { sounds.push_back(sound); }
  bool GetMouseRawBuffer(RawMouseSample* out) override {
    if (rawRead >= raw.size()) return false;
    *out = raw[rawRead++];
    return true;
  }
  void SkipAnimation(bool) override { ++skipRequests; }
};

struct FakeStatus : StatusLink {
  std::vector<std::pair<std::string, std::string>> messages;
  int results = 0;
  void ShowMessage(const char* title, const char* text) override { messages.emplace_back(title, text); }
  void ShowShotResult() override { ++results; }
};

struct FakeRecorder : RecorderLink {
  bool recording = false;
  std::vector<int> saved;
  struct Restart {
    bool running, reset;
    int extra;
  };
  std::vector<Restart> restarts;
  std::vector<bool> runs;
  double strokeSpeed = -4000.0;
  bool IsRecording() override { return recording; }
  void Save(int kind) override { saved.push_back(kind); }
  void ClockSetRunning(bool running) override { runs.push_back(running); }
  void ClockRestart(bool running, bool reset, int extra) override {
    restarts.push_back({running, reset, extra});
  }
  double StrokeGetSpeed() override { return strokeSpeed; }
};

struct FakePlayers : PlayersLink {
  int kinds[kMaxPlayers] = {};
  int status[kMaxPlayers] = {};
  std::vector<int> endTurns;
  std::vector<int> gameOvers;  // winners
  int Kind(int slot) override { return slot >= 0 && slot < kMaxPlayers ? kinds[slot] : PLAYER_LOCAL; }
  int PlayStatus(int slot) override { return slot >= 0 && slot < kMaxPlayers ? status[slot] : PLAY_OUT; }
  void SetPlayStatus(int slot, int s) override {
    if (slot >= 0 && slot < kMaxPlayers) status[slot] = s;
  }
  const char* Name(int slot) override {
    static const char* names[] = {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay"};
    return slot >= 0 && slot < kMaxPlayers ? names[slot] : "";
  }
  void StatsEndTurn(int player) override { endTurns.push_back(player); }
  void StatsGameOver(int, int, int, int winner) override { gameOvers.push_back(winner); }
};

// ------------------------------------------------------------ the match world

// Every match object behind its global, and the fakes installed; torn down in
// reverse on destruction.
struct MatchWorld {
  FakeShell shell;
  FakeStatus status;
  FakeRecorder recorder;
  FakePlayers players;
  // Out again after the match objects below are gone.
  ScopedLink<ShellLink> shellLink{&shell};
  ScopedLink<StatusLink> statusLink{&status};
  ScopedLink<RecorderLink> recorderLink{&recorder};
  ScopedLink<PlayersLink> playersLink{&players};
  std::unique_ptr<Game> game;
  std::unique_ptr<Control> control;
  std::unique_ptr<Animation> animation;
  std::unique_ptr<GameStack> stack;
  std::unique_ptr<GameSet> set;
  std::unique_ptr<GameSpot> spot;
  std::unique_ptr<GameRules> rules;
  std::unique_ptr<BallControl> ballControl;
  std::unique_ptr<AdversaryControl> adversary;

  MatchWorld() {
    game = std::make_unique<Game>();
    g_Game = game.get();
    control = std::make_unique<Control>();
    g_Control = control.get();
    animation = std::make_unique<Animation>();
    g_Animation = animation.get();
    stack = std::make_unique<GameStack>();
    g_GameStack = stack.get();
    set = std::make_unique<GameSet>();
    g_GameSet = set.get();
    spot = std::make_unique<GameSpot>();
    g_GameSpot = spot.get();
    rules = std::make_unique<GameRules>();
    g_GameRules = rules.get();
    ballControl = std::make_unique<BallControl>();
    g_BallControl = ballControl.get();
    adversary = std::make_unique<AdversaryControl>();
    g_AdversaryControl = adversary.get();
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
  }
  ~MatchWorld() {
    adversary.reset();
    g_AdversaryControl = nullptr;
    ballControl.reset();
    g_BallControl = nullptr;
    rules.reset();
    g_GameRules = nullptr;
    spot.reset();
    g_GameSpot = nullptr;
    set.reset();
    g_GameSet = nullptr;
    stack.reset();
    g_GameStack = nullptr;
    animation.reset();
    g_Animation = nullptr;
    control.reset();
    g_Control = nullptr;
    game.reset();
    g_Game = nullptr;
  }

  // A match of n local players of one game type, active.
  void StartMatch(int gameType, int n) {
    Game& g = *game;
    g.h_GameType = int16_t(gameType);
    g.h_PlayerCount = uint8_t(n);
    g.h_BallCount = GameSet::BallCountFor(gameType, 0);
    g.UpdatePlayerKinds();
    g.ResetScores(true);
    set->m_GameActive = 1;
  }
};

// One frame of the game tick's playback part: the clock moves on by dt seconds,
// the animation runs a frame and takes its next step when one finished.
inline void PlaybackFrame(double dt) {
  DrivenClock::Advance(dt);
  GameClockTick();
  if (g_Animation->Frame()) g_Animation->Next();
}

// Frames until the playback is idle; the number of frames, or -1 past the limit.
inline int PlayToIdle(double dt, int limit = 20000) {
  for (int f = 1; f <= limit; ++f) {
    PlaybackFrame(dt);
    if (g_Animation->GetAction() == AS_IDLE) return f;
  }
  return -1;
}

// Aims the stroke of g_Game so the cue ball leaves along (dx, dz) at speed.
inline void SetStroke(double dx, double dz, double speed, double buttAngle = 0.0) {
  GameStroke& s = g_Game->h_Stroke;
  const double l = std::sqrt(dx * dx + dz * dz);
  s.aim[0] = -dx / l;
  s.aim[1] = 0.0;
  s.aim[2] = -dz / l;
  s.englishX = s.englishY = 0.0;
  s.tipDepth = 1.0;
  s.buttAngle = s.setButtAngle = buttAngle;
  s.speed = speed;
}

// Puts ball i at rest at (x, z).
inline void PlaceBall(int i, double x, double z) {
  BallDisplayState& b = g_BallStates[i];
  b.d_loc[0] = x;
  b.d_loc[1] = 0.0;
  b.d_loc[2] = z;
  b.d_orient[0] = 1.0;
  b.d_orient[1] = b.d_orient[2] = b.d_orient[3] = 0.0;
  b.d_status = BALL_AT_REST;
  b.d_change = 1;
}

inline double Dist2(const BallDisplayState& a, const BallDisplayState& b) {
  const double dx = a.d_loc[0] - b.d_loc[0], dz = a.d_loc[2] - b.d_loc[2];
  return dx * dx + dz * dz;
}

}  // namespace flowtest
