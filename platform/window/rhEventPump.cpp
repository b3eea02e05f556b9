/*
 * Turns SDL events into window messages in one locked queue, which PostMessage also feeds.
 * PeekMessage first drains SDL through Translate, lets Idle close a finished resize, and then
 * hands out the oldest message. Translate also keeps the modifier, button and pointer state that
 * later messages are built from. Mouse input goes to the raw hook as well, called directly during
 * translation, so the hook sees it before the queued message is taken.
 */
#include "platform/window/rhEventPump.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/window/rhKeyTable.h"

namespace {

// How long before `nowMs` an event stamped `stampMs` happened; a stamp from
// the future (or none) is taken as now.
uint32_t AgeMs(uint32_t stampMs, uint32_t nowMs) {
  // The signed difference survives the counter's wrap: stamp 0xFFFFFFF0 and now 0x10 give 32. A
  // stamp ahead of now comes out negative and becomes 0.
  const int32_t age = (int32_t)(nowMs - stampMs);
  return age > 0 ? (uint32_t)age : 0;
}

// Decodes one UTF-8 sequence at *p (advancing it); 0xFFFD for a broken one.
uint32_t NextCodePoint(const unsigned char*& p) {
  // The caller must ensure *p is not the terminator, since the first byte is consumed
  // unconditionally.
  uint32_t c = *p++;
  int more = 0;
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) {
    c &= 0x1F;
    more = 1;
  } else if ((c & 0xF0) == 0xE0) {
    c &= 0x0F;
    more = 2;
  } else if ((c & 0xF8) == 0xF0) {
    c &= 0x07;
    more = 3;
  } else {
    return 0xFFFD;
  }
  // Each following byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC. The
  // terminator is no continuation byte, so a sequence cut short stops there without running past
  // the string, and the offending byte is left for the next call.
  for (int i = 0; i < more; ++i) {
    if ((*p & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (*p++ & 0x3F);
  }
  return c;
}

// Raw button flags of an SDL button going down (up flags are twice these).
uint16_t RawDownFlag(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 4;
    case SDL_BUTTON_MIDDLE:
      return 16;
    case SDL_BUTTON_X1:
      return 64;
    case SDL_BUTTON_X2:
      return 256;
    default:
      return 0;
  }
}

uint32_t MouseKeyFlag(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MK_LBUTTON;
    case SDL_BUTTON_RIGHT:
      return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
      return MK_MBUTTON;
    case SDL_BUTTON_X1:
      return MK_XBUTTON1;
    case SDL_BUTTON_X2:
      return MK_XBUTTON2;
    default:
      return 0;
  }
}

}  // namespace

void rhEventPump::SetRawHook(RawHook hook, void* user) {
  m_rawHook = hook;
  m_rawUser = user;
  // Drops a server time noted for an earlier hook, so it cannot be matched with a later motion.
  m_motionTimed = false;
  // The system events are wanted only for the server's motion times, so they are switched on just
  // while a hook is set. Before video is up the event state is left alone.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_EventState(SDL_SYSWMEVENT, hook ? SDL_ENABLE : SDL_DISABLE);
}

rhEventPump& rhEventPump::Main() {
  static rhEventPump pump;
  return pump;
}

void rhEventPump::Push(uint32_t message, uint64_t wParam, int64_t lParam, const char* text) {
  std::lock_guard<std::mutex> hold(m_lock);
  Queued q;
  // Translated events go to the main window as it is at the moment of queuing; PostMessage lets
  // the caller name the window.
  q.msg.window = m_main;
  q.msg.message = message;
  q.msg.wParam = wParam;
  q.msg.lParam = lParam;
  if (text) q.text = text;
  m_queue.push_back(std::move(q));
}

void rhEventPump::PostMessage(rhWindow* window, uint32_t message, uint64_t wParam, int64_t lParam) {
  std::lock_guard<std::mutex> hold(m_lock);
  Queued q;
  q.msg.window = window;
  q.msg.message = message;
  q.msg.wParam = wParam;
  q.msg.lParam = lParam;
  m_queue.push_back(std::move(q));
}

void rhEventPump::PostQuitMessage(int exitCode) {
  // The cast through int64_t keeps the sign, so -1 fills all 64 bits and reads back as -1.
  PostMessage(nullptr, WM_QUIT, (uint64_t)(int64_t)exitCode, 0);
}

