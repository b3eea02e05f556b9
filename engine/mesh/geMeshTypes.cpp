/*
 * Holds per-type vertex tables, conversions between 4x3 and 4x4 matrices, and the geometry behind
 * bounds and ray tests. Vectors are rows multiplied from the left, so row 3 is the translation in
 * both matrix forms. The table lookups answer 0 or false for a type outside 0 to 9, which lets
 * callers pass an unchecked type.
 */
#include "engine/mesh/geMeshTypes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kStride[10] = {32, 24, 36, 40, 28, 36, 48, 56, 64, 24};
// Type 3 carries a normal and two coordinate sets: position, normal, two sets (40 bytes).
constexpr int kFormat[10] = {0x112, 0x142, 0x152, 0x212, 0x202, 0x302, 0x312, 0, 0, 0x012};
constexpr bool kLit[10] = {true, false, false, false, false, false, false, true, true, true};

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Transform(const Vector3& p, const geMatrix43& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

}  // namespace

geMatrix43 geMatrix43::Identity() {
  geMatrix43 r{};
  r.m[0][0] = r.m[1][1] = r.m[2][2] = 1.0f;
  return r;
}

int geMeshVertexStride(int vertexType) {
  return vertexType >= 0 && vertexType <= 9 ? kStride[vertexType] : 0;
}

int geMeshVertexFormat(int vertexType) {
  return vertexType >= 0 && vertexType <= 9 ? kFormat[vertexType] : 0;
}

bool geMeshVertexTypeLit(int vertexType) { return vertexType >= 0 && vertexType <= 9 && kLit[vertexType]; }

void geMatrix43To44(float out[4][4], const geMatrix43& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) out[r][c] = m.m[r][c];
    // The fourth column is 0, 0, 0, 1, so a point with w = 1 keeps w = 1. geMatrix44To43 drops
    // this column, so a projection would not survive the trip.
    out[r][3] = r == 3 ? 1.0f : 0.0f;
  }
}

void geMatrix44To43(geMatrix43& out, const float m[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) out.m[r][c] = m[r][c];
}

void geMatrixCopy(float out[16], const float in[16]) { std::memmove(out, in, 16 * sizeof(float)); }

void geTransformBounds(geMeshBounds& b, const geMatrix43& m) {
  const Vector3 p = Transform(b.minimum, m), q = Transform(b.maximum, m);
  // The corners are sorted again because a negative scale swaps them: x from 1 to 3 scaled by -1
  // gives p.x = -1 and q.x = -3, stored as -3 to -1.
  b.minimum = {std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)};
  b.maximum = {std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)};
  b.centre = (b.minimum + b.maximum) * 0.5f;
  b.radius = std::max((b.maximum - b.centre).Length(), (b.minimum - b.centre).Length());
}

// Möller-Trumbore test: u weighs b and v weighs c, with a as the base corner. Mind the argument
// order. t counts in lengths of direction and is negative for a triangle behind the origin.
bool geRayTriangle(const Vector3& c, const Vector3& b, const Vector3& direction, const Vector3& origin,
                   const Vector3& a, float* t, float* u, float* v) {
  const Vector3 e1 = b - a, e2 = c - a;
  const Vector3 p = Cross(direction, e2);
  float det = Vec3fDot(e1, p);
  Vector3 s;
  // Turning both s and det around for a back face leaves the quotients unchanged, so one set of
  // range checks serves both sides.
  if (det > 0) {
    s = origin - a;
  } else {
    s = a - origin;
    det = -det;
  }
  // A tiny det means a ray nearly parallel to the plane or a degenerate triangle; leaving here
  // keeps the divisions below away from zero.
  if (det < 0.0001f) return false;
  float uu = Vec3fDot(s, p);
  if (uu < 0 || uu > det) return false;
  const Vector3 q = Cross(s, e1);
  float vv = Vec3fDot(direction, q);
  if (vv < 0 || uu + vv > det) return false;
  if (t) *t = Vec3fDot(e2, q) / det;
  if (u) *u = uu / det;
  if (v) *v = vv / det;
  return true;
}
