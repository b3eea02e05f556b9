// Setting up the stroke before the shot: english, butt angle, stroke speed and
// tracking interval by mouse drags; the camera into the aim view; mouse aiming;
// the view down the stick; the shot readout in the chat.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/strings/geStrings.h"
#include "engine/time/geGameClock.h"
#include "match/control/AdversaryControl.h"
#include "match/control/AimText.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CameraLink.h"
#include "match/links/ChatLink.h"
#include "match/links/CueLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/links/ViewLink.h"
#include "physics/table/TableData.h"

namespace {

// Applies to x and y separately. The tip circle limits the pair as well, since 0.72 on both axes
// would give a squared length of 1.0368, outside the unit circle.
constexpr double kEnglishLimit = 0.72;
// Keeps the tip just inside the ball's outline, so the root that gives the tip depth stays above
// zero.
constexpr double kTipCircleMargin = 1.0 / 4096.0;
constexpr double kEnglishScale = 0.004, kFineEnglishScale = 0.0002;
constexpr double kButtAngleScale = 0.0005;
constexpr double kMinTrackInterval = 0.075, kMaxTrackInterval = 2.0;
constexpr double kAutoPitch = -0.392699081;  // -22.5 degrees
constexpr double kRadToDeg = 57.29577951307855;
constexpr uint32_t kChatColour = 0xffe0d000;

double Pref(int slot) { return links::Shell().GetPref(slot, false); }

bool Fine() { return g_Game->h_AmplifyMode == 1; }

int ShooterSlot() {
  const int s = g_Game->h_Shooter;
  return s >= 0 && s < kMaxPlayers ? s : 0;
}

CameraView& ShooterAimView() { return g_Game->h_AimView[ShooterSlot()]; }

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

void MarkFrameChanged() { links::Shell().MarkFrameChanged(); }

bool RestrictAimEyepoint() { return Pref(UP_RESTRICT_AIM_EYEPOINT) != 0; }

bool IsStepBack(int state) { return state == GS_STEPBACK || state == GS_STEPBACK_1; }

// Starts from the requested angle and english instead of the corrected ones, so a correction made
// for one aim direction is not carried into the next.
void SetButtAngleFromStroke(Control& c, bool notify) {
  const GameStroke& s = g_Game->h_Stroke;
  const double english[2] = {s.reqEnglishX, s.reqEnglishY};
  c.SetButtAngle(s.setButtAngle, english, notify);
}

void PlaceStick(double buttAngle) {
  const GameStroke& s = g_Game->h_Stroke;
  const double tip[3] = {s.englishX, s.englishY, s.stickDistance};
  links::Cues().PlaceStickFor(s.aim, tip, buttAngle);
}

}  // namespace

// ---- butt angle

double Control::GetDefaultButtAngle() const {
  // Without a game the value -1 falls through to the default of 1 degree.
  switch (g_Game != nullptr ? g_Game->h_GameType : -1) {
    case GT_SNOOKER:
    case GT_PUB_OLD_2:
    case GT_ENGLISH_BILLIARDS:
    case GT_PUB_OLD_1:
    case GT_PUB_WORLD:
    case GT_BLACK_BALL:
      return 0.015707962730150404;  // 0.9 degree
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_FOUR_BALL:
    case GT_BALKLINE:
      return 0.019198622039336977;  // 1.1 degrees
    default:
      return 0.017453292;  // 1 degree
  }
}

void Control::UpdateMinButtAngle() {
  minButtAngle = GetDefaultButtAngle();
  // Without a stick its length is unknown and the default stands alone.
  const double length = links::Cues().GetStickLength();
  if (g_Game == nullptr || !links::Cues().HasStick() || length <= 0.0) return;
  // English y counts downward, so a low tip needs a steeper stick. With y = 0.36 and a length of
  // 36 the sine is 0.01, which adds about 0.57 degree to the default.
  minButtAngle += std::asin(Clamp(g_Game->h_Stroke.englishY / length, -1.0, 1.0));
}

