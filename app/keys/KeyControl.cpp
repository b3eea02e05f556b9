/*
 * Turns key codes into game commands and decides the state the game goes to next. HandleInput
 * first delivers a waiting prompt; otherwise Dispatch looks up the command, checks it against
 * ComputeAvailableCommands and runs Press. When no command is pressed, HeldKeys checks whether the
 * key behind a momentary state is still down. Such states work as a pair: Press pushes the present
 * state on the game stack, and HeldKeys pops it on release. Prompts go to the front end by number,
 * at once or held in pendingPrompt until the balls have stopped.
 */
#include "app/keys/KeyControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "app/keys/MatchServices.h"
#include "app/keys/ViewControlLink.h"
#include "app/sound/SoundSystem.h"
#include "engine/image/geJPEG.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/time/geGameClock.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/CameraLink.h"
#include "match/links/ChatLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "match/rules/GameOption.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"

KeyControl* g_KeyControl = nullptr;

namespace {

// The numbers in these lists are command indices, the same ones Press switches on, so renumbering
// a command means changing the lists, the switch and the held-key tests together.
const int kAnimationSet[] = {7,  9,  13, 14, 28, 34, 35, 36, 38, 39, 40, 51, 52, 55, 56, 57, 59,
                             60, 61, 62, 63, 64, 65, 66, 67, 69, 70, 71, 72, 74, 80, 81, 86, 87};
const int kLagBlocked[] = {34, 38, 40, 51, 52, 55, 56, 57, 59, 60, 61, 62,
                           63, 64, 65, 66, 67, 69, 70, 71, 72, 74, 80, 81};
// The same as kAnimationSet but for 59, which stays available while the computer shoots.
const int kComputerShooter[] = {7,  9,  13, 14, 28, 34, 35, 36, 38, 39, 40, 51, 52, 55, 56, 57, 60,
                                61, 62, 63, 64, 65, 66, 67, 69, 70, 71, 72, 74, 80, 81, 86, 87};
const int kTrainingBlocked[] = {6,  8,  9,  12, 13, 14, 15, 21, 24, 26, 27, 36, 37, 38, 51, 52, 53, 54, 55,
                                56, 57, 59, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 74, 80, 81, 82};
// Taken away in training together with kTrainingBlocked; the exercise's aid flags can give single
// commands back.
const int kTrainingFixed[] = {2, 3, 4, 5, 6, 8, 9, 10, 11, 34, 40, 47, 56, 58};
const int kFlag20Blocked[] = {5, 10, 34, 51, 52, 55, 56, 57, 58, 67, 69, 70, 72};
const int kPlaybackBlocked[] = {5, 10, 34, 58, 69, 70, 72};
const int kReplayBlocked[] = {2,  3,  7,  9,  11, 13, 14, 34, 35, 36, 38, 39, 40, 51, 52, 55,
                              56, 57, 60, 61, 62, 63, 64, 65, 66, 69, 70, 71, 72, 74, 86, 87};

template <size_t N>
void RemoveAll(CommandSet& s, const int (&list)[N]) {
  for (int c : list) s.Remove(c);
}

bool AnimationRuns() { return g_Animation && g_Animation->GetAction() != AS_IDLE; }
bool PlaybackActive() { return g_Control && g_Control->IsPlaybackActive(); }
bool AutoDistance() { return g_Control && g_Control->AutoDistanceActive(); }
bool BallsMoving() { return g_Control && g_Control->ballsMoving; }

bool IsAimState(int s) { return s == GS_AIM || s == GS_AIM_1 || s == GS_AIM_2; }
// Relies on the order of the state values: whatever is numbered from GS_VIEW to GS_AIM_2 counts.
bool InViewToAim2(int s) { return s >= GS_VIEW && s <= GS_AIM_2; }

void Push(int state) {
  if (g_GameStack) g_GameStack->Push(state);
}
// Ends a momentary state: the popped state is reduced to its base form. Without a stack the result
// is the base of GS_AIM.
int PopBase() { return GameStack::BaseState(g_GameStack ? g_GameStack->Pop(GS_AIM) : GS_AIM); }

void MarkDirty() {
  if (g_GameFrame) g_GameFrame->MarkDirty();
}

bool Is8BallType(int t) { return (t >= 18 && t <= 21) || (t >= 26 && t <= 28); }

// Games and points are counted per side, so the shooter is turned into a side first; the remainder
// keeps the index below kMaxPlayers.
int Games(const Game& g) { return g.h_GamesWon[g.SideOf(g.h_Shooter) % kMaxPlayers]; }
int Points(const Game& g) { return g.h_Score[g.SideOf(g.h_Shooter) % kMaxPlayers]; }

// The first of balls 1-6, nearest the cue ball first, whose contact cone
// holds the aim direction; -1 when none.
int SnookerBallStruck(const Game& g) {
  const double* c = g_BallStates[0].d_loc;
  const double ax = g.h_Stroke.aim[0], az = g.h_Stroke.aim[2];
  // Pairs sort by distance first and ball number second, so equal distances give the lower ball.
  std::vector<std::pair<double, int>> order;
  for (int b = 1; b <= 6; ++b) {
    if (g_BallStates[b].d_status == BALL_OFF_TABLE) continue;
    const double dx = g_BallStates[b].d_loc[0] - c[0], dz = g_BallStates[b].d_loc[2] - c[2];
    order.push_back({std::sqrt(dx * dx + dz * dz), b});
  }
  std::sort(order.begin(), order.end());
  for (const auto& [d, b] : order) {
    // A ball at the cue ball's own place has no direction, and d is a divisor below.
    if (d <= 0) continue;
    const double dx = g_BallStates[b].d_loc[0] - c[0], dz = g_BallStates[b].d_loc[2] - c[2];
    const double along = dx * ax + dz * az;
    // Zero or less means the ball lies beside or behind the aim.
    if (along <= 0) continue;
    // Cone half-angle asin(2 / d): two ball radii (radius 1) seen from the cue ball.
    const double cosAngle = along / d;
    // At d = 4 the half-angle has sine 0.5, so the cosine must reach 0.866, an aim within 30
    // degrees of the ball's centre. At d of 2 or less the limit falls to 0, and a ball anywhere
    // ahead counts as struck.
    const double sinHalf = d > 2.0 ? 2.0 / d : 1.0;
    if (cosAngle >= std::sqrt(1.0 - sinHalf * sinHalf)) return b;
  }
  return -1;
}

}  // namespace

