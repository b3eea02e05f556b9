// The per-frame state machine: one handler per game state.
#include "match/control/Control.h"

#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geFrameTimers.h"
#include "engine/time/geTimer.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/SceneLink.h"
#include "match/links/ShellLink.h"

Control* g_Control = nullptr;
// StartReplay sets this to GS_VIEW or GS_AIM; the step-back sets it to GS_AIM_2, which
// GS_STEPBACK_1 reads to keep mouse aiming active.
int g_ReplayReturn = GS_AIM;

namespace {

double ElapsedSeconds() { return geFrameTimers::GetGameTimer().GetElapsedSeconds(); }

void Push(int state) {
  if (g_GameStack) g_GameStack->Push(state);
}

int Pop(int def) { return g_GameStack ? g_GameStack->Pop(def) : def; }

bool AnimationRuns() { return g_Animation && g_Animation->GetAction() != 0; }

bool AdversaryActive() { return g_AdversaryControl && g_AdversaryControl->IsActive(); }

// An index outside the player range falls back to slot 0, so callers can index the view arrays
// with the result directly.
int ShooterSlot() {
  const int s = g_Game ? g_Game->h_Shooter : 0;
  return (s >= 0 && s < kMaxPlayers) ? s : 0;
}

}  // namespace

// The pitch is kept as a sine and cosine pair; AimTransition turns it back into an angle with
// atan2.
Control::Control() {
  defaultPitch[0] = std::sin(-0.1);
  defaultPitch[1] = std::cos(-0.1);
}

// The global is cleared only if it still points here, so destroying another instance leaves the
// registered one in place.
Control::~Control() {
  if (g_Control == this) g_Control = nullptr;
}

