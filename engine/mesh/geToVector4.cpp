/*
 * Widens three components into static storage, so two results held together are the same vector.
 */
#include "engine/mesh/geToVector4.h"

geVector4* geToVector4(const Vector3& v) {
  static geVector4 shared;
  shared = {v.x, v.y, v.z, 0.0f};
  return &shared;
}
