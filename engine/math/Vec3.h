/*
 * Component-wise arithmetic on doubles. The binary operators and the unary minus return a new
 * vector, while the compound ones change their left operand and return it, so they can be chained.
 */
#pragma once

// Double-precision 3-vector: physics, camera and table geometry.
// An aggregate, so Vec3{} is (0, 0, 0) and Vec3{x, y, z} sets all three.
struct Vec3 {
  double x;
  double y;
  double z;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, const Vec3& a) { return {a.x * s, a.y * s, a.z * s}; }
// Divides each component directly, as multiplying by 1 / s would round twice. There is no check
// for s = 0.
inline Vec3 operator/(const Vec3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vec3& operator+=(Vec3& a, const Vec3& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.z;
  return a;
}
inline Vec3& operator-=(Vec3& a, const Vec3& b) {
  a.x -= b.x;
  a.y -= b.y;
  a.z -= b.z;
  return a;
}
inline Vec3& operator*=(Vec3& a, double s) {
  a.x *= s;
  a.y *= s;
  a.z *= s;
  return a;
}
// Exact comparison: 0.0 equals -0.0, and a NaN component makes the vectors unequal.
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
