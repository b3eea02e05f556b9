#pragma once

// Single-precision quaternion stored scalar first (w, x, y, z).
struct QuatF {
  float w;
  float x;
  float y;
  float z;
};

inline bool operator==(const QuatF& a, const QuatF& b) {
  return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

// out = a b (Hamilton product). out may be a or b: the result is built
// in a temporary first.
void QuatMultiplyF(QuatF& out, const QuatF& a, const QuatF& b);

// Divides q by its length and returns the former length; a zero
// quaternion is left as it is and 0 is returned.
float QuatNormalizeF(QuatF& q);