// Builds the set of commands Dispatch will accept now. The cases are in order of precedence: the
// game cursor's short list and training each return early, so the rules for player kinds, online
// play and playback don't apply to them.
CommandSet ComputeAvailableCommands(bool gameCursor, bool tableView) {
  CommandSet s;
  if (gameCursor) {
    s.Clear();
    for (int c : {17, 41, 42, 43, 44, 45, 46, 53, 75, 76, 77}) s.Add(c);
    return s;
  }
  const Game* g = g_Game;
  if (tableView) {
    // Later steps outside training only remove, so the table view can offer no more than these two
    // there. In training both are taken out again, and only the aid flags can bring them back.
    s.Clear();
    s.Add(8);
    s.Add(47);
  } else if (g && (g->h_Flags & GF_LAG_PLAYING)) {
    // Once the lag is decided or its shot is under way, the lag is treated like a running
    // animation; before that the shorter list leaves commands such as 39, the stroke, available.
    if ((g_Control && g_Control->lagShot) || (g->h_Flags & GF_LAG_DECIDED))
      RemoveAll(s, kAnimationSet);
    else
      RemoveAll(s, kLagBlocked);
  } else if (AnimationRuns()) {
    RemoveAll(s, kAnimationSet);
  }
  if (links::Trainer().IsRunning()) {
    RemoveAll(s, kTrainingBlocked);
    // The exercise's own aids come back on top of the fixed base.
    RemoveAll(s, kTrainingFixed);
    uint32_t masks[3] = {};
    links::Trainer().GetAidFlags(masks);
    // One bit per command across three words: command 47 is bit 15 of masks[1]. Commands from 96
    // on have no bit and can't be given back here.
    for (int c = 0; c < 96; ++c)
      if ((masks[c / 32] >> (c % 32)) & 1) s.Add(c);
    return s;
  }
  if (!g) return s;
  const bool online = links::Online().IsOnline();
  if (!PlaybackActive() && !online) {
    const uint32_t kinds = g->h_PlayerKinds;
    // The first matching kind decides: with a computer player present, the rules for local players
    // and for flag 0x20 are not reached.
    if (kinds & PK_COMPUTER) {
      s.Remove(10);
      s.Remove(69);
      s.Remove(70);
      if (g->h_PlayerCount > 0 && g->IsComputerShooter()) RemoveAll(s, kComputerShooter);
    } else if ((kinds & PK_LOCAL) && g->CountPlayersInPlay() > 1) {
      // Two players in play marked as the same player keep the commands that other local matches
      // lose.
      const bool samePlayer = g->CountPlayersInPlay() == 2 && (kinds & PK_SAME_PLAYER);
      if (!samePlayer) {
        for (int c : {10, 57, 69, 70}) s.Remove(c);
      }
    } else if (kinds & 0x20) {
      RemoveAll(s, kFlag20Blocked);
    }
    return s;
  }
  RemoveAll(s, kPlaybackBlocked);
  if (online && !PlaybackActive()) s.Remove(4);
  // Applies only while the replay counter is still 0; after that a replay keeps the ordinary
  // playback rules.
  if (g_Control && g_Control->replayShot && g_Control->replayCounter == 0) RemoveAll(s, kReplayBlocked);
  if (AnimationRuns()) s.Remove(11);
  return s;
}

// A state matching none of those command 7 compares with, so the first key is not taken as coming
// from a view or a ball move.
KeyControl::KeyControl() { lastState = GS_NOOP; }

// Clears the global only if it points here, so destroying another instance leaves the current one
// in place.
KeyControl::~KeyControl() {
  if (g_KeyControl == this) g_KeyControl = nullptr;
}

