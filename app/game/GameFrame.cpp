/*
 * Runs one frame of the game: input is collected into a mouse event and a key code, offered to the
 * front end, the commands and the dialogs, and what they leave goes to the match control.
 * Animation, recorded playback and the computer's stroke then advance the match state on the game
 * stack. Other code asks for a new game, a quit or a skipped animation by raising flags, which the
 * tick acts on at fixed points, so nothing is torn down in the middle of a step. Drawing is
 * separate: a count of pending redraws, together with camera and dialog changes, decides whether a
 * picture is needed, and each scene draw lowers the count.
 */
#include "app/game/GameFrame.h"

#include "app/FrameD3DApp.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameChat.h"
#include "app/game/GameProc.h"
#include "app/keys/CommandTable.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "app/keys/MatchServices.h"
#include "app/keys/ViewControlLink.h"
#include "app/sound/CollisionSounds.h"
#include "app/sound/SoundRoom.h"
#include "app/sound/SoundSystem.h"
#include "engine/input/geCursor.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/time/geGameClock.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/CareerLink.h"
#include "match/links/CueLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "online/chat/Chat.h"
#include "platform/window/rhKeyState.h"
#include "platform/window/rhMessages.h"
#include "render/scene/Scene.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"

GameFrame* g_GameFrame = nullptr;

namespace {

// Marks a summed raw sample: its button field holds down and up bits and its x and y are movement,
// whereas window messages carry a button number and a position.
constexpr uint16_t kRawMessage = 0x381;

bool ModalOpen() { return g_DlgMan && g_DlgMan->HasDialogs(1); }
int TopId() {
  uiDlg* top = g_DlgMan ? g_DlgMan->GetTop() : nullptr;
  return top ? top->GetId() : 0;
}
bool Demo() { return g_GameSet && g_GameSet->IsDemo(); }

// Window-message button numbers to key codes.
uint16_t ButtonCode(int button) {
  // A number without an entry, such as 3, gives 0, which the callers read as no key.
  switch (button) {
    case 1:
      return KC_MOUSE_L;
    case 2:
      return KC_MOUSE_R;
    case 4:
      return KC_MOUSE_M;
    case 5:
      return KC_MOUSE_X1;
    case 6:
      return KC_MOUSE_X2;
    default:
      return 0;
  }
}

}  // namespace

namespace {
// A room's television switching its picture asks for one more frame.
void RaiseRedraw() {
  if (g_GameFrame && g_GameFrame->dirty == 0) g_GameFrame->dirty = 1;
}
}  // namespace

GameFrame::GameFrame() { Scene::s_redrawHook = &RaiseRedraw; }

GameFrame::~GameFrame() {
  if (g_GameFrame == this) g_GameFrame = nullptr;
  // The hook is shared by all frames, so it is dropped only when no frame is current; destroying
  // an old frame after another took over leaves it working.
  if (g_GameFrame == nullptr && Scene::s_redrawHook == &RaiseRedraw) Scene::s_redrawHook = nullptr;
}

bool GameFrame::GameRuns() const { return g_GameSet && g_GameSet->IsGameActive(); }

int GameFrame::LoadMode() const { return g_GameProc ? g_GameProc->loadMode : 0; }

