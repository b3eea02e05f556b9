#pragma once
// Aim refinement by simulation: plays an idea's stroke on the context's own
// physics row, measures the direction the decisive ball really takes and
// turns the aim until it lies within a tolerance of the planned one (throw,
// two-ball throw, bank and kick), after a side-spin correction aimed through
// the target circle. Only the aim of the stroke changes.
#include <cstdint>

#include "engine/math/Vec2.h"
#include "physics/bdeRecords.h"

class Geometry;
struct GameSnapshot;
struct PlannedStroke;
struct ShotIdea;

// Crossings of a single cue ball struck from the origin along +z with the
// circle of squared radius r2 around the origin; at most 3 (x, y, z) kept.
int32_t Get_Target_Circle_Crossings(int32_t row, double r2, double crossings[3][3],
                                    const BDEStickVelocity& stick);

class MoreShot {
 public:
  explicit MoreShot(Geometry* geometry, const GameSnapshot* snapshot = nullptr);
  virtual ~MoreShot();
  void SetSnapshot(const GameSnapshot* snapshot) { m_Snapshot = snapshot; }

  // 1 when the stroke was refined or needs no refinement, 0 when it failed.
  int32_t RefineAim(const ShotIdea& idea, PlannedStroke& stroke, int32_t row);

  void GetGhostBallLocation(const ShotIdea& idea, double out[3]) const;
  void PreprocessAiming(const ShotIdea& idea);
  int32_t DirectionWithin(const Vec2& p1, const Vec2& p2, const Vec2& t);
  void SetupSimulation(const PlannedStroke& stroke, const int32_t* balls, int32_t count);
  int32_t AimAtTargetCircle(const ShotIdea& idea, PlannedStroke& stroke);
  int32_t AdjustThrow(const ShotIdea& idea, PlannedStroke& stroke);
  int32_t AdjustTwoBall(const ShotIdea& idea, PlannedStroke& stroke);
  int32_t AdjustBank(const ShotIdea& idea, PlannedStroke& stroke);
  int32_t AdjustKick(const ShotIdea& idea, PlannedStroke& stroke);

  double lastCosine = 0.0;
  double tolerance = 0.0;
  int32_t row = 0;
  double ghostPoint[3]{};

 private:
  // Runs one pass on the row; false (logged) when the engine failed.
  bool RunPass(const PlannedStroke& stroke, const int32_t* balls, int32_t count, int32_t extra);
  Vec2 Ghost() const { return {ghostPoint[0], ghostPoint[2]}; }

  Geometry* m_Geometry;
  const GameSnapshot* m_Snapshot;
};