// Places the stick at the requested angle, lets the cue link correct the angle and the vertical
// english, and stores what comes back. The result is 1 as well when nothing is attempted: no game,
// a hidden stick, playback or a remote shooter.
int Control::SetButtAngle(double buttAngle, const double english[2], bool notify) {
  if (g_Game == nullptr) return 1;
  CueLink& cue = links::Cues();
  if (!cue.IsStickVisible() || IsPlaybackActive() || g_Game->IsRemoteShooter()) return 1;
  GameStroke& s = g_Game->h_Stroke;
  PlaceStick(buttAngle);

  double dirX = s.aim[0], dirZ = s.aim[2];
  // In pivot mode the stick's own axis may differ from the aim line, so its horizontal part is
  // used, scaled to length 1: (3, 4) becomes (0.6, 0.8). A zero horizontal part keeps the aim
  // direction.
  if (RefreshPivotMode() && cue.HasStick() && cue.IsStickVisible()) {
    double x = 0.0, z = 0.0;
    if (cue.GetStickAxis(&x, &z)) {
      const double l = std::hypot(x, z);
      if (l > 0.0) {
        dirX = x / l;
        dirZ = z / l;
      }
    }
  }
  // The order is angle, direction x and z, english x and y. AdjustButtAngle works on this array in
  // place; the angle and english y are read back below.
  double record[5] = {buttAngle, dirX, dirZ, english[0], english[1]};
  const bool keep = changed != 0 || (g_Game->h_Flags & GF_KIBITZ) != 0;
  cue.AdjustButtAngle(record, 0.0, nullptr, keep);

  int result;
  if (record[0] != s.buttAngle || record[4] != s.englishY) {
    s.buttAngle = std::min(record[0], kMaxButtAngle);
    s.englishY = record[4];
    // The depth follows from the changed english: x = 0.6 and y = 0 give 0.8. The stick is placed
    // again because both its tip and its angle may have moved.
    s.tipDepth = std::sqrt(std::max(0.0, 1.0 - s.englishX * s.englishX - s.englishY * s.englishY));
    PlaceStick(s.buttAngle);
    result = 0;
  } else {
    // The stick was put at the requested angle above, so it has to go back to the kept one even
    // though the stroke is unchanged.
    PlaceStick(s.buttAngle);
    result = 1;
  }

  if (notify && (g_Game->IsPersonShooter() || g_Game->IsFreePractice()) && RestrictAimEyepoint() &&
      currentState != GS_BALL_IN_HAND_1)
    UpdateCueStickView();
  return result;
}

// ---- drags

