#pragma once
// Small matrix helpers of the scene meshes (row-major, row vectors: the
// translation is the last row).
#include "engine/mesh/geMesh.h"
#include "platform/gfx/gfxTypes.h"

namespace scenemath {

inline gfxMatrix Identity() {
  gfxMatrix m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

inline gfxMatrix Mul(const gfxMatrix& a, const gfxMatrix& b) {
  gfxMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

inline gfxMatrix Transpose(const gfxMatrix& a) {
  gfxMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
  return r;
}

// Inverse of a matrix whose upper 3 x 3 is a rotation (a view or camera frame).
inline gfxMatrix InverseRigid(const gfxMatrix& a) {
  gfxMatrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[j][i];
  for (int j = 0; j < 3; ++j)
    r.m[3][j] = -(a.m[3][0] * r.m[0][j] + a.m[3][1] * r.m[1][j] + a.m[3][2] * r.m[2][j]);
  r.m[3][3] = 1.0f;
  return r;
}

// The eye of a view matrix: the translation of its inverse.
inline gfxVector4 EyeOf(const gfxMatrix& view) {
  const gfxMatrix inv = InverseRigid(view);
  return {inv.m[3][0], inv.m[3][1], inv.m[3][2], 1.0f};
}

// The world of a submesh as the engine mesh draws it: the submesh matrix, then
// the mesh's placement when it uses one.
inline gfxMatrix SubmeshWorld(const geMesh& mesh, const geSubmesh& sm) {
  gfxMatrix a{}, b{};
  geMatrix43To44(a.m, sm.matrix);
  if (!mesh.m_useMeshTransform) return a;
  geMatrix43To44(b.m, mesh.m_transform);
  return Mul(a, b);
}

}  // namespace scenemath
