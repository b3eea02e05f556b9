/*
 * Handles the main window's messages: one switch updates the key, mouse and activation state kept
 * in the application object and passes whatever concerns the game to the current GameLink. Key
 * codes go to the link's key queue, mouse events to the mouse event buffer. Size changes are
 * posted back as WM_USER_WINDOW_CHANGE, so the display is resized after the size message has been
 * dealt with. A close that is granted tears the program down in a fixed order before the default
 * procedure hides the window.
 */
#include <cstdio>
#include <cstring>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/MovieLink.h"
#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/WinMain.h"
#include "app/keys/Input.h"
#include "engine/log/geMessageLogger.h"
#include "engine/time/geSleep.h"
#include "engine/time/geTimer.h"
#include "platform/window/rhWindow.h"

namespace {

// The default procedure: a close that got this far takes the main window
// away (it is deleted at shut-down).
int64_t DefaultProcedure(const rhMsg& msg, rhWindow* main) {
  // A refused close returns before it gets here, so the window is hidden only once CloseSequence
  // has run, for this close or an earlier one.
  if (msg.message == WM_CLOSE && main) main->Show(false);
  return 0;
}

bool IsChatDialog(int id) { return id == 1038 || id == 1043 || id == 1044 || id == 1077; }

}  // namespace

// Mouse messages are reported only while this holds. With a game frame and cursor mode off, open
// dialogs make it true only while the table view toggle is off.
bool FrameD3DApp::InEventMode() const {
  const GameLink* link = GetGameLink();
  return !link->HasGameFrame() || link->CursorMode() || (link->DialogsOpen() && !link->TableViewToggle());
}

int64_t FrameD3DApp::WndProc(const rhMsg& msg) {
  // The result is taken first, so the caller gets the frame's answer whatever the movie player
  // then does with the message.
  const int64_t result = FrameWndProc(msg);
  // The movie player sees every message after the frame (its end message,
  // its volume timer); it may end the movie.
  if (links::Movie().HasMoviePlayer()) links::Movie().MsgProc(*this, msg);
  return result;
}

