#pragma once
// Window messages of the game: the numbers, their parameters and the record
// the window procedure receives. SDL events are turned into these in one
// place (rhEventPump); everything above the platform speaks only these.
#include <cstdint>

class rhWindow;

// The record handed to a window procedure.
struct rhMsg {
  rhWindow* window = nullptr;  // target; none for a message posted to the thread
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  // WM_DROPFILES: the dropped file's path, valid while the message is handled.
  const char* text = nullptr;
};

// Packing helpers for the parameters.
constexpr int64_t RH_MAKELPARAM(int lo, int hi) {
  return (int64_t)(uint32_t)(((uint32_t)(uint16_t)lo) | ((uint32_t)(uint16_t)hi << 16));
}
constexpr uint16_t RH_LOWORD(uint64_t v) { return (uint16_t)(v & 0xFFFF); }
constexpr uint16_t RH_HIWORD(uint64_t v) { return (uint16_t)((v >> 16) & 0xFFFF); }
// Signed client coordinates of a mouse message's lParam.
constexpr int RH_GET_X_LPARAM(int64_t lp) { return (int16_t)RH_LOWORD((uint64_t)lp); }
constexpr int RH_GET_Y_LPARAM(int64_t lp) { return (int16_t)RH_HIWORD((uint64_t)lp); }
// Signed wheel distance of a WM_MOUSEWHEEL's wParam (120 per notch).
constexpr int RH_GET_WHEEL_DELTA(uint64_t wp) { return (int16_t)RH_HIWORD(wp); }

// ---- Message numbers
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;      // wParam SIZE_*, lParam client width | height << 16
constexpr uint32_t WM_ACTIVATE = 0x0006;  // wParam low word WA_*
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;  // the window was exposed
constexpr uint32_t WM_TIMER = 0x0113;  // a timer of the window ran out (wParam: its id)
constexpr uint32_t WM_CLOSE = 0x0010;  // the close box, the window manager's close, SIGTERM
// wParam of a WM_CLOSE that comes from SIGTERM or SIGINT: the session ends, nobody answers a question.
constexpr uint64_t RH_CLOSE_SESSION_ENDS = 1;
constexpr uint32_t WM_QUIT = 0x0012;           // wParam the exit value
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;    // wParam 1 active, 0 inactive
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;  // lParam points at rhMinMaxInfo
constexpr uint32_t WM_KEYDOWN = 0x0100;        // wParam VK_*, lParam RH_KF_* bits and scan code
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;        // wParam the typed character (Unicode code point)
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;  // keys with Alt held, and Alt itself
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_MOUSEFIRST = 0x0200;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;  // wParam MK_* state, lParam client x | y << 16
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;   // wParam MK_* | distance << 16 (signed, 120 a notch)
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;  // wParam MK_* | XBUTTON1/XBUTTON2 << 16
constexpr uint32_t WM_XBUTTONUP = 0x020C;
constexpr uint32_t WM_XBUTTONDBLCLK = 0x020D;
constexpr uint32_t WM_MOUSELAST = 0x020D;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_DROPFILES = 0x0233;  // rhMsg::text the first dropped path
constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
constexpr uint32_t WM_USER = 0x0400;
// Private messages of the main window.
constexpr uint32_t WM_USER_LOAD_FILE = WM_USER + 32;       // 1056: load the file named in the hand-over file
constexpr uint32_t WM_USER_WINDOW_CHANGE = WM_USER + 33;   // 1057: the window's size may have changed
constexpr uint32_t WM_USER_MOVIE_EVENT = WM_USER + 0x201;  // 1537: the movie player's video ended

// WM_SIZE wParam.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;
constexpr uint32_t SIZE_MAXSHOW = 3;
constexpr uint32_t SIZE_MAXHIDE = 4;

// WM_ACTIVATE wParam low word.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;

// Mouse-message key state (wParam low word).
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;
constexpr uint32_t MK_XBUTTON1 = 0x0020;
constexpr uint32_t MK_XBUTTON2 = 0x0040;
// WM_XBUTTON* wParam high word.
constexpr uint32_t XBUTTON1 = 0x0001;
constexpr uint32_t XBUTTON2 = 0x0002;
constexpr int WHEEL_DELTA = 120;