// Runs one frame. Shell input may first replace the state, then the camera is updated, the state's
// handler picks the next state, and the exit work at the end runs if the result differs from the
// state passed in.
int Control::Run(int state, const MouseEvent& m, int key) {
  // The state before shell input is kept, so that GS_STEPBACK, GS_SELECT_AND_MOVE and GS_REPLAY
  // can tell which state a key took the player out of.
  const int start = state;
  currentState = state;
  if (!g_Game) return state;
  if (state != GS_INITIALIZE) {
    // With no game set or an idle one the frame ends here, before previousState is updated;
    // GS_INITIALIZE is exempt.
    if (!g_GameSet || g_GameSet->IsIdle()) return state;
    if (key != 0) geLogPrintf(g_MessageLogger, 0, 5, "Control, key = %d", key);
    // Every step, with or without a key: a held prompt goes out on the first
    // step it may, and a held mode ends on the step its key is found up (a
    // released key sends no code).
    state = links::Shell().HandleInput(key, state);
  }
  links::Camera().UpdateActionCamera(links::Scene().IsTableLoaded() ? links::Scene().MaxViewDistance()
                                                                    : 300.0);
  // Shell input may have changed the state, and aim code such as SetButtAngle and AimDrag reads
  // currentState, so it is set again before the handlers run.
  currentState = state;

  Game& g = *g_Game;
  const bool playback = IsPlaybackActive();
  const bool demo = g_GameSet && g_GameSet->IsDemo();
  const bool computer = g.IsComputerShooter();
  const bool free = g.IsFreePractice();
  const int shooter = ShooterSlot();
  int next = state;

  switch (state) {
    case GS_INITIALIZE:
      g.h_Scratched = 0;
      g.h_GroupOwner = 0;
      g.h_ReturnState = GS_AIM;
      g.h_AimView[shooter].distance = g.h_ShotView[shooter].distance;
      g.SaveUndo();
      links::Shell().SetMouseCapture(true);
      ballsMoving = 0;
      next = GS_NOOP;
      break;
    case GS_VIEW:
      // The computer takes over from the view only if its control is not already active; otherwise
      // its turn would be started again from here while it is still running.
      if (!playback && !free && computer && !AdversaryActive()) {
        next = GS_COMPUTER;
      } else {
        g.h_ReturnState = GS_VIEW;
        links::Camera().BeginAimMode();
        next = GS_VIEW_1;
      }
      break;
    case GS_VIEW_1:
      links::Camera().OnRotateDrag(m.dx, m.dy);
      break;
    // A remote shooter comes first, but during the lag only once RemoteLagShot answers true. Then
    // comes the computer or demo, and a player's aim waits in this state while a transition or the
    // camera is busy. AimTransition(true) may finish at once, which skips GS_AIM_1.
    case GS_AIM:
      if (g.IsRemoteShooter() && (!(g.h_Flags & GF_LAG_PLAYING) || links::Online().RemoteLagShot()))
        next = GS_REMOTE_SHOT_INIT;
      else if (!playback && !free && (demo || computer))
        next = GS_COMPUTER;
      else if (transition || cameraBusy)
        next = GS_AIM;
      else
        next = AimTransition(true) ? GS_AIM_2 : GS_AIM_1;
      break;
    case GS_AIM_1:
      next = AimTransition(false) ? GS_AIM_2 : GS_AIM_1;
      break;
    case GS_AIM_2:
      if (!playback && !free && (demo || computer))
        next = GS_COMPUTER;
      else
        AimDrag(m);
      break;
    case GS_MOVE_BALL:
      if (g_BallControl)
        next = g_BallControl->StartMoveBall(previousState != GS_MOVE_BALL) ? GS_MOVE_BALL_1 : state;
      break;
    case GS_MOVE_BALL_1:
      if (g_BallControl) g_BallControl->ViewWhileMoving(m.dx, m.dy);
      break;
    case GS_SELECT_AND_MOVE:
      if (g_BallControl) g_BallControl->SelectAndMove(start != GS_SELECT_AND_MOVE, m.dx, m.dy);
      break;
    case GS_SHOOT:
      BeginStroke(m);
      links::Shell().SetMouseCapture(true);
      next = GS_SHOOT_1;
      break;
    case GS_SHOOT_1:
      // StrokeStep reports a finished stroke with the value GS_SHOT_TAKEN. That state is not
      // entered from here: StartMouseShot does the setup and the machine goes straight to
      // GS_ACTION.
      if (StrokeStep(m) == GS_SHOT_TAKEN) {
        StartMouseShot();
        next = GS_ACTION;
      }
      break;
    case GS_SHOT_TAKEN:
      StartStoredStroke();
      next = GS_ACTION;
      break;
    case GS_ACTION:
      ActionStep(m);
      break;
    case GS_UNDO:
      links::Cues().ShowStick(false);
      cameraMoving = 1;
      links::Recorder().ClockSetRunning(false);
      if (g_Animation) g_Animation->ForceTransition(AT_UNDO);
      // While the undo animation runs, the return state waits on the stack and GS_ACTION plays;
      // without an animation the machine goes there at once. GS_VIEW_1 is pushed as GS_VIEW, whose
      // handler calls BeginAimMode again.
      if (AnimationRuns()) {
        Push(g.h_ReturnState == GS_VIEW_1 ? int(GS_VIEW) : int(g.h_ReturnState));
        next = GS_ACTION;
      } else {
        next = g.h_ReturnState;
      }
      break;
    case GS_REPLAY:
      StartReplay(start);
      next = GS_ACTION;
      break;
    case GS_OVERHEAD:
      links::Camera().SetOverheadFlag();
      if (!AnimationRuns() && !AdversaryActive()) next = GS_VIEW;
      break;
    case GS_ENGLISH:
      EnglishDrag(m);
      break;
    case GS_BUTT_ANGLE:
      ButtAngleDrag(m);
      break;
    case GS_CENTER_VIEW: {
      links::Camera().OnPanDrag(m.dx, m.dy);
      double x = 0.5, y = 0.5;
      links::Camera().GetCenterFractions(&x, &y);
      // The top of the stack tells where the pan came from: GS_AIM_2 means aiming, so the centre
      // goes to the shooter's aim view; anything else, or an empty stack, stores it in the shot
      // view.
      const bool aiming = g_GameStack && !g_GameStack->IsEmpty() && g_GameStack->Top() == GS_AIM_2;
      CameraView& v = aiming ? g.h_AimView[shooter] : g.h_ShotView[shooter];
      v.centerX = x;
      v.centerY = y;
      break;
    }
    case GS_BALL_IN_HAND:
      if (g_BallControl)
        next = g_BallControl->StartBallInHand(previousState != GS_BALL_IN_HAND) ? GS_BALL_IN_HAND_1 : state;
      break;
    case GS_BALL_IN_HAND_1:
      if (g_BallControl) g_BallControl->MoveHeldBall(m.dx, m.dy);
      break;
    case GS_CENTER_HAND:
      if (g_BallControl) g_BallControl->CenterHand(m.dx, m.dy);
      break;
    case GS_WANDER_HAND:
      if (g_BallControl) g_BallControl->WanderHand(m.dx, m.dy);
      break;
    case GS_TRACK_FORCE:
      AdjustSpeedByMouse(m);
      break;
    case GS_MOMENTARY_OVERHEAD:
      cameraMoving = 1;
      break;
    case GS_COMPUTER: {
      links::Opponent().SetShooterRoster(g.h_Shooter);
      links::Recorder().ClockSetRunning(false);
      // A result of 2, also used when there is no adversary control, sets GS_AIM as the return
      // state. Other results put the camera in aim mode and show the computer as thinking. Both
      // cases continue in GS_VIEW_1.
      const int r = g_AdversaryControl ? g_AdversaryControl->Run(true) : 2;
      if (r == 2) {
        g.h_ReturnState = GS_AIM;
      } else {
        links::Camera().BeginAimMode();
        aimMode = AIM_COMPUTER_THINKS;
        g.h_ReturnState = GS_VIEW_1;
      }
      mouseMode = MM_VIEW;
      links::Shell().MarkFrameChanged();
      next = GS_VIEW_1;
      break;
    }
    case GS_WANDER_HAND_TERM:
      if (g_BallControl && g_BallControl->EndWanderHand(previousState != GS_WANDER_HAND_TERM))
        next = GameStack::BaseState(Pop(GS_WANDER_HAND_TERM));
      break;
    case GS_KIBITZ:
      // GS_VIEW is pushed before Kibitz starts, because Kibitz(true) may finish at once and the
      // Pop on the same frame needs the entry.
      Push(GS_VIEW);
      next = links::Recorder().Kibitz(true) ? Pop(GS_AIM) : GS_KIBITZ_1;
      break;
    case GS_KIBITZ_1:
      next = links::Recorder().Kibitz(false) ? Pop(GS_AIM) : GS_KIBITZ_1;
      break;
    case GS_CLOCK_SHOT_EXPIRED:
      // An expired clock fires a shot with a requested speed of 0, then takes the usual shot path;
      // forcedShot tells it apart from a played one.
      ShootTheBall(0.0);
      forcedShot = 1;
      g.StartShot();
      if (g_Animation) g_Animation->ForceTransition(AT_SHOT);
      aimMode = AIM_SHOT;
      EnableAutoDistance();
      Push(GS_AIM);
      links::Shell().MarkFrameChanged();
      next = GS_ACTION;
      break;
    case GS_REMOTE_SHOT_INIT:
      if ((replayAllowed || ((g.h_Flags & GF_LAG_PLAYING) && links::Online().IsOnline())) &&
          g_AdversaryControl) {
        // MoveToPresetView(true) starts the camera move and may complete it at once. If not, the
        // INIT_1 state repeats the call with false until it reports arrival.
        if (g_AdversaryControl->MoveToPresetView(true)) {
          links::Camera().BeginAimMode();
          next = GS_VIEW;
        } else {
          next = GS_REMOTE_SHOT_INIT_1;
        }
      } else {
        next = GS_VIEW;
      }
      break;
    case GS_REMOTE_SHOT_INIT_1:
    case GS_REMOTE_SHOT_INIT_2:
      if (!g_AdversaryControl || g_AdversaryControl->MoveToPresetView(false)) {
        links::Camera().BeginAimMode();
        next = GS_VIEW;
      }
      break;
    case GS_STEPBACK:
      // This holds on the frame where a key takes the player from GS_AIM_2 to the step-back. The
      // distance follows the field of view: a half-angle tangent of 0.5 gives 30 / 0.5 = 60.
      if (start == GS_AIM_2) {
        cameraMoving = 1;
        g_ReplayReturn = GS_AIM_2;
        viewDistance = 30.0 / links::Camera().GetTanHalfFov();
        next = GS_STEPBACK_1;
      }
      break;
    case GS_TRACK_INTERVAL:
      AdjustTrackInterval(m);
      break;
    case GS_STEPBACK_1:
      // Aiming goes on from the stepped-back view, and AimDrag does not store the distance in this
      // state.
      if (g_ReplayReturn == GS_AIM_2) AimDrag(m);
      cameraMoving = 1;
      break;
    case GS_RECORD_SHOOT:
      links::Recorder().ClockSetRunning(false);
      links::Shell().MarkFrameChanged();
      cameraMoving = inputBusy = 1;
      links::Cues().ShowStick(false);
      // The view is saved before the transition is forced, so that the player's own view is what
      // gets kept.
      links::Camera().SaveView();
      if (g_Animation) g_Animation->ForceTransition(AT_RECORDED_SHOT);
      Push(GS_VIEW);
      next = GS_ACTION;
      break;
    case GS_GOTO_ADVERSARY_VIEW:
      if (!g_AdversaryControl || g_AdversaryControl->MoveToPresetView(true)) {
        links::Camera().BeginAimMode();
        next = GS_VIEW;
      } else {
        next = GS_REMOTE_SHOT_INIT_2;
      }
      break;
    default:
      break;
  }

  // The comparison is with the state passed in, so the exit work also runs when shell input alone
  // caused the change.
  if (next != start) {
    if (aimMode != AIM_PLACING && g_BallControl) g_BallControl->HideHandBox();
    // The player can leave these states with the ball overlapping another, so it goes back to its
    // last free place before the next state begins.
    if ((start == GS_BALL_IN_HAND_1 || start == GS_SELECT_AND_MOVE) && g_BallControl)
      g_BallControl->RestoreHeldBall();
    if (next != GS_CENTER_HAND) links::Scene().ClearTableHighlight();
    if (start == GS_MOMENTARY_OVERHEAD) links::Camera().PopView();
  }
  previousState = start;
  return next;
}

