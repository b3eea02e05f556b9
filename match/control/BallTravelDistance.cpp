/*
 * Builds a zeroed array of physics balls from the game's ball records, marks which of them count,
 * and returns the physics' distance to contact for one ball, or 0 for a ball index past the array.
 */
#include "match/control/BallTravelDistance.h"

#include "match/game/Game.h"
#include "physics/bde.h"

float BallTravelDistance(double dx, double dz, int ball, bool ignoreBalls) {
  BDEBallInit balls[kBallDisplayCount] = {};
  int count = 0;
  if (g_Game != nullptr && !ignoreBalls) {
    count = g_Game->h_BallCount < kBallDisplayCount ? g_Game->h_BallCount : kBallDisplayCount;
    if (count < 0) count = 0;
  }
  if (ball >= count) {
    // The measured ball needs its own record even when the others are ignored.
    count = ball + 1 <= kBallDisplayCount ? ball + 1 : kBallDisplayCount;
    if (ball >= kBallDisplayCount) return 0.0f;
  }
  for (int i = 0; i < count; ++i) {
    const bool mine = i == ball;
    if (ignoreBalls && !mine) continue;
    // The measured ball counts even with an off-table status; other off-table balls get state 0.
    balls[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE || mine ? 1 : 0;
    balls[i].location[0] = g_BallStates[i].d_loc[0];
    balls[i].location[2] = g_BallStates[i].d_loc[2];
    balls[i].orientation[0] = 1.0;
  }
  const double direction[3] = {dx, 0.0, dz};
  double result = 0.0;
  bde_distance_to_contact(ball, direction, count, balls, &result);
  return (float)result;
}
