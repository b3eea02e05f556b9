#pragma once
// The table as the game sees it: one record per ball, 0 the cue ball, 1 to 22 the
// object balls. Written by racking, spotting, placement, loading and the shot
// playback; read by the renderer, the rules and the computer opponent.
#include <cstdint>

constexpr int kBallDisplayCount = 23;

enum : uint8_t {
  BALL_OFF_TABLE = 0,
  BALL_AT_REST = 1,
  BALL_MOVING = 3,
};

struct BallDisplayState {
  double d_loc[3];     // physics table coordinates; y 0 on the bed, negative above it
  double d_orient[4];  // unit quaternion, w first
  uint8_t d_color;
  uint8_t d_patt;    // 0 solid, 1 striped
  uint8_t d_status;  // BALL_OFF_TABLE, BALL_AT_REST, BALL_MOVING
  uint8_t d_change;  // 1 when the ball may have moved since the last frame shown
};

extern BallDisplayState g_BallStates[kBallDisplayCount];

// Debugging aids: one block per ball in the message log. The array form dumps
// the first h_BallCount balls of the current game.
void DumpBallDisplayStates(const BallDisplayState* states);
void DumpBallDisplayState(const BallDisplayState* states, int ball);
