#pragma once
// What the quick-play set-up hands to the game start: the game's settings, the
// table settings, the player count and the match player slots.
#include <cstdint>

#include "dialogs/interface/GameSettings.h"
#include "physics/table/TableSettings.h"

// One match player slot as the set-up fills it.
struct SetupSlot {
  int32_t id = -1;           // players-database id; -1 empty
  int32_t kind = 0;          // the record's kind (0 local, 1 computer ...)
  int32_t rosterIndex = -1;  // the opponent profile of a computer player
  char name[32] = {};
  bool Empty() const { return id < 0; }
};

struct GameSetup {
  GameSettings settings{};
  TableSettings table;  // "DefaultTable", integers 0, floats 25.0
  int32_t playerCount = 0;
  SetupSlot slots[6];
  // The chosen skill level of the computer opponents (0 Rookie to 5 Champion),
  // kept apart from the player slots.
  int32_t skillLevel = 0;
};