bool rhEventPump::PeekMessage(rhMsg* out, bool remove) {
  // This runs before the lock is taken, because Translate and Idle lock the same non-recursive
  // mutex in Push. SDL wants its events pumped on the thread that started video.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, SDL_GetTicks());
    Idle(SDL_GetTicks());
  }
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_queue.empty()) return false;
  Queued& q = m_queue.front();
  // The text is copied into the pump because the queue entry may be removed below. The pointer
  // given out is good only until the next PeekMessage that finds a message, even one that does not
  // remove it.
  m_current = q.text;
  *out = q.msg;
  out->text = q.msg.message == WM_DROPFILES ? m_current.c_str() : nullptr;
  if (remove) m_queue.pop_front();
  return true;
}

uint64_t rhEventPump::MouseKeyState() const {
  return m_buttons | (m_shift ? MK_SHIFT : 0) | (m_ctrl ? MK_CONTROL : 0);
}

void rhEventPump::Idle(uint32_t nowMs) {
  // SDL reports sizes but no end of dragging, so a quiet spell of kResizeQuietMs counts as the
  // end. It is noticed only when PeekMessage is called, and the unsigned subtraction stays right
  // across the tick counter's wrap.
  if (m_inResize && nowMs - m_lastResizeMs >= kResizeQuietMs) {
    m_inResize = false;
    Push(WM_EXITSIZEMOVE, 0, 0);
  }
}

void rhEventPump::Translate(const SDL_Event& e, uint32_t nowMs) {
  switch (e.type) {
    case SDL_QUIT:  // SIGTERM and SIGINT arrive here
      Push(WM_CLOSE, RH_CLOSE_SESSION_ENDS, 0);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const uint16_t mod = e.key.keysym.mod;
      // The modifiers are taken anew from each key event, even for keys with no virtual code, so
      // the state corrects itself after a missed release.
      m_shift = (mod & KMOD_SHIFT) != 0;
      m_ctrl = (mod & KMOD_CTRL) != 0;
      m_alt = (mod & KMOD_ALT) != 0;
      bool extended = false;
      uint16_t vk = rhVirtualKey(e.key.keysym.sym, e.key.keysym.scancode, &extended);
      if (!vk) break;
      // The low part is a repeat count of 1 and the scancode sits from bit 16: SDL's scancode 4,
      // the A key, gives 0x40001 before the flags.
      int64_t lp = 1 | ((int64_t)(e.key.keysym.scancode & 0xFF) << 16);
      if (extended) lp |= RH_KF_EXTENDED;
      if (!down) lp |= RH_KF_UP | RH_KF_REPEAT;
      if (down && e.key.repeat) lp |= RH_KF_REPEAT;
      // AltGr reaches programs as Ctrl followed by Alt, which the window
      // procedure knows to undo.
      if (e.key.keysym.sym == SDLK_MODE) {
        Push(down ? WM_KEYDOWN : WM_KEYUP, VK_CONTROL, lp & ~RH_KF_EXTENDED);
        Push(down ? WM_KEYDOWN : WM_KEYUP, VK_MENU, lp | RH_KF_EXTENDED);
        break;
      }
      // The Alt key's own release may no longer carry the Alt modifier, so the key itself is
      // tested too.
      const bool alt = (mod & KMOD_ALT) != 0 || vk == VK_MENU;
      if (alt) lp |= RH_KF_ALTDOWN;
      // Alt with Ctrl is sent as ordinary keys, in line with its use for typing third-level
      // characters.
      const bool sys = alt && !m_ctrl;
      Push(down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP), vk, lp);
      // The control characters that text input does not report.
      if (down && !sys && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE))
        Push(WM_CHAR, vk, lp);
      break;
    }
    case SDL_TEXTINPUT: {
      // A letter typed with Ctrl is a command (Ctrl+S opens Save Game), not text:
      // it must not land in the edit box the command has just opened. Ctrl with
      // Alt is how some layouts type their third level, and stays text.
      if (m_ctrl && !m_alt) break;
      const unsigned char* p = (const unsigned char*)e.text.text;
      while (*p) Push(WM_CHAR, NextCodePoint(p), 1);
      break;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWMEVENT:
      // The X event an SDL motion event is made of comes first, with the
      // server's time of the motion.
      if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
          e.syswm.msg->msg.x11.event.type == MotionNotify) {
        m_motionServerMs = (uint32_t)e.syswm.msg->msg.x11.event.xmotion.time;
        m_motionTimed = true;
      }
      break;
