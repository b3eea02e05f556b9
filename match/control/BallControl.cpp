/*
 * Turns mouse movement into moves of the held ball and of a cross-shaped marker, and runs the
 * camera transitions around them. A mouse delta becomes a pending table move, which is limited by
 * game rules and free distance for the ball, or by the table edges for the marker, and then
 * applied. The camera eye follows the ball or the hand, and the marker is placed by reading that
 * eye back, so the camera has to move first. Transitions are started with a true flag, then called
 * with false until they return true. The pending move, held ball number and step counters live in
 * the object between calls.
 */
#include "match/control/BallControl.h"

#include <cmath>

#include "match/control/BallTravelDistance.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/HandMarkerLink.h"
#include "match/links/ShellLink.h"
#include "match/links/ViewLink.h"
#include "physics/table/TableData.h"

BallControl* g_BallControl = nullptr;

namespace {

constexpr int kLastBall = kBallDisplayCount - 1;
constexpr uint32_t kMarkerColour = 0xff00f000;
constexpr float kMarkerDepth = 0.09f;
// Half the arms of the marker's cross and the height it stands at.
constexpr float kCrossArm = 2.0f;
constexpr float kCrossHeight = 4.0f;

bool HasGame() { return g_Game != nullptr; }

// Falls back to slot 0 when the shooter index is out of range, so the aim view array is not
// overrun. The game pointer is not tested here; callers check it first.
int ShooterSlot() {
  const int s = g_Game->h_Shooter;
  return s >= 0 && s < kMaxPlayers ? s : 0;
}

CameraView& ShooterAimView() { return g_Game->h_AimView[ShooterSlot()]; }

void CopyCameraView(CameraView* out) { links::Camera().CopyView(out); }

double CameraEye(int axis) {
  CameraView v;
  CopyCameraView(&v);
  return v.eye[axis];
}

void SetButtAngleFromStroke() {
  if (g_Control == nullptr || !HasGame()) return;
  const GameStroke& s = g_Game->h_Stroke;
  const double english[2] = {s.reqEnglishX, s.reqEnglishY};
  g_Control->SetButtAngle(s.setButtAngle, english, true);
}

void MarkFrameChanged() { links::Shell().MarkFrameChanged(); }

bool BallOnTable(int ball) {
  return ball >= 0 && ball < kBallDisplayCount && g_BallStates[ball].d_status != BALL_OFF_TABLE;
}

// The -1 for free practice matches no game type, so the switch in LimitHeldBallMove applies no
// area limit there.
int GameTypeOutsidePractice() { return g_Game->IsFreePractice() ? -1 : (int)g_Game->h_GameType; }

bool IsSnookerLine(int type) { return type == GT_SNOOKER || type == GT_ENGLISH_BILLIARDS; }

}  // namespace

BallControl::BallControl() {
  g_BallControl = this;
  RebuildMarkerPoints();
}

// The global is cleared only while it still points here, so destroying an older instance leaves a
// newer one registered.
BallControl::~BallControl() {
  if (g_BallControl == this) g_BallControl = nullptr;
}

// Guards array indexing: an out-of-range number reads as ball 0. The raw field keeps its value,
// which lets StartMoveBall and SelectAndMove notice that no valid ball is held.
int32_t BallControl::HeldBall() const { return m_HeldBall >= 0 && m_HeldBall <= kLastBall ? m_HeldBall : 0; }

void BallControl::SetHeldBall(int32_t ball) {
  m_HeldBall = (int16_t)(ball >= 0 && ball <= kLastBall ? ball : 0);
}

void BallControl::SetPendingMove(double x, double z) {
  m_Pending[0] = x;
  m_Pending[1] = 0.0;
  m_Pending[2] = z;
}

// ---- the marker

void BallControl::RebuildMarkerPoints() {
  const float x = m_HandX, z = m_HandZ;
  const float points[6][3] = {{x, z, m_MarkerLow},
                              {x, z, m_MarkerHigh},
                              {x - kCrossArm, z, kCrossHeight},
                              {x + kCrossArm, z, kCrossHeight},
                              {x, z - kCrossArm, kCrossHeight},
                              {x, z + kCrossArm, kCrossHeight}};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 3; ++j) m_Marker[i][j] = points[i][j];
  m_MarkerRebuild = 1;
}

