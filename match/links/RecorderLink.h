#pragma once
// What the match flow calls of the match recorder, the shot clock, the mouse
// stroke fit and the in-game options (built with the match record and recorder).
// Uninstalled: nothing is recorded or played back, the clock does not run, the
// stroke measurement reports no samples and no option applies.
#include "match/links/LinkSlot.h"

enum : int {
  RECORD_FULL_STATE = 1,
  RECORD_SHOT = 2,
  RECORD_MISCALL = 7,
};

class RecorderLink {
 public:
  virtual ~RecorderLink() = default;

  // Recorder.
  virtual bool IsRecording() { return false; }
  virtual void Save(int kind) { (void)kind; }
  // Plays the recording's next records for the control's recorder state; may
  // change the game state given.
  virtual void Play(int* state, bool quit) {
    (void)state;
    (void)quit;
  }

  // Shot clock.
  virtual void ClockSetRunning(bool running) { (void)running; }
  virtual void ClockRestart(bool running, bool reset, int extraSeconds) {
    (void)running;
    (void)reset;
    (void)extraSeconds;
  }
  virtual void ClockNewGame() {}

  // Stroke measurement.
  virtual void StrokeBegin(int fitWindowTicks, int accumulationTicks, int method) {
    (void)fitWindowTicks;
    (void)accumulationTicks;
    (void)method;
  }
  virtual void StrokeAddSample(int movement, unsigned time) {
    (void)movement;
    (void)time;
  }
  virtual double StrokeGetSpeed() { return -4000.0; }
  // The stroke's forward motion over its reports' time (no fit needed).
  virtual double StrokeGetReportSpeed() { return -4000.0; }

  // In-game options.
  virtual bool Kibitz(bool start) {
    (void)start;
    return true;
  }
};

namespace links {
inline RecorderLink& Recorder() { return LinkSlot<RecorderLink>::Get(); }
}  // namespace links
