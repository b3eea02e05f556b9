// Shot execution: the mouse stroke, firing the stroke, the computer's shot,
// replays, recorded shots, the replay bar, the start of each turn and the reset.
#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geFrameTimers.h"
#include "engine/time/geGameClock.h"
#include "engine/time/geTimer.h"
#include "match/control/AdversaryControl.h"
#include "match/control/AimText.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"

namespace {

double ElapsedSeconds() { return geFrameTimers::GetGameTimer().GetElapsedSeconds(); }

int Pref(int slot, bool fromCopy = false) { return links::Shell().GetPref(slot, fromCopy); }

// Falls back to slot 0 when there is no game or h_Shooter lies outside 0 to kMaxPlayers - 1, so
// the result can index h_ShotView without another check.
int ShooterSlot() {
  const int s = g_Game ? g_Game->h_Shooter : 0;
  return (s >= 0 && s < kMaxPlayers) ? s : 0;
}

double Amplification() {
  switch (g_Game ? g_Game->h_AmplifyMode : 0) {
    case 1:
      return 0.25;
    case 2:
      return 4.0;
    default:
      return 1.0;
  }
}

// Runs up to three playback frames at once, each finished one taking the next step.
void RunThreeFrames() {
  if (!g_Animation) return;
  for (int i = 0; i < 3 && g_Animation->GetAction() != 0; ++i)
    if (g_Animation->Frame()) g_Animation->Next();
}

}  // namespace

// Needs a live g_Game. The stick rests at 1.5, the same distance MouseToStickDistance gives for a
// count of zero, and tipDepth 1.0 lies in front of it, so a fresh stroke does not count as a hit
// before the mouse has moved. The butt angle is in radians, about 4.27 degrees.
void Control::ResetAim() {
  GameStroke& s = g_Game->h_Stroke;
  s.setButtAngle = minButtAngle = GetDefaultButtAngle();
  s.buttAngle = 0.07451253612920211;
  s.englishX = s.englishY = 0.0;
  s.reqEnglishX = s.reqEnglishY = 0.0;
  s.stickDistance = 1.5;
  s.tipDepth = 1.0;
  changed = 0;
}

// The upper limit comes from the cue and butt angle, or is 1000 in free practice. A positive speed
// below 1 is raised to 1, so 0.4 becomes 1.0, but 0 stays 0; ReplayShot and PlayRecordedShot take
// a speed of exactly 0 to mean there is no shot to play.
double Control::ClampStrokeSpeed(double speed, double buttAngle) const {
  const double top = g_Game->IsFreePractice() ? 1000.0 : links::Cues().GetMaxStrokeSpeed(buttAngle);
  if (speed > top) speed = top;
  if (speed > 0.0 && speed < 1.0) speed = 1.0;
  return speed;
}

// Fixes the stroke and prepares undo, camera and flags, but does not start the balls itself:
// UpdateStroke sets strokeReached after this call and StrokeStep then reports GS_SHOT_TAKEN. The
// clamped speed is stored before SaveUndo so that the snapshot is taken with the final stroke in
// place.
void Control::ShootTheBall(double speed) {
  Game& g = *g_Game;
  geLogPrintf(g_MessageLogger, 0, 5, "ShootTheBall - %f", ElapsedSeconds());
  links::Recorder().ClockSetRunning(false);
  g.h_Stroke.speed = ClampStrokeSpeed(speed, g.h_Stroke.buttAngle);
  LogStroke();
  computerTurnPrepared = 0;
  g.SaveUndo();
  links::Camera().CopyView(&g.h_ShotView[ShooterSlot()]);
  links::Cues().ShowStick(false);
  justShot = 1;
  shotTick = GameClockGetLastTick();
  GameClockSetSlowMotion(0);
  g.h_ResultCode = RC_NONE;
  // Clearing the amplification here cannot change the current shot, because UpdateStroke has
  // already run MouseToSpeed to form the argument. It makes the next stroke start at factor 1.
  g.h_AmplifyMode = 0;
  mouseMode = MM_VIEW;
  links::Status().ShowAmplifyState(false);
  if (Pref(UP_ACTION_CAMERA) == 2) {
    if (g.IsFreePractice() || links::Trainer().IsRunning() || g.IsPersonShooter() ||
        Pref(UP_ADVERSARY_CAMERA) == 4)
      links::Camera().ArmActionCamera();
  }
  replayAllowed = 1;
  geLogPrintf(g_MessageLogger, 0, 5, "ShootTheBall end - %f", ElapsedSeconds());
}

