/*
 * Converts three orthonormal axes to a unit quaternion, choosing the formula whose divisor is not
 * close to zero.
 */
#include "render/camera/ViewMath.h"

namespace viewmath {

Quat FromAxes(const Vec3& x, const Vec3& y, const Vec3& z) {
  // Matrix m[row][column] with the axes as columns.
  const double m00 = x.x, m10 = x.y, m20 = x.z, m01 = y.x, m11 = y.y, m21 = y.z, m02 = z.x, m12 = z.y,
               m22 = z.z;
  const double trace = m00 + m11 + m22;
  Quat q;
  // The identity has trace 3, so s = 4 and w = 1.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {0.25 * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    // A half turn about x has diagonal 1, -1, -1: the trace is -1, s is 4 and x comes out as 1.
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {(m21 - m12) / s, 0.25 * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25 * s, (m12 + m21) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25 * s};
  }
  return Normalized(q);
}

}  // namespace viewmath