int64_t FrameD3DApp::FrameWndProc(const rhMsg& msg) {
  GameLink* link = GetGameLink();
  geLogPrintf(g_MessageLogger, 0, 7, "msg = %x, %x, %x", msg.message, (unsigned)msg.wParam,
              (unsigned)msg.lParam);
  switch (msg.message) {
    case WM_ACTIVATE:
      // Once m_quit is set, activation changes are ignored, so they cannot reactivate the frame or
      // a movie during shut-down.
      if (!m_quit) ActivationRule(false, msg.wParam);
      return 0;
    case WM_ACTIVATEAPP:
      if (!m_quit) ActivationRule(true, msg.wParam);
      return 0;
    case WM_SIZE:
      geLogPrintf(g_MessageLogger, 0, 6, "WM_SIZE - wParam = %x", (unsigned)msg.wParam);
      if (msg.wParam == SIZE_MINIMIZED || msg.wParam == SIZE_MAXHIDE) {
        link->FinishShotAndPopState();
        geLogPrintf(g_MessageLogger, 0, 3, "Stopping movie on minimize");
        StopMovie();
        m_minimized = 1;
      } else {
        // While a border is dragged, sizes arrive in quick succession. They post nothing here, and
        // WM_EXITSIZEMOVE posts one change for the whole drag.
        if (!m_inSizeMove) rhEventPump::Main().PostMessage(m_window, WM_USER_WINDOW_CHANGE, 0, 0);
        m_minimized = 0;
      }
      break;
    case WM_CLOSE:
      // The shut-down has already run, so a further close only reaches the default procedure.
      if (m_closed) break;
      if (msg.wParam == RH_CLOSE_SESSION_ENDS) {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "WM_CLOSE - the session ends: the match is quit and the program closes");
        link->SessionEnds();
      } else if (!link->CloseRequest()) {
        // Returning here skips the default procedure, which would hide the window although the
        // program goes on.
        return 0;
      }
      CloseSequence();
      break;
    case WM_QUIT:
      m_quit = 1;
      break;
    case WM_GETMINMAXINFO:
      if (msg.lParam) {
        rhMinMaxInfo* info = reinterpret_cast<rhMinMaxInfo*>(msg.lParam);
        info->minTrackSize = rhPoint{1024, 720};
      }
      break;
    case WM_KEYDOWN:
      KeyDown(msg);
      geLogPrintf(g_MessageLogger, 0, 6, "WM_KEYDOWN = %x, %x", (unsigned)msg.wParam, (unsigned)msg.lParam);
      KeyHook();
      break;
    case WM_KEYUP:
      // The mask keeps the table index within 0 to 255 whatever wParam holds.
      m_keyDown[msg.wParam & 0xFF] = 0;
      m_lastKeyRepeats = false;
      geLogPrintf(g_MessageLogger, 0, 6, "WM_KEYUP = %x, %x", (unsigned)msg.wParam, (unsigned)msg.lParam);
      break;
    case WM_CHAR:
      geLogPrintf(g_MessageLogger, 0, 5, "WM_CHAR = %x, %x", (unsigned)msg.wParam, (unsigned)msg.lParam);
      // Characters taken by the chat are not queued as key codes as well. Both the active chat and
      // one of its dialogs on top are needed.
      if (link->ChatActive() && IsChatDialog(link->TopDialogId())) link->ChatCharacter((uint32_t)msg.wParam);
      // A held key's repeated characters are kept only where they are typed, as
      // its repeated key codes are: over the table they are read one a frame,
      // and on a slow frame they would fill the queue and crowd out the next key.
      else if (!m_lastKeyRepeats || link->ChatActive() || link->DialogsOpen()) {
        // A character without a key code gives 0 and is dropped.
        if (const uint32_t code = KeyCodeOfCharacter((uint32_t)msg.wParam)) link->PutKey(code);
      }
      break;
    case WM_SYSKEYDOWN:
      m_sysKeyDown[msg.wParam & 0xFF] = 1;
      // Alt queues 0x100 once per press; the repeats of a held Alt are left out.
      if (msg.wParam == VK_MENU && !(msg.lParam & RH_KF_REPEAT)) link->PutKey(0x100);
      KeyHook();
      geLogPrintf(g_MessageLogger, 0, 5, "WM_SYSKEYDOWN = %x, %x", (unsigned)msg.wParam,
                  (unsigned)msg.lParam);
      return 0;
    case WM_SYSKEYUP:
      m_sysKeyDown[msg.wParam & 0xFF] = 0;
      return 0;
    case WM_SYSCHAR:
      geLogPrintf(g_MessageLogger, 0, 4, "WM_SYSCHAR = %x, %x", (unsigned)msg.wParam, (unsigned)msg.lParam);
      return 0;
    case WM_COMMAND:
      CommandHook();
      break;
    case WM_ENTERSIZEMOVE:
      geLogPrintf(g_MessageLogger, 0, 6, " WM_ENTERSIZEMOVE");
      m_inSizeMove = true;
      break;
    case WM_EXITSIZEMOVE:
      geLogPrintf(g_MessageLogger, 0, 6, "WM_EXITSIZEMOVE");
      rhEventPump::Main().PostMessage(m_window, WM_USER_WINDOW_CHANGE, 0, 0);
      m_inSizeMove = false;
      break;
    case WM_DROPFILES:
      DropRule(msg.text);
      break;
    case WM_MOUSELEAVE:
      // With the flag cleared, the next reported move can show the drawn cursor again.
      m_mouseCaptured = false;
      link->RedrawTopDialog();
      break;
    case WM_USER_LOAD_FILE:
      HandOverRule();
      break;
    case WM_USER_WINDOW_CHANGE:
      WindowChangeRule();
      break;
    case WM_PAINT:
      link->MarkChanged();
      break;
    default:
      if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) MouseMessage(msg);
      break;
  }
  return DefaultProcedure(msg, m_window);
}

// Combines two separately reported states into m_activation. Losing the window activation clears
// it at once, while gaining it needs the application to be active and the window not minimized. If
// WM_ACTIVATE comes first, with m_appActivation still 0, m_activation stays as it was and the
// following WM_ACTIVATEAPP settles it, then also asking for input focus.
int64_t FrameD3DApp::ActivationRule(bool isActivateApp, uint64_t wParam) {
  const bool minimized = m_window && m_window->IsMinimized();
  if (!isActivateApp) {
    // Only the low word is the activation state; in the Win32 layout the high word tells whether
    // the window is minimized.
    m_windowActivation = (int)(wParam & 0xFFFF);
    if (m_windowActivation == 0)
      m_activation = 0;
    else if (m_appActivation && (!m_window || !minimized))
      m_activation = 1;
  } else {
    m_appActivation = (int)wParam;
    if (!m_window)
      m_activation = m_appActivation;
    else
      m_activation = m_appActivation && m_windowActivation && m_window->HasInputFocus() && !minimized ? 1 : 0;
  }
  geLogPrintf(
      g_MessageLogger, 2, 6,
      isActivateApp
          ? "WinMain::  WM_ACTIVATEAPP message received, active = %d, m_WMActivateApp = %d, m_WMActivate = %d"
          : "WinMain::  WM_ACTIVATE message received, active = %d, m_WMActivateApp = %d, m_WMActivate = %d",
      m_activation, m_appActivation, m_windowActivation);
  SetActive(m_activation);
  m_active = m_activation;
  if (!m_activation) m_mouseCaptured = false;
  // Only full screen ends the shot and the movie here; in a window, losing activation just passes
  // the new state to the movie below.
  if (!isActivateApp && m_windowActivation == 0 && !m_windowed) {
    GetGameLink()->FinishShotAndPopState();
    geLogPrintf(g_MessageLogger, 0, 3, "Stopping movie on minimize");
    StopMovie();
  }
  ActivateMovie(m_activation != 0);
  return 0;
}