// Returns 0 only in the frame where a key ends the demo, and the rest of that tick is skipped;
// otherwise 1.
int GameFrame::Tick(bool active) {
  // A tenth of the elapsed count, so 1234 becomes 123. Dialog events, mouse repeat and the status
  // tick all use this scale.
  frameTime = g_FrmApp ? g_FrmApp->GetGameElapsed() / 10 : 0;
  // Cleared first, so NeedsRender later sees only the camera changes made from this tick on.
  links::ViewControl().ClearCameraChanged();
  FrontEndLink* fe = GetFrontEndLink();
  if (quitGameRequest) {
    // Lowered before the call, so a request raised while quitting is kept for the next frame.
    quitGameRequest = false;
    if (g_GameProc) g_GameProc->QuitGame(0, 0);
  }
  if (active) {
    ReadInput();
    fe->CheckCallShotTimeout();
  } else {
    mouse = FrameMouseEvent{};
    key = 0;
  }
  if (Demo()) {
    // Mouse buttons end the demo too, because ReadInput turns a press into a key code.
    if (key) {
      g_GameSet->StopDemo();
      key = 0;
      return 0;
    }
    mouse = FrameMouseEvent{};
    key = 0;
  }
  // Kept for the second check further down, which must know how the frame began.
  const bool frontEnd = !GameRuns() && !Demo() && g_FrmApp && g_FrmApp->InitState() == 2;
  // Sees the key before the dialogs do. The later call passes 0, so one press of Escape is not
  // handled twice.
  CheckFrontEnd(frontEnd, key);
  GameClockTick();
  if (g_GameSet) g_GameSet->Tick();
  if (GetMatchServices()->ShotClockTick()) {
    // The choice box is cancelled through the link before all dialogs are popped, while it is
    // still the top one.
    if (TopId() == 1005) fe->CancelChoiceBox();
    if (g_DlgMan) g_DlgMan->PopAll(true);
    // Set ahead of the control's run, which therefore handles the expired clock in this same
    // frame.
    if (g_GameStack) g_GameStack->currentState = GS_CLOCK_SHOT_EXPIRED;
  }
  fe->ProcessCommand();
  if (ModalOpen()) fe->ShowInGameMenu(false);
  if (key) {
    const int command = KM_FindCommand((uint32_t)key);
    // Command 77 switches between pointing and steering. Over the choice box 1005 it toggles the
    // table view, except while another shooter is at the table or a recording plays. Elsewhere it
    // toggles the game cursor, but leaves it alone while the in-game menu is up, and does not turn
    // it on over a modal dialog.
    if (command == 77 && !links::Trainer().IsRunning()) {
      if (TopId() == 1005) {
        const bool otherTurn = g_Game && (g_Game->IsComputerShooter() || g_Game->IsRemoteShooter());
        if (!otherTurn && !(g_Control && g_Control->IsPlaybackActive())) {
          tableViewToggle = !tableViewToggle;
          fe->ChoiceBoxTableView(tableViewToggle);
          // ReadInput lets the mouse steer only with the cursor off, so the table view needs it
          // off as well.
          if (tableViewToggle) SetGameCursor(false);
        }
      } else if (gameCursor && !fe->InGameMenuShown()) {
        SetGameCursor(false);
      } else if (!gameCursor && !ModalOpen() && !fe->InGameMenuShown()) {
        SetGameCursor(true);
      }
      MarkDirty();
    } else if (command == 82 && GameRuns()) {
      fe->ShowQuickRef(!fe->QuickRefShown());
    }
  }
  RouteToDialogs(active);
  // Looks at what routing left over, so input a modal dialog consumed does not stop the reminder.
  if (mouse.message || key) reminderRunning = false;
  if (GameRuns() && reminderRunning && GameClockGetSeconds() - reminderStart >= 5.0) {
    geLogPrintf(g_MessageLogger, 0, 4, "Time to play the reminder sound");
    PlayEffectSound(SoundRoom::kReminder, 100, 0.0);
    // Counting starts again from now, so the sound comes back about every five seconds until there
    // is input.
    reminderStart = (float)GameClockGetSeconds();
  }
  if (active && GameRuns()) fe->StatusTick(frameTime);
  if (!GameRuns()) {
    // Requests wait here while a game is active and run in the first frame without one.
    RunDeferredRequest();
  } else {
    if (g_Control && g_GameStack) {
      const MouseEvent m{mouse.x, mouse.y};
      g_GameStack->currentState = g_Control->Run(g_GameStack->currentState, m, key);
    }
    const bool location = links::ViewControl().IsLocationLoaded();
    if (location) links::ViewControl().CycleTvLogo(frameTime);
    // The request stays raised until an animation is there to skip, so it is tried again each
    // frame.
    if (skipAnimationRequest) RequestSkipAnimation();
    if (location && g_Animation && g_Animation->GetAction() != AS_IDLE) {
      if (g_Animation->Frame()) g_Animation->Next();
      // Tested inside the block that found it running, so the end of a shot is noted once, in the
      // frame the animation goes idle.
      if (g_Animation->GetAction() == AS_IDLE) endOfShot = true;
    }
    // Playback moves on only between animations, and not in the frame a shot ended: the pause
    // before the next step is set further down.
    if (!endOfShot && g_Control && g_Control->IsPlaybackActive() &&
        !(g_Animation && g_Animation->GetAction() != AS_IDLE) && g_GameStack)
      GetMatchServices()->RecordPlay(&g_GameStack->currentState);
    // An open menu or modal dialog holds the computer's stroke where it is.
    if (g_AdversaryControl && g_AdversaryControl->IsActive() && !fe->InGameMenuShown() && !ModalOpen() &&
        g_FrmApp && g_FrmApp->IsDeviceReady() && g_GameStack) {
      // The stroke shown, the shot itself starts: its animation and the return state.
      if (g_AdversaryControl->Run(false) == 1)
        g_GameStack->currentState = g_AdversaryControl->StartShot(g_GameStack->currentState);
    }
  }
  // A game the deferred request started in this frame is no longer at the
  // front end: the menu must not open over it.
  CheckFrontEnd(frontEnd && !GameRuns(), 0);
  // Runs after the dialogs have had their input, so the Escape that opens the in-game menu is not
  // also delivered to it.
  ApplyEscape();
  if (links::ViewControl().UpdateTableViewTransition()) MarkDirty();
  if (active && g_SoundRoom) g_SoundRoom->PlayAmbientSounds();
  SoundUpdate(active);
  if (endOfShot) {
    // Only a state still at GS_ACTION is replaced by the stored one; a state set in the meantime,
    // such as an expired shot clock, stands.
    if (g_GameStack && g_GameStack->currentState == GS_ACTION)
      g_GameStack->currentState = g_GameStack->Pop(GS_AIM);
    if (g_Control && g_Control->IsPlaybackActive()) {
      GetMatchServices()->RecordSetPlaybackDelay(1000);
      links::Cues().ShowStick(false);
    }
    endOfShot = false;
  }
  return 1;
}

