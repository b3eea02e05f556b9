#pragma once
// How far a ball can move horizontally from where it lies along (dx, dz)
// before it touches a table object or, unless ignoreBalls is set, another ball
// on the table: the physics' distance to contact over the game's balls.
float BallTravelDistance(double dx, double dz, int ball, bool ignoreBalls);
