/*
 * Plays the computer's turn as nested step machines, each moved on a little per call so that the
 * screen keeps running. Run asks the opponent for a decision, turns the camera, then has
 * ShowComputerShot carry the cue ball, copy the plan into the game's stroke and swing the stick
 * before the shot is fired. The helpers with a start flag are called once with true, which sets
 * their step and timer, then with false until they report the end. The cue-ball carry and the
 * stick ease share m_StartTick, so they must not overlap. Output goes to g_Game->h_Stroke,
 * g_BallStates and the flags of g_Control.
 */
#include "match/control/AdversaryControl.h"

#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geGameClock.h"
#include "match/control/Animation.h"
#include "match/control/Control.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/ShellLink.h"
#include "match/links/ViewLink.h"
#include "physics/table/TableData.h"

AdversaryControl* g_AdversaryControl = nullptr;

namespace {

// Steps of Run.
enum : int32_t {
  RUN_PREPARE = 0,
  RUN_DEMO_TURN = 3,
  RUN_DEMO_TURNING = 4,
  RUN_DEMO_CHECK = 5,
  RUN_FIRST_THINK = 6,
  RUN_THINK = 7,
  RUN_SHOW = 8,
  RUN_SHOWING = 9,
  RUN_FIRE = 10,
  // The header initialises m_RunStep with a bare 11, so this value has to stay in step with it: a
  // Run(false) before any start then lands in the default case and returns 1.
  RUN_ENDED = 11,
  RUN_PRESET = 15,
  RUN_PRESETTING = 16,
};

bool IsDemo() { return g_GameSet != nullptr && g_GameSet->m_DemoActive != 0; }

void MarkFrameChanged() { links::Shell().MarkFrameChanged(); }

// Indexes the per-player view arrays, so a shooter outside 0 to kMaxPlayers - 1 falls back to slot
// 0. g_Game is not tested here; callers do that first.
int ShooterSlot() {
  const int s = g_Game->h_Shooter;
  return s >= 0 && s < kMaxPlayers ? s : 0;
}

// The opponent's planned shot, indexed by the PLAN_ constants. Each user fetches the pointer
// again, and none is kept between calls.
const double* Plan() { return links::Opponent().GetAimView(); }

// Passes on the english that is in h_Stroke at this moment, so a new english must be stored there
// before this is called.
void SetButtAngleWith(double buttAngle) {
  if (g_Control == nullptr) return;
  const GameStroke& s = g_Game->h_Stroke;
  const double english[2] = {s.englishX, s.englishY};
  g_Control->SetButtAngle(buttAngle, english, true);
}

// The unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFFB to 5 gives 10
// ticks. With no tick rate the answer is 1.0, which is past the end of both eases that use it, so
// they finish at once instead of dividing by zero.
double SecondsSinceTick(uint32_t tick) {
  const uint32_t perSecond = GameClockGetTicksPerSecond();
  return perSecond == 0 ? 1.0 : (double)(uint32_t)(GameClockGetLastTick() - tick) / perSecond;
}

}  // namespace

AdversaryControl::AdversaryControl() {
  m_Views[0] = CameraView{{0, 0, 0}, {-0.5, -0.5, 0.5, -0.5}, 240.0, 0.5, 0.5};
  // The two presets start from their constant views (looking down 0.4 rad along
  // the table; looking down the table from its far end). Left at a zero
  // quaternion, view 2 (the default setting) never gets an orientation and the
  // computer's turn is watched from a level eye at bed height.
  m_Views[1] = CameraView{{0, 0, -33}, {-std::cos(0.2), -std::sin(0.2), 0, 0}, 144.0, 0.5, 0.75};
  m_Views[2] = CameraView{{0, 0, 0}, {0, 0, std::cos(0.36), -std::sin(0.36)}, 170.0, 0.5, 0.55};
  g_AdversaryControl = this;
}

// Clears the global only when it still points here, so destroying an older instance does not
// unhook a newer one.
AdversaryControl::~AdversaryControl() {
  if (g_AdversaryControl == this) g_AdversaryControl = nullptr;
}

// ---- views

