/*
 * Plays a shot, its replay or its undo as a stack of steps, writing the ball positions of each
 * frame into g_BallStates. ForceTransition stacks the steps for a request, Setup begins one, Frame
 * advances it and returns true when it is over, and Next takes the following one from the stack.
 * For the shot itself SetupPhysics hands table and stroke to the physics, processPhysics generates
 * events in slices ahead of the game clock, and ComputeDisplayPosition reads the positions for a
 * given time. Rewinding reads the same events at falling times, so they must still be in
 * physicsSlot.
 */
#include "match/control/Animation.h"

#include <cmath>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geFrameTimers.h"
#include "engine/time/geGameClock.h"
#include "engine/time/geTimer.h"
#include "match/control/AimText.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/links/CameraLink.h"
#include "match/links/CareerLink.h"
#include "match/links/CueLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "physics/bde.h"

Animation* g_Animation = nullptr;

namespace {

// Times the log lines and the frame budget in processPhysics; the position within a shot comes
// from the game clock instead.
double WallSeconds() { return geFrameTimers::GetGameTimer().GetElapsedSeconds(); }

// Without a control, reads and writes go to one static object that lasts between calls, so
// ballsMoving set by ComputeDisplayPosition is still there for CheckShotEnd.
Control& Ctl() {
  static Control fallback;
  return g_Control ? *g_Control : fallback;
}

int ShooterSlot() {
  const int s = g_Game ? g_Game->h_Shooter : 0;
  return (s >= 0 && s < kMaxPlayers) ? s : 0;
}

}  // namespace

Animation::Animation() = default;

Animation::~Animation() {
  if (g_Animation == this) g_Animation = nullptr;
}

// Returns the index used. A full stack drops the code and returns the unchanged count, so the
// caller sees no index below kMaxSteps.
int Animation::PushStep(int code) {
  if (stepCount >= kMaxSteps) return stepCount;
  steps[stepCount] = code;
  return stepCount++;
}

int Animation::PopStep(int defaultCode) {
  if (stepCount <= 0) return defaultCode;
  return steps[--stepCount];
}

// Steps are pushed in reverse, since the last one pushed runs first. A request is honoured only
// when idle, during the shot's forward play or during a recorded shot; in other steps it does
// nothing.
void Animation::ForceTransition(int kind) {
  if (!g_Game) return;
  switch (currentStep) {
    case AS_IDLE: {
      ClearSteps();
      int first = AS_IDLE;
      switch (kind) {
        case AT_UNDO:
          PushStep(0), PushStep(AS_RETURN_VIEW), first = AS_REWIND;
          break;
        case AT_REPLAY:
          // Runs as rewind, replay, forward action, shot result: the first comes from the variable
          // first, the others off the stack from the top down.
          PushStep(0), PushStep(AS_SHOT_RESULT), PushStep(AS_FOREWARD_ACTION), PushStep(AS_REPLAY);
          first = AS_REWIND;
          break;
        case AT_SHOT:
          PushStep(0), PushStep(AS_SHOT_RESULT);
          physicsSlot = 0;
          first = AS_FOREWARD_ACTION;
          break;
        case AT_STORED_STROKE:
          PushStep(0), PushStep(AS_SHOT_RESULT), PushStep(AS_FOREWARD_ACTION), first = AS_SHOOT_STORED;
          break;
        case AT_RECORDED_SHOT:
          PushStep(0), PushStep(AS_SHOT_RESULT), PushStep(AS_FOREWARD_ACTION), first = AS_RECORDED_SHOT;
          break;
        default:
          return;
      }
      // Setup returning true means the step needed no frames, so the next one begins in the same
      // call.
      if (Setup(first)) Next();
      break;
    }
    case AS_FOREWARD_ACTION:
      ClearSteps();
      if (kind == AT_UNDO) {
        PushStep(0), PushStep(AS_RETURN_VIEW);
        links::Status().ShowReplayInfo(false);
        if (Setup(AS_REWIND))
          Next();
        else
          PushStep(AS_RETURN_VIEW);
      } else if (kind == AT_REPLAY) {
        PushStep(0), PushStep(AS_SHOT_RESULT), PushStep(AS_FOREWARD_ACTION), PushStep(AS_REPLAY);
        if (Setup(AS_REWIND)) Next();
      }
      break;
    case AS_RECORDED_SHOT:
      // The three pops remove the forward action, the shot result and the 0 pushed when the
      // recorded shot began. Going idle directly also bypasses the new turn that Next would start.
      PopStep(0), PopStep(0), PopStep(0);
      currentStep = AS_IDLE;
      break;
    default:
      break;
  }
}