// The struck tip and elevation beside the player's own: the cue clearance
// may raise the butt over a rail or a ball and, unless the player set the tip
// this turn, move the tip up the cue ball (at most 0.7 above its centre).
// The tip's height above the centre (english y is measured downwards); the
// centre logs as 0.000, not -0.000.
static double Up(double englishY) { return 0.0 - englishY; }

void Control::LogStroke() const {
  if (g_Game == nullptr) return;
  const GameStroke& s = g_Game->h_Stroke;
  geLogPrintf(
      g_MessageLogger, 0, 3,
      "ShootTheBall - speed %.2f, tip x %.3f y %.3f (set %.3f %.3f), butt angle %.2f degrees (set %.2f)",
      s.speed, s.englishX, Up(s.englishY), s.reqEnglishX, Up(s.reqEnglishY), s.buttAngle * 57.29577951307855,
      s.setButtAngle * 57.29577951307855);
  // Both values are compared exactly, so even a tiny shift is logged. With reqEnglishY 0 and
  // englishY -0.3 the line reads from 0.000 to 0.300, since Up flips the sign.
  if (s.englishY != s.reqEnglishY)
    geLogPrintf(g_MessageLogger, 0, 3, "ShootTheBall - the cue clearance moved the tip from %.3f to %.3f",
                Up(s.reqEnglishY), Up(s.englishY));
}

// Turns the summed mouse count into a distance, with 1.5 as the rest position. At sensitivity 100
// a count of 80 gives 0.125 * 80 + 1.5 = 11.5; amplify mode 1 makes it 4.0 and mode 2 makes it
// 41.5.
double Control::MouseToStickDistance(double count) const {
  return 0.01 * Pref(UP_MOUSE_STROKE_SENSITIVITY) * 0.125 * count * Amplification() + 1.5;
}

// Uses the same scale as MouseToStickDistance but without the 1.5, since a constant offset adds
// nothing to a speed. The two factors must stay equal, or the shot would no longer match the stick
// movement on screen.
double Control::MouseToSpeed(double speed) const {
  return 0.01 * Pref(UP_MOUSE_STROKE_SENSITIVITY) * 0.125 * speed * Amplification();
}

bool Control::IsAmplifyApplicable() const {
  if (!g_Game || g_Game->h_AmplifyMode == 0) return false;
  switch (mouseMode) {
    case 1:
    case 5:
    case 6:
    case 7:
    case 9:
    case 11:
      return false;
    default:
      return true;
  }
}

// Setting mouseMode to MM_VIEW makes the next UpdateStroke take its setup branch, which measures
// the room behind the cue. Clearing strokeReached keeps StrokeStep from reporting the previous
// shot again.
void Control::BeginStroke(const MouseEvent&) {
  strokeReached = 0;
  links::Shell().SetMouseCapture(false);
  aimMode = AIM_STROKING;
  mouseMode = MM_VIEW;
  strokeStarted = 0;
  const double T = geFrameTimers::kFineTimerResolution;
  // A preference of zero or less would break the division below, so 8 stands in for it. The
  // accumulation time is given in milliseconds and converted to fine timer units: 50 becomes a
  // twentieth of T.
  const int fitTime = Pref(UP_MOUSE_FIT_TIME) > 0 ? Pref(UP_MOUSE_FIT_TIME) : 8;
  links::Recorder().StrokeBegin(int(std::lround(T / fitTime)),
                                int(std::lround(Pref(UP_MOUSE_ACCUM_TIME) * T / 1000.0)),
                                Pref(UP_MOUSE_VELOCITY_COMP));
  links::Shell().MarkFrameChanged();
}