void AdversaryControl::ComputeViewPresets() {
  // Reads the field of view and the table size as they are now, so it has to run again when either
  // changes. A view counts as wide when its horizontal half tangent exceeds 1.5 times the vertical
  // one; then the table's length and the vertical field set the distance, otherwise its width and
  // the horizontal field do.
  ViewLink& view = links::View();
  const double t = view.GetTanHalfFovX(), v = view.GetTanHalfFovY();
  const double w = g_TableData.tableWidth, l = g_TableData.tableLength;
  const bool wide = t > 1.5 * v;

  CameraView& v2 = m_Views[1];
  if (wide) {
    // With v = 0.5 the distance equals the table length; a narrower field moves the eye further
    // back.
    v2.distance = l / (2.0 * v);
    geLogPrintf(g_MessageLogger, 0, 3, "Using FOVYDiv");
  } else {
    v2.distance = 1.6 * w / t;
    geLogPrintf(g_MessageLogger, 0, 3, "Using FOVDiv");
  }
  v2.eye[2] = -0.7 * l;

  // The angle grows with the horizontal field: t = 0.55 gives 0.36, the angle the constructor
  // starts from. Cosine and sine of the same angle keep the quaternion at unit length.
  const double e = t / 5.0 + 0.25;
  CameraView& v3 = m_Views[2];
  v3.orient[2] = std::cos(e);
  v3.orient[3] = -std::sin(e);
  if (wide) {
    v3.distance = 0.55 * (l + 5.0) / (v * (1.0 - v));
    v3.eye[2] = 0.3 * l;
  } else {
    v3.distance = 1.5 * (w + 5.0) / t;
    v3.eye[2] = (t / 5.0 + 0.35) * l;
  }
}

void AdversaryControl::SetView(const CameraView& view) { m_Views[0] = view; }

void AdversaryControl::GetView(CameraView* view) const { *view = m_Views[0]; }

void AdversaryControl::ApplyView() { links::Camera().CopyView(&m_Views[0]); }

// m_PresetStep is 0 while the camera turns, 1 when it has arrived and 2 once the arrival has been
// handled. A demo never moves the camera here and reports the end at once.
bool AdversaryControl::MoveToPresetView(bool start) {
  if (IsDemo()) return true;
  CameraLink& camera = links::Camera();
  if (start) {
    CameraView target;
    switch (links::Shell().GetPref(UP_ADVERSARY_CAMERA, false)) {
      case 1:
        target = m_Views[1];
        break;
      case 2:
        target = m_Views[2];
        break;
      case 3:
        camera.CopyView(&target);
        links::View().ComputeTableView(&target);
        break;
      case 5:
        target = m_Views[0];
        break;
      // Settings without a preset leave the camera where it is and count as done. Setting 4 is
      // among them: its cue stick view is set later, in ApplyPlannedAim.
      default:
        return true;
    }
    // ReorientStart returning true means there is nothing to turn, so the same call goes on to the
    // finishing part below.
    m_PresetStep = camera.ReorientStart(target, 1.0) ? 1 : 0;
    if (g_Control != nullptr) g_Control->transition = 1;
  } else if (m_PresetStep == 0) {
    if (camera.ReorientStep()) m_PresetStep = 1;
    MarkFrameChanged();
  }
  if (m_PresetStep != 1) return m_PresetStep == 2;
  camera.ReorientFinish();
  if (g_Control != nullptr) g_Control->transition = 0;
  MarkFrameChanged();
  // The view reached becomes the shooter's shot view, which Animation::ReturnView turns back to
  // when it does not return to aiming.
  if (g_Game != nullptr) camera.CopyView(&g_Game->h_ShotView[ShooterSlot()]);
  m_PresetStep = 2;
  return true;
}

