#include "app/RenderHelpers.h"

#include <cmath>
#include <cstdint>

namespace {
void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
void Normalize(float v[3]) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 0)
    for (int i = 0; i < 3; ++i) v[i] /= l;
}
float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

void Matrix43To44(const Matrix43& f, Matrix44* out) {
  const float* rows[4] = {f.m[0], f.m[1], f.m[2], f.m[3]};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) out->m[r][c] = rows[r][c];
    out->m[r][3] = r == 3 ? 1.0f : 0.0f;
  }
}

void FrameToViewMatrix(const Matrix43& f, Matrix44* out) {
  Matrix43To44(f, out);
  for (int c = 0; c < 3; ++c) out->m[2][c] = -out->m[2][c];
}

void Matrix44To43(const Matrix44& m, Matrix43* out) {
  float* rows[4] = {out->m[0], out->m[1], out->m[2], out->m[3]};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = m.m[r][c];
}

void InvertFrame(Matrix43* f) {
  float a[3][3] = {{f->m[0][0], f->m[0][1], f->m[0][2]},
                   {f->m[1][0], f->m[1][1], f->m[1][2]},
                   {f->m[2][0], f->m[2][1], f->m[2][2]}};
  const float p[3] = {f->m[3][0], f->m[3][1], f->m[3][2]};
  float* rows[3] = {f->m[0], f->m[1], f->m[2]};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = a[c][r];
  // position' = -(p x A^T) with row vectors: component c is -sum_r p[r] * A^T[r][c].
  for (int c = 0; c < 3; ++c) f->m[3][c] = -(p[0] * rows[0][c] + p[1] * rows[1][c] + p[2] * rows[2][c]);
}

void CubeFaceDirection(float out[3], int face) {
  static const float d[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const int i = face < 0 || face > 5 ? 0 : face;
  for (int k = 0; k < 3; ++k) out[k] = d[i][k];
}

void CubeFaceUp(float out[3], int face) {
  static const float u[6][3] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
  const int i = face < 0 || face > 5 ? 0 : face;
  for (int k = 0; k < 3; ++k) out[k] = u[i][k];
}

void CubeFaceLookAt(Matrix44* out, int face) {
  float z[3], up[3], x[3], y[3];
  CubeFaceDirection(z, face);
  CubeFaceUp(up, face);
  Cross(up, z, x);
  Normalize(x);
  Cross(z, x, y);
  for (int r = 0; r < 3; ++r) {
    out->m[r][0] = x[r];
    out->m[r][1] = y[r];
    out->m[r][2] = z[r];
    out->m[r][3] = 0;
  }
  out->m[3][0] = out->m[3][1] = out->m[3][2] = 0;  // the eye is the origin
  out->m[3][3] = 1;
}

Matrix43* MakeCubeFaceFrame(Matrix43* out, int face) {
  CubeFaceDirection(out->m[2], face);
  CubeFaceUp(out->m[1], face);
  Cross(out->m[1], out->m[2], out->m[0]);
  Cross(out->m[2], out->m[0], out->m[1]);
  Normalize(out->m[0]);
  Normalize(out->m[1]);
  out->m[3][0] = out->m[3][1] = out->m[3][2] = 0;
  (void)Dot;
  InvertFrame(out);
  return out;
}

void ColorToVector(uint32_t rgb, float out[4]) {
  out[0] = ((rgb >> 16) & 255) / 255.0f;
  out[1] = ((rgb >> 8) & 255) / 255.0f;
  out[2] = (rgb & 255) / 255.0f;
  out[3] = 1.0f;
}