#endif
    case SDL_MOUSEMOTION: {
      m_mouseX = e.motion.x;
      m_mouseY = e.motion.y;
      Push(WM_MOUSEMOVE, MouseKeyState(), RH_MAKELPARAM(e.motion.x, e.motion.y));
      // The server's time when the window system gave one, else SDL's stamp.
      const uint32_t age =
          m_motionTimed ? m_serverAge.Of(m_motionServerMs, nowMs) : AgeMs(e.motion.timestamp, nowMs);
      // Each server time serves one motion; left set, it would give a later untimed motion a stale
      // age.
      m_motionTimed = false;
      if (m_rawHook && (e.motion.xrel || e.motion.yrel))
        m_rawHook(m_rawUser, 0, e.motion.xrel, e.motion.yrel, age);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const int b = e.button.button;
      const uint32_t flag = MouseKeyFlag(b);
      if (!flag) break;
      // The state is updated before wp is built, so a press includes its own button and a release
      // does not.
      if (down)
        m_buttons |= flag;
      else
        m_buttons &= ~flag;
      m_mouseX = e.button.x;
      m_mouseY = e.button.y;
      // Clicks 2 and 4 count as double, while 1 and 3 are plain presses, so a quick run of clicks
      // alternates.
      const bool dbl = down && e.button.clicks >= 2 && (e.button.clicks % 2) == 0;
      uint32_t base = 0;
      uint64_t wp = MouseKeyState();
      switch (b) {
        case SDL_BUTTON_LEFT:
          base = WM_LBUTTONDOWN;
          break;
        case SDL_BUTTON_RIGHT:
          base = WM_RBUTTONDOWN;
          break;
        case SDL_BUTTON_MIDDLE:
          base = WM_MBUTTONDOWN;
          break;
        default:
          base = WM_XBUTTONDOWN;
          wp |= (uint64_t)(b == SDL_BUTTON_X1 ? XBUTTON1 : XBUTTON2) << 16;
          break;
      }
      // The messages of a button lie in a row from its base: down +0, up +1, double click +2.
      Push(base + (down ? (dbl ? 2 : 0) : 1), wp, RH_MAKELPARAM(e.button.x, e.button.y));
      if (m_rawHook)
        m_rawHook(m_rawUser, (uint16_t)(RawDownFlag(b) * (down ? 1 : 2)), 0, 0,
                  AgeMs(e.button.timestamp, nowMs));
      break;
    }
    case SDL_MOUSEWHEEL: {
      int steps = e.wheel.y;
      // A flipped wheel reports the opposite sign, so it is turned back to keep one meaning of up.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (!steps) break;
      // The steps go signed into the upper word and the key state into the lower. The 16-bit casts
      // stop a negative value from spreading its sign into the bits above.
      const uint64_t wp =
          (MouseKeyState() & 0xFFFF) | ((uint64_t)(uint16_t)(int16_t)(steps * WHEEL_DELTA) << 16);
      // The position is the one remembered from the last motion or button event.
      Push(WM_MOUSEWHEEL, wp, RH_MAKELPARAM(m_mouseX, m_mouseY));
      if (m_rawHook) m_rawHook(m_rawUser, 0x400, 0, 0, AgeMs(e.wheel.timestamp, nowMs));
      break;
    }
    case SDL_DROPFILE:
      if (e.drop.file) {
        Push(WM_DROPFILES, 0, 0, e.drop.file);
        // SDL hands the file name over to the receiver, and Push has made its own copy by now.
        SDL_free(e.drop.file);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Push(WM_ACTIVATEAPP, 1, 0);
          Push(WM_ACTIVATE, WA_ACTIVE, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The reverse of the order used when focus is gained: the window goes inactive before
          // the application does.
          Push(WM_ACTIVATE, WA_INACTIVE, 0);
          Push(WM_ACTIVATEAPP, 0, 0);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          Push(WM_SIZE, SIZE_MINIMIZED, 0);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          Push(WM_SIZE, SIZE_MAXIMIZED, 0);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          Push(WM_SIZE, SIZE_RESTORED, 0);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Only the first size change of a run opens the resize. Each one restarts the quiet
          // time, after which Idle sends the matching WM_EXITSIZEMOVE.
          if (!m_inResize) {
            m_inResize = true;
            Push(WM_ENTERSIZEMOVE, 0, 0);
          }
          m_lastResizeMs = nowMs;
          Push(WM_SIZE, SIZE_RESTORED, RH_MAKELPARAM(e.window.data1, e.window.data2));
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Push(WM_CLOSE, 0, 0);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          Push(WM_MOUSELEAVE, 0, 0);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Push(WM_PAINT, 0, 0);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}