// Works like MoveToPresetView, with m_TurnStep as its state, but turns to the shooter's aim view
// and prepares the aiming modes first. cameraMoving stays set from the start until the butt angle
// has been applied at the end.
bool AdversaryControl::TurnToAimView(bool start) {
  if (g_Game == nullptr || g_Control == nullptr) return true;
  CameraLink& camera = links::Camera();
  Control& c = *g_Control;
  if (start) {
    c.cameraMoving = 1;
    g_Game->h_Stroke.stickDistance = 1.5;
    if ((g_Game->h_Flags & GF_PUSH_OUT_DECLARED) && g_Game->IsNineBallFamily())
      c.aimMode = AIM_PUSH_OUT;
    else if (g_Game->h_Flags & GF_BALL_IN_HAND)
      c.aimMode = AIM_BALL_IN_HAND;
    else
      c.aimMode = AIM_AIMING;
    c.mouseMode = MM_AIMING;
    CameraView& aim = g_Game->h_AimView[ShooterSlot()];
    // The stored aim view is moved onto the cue ball before the turn starts, because the ball may
    // lie elsewhere than when that view was saved.
    for (int i = 0; i < 3; ++i) aim.eye[i] = g_BallStates[0].d_loc[i];
    m_TurnStep = camera.ReorientStart(aim, 1.0) ? 1 : 0;
    c.transition = 1;
  } else if (m_TurnStep == 0) {
    if (camera.ReorientStep()) m_TurnStep = 1;
  }
  if (m_TurnStep != 1) return m_TurnStep == 2;
  camera.ReorientFinish();
  c.transition = 0;
  links::View().SetAimFromView(true);
  const GameStroke& s = g_Game->h_Stroke;
  const double english[2] = {s.reqEnglishX, s.reqEnglishY};
  c.SetButtAngle(s.setButtAngle, english, true);
  if (!links::Cues().IsStickVisible()) c.ResetAim();
  c.cameraMoving = 0;
  m_TurnStep = 2;
  return true;
}

// ---- the turn

void AdversaryControl::TakeTheTurnOver(int32_t answer, int32_t* result) {
  // Maps a decision to the game flow and to Run's result. m_Active is cleared before the game flow
  // is called, so code that asks IsActive during that call already sees the turn as over.
  GameProcLink& proc = links::GameProc();
  switch (answer) {
    case OPP_RESIGN:
      m_Active = 0;
      m_RunStep = RUN_ENDED;
      proc.Resign(1);
      *result = 2;
      return;
    case OPP_PASS:
      m_Active = 0;
      proc.ChangeTurn(1, 0, 0, 0);
      m_RunStep = RUN_ENDED;
      *result = 2;
      return;
    case OPP_PASS_KEEP_VIEW:
      m_Active = 0;
      proc.ChangeTurn(1, GS_NOOP, 0, 0);
      m_RunStep = RUN_ENDED;
      *result = 2;
      return;
    case OPP_UNDO:
      m_Active = 0;
      proc.UndoShotChoice(0);
      if (g_GameStack != nullptr) g_GameStack->currentState = GameStack::BaseState(g_GameStack->Pop(GS_AIM));
      m_RunStep = RUN_ENDED;
      *result = 2;
      return;
    // The opponent is stopped before the balls are racked and the turn changes. The result is 0
    // here, not 2; the following Run call returns 1 through RUN_ENDED.
    case OPP_RERACK:
      m_Active = 0;
      links::Opponent().Process(OPP_STOP);
      links::Camera().MarkChanged();
      proc.RackAgain(0);
      proc.ChangeTurn(1, 0, 0, 0);
      m_RunStep = RUN_ENDED;
      *result = 0;
      return;
    // An answer that is not a decision keeps the turn alive, and RUN_THINK asks again on the next
    // call.
    default:
      m_RunStep = RUN_THINK;
      *result = 0;
      return;
  }
}

