#pragma once
// The cue speed of a mouse stroke: a least-squares fit over the most recent
// part of the forward stroke, so that one jittery sample does not decide the
// shot. Positions are raw mouse counts (towards the ball negative), times ticks
// of the fine timer; the speed is in counts per second, positive forward.
// Fixed storage, constant-time updates; main thread only.
#include <cstdint>

constexpr int kStrokeRingSize = 256;
constexpr double kStrokeTicksPerSecond = 1000000.0;
constexpr double kStrokeNoSpeed = -4000.0;

enum : int {
  STROKE_FIT_POSITION = 1,  // time over position, inverted
  STROKE_FIT_VELOCITY = 2,  // velocity over time, at the newest sample
  // any other method: the two-point estimate
};

// Window and accumulation time in ticks; empties the ring and the sums.
void Stroke_Begin(int windowTicks, int accumulationTicks, int method);
void Stroke_AddSample(int movement, uint32_t time);
// The fitted speed, or kStrokeNoSpeed without a usable fit.
double Stroke_GetSpeed();
// The forward motion of the stroke over the time its reports took, for a push
// too quick for a fit (one report, or reports merged into one entry): counts
// per second, or kStrokeNoSpeed without forward motion. The first forward
// report moved over the time since the report before it, taken as at most one
// report interval (the accumulation time, 8 ms when that is 0): a hand at rest
// sends no reports.
double Stroke_GetReportSpeed();
// Entries in the window (at most kStrokeRingSize).
int Stroke_SampleCount();