// Key-message lParam bits: repeat count in bits 0-15 (always 1), the scan
// code in 16-23, then these.
constexpr int64_t RH_KF_EXTENDED = 1ll << 24;
constexpr int64_t RH_KF_ALTDOWN = 1ll << 29;
constexpr int64_t RH_KF_REPEAT = 1ll << 30;  // the key was already down: an auto-repeat
constexpr int64_t RH_KF_UP = 1ll << 31;      // set on key-up messages

struct rhPoint {
  int32_t x = 0, y = 0;
};
// WM_GETMINMAXINFO's record; the procedure may raise the minimum tracking size.
struct rhMinMaxInfo {
  rhPoint minTrackSize;
  rhPoint maxTrackSize;
};

// ---- Virtual keys (the numbering stored in the key map)
constexpr uint16_t VK_LBUTTON = 0x01;
constexpr uint16_t VK_RBUTTON = 0x02;
constexpr uint16_t VK_CANCEL = 0x03;
constexpr uint16_t VK_MBUTTON = 0x04;
constexpr uint16_t VK_XBUTTON1 = 0x05;
constexpr uint16_t VK_XBUTTON2 = 0x06;
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_CLEAR = 0x0C;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;  // Alt
constexpr uint16_t VK_PAUSE = 0x13;
constexpr uint16_t VK_CAPITAL = 0x14;  // Caps Lock
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr uint16_t VK_NEXT = 0x22;   // Page Down
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_SELECT = 0x29;
constexpr uint16_t VK_PRINT = 0x2A;
constexpr uint16_t VK_EXECUTE = 0x2B;
constexpr uint16_t VK_SNAPSHOT = 0x2C;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A (no named constants).
constexpr uint16_t VK_LWIN = 0x5B;
constexpr uint16_t VK_RWIN = 0x5C;
constexpr uint16_t VK_APPS = 0x5D;
constexpr uint16_t VK_SLEEP = 0x5F;
constexpr uint16_t VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 0x69
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SEPARATOR = 0x6C;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
constexpr uint16_t VK_F1 = 0x70;  // ..VK_F24 0x87
constexpr uint16_t VK_F12 = 0x7B;
constexpr uint16_t VK_F24 = 0x87;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_SCROLL = 0x91;
constexpr uint16_t VK_LSHIFT = 0xA0;
constexpr uint16_t VK_RSHIFT = 0xA1;
constexpr uint16_t VK_LCONTROL = 0xA2;
constexpr uint16_t VK_RCONTROL = 0xA3;
constexpr uint16_t VK_LMENU = 0xA4;
constexpr uint16_t VK_RMENU = 0xA5;
constexpr uint16_t VK_VOLUME_MUTE = 0xAD;
constexpr uint16_t VK_VOLUME_DOWN = 0xAE;
constexpr uint16_t VK_VOLUME_UP = 0xAF;
constexpr uint16_t VK_MEDIA_NEXT_TRACK = 0xB0;
constexpr uint16_t VK_MEDIA_PREV_TRACK = 0xB1;
constexpr uint16_t VK_MEDIA_STOP = 0xB2;
constexpr uint16_t VK_MEDIA_PLAY_PAUSE = 0xB3;
constexpr uint16_t VK_OEM_1 = 0xBA;       // ';:'
constexpr uint16_t VK_OEM_PLUS = 0xBB;    // '=+'
constexpr uint16_t VK_OEM_COMMA = 0xBC;   // ',<'
constexpr uint16_t VK_OEM_MINUS = 0xBD;   // '-_'
constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // '.>'
constexpr uint16_t VK_OEM_2 = 0xBF;       // '/?'
constexpr uint16_t VK_OEM_3 = 0xC0;       // '`~'
constexpr uint16_t VK_OEM_4 = 0xDB;       // '[{'
constexpr uint16_t VK_OEM_5 = 0xDC;       // '\|'
constexpr uint16_t VK_OEM_6 = 0xDD;       // ']}'
constexpr uint16_t VK_OEM_7 = 0xDE;       // quote
constexpr uint16_t VK_OEM_102 = 0xE2;     // the extra key beside left Shift