void Control::AdjustEnglish(const MouseEvent& mouse) {
  if (g_Game == nullptr) return;
  GameStroke& s = g_Game->h_Stroke;
  const double oldY = s.englishY;
  // At a sensitivity of 100 one mouse unit moves the tip by 0.004 radius, or by 0.0002 in fine
  // mode.
  const double k = 0.01 * Pref(UP_MOUSE_ROTATION_SENSITIVITY) * (Fine() ? kFineEnglishScale : kEnglishScale);

  s.englishX += k * mouse.dx;
  // The x limit uses the old y, and the y limit below uses the new x, so the pair stays inside the
  // circle after both steps. With y = 0.6, x may reach 0.8 less the margin.
  double limit = std::sqrt(std::max(0.0, 1.0 - s.englishY * s.englishY)) - kTipCircleMargin;
  s.englishX = Clamp(s.englishX, -limit, limit);
  s.englishY += k * mouse.dy;
  limit = std::sqrt(std::max(0.0, 1.0 - s.englishX * s.englishX)) - kTipCircleMargin;
  s.englishY = Clamp(s.englishY, -limit, limit);

  // The tip depth belongs to the english as it is kept, so the 0.72 limit
  // comes first.
  s.englishX = Clamp(s.englishX, -kEnglishLimit, kEnglishLimit);
  s.englishY = Clamp(s.englishY, -kEnglishLimit, kEnglishLimit);
  s.tipDepth = std::sqrt(std::max(0.0, 1.0 - s.englishX * s.englishX - s.englishY * s.englishY));
  // The stick distance is kept at least half a radius beyond the tip depth: a depth of 0.8
  // requires 1.3 or more.
  if (s.stickDistance < s.tipDepth + 0.5) s.stickDistance = s.tipDepth + 0.5;

  // The butt rises or drops with the tip so that the butt end stays put; only
  // a stick gives the length for it.
  const double length = links::Cues().GetFullLength();
  // Lowering the tip from 0 to 0.36 with a length of 36 raises the sine of the angle by 0.01. The
  // clamp keeps asin within its domain.
  if (links::Cues().HasStick() && length > 0.0)
    s.setButtAngle = std::asin(Clamp(std::sin(s.setButtAngle) - (oldY - s.englishY) / length, -1.0, 1.0));
  UpdateMinButtAngle();
  s.setButtAngle = std::min(s.setButtAngle, kMaxButtAngle);

  changed = 1;
  const double english[2] = {s.englishX, s.englishY};
  SetButtAngle(s.setButtAngle, english, true);
  // Copied after SetButtAngle, which may have corrected englishY, so the next request starts from
  // the english in use.
  s.reqEnglishX = s.englishX;
  s.reqEnglishY = s.englishY;
  s.reqStickDistance = s.stickDistance;
}

void Control::AdjustButtAngle(const MouseEvent& mouse) {
  if (g_Game == nullptr) return;
  GameStroke& s = g_Game->h_Stroke;
  // A sensitivity of 100 gives 0.001 radian per mouse unit, a tenth of that in fine mode. Positive
  // dy lowers the butt.
  double g = 0.02 * Pref(UP_MOUSE_ROTATION_SENSITIVITY) * kButtAngleScale * mouse.dy;
  if (Fine()) g *= 0.1;
  const double minimum = (g_Game->h_Flags & GF_JUMP_CUE) ? 2.0 * minButtAngle : minButtAngle;
  // The minimum is applied first and the maximum last, so the maximum wins if a doubled jump-cue
  // minimum exceeds it.
  s.buttAngle = std::min(std::max(minimum, s.buttAngle - g), kMaxButtAngle);
  changed = 1;
  const double english[2] = {s.englishX, s.englishY};
  SetButtAngle(s.buttAngle, english, true);
  // The angle is read back after the correction, so the requested value does not drift away from
  // what the stick shows.
  s.setButtAngle = s.buttAngle;
  s.reqEnglishX = s.englishX;
  s.reqEnglishY = s.englishY;
  s.reqStickDistance = s.stickDistance;
}

void Control::EnglishDrag(const MouseEvent& mouse) {
  mouseMode = MM_ENGLISH;
  // The mouse mode is set even without movement, but the stroke is left alone and no redraw is
  // requested.
  if (mouse.dx == 0 && mouse.dy == 0) return;
  AdjustEnglish(mouse);
  MarkFrameChanged();
}

void Control::ButtAngleDrag(const MouseEvent& mouse) {
  mouseMode = MM_BUTT_ANGLE;
  if (mouse.dy == 0) return;
  AdjustButtAngle(mouse);
  MarkFrameChanged();
}

void Control::AdjustSpeedByMouse(const MouseEvent& mouse) {
  // With training aids at 2 the drag is ignored altogether, and the mouse mode keeps its earlier
  // value.
  if (g_Game == nullptr || g_Game->h_TrainingAids == 2) return;
  mouseMode = MM_SPEED;
  if (mouse.dy == 0) return;
  // Positive dy slows the stroke. Ten units at a sensitivity of 100 take off 10 * 256 * 100 /
  // 65536, about 3.9; fine mode takes off 1/64 of that. ClampStrokeSpeed then applies the limit
  // for the current butt angle.
  const double m = Fine() ? 4.0 : 256.0;
  const double speed =
      std::max(0.0, strokeSpeed - mouse.dy * m * Pref(UP_MOUSE_STROKE_SENSITIVITY) / 65536.0);
  strokeSpeed = ClampStrokeSpeed(speed, g_Game->h_Stroke.buttAngle);
  MarkFrameChanged();
}

