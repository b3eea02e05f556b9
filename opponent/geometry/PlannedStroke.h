#pragma once
// The stroke the computer has planned, as the search hands it to the turn
// logic: ten doubles in this order.

struct PlannedStroke {
  double speed = 0.0;            // cue speed (the simulation uses at least 5)
  double speedStep = 0.0;        // added to the speed after each speed step of a search
  double speedStepGrowth = 0.0;  // added to the speed step after each speed step
  double buttAngle = 0.0;        // cue elevation, radians
  double aimX = 0.0;             // unit aim direction in the table plane (x, z)
  double aimY = 0.0;
  double sideOffset = 0.0;      // horizontal tip offset, positive right
  double verticalOffset = 0.0;  // vertical tip offset, positive draw
  double cueBallX = 0.0;        // where the cue ball goes first with ball in hand
  double cueBallY = 0.0;
};