// Takes the current state and a key code, 0 for none, and returns the next state. While a prompt
// waits, the key passed in is not acted on.
int KeyControl::HandleInput(int state, int key) {
  if (pendingPrompt != -1) {
    const int before = g_GameStack ? g_GameStack->currentState : state;
    PostPrompt(pendingPrompt);
    const int after = g_GameStack ? g_GameStack->currentState : state;
    // Handing over a prompt may change the stack's state; that change then wins over the state
    // passed in.
    return after != before ? after : state;
  }
  // After the shot clock has run out keys do nothing here, though a waiting prompt has already had
  // its turn above.
  if (state == GS_CLOCK_SHOT_EXPIRED) return state;
  return Dispatch(state, key);
}

// Hands a prompt to the front end, or, while balls move, asks for the animation to be skipped and
// keeps the number. HandleInput then tries again on each call until the balls are still. Only one
// number is kept, so a later prompt replaces an earlier one.
void KeyControl::PostPrompt(int id) {
  if (BallsMoving()) {
    if (g_GameFrame) g_GameFrame->SkipAnimation(true, true);
    pendingPrompt = id;
    return;
  }
  // Cleared before the hand-over, so a prompt set during that call is not wiped out.
  pendingPrompt = -1;
  GetFrontEndLink()->SetPendingCommand(id);
}

// Unlike PostPrompt this never hands over at once: the prompt waits for the next HandleInput.
// During playback the request is dropped.
void KeyControl::SetPendingPrompt(int id) {
  if (!PlaybackActive()) pendingPrompt = id;
}

// Opens the call prompt on the player's own request. The prompt numbers per game match those
// CallBeforeStrokePrompt returns, so the two must be changed together.
void KeyControl::CallShot() {
  if (!GetMatchServices()->Test(CT_CALL_SHOT) || !g_Game) return;
  const int t = g_Game->QueryGameType();
  if (t == GT_NINE_BALL || t == GT_TEN_BALL || t == GT_SIX_BALL)
    PostPrompt(32);
  else if (t == GT_COWBOY)
    PostPrompt(21);
  else if (Is8BallType(t))
    PostPrompt(g_Game->IsGroupCleared() ? 20 : 19);
  else
    PostPrompt(19);
}

// Returns the setting after the call. Online it stays as it is, even with forceOff. When the test
// refuses, the setting can be turned off but not on.
bool KeyControl::ToggleShotInfo(bool forceOff) {
  if (links::Online().IsOnline()) return shotInfo;
  const bool before = shotInfo;
  if (!GetMatchServices()->Test(CT_SHOT_INFO)) {
    if (forceOff) shotInfo = false;
  } else {
    shotInfo = forceOff ? false : !shotInfo;
  }
  // With forceOff the code goes on even if nothing changed, so the output is hidden in any case.
  if (shotInfo == before && !forceOff) return shotInfo;
  if (!shotInfo) {
    GetFrontEndLink()->ChatShowOutput(false);
  } else {
    links::Chat().Show();
    links::Chat().AddMessage("RH4", "Shot information output enabled", 0xFFE0D000u, false);
  }
  return shotInfo;
}

// Leaves savedTracking and savedGhost alone, which is what lets RestoreAimAids bring back the
// player's last choice.
void KeyControl::ClearAimAids() {
  MatchServices* t = GetMatchServices();
  t->SetTrackingLines(false);
  t->SetGhostBall(false);
}

void KeyControl::RestoreAimAids() {
  MatchServices* t = GetMatchServices();
  t->SetTrackingLines(savedTracking != 0);
  t->SetGhostBall(savedGhost != 0);
}

