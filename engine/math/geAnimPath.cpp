/*
 * Turns lists of position and rotation keys into timed curve segments and evaluates them at a time
 * t. The constructor lays the segments end to end, adding up start times for each track
 * separately, and appends a resting segment when a track has several keys. Evaluate finds the
 * segment for t with FindSegment, maps t to a curve parameter u and computes the two outputs
 * independently. Clear empties both tracks, after which Evaluate leaves its outputs alone.
 */
#include "engine/math/geAnimPath.h"

namespace {

const Vector3 kZero{0, 0, 0};

// A zero duration gives 0 instead of an infinite factor, so u stays 0 and the segment holds its
// first point.
float Inverse(float d) { return d != 0 ? 1 / d : 0; }

geAnimPathPosSegment PositionSegment(const Vector3& a, const Vector3& out, const Vector3& b,
                                     const Vector3& in, float duration, float start) {
  // The inner Bezier points lie a third of the duration along each tangent, which makes the
  // tangents speeds per unit of time: from 0 with speed 3 over 2 units, the second point is 0 + 3
  // * 2 / 3 = 2.
  return {{a, a + out * (duration / 3), b - in * (duration / 3), b}, duration, Inverse(duration), start};
}

geAnimPathRotSegment RotationSegment(const QuatF& a, const Vector3& out, const QuatF& b, const Vector3& in,
                                     float duration, float start) {
  geAnimPathRotSegment s{};
  QuatCurveSegmentInitF(s.curve, a, out, b, in);
  s.duration = duration;
  s.invDuration = Inverse(duration);
  s.start = start;
  return s;
}

float SquaredDistance(const Vector3& a, const Vector3& b) {
  const Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Points count as equal within a distance of 1e-5 (1e-10 squared), while duration and start must
// match exactly.
bool SameSegment(const geAnimPathPosSegment& a, const geAnimPathPosSegment& b) {
  for (int i = 0; i < 4; ++i) {
    if (SquaredDistance(a.p[i], b.p[i]) > 1e-10f) return false;
  }
  return a.duration == b.duration && a.start == b.start;
}

bool SameSegment(const geAnimPathRotSegment& a, const geAnimPathRotSegment& b) {
  auto close = [](const QuatF& p, const QuatF& q) {
    const float dw = p.w - q.w, dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dw * dw + dx * dx + dy * dy + dz * dz <= 1e-10f;
  };
  if (!close(a.curve.q0, b.curve.q0)) return false;
  for (int i = 0; i < 3; ++i) {
    if (!close(a.curve.r[i], b.curve.r[i])) return false;
  }
  return a.duration == b.duration && a.start == b.start;
}

// The segment for time t: forwards while t has reached the next start, then
// backwards while t lies before the current start.
template <typename Segment>
size_t FindSegment(const std::vector<Segment>& segs, float t) {
  // With starts 0, 2, 5 and kNever, t = 3 gives 1, t = 9 gives 2 and t = -1 gives 0. An empty list
  // also gives 0, so Evaluate checks for that before indexing.
  size_t i = 0;
  while (i + 1 < segs.size() && t >= segs[i + 1].start) ++i;
  while (i > 0 && t < segs[i].start) --i;
  return i;
}

Vector3 EvaluatePosition(const geAnimPathPosSegment& s, float u) {
  const float v = 1 - u;
  return s.p[0] * (v * v * v) + s.p[1] * (3 * u * v * v) + s.p[2] * (3 * u * u * v) + s.p[3] * (u * u * u);
}

}  // namespace

geAnimPath::geAnimPath(const std::vector<geAnimPathPosKey>& positionKeys,
                       const std::vector<geAnimPathRotKey>& rotationKeys)
    : geAnimPath(positionKeys.data(), static_cast<int>(positionKeys.size()), rotationKeys.data(),
                 static_cast<int>(rotationKeys.size())) {}

geAnimPath::geAnimPath(const geAnimPathPosKey* pk, int pn, const geAnimPathRotKey* rk, int rn) {
  float positionTotal = 0;
  if (pk && pn == 1) {
    m_positions.push_back(PositionSegment(pk[0].position, kZero, pk[0].position, kZero, 1, 0));
  } else if (pk && pn > 1) {
    for (int i = 0; i + 1 < pn; ++i) {
      m_positions.push_back(PositionSegment(pk[i].position, pk[i].tangentOut, pk[i + 1].position,
                                            pk[i + 1].tangentIn, pk[i].duration, positionTotal));
      positionTotal += pk[i].duration;
    }
    // Rests on the last key. Without it a path of two keys would hold a single segment, front and
    // back would be the same, and Evaluate would take the path for a constant one.
    m_positions.push_back(PositionSegment(pk[pn - 1].position, kZero, pk[pn - 1].position, kZero, 1, kNever));
  }

  float rotationTotal = 0;
  if (rk && rn == 1) {
    m_rotations.push_back(RotationSegment(rk[0].rotation, kZero, rk[0].rotation, kZero, 1, 0));
  } else if (rk && rn > 1) {
    for (int i = 0; i + 1 < rn; ++i) {
      m_rotations.push_back(RotationSegment(rk[i].rotation, rk[i].velocityOut, rk[i + 1].rotation,
                                            rk[i + 1].velocityIn, rk[i].duration, rotationTotal));
      rotationTotal += rk[i].duration;
    }
    m_rotations.push_back(RotationSegment(rk[rn - 1].rotation, kZero, rk[rn - 1].rotation, kZero, 1, kNever));
  }
  // The tracks may differ in length, so the longer one decides. A single key adds nothing to its
  // total, whatever its duration.
  m_duration = positionTotal > rotationTotal ? positionTotal : rotationTotal;
}

bool geAnimPath::Evaluate(Vector3& position, QuatF& rotation, float t) {
  if (!m_positions.empty()) {
    // With one key, front and back are the same segment, so the result is that key and t plays no
    // part.
    if (SameSegment(m_positions.front(), m_positions.back())) {
      m_currentPosition = 0;
      position = EvaluatePosition(m_positions.front(), 0);
    } else {
      m_currentPosition = FindSegment(m_positions, t);
      const geAnimPathPosSegment& s = m_positions[m_currentPosition];
      // u runs from 0 to 1 inside the segment and is not clamped: a time past the end stays on the
      // last moving segment with u above 1.
      position = EvaluatePosition(s, (t - s.start) * s.invDuration);
    }
  }
  if (!m_rotations.empty()) {
    if (SameSegment(m_rotations.front(), m_rotations.back())) {
      m_currentRotation = 0;
      QuatCurveEvaluateF(rotation, m_rotations.front().curve, 0);
    } else {
      m_currentRotation = FindSegment(m_rotations, t);
      const geAnimPathRotSegment& s = m_rotations[m_currentRotation];
      QuatCurveEvaluateF(rotation, s.curve, (t - s.start) * s.invDuration);
    }
  }
  return t >= m_duration;
}

void geAnimPath::Clear() {
  m_positions.clear();
  m_rotations.clear();
  m_currentPosition = m_currentRotation = 0;
  m_duration = 0;
}

int geAnimPath::BuildKeyMarkers(Vector3* vertices) const {
  int n = 0;
  // The closing segment counts too, so the last key gets its marker: three keys make three
  // segments and 18 points. The caller's array needs six entries per position segment.
  for (const geAnimPathPosSegment& s : m_positions) {
    const Vector3 c = s.p[0];
    vertices[n++] = {c.x, c.y, c.z + 1};
    vertices[n++] = {c.x, c.y, c.z - 1};
    vertices[n++] = {c.x - 1, c.y, c.z};
    vertices[n++] = {c.x + 1, c.y, c.z};
    vertices[n++] = {c.x, c.y - 1, c.z};
    vertices[n++] = {c.x, c.y + 1, c.z};
  }
  return n;
}
