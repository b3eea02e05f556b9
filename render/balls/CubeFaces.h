#pragma once
// The six faces of a cube map (+x, -x, +y, -y, +z, -z): their directions and
// the left-handed views from the origin along them, as cube-map rendering and
// sampling agree on them.
#include "platform/gfx/gfxTypes.h"

void CubeFaceDirection(int face, float out[3]);
// The view from the origin along the face (up +y, or -z/+z for the y faces).
void CubeFaceView(int face, gfxMatrix* out);
// The same view with its eye moved to p.
void CubeFaceViewAt(int face, const float p[3], gfxMatrix* out);