// Hiding works in every game, but showing takes effect only in free practice. Elsewhere a request
// to show leaves the current state as it was.
void BallControl::SetHandBoxVisible(bool visible) {
  if (!visible) {
    m_MarkerVisible = 0;
    return;
  }
  if (HasGame() && g_Game->IsFreePractice()) m_MarkerVisible = 1;
}

void BallControl::HideHandBox() { m_MarkerVisible = 0; }

void BallControl::SetSmallBox() {
  m_MarkerLow = kSmallLow;
  m_MarkerHigh = kSmallHigh;
  RebuildMarkerPoints();
}

void BallControl::SetLargeBox() {
  m_MarkerLow = kLargeLow;
  m_MarkerHigh = kLargeHigh;
  RebuildMarkerPoints();
}

void BallControl::ResetHand() {
  CenterHandOnView();
  SetHandBoxVisible(true);
  MarkFrameChanged();
}

// The rebuild flag is cleared only after a draw. Changes made while the marker is hidden or the
// link is not ready are therefore still passed on at the next draw.
void BallControl::DrawHandBox() {
  HandMarkerLink& marker = links::HandMarker();
  if (!m_MarkerVisible || !marker.IsReady()) return;
  marker.Draw(m_Marker, m_MarkerRebuild != 0, kMarkerColour, kMarkerDepth);
  m_MarkerRebuild = 0;
}

void BallControl::CenterHandOnView() {
  CameraView v;
  CopyCameraView(&v);
  m_HandX = (float)v.eye[0];
  m_HandZ = (float)v.eye[2];
  RebuildMarkerPoints();
}

// ---- the held ball

void BallControl::SaveHeldBall() {
  const double* loc = g_BallStates[HeldBall()].d_loc;
  for (int i = 0; i < 3; ++i) m_SavedLoc[i] = loc[i];
}

// Compares squared distances from the camera eye in the table plane. On a tie the lower ball
// number wins, and with no ball on the table the held ball stays unchanged.
void BallControl::FindNearestBall() {
  if (!HasGame()) return;
  const double ex = CameraEye(0), ez = CameraEye(2);
  int nearest = -1;
  double best = 0.0;
  // Capped at the size of the display array, in case the game's ball count is larger.
  const int count = g_Game->h_BallCount < kBallDisplayCount ? g_Game->h_BallCount : kBallDisplayCount;
  for (int b = 0; b < count; ++b) {
    if (!BallOnTable(b)) continue;
    const double dx = g_BallStates[b].d_loc[0] - ex, dz = g_BallStates[b].d_loc[2] - ez;
    const double d = dx * dx + dz * dz;
    if (nearest < 0 || d < best) {
      nearest = b;
      best = d;
    }
  }
  if (nearest >= 0) SetHeldBall(nearest);
}

void BallControl::MouseToHandMove(int32_t dx, int32_t dy, bool ball) {
  const double sensitivity = links::Shell().GetPref(UP_MOUSE_ROTATION_SENSITIVITY, false);
  const bool fine = ball && HasGame() && g_Game->h_AmplifyMode == 1;
  const double f = fine ? 0.0005 : 0.1;
  const double s = 0.01 * sensitivity * f;
  double axes[3][3];
  links::View().GetAxes(axes);
  // Clears the previous move, because the horizontal part below adds to whatever is pending.
  SetPendingMove(0.0, 0.0);
  if (dy != 0) {
    // Along whichever of the view's second and third axes lies flatter.
    const double* a = std::fabs(axes[1][1]) < std::fabs(axes[2][1]) ? axes[1] : axes[2];
    m_Pending[0] = -s * dy * a[0];
    m_Pending[2] = -s * dy * a[2];
  }
  if (dx != 0) {
    m_Pending[0] += s * dx * axes[0][0];
    m_Pending[2] += s * dx * axes[0][2];
  }
}

void BallControl::ClampHandToTable() {
  CameraView v;
  CopyCameraView(&v);
  const double w = g_TableData.tableWidth, l = g_TableData.tableLength;
  // The limits run from minus to plus the table values, so these are half dimensions measured from
  // the table centre. Only the eye is clamped; the pending move keeps its unclamped value.
  double eye[3] = {v.eye[0] + m_Pending[0], v.eye[1], v.eye[2] + m_Pending[2]};
  eye[0] = eye[0] < -w ? -w : eye[0] > w ? w : eye[0];
  eye[2] = eye[2] < -l ? -l : eye[2] > l ? l : eye[2];
  links::Camera().MoveEye(eye);
}

