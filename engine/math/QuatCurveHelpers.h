#pragma once
// Quaternion helpers of the rotation curves and keyframe tracks (single
// precision unless marked). Quaternions are stored scalar first.
#include "engine/math/Quat.h"
#include "engine/math/QuatF.h"

// With v the vector part and a its length: (cos a, sin a v / a); the
// identity when a is 0.
QuatF QuatExpF(const QuatF& q);
// (0, v acos(w) / |v|); all zero when |v| is below 0.00001.
QuatF QuatLogF(const QuatF& q);
// Back to unit length for a quaternion close to it (four Newton steps).
void QuatRenormalizeF(QuatF& q);
// The unit quaternion of a rotation matrix whose rows are the rotation's axes.
void QuatFromMatrix3(Quat& q, const double m[3][3]);
void QuatFromMatrix3F(QuatF& q, const float m[3][3]);
// w^2 + x^2 + y^2 + z^2.
double QuatSquaredLength(const Quat& q);
float QuatSquaredLength(const QuatF& q);
// The rotation matrix of a unit quaternion, rows being the rotated axes.
void QuatToMatrix3F(float m[3][3], const QuatF& q);