int32_t AdversaryControl::Run(bool start) {
  if (g_Game == nullptr || g_Control == nullptr) return 1;
  Control& c = *g_Control;
  if (start) {
    m_Active = 1;
    // A demo first turns to the aim view. Otherwise a turn already prepared goes straight to the
    // opponent, while an unprepared one spends one call in RUN_PREPARE marking the input busy.
    m_RunStep = IsDemo() ? RUN_DEMO_TURN : c.computerTurnPrepared ? RUN_FIRST_THINK : RUN_PREPARE;
  }
  int32_t result = 0;
  switch (m_RunStep) {
    case RUN_PREPARE:
      c.inputBusy = 1;
      c.computerTurnPrepared = 1;
      m_RunStep = RUN_FIRST_THINK;
      return 0;
    case RUN_DEMO_TURN:
    case RUN_DEMO_TURNING:
    case RUN_DEMO_CHECK: {
      c.inputBusy = 1;
      if (m_RunStep == RUN_DEMO_TURN) {
        m_RunStep = TurnToAimView(true) ? RUN_DEMO_CHECK : RUN_DEMO_TURNING;
        return 0;
      }
      // When the turn completes, this same call goes on to the goal test; a turn that was done at
      // the start reaches it through RUN_DEMO_CHECK one call later.
      if (m_RunStep == RUN_DEMO_TURNING && !TurnToAimView(false)) return 0;
      const int goal = g_Game->h_MatchGoal;
      if ((g_Game->h_GamesWon[0] >= goal || g_Game->h_GamesWon[1] >= goal) && g_GameSet != nullptr)
        g_GameSet->StartDemo(false);
      m_RunStep = RUN_FIRST_THINK;
      return 0;
    }
    case RUN_FIRST_THINK:
      c.aimMode = AIM_COMPUTER_THINKS;
      c.mouseMode = MM_VIEW;
      c.ResetAim();
      TakeTheTurnOver(links::Opponent().Process(OPP_FIRST_FRAME), &result);
      return result;
    case RUN_THINK: {
      const int answer = links::Opponent().Process(OPP_THINK);
      switch (answer) {
        case OPP_SHOT_READY:
          m_RunStep = RUN_PRESET;
          return 0;
        case OPP_NOTHING:
          m_Active = 0;
          m_RunStep = RUN_ENDED;
          return 0;
        // A pass reached while thinking returns 0 and the next call returns 1, whereas on the
        // first frame a pass returns 2.
        case OPP_PASS:
          m_Active = 0;
          links::GameProc().ChangeTurn(1, 0, 0, 0);
          m_RunStep = RUN_ENDED;
          return 0;
        case OPP_PASS_KEEP_VIEW:
        case OPP_UNDO:
        // A resignation or re-rack decided while thinking ends the turn as on
        // the first frame; waiting on would leave the computer's turn running.
        case OPP_RESIGN:
        case OPP_RERACK:
          TakeTheTurnOver(answer, &result);
          return result;
        default:
          return 0;
      }
    }
    case RUN_PRESET:
      c.inputBusy = 1;
      c.computerTurnPrepared = 1;
      m_RunStep = MoveToPresetView(true) ? RUN_SHOW : RUN_PRESETTING;
      return 0;
    case RUN_PRESETTING:
      c.inputBusy = 1;
      if (MoveToPresetView(false)) m_RunStep = RUN_SHOW;
      return 0;
    case RUN_SHOW:
      c.aimMode = AIM_COMPUTER_STROKE;
      m_RunStep = ShowComputerShot(true) ? RUN_FIRE : RUN_SHOWING;
      return 0;
    case RUN_SHOWING:
      if (ShowComputerShot(false)) m_RunStep = RUN_FIRE;
      return 0;
    case RUN_FIRE:
      c.RemoteShoot();
      m_Active = 0;
      c.undoBlocked = 0;
      m_RunStep = RUN_ENDED;
      if (IsDemo()) links::Camera().ArmActionCamera();
      return 1;
    default:
      return 1;
  }
}

int32_t AdversaryControl::StartShot(int32_t currentState) {
  // Skip flags and the replay counter are reset before ForceTransition, because the playback it
  // starts reads them: a counter left above 0 would make a live shot count as a replay.
  if (g_Animation != nullptr) {
    g_Animation->skipResult = 0;
    g_Animation->skipToEnd = 0;
  }
  if (g_Control != nullptr) g_Control->replayCounter = 0;
  if (g_Game != nullptr) g_Game->StartShot();
  MarkFrameChanged();
  if (g_Animation != nullptr) g_Animation->ForceTransition(2);
  if (g_Control != nullptr) g_Control->aimMode = AIM_SHOT;
  if (g_GameStack != nullptr)
    g_GameStack->Push(currentState == GS_MOMENTARY_OVERHEAD ? (int32_t)GS_MOMENTARY_OVERHEAD
                                                            : (int32_t)GS_AIM);
  return GS_ACTION;
}