// The first call after BeginStroke sets the limit for pulling back and reads no mouse samples;
// later calls drain the raw buffer, move the stick and fire once it reaches tipDepth.
void Control::UpdateStroke(const MouseEvent&) {
  GameStroke& s = g_Game->h_Stroke;
  if (mouseMode != MM_STROKE) {
    mouseMode = MM_STROKE;
    const double kept = s.stickDistance;
    // The stick is moved back by its whole length just for the NearestStickHit query. The kept
    // distance must be put back before StrokeStep places the stick, or it would be drawn far
    // behind the ball.
    s.stickDistance = kept + links::Cues().GetStickLength();
    const double hit = links::Cues().NearestStickHit(RefreshPivotMode());
    links::Status().ShowAmplifyState(hit != 0.0);
    s.stickDistance = kept;
    maxStickDistance = hit + 1.5;
    // The limit must stay beyond tipDepth, otherwise clamping the distance would itself trigger
    // the shot. With hit 0 and tipDepth 1.6 the limit of 1.5 is raised to 1.7.
    if (maxStickDistance < s.tipDepth + 0.1) maxStickDistance = s.tipDepth + 0.1;
  } else {
    RawMouseSample sample{};
    while (links::Shell().GetMouseRawBuffer(&sample)) {
      if (!strokeStarted) {
        // Positive dy pulls the stick back. Samples before the first pull are dropped, so a stroke
        // cannot begin with a forward push and fire from the rest position.
        if (sample.dy <= 0) continue;
        strokeStarted = 1;
        strokeCount = 0.0;
      }
      links::Recorder().StrokeAddSample(sample.dy, sample.time);
      strokeCount += sample.dy;
      s.stickDistance = MouseToStickDistance(strokeCount);
      // The clamp limits the distance but not strokeCount, so an excessive pull must be undone
      // first. At sensitivity 100 without amplification and a limit of 11.5, a count of 100 would
      // mean 14.0; the stick stays at 11.5 until the count falls below 80.
      if (s.stickDistance > maxStickDistance) s.stickDistance = maxStickDistance;
      // Stops at the sample that passes the tip depth, so mouse movement after contact does not
      // enter the recorder's speed measurement.
      if (s.stickDistance < s.tipDepth) break;
    }
    if (s.stickDistance <= s.tipDepth) {
      s.stickDistance = s.tipDepth;
      // A push too quick for the fit (one or two reports) is measured over
      // the reports it came in; only a stroke without forward motion gets the
      // default.
      double measured = links::Recorder().StrokeGetSpeed();
      if (measured <= 0.0) measured = links::Recorder().StrokeGetReportSpeed();
      // The default of 10 skips MouseToSpeed and so ignores sensitivity and amplification. A
      // measured 400 at sensitivity 100 without amplification becomes 50. ShootTheBall still
      // clamps either value.
      ShootTheBall(measured > 0.0 ? MouseToSpeed(measured) : 10.0);
      strokeReached = 1;
      // The player's own stroke left an undo copy of its start, as the
      // computer's does: a loaded position (a lesson's practice, a saved
      // game) may be retried from here. Never against a remote player.
      if (g_Game && !(g_Game->h_PlayerKinds & PK_REMOTE)) undoBlocked = 0;
    }
  }
  links::Shell().MarkFrameChanged();
}

int Control::StrokeStep(const MouseEvent& mouse) {
  UpdateStroke(mouse);
  links::Cues().PlaceCurrentStick();
  return strokeReached ? GS_SHOT_TAKEN : GS_SHOOT_1;
}