// Returns the prompt the player must answer before the stroke, or -1 when the shot may go ahead.
// Press asks it for commands 39 and 40 and stays in the same state if a prompt is due. In snooker
// it can also nominate a ball itself.
int KeyControl::CallBeforeStrokePrompt() {
  if (!g_Game) return -1;
  const Game& g = *g_Game;
  if (g.h_Flags & GF_LAG_PLAYING) return -1;
  const bool call = g.IsCallShotRequired();
  const bool noCalled = g.h_CalledBall < 0;
  const int players = g.h_PlayerCount;
  const int t = g.QueryGameType();
  const int games = Games(g), points = Points(g);
  if (Is8BallType(t)) return players > 1 && call && noCalled && g.IsGroupCleared() ? 20 : -1;
  switch (t) {
    case GT_COWBOY:
      return call && noCalled ? 21 : -1;
    case GT_SNOOKER: {
      // Nothing to ask when no ball may be chosen, or when one is already both called and
      // nominated.
      if (!g.CanDesignateBallOn() || (g.h_CalledBall >= 0 && g.h_NominatedFlag)) return -1;
      const int ball = SnookerBallStruck(g);
      // The aim settles the question if it points at one of balls 1-6: that ball is nominated
      // without a prompt. Prompt 30 is left for an aim that meets none.
      if (ball < 0) return 30;
      g_Game->NominateBall(ball, 0);
      return -1;
    }
    case GT_HONOLULU:
      return players > 1 && !(g.h_Flags & 0x1) && call && noCalled ? 19 : -1;
    case GT_NINE_BALL:
    case GT_TEN_BALL:
    case GT_SIX_BALL:
      return players >= 1 && call && noCalled && g.IsGameBallLast() ? 32 : -1;
    case GT_STRAIGHT_POOL:
      // Asks only when this point would win the match: with a match goal of 3 and a game goal of
      // 100, at 2 games and 99 points.
      return players > 1 && call && noCalled && !(g.h_Flags & 0x200) && games + 1 == g.h_MatchGoal &&
                     points + 1 == g.h_GameGoal
                 ? 19
                 : -1;
    case GT_THREE_BALL: {
      // Stops at the first ball still on the table; a lowest of 3 means balls 1 and 2 are gone.
      int lowest = 0;
      for (int b = 1; b < kBallDisplayCount && !lowest; ++b)
        if (g_BallStates[b].d_status != BALL_OFF_TABLE) lowest = b;
      return players > 1 && call && noCalled && games + 1 == g.h_MatchGoal && lowest == 3 ? 19 : -1;
    }
    case GT_ONE_POCKET:
    case GT_BANK_POOL:
    case GT_BASIC_POCKET:
      return players > 1 && call && noCalled && games + 1 == g.h_MatchGoal &&
                     points + 1 == g.GetPlayerGameGoal(g.SideOf(g.h_Shooter) != 0)
                 ? 19
                 : -1;
    case GT_CRIBBAGE: {
      int balls[kBallDisplayCount];
      return players > 1 && call && noCalled && g.GetCribbageBallsOn(balls) != 0 &&
                     games + 1 == g.h_MatchGoal && points + 1 == 5
                 ? 19
                 : -1;
    }
    default:
      return -1;
  }
}

// The step runs from 0, no slowing, down to -5. Going up from -3 gives -2, which sets slow motion
// 2.
void KeyControl::ReplayRateUp() {
  if (replayStep >= 0) return;
  ++replayStep;
  // The clock follows only in the speed mouse mode; otherwise just the step is remembered.
  if (g_Control && g_Control->mouseMode == MM_SPEED) GameClockSetSlowMotion(-replayStep);
  // Sound effects are silent in a replay at every step but 0.
  SetEffectsMuted(g_Control && g_Control->replayShot && replayStep != 0);
}

void KeyControl::ReplayRateDown() {
  if (replayStep <= -5) return;
  --replayStep;
  if (g_Control && g_Control->mouseMode == MM_SPEED) GameClockSetSlowMotion(-replayStep);
  SetEffectsMuted(g_Control && g_Control->replayShot && replayStep != 0);
}

// Toggles the lines as far as the training-aid level allows; with a remote player it does nothing.
// Levels 0 and 1 force them off, level 2 allows the cue ball's line only, and higher levels allow
// full lines. With no players in the game the level is not consulted.
void KeyControl::ToggleTrackingLines() {
  if (!g_Game || (g_Game->h_PlayerKinds & PK_REMOTE)) return;
  MatchServices* t = GetMatchServices();
  if (g_Game->h_PlayerCount == 0) {
    t->SetTrackingLines(!t->TrackingLinesOn());
  } else {
    switch (g_Game->h_TrainingAids) {
      case 0:
      case 1:
        t->SetTrackingLines(false);
        break;
      case 2:
        t->SetTrackCueBallOnly(true);
        t->SetTrackingLines(!t->TrackingLinesOn());
        break;
      default:
        t->SetTrackCueBallOnly(false);
        t->SetTrackingLines(!t->TrackingLinesOn());
        break;
    }
  }
  // Kept so that RestoreAimAids can return to this choice after ClearAimAids.
  savedTracking = t->TrackingLinesOn();
  if (!BallsMoving() && !(g_Control && g_Control->mouseMode == MM_BUTT_ANGLE)) MarkDirty();
}

// The ghost ball follows other levels than the lines: it can be toggled at 1 and 2, and is forced
// off at 0 and above 2.
void KeyControl::ToggleGhostBall() {
  if (!g_Game || (g_Game->h_PlayerKinds & PK_REMOTE)) return;
  MatchServices* t = GetMatchServices();
  if (g_Game->h_PlayerCount == 0) {
    t->SetGhostBall(!t->GhostBallOn());
  } else {
    switch (g_Game->h_TrainingAids) {
      case 0:
        t->SetGhostBall(false);
        break;
      case 1:
        t->SetGhostBall(!t->GhostBallOn());
        break;
      case 2:
        t->SetTrackCueBallOnly(true);
        // At level 2 the cue ball's line comes on whichever way the ghost ball goes.
        t->SetTrackingLines(true);
        t->SetGhostBall(!t->GhostBallOn());
        break;
      default:
        t->SetTrackCueBallOnly(false);
        t->SetGhostBall(false);
        break;
    }
  }
  savedGhost = t->GhostBallOn();
  if (!BallsMoving() && !(g_Control && g_Control->mouseMode == MM_BUTT_ANGLE)) MarkDirty();
}

