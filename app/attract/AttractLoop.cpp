/*
 * Runs a demo show as a state machine that AttractStep advances a little on each call. The reset
 * state empties the game stack; after that the playlist entries are loaded, replayed and left in
 * turn, starting over after the last. Loading an entry stamps its start time, and the shot, the
 * end of the entry and a path from AttractBuildPath are all timed from that stamp, so a path has
 * to be built after its entry is loaded. The state is file-wide, so there is one show at a time.
 */
#include "app/attract/AttractLoop.h"

#include <cstdio>
#include <memory>

#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/keys/KeyControl.h"
#include "app/keys/MatchServices.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geAnimPath.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/time/geGameClock.h"
#include "match/control/GameStates.h"
#include "match/game/GameStack.h"
#include "match/links/CueLink.h"
#include "render/camera/Camera.h"

namespace {

// Times are seconds from the load: aa2d.rhp starts its shot after 4.8 and is left at 10. The table
// is writable because loading an entry stamps its start time in the last column.
AttractEntry g_entries[kAttractEntries] = {
    {"i6.rhp", 6.0, 10.0, 0, 0, 0.0, 0.0},
    {"aa2d.rhp", 4.8, 10.0, -2, 1, 0.0, 0.0},
    {"deeppocketspubbreak.rhg", 3.8, 13.0, 0, 0, 0.0, 0.0},
    {"aa4.rhp", 0.0, 10.0, 0, 0, 0.0, 0.0},
    {"hardtimesbreak.rhg", 0.0, 10.0, 0, 0, 0.0, 0.0},
    {"pitstopbreak.rhg", 2.0, 10.0, 0, 0, 0.0, 0.0},
    {"snookerbreak.rhg", 2.0, 10.0, 0, 0, 0.0, 0.0},
};

int g_state = ATTRACT_RESET;
int g_entry = 0;
int g_result = ATTRACT_RUNNING;
int g_introPhase = 0, g_introCount = 0;
bool g_shotStarted = false, g_trackingCheck = false;
double (*g_clock)() = nullptr;
// The path the camera follows. The camera keeps a pointer to the path it was
// started on, so a path is only deleted once the camera follows another one.
std::unique_ptr<geAnimPath> g_path;
bool g_pathRunning = false;

double Now() {
  if (g_clock) return g_clock();
  return (double)GameClockGetElapsedTicks() / (double)GameClockGetTicksPerSecond();
}

void ResetStack(int state) {
  if (!g_GameStack) return;
  while (!g_GameStack->IsEmpty()) g_GameStack->Pop(state);
  g_GameStack->currentState = state;
}

void LoadFile(const char* path) {
  if (g_GameProc) g_GameProc->LoadGameFile(0, path, 0);
}

// The key control is used as a toggle, so the present setting is compared first; toggling blindly
// could turn wanted lines off.
void SetTracking(bool wanted) {
  if (GetMatchServices()->TrackingLinesOn() != wanted && g_KeyControl) g_KeyControl->ToggleTrackingLines();
}

}  // namespace

// A negative index gives the first entry and one past the end wraps: 9 gives entry 2.
const AttractEntry& AttractGetEntry(int index) { return g_entries[index < 0 ? 0 : index % kAttractEntries]; }
void AttractSetState(int state) { g_state = state; }
void AttractRestart() { g_state = ATTRACT_RESET; }
bool AttractIsRunning() { return g_state != ATTRACT_STOPPED && g_state != ATTRACT_RESET; }
// Clears the flag alone. The path object stays in g_path because the camera may still point at it.
void AttractFreePath() { g_pathRunning = false; }
bool AttractPathRunning() { return g_pathRunning; }

void AttractBuildPath(int entry, const geAnimPathPosKey* positions, const geAnimPathRotKey* rotations,
                      int keyCount, double duration) {
  AttractFreePath();
  if (keyCount <= 0 || !positions || !rotations || !g_Camera) return;
  auto path = std::make_unique<geAnimPath>(positions, keyCount, rotations, keyCount);
  const AttractEntry& e = AttractGetEntry(entry);
  CameraView v = g_Camera->GetView();
  v.distance = 0.0;
  g_Camera->SetView(v);
  // The camera moves to the new path before g_path is replaced, since that assignment deletes the
  // old one.
  g_Camera->StartAnimation(path.get(), (float)duration, (float)(e.startTime + e.delay));
  g_path = std::move(path);
  g_pathRunning = true;
}
int AttractGetState() { return g_state; }
int AttractGetEntryIndex() { return g_entry; }
void AttractSetClock(double (*now)()) { g_clock = now; }

