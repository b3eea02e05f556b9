#pragma once

// 4 x 4 float matrix stored by rows, used with row vectors: a point
// transforms as v x M, so the translation is the last row.
struct Matrix44 {
  float m[4][4];

  static Matrix44 Identity();
};

bool operator==(const Matrix44& a, const Matrix44& b);

// out = a x b (a applied first to a row vector). out may alias a or b:
// the product is built in a temporary first.
void MatrixMultiply(Matrix44& out, const Matrix44& a, const Matrix44& b);
