#pragma once

#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

// Shared math helpers in double precision: guarded roots, vectors and unit
// quaternions.

// 0 for arguments not above 0 (and for NaN), else the square root.
double SafeSqrt(double value);
float SafeSqrtf(float value);

// pair[0] = sin(angle), pair[1] = cos(angle).
void SinCos(double angle, double pair[2]);

// atan(a / b) in [-pi/2, pi/2], never dividing by zero: 0 when a or b is
// not finite or a is 0, +-pi/2 (sign of a) when b is 0.
double AtanOfRatio(double a, double b);

double Vec3Dot(const Vec3& a, const Vec3& b);
double Vec2Dot(const Vec2& a, const Vec2& b);
// out = a x b; out may be a or b.
void Vec3Cross(const Vec3& a, const Vec3& b, Vec3& out);
double Vec3Length(const Vec3& v);
double Vec2Length(const Vec2& v);
double Vec3LengthXZ(const Vec3& v);
double Vec3LengthYZ(const Vec3& v);
// Normalise in place and return the former length; a zero vector becomes
// exactly zero and 0 is returned.
double Vec3Normalize(Vec3& v);
double Vec2Normalize(Vec2& v);
// y becomes 0 and (x, z) is normalised; returns the former (x, z) length.
double Vec3NormalizeXZ(Vec3& v);
// (y, z) is normalised, x left; returns the former (y, z) length.
double Vec3NormalizeYZ(Vec3& v);
// One Newton step back to unit length, for a vector already close to it.
void Vec3Renormalize(Vec3& v);

// out = normalised (v[i2] - v[i1]) x (v[i0] - v[i1]).
void TriangleNormal(const Vec3* vertices, uint16_t i0, uint16_t i1, uint16_t i2, Vec3& out);
// Half the length of (a - b) x (c - b).
double TriangleArea(const Vec3& a, const Vec3& b, const Vec3& c);

// out = a b (Hamilton product); out may be a or b.
void QuatMultiply(Quat& out, const Quat& a, const Quat& b);
// Divides q by its length and returns the former length. A zero quaternion
// has no direction: it is left as it is and 0 is returned.
double QuatNormalize(Quat& q);
// Three Newton steps back to unit length, for a quaternion close to it.
void QuatRenormalize(Quat& q);
// Spherical interpolation from a (t = 0) to b (t = 1), the arc as given.
void QuatSlerp(Quat& out, const Quat& a, const Quat& b, double t);
// The images of the unit x, y and z axes under the rotation q.
void QuatToAxes(const Quat& q, Vec3& X, Vec3& Y, Vec3& Z);
void QuatAxisX(Vec3& out, const Quat& q);
void QuatAxisY(Vec3& out, const Quat& q);
void QuatAxisZ(Vec3& out, const Quat& q);
// v becomes the vector part of q (0, v) q*.
void QuatRotateVector(Vec3& v, const Quat& q);
// The rotation about q's axis by f times q's angle. q.w is clamped to
// [-1, 1] in q itself first.
void QuatScaleAngle(Quat& out, Quat& q, double f);
// The unit quaternion of the rotation whose axes (matrix columns) are X, Y, Z.
void QuatFromAxes(Quat& out, const Vec3& X, const Vec3& Y, const Vec3& Z);