void Control::AdjustTrackInterval(const MouseEvent& mouse) {
  mouseMode = MM_TRACK_INTERVAL;
  if (mouse.dy == 0 || g_Game == nullptr) return;
  // Positive dy lengthens the interval: ten units at a sensitivity of 100 add about 0.061, half
  // that in fine mode, before the clamp to 0.075..2.
  const double m = Fine() ? 2.0 : 4.0;
  AimAidsLink& aids = links::AimAids();
  const double interval =
      aids.GetTrackingLineInterval() + mouse.dy * m * Pref(UP_MOUSE_STROKE_SENSITIVITY) / 65536.0;
  aids.SetTrackingLineInterval(Clamp(interval, kMinTrackInterval, kMaxTrackInterval));
  MarkFrameChanged();
}

// ---- the aim view

bool Control::AimTransition(bool start) {
  // A missing game counts as done. Otherwise step 0 turns the camera once per call, step 1
  // finishes the turn and sets up the stick, and step 2 is the resting state that returns true.
  // One call can pass through all of them.
  if (g_Game == nullptr) return true;
  CameraLink& camera = links::Camera();
  ViewLink& view = links::View();
  CueLink& cue = links::Cues();
  GameStroke& s = g_Game->h_Stroke;
  if (start) {
    cameraMoving = 1;
    aimStart = 1;
    s.stickDistance = 1.5;
    if ((g_Game->h_Flags & GF_PUSH_OUT_DECLARED) && g_Game->IsNineBallFamily())
      aimMode = AIM_PUSH_OUT;
    else if (g_Game->h_Flags & GF_BALL_IN_HAND)
      aimMode = AIM_BALL_IN_HAND;
    else
      aimMode = AIM_AIMING;
    mouseMode = MM_AIMING;
    viewDistance = 16.0;

    CameraView& aim = ShooterAimView();
    const int autoSetting = (int)Pref(UP_AUTO_DISTANCE);
    const bool lag = (g_Game->h_Flags & GF_LAG_PLAYING) != 0;
    // Setting 2 takes this branch whether or not the shot is lined up, setting 1 only while it is
    // not. A computer shooter and the lag take the other branch.
    if (!g_Game->IsComputerShooter() && !lag && (autoSetting == 2 || (autoSetting == 1 && !linedUp))) {
      if (previousState == GS_MOVE_BALL || previousState == GS_MOVE_BALL_1) autoDistance = 0;
      if (autoDistance) {
        // The pitch is saved before the automatic one replaces it, so the branch below can restore
        // it on a later aim without automatic distance.
        const double pitch = view.GetViewPitch(aim);
        defaultPitch[0] = std::sin(pitch);
        defaultPitch[1] = std::cos(pitch);
        viewDistance = 30.0 / camera.GetTanHalfFov();
        aim.distance = viewDistance;
        view.SetViewPitch(&aim, kAutoPitch);
        aim.centerX = 0.5;
        cue.ShowStick(false);
      } else {
        // The stored distance and pitch come back only after a real change of distance; within 0.1
        // the view keeps the pitch it has.
        if (std::fabs(aim.distance - aimDistances[ShooterSlot()]) > 0.1) {
          aim.distance = aimDistances[ShooterSlot()];
          view.SetViewPitch(&aim, std::atan2(defaultPitch[0], defaultPitch[1]));
        }
        if (!cue.IsStickVisible()) ResetAim();
      }
    } else {
      const double pitch = view.GetViewPitch(aim);
      defaultPitch[0] = std::sin(pitch);
      defaultPitch[1] = std::cos(pitch);
      autoDistance = 0;
      linedUp = 0;
      if (!cue.IsStickVisible()) ResetAim();
    }

    // The view's look-at point is kept with y up, the ball records with y down.
    aim.eye[0] = g_BallStates[0].d_loc[0];
    aim.eye[1] = -g_BallStates[0].d_loc[1];
    aim.eye[2] = g_BallStates[0].d_loc[2];

    if (RestrictAimEyepoint()) {
      // Correct the aim view first: SetButtAngle stores the view down the
      // stick as the aim view.
      CameraView saved;
      // The camera is borrowed for the correction and given back afterwards, so the turn below
      // still starts from where the player is looking. The stick is shown meanwhile because
      // SetButtAngle returns early when it is hidden.
      camera.CopyView(&saved);
      const bool visible = cue.IsStickVisible();
      camera.SetView(aim);
      cue.ShowStick(true);
      view.SetAimFromView(true);
      SetButtAngleFromStroke(*this, true);
      cue.ShowStick(visible);
      camera.SetView(saved);
    }
    aimTransitionStep = camera.ReorientStart(ShooterAimView(), 1.0) ? 1 : 0;
  } else if (aimTransitionStep == 0) {
    cameraMoving = 1;
    if (camera.ReorientStep()) aimTransitionStep = 1;
  }
  // Deliberately a separate test: a turn that arrives in this same call is finished at once,
  // without waiting another frame.
  if (aimTransitionStep == 1) {
    camera.ReorientFinish();
    camera.CopyView(&ShooterAimView());
    if (!autoDistance && !cue.IsStickVisible()) cue.ShowStick(true);
    // With the eye restricted, the start of the transition has already corrected the view, so
    // outside free practice it is not corrected a second time here.
    const bool t = g_Game->IsFreePractice() || !RestrictAimEyepoint();
    view.SetAimFromView(t);
    SetButtAngleFromStroke(*this, t);
    links::Status().UpdateHelpText();
    cameraMoving = 0;
    aimTransitionStep = 2;
  }
  MarkFrameChanged();
  return aimTransitionStep == 2;
}

