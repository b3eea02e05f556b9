/*
 * Presents the base class's per-face level locking as a plain 2-D texture by passing face 0 each
 * time, so the results and rules of a lock are those of gfxBaseTexture.
 */
#include "platform/gfx/gfxTexture.h"

gfxTexture::gfxTexture(gfxDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                       uint32_t format, uint32_t pool)
    : gfxBaseTexture(device, false, width, height, levels, usage, format, pool) {}

GFXRESULT gfxTexture::LockRect(uint32_t level, gfxLockedRect* out, const gfxRect* rect, uint32_t flags) {
  return LockLevel(0, level, out, rect, flags);
}

GFXRESULT gfxTexture::UnlockRect(uint32_t level) { return UnlockLevel(0, level); }
