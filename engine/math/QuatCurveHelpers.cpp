/*
 * Converts between unit quaternions, their logarithms and rotation matrices. The exponential and
 * logarithm treat a vanishing vector part apart, because it has no axis to divide out. The matrix
 * functions share one layout, so a rotation matrix read by QuatFromMatrix3F and written by
 * QuatToMatrix3F comes back up to rounding.
 */
#include "engine/math/QuatCurveHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vec3.h"
#include "engine/math/Vector3.h"
#include "engine/math/geMath.h"

QuatF QuatExpF(const QuatF& q) {
  Vector3 v{q.x, q.y, q.z};
  // Normalize leaves the axis in v and returns the old length as the angle: (0, pi/2, 0, 0) gives
  // (0, 1, 0, 0), a half turn about x.
  const float a = v.Normalize();
  if (a == 0) return {1, 0, 0, 0};
  const float s = std::sin(a);
  return {std::cos(a), s * v.x, s * v.y, s * v.z};
}

QuatF QuatLogF(const QuatF& q) {
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  // Also taken when w is near -1, which is the same rotation as the identity.
  if (len < 0.00001f) return {0, 0, 0, 0};
  // A w a rounding step beyond 1 must not turn the angle into NaN.
  const float f = std::acos(std::clamp(q.w, -1.0f, 1.0f)) / len;
  return {0, q.x * f, q.y * f, q.z * f};
}

void QuatRenormalizeF(QuatF& q) {
  const float d = QuatSquaredLength(q);
  // Newton's iteration for 1 / sqrt(d), its first step taken from s = 1. For d = 1.21 it runs
  // 0.895, 0.9088 and on towards 0.9091. d must stay well below 3, where this first step would
  // already give 0.
  float s = (3 - d) / 2;
  for (int i = 0; i < 3; ++i) s = s * (3 - d * s * s) / 2;
  q.w *= s;
  q.x *= s;
  q.y *= s;
  q.z *= s;
}

void QuatFromMatrix3(Quat& q, const double m[3][3]) {
  QuatFromAxes(q, Vec3{m[0][0], m[0][1], m[0][2]}, Vec3{m[1][0], m[1][1], m[1][2]},
               Vec3{m[2][0], m[2][1], m[2][2]});
}

void QuatFromMatrix3F(QuatF& q, const float m[3][3]) {
  // The rows are the axes: element (row r, column c) of the rotation
  // matrix is m[c][r].
  auto a = [&](int r, int c) { return m[c][r]; };
  // For a rotation matrix this sum is 4 w^2. The identity gives 4, so s = 2 and w = 1. A half turn
  // about x has the diagonal 1, -1, -1 and gives 0; the largest diagonal element then picks x,
  // with s = 2 and x = 1, so the division is by the largest vector component and not by a
  // vanishing w.
  const float trace = 1 + a(0, 0) + a(1, 1) + a(2, 2);
  if (trace > 0) {
    const float s = std::sqrt(trace);
    const float r = 0.5f / s;
    q = {s / 2, (a(2, 1) - a(1, 2)) * r, (a(0, 2) - a(2, 0)) * r, (a(1, 0) - a(0, 1)) * r};
  } else if (a(0, 0) >= a(1, 1) && a(0, 0) >= a(2, 2)) {
    const float s = std::sqrt(1 + a(0, 0) - a(1, 1) - a(2, 2));
    const float r = 0.5f / s;
    q = {(a(2, 1) - a(1, 2)) * r, s / 2, (a(0, 1) + a(1, 0)) * r, (a(0, 2) + a(2, 0)) * r};
  } else if (a(1, 1) >= a(0, 0) && a(1, 1) >= a(2, 2)) {
    const float s = std::sqrt(1 - a(0, 0) + a(1, 1) - a(2, 2));
    const float r = 0.5f / s;
    q = {(a(0, 2) - a(2, 0)) * r, (a(0, 1) + a(1, 0)) * r, s / 2, (a(1, 2) + a(2, 1)) * r};
  } else {
    const float s = std::sqrt(1 - a(0, 0) - a(1, 1) + a(2, 2));
    const float r = 0.5f / s;
    q = {(a(1, 0) - a(0, 1)) * r, (a(0, 2) + a(2, 0)) * r, (a(1, 2) + a(2, 1)) * r, s / 2};
  }
  // Takes out the length error that rounded matrix elements leave behind.
  QuatRenormalizeF(q);
}

double QuatSquaredLength(const Quat& q) { return q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z; }

float QuatSquaredLength(const QuatF& q) { return q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z; }

// Expects unit length and does not normalise. A quarter turn about z, w = z = sqrt(0.5), gives row
// 0 as (0, 1, 0): the x axis lands on y.
void QuatToMatrix3F(float m[3][3], const QuatF& q) {
  const float w = q.w, x = q.x, y = q.y, z = q.z;
  m[0][0] = 1 - 2 * (y * y + z * z);
  m[0][1] = 2 * (x * y + w * z);
  m[0][2] = 2 * (x * z - w * y);
  m[1][0] = 2 * (x * y - w * z);
  m[1][1] = 1 - 2 * (x * x + z * z);
  m[1][2] = 2 * (y * z + w * x);
  m[2][0] = 2 * (x * z + w * y);
  m[2][1] = 2 * (y * z - w * x);
  m[2][2] = 1 - 2 * (x * x + y * y);
}