// Fills mouse and key from one of two sources: summed raw movement while the mouse steers the
// game, or one buffered window event while a pointer is in use. Key codes are read last, and a
// button press returns before that, so a key waiting then is not read in this frame. True means
// that something arrived.
bool GameFrame::ReadInput() {
  mouse = FrameMouseEvent{};
  key = 0;
  FrontEndLink* fe = GetFrontEndLink();
  // With the table view on, the mouse steers even though the choice box is still open.
  const bool gameSteers = !gameCursor && ((!ModalOpen() && !fe->InGameMenuShown()) || tableViewToggle);
  if (gameSteers && g_FrmApp) {
    const int state = g_GameStack ? g_GameStack->currentState : 0;
    // In this state no sample is taken here, so no mouse event arises; only buttons that were let
    // go are noticed.
    if (state == GS_SHOOT_1) {
      // Polled directly: a button no longer down leaves the held mask.
      for (uint16_t code : {KC_MOUSE_L, KC_MOUSE_R, KC_MOUSE_M, KC_MOUSE_X1, KC_MOUSE_X2})
        if ((heldButtons & code) && !g_FrmApp->IsMouseButtonDown(code)) heldButtons &= (uint16_t)~code;
    } else {
      MouseRawSample raw;
      if (g_FrmApp->SumMouseRaw(&raw)) {
        mouse.message = kRawMessage;
        mouse.button = raw.buttons;
        mouse.x = raw.dx;
        mouse.y = raw.dy;
      }
      if (swallowEvent) {
        // Spent whether or not a sample came, so at most one frame of input is dropped.
        swallowEvent = false;
        // 0x2AA is the sum of the five up bits in the table below. A release gets through so that
        // its button leaves the held mask.
        const bool release = (mouse.message == kRawMessage && (mouse.button & 0x2AA));
        if (!release) {
          mouse = FrameMouseEvent{};
          heldButtons = 0;
        }
      }
      if (mouse.message == kRawMessage) {
        static const struct {
          uint16_t down, up, code;
        } kBits[] = {{0x1, 0x2, KC_MOUSE_L},
                     {0x4, 0x8, KC_MOUSE_R},
                     {0x10, 0x20, KC_MOUSE_M},
                     {0x40, 0x80, KC_MOUSE_X1},
                     {0x100, 0x200, KC_MOUSE_X2}};
        for (const auto& b : kBits) {
          // The first pressed button in table order wins and replaces the held mask: bits 0x5,
          // left and right down together, report only the left one.
          if (mouse.button & b.down) {
            key = b.code;
            heldButtons = b.code;
            return true;
          }
          if (mouse.button & b.up) heldButtons &= (uint16_t)~b.code;
        }
        MouseCapture(true);
      }
    }
  } else if (g_FrmApp) {
    MouseRingEvent e;
    if (g_FrmApp->GetMouseEventBuffer(&e)) {
      mouse.message = e.message;
      mouse.button = (uint16_t)e.detail;
      mouse.x = e.x;
      mouse.y = e.y;
      // On this dialog other buttons act as the left one. Only the message changes; the button
      // number stays, so the key code still names the real button.
      if (TopId() == 1008) {
        if (mouse.message == WM_RBUTTONDOWN || mouse.message == WM_MBUTTONDOWN ||
            mouse.message == WM_XBUTTONDOWN)
          mouse.message = WM_LBUTTONDOWN;
        else if (mouse.message == WM_RBUTTONUP || mouse.message == WM_MBUTTONUP ||
                 mouse.message == WM_XBUTTONUP)
          mouse.message = WM_LBUTTONUP;
      }
      if (mouse.message == WM_LBUTTONDOWN || mouse.message == WM_LBUTTONUP ||
          mouse.message == WM_LBUTTONDBLCLK) {
        const uint16_t code = ButtonCode(mouse.button);
        key = code;
        // A double click takes the other branch and counts as a press.
        if (mouse.message == WM_LBUTTONUP)
          heldButtons &= (uint16_t)~code;
        else
          heldButtons |= code;
        return true;
      }
    }
  }
  // Leaves key at 0 for one frame by not reading the key code at all. With the game cursor on, the
  // flag waits.
  if (!gameCursor && swallowKey) {
    swallowKey = false;
  } else {
    key = GetKeyCode();
  }
  return key != 0 || mouse.message != 0;
}

