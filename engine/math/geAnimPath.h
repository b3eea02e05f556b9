#pragma once
// A timed path of positions and rotations in single precision: consecutive
// keys become Bezier position segments and cumulative Bezier rotation
// segments, each lasting its first key's duration. The attract mode's
// camera flights follow one.
#include <cstddef>
#include <vector>

#include "engine/math/QuatCurveSegment.h"
#include "engine/math/QuatF.h"
#include "engine/math/Vector3.h"

struct geAnimPathPosKey {
  Vector3 position;
  Vector3 tangentIn;
  Vector3 tangentOut;
  float duration;
};

struct geAnimPathRotKey {
  QuatF rotation;
  Vector3 velocityIn;
  Vector3 velocityOut;
  float duration;
};

struct geAnimPathPosSegment {
  Vector3 p[4];
  float duration;
  float invDuration;
  float start;
};

struct geAnimPathRotSegment {
  QuatCurveSegmentF curve;
  float duration;
  float invDuration;
  float start;
};

class geAnimPath {
 public:
  // Start time of the closing segment behind the last key: no time finds it.
  static constexpr float kNever = 3.4028235e38f;

  geAnimPath(const geAnimPathPosKey* positionKeys, int positionCount, const geAnimPathRotKey* rotationKeys,
             int rotationCount);
  geAnimPath(const std::vector<geAnimPathPosKey>& positionKeys,
             const std::vector<geAnimPathRotKey>& rotationKeys);

  // Position and rotation at time t (a list without keys leaves its output
  // unchanged); true once t has reached the total duration.
  bool Evaluate(Vector3& position, QuatF& rotation, float t);
  void Clear();
  // Six points per position segment: short lines of length 2 through its
  // start point along z, x and y. Returns the number of points written.
  int BuildKeyMarkers(Vector3* vertices) const;

  float GetDuration() const { return m_duration; }
  const std::vector<geAnimPathPosSegment>& PositionSegments() const { return m_positions; }

 private:
  std::vector<geAnimPathPosSegment> m_positions;
  size_t m_currentPosition = 0;
  std::vector<geAnimPathRotSegment> m_rotations;
  size_t m_currentRotation = 0;
  float m_duration = 0;
};