// Called once with start true, then with false until it returns 1. Step 0 restores the position,
// step 1 continues the stroke animation, step 2 starts the balls and step 3 means done. A stroke
// speed of 0 ends it at once.
int Control::ReplayShot(bool start) {
  Game& g = *g_Game;
  if (g.h_Stroke.speed == 0.0) return 1;
  if (start) {
    replayStep = 0;
    links::Status().ShowReplayInfo(true);
  }
  switch (replayStep) {
    case 0:
      links::Shell().StopEffectSounds();
      g.h_ResultCode = RC_NONE;
      g.RestoreUndo();
      links::Cues().ShowStick(true);
      // The original stroke was fired with the stick at tipDepth, so it goes back to the rest
      // distance before the animation begins.
      g.h_Stroke.stickDistance = 1.5;
      aimMode = AIM_REPLAY;
      links::Status().UpdateHelpText();
      GameClockSetSlowMotion(-links::Shell().GetReplayRate());
      links::Status().SetDirty(3);
      links::Camera().RestoreView();
      // The view is copied after RestoreView and the undo saved after RestoreUndo, so both again
      // describe the start of the shot and it can be replayed from there.
      links::Camera().CopyView(&g.h_ShotView[ShooterSlot()]);
      g.SaveUndo();
      g.h_ResultCode = RC_NONE;
      g.h_AmplifyMode = 0;
      mouseMode = MM_VIEW;
      replayShot = 1;
      ballsMoving = 1;
      // AnimateStroke(true) begins the stroke and returns true once it is finished; without an
      // adversary control the stroke is skipped. Either way the balls start on a later call, not
      // in this one.
      replayStep = (!g_AdversaryControl || g_AdversaryControl->AnimateStroke(true)) ? 2 : 1;
      break;
    case 1:
      if (!g_AdversaryControl || g_AdversaryControl->AnimateStroke(false)) replayStep = 2;
      break;
    case 2:
      geLogPrintf(g_MessageLogger, 0, 5, "ReplayShot - %f", ElapsedSeconds());
      if (Pref(UP_ACTION_CAMERA) == 2 && Pref(UP_REPLAY_CAMERA) == 1) links::Camera().ArmActionCamera();
      replayShot = 0;
      links::Cues().ShowStick(false);
      g.StartShot();
      aimMode = AIM_REPLAY;
      replayAllowed = 0;
      replayStep = 3;
      break;
    default:
      break;
  }
  links::Shell().MarkFrameChanged();
  return replayStep == 3 ? 1 : 0;
}

// Works in steps like ReplayShot, but starts from the current position instead of restoring the
// undo copy. Step 1 carries the cue ball when it is in hand, steps 2 and 3 animate the stroke,
// step 4 starts the balls and step 5 means done.
int Control::PlayRecordedShot(bool start) {
  Game& g = *g_Game;
  if (g.h_Stroke.speed == 0.0) return 1;
  if (start) recordedShotStep = 0;
  switch (recordedShotStep) {
    case 0:
      links::Camera().CopyView(&g.h_ShotView[ShooterSlot()]);
      g.SaveUndo();
      if (Pref(UP_ACTION_CAMERA) == 2 && Pref(UP_ADVERSARY_CAMERA) == 4) links::Camera().ArmActionCamera();
      links::Cues().ShowStick(true);
      aimMode = AIM_RECORDED_SHOT;
      links::Status().UpdateHelpText();
      g.h_Stroke.stickDistance = 1.5;
      links::Status().SetDirty(3);
      g.h_ResultCode = RC_NONE;
      g.h_AmplifyMode = 0;
      mouseMode = MM_VIEW;
      replayShot = 1;
      ballsMoving = 1;
      if (g.h_Flags & GF_BALL_IN_HAND) {
        // The ball's current location is the destination, so it must be handed over before the
        // loop overwrites it with the saved one. PlaceCueBall then animates from there; the undo
        // saved above still holds the destination.
        links::Opponent().SetAimViewPoint(g_BallStates[0].d_loc);
        for (int i = 0; i < 3; ++i) g_BallStates[0].d_loc[i] = g.h_SavedCueBall[i];
        g_BallStates[0].d_change = 1;
        recordedShotStep = (!g_AdversaryControl || g_AdversaryControl->PlaceCueBall(true)) ? 2 : 1;
      } else {
        recordedShotStep = 2;
      }
      break;
    case 1:
      if (!g_AdversaryControl || g_AdversaryControl->PlaceCueBall(false)) recordedShotStep = 2;
      break;
    case 2:
    case 3:
      // RecorderCommand clears replayShot when it pauses or steps. The sequence then jumps to its
      // end without calling StartShot.
      if (!replayShot) {
        recordedShotStep = 5;
      } else {
        const bool first = recordedShotStep == 2;
        recordedShotStep = (!g_AdversaryControl || g_AdversaryControl->AnimateStroke(first)) ? 4 : 3;
      }
      break;
    case 4:
      replayShot = 0;
      links::Cues().ShowStick(false);
      g.StartShot();
      aimMode = AIM_RECORDED_SHOT;
      links::Status().UpdateHelpText();
      replayAllowed = 0;
      recordedShotStep = 5;
      break;
    default:
      break;
  }
  links::Shell().MarkFrameChanged();
  return recordedShotStep == 5 ? 1 : 0;
}

