#pragma once
// Small vector and quaternion helpers of the engine, kept inline on plain
// double arrays so the inner loops stay free of temporaries; the quaternion
// product itself is the maths library's.
#include <cmath>

#include "engine/math/geMath.h"

namespace bde {

inline void sin_cos(double angle, double& s, double& c) {
  s = std::sin(angle);
  c = std::cos(angle);
}

inline double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double length3(const double v[3]) { return std::sqrt(dot3(v, v)); }

// Normalises in place and returns the old length; a zero vector stays zero.
inline double normalize3(double v[3]) {
  double l = length3(v);
  if (l > 0.0) {
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
  }
  return l;
}

// Normalise one pair of components in place; zero stays zero. Returns the length.
inline double normalize_pair(double& a, double& b) {
  double l = std::sqrt(a * a + b * b);
  if (l > 0.0) {
    a /= l;
    b /= l;
  } else {
    a = 0.0;
    b = 0.0;
  }
  return l;
}
inline double normalize_xz(double v[3]) { return normalize_pair(v[0], v[2]); }
inline double normalize_xy(double v[3]) { return normalize_pair(v[0], v[1]); }
inline double normalize_yz(double v[3]) { return normalize_pair(v[1], v[2]); }

inline void normalize_quaternion(double q[4]) {
  double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (l > 0.0) {
    for (int i = 0; i < 4; ++i) q[i] /= l;
  } else {
    q[0] = 1.0;
    q[1] = q[2] = q[3] = 0.0;
  }
}

// Hamilton product b (x) a, both stored w first: the maths library's product
// on the records' plain arrays.
inline void quaternion_product(const double a[4], const double b[4], double out[4]) {
  Quat q;
  QuatMultiply(q, Quat{b[0], b[1], b[2], b[3]}, Quat{a[0], a[1], a[2], a[3]});
  out[0] = q.w;
  out[1] = q.x;
  out[2] = q.y;
  out[3] = q.z;
}

inline void cross3(const double a[3], const double b[3], double out[3]) {
  double x = a[1] * b[2] - a[2] * b[1];
  double y = a[2] * b[0] - a[0] * b[2];
  double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

}  // namespace bde