// Runs one key through the table. Key 0 and unbound keys give kCommandCount, and like a refused
// command they fall through to HeldKeys, so releases are still noticed. An accepted press skips
// HeldKeys for that call.
int KeyControl::Dispatch(int state, int key) {
  int result = state;
  const int command = key ? KM_FindCommand((uint32_t)key) : kCommandCount;
  bool pressed = false;
  if (command < kCommandCount) {
    const bool cursor = g_GameFrame && g_GameFrame->gameCursor;
    const bool tableView = g_GameFrame && g_GameFrame->tableViewToggle;
    if (ComputeAvailableCommands(cursor, tableView).Has(command)) {
      pressed = true;
      result = Press(command, state);
    } else {
      geLogPrintf(g_MessageLogger, 0, 4, "KeyControl - command %d not available in this view", command);
    }
  }
  if (!pressed) result = HeldKeys(state);
  // Set after Press, so Press still sees the result of the previous call.
  lastState = result;
  return result;
}

// Runs an accepted command and returns the next state. Leaving the switch by break keeps the state
// unchanged. A case that enters a momentary state pushes the present one first, because HeldKeys
// pops it when the key is released.
int KeyControl::Press(int c, int state) {
  MatchServices* tests = GetMatchServices();
  Game* g = g_Game;
  Control* ctl = g_Control;
  auto promptIf = [&](CommandTest t, int id) {
    if (tests->Test(t))
      PostPrompt(id);
    else
      geLogPrintf(g_MessageLogger, 0, 4, "KeyControl - command %d not available now", c);
  };
  // Refused like the others (while the balls roll, say), not dropped without a word.
  auto pendIf = [&](CommandTest t, int id) {
    if (tests->Test(t))
      SetPendingPrompt(id);
    else
      geLogPrintf(g_MessageLogger, 0, 4, "KeyControl - command %d not available now", c);
  };
  switch (c) {
    case 0:
      if (g_GameSet && g_GameSet->IsDemo()) g_GameSet->StopDemo();
      break;
    case 2:
      ReplayRateUp();
      break;
    case 3:
      ReplayRateDown();
      break;
    case 4:
      if (state == GS_ACTION && g_GameFrame) g_GameFrame->SkipAnimation(false, true);
      break;
    case 5:
      ToggleTrackingLines();
      break;
    case 6:
      promptIf(CT_SPOT_REMOVE_BALLS, 28);
      break;
    case 7:
      // While aiming it flips automatic distance; from elsewhere it turns it on, unless the last
      // state was a view or a ball move. The game ends up aiming in each case.
      if (IsAimState(state)) {
        if (ctl) ctl->autoDistance = !ctl->autoDistance;
      } else if (lastState != GS_VIEW && lastState != GS_VIEW_1 && lastState != GS_MOVE_BALL &&
                 lastState != GS_MOVE_BALL_1 && ctl) {
        ctl->EnableAutoDistance();
      }
      return GS_AIM;
    case 8:
      if (state == GS_STEPBACK || state == GS_STEPBACK_1) break;
      // From the view, or while balls roll, the key acts as a momentary hand for as long as it is
      // held; otherwise it switches to the view.
      if (state == GS_VIEW || state == GS_VIEW_1 || BallsMoving()) {
        Push(state);
        MarkDirty();
        return GS_CENTER_HAND;
      }
      return GS_VIEW;
    case 9:
      if (!g) break;
      // Without players balls move freely: the first press starts moving, and a press while in
      // GS_MOVE_BALL_1 selects another ball. With players the key needs ball in hand or the
      // head-string rule.
      if (g->h_PlayerCount == 0) {
        if (state == GS_MOVE_BALL_1) {
          Push(state);
          return GS_SELECT_AND_MOVE;
        }
        return GS_MOVE_BALL;
      }
      if (g->h_Flags & (GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING)) {
        Push(state);
        return GS_BALL_IN_HAND;
      }
      break;
    case 10:
      if (links::Online().IsOnline() || !ctl || ctl->undoBlocked || !g) break;
      // Undo is refused against a computer or remote player when a shot clock is in use.
      if ((g->h_PlayerKinds & (PK_COMPUTER | PK_REMOTE)) && g->GetShotClockSeconds() > 0) break;
      links::Recorder().ClockSetRunning(false);
      if (links::Trainer().IsRunning()) links::Trainer().NoteAidUsed(TRAINER_AID_UNDO);
      return GS_UNDO;
    case 11:
      if (!ctl || ctl->undoBlocked || !g || (g_GameSet && g_GameSet->IsDemo())) break;
      if ((g->h_PlayerKinds & PK_COMPUTER) && g->GetShotClockSeconds() > 0) break;
      // With a remote player a replay needs the local player's turn and a state from the view to
      // aiming.
      if ((g->h_PlayerKinds & PK_REMOTE) && (g->IsRemoteShooter() || !InViewToAim2(state))) break;
      if (links::Trainer().IsRunning()) links::Trainer().NoteAidUsed(TRAINER_AID_REPLAY);
      return GS_REPLAY;
    case 12:
      links::ViewControl().ToggleTableMarkings();
      links::Camera().MarkChanged();
      MarkDirty();
      break;
    case 13:
      // Commands 13 and 14 share one field, so their modes exclude each other: 14 pressed in mode
      // 1 gives 2, and pressed again gives 0.
      if (g) g->h_AmplifyMode = g->h_AmplifyMode != 1 ? 1 : 0;
      break;
    case 14:
      if (g) g->h_AmplifyMode = g->h_AmplifyMode != 2 ? 2 : 0;
      break;
    case 15:
      return GS_OVERHEAD;
    case 17:
      if (links::Online().IsOnline()) {
        chatInput = true;
        // Keys queued before the chat opened are dropped, so they don't turn up in the message.
        ResetKeyQueue();
      }
      break;
    case 18:
      promptIf(CT_DECLARE_DRAW, 25);
      break;
    case 20:
      promptIf(CT_WHILE_LOAD_LOCKED, 55);
      break;
    case 21:
      if (tests->Test(CT_KIBITZ_SHOT)) {
        PostPrompt(18);
        // The prompt may have been held back or have changed nothing, so the stack is asked before
        // the state is reported.
        if (g_GameStack && g_GameStack->currentState == GS_KIBITZ) return GS_KIBITZ;
      }
      break;
    case 22:
      pendIf(CT_LOAD_SAVED_GAME, 3);
      break;
    case 23:
      promptIf(CT_MISCALL, 22);
      break;
    case 24:
      if (g_GameOption) g_GameOption->RemoveSelectedBall();
      break;
    case 25:
      promptIf(CT_QUIT_MATCH, 12);
      break;
    case 26:
      promptIf(CT_RESIGN_GAME, 27);
      break;
    case 27:
      pendIf(CT_SAVE_GAME, 4);
      break;
    case 28:
      promptIf(CT_CHANGE_TURN, 16);
      break;
    case 32:
    case 33:
      if (c == 32 && links::Trainer().IsRunning()) links::Trainer().NoteAidUsed(TRAINER_AID_OVERHEAD);
      Push(state);
      // Balanced by the PopView that HeldKeys makes on release.
      links::ViewControl().PushView(c == 32 ? 0 : 1);
      return c == 32 ? GS_MOMENTARY_OVERHEAD : GS_MOMENTARY_USER_OVERHEAD;
    case 34:
      if (tests->TrackingLinesOn()) {
        Push(state);
        return GS_TRACK_FORCE;
      }
      break;
    case 35:
    case 36:
      // Neither adjustment can start during a stroke, or while aiming with automatic distance.
      if (state == GS_SHOOT || state == GS_SHOOT_1 || (IsAimState(state) && AutoDistance())) break;
      Push(state);
      return c == 35 ? GS_ENGLISH : GS_BUTT_ANGLE;
    case 37:
      Push(state);
      return GS_CENTER_VIEW;
    case 38:
      if (state == GS_MOVE_BALL) {
        // Starting from GS_MOVE_BALL the view goes to the cue ball and the hand is reset; from
        // GS_MOVE_BALL_1 both stay where they are.
        links::ViewControl().JumpToCueBall();
        if (g_BallControl) g_BallControl->ResetHand();
      }
      if (state == GS_MOVE_BALL || state == GS_MOVE_BALL_1) {
        Push(state);
        return GS_WANDER_HAND;
      }
      break;
    case 39:
      if (state == GS_BALL_IN_HAND || state == GS_BALL_IN_HAND_1 || state == GS_SELECT_AND_MOVE) break;
      if (IsAimState(state) && AutoDistance()) break;
      {
        // A shot that still has to be called opens its prompt instead of the stroke; the player
        // presses the key again afterwards.
        const int prompt = CallBeforeStrokePrompt();
        if (prompt >= 0) {
          PostPrompt(prompt);
          break;
        }
      }
      Push(state);
      if (g) g->h_ReturnState = (int16_t)state;
      return GS_SHOOT;
    case 40: {
      // Shoots without a stroke by hand, so it needs full tracking lines, manual distance and a
      // state from the view to aiming. Nothing is pushed, as there is no key release to wait for.
      if (!tests->TrackingLinesOn() || tests->TrackCueBallOnly() || AutoDistance() || !InViewToAim2(state))
        break;
      const int prompt = CallBeforeStrokePrompt();
      if (prompt >= 0) {
        PostPrompt(prompt);
        break;
      }
      if (g) g->h_ReturnState = (int16_t)state;
      return GS_SHOT_TAKEN;
    }
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 75:
    case 88:
    case 89:
      GetFrontEndLink()->ChatCommand(c);
      break;
    case 47:
      if (links::Trainer().IsRunning()) links::Trainer().NoteAidUsed(TRAINER_AID_ZOOM);
      zoomHeld = 1;
      if (ctl) {
        // HeldKeys puts these two back when the zoom key is released; zoomSaved tells it that they
        // are valid.
        savedMouseMode = ctl->mouseMode;
        savedMouseParam = ctl->aimMode;
        zoomSaved = true;
      }
      break;
    case 48:
      promptIf(CT_PUSH_OUT, 23);
      // The prompt may have moved the stack to another state, so the stack's own state is
      // returned.
      return g_GameStack ? g_GameStack->currentState : state;
    case 49:
      PostPrompt(51);
      break;
    case 50:
      PostPrompt(52);
      break;
    case 51:
      CallShot();
      break;
    case 52:
      promptIf(CT_SAFETY, 24);
      break;
    case 53:
      // A logged-in player is offered the social post of the picture.
      if (ScreenShot() && g_FrmApp && g_FrmApp->FBIsLoggedIn())
        GetFrontEndLink()->PostScreenShot(lastScreenShot);
      break;
    case 54:
      promptIf(CT_SPOT_LOWEST_BALL, 26);
      break;
    case 55:
      promptIf(CT_DESIGNATE_BALL_ON, 30);
      break;
    case 56:
      promptIf(CT_NOMINATE_FREE_BALL, 31);
      break;
    case 57:
      promptIf(CT_BILLIARDS_TRICK_PROMPT, 34);
      break;
    case 58:
      ToggleGhostBall();
      break;
    case 60:
      if (state == GS_VIEW || state == GS_VIEW_1 || state == GS_CENTER_HAND || BallsMoving()) break;
      if (links::Trainer().IsRunning()) links::Trainer().NoteAidUsed(TRAINER_AID_WALK_BACK);
      links::ViewControl().StepBack();
      return GS_STEPBACK;
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
      // Commands 61 to 66 stand for balls 1 to 6: 64 - 60 nominates ball 4.
      if (tests->Test(CT_DESIGNATE_BALL_ON) && g) g->NominateBall(c - 60, 1);
      break;
    case 67:
      promptIf(CT_CUSTOM_TABLE, 35);
      break;
    case 68:
      ToggleShotInfo(false);
      break;
    case 69:
      promptIf(CT_TRICK_PROMPT, 196);
      break;
    case 70:
      promptIf(CT_TRICK_PROMPT, 195);
      break;
    case 71:
      promptIf(CT_TOGGLE_JUMP_CUE, 37);
      break;
    case 72:
      if (tests->TrackingLinesOn() && g_UserPrefs && g_UserPrefs->Get(UP_TRACK_TYPE) == 2) {
        Push(state);
        return GS_TRACK_INTERVAL;
      }
      break;
    case 73:
      GetFrontEndLink()->StatusSetDisplayMode(1);
      break;
    case 74:
      if (tests->Test(CT_LOAD_NEXT_SHOT)) {
        const int mode = g_GameFrame ? g_GameFrame->LoadMode() : 0;
        // Asked once more if the first call reports failure.
        if (!GetFrontEndLink()->LoadNextShotFile(mode)) GetFrontEndLink()->LoadNextShotFile(mode);
      }
      break;
    case 78:
      if (g_FrmApp) g_FrmApp->ToggleFrameRate();
      break;
    case 79:
      promptIf(CT_RERACK_BALLS, 41);
      break;
    case 80:
      promptIf(CT_OPEN_CUE_CASE, 36);
      break;
    case 81:
      promptIf(CT_SHOW_RULE_OPTIONS, 38);
      break;
    case 83:
      promptIf(CT_START_RECORDING, 42);
      break;
    case 84:
      promptIf(CT_END_RECORDING, 43);
      break;
    case 86:
      // Stored as a whole number, so a distance of 41.7 comes back as 41 through command 87.
      if (g_UserPrefs) g_UserPrefs->Set(UP_SHOOT_DISTANCE, (int32_t)links::ViewControl().GetViewDistance());
      break;
    case 87:
      if (InViewToAim2(state) && IsAimState(state) && !AutoDistance() && g_UserPrefs) {
        links::ViewControl().SetViewDistance(g_UserPrefs->Get(UP_SHOOT_DISTANCE));
        MarkDirty();
      }
      break;
    default:
      break;
  }
  return state;
}