void Control::AimDrag(const MouseEvent& mouse) {
  if (g_Game == nullptr) return;
  ViewLink& view = links::View();
  if (view.IsZoomModifierHeld()) {
    view.OnZoomDrag(mouse.dx, mouse.dy);
    if (RestrictAimEyepoint()) UpdateCueStickView();
  } else if (mouse.dx != 0 || mouse.dy != 0) {
    view.RotateByMouse(mouse.dx, mouse.dy);
    // While stepped back, the view down the stick is not enforced and the distance is not stored,
    // so the temporary far view does not replace the player's own aiming distance.
    const bool t = !IsStepBack(currentState);
    view.SetAimFromView(t);
    SetButtAngleFromStroke(*this, t);
    MarkFrameChanged();
  }
  links::Camera().CopyView(&ShooterAimView());
  if (!IsStepBack(currentState)) StoreAimDistance(ShooterAimView(), true);
}

void Control::ActionStep(const MouseEvent& mouse) {
  ViewLink& view = links::View();
  if (justShot) {
    if (g_Game != nullptr && (g_Game->IsPersonShooter() || g_Game->IsFreePractice()) &&
        !view.IsZoomModifierHeld()) {
      // Unsigned subtraction keeps working when the tick counter wraps: a shot at 0xFFFFFFF0 read
      // at 0x10 gives 32. For the first second after a person's shot mouse movement is ignored,
      // unless the zoom modifier is held.
      const uint32_t elapsed = GameClockGetLastTick() - shotTick;
      if (elapsed < GameClockGetTicksPerSecond()) return;
    }
    justShot = 0;
  }
  // Comes before the movement test, so a held view key keeps working while the mouse rests.
  view.RepeatViewModeKey();
  if (mouse.dx == 0 && mouse.dy == 0) return;
  MarkFrameChanged();
  if (view.IsZoomModifierHeld())
    view.ZoomByMouse(mouse.dx, mouse.dy);
  else
    view.RotateByMouse(mouse.dx, mouse.dy);
}

