#pragma once
// What the trainer asks of the shell above it: the program folder its
// exercises lie under, loading an exercise and quitting the game, the key
// control's prompts and aim aids, the front end's command step and the
// match's aids. The program installs the implementation; the defaults load
// nothing and post nothing.
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class TrainingHost {
 public:
  virtual ~TrainingHost() = default;
  virtual const char* ProgramFolder() {
    LinkNotWired("TrainingHost", "ProgramFolder");
    return ".";
  }
  // Loads a saved exercise position as the game; false when it cannot.
  virtual bool LoadExercise(const char* path) {
    (void)path;
    LinkNotWired("TrainingHost", "LoadExercise");
    return false;
  }
  // Ends the game at the frame's next step (at once without a frame).
  virtual void QuitGameLater() { LinkNotWired("TrainingHost", "QuitGameLater"); }
  // The key control: a prompt or command posted, the aim aids as they were.
  virtual void PostPrompt(int id) {
    (void)id;
    LinkNotWired("TrainingHost", "PostPrompt");
  }
  virtual void RestoreAimAids() {}
  // The camera's field of view from the preferences again.
  virtual void SetupViewFOV() {}
  // The front end carries out what was posted.
  virtual void ProcessCommand() { LinkNotWired("TrainingHost", "ProcessCommand"); }
  // The match's aids an exercise turns on or off.
  virtual void SetGhostBall(bool on) {
    (void)on;
    LinkNotWired("TrainingHost", "SetGhostBall");
  }
  virtual void SetTrackingLines(bool on) {
    (void)on;
    LinkNotWired("TrainingHost", "SetTrackingLines");
  }
  virtual void SetTrackCueBallOnly(bool on) {
    (void)on;
    LinkNotWired("TrainingHost", "SetTrackCueBallOnly");
  }
};

namespace links {
inline TrainingHost& TrainingScreenHost() { return LinkSlot<TrainingHost>::Get(); }
}  // namespace links