// Runs when no command was pressed and ends whatever depended on a held key. IsCommandKeyDown is
// false when the application is inactive or the modifiers differ, so leaving the window or adding
// Shift counts as a release too.
int KeyControl::HeldKeys(int state) {
  Control* ctl = g_Control;
  if (zoomHeld) {
    zoomHeld = IsCommandKeyDown(47) ? 1 : 0;
    // Only modes saved at a press go back: the flag starts on with nothing
    // saved, and the first key naming no command would put the shot control
    // into mode 0 with no mouse function.
    if (!zoomHeld && ctl && zoomSaved) {
      ctl->mouseMode = savedMouseMode;
      ctl->aimMode = (int16_t)savedMouseParam;
    }
    if (!zoomHeld) zoomSaved = false;
  }
  // Command 73 shows its display mode only while held; a temporary view also keeps the mode from
  // being reset.
  if (!IsCommandKeyDown(73) && !links::ViewControl().HasTemporaryView())
    GetFrontEndLink()->StatusSetDisplayMode(0);
  auto released = [](int command) { return !IsCommandKeyDown(command); };
  switch (state) {
    case GS_CENTER_VIEW:
      return released(37) ? PopBase() : state;
    case GS_ENGLISH:
      return released(35) ? PopBase() : state;
    case GS_BUTT_ANGLE:
      return released(36) ? PopBase() : state;
    case GS_TRACK_FORCE:
      return released(34) ? PopBase() : state;
    case GS_TRACK_INTERVAL:
      return released(72) ? PopBase() : state;
    case GS_MOMENTARY_OVERHEAD:
      if (!released(32)) return state;
      // Undoes the view pushed by the press, before the state goes back.
      links::ViewControl().PopView(1);
      return PopBase();
    case GS_MOMENTARY_USER_OVERHEAD:
      // Set on each pass in this state, the one that sees the release included.
      if (g_GameFrame) g_GameFrame->swallowKey = true;
      if (!released(33)) return state;
      links::ViewControl().PopView(1);
      return PopBase();
    case GS_CENTER_HAND:
      if (!released(8)) return state;
      links::ViewControl().HideViewCentreMarker();
      MarkDirty();
      return PopBase();
    case GS_SHOOT_1:
      if (!released(39)) return state;
      // The amplify display goes away with the end of the stroke.
      links::Status().ShowAmplifyState(false);
      return PopBase();
    case GS_STEPBACK:
    case GS_STEPBACK_1:
      if (!released(60)) return state;
      links::ViewControl().StepForward();
      return PopBase();
    case GS_WANDER_HAND:
      if (!released(38)) return state;
      // Goes to a closing state instead of popping, so the state pushed by the press is still on
      // the stack.
      return GS_WANDER_HAND_TERM;
    case GS_SELECT_AND_MOVE:
      if (!released(9)) return state;
      // The hand is centred only if it could be lifted over the balls.
      if (g_BallControl && g_BallControl->LiftOverBalls()) g_BallControl->CenterHandOnView();
      links::ViewControl().HideViewCentreMarker();
      MarkDirty();
      return PopBase();
    case GS_BALL_IN_HAND_1:
      if (!released(9)) return state;
      if (g_BallControl) g_BallControl->RestoreHeldBall();
      return PopBase();
    case GS_VIEW_1:
      // Tests the held key, not a new press: keeping command 8 down after it opened the view goes
      // on to the hand. Command 9 does the same for GS_MOVE_BALL_1 below.
      if (IsCommandKeyDown(8)) {
        Push(state);
        MarkDirty();
        return GS_CENTER_HAND;
      }
      return state;
    case GS_MOVE_BALL_1:
      if (IsCommandKeyDown(9)) {
        Push(state);
        MarkDirty();
        return GS_SELECT_AND_MOVE;
      }
      return state;
    default:
      return state;
  }
}

