/*
 * Forwards the requests of the key commands and the frame to the match's own modules through a
 * replaceable service object, adding range and null checks where a call needs them. Callers fetch
 * the current object through GetMatchServices, which starts out with the built-in one. The view
 * link's base methods work on the camera instead: PushView saves its view and sets a flag, and
 * PopView uses that flag to decide whether there is a view to restore.
 */
#include "app/keys/MatchServices.h"

#include "app/keys/ViewControlLink.h"
#include "engine/log/geMessageLogger.h"
#include "match/aids/CommandAvailability.h"
#include "match/aids/ShotClock.h"
#include "match/aids/TrackingLines.h"
#include "match/game/Game.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CameraLink.h"
#include "match/links/SceneLink.h"
#include "match/record/MatchState.h"
#include "match/record/Recorder.h"
#include "render/LoadScene.h"
#include "render/SceneServices.h"
#include "render/camera/Camera.h"
#include "render/scene/Scene.h"

namespace {
MatchServices g_base;
MatchServices* g_tests = &g_base;
}  // namespace

MatchServices* GetMatchServices() { return g_tests; }
// Null puts the built-in services back, so the pointer is never null. The object is not owned here
// and must outlive its use.
void SetMatchServices(MatchServices* tests) { g_tests = tests ? tests : &g_base; }

void ViewControlLink::PushView(int kind) {
  (void)kind;
  links::Camera().SaveView();
  temporary = true;
}

void ViewControlLink::PopView(int flag) {
  (void)flag;
  // Restores only after a push, so a second pop in a row leaves the camera alone.
  if (temporary) links::Camera().RestoreView();
  temporary = false;
}

bool ViewControlLink::IsLocationLoaded() { return links::Scene().IsTableLoaded(); }

void ViewControlLink::Draw3DScene() {
  static bool logged = false;
  if (!logged) {
    // Set before the camera is looked at, so the log gets one attempt per run, in the first frame.
    logged = true;
    geLogPrintf(g_MessageLogger, 0, 5, "ViewControl - first scene frame, renderer %s",
                SceneRendererInstalled() ? "installed" : "not available");
    if (g_Camera && g_LoadScene) {
      // The view's eye field is the point looked at; the viewer's own position comes from
      // GetEyePosition.
      const CameraView& v = g_Camera->GetView();
      double eye[3];
      g_Camera->GetEyePosition(eye);
      geLogPrintf(g_MessageLogger, 0, 5,
                  "ViewControl - eye %.1f %.1f %.1f, look at %.1f %.1f %.1f, distance %.1f, room %s", eye[0],
                  eye[1], eye[2], v.eye[0], v.eye[1], v.eye[2], v.distance,
                  g_LoadScene->GetRoomModel() ? "loaded" : "none");
    }
  }
  // The leading :: picks the free function; without it the method would call itself.
  if (SceneRendererInstalled()) ::Draw3DScene();
}

bool MatchServices::Test(CommandTest test) {
  // Indexed by CommandTest, so the order must follow the enum: CT_MISCALL is 5 and picks the sixth
  // entry, CMD_CanMiscall.
  static constexpr CommandPredicate kPredicates[CT_COUNT] = {
      CMD_CanSpotRemoveBalls, CMD_CanDeclareDraw,     CMD_CanWhileLoadLocked,  CMD_CanKibitzShot,
      CMD_CanLoadSavedGame,   CMD_CanMiscall,         CMD_CanQuitMatch,        CMD_CanResignGame,
      CMD_CanSaveGame,        CMD_CanChangeTurn,      CMD_CanPushOut,          CMD_CanSafety,
      CMD_CanSpotLowestBall,  CMD_CanDesignateBallOn, CMD_CanNominateFreeBall, CMD_CanBilliardsTrickPrompt,
      CMD_CanCustomTable,     CMD_CanTrickPrompt,     CMD_CanToggleJumpCue,    CMD_CanLoadNextShot,
      CMD_CanReRackBalls,     CMD_CanOpenCueCase,     CMD_CanShowRuleOptions,  CMD_CanStartRecording,
      CMD_CanEndRecording,    CMD_CanCallShot,        CMD_CanShotInfo,
  };
  // The range test comes first and stops the evaluation, so CT_COUNT or a negative value gives
  // false without touching the table.
  return test >= 0 && test < CT_COUNT && kPredicates[test]();
}

// The tracking switches live with the tracking lines, the ghost ball with the
// aim aids' link (the cue display reads it there).
bool MatchServices::TrackingLinesOn() { return ::TrackingLinesOn(); }
void MatchServices::SetTrackingLines(bool on) { ::SetTrackingLines(on); }
bool MatchServices::TrackCueBallOnly() { return ::TrackCueBallOnly(); }
void MatchServices::SetTrackCueBallOnly(bool on) { ::SetTrackCueBallOnly(on); }
bool MatchServices::GhostBallOn() { return links::AimAids().GhostBall(); }
void MatchServices::SetGhostBall(bool on) { links::AimAids().SetGhostBall(on); }

void MatchServices::ShotClockSetup(int shotTime, int extensions, int extensionLength) {
  // The casts narrow the values: extensions must lie in 0 to 255, as 256 would arrive as 0.
  ShotClock_Setup((int16_t)shotTime, (uint8_t)extensions, (int16_t)extensionLength);
}
void MatchServices::ShotClockNewGame() { ShotClock_NewGame(); }
bool MatchServices::ShotClockTick() { return ShotClock_Tick(); }
bool MatchServices::ShotClockEnabled() { return ShotClock_IsEnabled(); }

bool MatchServices::RecordOpen() { return Record_Save(RECORD_SAVE_INIT); }
void MatchServices::RecordEvent(int event, int value) { Record_Save(event, value); }
void MatchServices::RecordPlay(int* state) { Record_Play(nullptr, state, true, false); }
void MatchServices::RecordSetPlaybackDelay(int delay) { Record_SetPlaybackDelay(delay, nullptr); }

bool MatchServices::RecordRestoreState(const uint8_t* buffer, int size) {
  // A recording is read by the recorder itself (Record_Play with its path);
  // the full state comes from its own record buffer.
  (void)buffer;
  (void)size;
  return Record_RestoreState();
}

bool MatchServices::LoadGameState(const uint8_t* buffer, int size) {
  // Caught before the cast to size_t below, which would turn a negative size into a huge length.
  if (!buffer || size <= 0) {
    RefuseMatchState("the file is empty");
    return false;
  }
  if (!::LoadGameState(buffer, (size_t)size, false)) return false;
  // Reached only once the state was accepted; with no game present the load still counts as a
  // success.
  if (g_Game) g_Game->RestoreUndo();
  return true;
}
