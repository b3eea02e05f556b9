#pragma once
// The per-frame driver of the game: reads the frame's input, routes it to the
// dialogs, advances the clocks, runs pending prompts, then drives the front end
// or one step of the shot state machine, the animation, playback and the
// computer's turn, and decides whether the frame is drawn. It also owns the
// deferred starts that dialogs request. One instance, g_GameFrame.
#include <cstdint>

#include "physics/table/TableSettings.h"

// The game-settings record a game is started with (the set-up dialogs' own
// record of the same layout is copied into it by the program).
struct GameStartSettings {
  int32_t gameType = 0;
  uint32_t ruleWords[4] = {};
  int32_t matchGoal = 1;
  int32_t pointGoal = 0;
  int32_t trainingLevel = 3;
  int16_t shotTime = 0;
  int8_t extensionCount = 0;
  int16_t extensionLength = 0;
  uint8_t record = 0;
  int32_t teamPlayMode = 0;
  char room[32] = "Hard Times";
};

// One match-player slot as the quick-play dialog fills it.
struct PendingPlayer {
  int32_t id = -1;
  int32_t kind = 0;
  char name[32] = {};
};

// The frame's mouse event.
struct FrameMouseEvent {
  uint16_t message = 0;
  uint16_t button = 0;
  int32_t x = 0, y = 0;
};

class GameFrame {
 public:
  static constexpr uint32_t kFirstRepeat = 300, kFastPhase = 1500, kSlowInterval = 200, kFastInterval = 50;

  GameFrame();
  virtual ~GameFrame();
  GameFrame(const GameFrame&) = delete;
  GameFrame& operator=(const GameFrame&) = delete;

  int Tick(bool active);
  bool ReadInput();
  bool CheckFrontEnd(bool frontEnd, int key);
  void ApplyEscape();
  int SetGameCursor(bool on);
  void ForceRedraw();
  int SkipAnimation(bool force, bool any);
  void RequestSkipAnimation();
  void StartReminderClock();
  bool IsUIOnly();
  // The rule of IsUIOnly: location loaded, game running, a modal dialog open, the
  // top dialog's id and its see-through and show-table flags.
  static bool IsUIOnlyFor(bool location, bool game, bool modal, int topId, bool seeThrough, bool showsTable);
  bool NeedsRender();
  void DrawScene(bool force);
  // Marks the event as a repeat (bit 15 of button) when due; the time is milliseconds.
  bool GenMouseRepeat(uint32_t time, uint16_t* button);
  void ClearRepeat();
  void MarkDirty() {
    if (dirty == 0) dirty = 1;
  }
  int LoadMode() const;
  bool GameRuns() const;

  // ---- fields
  int dirty = 1;
  FrameMouseEvent mouse;
  uint16_t heldButtons = 0;
  int32_t key = 0;
  float reminderStart = 0;
  bool reminderRunning = false;
  bool quickGameRequest = false;
  int16_t careerMatchRequest = -1;
  bool savedCareerRequest = false;
  bool tourneyMatchRequest = false;
  int frontEndTarget = 0;
  int escapeResult = 0;
  bool gameCursor = false;
  uint32_t frameTime = 0;
  bool tableViewToggle = false;
  uint32_t firstRepeatDelay = kFirstRepeat, fastPhaseStart = kFastPhase, slowInterval = kSlowInterval,
           fastInterval = kFastInterval;
  int repeatPhase = 0;
  uint32_t firstRepeatTime = 0, fastPhaseTime = 0, lastRepeatTime = 0;
  GameStartSettings pendingSettings;
  TableSettings pendingTable;
  uint8_t pendingPlayerCount = 0;
  PendingPlayer pendingPlayers[6];
  bool skipAnimationRequest = false;
  // Ends the game at the start of the next frame (asked from inside a
  // dialog's handler that the end would delete).
  bool quitGameRequest = false;
  // The control's swallow requests for the next mouse event and key.
  bool swallowEvent = false;
  bool swallowKey = false;
  bool endOfShot = false;
  // The frame drew and the time of its game clock.
  uint32_t drawnTick = 0;

 private:
  void RouteToDialogs(bool active);
  bool RunDeferredRequest();
  void FailureBox();
};

extern GameFrame* g_GameFrame;