// Offers the frame's input to the dialogs first and then, while the game cursor is on, to the
// status display. Afterwards it clears what the game must not see, so Tick has to call it before
// running the match control.
void GameFrame::RouteToDialogs(bool active) {
  FrontEndLink* fe = GetFrontEndLink();
  const bool dialogs = g_DlgMan && (g_DlgMan->HasDialogs(3) || g_DlgMan->GetQueuedCount() > 0);
  if (!active || tableViewToggle || !(dialogs || fe->InGameMenuShown() || gameCursor)) {
    // Nothing here wants the input, but the dialogs still get an empty event with the time, and
    // mouse and key stay untouched for the game.
    uiInputEvent empty;
    empty.time = frameTime;
    if (g_DlgMan) g_DlgMan->Tick(&empty);
    return;
  }
  gePoint cursor{0, 0};
  if (g_DlgMan && g_DlgMan->GetCursor()) cursor = g_DlgMan->GetCursor()->GetPosition();
  // Dialogs scaled to the window take their positions in the layout's
  // coordinates; the drawn cursor stays where the pointer is.
  const bool scaled =
      g_FrmApp && g_UserPrefs && g_UserPrefs->Get(UP_SCALE_MENUS) != 0 && g_FrmApp->GetRenderMode() == 4;
  auto toDialogs = [&](gePoint p) {
    if (!scaled) return p;
    gePoint out;
    g_FrmApp->MapWindowPoint(&p, &out, MenuScaleLimit());
    return out;
  };
  const gePoint dialogCursor = toDialogs(cursor);
  uiInputEvent ev;
  if (mouse.message) {
    ev.message = mouse.message;
    ev.wParam = mouse.button;
    gePoint p = dialogCursor;
    // Only a move uses the event's own position. The drawn cursor gets it in window coordinates,
    // the dialogs in layout coordinates; other messages are placed at the cursor.
    if (mouse.message == WM_MOUSEMOVE) {
      if (g_FrmApp) g_FrmApp->SetGameCursorPosition(mouse.x, mouse.y);
      p = toDialogs(gePoint{mouse.x, mouse.y});
    }
    // y goes in the high half and x in the low: (300, 200) becomes 0x00C8012C. The masks keep a
    // negative x from spilling into y.
    ev.lParam = (uint32_t)(p.y & 0xFFFF) << 16 | (uint32_t)(p.x & 0xFFFF);
    ev.time = frameTime;
    MarkDirty();
    // A fresh press starts the repeat timing over.
    if (mouse.message == WM_LBUTTONDOWN) ClearRepeat();
  } else if (heldButtons) {
    uint16_t button = 0;
    ev.message = WM_LBUTTONDOWN;
    ev.lParam = (uint32_t)(dialogCursor.y & 0xFFFF) << 16 | (uint32_t)(dialogCursor.x & 0xFFFF);
    ev.time = frameTime;
    // Without a repeat due the event is emptied, yet the dialogs are still ticked with it. Over
    // dialog 1078 the repeat timer does not even advance.
    if (TopId() == 1078 || !GenMouseRepeat(frameTime, &button)) ev = uiInputEvent{};
    ev.wParam = button;
  }
  // Taken before the events go out, because one of them may close the dialog; the click that
  // closed it must not reach the table.
  const bool before = ModalOpen() || fe->QuickRefShown();
  const int r = g_DlgMan ? g_DlgMan->Tick(&ev) : -1;
  // -1 means that no dialog took the event, or that there is no dialog manager.
  if (r == -1 && gameCursor) fe->StatusMessage((int)ev.message, ev.wParam, ev.lParam, ev.time);
  if (key && IsWideCharacterCode((uint32_t)key)) {
    // A character from 0x100 on goes to the dialogs whole.
    uiInputEvent kev;
    kev.message = WM_CHAR;
    kev.wParam = UI_CHAR_CODE_POINT | ((uint32_t)key & kKeyCharacterMask);
    kev.lParam = (uint32_t)(dialogCursor.y & 0xFFFF) << 16 | (uint32_t)(dialogCursor.x & 0xFFFF);
    kev.time = frameTime;
    if (g_DlgMan) g_DlgMan->Tick(&kev);
  } else if (key) {
    uiInputEvent kev;
    const bool alt = key & KC_ALT, ctrl = key & KC_CTRL;
    uint32_t code = (uint32_t)key;
    // Plain and shifted keys become characters where one exists. Alt and Ctrl combinations and
    // mouse codes keep their key code.
    if (!alt && !ctrl && !IsMouseCode((uint16_t)key)) {
      const uint32_t ch = rhVirtualKeyCharacter((uint16_t)(key & 0xFF), (key & KC_SHIFT) != 0);
      if (ch) code = ch | (uint32_t)(key & 0x700);
    }
    // A code made up of nothing but the 0x700 bits is not sent.
    if (code & ~0x700u) {
      kev.message = alt ? 258 : 257;
      // The high half carries the key as pressed and the low half the translated code, so a
      // receiver can use either.
      kev.wParam = (uint32_t)key << 16 | (code & 0xFFFF);
      kev.lParam = (uint32_t)(dialogCursor.y & 0xFFFF) << 16 | (uint32_t)(dialogCursor.x & 0xFFFF);
      kev.time = frameTime;
      const int kr = g_DlgMan ? g_DlgMan->Tick(&kev) : -1;
      if (kr == -1 && gameCursor) fe->StatusMessage((int)kev.message, kev.wParam, kev.lParam, kev.time);
    }
  }
  // A modal dialog, the quick reference or the in-game menu takes mouse and key. With just the
  // game cursor on, only the mouse is withheld, so keys still work in the game.
  if (before || fe->InGameMenuShown()) {
    mouse = FrameMouseEvent{};
    key = 0;
  } else if (gameCursor) {
    mouse = FrameMouseEvent{};
  }
}

