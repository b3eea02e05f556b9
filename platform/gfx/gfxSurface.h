#pragma once
// A surface the device can draw into: one level of one face of a render-target
// texture (colour), or a depth surface of its own. Surfaces of a texture keep
// the texture alive while they are held.
#include <cstdint>

#include "platform/gfx/gfxResource.h"

class gfxBaseTexture;

class gfxSurface : public gfxResource {
 public:
  GFXRESULT GetDesc(gfxSurfaceDesc* desc) const;
  uint32_t Width() const { return m_width; }
  uint32_t Height() const { return m_height; }
  bool IsDepth() const { return m_texture == nullptr; }

  // Used by the device only.
  gfxBaseTexture* Texture() const { return m_texture; }
  uint32_t Face() const { return m_face; }
  uint32_t Level() const { return m_level; }
  uint32_t GLRenderbuffer() const { return m_renderbuffer; }

 private:
  friend class gfxDevice;
  friend class gfxBaseTexture;
  friend class gfxCubeTexture;
  friend class gfxTexture;
  // A level of a texture face.
  gfxSurface(gfxDevice* device, gfxBaseTexture* texture, uint32_t face, uint32_t level);
  // A depth surface.
  gfxSurface(gfxDevice* device, uint32_t width, uint32_t height, uint32_t format);
  ~gfxSurface() override;

  gfxBaseTexture* m_texture = nullptr;
  uint32_t m_face = 0, m_level = 0;
  uint32_t m_width = 0, m_height = 0, m_format = 0;
  uint32_t m_renderbuffer = 0;
};
