/*
 * Runs the prompt in which a ball and a pocket are called. Setup copies the game's state into a
 * callshot::Situation, has callshot::Compute derive the allowed balls and pockets, and fills the
 * box's texts and buttons. OnInitDialog saves the control state, the stick and the tracking lines
 * and switches to the table overview; OnOK and OnCancelButton undo this, so one opening must be
 * matched by one closing. Picks come from the mouse through OnPick or from the direction handlers
 * through StepBall and StepPocket, and OnOK hands them to the game.
 */
#include "dialogs/status/gwCallShot.h"

#include <bit>
#include <cmath>

#include "dialogs/status/CallShotRules.h"
#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/gwStatus.h"
#include "engine/log/geMessageLogger.h"
#include "match/control/GameStates.h"
#include "match/game/Game.h"
#include "match/game/GameStack.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/SceneLink.h"
#include "ui/toolkit/uiConstants.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPictureButton.h"

gwCallShot* g_CallShot = nullptr;

namespace {
constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";

void SetState(int state) {
  if (g_GameStack) g_GameStack->currentState = state;
}
// Takes back the state that OnInitDialog pushed. Without a state stack the result is based on
// GS_AIM.
int PopState() { return GameStack::BaseState(g_GameStack ? g_GameStack->Pop(GS_AIM) : GS_AIM); }

// Without a game only the kind is filled in and the other fields keep the defaults of
// callshot::Situation.
callshot::Situation SituationOf(int kind) {
  callshot::Situation s;
  s.kind = kind;
  if (!g_Game) return s;
  Game& g = *g_Game;
  s.gameType = g.h_GameType;
  // In team play bit 1 of the shooter's number is the side: shooters 0 and 1 give side 0, shooters
  // 2 and 3 give side 1. Otherwise the shooter is the side.
  s.shooterSide = g.h_TeamPlay ? (g.h_Shooter >> 1) & 1 : g.h_Shooter;
  s.groupCleared = g.IsGroupCleared();
  s.lowGroupOwner = g.h_GroupOwner;
  s.eightRule = g.h_RuleOptions.variant;
  s.eightPockets = g.h_NominationMask;
  // Option 2 forces call shot and 0 leaves it to the game type's default; another value, such as
  // 1, turns it off.
  s.callShotInForce = g.h_RuleOptions.callShot == 2 ||
                      (g.h_RuleOptions.callShot == 0 && Game::CallShotByDefault(g.h_GameType));
  // The variant number is passed whole as eightRule and here by its lowest bit: 3 gives true, 2
  // gives false.
  s.callMoney = (g.h_RuleOptions.variant & 1) != 0;
  s.handicapKind = g.h_Handicap.kind;
  s.handicapSide = g.h_Handicap.player;
  s.handicapValue = g.h_Handicap.valueA;
  s.objectBallsOnTable = g.CountBallsOnTable();
  return s;
}
}  // namespace

gwCallShot::gwCallShot() = default;

gwCallShot::~gwCallShot() {
  // A newer prompt may already have registered itself, so the pointer is cleared only if it is
  // still this one.
  if (g_CallShot == this) g_CallShot = nullptr;
}

// Needs the controls made by CreateDlg, because it writes to them. The caller's picks are stored
// first, since the rules may then replace the pocket.
void gwCallShot::Setup(int kind, int ball, int pocket, bool selectBall, bool selectPocket,
                       bool escapeCloses) {
  m_cancelAllowed = false;
  if (escapeCloses) SetStyle(GetStyle() | UI_DS_ESCAPECANCELS);
  m_kind = kind;
  m_selectBall = selectBall;
  m_selectPocket = selectPocket;
  m_ball = ball;
  m_pocket = pocket;
  const int type = g_Game ? g_Game->h_GameType : 0;
  const std::string shooterName = gwStatus::DisplayName(g_Game ? (int)g_Game->h_Shooter : -1);
  const std::string title = callshot::Title(kind, type, shooterName.c_str());
  if (uiWnd* w = GetDlgItem(ID_BALL_PICTURE)) w->ShowWindow(type == 7 ? 0 : 5);
  const callshot::Setup rules = callshot::Compute(SituationOf(kind));
  m_allowedBalls = rules.allowedBalls;
  m_allowedPockets = rules.allowedPockets;
  m_cancelAllowed = rules.cancelAllowed;
  // A pocket fixed by the rules ends the pocket selection: Pick then ignores pocket clicks and
  // OKReady no longer waits for one. This must come before Body, which words the text by the same
  // flag.
  if (rules.presetPocket >= 0) {
    m_pocket = rules.presetPocket;
    m_selectPocket = false;
  }
  const std::string body = callshot::Body(kind, m_selectBall, m_selectPocket) + rules.sentence;
  if (kind > 13)
    geLogPrintf(g_MessageLogger, 0, 0, "gwCallShot::Setup - unhandled call shot type - %d", kind);
  ShowBallSelection();
  ShowPocketSelection();
  // Kinds up to 3 ask for a call. The others show "Continue" as answer 3, and as answer 1 has no
  // label there, OnOK does nothing for them.
  if (kind <= 3)
    SetTexts(title.c_str(), body.c_str(), "OK", nullptr, m_cancelAllowed ? "Cancel" : nullptr, nullptr);
  else
    SetTexts(title.c_str(), body.c_str(), nullptr, nullptr, "Continue", nullptr);
  UpdateOKButton();
  m_openTime = links::StatusIn().Now();
}