// Turns a held button into repeated presses in four phases: arm, wait, slow, fast. The first call
// only sets the times. If it comes at 100 with a delay of 40, the first repeat is due at 141,
// since the comparison is strict. True means that a repeat is due in this call.
bool GameFrame::GenMouseRepeat(uint32_t t, uint16_t* button) {
  bool repeat = false;
  switch (repeatPhase) {
    case 0:
      lastRepeatTime = t;
      firstRepeatTime = t + firstRepeatDelay;
      fastPhaseTime = t + fastPhaseStart;
      repeatPhase = 1;
      geLogPrintf(g_MessageLogger, 0, 6, "GameFrame::GenMouseRepeat - Init Repeat");
      break;
    case 1:
      if (t > firstRepeatTime) {
        repeatPhase = 2;
        repeat = true;
        geLogPrintf(g_MessageLogger, 0, 6, "GameFrame::GenMouseRepeat - Start Repeat");
      }
      break;
    case 2:
      if (t - lastRepeatTime > slowInterval) {
        repeat = true;
        lastRepeatTime = t;
        geLogPrintf(g_MessageLogger, 0, 6, "GameFrame::GenMouseRepeat - Repeat");
      }
      // Speeds up by time since arming, not by the number of repeats made.
      if (t > fastPhaseTime) repeatPhase = 3;
      break;
    default:
      if (t - lastRepeatTime > fastInterval) {
        repeat = true;
        lastRepeatTime = t;
      }
      break;
  }
  // The bit marks the press as a repeat and leaves the caller's other bits as they were.
  if (repeat && button) *button |= 0x8000;
  return repeat;
}

