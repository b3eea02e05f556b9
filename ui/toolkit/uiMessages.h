#pragma once
// Message numbers the toolkit's windows pass to each other. They keep the
// values of the desktop constants of the same role, but travel only inside the
// toolkit: the dialog manager feeds one input event per frame into the dialogs.
#include <cstdint>

constexpr int WM_SETFOCUS = 7;
constexpr int WM_KILLFOCUS = 8;
constexpr int WM_PAINT = 15;
constexpr int WM_KEYDOWN = 256;
constexpr int WM_KEYUP = 257;
constexpr int WM_CHAR = 258;
constexpr int WM_INITDIALOG = 272;
constexpr int WM_COMMAND = 273;
constexpr int WM_HSCROLL = 276;
constexpr int WM_VSCROLL = 277;
constexpr int WM_MOUSEMOVE = 512;
constexpr int WM_LBUTTONDOWN = 513;
constexpr int WM_LBUTTONUP = 514;
constexpr int WM_LBUTTONDBLCLK = 515;
constexpr int WM_RBUTTONDOWN = 516;
constexpr int WM_RBUTTONUP = 517;
constexpr int WM_MOUSEWHEEL = 522;
// The toolkit's own messages.
constexpr int UIM_DLGCLOSED = 0x319;
constexpr int UIM_TICK = 0x380;
