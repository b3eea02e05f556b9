#pragma once
// Cumulative Bezier rotation segments: interpolate between two orientation
// keys, each a unit quaternion with an angular velocity, so that rotations
// blend smoothly with continuous angular velocity across keys. At u the
// rotation is exp(b3 r3) exp(b2 r2) exp(b1 r1) q0 with b1 = 1 - (1-u)^3,
// b2 = 3u^2 - 2u^3, b3 = u^3; r1 and r3 are the keys' angular velocities
// over 6 and r2 closes the gap so that u = 1 gives q1. The exponential of
// a 3-vector v is the unit quaternion (cos |v|, sin |v| v / |v|).
#include "engine/math/Quat.h"
#include "engine/math/QuatF.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vector3.h"

// An orientation key: unit quaternion q and angular velocity w.
struct RotationKey {
  Quat q;
  Vec3 w;
};

// Double precision: the start rotation and three steps, each a unit axis
// and a half-angle.
struct QuatCurveSegment {
  Quat q0;
  Vec3 a[3];
  double h[3];
};

void QuatCurveSegmentInit(QuatCurveSegment& seg, const RotationKey& key0, const RotationKey& key1);
// q0 for u at or below 0.
void QuatCurveEvaluate(Quat& rotation, const QuatCurveSegment& seg, double u);
// The rotation and the angular velocity 2 vec(dq/du q*); at u at or below 0
// the velocity is the first key's.
void QuatCurveEvaluateWithVelocity(Quat& rotation, Vec3& velocity, const QuatCurveSegment& seg, double u);

// Single precision, the steps kept in log space (zero scalar part).
struct QuatCurveSegmentF {
  QuatF q0;
  QuatF r[3];
};

void QuatCurveSegmentInitF(QuatCurveSegmentF& seg, const QuatF& q0, const Vector3& w0, const QuatF& q1,
                           const Vector3& w1);
void QuatCurveEvaluateF(QuatF& rotation, const QuatCurveSegmentF& seg, float u);
