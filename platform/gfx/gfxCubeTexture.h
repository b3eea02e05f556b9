#pragma once
// A cube texture: six square faces with their mip chains.
#include "platform/gfx/gfxBaseTexture.h"

class gfxSurface;

class gfxCubeTexture : public gfxBaseTexture {
 public:
  GFXRESULT LockRect(uint32_t face, uint32_t level, gfxLockedRect* out, const gfxRect* rect, uint32_t flags);
  GFXRESULT UnlockRect(uint32_t face, uint32_t level);
  // The surface of one face level of a render-target cube texture (a new reference).
  GFXRESULT GetCubeMapSurface(uint32_t face, uint32_t level, gfxSurface** out);

 private:
  friend class gfxDevice;
  gfxCubeTexture(gfxDevice* device, uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                 uint32_t pool);
};