// ---- showing the shot

bool AdversaryControl::ShowComputerShot(bool start) {
  if (g_Game == nullptr || g_Control == nullptr) return true;
  Control& c = *g_Control;
  // Only a ball in hand needs the carry; otherwise the show begins with applying the aim.
  if (start) m_ShowStep = (g_Game->h_Flags & GF_BALL_IN_HAND) ? 0 : 2;
  MarkFrameChanged();
  // Steps that finish at once run on within the same call; the loop is left only to wait for an
  // animation or when the stroke is over.
  for (;;) {
    switch (m_ShowStep) {
      case 0:
        links::Cues().ShowStick(false);
        c.replayShot = 1;
        if (!PlaceCueBall(true)) {
          m_ShowStep = 1;
          return false;
        }
        m_ShowStep = 2;
        break;
      case 1:
        if (!PlaceCueBall(false)) return false;
        c.replayShot = 0;
        m_ShowStep = 2;
        break;
      case 2:
        c.replayShot = 1;
        ApplyPlannedAim();
        m_ShowStep = 4;
        break;
      case 4: {
        links::Cues().ShowStick(true);
        GameStroke& s = g_Game->h_Stroke;
        // ApplyPlannedAim leaves the speed alone, so it is set here, before AnimateStroke(true)
        // derives the length of the back swing from it.
        s.speed = Plan()[PLAN_SPEED];
        c.replayShot = 1;
        c.changed = 1;
        SetButtAngleWith(s.buttAngle);
        if (!AnimateStroke(true)) {
          m_ShowStep = 5;
          return false;
        }
        m_ShowStep = 6;
        break;
      }
      case 5:
        if (!AnimateStroke(false)) return false;
        c.replayShot = 0;
        m_ShowStep = 6;
        break;
      default:
        return true;
    }
  }
}

// Moves the cue ball from where it lies to the planned spot. The target is read from the plan
// again at the end, so the plan must not change during the carry.
bool AdversaryControl::PlaceCueBall(bool start) {
  if (g_Game == nullptr) return true;
  BallDisplayState& cue = g_BallStates[0];
  const double* plan = Plan();
  if (start) {
    m_CueStartX = cue.d_loc[0];
    m_CueStartZ = cue.d_loc[2];
    m_CueDistX = plan[PLAN_TARGET_X] - m_CueStartX;
    m_CueDistZ = plan[PLAN_TARGET_Z] - m_CueStartZ;
    m_StartTick = GameClockGetLastTick();
    cue.d_loc[1] = -2.0;
    m_KeptButtAngle = g_Game->h_Stroke.buttAngle;
    m_PlaceStep = 0;
  }
  if (m_PlaceStep == 0) {
    // An ease-out over two thirds of a second.
    const double t = 1.5 * SecondsSinceTick(m_StartTick);
    // Halfway in time, at a third of a second, u is 0.5 and the ball has covered 1 - 0.25 = 0.75
    // of the distance.
    if (t >= 1.0) {
      m_PlaceStep = 1;
    } else {
      const double u = 1.0 - t;
      cue.d_loc[0] = m_CueStartX + (1.0 - u * u) * m_CueDistX;
      cue.d_loc[2] = m_CueStartZ + (1.0 - u * u) * m_CueDistZ;
    }
  }
  if (m_PlaceStep == 1) {
    // Writing the target itself avoids any rounding left by the ease, and the height goes from the
    // carry's -2.0 back to 0.
    cue.d_loc[0] = plan[PLAN_TARGET_X];
    cue.d_loc[2] = plan[PLAN_TARGET_Z];
    cue.d_loc[1] = 0.0;
    m_PlaceStep = 2;
  }
  cue.d_change = 1;
  SetButtAngleWith(m_KeptButtAngle);
  links::Camera().MarkChanged();
  MarkFrameChanged();
  return m_PlaceStep == 2;
}