void BallControl::MoveHand(int32_t dx, int32_t dy) {
  MouseToHandMove(dx, dy, false);
  ClampHandToTable();
  CenterHandOnView();
  links::View().PlaceViewMarker();
}

// Applies the pending move without checking it, so LimitHeldBallMove must have returned 0 first.
// The camera eye then follows the ball, which is why callers recentre the hand afterwards.
void BallControl::ApplyHeldBallMove() {
  BallDisplayState& b = g_BallStates[HeldBall()];
  b.d_loc[0] += m_Pending[0];
  b.d_loc[2] += m_Pending[2];
  b.d_change = 1;
  links::Camera().MoveEye(b.d_loc);
}

// Keeps the target inside a full circle; staying behind the line is left to the head line check.
// With centre z -20 and radius 10, a target of (12, -36) is 20 away, so t is 0.5 and the ball
// lands at (6, -28).
void BallControl::LimitToD() {
  const double* loc = g_BallStates[HeldBall()].d_loc;
  double cz, radius;
  // The snooker types use the real baulk line and D. The other type sent here gets a circle
  // centred on the head line, with a radius of a third of tableWidth.
  if (IsSnookerLine(g_Game->h_GameType)) {
    cz = BaulkLineZ();
    radius = DRadius();
  } else {
    cz = -g_TableData.tableLength / 2.0;
    radius = g_TableData.tableWidth / 3.0;
  }
  const double px = loc[0] + m_Pending[0], pz = loc[2] + m_Pending[2];
  const double d = std::sqrt(px * px + (pz - cz) * (pz - cz));
  if (d <= radius) return;
  // Back along the line to the centre, onto the circle.
  const double t = radius / d;
  m_Pending[0] = px * t - loc[0];
  m_Pending[2] = cz + (pz - cz) * t - loc[2];
}

void BallControl::LimitToCaromSpot() {
  // Eight inches converted to ball radii, the unit of table positions. At 1.25 inches per radius
  // the limit is 6.4, so a ball at x 5 asked to move 3 moves 1.4.
  const double limit = 8.0 / g_TableData.inchesPerRadius;
  const double x = g_BallStates[HeldBall()].d_loc[0];
  m_Pending[2] = 0.0;
  if (x + m_Pending[0] > limit)
    m_Pending[0] = limit - x;
  else if (x + m_Pending[0] < -limit)
    m_Pending[0] = -limit - x;
}

// Returns 0 when the pending move, possibly shortened, may be applied, and 1 when the ball must
// stay. On 1 the pending move may already be altered and should not be used. The area limits come
// before the distance test because they can change the direction along which free distance is
// measured.
int32_t BallControl::LimitHeldBallMove() {
  if (!HasGame()) return 1;
  const int held = HeldBall();
  const double* loc = g_BallStates[held].d_loc;
  const int type = g_Game->IsFreePractice() ? (int)GT_PRACTICE : (int)g_Game->h_GameType;

  // 1. The head line (the baulk line on snooker tables).
  const double headLine = IsSnookerLine(type) ? BaulkLineZ() : -g_TableData.tableLength / 2.0;
  if (held == 0 && (g_Game->h_Flags & GF_BEHIND_HEAD_STRING) && m_Pending[2] > 0.0) {
    const double room = headLine - loc[2];
    // With the line at -50 and the ball at -53, a move of 5 is cut to 3. A ball already past the
    // line has negative room and gets 0, so it is not pulled back here.
    if (m_Pending[2] > room) m_Pending[2] = room > 0.0 ? room : 0.0;
  }

  // 2. The game type's area.
  switch (GameTypeOutsidePractice()) {
    case GT_SNOOKER:
    case GT_PUB_OLD_2:
    case GT_ENGLISH_BILLIARDS:
      LimitToD();
      break;
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_BALKLINE:
      LimitToCaromSpot();
      break;
    case GT_FOUR_BALL:
      m_Pending[2] = 0.0;
      break;
    default:
      break;
  }

  // 3. Free distance along the movement.
  const double length = std::sqrt(m_Pending[0] * m_Pending[0] + m_Pending[2] * m_Pending[2]);
  // The limits above can reduce the move to nothing, and the division below needs a length above
  // zero.
  if (length == 0.0) return 1;
  m_Direction[0] = m_Pending[0] / length;
  m_Direction[1] = 0.0;
  m_Direction[2] = m_Pending[2] / length;
  const bool coarse = g_Game->h_AmplifyMode == 2;
  const double free = BallTravelDistance(m_Direction[0], m_Direction[2], held, coarse);

  // 4. Stop short of the contact.
  if (free <= kStopShort) return 1;
  m_AllowedDistance = free - kStopShort;
  // Only the length shrinks, not the direction. A ball that started inside its permitted area
  // therefore remains inside it.
  if (length > m_AllowedDistance) {
    m_Pending[0] = m_Direction[0] * m_AllowedDistance;
    m_Pending[2] = m_Direction[2] * m_AllowedDistance;
  }
  return 0;
}