// Builds a key code from the virtual key plus 0x400 for Shift and 0x200 for Ctrl: Ctrl+Shift+A is
// 0x41 | 0x600 = 0x641. The modifiers come from m_keyDown, so the held state must be recorded
// before any early return.
void FrameD3DApp::KeyDown(const rhMsg& msg) {
  GameLink* link = GetGameLink();
  const uint16_t v = (uint16_t)(msg.wParam & 0xFF);
  m_keyDown[v] = 1;
  m_lastKeyRepeats = (msg.lParam & RH_KF_REPEAT) != 0;
  // AltGr arrives as Ctrl then Alt: the Ctrl is not the player's.
  if (m_lastKey == VK_CONTROL && v == VK_MENU) {
    // Without this the next key would carry the Ctrl bit. Returning before m_lastKey changes
    // leaves it at VK_CONTROL, so repeats of the Alt are dropped the same way.
    m_keyDown[VK_CONTROL] = 0;
    return;
  }
  m_lastKey = v;
  if (v == VK_SHIFT || v == VK_CONTROL || v == VK_MENU || v == VK_CAPITAL) return;
  if ((msg.lParam & RH_KF_REPEAT) && !link->ChatActive() && !link->DialogsOpen()) return;
  uint16_t code = v;
  if (m_keyDown[VK_SHIFT]) code |= 0x400;
  if (m_keyDown[VK_CONTROL]) code |= 0x200;
  // Keys from 0x30 up without Ctrl reach the chat as WM_CHAR, and queueing them too would deliver
  // them twice. Lower ones such as Enter (0x0D) or the arrows (0x25 to 0x28) are still queued.
  const bool typingInChat = link->ChatActive() && link->ChatWindowExists() &&
                            (!link->DialogsOpen() || link->TableViewToggle()) && !(code & 0x200) &&
                            code >= 0x30;
  if (!typingInChat) link->PutKey(code);
}

void FrameD3DApp::MouseMessage(const rhMsg& msg) {
  if (!m_active || !InEventMode()) return;
  // Only moves need the focus. A button press is let through without it, which is why the position
  // may have to be caught up below.
  if (msg.message == WM_MOUSEMOVE && m_window && !m_window->HasInputFocus()) return;
  // Both packed coordinates are compared as one value. The wheel neither updates the stored
  // position nor causes an extra move.
  const int64_t at = msg.lParam & 0xFFFFFFFF;
  if (msg.message == WM_MOUSEMOVE) {
    m_pointerAt = at;
  } else if (msg.message != WM_MOUSEWHEEL && at != m_pointerAt) {
    // The pointer reached the button unreported (it moved while the window had
    // no focus, or jumped): the move comes first, so the dialogs and the drawn
    // cursor take the press where it happened, not where the pointer last was.
    rhMsg move = msg;
    move.message = WM_MOUSEMOVE;
    move.wParam = 0;
    m_pointerAt = at;
    ReportMouse(move);
  }
  ReportMouse(msg);
}

void FrameD3DApp::ReportMouse(const rhMsg& msg) {
  MouseRingEvent e;
  e.message = (uint16_t)msg.message;
  switch (msg.message) {
    case WM_MOUSEMOVE:
      e.detail = 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      e.detail = 1;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      e.detail = 2;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      e.detail = 4;
      break;
    case WM_MOUSEWHEEL:
      // Whole notches with their sign: a delta of -240 gives -2.
      e.detail = (int16_t)(RH_GET_WHEEL_DELTA(msg.wParam) / WHEEL_DELTA);
      break;
    default:
      // The extra buttons share their messages, so the high word of wParam tells them apart.
      e.detail = RH_HIWORD(msg.wParam) == XBUTTON2 ? 6 : 5;
      break;
  }
  e.x = RH_GET_X_LPARAM(msg.lParam);
  e.y = RH_GET_Y_LPARAM(msg.lParam);
  e.time = GetGameElapsed();
  geLogPrintf(g_MessageLogger, 0, 6, "%d, %d - %x @ %d\n", e.x, e.y, (unsigned)e.detail, (int)e.time);
  PutMouseEventBuffer(e);
  if (msg.message == WM_MOUSEMOVE && !m_mouseCaptured) {
    GameLink* link = GetGameLink();
    if (link->DialogsOpen() || link->StatusWantsCursor() || link->CursorMode()) {
      // A dialog alone passes false: it gets a drawn cursor without switching cursor mode on.
      link->SetCursorMode(link->StatusWantsCursor() || link->CursorMode());
      gePoint p{e.x, e.y};
      GameCursor(true, &p);
    }
  }
}

