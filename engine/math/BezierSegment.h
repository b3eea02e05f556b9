#pragma once
// Cubic Bezier segments in double precision, built from two keys that each
// carry a position and a tangent; the camera's transitions move along them.
#include "engine/math/Vec3.h"

// A key of a position curve: where it passes and its tangent there.
struct PositionKey {
  Vec3 p;
  Vec3 t;
};

// Control points P0 to P3.
struct BezierSegment {
  Vec3 p[4];
};

// P0 = p0, P1 = p0 + t0 / 3, P2 = p1 - t1 / 3, P3 = p1.
void BezierSegmentInit(BezierSegment& seg, const PositionKey& key0, const PositionKey& key1);
// The point at u, clamped to P0 at or below 0 and P3 at or above 1.
void BezierEvaluate(Vec3& point, const BezierSegment& seg, double u);
// The point and its derivative with respect to u (the end derivatives
// outside 0..1).
void BezierEvaluateWithTangent(Vec3& point, Vec3& derivative, const BezierSegment& seg, double u);
// Halves the segment at u = 0.5 (de Casteljau).
void BezierSplit(BezierSegment& left, BezierSegment& right, const BezierSegment& seg);
