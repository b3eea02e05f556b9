/*
 * Builds, compares and multiplies matrices element by element. Equality is exact, with no
 * tolerance, so a matrix holding a NaN is unequal even to itself.
 */
#include "engine/math/Matrix44.h"

Matrix44 Matrix44::Identity() {
  Matrix44 r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

bool operator==(const Matrix44& a, const Matrix44& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (a.m[r][c] != b.m[r][c]) return false;
  return true;
}

void MatrixMultiply(Matrix44& out, const Matrix44& a, const Matrix44& b) {
  Matrix44 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      // Row of a against column of b, which makes v x out equal (v x a) x b.
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][col];
      r.m[row][col] = sum;
    }
  }
  out = r;
}
