#pragma once
// The one place where SDL events become window messages (rhMessages.h), and
// the main thread's message queue: translated events, posted messages and
// WM_QUIT, taken one at a time by the main loop.
//
// What each event becomes:
//   key down / up          WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is
//                          held, and for Alt itself); wParam the virtual key, lParam the
//                          scan code, RH_KF_EXTENDED, RH_KF_ALTDOWN, RH_KF_REPEAT on an
//                          auto-repeat, RH_KF_UP on a release
//   text input             one WM_CHAR per character (wParam its code point); Backspace, Tab,
//                          Return and Escape also give WM_CHAR 8, 9, 13, 27
//   buttons                WM_[LRM]BUTTONDOWN/UP, WM_XBUTTON* (XBUTTON1/2 in the wParam's
//                          high word); a second click in a row gives the DBLCLK message
//   wheel                  WM_MOUSEWHEEL, distance 120 a notch in the wParam's high word
//   motion                 WM_MOUSEMOVE; leaving the window WM_MOUSELEAVE
//   focus gained / lost    WM_ACTIVATEAPP then WM_ACTIVATE / WM_ACTIVATE then WM_ACTIVATEAPP
//   minimised / restored   WM_SIZE SIZE_MINIMIZED / SIZE_RESTORED (SIZE_MAXIMIZED)
//   a run of resizes       WM_ENTERSIZEMOVE, WM_SIZE per step, WM_EXITSIZEMOVE once the run has
//                          been quiet for kResizeQuietMs (so one window change per drag)
//   close request, SIGTERM WM_CLOSE to the main window
//   a dropped file         WM_DROPFILES with rhMsg::text the path
//   exposed                WM_PAINT
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "platform/input/rhReportAge.h"
#include "platform/window/rhMessages.h"

union SDL_Event;

class rhEventPump {
 public:
  static constexpr uint32_t kResizeQuietMs = 250;

  // The window that every translated event goes to.
  void SetMainWindow(rhWindow* window) { m_main = window; }
  rhWindow* GetMainWindow() const { return m_main; }

  // Reads every waiting SDL event into the queue (and ends a quiet resize
  // run); then copies out the oldest message, removing it when asked. False
  // when the queue is empty.
  bool PeekMessage(rhMsg* out, bool remove);
  // Posting from any thread.
  void PostMessage(rhWindow* window, uint32_t message, uint64_t wParam, int64_t lParam);
  void PostQuitMessage(int exitCode);

  // The translation itself: appends the messages of one SDL event at the
  // given time (milliseconds) to the queue. Tests call it directly.
  void Translate(const SDL_Event& event, uint32_t nowMs);
  // Ends a resize run that has been quiet long enough.
  void Idle(uint32_t nowMs);

  // Shared by the program: the process's pump.
  static rhEventPump& Main();

  // Mouse movement and buttons for the raw ring when no raw-input device
  // thread runs: called with the raw button flags (1 left down, 2 left up,
  // 4/8 right, 16/32 middle, 64/128 and 256/512 the extra buttons, 0x400
  // wheel), the relative motion of each SDL mouse event and how long ago
  // (milliseconds, by the event's time stamp) it happened: the pump reads a
  // whole frame's events at once. None: off.
  using RawHook = void (*)(void* user, uint16_t buttonFlags, int32_t dx, int32_t dy, uint32_t ageMs);
  // While a hook is set the pump also asks for the window system's own
  // events, whose motion events carry the server's time of the motion (SDL's
  // own stamp is the time the pump read it).
  void SetRawHook(RawHook hook, void* user);

 private:
  void Push(uint32_t message, uint64_t wParam, int64_t lParam, const char* text = nullptr);
  uint64_t MouseKeyState() const;

  struct Queued {
    rhMsg msg;
    std::string text;  // WM_DROPFILES path
  };
  rhWindow* m_main = nullptr;
  mutable std::mutex m_lock;
  std::deque<Queued> m_queue;
  std::string m_current;  // the path of the message last taken or peeked
  bool m_inResize = false;
  uint32_t m_lastResizeMs = 0;
  uint32_t m_buttons = 0;  // MK_* of the buttons held
  bool m_shift = false, m_ctrl = false, m_alt = false;
  int m_mouseX = 0, m_mouseY = 0;
  RawHook m_rawHook = nullptr;
  void* m_rawUser = nullptr;
  // The server time of the window-system motion event the next SDL motion
  // event comes from, and the reckoning of server times against the pump's.
  uint32_t m_motionServerMs = 0;
  bool m_motionTimed = false;
  rhReportAge m_serverAge;
};