void GameFrame::ClearRepeat() {
  repeatPhase = 0;
  firstRepeatTime = fastPhaseTime = lastRepeatTime = 0;
  geLogPrintf(g_MessageLogger, 0, 6, "Repeat Clear");
}

// Handles two situations. During play or a demo it reacts to Escape alone and leaves the outcome
// in escapeResult for ApplyEscape. At the front end it ignores the key and opens the career
// screens or the main menu. Under a modal dialog it does nothing, so Escape is left to that
// dialog.
bool GameFrame::CheckFrontEnd(bool frontEnd, int k) {
  if (ModalOpen()) return false;
  FrontEndLink* fe = GetFrontEndLink();
  if (!frontEnd) {
    if (k != VK_ESCAPE) return false;
    if (fe->InGameMenuShown()) {
      escapeResult = 1;
      return false;
    }
    // The second argument lets Escape skip a recorded shot too.
    SkipAnimation(false, true);
    bool result = false;
    // If a lesson video resumed, Escape is used up by that and no menu opens.
    if (!(g_FrmApp && g_FrmApp->ResumeLessonVideo())) {
      escapeResult = 2;
      MarkDirty();
      fe->StatusSetDirty(3);
      result = true;
    }
    if (g_Control && g_Control->IsPlaybackActive()) fe->StatusUpdateRecordBar(6);
    // A button still held would otherwise produce repeated presses in the menu about to open.
    heldButtons = 0;
    return result;
  }
  bool result = false;
  if (links::Careers().IsMoneyCareerRunning()) {
    // The career's screens in place of the main menu, with the pointer as the menu has it.
    const bool wasCursor = gameCursor;
    // Set directly, because SetGameCursor does nothing without a running game. It is on before the
    // screens open and goes back if none did.
    gameCursor = true;
    result = links::Careers().MoneyCareerFrontEnd();
    if (!result) gameCursor = wasCursor;
  } else {
    if (links::Careers().IsProTourRunning()) {
      links::Careers().ProTourFrontEnd();
    } else if (!(g_DlgMan && g_DlgMan->IsDialogOpen(1000, 3))) {
      const bool wasCursor = gameCursor;
      gameCursor = true;
      // A quick game started earlier leaves the target at 1, so the menu comes back with its
      // quick-play set-up. A refused menu restores the cursor.
      if (!fe->OpenMainMenu(frontEndTarget == 1)) gameCursor = wasCursor;
      result = true;
    }
  }
  // Used once: the next return without a new start gets the plain menu.
  frontEndTarget = 0;
  // Back at the front end: its sound set, and its music in place of the
  // room's (a career's screens and a menu left open start none of their own).
  if (g_SoundRoom) {
    g_SoundRoom->LoadRoomSounds(SoundRoom::kDefaultRoom);
    g_SoundRoom->PlayMusic();
  }
  heldButtons = 0;
  return result;
}

void GameFrame::ApplyEscape() {
  FrontEndLink* fe = GetFrontEndLink();
  if (escapeResult == 2) {
    SetGameCursor(true);
    fe->ShowInGameMenu(true);
  } else if (escapeResult == 1) {
    fe->ShowInGameMenu(false);
  }
  escapeResult = 0;
}