void Control::StartMouseShot() {
  Game& g = *g_Game;
  geLogPrintf(g_MessageLogger, 0, 5, "GS_SHOOT_1 - %f", ElapsedSeconds());
  EnableAutoDistance();
  lagShot = (g.h_Flags & GF_LAG_PLAYING) ? 1 : 0;
  if (g_Animation) g_Animation->SetSkipToEnd(false);
  forcedShot = 0;
  // The entry under the stroke is taken off here and GS_AIM is pushed below, so one return state
  // replaces the other instead of piling up with each shot.
  Pop(GS_AIM);
  g.StartShot();
  geLogPrintf(g_MessageLogger, 0, 5, "GS_SHOOT_1 before ForceTransition - %f", ElapsedSeconds());
  if (g_Animation) g_Animation->ForceTransition(AT_SHOT);
  aimMode = AIM_SHOT;
  Push(GS_AIM);
  links::Shell().MarkFrameChanged();
  ShowShotReadout();
  if (links::Shell().GetPref(UP_CENTER_HEAD, false) == 1)
    links::Camera().MoveEyeAlongHorizontal(g.h_Stroke.englishX);
  // The copy comes after the optional eye shift, so the shooter's shot view includes the centred
  // head.
  links::Camera().CopyView(&g.h_ShotView[ShooterSlot()]);
  geLogPrintf(g_MessageLogger, 0, 5, "GS_SHOOT_1 end - %f", ElapsedSeconds());
}