// Loads the opponent's planned shot into the game before SaveUndo, so the snapshot includes it.
// Unlike ShootTheBall, this path does not clamp the speed.
void Control::RemoteShoot() {
  Game& g = *g_Game;
  geLogPrintf(g_MessageLogger, 0, 5, "RemoteShoot - %f", ElapsedSeconds());
  uint8_t planned[kPlannedShotSize] = {};
  const int size = links::Opponent().GetPlannedShot(planned, kPlannedShotSize);
  g.SetPlannedShot(planned, size);
  links::Camera().CopyView(&g.h_ShotView[ShooterSlot()]);
  g.SaveUndo();
  if (Pref(UP_ACTION_CAMERA) == 2 && Pref(UP_ADVERSARY_CAMERA) == 4) links::Camera().ArmActionCamera();
  links::Cues().ShowStick(false);
  justShot = 1;
  shotTick = GameClockGetLastTick();
  GameClockSetSlowMotion(0);
  g.h_ResultCode = RC_NONE;
  links::Recorder().ClockRestart(false, true, 0);
  g.h_AmplifyMode = 0;
  mouseMode = MM_VIEW;
  if (!(g.h_Flags & GF_LAG_PLAYING)) replayAllowed = 0;
}

// Play receives the address of the local state and may change it; the result is written back to
// the game stack and returned. Without active playback the current state comes back untouched.
int Control::RecorderCommand(int command) {
  int state = g_GameStack ? g_GameStack->currentState : currentState;
  if (!IsPlaybackActive()) return state;
  // Finishing the animation can itself end the playback, which is why the callers test
  // IsPlaybackActive again before they set a new recorder state.
  auto pause = [&]() {
    links::Shell().SkipAnimation(true);
    if (g_Animation) g_Animation->SetSkipToEnd(true);
    RunThreeFrames();
  };
  switch (command) {
    case RECCMD_STOP:
    case RECCMD_QUIT:
      if (g_Animation) g_Animation->ForceTransition(AT_SHOT);
      FlushAnimation();
      links::Players().ClearPlayers();
      g_Game->h_ResultCode = RC_MATCH_OVER;
      g_Game->h_ResultDetail = 0;
      links::Shell().PlayMusic();
      aimMode = AIM_AIMING;
      if (g_GameSet) g_GameSet->SetGameActive(false);
      // The step that follows ends the playback at once (the game no longer
      // runs, so no later frame would step it).
      recorderState = RECORDER_PLAYBACK_STARTED;
      links::Recorder().Play(&state, command == RECCMD_QUIT);
      links::Status().ShowRecordBar(false);
      // Changes the state only if Play left it as set above; a state chosen by Play is kept.
      if (recorderState == RECORDER_PLAYBACK_STARTED) recorderState = RECORDER_NONE;
      break;
    case RECCMD_PAUSE:
      pause();
      replayShot = 0;
      if (IsPlaybackActive()) {
        recorderState = RECORDER_PAUSED;
        links::Recorder().Play(&state, false);
      }
      break;
    case RECCMD_PLAY:
      // Play acts as a toggle: during playback it pauses, in other states it resumes.
      if (recorderState == RECORDER_PLAYING) {
        pause();
        replayShot = 0;
        if (IsPlaybackActive()) {
          recorderState = RECORDER_STEP_PAUSED;
          links::Recorder().Play(&state, false);
        }
      } else {
        replayShot = 1;
        links::Recorder().Play(&state, false);
        recorderState = RECORDER_PLAYING;
      }
      break;
    case RECCMD_STEP_FORWARD:
      if (recorderState == RECORDER_STEP_PAUSED || recorderState == RECORDER_PAUSED) {
        recorderState = RECORDER_PLAYING;
      } else {
        links::Shell().RequestSkipAnimation();
        recorderState = RECORDER_ZIP_FORWARD;
      }
      replayShot = 0;
      links::Recorder().Play(&state, false);
      break;
    case RECCMD_STEP_BACKWARD:
      pause();
      replayShot = 0;
      if (IsPlaybackActive()) {
        recorderState = RECORDER_STEP_BACKWARD;
        links::Recorder().Play(&state, false);
      }
      break;
    default:
      break;
  }
  if (g_GameStack) g_GameStack->currentState = state;
  return state;
}

