#pragma once
// The shot and aim state machine on the player's side: looking, aiming, placing,
// stroking, watching the shot, replays, the computer's turn and recorded shots.
// One instance (g_Control); main thread only.
#include <cstdint>

#include "match/control/GameStates.h"
#include "match/control/MouseEvent.h"
#include "match/game/CameraView.h"

// Recorder states.
enum : int32_t {
  RECORDER_NONE = 0,
  RECORDER_PLAYBACK_STARTED = 1,
  RECORDER_PAUSED = 3,
  RECORDER_RECORDING = 4,
  RECORDER_PLAYING = 5,
  RECORDER_STEP_PAUSED = 6,
  RECORDER_STEP_FORWARD = 9,
  RECORDER_ZIP_FORWARD = 10,
  RECORDER_STEP_BACKWARD = 11,
};

// Replay-bar commands.
enum : int32_t {
  RECCMD_STOP = 1,
  RECCMD_QUIT = 2,
  RECCMD_PAUSE = 3,
  RECCMD_PLAY = 5,
  RECCMD_STEP_FORWARD = 9,
  RECCMD_STEP_BACKWARD = 11,
};

// Aim modes (the help line of the status display).
enum : int16_t {
  AIM_AIMING = 2,
  AIM_STROKING = 3,
  AIM_VIEW = 4,
  AIM_PLACING = 5,
  AIM_BALL_IN_HAND = 6,
  AIM_REPLAY = 8,
  AIM_SHOT = 10,
  AIM_LINED_UP = 11,
  AIM_COMPUTER_THINKS = 13,
  AIM_PUSH_OUT = 14,
  AIM_COMPUTER_STROKE = 15,
  AIM_RECORDED_SHOT = 16,
};

// Mouse modes.
enum : int32_t {
  MM_NONE = 0,
  MM_HAND_BOX = 1,
  MM_HELD_BALL = 2,
  MM_BUTT_ANGLE = 3,
  MM_ENGLISH = 4,
  MM_VIEW = 5,
  MM_ZOOM = 6,
  MM_PAN = 7,
  MM_SPEED = 8,
  MM_STROKE = 9,
  MM_AIMING = 10,
  MM_CENTER_HAND = 11,
  MM_TRACK_INTERVAL = 12,
};

class Control {
 public:
  Control();
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // ---- state machine
  int Run(int state, const MouseEvent& mouse, int key);
  bool IsPlaybackActive() const {
    return recorderState != RECORDER_NONE && recorderState != RECORDER_RECORDING;
  }

  // ---- shot execution, replay, recorder
  void ResetAim();
  double ClampStrokeSpeed(double speed, double buttAngle) const;
  void ShootTheBall(double speed);
  // Logs the stroke as struck: tip and butt angle beside the player's own.
  void LogStroke() const;
  void BeginStroke(const MouseEvent& mouse);
  int StrokeStep(const MouseEvent& mouse);
  void UpdateStroke(const MouseEvent& mouse);
  double MouseToStickDistance(double count) const;
  double MouseToSpeed(double speed) const;
  bool IsAmplifyApplicable() const;
  int ReplayShot(bool start);
  int PlayRecordedShot(bool start);
  void RemoteShoot();
  int RecorderCommand(int command);
  void RestartPlayback();
  void NewTurn();
  void Reset(bool keepUndo, bool viewFlag);
  bool IsForeignShot() const;
  bool RefreshPivotMode();
  // True unless "Center Head" applies to the stick: 0 the current stick (the
  // turn's pivot mode), 1 the lag stick (the other side's: the settings' copy).
  bool CenterHeadOff(int stick);

  // ---- aim operations (Control_Aim.cpp) ----
  // Declared here for the state machine and the playback, which call them.
  double GetDefaultButtAngle() const;
  void UpdateMinButtAngle();
  // 1 when the stroke did not change, else 0.
  int SetButtAngle(double buttAngle, const double english[2], bool notify);
  void AdjustEnglish(const MouseEvent& mouse);
  void AdjustButtAngle(const MouseEvent& mouse);
  bool AimTransition(bool start);
  void AimDrag(const MouseEvent& mouse);
  void EnglishDrag(const MouseEvent& mouse);
  void ButtAngleDrag(const MouseEvent& mouse);
  void ActionStep(const MouseEvent& mouse);
  void AdjustSpeedByMouse(const MouseEvent& mouse);
  void AdjustTrackInterval(const MouseEvent& mouse);
  bool UpdateCueStickView();
  void GetAimDistances(float* out, int count) const;
  void SetAimDistances(const float* in, int count);
  void StoreAimDistance(const CameraView& view, bool onlyWhenManual);
  void EnableAutoDistance();
  bool AutoDistanceActive() const;
  void ResetViewDistance();
  void ComputeAdversaryViews();
  void ShowShotReadout();
  // Step of the aim transition: 0 moving, 1 ending, 2 done.
  int32_t aimTransitionStep = 2;
  // ---- end of aim operations ----

  // ---- fields
  double strokeSpeed = 96.0;
  int32_t cameraMoving = 0;
  int32_t inputBusy = 0;
  int16_t aimMode = AIM_AIMING;
  int32_t mouseMode = MM_NONE;
  int32_t transition = 0;
  int32_t replayShot = 0;
  int32_t computerTurnPrepared = 0;
  int32_t undoBlocked = 0;
  uint8_t replayCounter = 0;
  int32_t adversaryShooter = 0;
  int32_t newTurnCountdown = 0;
  // The statistics' counting mode: 2 counts no shot, 1 only a shot marked
  // counted, 0 every shot; a positive mode falls by one at each new turn.
  uint8_t countingMode = 0;
  uint8_t countedShot = 0;
  // The statistics gate's answer from the two above.
  bool CountingBlocked() const { return countingMode == 2 || (countingMode == 1 && !countedShot); }
  uint32_t shotTick = 0;
  int32_t aimStart = 0;
  int32_t cameraBusy = 0;
  int32_t readout = 0;
  int32_t recorderState = RECORDER_NONE;
  uint8_t ballsMoving = 0;
  uint8_t onlineFlags[2] = {0, 0};
  double sensitivity[7] = {0.2, 0.1, 0.0005, 0.004, 0.0002, 0.0005, 0.125};
  int32_t replayAllowed = 0;
  int32_t strokeReached = 0;
  int32_t justShot = 0;
  int32_t currentState = GS_INITIALIZE;
  int32_t previousState = GS_NOOP;
  int32_t autoDistance = 0;
  int32_t linedUp = 0;
  double aimDistances[6] = {30, 30, 30, 30, 30, 30};
  double defaultPitch[2];  // sine, cosine of -0.1 radian
  uint8_t changed = 0;
  double viewDistance = 16.0;
  double minButtAngle = 0.0;
  uint8_t lagShot = 0;
  // Set for a shot fired by the shot clock's expiry.
  uint8_t forcedShot = 0;

  // Module values of the stroke and the replays.
  double maxStickDistance = 0.0;
  int32_t strokeStarted = 0;
  int32_t replayStep = 0;
  int32_t recordedShotStep = 0;
  double strokeCount = 0.0;

 private:
  void StartMouseShot();
  void StartStoredStroke();
  void StartReplay(int start);
};

extern Control* g_Control;

// The state a replay returns to (a view or an aim state).
extern int g_ReplayReturn;