// Only what is being asked for can hold OK back: without ball selection, a ball of -1 does not
// matter.
bool gwCallShot::OKReady() const {
  return (!m_selectPocket || m_pocket != -1) && (!m_selectBall || m_ball != -1);
}

void gwCallShot::UpdateOKButton() {
  // A negative pick other than -1 (the openers' -2) counts as made, as the
  // game's own "no call" value does.
  if (auto* b = dynamic_cast<uiPictureButton*>(GetDlgItem(ID_ANSWER_1))) {
    b->SetCheck(OKReady() ? UI_PB_NORMAL : UI_PB_GREYED);
    b->Invalidate(false);
  }
}

// Each old value is read before it is changed. The state in particular must be pushed before
// GS_NOOP replaces it, or PopState would bring GS_NOOP back.
void gwCallShot::OnInitDialog() {
  if (g_GameStack) g_GameStack->Push(g_GameStack->currentState);
  links::Camera().PushTableOverview(BandHeight());
  SetState(GS_NOOP);
  m_stickShown = links::Cues().IsStickVisible();
  links::Cues().ShowStick(false);
  m_savedTracking = links::AimAids().TrackingLines();
  links::AimAids().SetTrackingLines(false);
  g_CallShot = this;
}

void gwCallShot::OnPick(int x, int y) { Pick(links::Scene().PickBallOrPocket(x, y)); }

// Takes a scene hit: 1 to 22 is a ball, 23 to 28 a pocket. Hit 25 is pocket 2 and tests bit 2 of
// its mask, while ball 9 tests bit 8, as ball 1 has bit 0. A refused hit leaves the earlier pick.
void gwCallShot::Pick(int hit) {
  if (hit >= 23 && hit <= 28) {
    const int p = hit - 23;
    if (m_selectPocket && (m_allowedPockets & (1u << p))) {
      m_pocket = p;
      ShowPocketSelection();
      Invalidate(false);
    }
  } else if (hit >= 1 && hit <= 22) {
    const int type = g_Game ? g_Game->h_GameType : 0;
    if (m_selectBall && callshot::BallSelectable(type, m_kind, hit) && (m_allowedBalls & (1u << (hit - 1)))) {
      m_ball = hit;
      ShowBallSelection();
      Invalidate(false);
    }
  }
  UpdateOKButton();
}

void gwCallShot::ShowBallSelection() {
  const int type = g_Game ? g_Game->h_GameType : 0;
  // A negative ball means no pick, so no marker is placed and the ball states are not indexed.
  if (m_ball >= 0 && m_ball < kBallDisplayCount) {
    links::Scene().ShowPickMarker(0, true, g_BallStates[m_ball].d_loc[0], g_BallStates[m_ball].d_loc[2]);
  }
  uiWnd* picture = GetDlgItem(ID_BALL_PICTURE);
  if (!picture) return;
  const std::string name = callshot::BallPicture(type, m_ball);
  if (name.empty() || type == 7) {
    picture->ShowWindow(0);
  } else {
    picture->SetBitmap(name.c_str(), kFolder, kArchive, 0);
    picture->ShowWindow(5);
  }
}

void gwCallShot::ShowPocketSelection() {
  if (m_pocket < 0 || m_pocket > 5) return;
  double x = 0, z = 0;
  if (links::Scene().PocketAimPoint(m_pocket, &x, &z)) links::Scene().ShowPickMarker(1, true, x, z);
}

void gwCallShot::HideMarkers() {
  links::Scene().ShowPickMarker(0, false, 0, 0);
  links::Scene().ShowPickMarker(1, false, 0, 0);
}

// Does nothing during a demo, without an OK label or with a pick still open. Kind 1 also closes
// the manager's other dialogs and takes a second state off the stack.
void gwCallShot::OnOK() {
  if (links::StatusIn().DemoRunning() || !InUse(1) || !OKReady()) return;
  links::Camera().PopTempView();
  SetState(PopState());
  links::AimAids().SetTrackingLines(m_savedTracking);
  if (g_Game) g_Game->SetCalledShot(m_ball, m_pocket, m_kind);
  // The game only marks the display dirty; the ball-on icons show the new call.
  if (g_Status) g_Status->UpdateBallOn();
  HideMarkers();
  uiDlg::OnCancel();
  if (m_kind == 1) {
    if (m_manager) m_manager->PopAll(true);
    links::Cues().ShowStick(true);
    SetState(PopState());
  } else if (m_stickShown) {
    links::Cues().ShowStick(true);
  }
  if (g_CallShot == this) g_CallShot = nullptr;
}