// Raises the held ball until it rests on the balls it overlaps, and reports whether there was an
// overlap. With no overlap the height returns to zero, so calling this also lowers the ball.
bool BallControl::LiftOverBalls() {
  if (!HasGame()) return false;
  const int held = HeldBall();
  BallDisplayState& me = g_BallStates[held];
  double lift = 0.0;
  bool overlap = false;
  const int count = g_Game->h_BallCount < kBallDisplayCount ? g_Game->h_BallCount : kBallDisplayCount;
  for (int b = 0; b < count; ++b) {
    if (b == held || !BallOnTable(b)) continue;
    const double dx = g_BallStates[b].d_loc[0] - me.d_loc[0], dz = g_BallStates[b].d_loc[2] - me.d_loc[2];
    const double d2 = dx * dx + dz * dz;
    // Balls have radius 1, so centres 2 or more apart in the plane do not overlap; 4.0 is that
    // distance squared.
    if (d2 >= 4.0) continue;
    overlap = true;
    // Height at which the two spheres just touch. At a distance of 1.2 this is sqrt(4 - 1.44) =
    // 1.6. The largest value wins, since a lower one would still cut into another ball.
    const double h = std::sqrt(4.0 - d2);
    if (h > lift) lift = h;
  }
  me.d_loc[1] = -lift;
  return overlap;
}

void BallControl::MoveBallByMouse(int32_t dx, int32_t dy) {
  if (g_Control != nullptr) g_Control->mouseMode = MM_HELD_BALL;
  if (dx != 0 || dy != 0) {
    MouseToHandMove(dx, dy, true);
    if (LimitHeldBallMove() == 0) {
      ApplyHeldBallMove();
      CenterHandOnView();
      MarkFrameChanged();
    }
  }
  // Only positions free of overlap are saved, which gives RestoreHeldBall a legal place to return
  // to. This runs even without mouse movement.
  if (!LiftOverBalls()) SaveHeldBall();
  SetButtAngleFromStroke();
}

// Moves the ball but leaves the mouse mode, lifting, saving and redraw to the caller. Returns the
// result of LimitHeldBallMove, so 0 means the ball moved.
int32_t BallControl::PlaceHeldBall(int32_t dx, int32_t dy) {
  MouseToHandMove(dx, dy, true);
  const int32_t blocked = LimitHeldBallMove();
  if (blocked == 0) {
    ApplyHeldBallMove();
    CenterHandOnView();
  }
  SetButtAngleFromStroke();
  return blocked;
}

void BallControl::RestoreHeldBall() {
  // A ball that overlaps nothing stays where it was dropped, and the view is left alone too.
  if (!HasGame() || !LiftOverBalls()) return;
  BallDisplayState& b = g_BallStates[HeldBall()];
  for (int i = 0; i < 3; ++i) b.d_loc[i] = m_SavedLoc[i];
  b.d_change = 1;
  links::Camera().MoveEye(b.d_loc);
  links::View().Orbit(0.0, 0.0, 0.0);
  HideHandBox();
  links::View().SetAimFromView(true);
  SetButtAngleFromStroke();
  links::Cues().ShowStick(true);
  MarkFrameChanged();
}

// ---- handlers

void BallControl::MoveHeldBall(int32_t dx, int32_t dy) {
  if (HasGame() && (g_Game->h_Flags & GF_BALL_IN_HAND)) MoveBallByMouse(dx, dy);
}

