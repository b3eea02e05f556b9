/*
 * Forwards the public lock calls to the shared texture base, which it sets up as a cube with equal
 * width and height.
 */
#include "platform/gfx/gfxCubeTexture.h"

gfxCubeTexture::gfxCubeTexture(gfxDevice* device, uint32_t edge, uint32_t levels, uint32_t usage,
                               uint32_t format, uint32_t pool)
    : gfxBaseTexture(device, true, edge, edge, levels, usage, format, pool) {}

// Refuses a face above 5 through LockLevel; success must be paired with UnlockRect on the same
// face and level.
GFXRESULT gfxCubeTexture::LockRect(uint32_t face, uint32_t level, gfxLockedRect* out, const gfxRect* rect,
                                   uint32_t flags) {
  return LockLevel(face, level, out, rect, flags);
}

GFXRESULT gfxCubeTexture::UnlockRect(uint32_t face, uint32_t level) { return UnlockLevel(face, level); }
