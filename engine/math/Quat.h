#pragma once

// Double-precision quaternion stored scalar first; rotations are unit quaternions.
// Quat{} is all zero; Quat{1, 0, 0, 0} is the identity rotation.
struct Quat {
  double w;
  double x;
  double y;
  double z;
};

inline bool operator==(const Quat& a, const Quat& b) {
  return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}
