#pragma once
// The match services the game procedure, the frame and the key commands use:
// the in-game command predicates, the aim-aid switches, the shot clock, the
// recorder and the saved-game state. The base answers from the match's own
// modules; tests install a stand-in (SetMatchServices).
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
  // The match's command predicates (CMD_Can*).
  virtual bool Test(CommandTest test);
  // Aim aids: tracking lines (all balls or the cue ball only) and the ghost ball.
  virtual bool TrackingLinesOn();
  virtual void SetTrackingLines(bool on);
  virtual bool TrackCueBallOnly();
  virtual void SetTrackCueBallOnly(bool on);
  virtual bool GhostBallOn();
  virtual void SetGhostBall(bool on);
  virtual void FreeAimAidDisplayList() {}
  // Shot clock.
  virtual void ShotClockSetup(int shotTime, int extensions, int extensionLength);
  virtual void ShotClockNewGame();
  // True in the tick the clock runs out.
  virtual bool ShotClockTick();
  virtual bool ShotClockEnabled();
  // Match recorder: a new recording (false: none), an event, the next record
  // of a playback, the playback wait, the full state of a recording.
  virtual bool RecordOpen();
  virtual void RecordEvent(int event, int value);
  virtual void RecordPlay(int* state);
  virtual void RecordSetPlaybackDelay(int delay);
  virtual bool RecordRestoreState(const uint8_t* buffer, int size);
  // The match-state record of a saved game into the match; false when refused.
  virtual bool LoadGameState(const uint8_t* buffer, int size);
};

MatchServices* GetMatchServices();
void SetMatchServices(MatchServices* services);
