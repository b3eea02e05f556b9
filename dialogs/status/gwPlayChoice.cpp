/*
 * Offers the player up to four labelled answers and turns the chosen one into calls on the game
 * procedure. Setup stores the prompt id, OnInitDialog pushes a table overview and parks the game
 * in GS_NOOP, and each answer button, like Escape, reaches Answer through AnswerIfInUse. Answer
 * picks its calls by prompt id, then puts back the camera view, game state, aim aids and cue
 * stick, so a change to what OnInitDialog sets up needs a matching change at the end of Answer.
 */
#include "dialogs/status/gwPlayChoice.h"

#include "dialogs/interface/DialogsLink.h"
#include "match/control/GameStates.h"
#include "match/game/Game.h"
#include "match/game/GameStack.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/ShellLink.h"
#include "ui/toolkit/uiConstants.h"

namespace {

void PassTurn(int reason) { links::GameProc().ChangeTurn(1, reason, 0, 0); }
void Rerack() { links::GameProc().RackAgain(0); }
void OwnBreakCue() { links::Cues().ChangeTurn(); }
void SetState(int state) {
  if (g_GameStack) g_GameStack->currentState = state;
}
// Sets bits first and clears after, so a bit named in both masks ends up clear. Flags of 0x5 with
// set 0x10000 and clear 0x6 become 0x10001.
void ShotFlags(uint32_t set, uint32_t clear, bool notify = true) {
  if (!g_Game) return;
  g_Game->h_Flags = (g_Game->h_Flags | set) & ~clear;
  if (notify) links::GameProc().NotifyGameFlags();
}

}  // namespace

void gwPlayChoice::Setup(int promptId, const char* title, const char* body, const char* label1,
                         const char* label2, const char* label3, const char* label4) {
  // Escape reaches OnCancel, which answers 3.
  SetStyle(GetStyle() | UI_DS_ESCAPECANCELS);
  SetTexts(title, body, label1, label2, label3, label4);
  m_promptId = promptId;
}

void gwPlayChoice::OnInitDialog() {
  links::Camera().PushTableOverview(BandHeight());
  if (g_GameStack) g_GameStack->Clear();
  SetState(GS_NOOP);
  // Read before the stick is hidden, since Answer needs the earlier state to decide whether to
  // show it again.
  m_stickShown = links::Cues().IsStickVisible();
  links::Cues().ShowStick(false);
  links::AimAids().SetTrackingLines(false);
  if (uiWnd* w = GetDlgItem(ID_BALL_PICTURE)) w->ShowWindow(0);
}

// Pops or pushes the same kind of temporary view that OnInitDialog pushed. The state is written
// straight into currentState, so switching views adds nothing to the game stack.
void gwPlayChoice::Show3DView(bool on) {
  if (on) {
    links::Camera().PopTempView();
    SetState(GS_VIEW);
    links::Cues().ShowStick(false);
    links::Camera().EyeAtCueBall();
  } else {
    links::Camera().PushTableOverview(BandHeight());
    SetState(GS_NOOP);
    MoveFocus(0);
  }
  m_view3D = on;
}

// Returns true even when answer 3 has no button; the box then simply stays open.
bool gwPlayChoice::OnCancel() {
  AnswerIfInUse(3);
  return true;
}

void gwPlayChoice::AnswerIfInUse(int answer) {
  if (!InUse(answer)) return;
  // Calls the base class directly, because this class's own OnCancel would answer 3 on top of the
  // answer just given.
  if (Answer(answer)) uiDlg::OnCancel();
}

// An answer with no entry under its prompt makes no game call but still closes the box, as answer
// 1 does for prompt 174.
bool gwPlayChoice::Answer(int n) {
  GameProcLink& proc = links::GameProc();
  const int type = g_Game ? g_Game->h_GameType : 0;
  bool close = true;
  switch (m_promptId) {
    case 158:  // eight ball on the break
      if (n == 1) proc.SpotBall(8);
      if (n == 2) Rerack(), OwnBreakCue();
      break;
    case 160:  // ball off the table
      if (n == 2) proc.SpotCueBall();
      break;
    // Answers 2 and 3 both re-rack first; they differ in whether the turn is then passed.
    case 161:  // illegal break: play, re-rack or opponent re-breaks
      if (n == 1 && links::Dialogs().CueBallOffTable()) proc.SpotCueBall();
      if (n == 2) Rerack(), OwnBreakCue();
      if (n == 3) Rerack(), PassTurn(0);
      break;
    case 162:
      if (n == 1 && (type == 3 || type == 4 || type == 5)) proc.SpotCueBall();
      if (n == 2) Rerack(), OwnBreakCue();
      break;
    case 164:  // pub foul: in the D / baulk or in place
      if (n == 1) proc.SpotCueBall();
      break;
    case 165:
      if (n == 1) proc.SpotCueBall();
      if (n == 3) Rerack(), OwnBreakCue(), ShotFlags(0x10000, 0);
      if (n == 2 || n == 4) ShotFlags(0, 0x6);
      break;
    case 166:
      if (n == 2) PassTurn(43);
      if (n == 3 && g_Game) proc.SpotBall(g_Game->FindLowestBall());
      break;
    case 167:
      if (n == 2) Rerack(), PassTurn(0);
      break;
    // Re-racks on any answer, and only answer 2 passes the turn.
    case 168:
      Rerack();
      if (n == 2)
        PassTurn(0);
      else
        OwnBreakCue();
      break;
    case 169:
      if (n == 2) Rerack(), OwnBreakCue();
      break;
    case 170:
      if (n == 1) proc.SpotCueBall();
      // With the box left open, the restoring at the end must not run yet.
      if (n == 2) links::Shell().SetPendingPrompt(31), close = false;
      break;
    case 171:
      if (n == 2) PassTurn(43);
      if (n == 3) proc.UndoShotChoice(0);
      if (n == 4) links::Shell().SetPendingPrompt(31), close = false;
      break;
    case 172:
      if (n == 2) proc.SpotCueBall();
      break;
    case 173:
      if (n == 2)
        proc.SpotAllBalls();
      else
        ShotFlags(0, 0x6, false);
      break;
    case 174:
      if (n == 2) PassTurn(43);
      break;
    case 175:
      // Handing a push out back: the pusher shoots again (the pass is judged as one).
      if (n == 2) PassTurn(0);
      break;
    default:
      break;
  }
  // The free-ball nomination opens on top; this box keeps its view under it.
  if (!close) return false;
  links::Camera().PopTempView();
  SetState(g_GameStack ? g_GameStack->Pop(GS_AIM) : GS_AIM);
  links::Shell().RestoreAimAids();
  if (m_stickShown) links::Cues().ShowStick(true);
  return true;
}
