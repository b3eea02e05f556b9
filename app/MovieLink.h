#pragma once
// What the frame calls of the movie player (career and lesson movies in the
// game window). The video subsystem installs it; uninstalled, no movie plays.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class FrameD3DApp;
struct rhMsg;

class MovieLink {
 public:
  virtual ~MovieLink() = default;
  // Opens "movie/career/<file>" (kind 0) or "movie/lesson/<file>" (kind 1)
  // under the program folder; false when nothing plays.
  virtual bool PlayMovie(FrameD3DApp& frame, const char* file, int kind) {
    (void)frame;
    (void)file;
    (void)kind;
    LinkNotWired("MovieLink", "PlayMovie");
    return false;
  }
  virtual void StopMovie(FrameD3DApp& frame) { (void)frame; }
  virtual void StopVideo(FrameD3DApp& frame) { (void)frame; }
  virtual void SetMovieActive(FrameD3DApp& frame, bool active) {
    (void)frame;
    (void)active;
  }
  virtual bool HasMoviePlayer() const { return false; }
  // The movie owns the display: the frame draws no scene.
  virtual bool IsVideoShowing() const { return false; }
  // The movie's pass inside the frame's render: picture, dialogs, present.
  virtual int Render(FrameD3DApp& frame) {
    (void)frame;
    return -1;
  }
  // Every message of the main window while a player exists, after the
  // frame's own handling.
  virtual void MsgProc(FrameD3DApp& frame, const rhMsg& msg) {
    (void)frame;
    (void)msg;
  }
  virtual void InvalidateDeviceObjects() {}
  virtual void RestoreDeviceObjects() {}
  // The dialogs over the picture (the output's draw callback).
  virtual void DrawOverlay(FrameD3DApp& frame) { (void)frame; }

  // ---- the video lessons (one for the whole run)
  virtual void CreateLesson(FrameD3DApp& frame) { (void)frame; }
  virtual void DeleteLesson() {}
  // A lesson's practice position is about to load: the video stops and
  // hides. Loaded, its control bar closes; not, the video shows again.
  virtual void LessonPositionLoading(FrameD3DApp& frame) { (void)frame; }
  virtual void LessonPositionLoaded(FrameD3DApp& frame, bool loaded) {
    (void)frame;
    (void)loaded;
  }
  // Escape during a lesson's practice: back to the lesson's video. False
  // when no practice is loaded.
  virtual bool ResumeLessonVideo(FrameD3DApp& frame) {
    (void)frame;
    return false;
  }
};

namespace links {
inline MovieLink& Movie() { return LinkSlot<MovieLink>::Get(); }
}  // namespace links
