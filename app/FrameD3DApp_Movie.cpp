/*
 * Forwards movie calls to the video subsystem's link and sets up the table for a lesson.
 * PlayMovie, StopMovie and ActivateMovie need a ready device, while the other forwards go through
 * without that check. StartLessonPosition loads a game file between two notices to the link, then
 * restores the aim aids and the view.
 */
#include <cstdio>

#include "app/FrameD3DApp.h"
#include "app/MovieLink.h"
#include "app/game/GameProc.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "app/keys/MatchServices.h"
#include "engine/log/geMessageLogger.h"
#include "platform/window/rhSystemCursor.h"
#include "ui/toolkit/uiDlgMan.h"

// The movie player lives in the video subsystem, reached through its link.

bool FrameD3DApp::PlayMovie(const char* file, int kind) {
  if (!IsDeviceReady()) return false;
  if (kind != 0 && kind != 1) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameD3DApp::PlayMovie - Whut Whoa, unknown movie type");
    return false;
  }
  return links::Movie().PlayMovie(*this, file, kind);
}

void FrameD3DApp::StopMovie() {
  if (!IsDeviceReady()) return;
  links::Movie().StopMovie(*this);
}

void FrameD3DApp::StopVideo() { links::Movie().StopVideo(*this); }

void FrameD3DApp::ActivateMovie(bool active) {
  if (!IsDeviceReady()) return;
  links::Movie().SetMovieActive(*this, active);
}

bool FrameD3DApp::HasMoviePlayer() const { return links::Movie().HasMoviePlayer(); }

bool FrameD3DApp::StartLessonPosition(const char* file, int value1, int value2, bool trackCueBallOnly) {
  if (!g_GameProc) return false;
  // Opened just to find out whether the file can be read; it is closed again before the game loads
  // it by name.
  FILE* f = file ? std::fopen(file, "rb") : nullptr;
  if (!f) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameD3DApp::StartLessonPosition - %s could not be opened",
                file ? file : "");
    return false;
  }
  std::fclose(f);
  links::Movie().LessonPositionLoading(*this);
  const bool loaded = g_GameProc->LoadGameFile(0, file, 7) == 1;
  // Sent for a failed load too, so the link hears the end of what LessonPositionLoading began.
  links::Movie().LessonPositionLoaded(*this, loaded);
  if (!loaded) return false;
  if (g_KeyControl) {
    // The lesson's values go in as the saved ones, and RestoreAimAids then applies them.
    g_KeyControl->savedTracking = value1;
    g_KeyControl->savedGhost = value2;
    g_KeyControl->RestoreAimAids();
  }
  GetMatchServices()->SetTrackCueBallOnly(trackCueBallOnly);
  if (g_DlgMan) g_DlgMan->PopAll(true);
  SetupViewFOV();
  return true;
}

bool FrameD3DApp::ResumeLessonVideo() { return links::Movie().ResumeLessonVideo(*this); }

void FrameD3DApp::MovieDrawCallback() { links::Movie().DrawOverlay(*this); }

// Asks for the buttons held at this moment rather than following messages. The codes aren't in bit
// order: 0x0800 tests the fifth bit, 0x10, and an unknown code is false.
bool FrameD3DApp::IsMouseButtonDown(uint16_t code) const {
  const unsigned m = rhMouseButtonsDown();
  switch (code) {
    case 0x1000:
      return m & 0x1;
    case 0x2000:
      return m & 0x2;
    case 0x4000:
      return m & 0x4;
    case 0x8000:
      return m & 0x8;
    case 0x0800:
      return m & 0x10;
    default:
      return false;
  }
}
