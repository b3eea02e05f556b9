/*
 * Implements vector and quaternion arithmetic on doubles, with guards where a root, division or
 * arc cosine could fail. Lengths go through SafeSqrt, so the normalising functions see 0 for a
 * length that cannot be used and branch on that. Quaternions are stored w first, and the axis and
 * rotation functions expect unit length, which QuatNormalize or QuatRenormalize restores. Products
 * are built in a local before they are stored, which lets an output share storage with an input.
 */
#include "engine/math/geMath.h"

#include <cmath>

namespace {

// The constant the angle helpers have always used; kept so results match.
constexpr double kHalfPi = 1.570796327;
// Kept apart from kHalfPi because the digits differ; merging the two would change results
// slightly.
constexpr double kSlerpHalfPi = 1.5707963;
// Compared with 1 - cos and 1 + cos of the angle: 0.000001 corresponds to about 0.0014 radians
// from parallel or opposite.
constexpr double kSlerpEpsilon = 0.000001;
constexpr double kSmallestNormal = 2.2250738585072014e-308;

double AtanOfPositiveRatio(double a, double b) {
  // Dividing by the larger value keeps the quotient at 1 or below. For a = 3, b = 1 this is pi/2 -
  // atan(1/3), about 1.249, which equals atan(3). Both arguments must be positive.
  return a > b ? kHalfPi - std::atan(b / a) : std::atan(a / b);
}

}  // namespace

double SafeSqrt(double value) { return value > 0.0 ? std::sqrt(value) : 0.0; }

float SafeSqrtf(float value) { return value > 0.0f ? std::sqrt(value) : 0.0f; }

void SinCos(double angle, double pair[2]) {
  pair[0] = std::sin(angle);
  pair[1] = std::cos(angle);
}

double AtanOfRatio(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b) || a == 0.0) return 0.0;
  if (b == 0.0) return a > 0.0 ? kHalfPi : -kHalfPi;
  // Just the sign of the quotient survives, not the quadrant: (-1, -1) gives pi/4 like (1, 1),
  // unlike atan2.
  if ((a > 0.0) == (b > 0.0)) return AtanOfPositiveRatio(std::fabs(a), std::fabs(b));
  return -AtanOfPositiveRatio(std::fabs(a), std::fabs(b));
}

double Vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double Vec2Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

