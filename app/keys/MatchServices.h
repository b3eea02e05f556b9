#pragma once
// The match services the key commands read that the match recorder's branch
// provides: the in-game command availability tests and the aim-aid switches.
// Until they are installed (SetCommandTests) every test answers "not
// available" and the switches are kept here.
#include <cstdint>

enum CommandTest : int {
  CT_SPOT_REMOVE_BALLS,
  CT_DECLARE_DRAW,
  CT_WHILE_LOAD_LOCKED,
  CT_KIBITZ_SHOT,
  CT_LOAD_SAVED_GAME,
  CT_MISCALL,
  CT_QUIT_MATCH,
  CT_RESIGN_GAME,
  CT_SAVE_GAME,
  CT_CHANGE_TURN,
  CT_PUSH_OUT,
  CT_SAFETY,
  CT_SPOT_LOWEST_BALL,
  CT_DESIGNATE_BALL_ON,
  CT_NOMINATE_FREE_BALL,
  CT_BILLIARDS_TRICK_PROMPT,
  CT_CUSTOM_TABLE,
  CT_TRICK_PROMPT,
  CT_TOGGLE_JUMP_CUE,
  CT_LOAD_NEXT_SHOT,
  CT_RERACK_BALLS,
  CT_OPEN_CUE_CASE,
  CT_SHOW_RULE_OPTIONS,
  CT_START_RECORDING,
  CT_END_RECORDING,
  CT_CALL_SHOT,
  CT_SHOT_INFO,
  CT_COUNT
};

class MatchServices {
 public:
  virtual ~MatchServices() = default;
  virtual bool Test(CommandTest test) {
    (void)test;
    return false;
  }
  // Aim aids: tracking lines (all balls or the cue ball only) and the ghost ball.
  virtual bool TrackingLinesOn() { return tracking; }
  virtual void SetTrackingLines(bool on) { tracking = on; }
  virtual bool TrackCueBallOnly() { return cueBallOnly; }
  virtual void SetTrackCueBallOnly(bool on) { cueBallOnly = on; }
  virtual bool GhostBallOn() { return ghost; }
  virtual void SetGhostBall(bool on) { ghost = on; }
  virtual void FreeAimAidDisplayList() {}
  // Shot clock.
  virtual void ShotClockSetup(int shotTime, int extensions, int extensionLength) {
    (void)shotTime;
    (void)extensions;
    (void)extensionLength;
  }
  virtual void ShotClockNewGame() {}
  // True in the tick the clock runs out.
  virtual bool ShotClockTick() { return false; }
  virtual bool ShotClockEnabled() { return false; }
  // Match recorder: a new recording (false: none), an event, the next record
  // of a playback, the playback wait, the full state of a recording.
  virtual bool RecordOpen() { return false; }
  virtual void RecordEvent(int event, int value) {
    (void)event;
    (void)value;
  }
  virtual void RecordPlay(int* state) { (void)state; }
  virtual void RecordSetPlaybackDelay(int delay) { (void)delay; }
  virtual bool RecordRestoreState(const uint8_t* buffer, int size) {
    (void)buffer;
    (void)size;
    return false;
  }
  // The match-state record of a saved game into the match; false when refused.
  virtual bool LoadGameState(const uint8_t* buffer, int size);

 protected:
  bool tracking = false, cueBallOnly = false, ghost = false;
};

MatchServices* GetMatchServices();
void SetMatchServices(MatchServices* services);
