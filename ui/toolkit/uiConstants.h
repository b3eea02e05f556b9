#pragma once
// The toolkit's tables: window types, style and extended style bits read by
// the window and dialog bases, notification codes (the high 16 bits of a
// WM_COMMAND wParam), dialog result codes and the keys dialogs act on.
#include <cstdint>

#include "ui/toolkit/uiMessages.h"

// Window types given to Create.
enum uiWindowType : int32_t {
  UI_TYPE_DIALOG = 0,
  UI_TYPE_TEXT = 1,
  UI_TYPE_EDITBOX = 2,
  UI_TYPE_PICTURE = 3,
  UI_TYPE_BUTTON = 5,
  UI_TYPE_COMBOBOX = 8,
  UI_TYPE_LISTBOX = 9,
  UI_TYPE_SCROLLBAR = 10,
  UI_TYPE_TEXTLIST = 15,
  UI_TYPE_PICTUREBUTTON = 16,
};

// Style bits of the window base.
constexpr uint32_t UI_WS_VISIBLE = 0x10000000u;
constexpr uint32_t UI_WS_FOLLOWDISPLAY = 0x01000000u;
constexpr uint32_t UI_WS_BORDER = 0x00800000u;
constexpr uint32_t UI_WS_RAISED = 0x00400000u;
constexpr uint32_t UI_WS_CAPTION = UI_WS_BORDER | UI_WS_RAISED;
constexpr uint32_t UI_WS_RAISED2 = 0x00040000u;
constexpr uint32_t UI_WS_UNIFORMSCALE = 0x00000100u;  // added to the scale flags of ClientToScreen
constexpr uint32_t UI_DS_CENTER = 0x00000800u;
constexpr uint32_t UI_DS_ESCAPECANCELS = 0x00004000u;

// Extended style bits of the window and dialog bases.
constexpr uint32_t UI_WSX_NOBACKGROUND = 0x00000020u;
constexpr uint32_t UI_WSX_TRANSLUCENT = 0x00080000u;
constexpr uint32_t UI_WSX_TABSTOP = 0x00100000u;
constexpr uint32_t UI_WSX_SHADOW = 0x00200000u;
constexpr uint32_t UI_WSX_RICHTEXT = 0x00000800u;
constexpr uint32_t UI_WSX_REPEATCLICKS = 0x00800000u;
constexpr uint32_t UI_WSX_NOENTER = 0x02000000u;
constexpr uint32_t UI_WSX_VEIL = 0x08000000u;

// Scale flags.
constexpr uint32_t UI_SCALE_OFFSETX = 0x1u;
constexpr uint32_t UI_SCALE_OFFSETY = 0x2u;
constexpr uint32_t UI_SCALE_SIZEX = 0x10u;
constexpr uint32_t UI_SCALE_SIZEY = 0x20u;
constexpr uint32_t UI_SCALE_UNIFORM = 0x100u;
constexpr uint32_t UI_SCALE_OVERRIDE = 0x200u;
constexpr uint32_t UI_SCALE_PIXELCOLUMNS = 0x400u;
constexpr uint32_t UI_SCALE_DEFAULT = 0x33u;

// Notification codes.
enum uiNotifyCode : uint32_t {
  UI_CODE_CLICKED = 0,
  UI_CODE_SELCHANGE = 1,
  UI_CODE_PRESSED = 2,
  UI_CODE_COMBOFOCUS = 3,
  UI_CODE_COMBOLISTKILLFOCUS = 4,
  UI_CODE_DBLCLK = 5,
  UI_CODE_SETFOCUS = 6,
  UI_CODE_KILLFOCUS = 7,
  UI_CODE_GREYEDPRESS = 8,
  UI_CODE_RPRESSED = 9,
  UI_CODE_RCLICKED = 10,
  UI_CODE_WHEEL = 11,
  UI_CODE_ROWCLICK = 13,
  UI_CODE_ROWDBLCLK = 14,
  UI_CODE_ROWCLICKNONE = 15,
  UI_CODE_LISTSETFOCUS = 16,
  UI_CODE_LISTKILLFOCUS = 17,
  UI_CODE_LISTVSCROLL = 18,
  UI_CODE_LISTHSCROLL = 19,
  UI_CODE_ROWRCLICK = 20,
  UI_CODE_LISTWHEEL = 21,
  UI_CODE_EDITACTIVATED = 0x100,
  UI_CODE_EDITABANDONED = 0x200,
  UI_CODE_KEYHANDLED = 0x300,
  // A typed character the field's limits (characters or drawn width) left out.
  UI_CODE_EDITFULL = 0x400,
  UI_CODE_EDITDONE = 0x700,
};

// Dialog result codes: 0 running; 1, 2, 10 and 11 close the dialog; any other
// value leaves it open without ticks or input.
enum uiResult : int32_t {
  UI_RESULT_RUNNING = 0,
  UI_RESULT_OK = 1,
  UI_RESULT_CANCEL = 2,
  UI_RESULT_CLOSE = 10,
  UI_RESULT_THIRD = 11,
};
inline bool uiIsClosingResult(int32_t result) {
  return result == UI_RESULT_OK || result == UI_RESULT_CANCEL || result == UI_RESULT_CLOSE ||
         result == UI_RESULT_THIRD;
}

// Keys (the low byte of a key's wParam) and their flag bits.
constexpr uint32_t UI_KEY_TAB = 9;
constexpr uint32_t UI_KEY_ENTER = 13;
constexpr uint32_t UI_KEY_ESCAPE = 27;
constexpr uint32_t UI_KEY_LEFT = 37;
constexpr uint32_t UI_KEY_UP = 38;
constexpr uint32_t UI_KEY_RIGHT = 39;
constexpr uint32_t UI_KEY_DOWN = 40;
constexpr uint32_t UI_KEY_DEFAULT_A = 51;  // the digit 3
constexpr uint32_t UI_KEY_DEFAULT_B = 57;  // the digit 9
constexpr uint32_t UI_KEYFLAG_CTRL = 0x200;
constexpr uint32_t UI_KEYFLAG_SHIFT = 0x400;
// A character's wParam: the frame's key code in the high half and the
// character in the low, the character marked with 0x100 (a code point below
// 0x100); or, for a code point from 0x100 on, this flag and the code point.
constexpr uint32_t UI_CHAR_CODE_POINT = 0x80000000u;
inline uint32_t uiCharacterOf(uint32_t wParam) {
  if (wParam & UI_CHAR_CODE_POINT) return wParam & 0x1FFFFFu;
  return wParam & 0xFFu;
}
// Bit 15 of a left release's wParam: the release is an auto-repeat.
constexpr uint32_t UI_REPEAT_BIT = 0x8000u;

// Builds a WM_COMMAND wParam.
constexpr uint32_t uiCommand(uint32_t code, int32_t id) { return (code << 16) | ((uint32_t)id & 0xFFFFu); }
