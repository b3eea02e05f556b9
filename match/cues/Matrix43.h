#pragma once
// A 4x3 transform of floats: three rotation rows, then the translation row.
// Points are row vectors: p' = p * R + t.

struct Matrix43 {
  float m[4][3];

  void SetIdentity();
  // Rows (c, s, 0), (-s, c, 0), (0, 0, 1); zero translation.
  void SetRotationZ(float angle);
  // this = this then a rotation about X, rows (1, 0, 0), (0, c, s), (0, -s, c).
  void RotateX(float angle);
  // this = this then a rotation about Y, rows (c, 0, -s), (0, 1, 0), (s, 0, c).
  void RotateY(float angle);
  // The inverse of a rotation plus translation.
  void InvertRigid();
  // p * M (with the translation) and d * R (without).
  void TransformPoint(const float in[3], float out[3]) const;
  void TransformVector(const float in[3], float out[3]) const;
  static Matrix43 Identity();
  static Matrix43 Translation(float x, float y, float z);
};

// a then b: out.R = a.R * b.R, out.t = a.t * b.R + b.t. out may be a or b.
void Matrix43Multiply(Matrix43* out, const Matrix43& a, const Matrix43& b);
// out.R = a.R * b.R; out's translation is left as it is.
void Matrix43MultiplyRotation(Matrix43* out, const Matrix43& a, const Matrix43& b);
// Sixteen floats with ones on the diagonal.
void Matrix44SetIdentity(float out[16]);
