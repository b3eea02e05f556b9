/*
 * Turns a state number into text by indexing a table kept in the order of the state values, with
 * one fallback text for values that have no name.
 */
#include "match/game/GameStateName.h"

namespace {

// The position is the state's value, so a new state needs its name at the same index; the nullptr
// keeps 42 empty and GS_NOOP at 43.
constexpr const char* kNames[] = {
    "GS_INITIALIZE",
    "GS_VIEW",
    "GS_VIEW_1",
    "GS_AIM",
    "GS_AIM_1",
    "GS_AIM_2",
    "GS_MOVE_BALL",
    "GS_MOVE_BALL_1",
    "GS_SELECT_AND_MOVE",
    "GS_SHOOT",
    "GS_SHOOT_1",
    "GS_SHOT_TAKEN",
    "GS_ACTION",
    "GS_UNDO",
    "GS_REPLAY",
    "GS_OVERHEAD",
    "GS_ENGLISH",
    "GS_BUTT_ANGLE",
    "GS_CENTER_VIEW",
    "GS_BALL_IN_HAND",
    "GS_BALL_IN_HAND_1",
    "GS_CENTER_HAND",
    "GS_WANDER_HAND",
    "GS_TRACK_FORCE",
    "GS_MOMENTARY_OVERHEAD",
    "GS_MOMENTARY_USER_OVERHEAD",
    "GS_COMPUTER",
    "GS_WANDER_HAND_TERM",
    "GS_ORIENT_ON_USER_VIEW",
    "GS_ORIENT_ON_USER_VIEW_1",
    "GS_ORIENT_ON_USER_VIEW_2",
    "GS_KIBITZ",
    "GS_KIBITZ_1",
    "GS_MOMENTARY_OVERHEAD_DIALOG",
    "GS_CLOCK_SHOT_EXPIRED",
    "GS_REMOTE_SHOT_INIT",
    "GS_REMOTE_SHOT_INIT_1",
    "GS_STEPBACK",
    "GS_TRACK_INTERVAL",
    "GS_STEPBACK_1",
    "GS_RECORD_SHOOT",
    "GS_GOTO_ADVERSARY_VIEW",
    nullptr,
    "GS_NOOP",
};
// Catches a wrong length, though not two swapped names.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == GS_NOOP + 1);

}  // namespace

const char* GameStateName(int32_t state) {
  if (state < 0 || state > GS_NOOP || kNames[state] == nullptr) return "Unknown";
  return kNames[state];
}
