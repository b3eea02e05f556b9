/*
 * Turns a face index from 0 to 5, unchecked, into a direction or look-at matrix; both read kDir,
 * so they agree.
 */
#include "render/balls/CubeFaces.h"

#include "platform/gfx/gfxMath.h"

namespace {
const float kDir[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// The y faces need a z up: an up vector parallel to the view gives no look-at basis.
const float kUp[6][3] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
}  // namespace

void CubeFaceDirection(int face, float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = kDir[face][i];
}

void CubeFaceView(int face, gfxMatrix* out) {
  const float origin[3] = {0, 0, 0};
  CubeFaceViewAt(face, origin, out);
}

void CubeFaceViewAt(int face, const float p[3], gfxMatrix* out) {
  const gfxVector3 eye{p[0], p[1], p[2]};
  const gfxVector3 at{p[0] + kDir[face][0], p[1] + kDir[face][1], p[2] + kDir[face][2]};
  const gfxVector3 up{kUp[face][0], kUp[face][1], kUp[face][2]};
  gfxMatrixLookAtLH(out, &eye, &at, &up);
}