// Outside a running game nothing changes and the result is 0. Otherwise the status display, the
// window and the help text are told together, so they agree on the mode.
int GameFrame::SetGameCursor(bool on) {
  if (!GameRuns()) return 0;
  gameCursor = on;
  GetFrontEndLink()->StatusGameCursor(on);
  if (g_FrmApp) g_FrmApp->GameCursor(on);
  if (!on) MouseCapture(true);
  // Mouse look takes the pointer: the in-game chat's player card goes.
  if (on && g_GameChatView) g_GameChatView->HideCard();
  links::Status().UpdateHelpText();
  return 1;
}

void GameFrame::ForceRedraw() {
  MarkDirty();
  GetFrontEndLink()->StatusSetDirty(3);
}

// Returns 0 when the skip is refused: online, with nothing running, or for a recorded shot unless
// any is set. With force none of these checks apply.
int GameFrame::SkipAnimation(bool force, bool any) {
  const bool runs = g_Animation && g_Animation->GetAction() != AS_IDLE;
  if (!force) {
    if (links::Online().IsOnline() || !runs) return 0;
    if (!any && g_Animation->GetAction() == AS_RECORDED_SHOT) return 0;
  }
  // Sounds under way belong to motion that will no longer be shown.
  StopEffectSounds();
  if (g_Animation) g_Animation->SetSkipToEnd(true);
  return 1;
}

void GameFrame::RequestSkipAnimation() {
  if (links::Online().IsOnline()) return;
  if (g_Animation && g_Animation->GetAction() != AS_IDLE) {
    StopEffectSounds();
    g_Animation->SetSkipToEnd(true);
    skipAnimationRequest = false;
  } else {
    // Nothing to skip yet, so the wish is remembered and Tick asks again.
    skipAnimationRequest = true;
  }
}

void GameFrame::StartReminderClock() {
  if (!links::Online().IsOnline()) return;
  reminderStart = (float)GameClockGetSeconds();
  reminderRunning = true;
  geLogPrintf(g_MessageLogger, 0, 4, "Starting the reminder clock...");
}

void GameFrame::FailureBox() {
  GetFrontEndLink()->MessageBox(
      "File Read Failed",
      "There may be a problem with the install, it could be corrupt, try re-installing Rackhall.", "OK");
}

// Carries out at most one request per call, in a fixed order, and leaves the others for a later
// frame. Each request is cleared before its work begins, so a failed start is not tried again
// every frame. True means that a request was handled, even if it failed.
bool GameFrame::RunDeferredRequest() {
  if (quickGameRequest) {
    if (g_DlgMan) g_DlgMan->PopAll(true);
    quickGameRequest = false;
    const int ok = g_GameProc ? g_GameProc->NewGame(pendingSettings, &pendingTable, pendingPlayerCount,
                                                    pendingPlayers, 0, 0, false)
                              : 0;
    if (ok)
      frontEndTarget = 1;
    else
      FailureBox();
    return true;
  }
  // Position 0 is a valid match, so -1 stands for no request.
  if (careerMatchRequest >= 0) {
    const int position = careerMatchRequest;
    careerMatchRequest = -1;
    // The room's loading splash goes whatever the start gave.
    const bool started = links::Careers().MoneyCareerStartMatch(position);
    if (g_DlgMan) g_DlgMan->PopAll(true);
    if (started)
      frontEndTarget = 2;
    else
      FailureBox();
    return true;
  }
  if (savedCareerRequest) {
    savedCareerRequest = false;
    const uint8_t* state = nullptr;
    // If nothing can be resumed, the dialogs stay open and no failure box appears.
    if (links::Careers().MoneyCareerResume(&state) && state) {
      if (g_DlgMan) g_DlgMan->PopAll(true);
      if (g_GameProc && g_GameProc->LoadGameData(0, state, GameProc::kLoadBufferSize)) {
        // Reported only after the load succeeded, so a failed restore does not count as a match in
        // play.
        links::Careers().MoneyCareerMatchRestored();
        frontEndTarget = 2;
      } else
        geLogPrintf(g_MessageLogger, 0, 0, "GameFrame - the career's stored match could not be restored");
    }
    return true;
  }
  if (tourneyMatchRequest) {
    tourneyMatchRequest = false;
    if (links::Careers().StartRoomTournament()) {
      frontEndTarget = 2;
    } else {
      // On failure the dialogs are closed first, so the box is not closed along with them.
      if (g_DlgMan) g_DlgMan->PopAll(true);
      FailureBox();
    }
    return true;
  }
  return false;
}