bool AdversaryControl::ApplyPlannedAim() {
  if (g_Game == nullptr) return true;
  const double* plan = Plan();
  GameStroke& s = g_Game->h_Stroke;
  s.buttAngle = plan[PLAN_BUTT_ANGLE];
  // h_Stroke.aim points against the direction of the shot, and Animation::SetupPhysics negates it
  // again: a planned z of 1 is stored as -1 and reaches the physics as 1.
  s.aim[0] = -plan[PLAN_AIM_X];
  s.aim[1] = 0.0;
  s.aim[2] = -plan[PLAN_AIM_Z];
  s.englishX = plan[PLAN_ENGLISH_X];
  s.englishY = plan[PLAN_ENGLISH_Y];
  links::Camera().MarkChanged();
  if (links::Shell().GetPref(UP_ADVERSARY_CAMERA, false) == 4) links::View().SetCueStickView();
  MarkFrameChanged();
  return true;
}

// The start call stores the range and already writes a first position; later calls ignore from and
// change. After a sixth of a second t is 0.25, k is 0.5 and three quarters of the change is done.
void AdversaryControl::EaseStickDistance(bool start, double from, double change) {
  if (start) {
    m_StickStart = from;
    m_StickChange = change;
    m_StartTick = GameClockGetLastTick();
    m_EaseDone = false;
  }
  double& distance = g_Game->h_Stroke.stickDistance;
  // A third of a second, easing out.
  const double t = 1.5 * SecondsSinceTick(m_StartTick);
  if (t < 0.5) {
    const double k = 1.0 - 2.0 * t;
    distance = m_StickStart + m_StickChange * (1.0 - k * k);
  } else {
    distance = m_StickStart + m_StickChange;
    m_EaseDone = true;
  }
}

// Moves at a constant rate instead of easing: by a sixteenth of a second half the change is
// covered, and the next call puts the stick at its end.
void AdversaryControl::StrikeStickDistance(bool start, double from, double change) {
  if (start) {
    m_StickStart = from;
    m_StickChange = change;
    m_StartTime = GameClockGetSeconds();
    m_EaseDone = false;
  }
  double& distance = g_Game->h_Stroke.stickDistance;
  const double s = GameClockGetSeconds() - m_StartTime;
  if (s < 0.0625) {
    distance = m_StickStart + 8.0 * s * m_StickChange;
  } else {
    distance = m_StickStart + m_StickChange;
    m_EaseDone = true;
  }
}

// The stick goes from 1.5 back to b, forward to 2.0, back to b and then strikes to 1.0. A speed of
// 32 gives b = 32 / 16 + 1 = 3. Odd steps up to 5 wait for the ease begun by the step before them.
bool AdversaryControl::AnimateStroke(bool start) {
  if (g_Game == nullptr) return true;
  if (start) {
    m_StrokeStep = 0;
    m_BackSwing = g_Game->h_Stroke.speed / 16.0 + 1.0;
  }
  const double b = m_BackSwing;
  switch (m_StrokeStep) {
    case 0:
      EaseStickDistance(true, 1.5, b - 1.5);
      m_StrokeStep = 1;
      break;
    case 2:
      EaseStickDistance(true, b, 2.0 - b);
      m_StrokeStep = 3;
      break;
    case 4:
      EaseStickDistance(true, 2.0, b - 2.0);
      m_StrokeStep = 5;
      break;
    case 6:
      EaseStickDistance(true, b, 1.0 - b);
      m_StrokeStep = 7;
      break;
    case 7:
      StrikeStickDistance(true, b, 1.0 - b);
      m_StrokeStep = 8;
      break;
    case 1:
    case 3:
    case 5:
      EaseStickDistance(false, 0, 0);
      if (m_EaseDone) ++m_StrokeStep;
      break;
    case 8:
      StrikeStickDistance(false, 0, 0);
      if (m_EaseDone) m_StrokeStep = 9;
      break;
    default:
      break;
  }
  MarkFrameChanged();
  return m_StrokeStep >= 9;
}