void Animation::Next() {
  if (!g_Game) return;
  // Kept before currentStep is overwritten, because the forward action below depends on which step
  // came before it.
  const int finished = currentStep;
  currentStep = PopStep(AS_IDLE);
  bool again = false;
  switch (currentStep) {
    case AS_IDLE:
      Ctl().ballsMoving = 0;
      break;
    case AS_REPLAY:
    case AS_REWIND:
    case AS_RETURN_VIEW:
    case AS_RECORDED_SHOT:
      again = Setup(currentStep);
      break;
    case AS_FOREWARD_ACTION:
      if (finished == AS_REPLAY || finished == AS_REWIND || finished == AS_RETURN_VIEW) {
        // The rewind set skipResult; without this reset the shot played after it would end without
        // its result being processed.
        skipResult = 0;
        Ctl().cameraMoving = Ctl().inputBusy = 1;
      }
      again = Setup(currentStep);
      break;
    case AS_SHOT_RESULT:
      Setup(currentStep);
      links::Status().ShowReplayInfo(false);
      break;
    default:
      break;
  }
  // Steps that are done as soon as they are set up are chained by recursion, and each round takes
  // one entry off the stack.
  if (again) {
    Next();
    return;
  }
  if (currentStep != AS_IDLE) return;

  // Reached only when the stack has run down to idle, so a new turn begins after the whole chain
  // and not after each step.
  if (g_Control) g_Control->NewTurn();
  skipResult = 0;
  Game& g = *g_Game;
  // When the balls were put back in snooker, the saved scores (row 0) and foul streaks (row 1)
  // return too. h_ReplaceBalls is cleared so that this happens once per replacement.
  if (g.h_GameType == GT_SNOOKER && g.h_ReplaceBalls) {
    const int n = g.h_TeamPlay ? 3 : kMaxPlayers;
    for (int i = 0; i < n; ++i) {
      g.h_Score[i] = g.h_SavedScores[0][i];
      g.h_FoulStreak[i] = g.h_SavedScores[1][i];
    }
    g.h_ReplaceBalls = 0;
    g.h_Flags = (g.h_Flags & ~GF_BREAK) | GF_MISS_RULE;
    const int side = g.SideOf(g.h_Shooter);
    if (side >= 0 && side < kMaxPlayers) g.h_PendingSpots[side] = 0;
    g.WarnFoulStreak();
    links::Status().UpdateAll();
  }
}

