/*
 * Turns pairs of keys into cubic segments, evaluates them from their four control points and cuts
 * them in half. The ends are returned as stored, without running the polynomial, so segments that
 * share a key meet exactly.
 */
#include "engine/math/BezierSegment.h"

void BezierSegmentInit(BezierSegment& seg, const PositionKey& key0, const PositionKey& key1) {
  seg.p[0] = key0.p;
  // The derivative at u = 0 is 3 (P1 - P0), so a third of the tangent gives key0.t back: for t =
  // 6, P1 lies 2 further on and 3 * 2 = 6.
  seg.p[1] = key0.p + key0.t / 3.0;
  seg.p[2] = key1.p - key1.t / 3.0;
  seg.p[3] = key1.p;
}

void BezierEvaluate(Vec3& point, const BezierSegment& seg, double u) {
  if (u <= 0) {
    point = seg.p[0];
    return;
  }
  if (u >= 1) {
    point = seg.p[3];
    return;
  }
  const double v = 1 - u;
  point = v * v * v * seg.p[0] + 3 * u * v * v * seg.p[1] + 3 * u * u * v * seg.p[2] + u * u * u * seg.p[3];
}

void BezierEvaluateWithTangent(Vec3& point, Vec3& derivative, const BezierSegment& seg, double u) {
  BezierEvaluate(point, seg, u);
  if (u <= 0) {
    derivative = 3.0 * (seg.p[1] - seg.p[0]);
    return;
  }
  if (u >= 1) {
    derivative = 3.0 * (seg.p[3] - seg.p[2]);
    return;
  }
  const double v = 1 - u;
  derivative = 3 * v * v * (seg.p[1] - seg.p[0]) + 6 * u * v * (seg.p[2] - seg.p[1]) +
               3 * u * u * (seg.p[3] - seg.p[2]);
}

void BezierSplit(BezierSegment& left, BezierSegment& right, const BezierSegment& seg) {
  // Copied first, so left or right may be seg itself.
  const Vec3 p0 = seg.p[0], p1 = seg.p[1], p2 = seg.p[2], p3 = seg.p[3];
  // The point at u = 0.5, stored in both halves so that they join without a gap; control values 0,
  // 0, 8, 8 give 32 / 8 = 4.
  const Vec3 mid = (p0 + 3.0 * p1 + 3.0 * p2 + p3) / 8.0;
  left.p[0] = p0;
  left.p[1] = (p0 + p1) / 2.0;
  left.p[2] = (p0 + 2.0 * p1 + p2) / 4.0;
  left.p[3] = mid;
  right.p[0] = mid;
  right.p[1] = (p1 + 2.0 * p2 + p3) / 4.0;
  right.p[2] = (p2 + p3) / 2.0;
  right.p[3] = p3;
}
