#pragma once
// A 2-D texture with its mip chain. Every level can be locked; the locked
// bits are the level in the texture's own format, top row first.
#include "platform/gfx/gfxBaseTexture.h"

class gfxSurface;

class gfxTexture : public gfxBaseTexture {
 public:
  GFXRESULT LockRect(uint32_t level, gfxLockedRect* out, const gfxRect* rect, uint32_t flags);
  GFXRESULT UnlockRect(uint32_t level);
  // The surface of one level of a render-target texture (a new reference).
  GFXRESULT GetSurfaceLevel(uint32_t level, gfxSurface** out);

 private:
  friend class gfxDevice;
  gfxTexture(gfxDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
             uint32_t format, uint32_t pool);
};
