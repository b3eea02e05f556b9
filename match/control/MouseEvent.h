#pragma once
// The frame's mouse input as the shot control sees it: the summed x and y counts.
#include <cstdint>

struct MouseEvent {
  int32_t dx;
  int32_t dy;
};
