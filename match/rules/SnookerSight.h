#pragma once
// Sight lines on the table plane: which balls are on, whether the cue ball can
// see a ball on past the others (its edges or its centre line), whether the
// incoming player is snookered from the cue ball or from anywhere in the D,
// and whether a free ball is what hides the balls on. Every call works on a
// work area of its own, so the rules and the computer opponent's search may
// call at the same time.
#include <cstdint>

namespace SnookerSight {

struct Point {
  double x = 0.0, z = 0.0;
};

// Balls on (1-22) at the chosen positions: 0 off the table, 1 an obstacle, 2 on.
struct BallsOn {
  uint8_t state[23] = {};
};

// atShotStart: the positions and flags when the shot was struck (Game's undo
// copy and h_ShotFlags); otherwise the positions now and h_Flags.
bool IsSnookered(bool atShotStart);
bool CanHitBallOnFull(bool atShotStart);
bool IsSnookeredByFreeBall(int32_t freeBall);
// With ball in hand: the first point of the D from which a ball on is seen
// (false), or true when there is none. Without: the cue ball's place (false).
bool FindClearCuePosition(Point* out);
bool IsPointInD(const Point& p);
// A further entry of the opponent's interface; always false.
bool IsPointInAlternateArea(const Point& p);
// The balls on at the chosen positions. For the games without sight-line rules
// the computer opponent's geometry (links::Geometry) decides whether a player
// is snookered; without it nobody is.
BallsOn MarkBallsOn(bool atShotStart);

// The two callbacks handed to the opponent for its shot search.
using SnookeredCallback = bool (*)(bool atShotStart);
using CuePositionCallback = bool (*)(Point* out);
inline SnookeredCallback SnookeredTest() { return &IsSnookered; }
inline CuePositionCallback CuePositionSearch() { return &FindClearCuePosition; }

}  // namespace SnookerSight
