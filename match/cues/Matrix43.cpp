/*
 * Builds, combines, inverts and applies transforms on row vectors, so in a product the left factor
 * acts first. RotateX and RotateY build a plain rotation and hand it to Matrix43Multiply with the
 * object as both input and output, which works because the products are gathered in locals before
 * they are stored. TransformPoint builds on TransformVector in the same way and then adds the
 * translation row.
 */
#include "match/cues/Matrix43.h"

#include <cmath>
#include <cstring>

void Matrix43::SetIdentity() {
  std::memset(m, 0, sizeof(m));
  m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

Matrix43 Matrix43::Identity() {
  Matrix43 r;
  r.SetIdentity();
  return r;
}

Matrix43 Matrix43::Translation(float x, float y, float z) {
  Matrix43 r = Identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

void Matrix43::SetRotationZ(float angle) {
  SetIdentity();
  const float c = std::cos(angle), s = std::sin(angle);
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
}

void Matrix43::RotateX(float angle) {
  Matrix43 r = Identity();
  const float c = std::cos(angle), s = std::sin(angle);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  Matrix43Multiply(this, *this, r);
}

void Matrix43::RotateY(float angle) {
  Matrix43 r = Identity();
  const float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  Matrix43Multiply(this, *this, r);
}

// From p' = p * R + t follows p = (p' - t) * transpose(R), which holds only while the rows of R
// are orthonormal. A quarter turn about Z with translation (1, 0, 0) gives the inverse translation
// (0, 1, 0).
void Matrix43::InvertRigid() {
  Matrix43 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  for (int j = 0; j < 3; ++j) r.m[3][j] = -(m[3][0] * r.m[0][j] + m[3][1] * r.m[1][j] + m[3][2] * r.m[2][j]);
  *this = r;
}

void Matrix43::TransformVector(const float in[3], float out[3]) const {
  float r[3];
  for (int j = 0; j < 3; ++j) r[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j];
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

void Matrix43::TransformPoint(const float in[3], float out[3]) const {
  TransformVector(in, out);
  for (int j = 0; j < 3; ++j) out[j] += m[3][j];
}

void Matrix43MultiplyRotation(Matrix43* out, const Matrix43& a, const Matrix43& b) {
  float r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  std::memcpy(out->m, r, sizeof(r));
}

void Matrix43Multiply(Matrix43* out, const Matrix43& a, const Matrix43& b) {
  // The translation is computed first because out may be b, whose rotation rows the next call
  // overwrites.
  float t[3];
  for (int j = 0; j < 3; ++j)
    t[j] = a.m[3][0] * b.m[0][j] + a.m[3][1] * b.m[1][j] + a.m[3][2] * b.m[2][j] + b.m[3][j];
  Matrix43MultiplyRotation(out, a, b);
  out->m[3][0] = t[0];
  out->m[3][1] = t[1];
  out->m[3][2] = t[2];
}

void Matrix44SetIdentity(float out[16]) {
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = out[5] = out[10] = out[15] = 1.0f;
}
