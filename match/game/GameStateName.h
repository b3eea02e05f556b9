#pragma once
// The game states that the shot and aim state machine handles, one per frame,
// and their printable names.
#include <cstdint>

#include "match/control/GameStates.h"

// "GS_..." for a named state, "Unknown" for 42 and anything outside 0-43.
const char* GameStateName(int32_t state);