// Sets currentStep before anything else, as Frame dispatches on it. Returns true when the step is
// already complete, false when Frame has to carry it on.
bool Animation::Setup(int step) {
  currentStep = step;
  Control& c = Ctl();
  switch (step) {
    case AS_REPLAY:
      c.cameraMoving = c.inputBusy = 1;
      return c.ReplayShot(true) == 1;
    case AS_FOREWARD_ACTION:
      geLogPrintf(g_MessageLogger, 0, 4, "Animation::Setup - AS_FOREWARD_ACTION - %f", WallSeconds());
      // Counted down before SetupPhysics reads it: a counter of 1 becomes 0 here, so that last run
      // has its sounds and follows the camera rule of a live shot.
      if (c.replayCounter > 0) --c.replayCounter;
      if (c.newTurnCountdown > 0) --c.newTurnCountdown;
      frameCount = generationCount = 0;
      framesShown = 0;
      forwardStartTick = lastTick = GameClockGetLastTick();
      // The game clock's seconds are used directly as the time within the shot, so the clock is
      // reset as the shot begins.
      GameClockReset();
      rewindRunning = 0;
      physicsDone = 0;
      errorFlag = 0;
      SetupPhysics();
      return false;
    case AS_REWIND: {
      // The flag is cleared only when a forward action starts, so a second rewind with no play in
      // between is done at once. The same goes for a shot of which no frame has been shown yet.
      if (rewindRunning) return true;
      skipResult = 1;
      if (!framesShown) return true;
      double end = 0.0;
      bde_get_time(physicsSlot, &end);
      const double tps = GameClockGetTicksPerSecond();
      rewindLength = end * tps;
      const int t = g_Game->h_GameType;
      if (t == 16 || t == 17 || (t >= 22 && t <= 25)) g_Game->SetCueBallColours(g_Game->h_Undo.h_Shooter);
      rewindRunning = 1;
      c.ballsMoving = 1;
      // Makes a rewind last one second whatever the shot's length. A shot of 8 s at 1000 ticks per
      // second is 8000 ticks long with a rate of 8, and reaches 0 after 1000 ticks.
      rewindRate = rewindLength < 1.0 ? 1.0 : rewindLength / tps;
      rewindStartTick = lastTick = GameClockGetLastTick();
      bde_reset_cursors(physicsSlot, 1);
      // Frame clears the flags when a shot ends, and without this bit ComputeDisplayPosition would
      // not read any positions.
      slotFlags |= 0x1;
      return false;
    }
    case AS_RETURN_VIEW:
      if (ReturnView(true)) {
        links::Recorder().ClockRestart(true, false, 0);
        return true;
      }
      return false;
    case AS_SHOT_RESULT:
      return ShotResultStep(true);
    case AS_SHOOT_STORED:
      c.ShootTheBall(c.strokeSpeed);
      return true;
    case AS_RECORDED_SHOT:
      c.cameraMoving = c.inputBusy = 1;
      return c.PlayRecordedShot(true) == 1;
    default:
      return false;
  }
}

