#pragma once
// The speed and tip-offset model of one search context: the stroke speed
// that carries the balls where an idea wants them, the speed step and its
// growth for the speed search, and for some shot types the tip offset. A
// stroke that needs more than the top speed, or a tip outside the ball, is
// rejected before any simulation.
#include <cstdint>

#include "opponent/geometry/PlannedStroke.h"

class Geometry;
struct ShotIdea;

class Shot {
 public:
  static constexpr double kMaxSpeed = 450.0;

  explicit Shot(Geometry* geometry);

  // Two-ball ideas get their two cut cosines (quality, second cut) written.
  // 0 accepted (the stroke is rewritten), 1 rejected (the stroke untouched).
  // strokeBoost < 0 asks the current cue for its boost.
  int32_t Plan(ShotIdea& idea, PlannedStroke& stroke, double strokeBoost = -1.0);

  // ---- the formulas (ball radii; c = cos(butt angle) enters through k)
  static double Arrive(double x, double u);  // R(x, u)
  static double DrawSpeed(double u, double x, double h, double k);
  static double FollowSpeed(double u, double x, double h, double k);

  // Kinetic friction and rolling resistance the model used (from the physics).
  static void Friction(double* muK, double* muR);

 private:
  bool ApplyModel(ShotIdea& idea);
  void Tail(double q, double c, double g1, double g2);
  double ComboTarget(ShotIdea& idea, int kind);

  Geometry* m_Geometry;
  PlannedStroke m_Work{};
};