// Writes the target at once. The gradual movement comes from the camera's reorientation, which is
// started with this view.
void BallControl::EaseAimViewTo(const double* location) {
  CameraView& aim = ShooterAimView();
  for (int i = 0; i < 3; ++i) aim.eye[i] = location[i];
}

// The step is 0 while the camera travels, 1 on arrival and 2 once finished. True for a completed
// move is returned once; later calls without a new start return false. Without a game, a control
// or ball in hand it returns true immediately, so a waiting caller is not held up.
bool BallControl::StartBallInHand(bool start) {
  if (!HasGame() || g_Control == nullptr) return true;
  if (!(g_Game->h_Flags & GF_BALL_IN_HAND)) return true;
  CameraLink& camera = links::Camera();
  if (start) {
    g_Game->h_Stroke.stickDistance = 1.5;
    g_Control->mouseMode = MM_AIMING;
    g_Control->aimMode = AIM_PLACING;
    SetHeldBall(0);
    EaseAimViewTo(g_BallStates[0].d_loc);
    // When ReorientStart reports true, the step goes straight to 1 and the closing part below runs
    // in this same call.
    m_BallInHandStep = camera.ReorientStart(ShooterAimView(), 1.0) ? 1 : 0;
    g_Control->transition = 1;
    links::Cues().ShowStick(false);
  } else if (m_BallInHandStep == 0) {
    g_Control->cameraMoving = 1;
    if (camera.ReorientStep()) m_BallInHandStep = 1;
  }
  MarkFrameChanged();
  if (m_BallInHandStep != 1) return false;
  camera.ReorientFinish();
  // Stores the view the camera actually reached as the shooter's aim view, before the aim is
  // derived from it.
  camera.CopyView(&ShooterAimView());
  g_Control->transition = 0;
  g_Control->cameraMoving = 1;
  links::View().SetAimFromView(true);
  SetButtAngleFromStroke();
  SaveHeldBall();
  SetHandBoxVisible(true);
  m_BallInHandStep = 2;
  return true;
}

bool BallControl::StartMoveBall(bool start) {
  if (!HasGame() || g_Control == nullptr) return true;
  CameraLink& camera = links::Camera();
  if (start) {
    g_Control->mouseMode = MM_VIEW;
    g_Control->aimMode = AIM_PLACING;
    SetLargeBox();
    // Tests the raw field, so an invalid number or a ball that has left the table is replaced by
    // ball 0.
    if (m_HeldBall < 0 || m_HeldBall > kLastBall || !BallOnTable(m_HeldBall)) SetHeldBall(0);
    EaseAimViewTo(g_BallStates[HeldBall()].d_loc);
    m_MoveBallStep = camera.ReorientStart(ShooterAimView(), 1.0) ? 1 : 0;
    g_Control->transition = 1;
  } else if (m_MoveBallStep == 0) {
    g_Control->cameraMoving = 1;
    if (camera.ReorientStep()) m_MoveBallStep = 1;
  }
  if (m_MoveBallStep != 1) return false;
  camera.ReorientFinish();
  camera.CopyView(&ShooterAimView());
  g_Control->transition = 0;
  CenterHandOnView();
  SetHandBoxVisible(true);
  MarkFrameChanged();
  m_MoveBallStep = 2;
  return true;
}

void BallControl::ViewWhileMoving(int32_t dx, int32_t dy) {
  if (g_Control != nullptr) g_Control->mouseMode = MM_VIEW;
  ViewLink& view = links::View();
  if (view.IsZoomModifierHeld()) {
    view.OnZoomDrag(dx, dy);
  } else if (dx != 0 || dy != 0) {
    view.RotateByMouse(dx, dy);
    MarkFrameChanged();
  }
}