void Control::RestartPlayback() {
  if (!IsPlaybackActive()) return;
  recorderState = RECORDER_PLAYBACK_STARTED;
  int state = g_GameStack ? g_GameStack->currentState : currentState;
  links::Recorder().Play(&state, false);
  if (g_GameStack) g_GameStack->currentState = state;
}

bool Control::IsForeignShot() const {
  if (IsPlaybackActive()) return true;
  if (g_Game->h_Flags & GF_KIBITZ) return true;
  return g_Game->IsRemoteShooter();
}

// Has a side effect: it rereads the preference into h_PivotMode, except on a computer's turn or
// while replayCounter runs. NewTurn gives the computer mode 2, so the result is then false.
bool Control::RefreshPivotMode() {
  Game& g = *g_Game;
  if (!g.IsComputerShooter() && replayCounter == 0)
    g.h_PivotMode = uint8_t(Pref(UP_CENTER_HEAD, IsForeignShot()));
  return g.h_PivotMode == 0;
}

bool Control::CenterHeadOff(int stick) {
  if (g_Game == nullptr) return true;
  if (stick == 1) return Pref(UP_CENTER_HEAD, true) == 0;
  return RefreshPivotMode();
}

// Counts down the per-turn counters and clears the shot flags before choosing a view. With no game
// set, or an idle one, it returns early and leaves aimMode as it was.
void Control::NewTurn() {
  Game& g = *g_Game;
  links::Camera().StopActionCamera();
  GameClockSetSlowMotion(0);
  if (g_Animation) g_Animation->SetSkipToEnd(false);
  if (replayCounter > 0) --replayCounter;
  if (newTurnCountdown > 0) --newTurnCountdown;
  if (countingMode > 0) --countingMode;
  justShot = 0;
  if (g_BallControl) g_BallControl->SetHeldBall(0);
  links::Status().UpdateAll();
  linedUp = 0;
  const bool computer = g.IsComputerShooter();
  if (!computer && !links::Shell().IsCallShotDialogOpen() && !links::Trainer().IsRunning())
    links::Shell().RestoreAimAids();
  g.h_PivotMode = computer ? 2 : uint8_t(Pref(UP_CENTER_HEAD, IsForeignShot()));
  if (!g_GameSet || g_GameSet->IsIdle()) return;
  links::Cues().ChangeTurn();

  if (!g_Animation || g_Animation->GetAction() == 0) {
    const bool demo = g_GameSet->IsDemo();
    // The shooter index is checked first; -1 matches no accepted kind, so without a valid shooter
    // the view is lined up in a demo alone.
    const int kind = (g.h_PlayerCount > 0 && g.h_Shooter >= 0 && g.h_Shooter < kMaxPlayers)
                         ? links::Players().Kind(g.h_Shooter)
                         : -1;
    const bool lineUp = demo || (g.h_PlayerCount > 0 && (kind == 0 || kind == 1 || kind == 2 || kind == 4));
    if (lineUp && !(g.h_Flags & GF_LAG_PLAYING)) {
      const bool breakShot = (g.h_Flags & GF_BREAK) != 0;
      auto plain = [&]() {
        if (g.h_Flags & (GF_BREAK | GF_BEHIND_HEAD_STRING))
          links::Camera().ResetAimView();
        else
          links::Camera().LineUpAimView(true);
      };
      // linedUp is what outlasts this call, since the end of NewTurn assigns aimMode again.
      auto onBall = [&](int ball) {
        aimMode = AIM_LINED_UP;
        links::Camera().LineUpOnBall(ball);
        linedUp = 1;
      };
      if (demo || (Pref(UP_AUTO_LINEUP) != 0 && !g.IsFreePractice())) {
        const int t = g.h_GameType;
        if ((t >= 2 && t <= 6) || t == 30) {
          onBall(g.FindLowestBall());
        } else if (t == GT_CRIBBAGE) {
          int balls[kBallDisplayCount];
          if (g.GetCribbageBallsOn(balls) > 0)
            onBall(balls[0]);
          else
            plain();
        } else if (t == GT_SNOOKER) {
          if (breakShot)
            links::Camera().ResetAimView();
          else if (g.h_Flags & GF_PUSH_OUT_DECLARED)
            onBall(g.FindLowestBall());
          else
            links::Camera().LineUpAimView(true);
        } else if (t >= 1 && t <= 30 && t != 29) {
          plain();
        }
      } else if (breakShot) {
        links::Camera().ResetAimView();
      } else {
        links::Camera().LineUpAimView(true);
      }
    }
  }
  aimMode = (g.h_Flags & GF_BALL_IN_HAND) ? AIM_BALL_IN_HAND : AIM_AIMING;
}