// Escape and the timeout come here too, so a prompt without a label on answer 3 cannot be left by
// any of them.
void gwCallShot::OnCancelButton() {
  if (!InUse(3)) return;
  if (m_manager && m_manager->GetTop() == this) m_manager->Pop(true);
  // The prompts share one dialog id. This box is popped first so that the search is for another
  // one, which would still need the overview.
  const bool promptBelow = m_manager && m_manager->FindDialog(kDialogId, 1) != nullptr;
  if (!promptBelow) links::Camera().PopTempView();
  SetState(PopState());
  links::AimAids().SetTrackingLines(m_savedTracking);
  if (m_stickShown) links::Cues().ShowStick(true);
  HideMarkers();
  uiDlg::OnCancel();
  if (g_CallShot == this) g_CallShot = nullptr;
}

// Setup gives answer 2 no label, so this has an effect only once the answer is marked in use by
// other means. Modes 1 (ball) and 2 (pocket) swap; 0 stays 0.
void gwCallShot::OnSecondButton() {
  if (!InUse(2)) return;
  if (m_kind == 1 || m_kind == 2) {
    OnOK();
    return;
  }
  if (m_directionMode != 0) m_directionMode = m_directionMode == 1 ? 2 : 1;
}

void gwCallShot::Direction(int d) {
  if (d != 2 && links::StatusIn().DemoRunning()) return;
  if (m_directionMode == 1) StepBall(d);
  if (m_directionMode == 2) StepPocket(d);
}

// Moves the pick to the best ball in the given direction, seen from the current one. Without a
// current ball there is no starting point and nothing happens.
void gwCallShot::StepBall(int direction) {
  if (!g_Game || m_ball < 0 || m_ball >= kBallDisplayCount) return;
  Game& g = *g_Game;
  int candidates[kBallDisplayCount] = {};
  int n = 0;
  if (g.h_GameType == GT_SNOOKER)
    for (int b = 1; b <= 6; ++b) candidates[n++] = b;
  else
    n = g.GetBallsOn(candidates);
  // up -x, down +x, left -z, right +z
  const double dir[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const double* d = dir[direction & 3];
  const double* from = g_BallStates[m_ball].d_loc;
  double best = 999999.0;
  int winner = -1;
  for (int i = 0; i < n; ++i) {
    const int b = candidates[i];
    if (b <= 0 || b >= kBallDisplayCount || b == m_ball || g_BallStates[b].d_status == BALL_OFF_TABLE)
      continue;
    const double* at = g_BallStates[b].d_loc;
    const double v[3] = {at[0] - from[0], at[2] - from[2], -(at[1] - from[1])};
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len <= 0) continue;
    const double forward = d[0] * v[0] + d[1] * v[1];
    const double c = std::fabs(forward / len);
    if (c <= 0) continue;
    // With c the cosine of the angle off the direction, this equals distance / c. A ball 10 away
    // straight ahead scores 10, one 10 away at 60 degrees 5 / 0.25 = 20. Balls behind score below
    // 0 and drop out; on a tie the earlier candidate stays.
    const double score = forward / (c * c);
    if (score > 0 && score < best) best = score, winner = b;
  }
  if (winner > 0) {
    m_ball = winner;
    ShowBallSelection();
    UpdateOKButton();
  }
}

void gwCallShot::StepPocket(int direction) {
  const bool onePocket = g_Game && g_Game->h_GameType == GT_ONE_POCKET;
  const int next = callshot::StepPocket(m_pocket, direction, onePocket);
  if (next != m_pocket) {
    m_pocket = next;
    ShowPocketSelection();
    UpdateOKButton();
  }
}

// Swaps the overview for the 3D view and back. The state is replaced, not pushed, so the one saved
// by OnInitDialog stays on the stack for the closing.
void gwCallShot::Show3DView(bool on) {
  if (on) {
    links::Camera().PopTempView();
    SetState(GS_VIEW);
    links::Cues().ShowStick(false);
    links::Camera().EyeAtCueBall();
  } else {
    links::Camera().PushTableOverview(BandHeight());
    SetState(GS_NOOP);
    links::Cues().ShowStick(true);
    MoveFocus(0);
  }
  m_view3D = on;
}

// The time must come from the same clock as m_openTime. Opened at 10.0, the prompt is still there
// at 13.0 and closes on the first call after that. OnCancelButton accepts this because "Continue"
// is answer 3.
void gwCallShot::CheckTimeout(double now) {
  if (m_kind < 9 || m_kind > 13) return;
  if (now - m_openTime > 3.0) OnCancelButton();
}
