#pragma once
// Real shots on the carom table for the carom-game scenarios: each lays the
// balls out and strikes the cue ball, for the tally its name gives (checked by
// the scenarios that use it).
#include <cmath>

#include "tests/match/rules/EightBallShots.h"

namespace caromshots {

enum Shot {
  kThreeCushions,  // three cushions, then both object balls
  kTwoCushions,    // two cushions, then both
  kOneCushion,     // one cushion, then both
  kNoCushion,      // both, straight
  kNothing,        // across to the cushion, touching nothing
  kInTheCrotch,    // a soft carom inside corner area 0
  kTwoBalls,       // 4 Ball: two of the three struck
  kThreeBalls,     // 4 Ball: all three struck
  kOneBall,        // 4 Ball: one struck
};

inline const BDEShotResult& Play(eightshots::Table& t, Shot shot) {
  const double W = g_TableData.tableWidth, H = g_TableData.tableLength;
  const auto atAngle = [&](double degrees, double speed) -> const BDEShotResult& {
    const double r = degrees * M_PI / 180.0;
    return t.ShootAt(std::cos(r), -0.5 * H + std::sin(r), speed);
  };
  const auto pair = [&](double x) -> const BDEShotResult& {
    // Ball 3 clipped thinly first, then the pair side by side ahead.
    const double z0 = -0.5 * H;
    eightshots::Table::Put(0, 0, z0);
    eightshots::Table::Put(3, 1.8, z0 + 8);
    eightshots::Table::Put(1, x - 1.2, z0 + 20);
    eightshots::Table::Put(2, x + 1.2, z0 + 20);
    return t.ShootAt(0, z0 + 10, 20);
  };
  switch (shot) {
    case kThreeCushions:
    case kTwoCushions:
      eightshots::Table::Put(0, 0, -0.5 * H);
      eightshots::Table::Put(1, -0.3 * W, 0);
      eightshots::Table::Put(2, -0.3 * W - 5, 1);
      return shot == kThreeCushions ? atAngle(54.25, 80) : atAngle(242, 50);
    case kOneCushion:
    case kNoCushion:
      eightshots::Table::Put(0, 0, -0.5 * H);
      eightshots::Table::Put(1, 0.5 * W, 0.5 * H);
      eightshots::Table::Put(2, 0.5 * W - 4, 0.5 * H + 3);
      return shot == kOneCushion ? atAngle(84, 35) : atAngle(77, 35);
    case kNothing:
      eightshots::Table::Put(0, 0, -0.5 * H);
      eightshots::Table::Put(1, -0.5 * W, 0.5 * H);
      eightshots::Table::Put(2, 0.5 * W, 0.5 * H);
      return atAngle(0, 10);
    case kInTheCrotch:
      eightshots::Table::Put(0, W - 8, H - 13);
      eightshots::Table::Put(1, W - 9.2, H - 7);
      eightshots::Table::Put(2, W - 6.8, H - 7);
      return t.ShootAt(W - 8.15, H - 7, 9);
    case kTwoBalls:
      return pair(-2.0);
    case kThreeBalls:
      return pair(-4.0);
    case kOneBall:
      return pair(0.0);
  }
  return g_ShotResult;
}

}  // namespace caromshots