bool BallControl::SelectNearestBall(bool start, int32_t dx, int32_t dy) {
  if (!HasGame() || g_Control == nullptr) return true;
  CameraLink& camera = links::Camera();
  if (start) {
    g_Control->mouseMode = MM_HAND_BOX;
    if (dx != 0 || dy != 0) {
      // The amplify mode is set to 0 only for the duration of the hand move, then the player's
      // setting is put back.
      const uint8_t amplify = g_Game->h_AmplifyMode;
      g_Game->h_AmplifyMode = 0;
      MoveHand(dx, dy);
      g_Game->h_AmplifyMode = amplify;
    }
    // The search measures from the camera eye, so it has to follow the hand move above.
    FindNearestBall();
    EaseAimViewTo(g_BallStates[HeldBall()].d_loc);
    m_SelectStep = camera.ReorientStart(ShooterAimView(), 1.0) ? 1 : 0;
    g_Control->transition = 1;
    HideHandBox();
  } else if (m_SelectStep == 0) {
    g_Control->cameraMoving = 1;
    if (camera.ReorientStep()) m_SelectStep = 1;
  }
  if (m_SelectStep != 1) return false;
  camera.ReorientFinish();
  g_Control->transition = 0;
  SetHandBoxVisible(true);
  CenterHandOnView();
  links::View().PlaceViewMarker();
  MarkFrameChanged();
  m_SelectStep = 2;
  return true;
}

// Steps 0 and 1 obtain a ball, step 2 prepares the marker once, and step 3 moves the ball on each
// further call. A finished selection returns to step 0, which checks the ball again before moving
// it.
void BallControl::SelectAndMove(bool start, int32_t dx, int32_t dy) {
  if (start) m_SelectMoveStep = 0;
  switch (m_SelectMoveStep) {
    case 0:
      SaveHeldBall();
      if (BallOnTable(m_HeldBall) && m_HeldBall <= kLastBall) {
        m_SelectMoveStep = 2;
        // Calls itself with step 2 set, so the mouse movement of this call is used rather than
        // dropped.
        SelectAndMove(false, dx, dy);
        return;
      }
      m_SelectMoveStep = SelectNearestBall(true, dx, dy) ? 0 : 1;
      return;
    case 1:
      if (SelectNearestBall(false, dx, dy)) m_SelectMoveStep = 0;
      return;
    case 2:
      if (g_Control != nullptr) g_Control->mouseMode = MM_HELD_BALL;
      SetSmallBox();
      MarkFrameChanged();
      m_SelectMoveStep = 3;
      [[fallthrough]];
    default:
      if (PlaceHeldBall(dx, dy) == 0) MarkFrameChanged();
      if (!LiftOverBalls()) SaveHeldBall();
      return;
  }
}

void BallControl::CenterHand(int32_t dx, int32_t dy) {
  if (g_Control != nullptr) g_Control->mouseMode = MM_CENTER_HAND;
  links::View().SetTableHighlight(true);
  if (dx != 0 || dy != 0) {
    MoveHand(dx, dy);
    MarkFrameChanged();
  }
}

void BallControl::WanderHand(int32_t dx, int32_t dy) {
  if (g_Control != nullptr) g_Control->mouseMode = MM_HAND_BOX;
  if (dx != 0 || dy != 0) {
    const uint8_t amplify = HasGame() ? g_Game->h_AmplifyMode : 0;
    if (HasGame()) g_Game->h_AmplifyMode = 0;
    MoveHand(dx, dy);
    if (HasGame()) g_Game->h_AmplifyMode = amplify;
  }
  MarkFrameChanged();
}

bool BallControl::EndWanderHand(bool start) {
  if (g_Control == nullptr) return true;
  CameraLink& camera = links::Camera();
  if (start) {
    FindNearestBall();
    HideHandBox();
    CameraView target;
    // Uses a local copy of the current view and replaces only its eye, so the viewing direction is
    // kept and the shooter's stored aim view is not overwritten.
    camera.CopyView(&target);
    for (int i = 0; i < 3; ++i) target.eye[i] = g_BallStates[HeldBall()].d_loc[i];
    m_EndWanderStep = camera.ReorientStart(target, 1.0) ? 1 : 0;
    g_Control->transition = 1;
  } else if (m_EndWanderStep == 0) {
    g_Control->cameraMoving = 1;
    if (camera.ReorientStep()) m_EndWanderStep = 1;
  }
  MarkFrameChanged();
  if (m_EndWanderStep != 1) return false;
  camera.ReorientFinish();
  g_Control->transition = 0;
  SetHandBoxVisible(true);
  // Read back only after ReorientFinish, so the marker lands on the camera's final position.
  CenterHandOnView();
  links::View().PlaceViewMarker();
  m_EndWanderStep = 2;
  return true;
}