// Needs a live g_Game. The undo copy is taken last so that it holds the reset aim and
// amplification; with keepUndo true the earlier copy survives.
void Control::Reset(bool keepUndo, bool viewFlag) {
  ResetAim();
  links::Camera().InitializeViews(viewFlag);
  links::Shell().ClearAimAids();
  if (g_AdversaryControl) g_AdversaryControl->SetActive(false);
  computerTurnPrepared = 0;
  if (g_Animation) {
    g_Animation->SetSkipToEnd(false);
    g_Animation->skipResult = 0;
    g_Animation->restoreAimAids = 0;
  }
  replayShot = 0;
  replayCounter = 0;
  if (g_BallControl) g_BallControl->SetHeldBall(0);
  g_Game->h_AmplifyMode = 0;
  links::Shell().SetReplayRate(-1);
  links::Camera().SetUpdateFlags();
  aimMode = AIM_AIMING;
  mouseMode = MM_NONE;
  cameraMoving = inputBusy = transition = 0;
  links::Shell().SetupViewFOV();
  links::Status().SetDirty(3);
  undoBlocked = 0;
  strokeReached = justShot = 0;
  autoDistance = 1;
  if (g_MessageLogger) g_MessageLogger->SetCallback(LogToChat);
  recorderState = RECORDER_NONE;
  if (!keepUndo) g_Game->h_Undo = g_Game->Live();
}
