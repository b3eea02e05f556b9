/*
 * Multiplies and normalises float quaternions. Factor order matters in the product: i j is k, but
 * j i is -k.
 */
#include "engine/math/QuatF.h"

#include <cmath>

void QuatMultiplyF(QuatF& out, const QuatF& a, const QuatF& b) {
  const QuatF r{
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
  };
  out = r;
}

float QuatNormalizeF(QuatF& q) {
  const float sq = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  // Written as a negated test so that a NaN sum also returns 0 and leaves q untouched.
  if (!(sq > 0.0f)) return 0.0f;
  const float len = std::sqrt(sq);
  q.w /= len;
  q.x /= len;
  q.y /= len;
  q.z /= len;
  return len;
}
