#pragma once
// The key-command handler: the shot state machine hands it the key of the
// frame; it posts a pending prompt or looks the key up in the command table,
// checks the command against what is available now and carries it out,
// keeps the momentary modes of held keys, takes screenshots and holds the
// pending prompt id. One instance, g_KeyControl.
#include <cstdint>

#include "app/keys/CommandTable.h"

// Commands available now: bit i for command i (96-102 follow 64-70).
struct CommandSet {
  uint32_t bits[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  bool Has(int c) const {
    if (c >= 96) c -= 32;
    return c >= 0 && c < 96 && (bits[c / 32] >> (c % 32) & 1u) != 0;
  }
  void Remove(int c) {
    if (c >= 0 && c < 96) bits[c / 32] &= ~(1u << (c % 32));
  }
  void Add(int c) {
    if (c >= 0 && c < 96) bits[c / 32] |= 1u << (c % 32);
  }
  void Clear() { bits[0] = bits[1] = bits[2] = 0; }
};

// The availability set of the moment.
CommandSet ComputeAvailableCommands(bool gameCursor, bool tableView);

class KeyControl {
 public:
  KeyControl();
  virtual ~KeyControl();
  KeyControl(const KeyControl&) = delete;
  KeyControl& operator=(const KeyControl&) = delete;

  int HandleInput(int state, int key);
  int Dispatch(int state, int key);
  void PostPrompt(int id);
  void SetPendingPrompt(int id);
  int PendingPrompt() const { return pendingPrompt; }
  void ClearPendingPrompt() { pendingPrompt = -1; }
  void CallShot();
  bool ToggleShotInfo(bool forceOff);
  bool ScreenShot();
  void ClearAimAids();
  void RestoreAimAids();
  // Prompt id (or none) of the call-before-stroke check.
  int CallBeforeStrokePrompt();
  void ReplayRateUp();
  void ReplayRateDown();
  void ToggleTrackingLines();
  void ToggleGhostBall();

  bool chatInput = false;
  int zoomHeld = 1;
  int replayStep = 0;
  int pendingPrompt = -1;
  int savedTracking = 0;
  int savedGhost = 0;
  bool shotInfo = false;
  char lastScreenShot[260] = {};
  // Shared state of the dispatcher.
  int lastState = 0;
  int savedMouseMode = 0;
  int savedMouseParam = 0;
  // Set while the two values above hold what Zoom View saved at its press:
  // the zoom-held flag starts on with nothing saved.
  bool zoomSaved = false;

 private:
  int Press(int command, int state);
  int HeldKeys(int state);
};

extern KeyControl* g_KeyControl;