// True means that the table need not be drawn. The answer depends on the arguments alone, so each
// combination can be checked without a running game.
bool GameFrame::IsUIOnlyFor(bool location, bool game, bool modal, int top, bool seeThrough, bool showsTable) {
  if (!location) return true;
  // Without a game the table shows only behind a see-through dialog 1031.
  if (!game) return !(modal && top == 1031 && seeThrough);
  if (!modal) return false;
  if (top == 1005 || top == 1016) return false;
  if (top == 1031) {
    if (seeThrough) return false;
    // An opaque 1031 is judged as 1080 and then as 1079, so showsTable decides: 1031 with
    // seeThrough false and showsTable true ends in false, and the table is drawn.
    top = 1080;
  }
  if (top == 1080) {
    if (seeThrough) return false;
    top = 1079;
  }
  if (top == 1079) return !showsTable;
  return true;
}

bool GameFrame::IsUIOnly() {
  const FrontEndLink* fe = GetFrontEndLink();
  // Between two demo matches the last table stays on screen.
  return IsUIOnlyFor(links::ViewControl().IsLocationLoaded(), GameRuns() || Demo(), ModalOpen(), TopId(),
                     fe->TopDialogSeeThrough(), fe->TopDialogShowsTable());
}

// Asks whether this frame needs a new picture; false leaves the last one on screen. It also has
// side effects, since it can mark the frame dirty and invalidate the top dialog, so it belongs
// just before drawing.
bool GameFrame::NeedsRender() {
  FrontEndLink* fe = GetFrontEndLink();
  if (IsUIOnly()) {
    if (g_DlgMan && g_DlgMan->CheckRedraw()) return true;
    if (dirty > 0) {
      // The frame clears the whole picture: the dialogs are painted again on it.
      if (g_DlgMan) {
        g_DlgMan->InvalidateTop();
        g_DlgMan->CheckRedraw();
      }
      return true;
    }
    return false;
  }
  // Dialogs and panels lie over the table, so a change in either needs the scene beneath drawn
  // again.
  if ((g_DlgMan && g_DlgMan->CheckRedraw()) || fe->StatusDirty()) MarkDirty();
  if (links::ViewControl().CameraChanged() || dirty > 0) {
    if (g_DlgMan) {
      g_DlgMan->InvalidateTop();
      g_DlgMan->CheckRedraw();
    }
    return true;
  }
  return false;
}

void GameFrame::DrawScene(bool force) {
  // force draws the table even where the dialogs would hide it.
  if (!force && IsUIOnly()) {
    geLogPrintf(g_MessageLogger, 0, 8, "UI Draw Only");
    if (dirty > 0) --dirty;
    return;
  }
  if (!g_FrmApp || !g_FrmApp->IsDeviceReady()) {
    // Returns before the count is lowered, so the pending redraw is still there once the device is
    // ready.
    geLogPrintf(g_MessageLogger, 0, 4, "Can't Draw");
    return;
  }
  if (dirty > 0) --dirty;
  drawnTick = GameClockGetLastTick();
  // The viewport is narrowed for the table only. It must be whole again before the panels and the
  // chat, which draw outside the view.
  BeginSceneViewport();
  links::ViewControl().Draw3DScene();
  EndSceneViewport();
  FrontEndLink* fe = GetFrontEndLink();
  if (!ModalOpen() || TopId() == 1031) {
    g_FrmApp->RenderSetup(3);
    fe->StatusPaint(0);
  } else if (TopId() == 1005 && GetMatchServices()->ShotClockEnabled()) {
    g_FrmApp->RenderSetup(3);
    fe->StatusPaint(1);
  }
  // Comes last, so the chat lies over the scene and the panels.
  DrawGameChat();
}