int AttractStep(int input, bool hold) {
  const double now = Now();
  // Input 123 ends the show from any state but the intro, where every nonzero input, 123 included,
  // leads to the reset state instead.
  if (input == 123 && g_state != ATTRACT_INTRO) {
    g_state = ATTRACT_STOPPED;
    return g_result = ATTRACT_FINISHED;
  }
  switch (g_state) {
    case ATTRACT_INTRO:
      g_result = ATTRACT_RUNNING;
      if (input != 0) {
        g_state = ATTRACT_RESET;
        return g_result = ATTRACT_INTRO_SKIPPED;
      }
      // Two steps make one count and the third count ends the intro, so it lasts six steps; the
      // position is loaded on the first.
      if (g_introPhase == 0) {
        if (g_introCount == 0) {
          if (g_UserPrefs) g_UserPrefs->Set(UP_REORIENT_SPEED, 100);
          char path[300];
          std::snprintf(path, sizeof path, "%s/%s/%s", GetProgramFolder(), "dezoriv/arcade", "howto.rhp");
          LoadFile(path);
        }
        g_introPhase = 1;
      } else {
        g_introPhase = 0;
        if (++g_introCount >= 3) {
          g_state = ATTRACT_RESET;
          g_result = ATTRACT_FINISHED;
        }
      }
      return g_result;
    case ATTRACT_RESET:
      g_entry = 0;
      g_result = ATTRACT_RUNNING;
      ResetStack(GS_NOOP);
      links::Cues().ShowStick(false);
      g_introPhase = g_introCount = 0;
      g_state = ATTRACT_FIRST_ENTRY;
      return g_result;
    case ATTRACT_FIRST_ENTRY:
      if (g_Camera) g_Camera->SetCentre(0.5, 0.8);
      g_entry = 0;
      g_state = ATTRACT_LOAD_ENTRY;
      [[fallthrough]];
    case ATTRACT_LOAD_ENTRY: {
      AttractEntry& e = g_entries[g_entry];
      char folder[260] = ".";
      GetFrontEndLink()->DataFolder(5, folder, sizeof folder);
      char path[400];
      std::snprintf(path, sizeof path, "%s/%s", folder, e.file);
      LoadFile(path);
      e.startTime = now;
      SetTracking((e.flags & 1) != 0);
      g_shotStarted = false;
      ResetStack(GS_VIEW);
      g_trackingCheck = false;
      g_state = ATTRACT_RUN_ENTRY;
    }
      [[fallthrough]];
    case ATTRACT_RUN_ENTRY: {
      AttractEntry& e = g_entries[g_entry];
      const double elapsed = now - e.startTime;
      const double t = now - (e.startTime + e.delay);
      // With a delay of 0 the loading step falls through to here with t at 0 and returns, so the
      // shot starts on a later step at the earliest.
      if (t <= 0) return g_result;
      const bool flying = g_pathRunning && g_Camera && g_Camera->StepAnimation((float)now);
      if (!flying && !hold && elapsed >= e.duration) {
        AttractFreePath();
        if (++g_entry >= kAttractEntries) {
          g_entry = 0;
          g_state = ATTRACT_FIRST_ENTRY;
          g_shotStarted = g_trackingCheck = false;
        } else {
          g_state = ATTRACT_LOAD_ENTRY;
        }
        return g_result;
      }
      if (g_GameFrame) g_GameFrame->MarkDirty();
      if (!g_shotStarted && now > e.startTime + e.shotTime) {
        // The entry's rate is the replay step itself: -2 replays at a quarter of the speed.
        if (g_KeyControl) g_KeyControl->replayStep = e.replayRate;
        // On a fresh start the replay state is not set, yet the shot still counts as started, so
        // this is not tried again.
        if (!(g_GameProc && g_GameProc->freshStart) && g_GameStack) g_GameStack->currentState = GS_REPLAY;
        g_shotStarted = g_trackingCheck = true;
        if ((e.flags & 2) && g_UserPrefs) {
          g_UserPrefs->Set(UP_ACTION_CAMERA, 1);
          g_UserPrefs->Set(UP_REPLAY_CAMERA, 1);
        }
      }
      if (hold && elapsed >= e.duration && g_KeyControl)
        for (int i = 0; i < 3; ++i) g_KeyControl->ReplayRateUp();
      // Lines the entry wants are shown up to the shot and switched off in the step that starts
      // it; hold puts that off until it is released.
      if (!hold && g_trackingCheck) {
        if (GetMatchServices()->TrackingLinesOn() && g_KeyControl) g_KeyControl->ToggleTrackingLines();
        g_trackingCheck = false;
      }
      return g_result;
    }
    default:
      return g_result;
  }
}
