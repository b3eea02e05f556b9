#pragma once
// Shot playback: feeds the stroke and the balls to physics row 0, generates the
// shot's events a little ahead of the display, moves the displayed balls to the
// game time, and runs the result processing and the next turn. Work is a LIFO
// stack of steps; main thread only.
#include <cstdint>

#include "physics/bdeRecords.h"

// Steps.
enum : int32_t {
  AS_IDLE = 0,
  AS_REPLAY = 1,
  AS_FOREWARD_ACTION = 2,
  AS_REWIND = 3,
  AS_RETURN_VIEW = 4,
  AS_SHOT_RESULT = 5,
  AS_SHOOT_STORED = 7,
  AS_RECORDED_SHOT = 8,
};

// ForceTransition kinds.
enum : int32_t {
  AT_UNDO = 0,
  AT_REPLAY = 1,
  AT_SHOT = 2,
  AT_STORED_STROKE = 3,
  AT_RECORDED_SHOT = 4,
};

class Animation {
 public:
  static constexpr int kMaxSteps = 64;
  // Wall time of event generation per frame, outside the lag.
  static constexpr double kFrameBudgetSeconds = 0.01;

  Animation();
  ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  void ForceTransition(int kind);
  bool Frame();
  void Next();
  bool Setup(int step);
  int GetAction() const { return currentStep; }
  void SetSkipToEnd(bool flag) { skipToEnd = flag ? 1 : 0; }
  int PushStep(int code);
  int PopStep(int defaultCode);
  void ClearSteps() { stepCount = 0; }
  int ComputeDisplayPosition(int slot, double time);
  bool CheckShotEnd();
  void processPhysics();
  bool ReturnView(bool start);
  bool ShotResultStep(bool start);

  // ---- fields
  int32_t skipResult = 0;
  int32_t restoreAimAids = 0;
  int32_t physicsDone = 1;
  int32_t generationCount = 0;
  uint8_t framesShown = 0;
  int32_t steps[kMaxSteps] = {};
  int32_t stepCount = 0;
  int32_t currentStep = AS_IDLE;
  int32_t skipToEnd = 0;
  int32_t errorFlag = 0;
  uint32_t lastTick = 0;
  uint32_t forwardStartTick = 0;
  uint32_t rewindStartTick = 0;
  double rewindLength = 0.0;
  double rewindRate = 0.0;
  int32_t frameCount = -1;
  uint8_t rewindRunning = 0;
  uint8_t noViewReturn = 0;
  uint8_t noPhysics = 0;
  int32_t slotFlags = 0;
  int32_t physicsSlot = 0;
  uint8_t firstFrame = 0;

  // The stroke handed to the physics for the shot being played.
  BDEStickVelocity stroke{};
  int32_t resultFrame = 0;  // frame of the shot-result step, 0 to 3
  bool transitionRunning = false;

 private:
  void SetupPhysics();
};

extern Animation* g_Animation;

// The physics event callback: plays the contact's sound.
void PlayContactSound(BDEContactReport* report);
