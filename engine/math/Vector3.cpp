/*
 * Computes float lengths, unit vectors and dot products, with a zero result in place of a division
 * by zero.
 */
#include "engine/math/Vector3.h"

#include <cmath>

float Vector3::Length() const {
  const float sq = x * x + y * y + z * z;
  return sq > 0.0f ? std::sqrt(sq) : 0.0f;
}

float Vector3::Normalize() {
  const float len = Length();
  if (len > 0.0f) {
    x /= len;
    y /= len;
    z /= len;
  } else {
    // Also reached when the squares underflow, as for components of 1e-30.
    x = y = z = 0.0f;
  }
  return len;
}

float Vec3fDot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
