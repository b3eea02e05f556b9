#pragma once

#include <cstdint>

#include "engine/display/geDisplayTypes.h"

class geFont;

// What geDisplay::DrawText draws: one text with its colours, shadow, inline
// codes, wrapping, centring, line spacing and tab stops.
struct geTextRecord {
  geFont* font = nullptr;
  int x = 0;
  int y = 0;
  const char* text = nullptr;  // 8-bit; UTF-8 when codes are honoured
  int length = 0;              // bytes; -1 for the whole zero-terminated text
  uint32_t colour = 0xFFFFFFFF;
  uint32_t colour2 = 0;  // handed to the font, which ignores it
  uint32_t shadowColour = 0xFF000000;
  const int* shadowOffsets = nullptr;  // two percentages of the font height, or none
  int shadowBlur = 0;                  // 0 to 6
  int value = 0;                       // handed to the font unchanged
  bool shadow = false;
  bool skip = false;
  int ignored = 0;
  const geRect* clip = nullptr;
  bool honourCodes = false;
  bool wrap = false;
  bool centre = false;
  int extraSpacing = 0;  // tenths of the font height
  const int* tabStops = nullptr;
  int tabCount = 0;
  int lastValue = 0;
};