// Every path returns true, so the result does not tell whether the view was changed.
bool Control::UpdateCueStickView() {
  if (g_Game == nullptr) return true;
  CueLink& cue = links::Cues();
  if ((aimMode != AIM_AIMING && aimMode != AIM_BALL_IN_HAND && aimMode != AIM_PUSH_OUT) ||
      !cue.IsStickVisible())
    return true;
  // The eye may not sink below one ball radius over the stick ("chin on the
  // cue"): an eye lower than that is lifted and the view pitched from the
  // lifted point onto the cue ball. Table axes, y down.
  ViewLink& view = links::View();
  double p[3];
  view.GetEye(p);
  if (Pref(UP_CENTER_HEAD) == 1) {
    double axes[3][3];
    // With Center Head on, the eye is first moved sideways by the english, so the height is
    // measured from where the head will be.
    view.GetAxes(axes);
    for (int i = 0; i < 3; ++i) p[i] += axes[0][i] * g_Game->h_Stroke.englishX;
  }
  if (!cue.HasStick()) return true;
  const double* c = g_BallStates[0].d_loc;
  double a[3], tip[3];
  cue.AxialDistance(p, a, tip);
  // The stick's own up: the vertical with its part along the stick taken out.
  const double along = -a[1];
  // With y down, up is (0, -1, 0). A level stick along x has no vertical part, so u stays exactly
  // that; a sloping stick tilts it.
  double u[3] = {-along * a[0], -1.0 - along * a[1], -along * a[2]};
  const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  // A vertical stick has no up direction of its own, and dividing by the near-zero length would
  // ruin the view.
  if (ul < 1e-9) return true;
  for (double& v : u) v /= ul;
  // The eye's height over the stick, in ball radii. At 0.4 the shortfall is 0.6 and the eye is
  // lifted by that much along u; at 1 or more nothing changes.
  const double above = u[0] * (p[0] - tip[0]) + u[1] * (p[1] - tip[1]) + u[2] * (p[2] - tip[2]);
  const double g = 1.0 - above;
  if (g <= 0.0) return true;
  for (int i = 0; i < 3; ++i) p[i] += g * u[i];
  const double d[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (length <= 0.0) return true;
  // The lifted point's height over the cue ball, as a share of the way to it.
  double ratio = d[1] / length;
  // Stops the pitch slightly short of straight down, at about -89.9 degrees. In the normal range a
  // ratio of 0.6 gives about -36.9.
  if (ratio >= 1.0) ratio = 0.999999;
  if (ratio < -1.0) ratio = -1.0;
  view.SetPitch(-std::asin(ratio));
  links::Camera().CopyView(&ShooterAimView());
  return true;
}

// ---- aim distances

void Control::GetAimDistances(float* out, int count) const {
  // Every entry gets 30 first, so those beyond the six stored distances still hold a usable value.
  for (int i = 0; i < count; ++i) out[i] = 30.0f;
  for (int i = 0; i < count && i < 6; ++i) out[i] = (float)aimDistances[i];
}

void Control::SetAimDistances(const float* in, int count) {
  for (int i = 0; i < count && i < 6; ++i) aimDistances[i] = in[i];
}

void Control::StoreAimDistance(const CameraView& view, bool onlyWhenManual) {
  // With onlyWhenManual set, a distance chosen by the automatic mode does not overwrite the
  // player's. Distances are kept per shooter, while the default pitch is shared by them.
  if (g_Game == nullptr || (onlyWhenManual && autoDistance)) return;
  aimDistances[ShooterSlot()] = view.distance;
  const double pitch = links::View().GetViewPitch(view);
  defaultPitch[0] = std::sin(pitch);
  defaultPitch[1] = std::cos(pitch);
}

void Control::EnableAutoDistance() {
  autoDistance = Pref(UP_AUTO_DISTANCE) != 0 ? 1 : 0;
  links::Status().UpdateHelpText();
}

bool Control::AutoDistanceActive() const {
  const int setting = (int)Pref(UP_AUTO_DISTANCE);
  if (setting == 0) return false;
  // Setting 1 excludes free practice and a lined-up shot; other nonzero settings depend on the
  // flag alone.
  if (setting == 1 && ((g_Game != nullptr && g_Game->IsFreePractice()) || linedUp)) return false;
  return autoDistance != 0;
}

void Control::ResetViewDistance() { viewDistance = 16.0; }

void Control::ComputeAdversaryViews() {
  if (g_AdversaryControl != nullptr) g_AdversaryControl->ComputeViewPresets();
  undoBlocked = 1;
}

// ---- the readout

void Control::ShowShotReadout() {
  if (!readout || g_Game == nullptr) return;
  const GameStroke& s = g_Game->h_Stroke;
  CueLink& cue = links::Cues();
  const double v = cue.GetStrokeBoost() * s.speed;
  // English y counts downward, so its sign is turned to make hits above the centre positive in the
  // text.
  double tips[2] = {s.englishX, -s.englishY};
  // The total is worked out from the unscaled pair before the call, which then scales the pair in
  // place; taking it afterwards would apply the factor twice.
  const double tipsTotal = TipOffsetToMm(tips, std::hypot(tips[0], tips[1]));
  const double in[3] = {s.englishX, s.englishY, s.stickDistance};
  double offset[3];
  // The inches describe the point of contact on the ball, which can differ from the tip's centre
  // used for the tips figures.
  cue.GetContactOffset(in, offset);
  double inches[2] = {offset[0], -offset[1]};
  const double inchesTotal = TipOffsetToInches(inches, std::hypot(inches[0], inches[1]));
  char text[256];
  GE_snprintf(text, sizeof(text),
              "Cue Ball Velocity MPH = %5.2lf, %4.2lf   Tips (x, y, total) = %4.2lf, %4.2lf, %4.2lf   Tip "
              "Inches (x, y, "
              "total) = %4.2lf, %4.2lf, %4.2lf   ButtAngle = %4.2lf",
              SpeedToMph(v), v, tips[0], tips[1], tipsTotal, inches[0], inches[1], inchesTotal,
              s.buttAngle * kRadToDeg);
  ShowChatLine(text);
}

// ---- readout helpers and chat lines

double SpeedToMph(double speed) { return speed * g_TableData.inchesPerRadius * 0.056818182; }

// Scales the pair in place and returns the total by the same factor. With 1.3 inches per radius
// the factor is 2.54, so an offset of 0.5 becomes 1.27.
double TipOffsetToMm(double pair[2], double total) {
  const double f = g_TableData.inchesPerRadius * 25.4 / 13.0;
  pair[0] *= f;
  pair[1] *= f;
  return total * f;
}

double TipOffsetToInches(double pair[2], double total) {
  const double f = g_TableData.inchesPerRadius;
  pair[0] *= f;
  pair[1] *= f;
  return total * f;
}

namespace {
void ChatLine(const char* sender, const char* text) {
  ChatLink& chat = links::Chat();
  // A closed chat is opened first, so the line appears on screen.
  if (!chat.IsOpen()) chat.Show();
  chat.AddMessage(sender, text, kChatColour, false);
}
}  // namespace

void ShowChatLine(const char* text) { ChatLine("RH4", text); }

void LogToChat(const char* text) { ChatLine("DEBUG", text); }

// Pads on the left with spaces and cuts off what does not fit: width 3 turns 7 into two spaces and
// a 7, and 12345 into 123. Width 0 or less gives an empty string.
char* FormatPaddedInt(char* buffer, size_t size, int width, int value) {
  if (buffer == nullptr || size == 0) return buffer;
  if (width < 0) width = 0;
  // At most width characters, and never past the buffer.
  const size_t limit = std::min(size, (size_t)width + 1);
  std::snprintf(buffer, limit, "%*d", width, value);
  return buffer;
}