// The order matters: m_quit is set early to shut out activation messages, the dialogs are popped
// and ticked before GameTerm, the mouse thread stops before the game ends, and Term comes last.
void FrameD3DApp::CloseSequence() {
  GameLink* link = GetGameLink();
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - start");
  StopMovie();
  m_quit = 1;
  link->StopRecording();
  WritePreferencesToRegistry();
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - g_DlgMan->PopAll");
  link->PopAllDialogs();
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - g_DlgMan->Tick");
  link->TickDialogs();
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - g_DlgMan->Tick done");
  StopMouseThread();
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - g_GameProc->GameTerm");
  link->GameTerm();
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - GESAFE_DELETE(g_GameProc)");
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - g_FrmApp->Term()");
  Term();
  geLogPrintf(g_MessageLogger, 0, 3, "WM_CLOSE - end");
  m_closed = true;
}

// Null, empty and unrecognized paths are ignored without a message. The recording stops before the
// load is tried, but the dialogs are popped only after it succeeds, so a failed load leaves them
// open.
void FrameD3DApp::LoadHandedFile(const char* path, bool fromHandOver) {
  GameLink* link = GetGameLink();
  if (!path || !*path || !link->IsGameFile(path)) return;
  link->StopRecording();
  const int type = link->FileTypeOf(path);
  if (!link->LoadGameFile(type, path)) return;
  link->PopAllDialogs();
  link->FileLoaded();
  // Type 6 is a ".rhr" recording in GameLink::FileTypeOf; a dropped file never sets the bar state.
  if (fromHandOver && type == 6 && HasPOption()) link->SetRecordingBarState(5);
}

void FrameD3DApp::HandOverRule() {
  GameLink* link = GetGameLink();
  if (link->HasRemotePlayer()) return;
  if (link->MoviePlaying()) {
    InformationMessage("No loading of files during video lessons or any moving playing");
    return;
  }
  if (link->CareerLoaded()) {
    InformationMessage(
        "No loading of files during career play. Please put your career on hold before loading.");
    return;
  }
  FILE* f = std::fopen(GetHandOverPath(), "r");
  if (!f) return;
  char name[260] = {};
  // An empty or unreadable file leaves an empty name, which LoadHandedFile ignores.
  if (!std::fgets(name, sizeof name, f)) name[0] = 0;
  std::fclose(f);
  // Cuts at the first line-end character; without one, strcspn returns the length and the name is
  // unchanged.
  name[std::strcspn(name, "\r\n")] = 0;
  LoadHandedFile(name, true);
}

void FrameD3DApp::DropRule(const char* path) {
  GameLink* link = GetGameLink();
  if (link->MoviePlaying()) {
    InformationMessage("No loading of files during video lessons or any moving playing");
    return;
  }
  if (link->CareerLoaded()) {
    InformationMessage(
        "No loading of files during career play. Please put your career on hold before loading.");
    return;
  }
  if (path && *path) {
    char name[260];
    std::snprintf(name, sizeof name, "%s", path);
    LoadHandedFile(name, false);
  }
  // Reached even when nothing was loaded, but not after a refusal for a movie or a career.
  if (m_window) m_window->RestoreAndRaise();
}

void FrameD3DApp::WindowChangeRule() {
  if (!m_windowed) {
    geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - WM_USER_WINDOW_CHANGE in full screen mode");
    return;
  }
  geLogPrintf(g_MessageLogger, 0, 3, "WM_USER_WINDOW_CHANGE - windowed = %d", m_windowed);
  if (!m_window) return;
  gfxRect w{}, c{};
  m_window->GetWindowRect(&w);
  // The window rectangle is stored before the size test, so a pure move is remembered too.
  g_VideoSettings.windowRect = PrefRect{w.left, w.top, w.right, w.bottom};
  m_window->GetClientRect(&c);
  geLogPrintf(g_MessageLogger, 0, 3, "WM_USER_WINDOW_CHANGE - client rect = %d, %d, %d, %d", c.right, c.left,
              c.top, c.bottom);
  // This refers to the live setting, so the comparison must come before clientRect is overwritten
  // below. Only sizes are compared: a window moved without resizing stops here and the display is
  // left alone.
  const PrefRect& stored = g_VideoSettings.clientRect;
  if (c.right - c.left == stored.Width() && c.bottom - c.top == stored.Height()) return;
  ResizeDisplay(c.right - c.left, c.bottom - c.top);
  g_VideoSettings.clientRect = PrefRect{c.left, c.top, c.right, c.bottom};
  GetGameLink()->DisplayResize();
}