// Saves the front buffer as a JPEG file and returns whether that worked. Each failure returns
// early, so lastScreenShot changes only after a successful write.
bool KeyControl::ScreenShot() {
  char name[260];
  if (!GetFrontEndLink()->ScreenShotName("do4zo", "jpg", name, sizeof name)) {
    geLogPrintf(g_MessageLogger, 0, 0, "KeyControl::ScreenShot - Whut Whoa - invalid file name");
    return false;
  }
  gfxDevice* device = g_FrmApp ? g_FrmApp->GetDevice() : nullptr;
  if (!device) return false;
  uint32_t w = 0, h = 0;
  // The first call passes no buffer and only asks for the size; the second fills a buffer of that
  // size.
  device->GetFrontBufferData(nullptr, 0, &w, &h);
  if (!w || !h) {
    geLogPrintf(g_MessageLogger, 0, 0, "KeyControl::ScreenShot - Whut Whoa - can't create offscreen surface");
    return false;
  }
  std::vector<uint32_t> pixels((size_t)w * h);
  if (device->GetFrontBufferData(pixels.data(), (uint32_t)pixels.size(), &w, &h) != GFX_OK) {
    geLogPrintf(g_MessageLogger, 0, 0, "KeyControl::ScreenShot - Whut Whoa - can't get front buffer");
    return false;
  }
  // Rows come top first in blue, green, red, alpha; the file wants red, green, blue.
  std::vector<uint8_t> rgb((size_t)w * h * 3);
  for (uint32_t y = 0; y < h; ++y) {
    const uint32_t* src = &pixels[(size_t)y * w];
    uint8_t* dst = &rgb[(size_t)y * w * 3];
    for (uint32_t x = 0; x < w; ++x) {
      // A pixel 0xFF102030 becomes the bytes 0x10, 0x20, 0x30; the alpha is dropped.
      dst[3 * x] = (uint8_t)(src[x] >> 16);
      dst[3 * x + 1] = (uint8_t)(src[x] >> 8);
      dst[3 * x + 2] = (uint8_t)src[x];
    }
  }
  if (!geSaveJPEG(name, 90, rgb.data(), (int)w, (int)h)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "KeyControl::ScreenShot - Whut Whoa - can't write surface to file - coords = %d, %d, %d, %d",
                0, (int)w, 0, (int)h);
    return false;
  }
  // Command 53 passes this name on when it offers to post the picture.
  std::snprintf(lastScreenShot, sizeof lastScreenShot, "%s", name);
  geLogPrintf(g_MessageLogger, 0, 3, "KeyControl::ScreenShot - %s", name);
  return true;
}
