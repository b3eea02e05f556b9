#pragma once
// The game states that the shot and aim state machine handles, one per frame,
// and their printable names.
#include <cstdint>

enum GameState : int32_t {
  GS_INITIALIZE = 0,
  GS_VIEW = 1,
  GS_VIEW_1 = 2,
  GS_AIM = 3,
  GS_AIM_1 = 4,
  GS_AIM_2 = 5,
  GS_MOVE_BALL = 6,
  GS_MOVE_BALL_1 = 7,
  GS_SELECT_AND_MOVE = 8,
  GS_SHOOT = 9,
  GS_SHOOT_1 = 10,
  GS_SHOT_TAKEN = 11,
  GS_ACTION = 12,
  GS_UNDO = 13,
  GS_REPLAY = 14,
  GS_OVERHEAD = 15,
  GS_ENGLISH = 16,
  GS_BUTT_ANGLE = 17,
  GS_CENTER_VIEW = 18,
  GS_BALL_IN_HAND = 19,
  GS_BALL_IN_HAND_1 = 20,
  GS_CENTER_HAND = 21,
  GS_WANDER_HAND = 22,
  GS_TRACK_FORCE = 23,
  GS_MOMENTARY_OVERHEAD = 24,
  GS_MOMENTARY_USER_OVERHEAD = 25,
  GS_COMPUTER = 26,
  GS_WANDER_HAND_TERM = 27,
  GS_ORIENT_ON_USER_VIEW = 28,
  GS_ORIENT_ON_USER_VIEW_1 = 29,
  GS_ORIENT_ON_USER_VIEW_2 = 30,
  GS_KIBITZ = 31,
  GS_KIBITZ_1 = 32,
  GS_MOMENTARY_OVERHEAD_DIALOG = 33,
  GS_CLOCK_SHOT_EXPIRED = 34,
  GS_REMOTE_SHOT_INIT = 35,
  GS_REMOTE_SHOT_INIT_1 = 36,
  GS_STEPBACK = 37,
  GS_TRACK_INTERVAL = 38,
  GS_STEPBACK_1 = 39,
  GS_RECORD_SHOOT = 40,
  GS_GOTO_ADVERSARY_VIEW = 41,
  // 42 has no name.
  GS_NOOP = 43,
};

// "GS_..." for a named state, "Unknown" for 42 and anything outside 0-43.
const char* GameStateName(int32_t state);
