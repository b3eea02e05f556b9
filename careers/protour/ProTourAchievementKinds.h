#pragma once
// The catalogue of the 67 achievement kind slots (65 kinds; 41 and 45 are
// never offered).
#include <cstdint>

#include "careers/protour/ProTourAchievements.h"

struct ProTourKind {
  const char* title;  // null for a slot never offered
  const char* description;
  const char* icon;
  uint8_t games;  // bit g: offered in career game g
  uint8_t tours;  // bit t: offered on tour t
  int32_t progress;
  int32_t target;  // -2: the career game's rack (GetRackBalls)
  bool multiplier;
  bool reported;
};

// Slot 0 to 66.
const ProTourKind& ProTourKindAt(int slot);
