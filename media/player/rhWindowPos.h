#pragma once
// What the outputs' window procedures receive beyond the window layer's own
// messages: the position changes of an output's window, before (the
// procedure may change the rectangle it points at) and after the move.
#include <cstdint>

constexpr uint32_t RH_WM_ERASEBKGND = 0x0014;
constexpr uint32_t RH_WM_WINDOWPOSCHANGING = 0x0046;  // lParam points at an rhWindowPos
constexpr uint32_t RH_WM_WINDOWPOSCHANGED = 0x0047;   // lParam points at an rhWindowPos

struct rhWindowPos {
  int x = 0, y = 0, cx = 0, cy = 0;
};
