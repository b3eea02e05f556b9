#pragma once
// Small helpers of the camera's quaternion and vector maths. The camera works in
// the table frame with y up (height above the bed); the match's ball records keep
// y downward, so a ball's camera position is (x, -y, z). The drawing frame is
// (x, z, y) of the camera frame: table x, table z, height.
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace viewmath {

inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalized(const Vec3& a) {
  const double l = Length(a);
  return l > 0.0 ? a / l : a;
}

// Hamilton product a x b.
inline Quat Mul(const Quat& a, const Quat& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
inline Quat Normalized(const Quat& q) {
  const double l = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return l > 0.0 ? Quat{q.w / l, q.x / l, q.y / l, q.z / l} : Quat{1, 0, 0, 0};
}
inline double Dot4(const Quat& a, const Quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

// The columns of the rotation: right, up, forward.
inline Vec3 AxisX(const Quat& q) {
  return {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)};
}
inline Vec3 AxisY(const Quat& q) {
  return {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)};
}
inline Vec3 AxisZ(const Quat& q) {
  return {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)};
}

// The unit quaternion whose rotation has the columns x, y, z (orthonormal).
Quat FromAxes(const Vec3& x, const Vec3& y, const Vec3& z);

inline Quat ToQuat(const double q[4]) { return {q[0], q[1], q[2], q[3]}; }
inline void Store(const Quat& q, double out[4]) {
  out[0] = q.w;
  out[1] = q.x;
  out[2] = q.y;
  out[3] = q.z;
}
inline Vec3 ToVec(const double v[3]) { return {v[0], v[1], v[2]}; }
inline void Store(const Vec3& v, double out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
// A ball record's position (y down) in the camera frame (y up).
inline Vec3 BallToCamera(const double loc[3]) { return {loc[0], -loc[1], loc[2]}; }

}  // namespace viewmath