void Vec3Cross(const Vec3& a, const Vec3& b, Vec3& out) {
  const Vec3 r{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  out = r;
}

double Vec3Length(const Vec3& v) { return SafeSqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

double Vec2Length(const Vec2& v) { return SafeSqrt(v.x * v.x + v.y * v.y); }

double Vec3LengthXZ(const Vec3& v) { return SafeSqrt(v.x * v.x + v.z * v.z); }

double Vec3LengthYZ(const Vec3& v) { return SafeSqrt(v.y * v.y + v.z * v.z); }

double Vec3Normalize(Vec3& v) {
  const double len = Vec3Length(v);
  // A NaN component makes the length 0 through SafeSqrt, so such a vector also ends up as zero.
  if (len > 0.0) {
    v.x /= len;
    v.y /= len;
    v.z /= len;
  } else {
    v = Vec3{0.0, 0.0, 0.0};
  }
  return len;
}

double Vec2Normalize(Vec2& v) {
  const double len = Vec2Length(v);
  if (len > 0.0) {
    v.x /= len;
    v.y /= len;
  } else {
    v = Vec2{0.0, 0.0};
  }
  return len;
}

double Vec3NormalizeXZ(Vec3& v) {
  // The pair's y slot carries z, hence xz.y is written back to z below.
  Vec2 xz{v.x, v.z};
  const double len = Vec2Normalize(xz);
  v = Vec3{xz.x, 0.0, xz.y};
  return len;
}

double Vec3NormalizeYZ(Vec3& v) {
  Vec2 yz{v.y, v.z};
  const double len = Vec2Normalize(yz);
  v.y = yz.x;
  v.z = yz.y;
  return len;
}

void Vec3Renormalize(Vec3& v) {
  const double d = Vec3Dot(v, v);
  // Newton's iteration for 1 / sqrt(d), started from the guess 1. For d = 1.21 it gives 0.895,
  // then 0.9088 on the next line, against the exact 0.9091. At d = 3 the factor is 0 and the
  // vector collapses, so the input must be near unit length.
  double s = (3.0 - d) / 2.0;
  s = s * (3.0 - d * s * s) / 2.0;
  v *= s;
}

void TriangleNormal(const Vec3* vertices, uint16_t i0, uint16_t i1, uint16_t i2, Vec3& out) {
  // Both edges leave the middle vertex. For (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1);
  // swapping two indices flips it, and a triangle without area gives zero.
  const Vec3 e1 = vertices[i2] - vertices[i1];
  const Vec3 e2 = vertices[i0] - vertices[i1];
  Vec3Cross(e1, e2, out);
  Vec3Normalize(out);
}

double TriangleArea(const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 n;
  Vec3Cross(a - b, c - b, n);
  return Vec3Length(n) / 2.0;
}

void QuatMultiply(Quat& out, const Quat& a, const Quat& b) {
  // The local is needed: QuatRotateVector passes the same quaternion as output and left factor.
  const Quat r{
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
  };
  out = r;
}

double QuatNormalize(Quat& q) {
  const double len = SafeSqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (len > 0.0) {
    q.w /= len;
    q.x /= len;
    q.y /= len;
    q.z /= len;
  }
  return len;
}

void QuatRenormalize(Quat& q) {
  const double d = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  // The same iteration as in Vec3Renormalize with two more rounds, so d must again start near 1.
  double s = (3.0 - d) / 2.0;
  for (int i = 0; i < 3; ++i) s = s * (3.0 - d * s * s) / 2.0;
  q.w *= s;
  q.x *= s;
  q.y *= s;
  q.z *= s;
}

void QuatSlerp(Quat& out, const Quat& a, const Quat& b, double t) {
  const double c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  // Near c = -1 the sine of the angle vanishes and no single arc joins the ends, so that case is
  // split off.
  if (1.0 + c > kSlerpEpsilon) {
    double s0;
    double s1;
    // Close to parallel the division by sinOmega breaks down, and rounding can push c above 1,
    // where acos gives NaN; linear weights serve instead. Elsewhere, at c = 0 and t = 0.5, both
    // weights are sin(45 degrees) = 0.7071.
    if (1.0 - c > kSlerpEpsilon) {
      const double omega = std::acos(c);
      const double sinOmega = std::sin(omega);
      s0 = std::sin((1.0 - t) * omega) / sinOmega;
      s1 = std::sin(t * omega) / sinOmega;
    } else {
      s0 = 1.0 - t;
      s1 = t;
    }
    out = Quat{s0 * a.w + s1 * b.w, s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z};
    return;
  }
  // Nearly opposite: turn through a quaternion perpendicular to a.
  const Quat p{a.z, -a.y, a.x, -a.w};
  const double s0 = std::sin((1.0 - t) * kSlerpHalfPi);
  const double s1 = std::sin(t * kSlerpHalfPi);
  out = Quat{p.w, s0 * a.x + s1 * p.x, s0 * a.y + s1 * p.y, s0 * a.z + s1 * p.z};
}

// First column of the rotation matrix. A quarter turn about z, q = (0.7071, 0, 0, 0.7071), gives
// (0, 1, 0).
void QuatAxisX(Vec3& out, const Quat& q) {
  out =
      Vec3{1.0 - 2.0 * (q.y * q.y + q.z * q.z), 2.0 * (q.x * q.y + q.w * q.z), 2.0 * (q.x * q.z - q.w * q.y)};
}

void QuatAxisY(Vec3& out, const Quat& q) {
  out =
      Vec3{2.0 * (q.x * q.y - q.w * q.z), 1.0 - 2.0 * (q.x * q.x + q.z * q.z), 2.0 * (q.y * q.z + q.w * q.x)};
}

void QuatAxisZ(Vec3& out, const Quat& q) {
  out =
      Vec3{2.0 * (q.x * q.z + q.w * q.y), 2.0 * (q.y * q.z - q.w * q.x), 1.0 - 2.0 * (q.x * q.x + q.y * q.y)};
}

void QuatToAxes(const Quat& q, Vec3& X, Vec3& Y, Vec3& Z) {
  QuatAxisX(X, q);
  QuatAxisY(Y, q);
  QuatAxisZ(Z, q);
}

void QuatRotateVector(Vec3& v, const Quat& q) {
  const Quat p{0.0, v.x, v.y, v.z};
  // The conjugate is the inverse for a unit q alone; a q of length L would also scale v by L
  // squared.
  const Quat conj{q.w, -q.x, -q.y, -q.z};
  Quat t;
  QuatMultiply(t, q, p);
  QuatMultiply(t, t, conj);
  v = Vec3{t.x, t.y, t.z};
}

void QuatScaleAngle(Quat& out, Quat& q, double f) {
  Vec3 axis{q.x, q.y, q.z};
  Vec3Normalize(axis);
  if (q.w > 1.0)
    q.w = 1.0;
  else if (q.w < -1.0)
    q.w = -1.0;
  // acos(w) is half the turning angle. With w = 0 (a half turn) and f = 0.5, h is pi/2 and the
  // result has w = cos(pi/4) = 0.7071, a quarter turn.
  const double h = std::acos(q.w);
  if (std::fabs(h) <= kSmallestNormal) {
    out = q;
    return;
  }
  const double s = std::sin(f * h);
  out = Quat{std::cos(f * h), axis.x * s, axis.y * s, axis.z * s};
}

void QuatFromAxes(Quat& out, const Vec3& X, const Vec3& Y, const Vec3& Z) {
  const double m00 = X.x, m10 = X.y, m20 = X.z;
  const double m01 = Y.x, m11 = Y.y, m21 = Y.z;
  const double m02 = Z.x, m12 = Z.y, m22 = Z.z;
  Quat q;
  // For orthonormal axes this equals 4 w squared. When it is not positive, the largest diagonal
  // entry picks the component to take the root of, which keeps the divisor s away from 0. A half
  // turn about x (diagonal 1, -1, -1) has trace 0 and yields s = 2, x = 1.
  const double trace = 1.0 + m00 + m11 + m22;
  if (trace > 0.0) {
    const double s = std::sqrt(trace);
    const double r = 0.5 / s;
    q = Quat{s / 2.0, (m21 - m12) * r, (m02 - m20) * r, (m10 - m01) * r};
  } else if (m00 >= m11 && m00 >= m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22);
    const double r = 0.5 / s;
    q = Quat{(m21 - m12) * r, s / 2.0, (m01 + m10) * r, (m02 + m20) * r};
  } else if (m11 >= m00 && m11 >= m22) {
    const double s = std::sqrt(1.0 - m00 + m11 - m22);
    const double r = 0.5 / s;
    q = Quat{(m02 - m20) * r, (m01 + m10) * r, s / 2.0, (m12 + m21) * r};
  } else {
    const double s = std::sqrt(1.0 - m00 - m11 + m22);
    const double r = 0.5 / s;
    q = Quat{(m10 - m01) * r, (m02 + m20) * r, (m12 + m21) * r, s / 2.0};
  }
  // Takes off the small length error that axes not quite orthonormal leave behind.
  QuatRenormalize(q);
  out = q;
}
