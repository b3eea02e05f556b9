#pragma once
// What the video lessons ask of the shell above them: the program folder the
// videos and practice positions lie under, the frame's movies and lesson
// positions, the game cursor, the key control's aim aids and the desktop's
// web opener. The program installs the implementation; the defaults play and
// load nothing.
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class LessonHost {
 public:
  virtual ~LessonHost() = default;
  virtual const char* ProgramFolder() {
    LinkNotWired("LessonHost", "ProgramFolder");
    return ".";
  }
  // The frame is there to play a video on.
  virtual bool HasFrame() { return false; }
  virtual bool PlayMovie(const char* file, int kind) {
    (void)file;
    (void)kind;
    LinkNotWired("LessonHost", "PlayMovie");
    return false;
  }
  virtual void StopMovie() {}
  // Loads a practice position as the game; false when it cannot.
  virtual bool StartLessonPosition(const char* file, int value1, int value2, bool trackCueBallOnly) {
    (void)file;
    (void)value1;
    (void)value2;
    (void)trackCueBallOnly;
    LinkNotWired("LessonHost", "StartLessonPosition");
    return false;
  }
  virtual void SetGameCursor(bool on) { (void)on; }
  virtual void RestoreAimAids() {}
  // The camera's field of view from the preferences again.
  virtual void SetupViewFOV() {}
  // Opens a web address outside the game; false when refused.
  virtual bool OpenAddress(const char* address) {
    (void)address;
    LinkNotWired("LessonHost", "OpenAddress");
    return false;
  }
};

namespace links {
inline LessonHost& LessonScreenHost() { return LinkSlot<LessonHost>::Get(); }
}  // namespace links
