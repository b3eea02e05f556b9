#pragma once
// Vector helpers of the geometry's own files (Vec2::y is the table's z).
#include <cmath>

#include "engine/math/Vec2.h"
#include "engine/math/geMath.h"

namespace geo {

inline double Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
inline double Len2(const Vec2& a) { return a.x * a.x + a.y * a.y; }
// Unit vector; a zero vector stays zero.
inline Vec2 Unit(Vec2 v) {
  Vec2Normalize(v);
  return v;
}
// Turned by the angle whose cosine and sine are given (positive: cross(v, out) > 0).
inline Vec2 Turn(const Vec2& v, double c, double s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
inline Vec2 Perpendicular(const Vec2& u) { return {u.y, -u.x}; }
inline Vec2 Mean(const Vec2& a, const Vec2& b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

// The two directions from the origin that graze a circle of the radius around
// r: p turned towards the positive side, q towards the negative, normalised.
// A circle that holds the origin shadows a half-plane.
inline void Shadow(const Vec2& r, double radius, Vec2* p, Vec2* q) {
  double r2 = Len2(r);
  if (r2 < radius * radius) r2 = radius * radius;
  const double t = SafeSqrt(r2 - radius * radius);
  *p = Unit({t * r.x - radius * r.y, t * r.y + radius * r.x});
  *q = Unit({t * r.x + radius * r.y, t * r.y - radius * r.x});
}

}  // namespace geo