void Animation::SetupPhysics() {
  Game& g = *g_Game;
  physicsSlot = 0;
  slotFlags |= 0x1;
  // Sounds are muted only for a replay that has a non-zero replay rate.
  links::Shell().SetEffectsMuted(Ctl().replayCounter != 0 && links::Shell().GetReplayRate() != 0);

  BDEEventSpec spec{};
  spec.ball_mask = -1;
  // The extra reports are requested only where a rule needs them: the lag, play from behind the
  // head string, and the listed game types or an open kick shot.
  int flags = 0;
  if (g.h_Flags & GF_LAG_PLAYING) flags |= BDE_EV_REPORT_BAND;
  if (g.h_Flags & GF_BEHIND_HEAD_STRING) flags |= BDE_EV_REPORT_LINES;
  const int t = g.h_GameType;
  if (t == 15 || t == 20 || t == 22 || (t >= 26 && t <= 28) || links::Careers().IsKickShotOpen())
    flags |= BDE_EV_JUMP_TEST;
  spec.flags = flags;
  spec.callback = PlayContactSound;
  bde_set_event_spec(physicsSlot, &spec);

  BDEStickSpec stick{};
  if (links::Cues().SetBDEStickSpec(physicsSlot, &stick)) bde_set_stick_spec(physicsSlot, &stick);

  // Held between 0 and kBallDisplayCount, the size of both the local array and g_BallStates.
  const int count =
      g.h_BallCount < 0 ? 0 : (g.h_BallCount > kBallDisplayCount ? kBallDisplayCount : g.h_BallCount);
  BDEBallInit balls[kBallDisplayCount]{};
  for (int i = 0; i < count; ++i) {
    // Every ball still on the table is handed over as stopped, even if its display status says
    // otherwise.
    balls[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE ? STOPPED : POCKETED;
    std::memcpy(balls[i].location, g_BallStates[i].d_loc, sizeof(balls[i].location));
    std::memcpy(balls[i].orientation, g_BallStates[i].d_orient, sizeof(balls[i].orientation));
  }

  const GameStroke& s = g.h_Stroke;
  stroke = BDEStickVelocity{};
  double v = s.speed;
  // A tiny speed is raised to 1.0, so 0.4 becomes 1.0, while exactly 0 is kept and means that
  // there is no shot to simulate.
  if (v > 0.0 && v < 1.0) v = 1.0;
  stroke.velocity = v;
  stroke.english_x = s.englishX;
  stroke.english_y = s.englishY;
  double ax = s.aim[0], az = s.aim[2];
  const bool pivot = Ctl().RefreshPivotMode();
  // In pivot mode the axis of the stick replaces the stored aim, but only when the cue link can
  // supply one.
  if (pivot && links::Cues().HasStick()) {
    double sx = 0.0, sz = 0.0;
    if (links::Cues().GetStickAxis(&sx, &sz)) ax = sx, az = sz;
  }
  stroke.aim_x = -ax;
  stroke.aim_z = -az;
  stroke.butt_cos = std::cos(s.buttAngle);
  stroke.butt_sin = std::sin(s.buttAngle);
  const char* pivotText = pivot ? "true" : "false";
  geLogPrintf(g_MessageLogger, 0, 3, "Is Pivot = %s", pivotText);
  geLogPrintf(
      g_MessageLogger, 0, 3,
      "Cue Stick for gen - Aim = %8.6lf, %8.6lf   Velocity (MPH, BRPS) = %4.2lf, %4.2lf   TipLoc =  %3.2lf, "
      "%3.2lf   Pivot = %s   ButtAngle = %4.2lf   CueLoc =  %4.2lf,  %4.2lf, slot = %d",
      stroke.aim_x, stroke.aim_z, SpeedToMph(v), v, stroke.english_x, -stroke.english_y, pivotText,
      s.buttAngle * 180.0 / M_PI, g_BallStates[0].d_loc[0], g_BallStates[0].d_loc[2], physicsSlot);

  // With noPhysics set no events are generated and no ball counts as moving, so the next frame
  // ends the shot with the table unchanged.
  if (v == 0.0) {
    noPhysics = 1;
    return;
  }
  const int32_t rc = bde_gen_first_event(physicsSlot, count, balls, &stroke);
  firstFrame = 1;
  noPhysics = 0;
  if (rc > 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - BDE gen error = %d", rc);
    // An error marks the physics as done too: no further events are asked for, the shot ends on
    // its next frame, and ShotResultStep puts the balls back.
    physicsDone = errorFlag = 1;
  }
  links::Cues().SaveOverride();
}

bool Animation::Frame() {
  if (!g_Game) return false;
  Control& c = Ctl();
  switch (currentStep) {
    case AS_REPLAY:
      return c.ReplayShot(false) == 1;
    case AS_FOREWARD_ACTION: {
      geLogPrintf(g_MessageLogger, 0, 6, "Animation::Frame - AS_FOREWARD_ACTION - %f", WallSeconds());
      // Events are generated before positions are read, so the time about to be shown has been
      // simulated already unless the physics failed or finished.
      processPhysics();
      lastTick = GameClockGetLastTick();
      if (ComputeDisplayPosition(physicsSlot, GameClockGetSeconds()) == 0) {
        const bool replay = c.replayCounter != 0;
        const int actionCamera = links::Shell().GetPref(UP_ACTION_CAMERA, false);
        const bool follow =
            replay ? links::Shell().GetPref(UP_REPLAY_CAMERA, false) == 1 : !g_Game->IsComputerShooter();
        if (actionCamera == 1 && follow) links::Camera().MoveEye(g_BallStates[0].d_loc);
        links::Shell().MarkFrameChanged();
        ++frameCount;
      }
      bool finished = false;
      if (CheckShotEnd()) {
        slotFlags = 0;
        finished = true;
      }
      framesShown = 1;
      return finished;
    }
    case AS_REWIND: {
      c.inputBusy = c.cameraMoving = 1;
      lastTick = GameClockGetLastTick();
      const double r = rewindLength - rewindRate * double(uint32_t(lastTick - rewindStartTick));
      if (r <= 0.0) {
        // The last position is read at exactly 0.0, since the step in ticks will rarely land on
        // it.
        ComputeDisplayPosition(physicsSlot, 0.0);
        c.ballsMoving = 0;
        links::Shell().MarkFrameChanged();
        return true;
      }
      ComputeDisplayPosition(physicsSlot, r / GameClockGetTicksPerSecond());
      links::Shell().MarkFrameChanged();
      ++frameCount;
      return false;
    }
    case AS_RETURN_VIEW:
      if (ReturnView(false)) {
        links::Recorder().ClockRestart(true, false, 0);
        return true;
      }
      return false;
    case AS_SHOT_RESULT:
      // After the adversary's shot, with a counter below 2, the step ends on its first frame.
      // Otherwise ShotResultStep lets one frame pass and ends on the second.
      if (c.adversaryShooter && c.replayCounter < 2) return true;
      return ShotResultStep(false);
    case AS_RECORDED_SHOT:
      return c.PlayRecordedShot(false) == 1;
    default:
      return false;
  }
}

// Generates at least up to the present game time, then uses what is left of the frame budget to
// run ahead. The first frame stops as soon as it has caught up, so that the shot appears promptly.
void Animation::processPhysics() {
  if (physicsDone || noPhysics) return;
  geLogPrintf(g_MessageLogger, 0, 6, "Animate::processPhysics - currentShotSlot = %d", physicsSlot);
  const double start = WallSeconds();
  const bool lag = (g_Game->h_Flags & GF_LAG_PLAYING) != 0;
  for (;;) {
    const int32_t rc = bde_gen_next_events(physicsSlot);
    if (rc == BDE_FINISHED) break;
    if (rc > 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - BDE gen error = %d", rc);
      physicsDone = errorFlag = 1;
      return;
    }
    ++generationCount;
    const double gameTime = GameClockGetSeconds();
    double simTime = 0.0;
    if (bde_get_time(physicsSlot, &simTime) == BDE_FINISHED) break;
    // Behind the clock the budget is ignored: at game time 0.5 with the physics at 0.3 the loop
    // goes on however long it takes. A skip or a lag is computed to its end in this one call.
    if (simTime < gameTime || skipToEnd || lag) continue;
    if (firstFrame) {
      firstFrame = 0;
      return;
    }
    if (WallSeconds() - start > kFrameBudgetSeconds) return;
  }
  physicsDone = 1;
  geLogPrintf(g_MessageLogger, 0, 6, "Animate::processPhysics DONE");
}

int Animation::ComputeDisplayPosition(int slot, double time) {
  Control& c = Ctl();
  if (noPhysics) {
    c.ballsMoving = 0;
    return 0;
  }
  if (errorFlag) {
    c.ballsMoving = 0;
    return 1;
  }
  // processPhysics has generated the whole shot when skipping, so a time far beyond it yields the
  // final positions.
  if (skipToEnd) time = 1000.0;
  // Rebuilt on each call: one ball above STOPPED sets it again below, and CheckShotEnd relies on
  // the result.
  c.ballsMoving = 0;
  if (slotFlags & 0x1) {
    BDEBallState states[BDE_MAX_BALLS]{};
    if (bde_get_ball_states(uint32_t(slot), time, states) != BDE_OK) return 0;
    const int count = g_Game->h_BallCount > kBallDisplayCount ? kBallDisplayCount : g_Game->h_BallCount;
    for (int i = 0; i < count; ++i) {
      BallDisplayState& d = g_BallStates[i];
      const BDEBallState& s = states[i];
      // Has to be compared before the new location is copied over the old one. Exact equality is
      // meant, since a resting ball keeps the very same coordinates.
      const bool stayed = d.d_status != BALL_OFF_TABLE && s.state != POCKETED &&
                          d.d_loc[0] == s.location[0] && d.d_loc[2] == s.location[2];
      d.d_change = stayed ? 0 : 1;
      if (s.state > STOPPED) c.ballsMoving = 1;
      d.d_status = s.state == POCKETED ? BALL_OFF_TABLE : (s.state == STOPPED ? BALL_AT_REST : BALL_MOVING);
      std::memcpy(d.d_loc, s.location, sizeof(d.d_loc));
      std::memcpy(d.d_orient, s.orientation, sizeof(d.d_orient));
    }
  }
  return 0;
}

// Only valid after ComputeDisplayPosition has refreshed ballsMoving in the same frame. A cue ball
// off the table is noted as a scratch and spotted before the result is processed.
bool Animation::CheckShotEnd() {
  if (Ctl().ballsMoving) return false;
  if (g_BallStates[0].d_status == BALL_OFF_TABLE) {
    g_Game->h_Scratched = 1;
    if (g_GameSpot) g_GameSpot->SpotCueBall();
  }
  return true;
}

// Called by the physics while it generates events, which runs ahead of the display; the contact's
// time is therefore passed along with the sound. During a skip it stays silent, as the remaining
// contacts would all arrive together.
void PlayContactSound(BDEContactReport* report) {
  if (!report || report->material_id < 0 || report->material_id > 11) return;
  if (g_Animation && g_Animation->skipToEnd) return;
  links::Shell().PlayContactSound(report->material_id, report->speed, report->time);
}

bool Animation::ReturnView(bool start) {
  Game& g = *g_Game;
  Control& c = Ctl();
  const bool aimReturn =
      g.h_ReturnState == GS_AIM || g.h_ReturnState == GS_AIM_1 || g.h_ReturnState == GS_AIM_2;
  if (start) {
    links::Shell().StopEffectSounds();
    c.transition = 1;
    // Comes before the views are looked up, so ShooterSlot uses whichever shooter is in place
    // after the undo.
    g.RestoreUndo();
    links::Status().SetDirty(3);
    transitionRunning = false;
    if (aimReturn) {
      transitionRunning = !links::Camera().ReorientStart(g.h_AimView[ShooterSlot()], 1.0);
      c.transition = 1;
      c.mouseMode = MM_AIMING;
    } else if (!noViewReturn) {
      transitionRunning = !links::Camera().ReorientStart(g.h_ShotView[ShooterSlot()], 1.0);
    }
  }
  links::Shell().MarkFrameChanged();
  // Holds for one return only: the step ends without waiting for the camera, and the flag is
  // cleared for the next time.
  if (noViewReturn) {
    links::Cues().ShowStick(true);
    c.ResetViewDistance();
    noViewReturn = 0;
    return true;
  }
  if (transitionRunning && !links::Camera().ReorientStep()) return false;
  transitionRunning = false;
  links::Camera().ReorientFinish();
  links::Cues().ShowStick(true);
  // The same distance from which AnimateStroke begins its first back swing.
  g.h_Stroke.stickDistance = 1.5;
  if (aimReturn) {
    c.autoDistance = 0;
    links::Status().UpdateHelpText();
  }
  c.transition = 0;
  c.ResetViewDistance();
  c.changed = 1;
  // Taken from the restored stroke, so the stick stands as it did before the shot.
  const double english[2] = {g.h_Stroke.englishX, g.h_Stroke.englishY};
  c.SetButtAngle(g.h_Stroke.setButtAngle, english, true);
  return true;
}

bool Animation::ShotResultStep(bool start) {
  Control& c = Ctl();
  c.inputBusy = c.cameraMoving = 1;
  if (start) {
    resultFrame = 1;
    if (errorFlag) {
      // The table as the shot found it: the shooter plays again from a sound
      // position instead of balls left in the air or half in a pocket.
      std::memcpy(g_BallStates, g_Game->h_UndoBallStates, sizeof(g_Game->h_UndoBallStates));
      for (BallDisplayState& b : g_BallStates) b.d_change = 1;
      links::Camera().MarkChanged();
    }
    // A rewind sets skipResult so that the same shot is not scored twice. A failed simulation is
    // not scored either, although the aim is still reset.
    if (!skipResult) {
      c.ResetAim();
      if (!errorFlag) g_Game->ProcessShotResult();
    }
    // Cleared only after the result, so that the next shot is played at normal speed again.
    skipToEnd = 0;
    return false;
  }
  if (resultFrame == 1) {
    resultFrame = 2;
    return false;
  }
  if (resultFrame == 2) {
    resultFrame = 3;
    if (restoreAimAids) {
      links::Shell().RestoreAimAids();
      restoreAimAids = 0;
    }
    skipResult = 0;
    return true;
  }
  return false;
}