// Differs from StartMouseShot in that no stack entry is popped and the shot view is not stored.
// After the shot, a playing recorder returns to GS_VIEW and a live game to GS_AIM.
void Control::StartStoredStroke() {
  Game& g = *g_Game;
  forcedShot = 0;
  g.StartShot();
  if (g_Animation) g_Animation->ForceTransition(AT_STORED_STROKE);
  aimMode = AIM_SHOT;
  EnableAutoDistance();
  if (links::Shell().GetPref(UP_CENTER_HEAD, false) == 1)
    links::Camera().MoveEyeAlongHorizontal(g.h_Stroke.englishX);
  Push(recorderState == RECORDER_PLAYING ? GS_VIEW : GS_AIM);
  links::Shell().MarkFrameChanged();
  ShowShotReadout();
}

void Control::StartReplay(int start) {
  Game& g = *g_Game;
  g_ReplayReturn = (start == GS_VIEW || start == GS_VIEW_1) ? GS_VIEW : GS_AIM;
  links::Recorder().ClockSetRunning(false);
  // The counter is tested before it is set to 2 below, so a replay requested while an earlier one
  // still counts down does not mark the shot again.
  if (replayCounter == 0 && AnimationRuns()) links::Players().SetReplayedShot(true);
  g.h_Undo.h_ReturnState = g.h_ReturnState;
  links::Shell().MarkFrameChanged();
  cameraMoving = inputBusy = 1;
  links::Cues().ShowStick(false);
  replayCounter = 2;
  newTurnCountdown = 2;
  // The shooter comes from the undo record, since the turn may have passed on after the shot being
  // replayed. The range is checked before the index reaches Kind.
  const int undoShooter = g.h_Undo.h_Shooter;
  adversaryShooter = (g.h_PlayerCount > 0 && undoShooter >= 0 && undoShooter < kMaxPlayers &&
                      links::Players().Kind(undoShooter) == PLAYER_REMOTE)
                         ? 1
                         : 0;
  // A computer turn in progress is stopped before the view is saved and the replay starts, so the
  // two do not drive the camera together.
  if (AdversaryActive()) {
    g_AdversaryControl->SetActive(false);
    links::Opponent().Process(2);
    links::Camera().MarkChanged();
  }
  links::Camera().SaveView();
  if (g_Animation) g_Animation->ForceTransition(AT_REPLAY);
  Push(g_ReplayReturn);
  ShowShotReadout();
}
