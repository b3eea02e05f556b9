// Reading back what was drawn into a render-target texture.
#include <epoxy/gl.h>

#include "platform/gfx/gfxBaseTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxSurface.h"

// Attaches the surface's mip level, and for a cube its face, to a short-lived read framebuffer and
// reads the pixels out of that. Capacity counts pixels, not bytes: a 64 by 32 surface needs 2048.
GFXRESULT gfxDevice::GetRenderTargetData(gfxSurface* surface, uint32_t* pixels, uint32_t capacity) {
  if (!surface || surface->IsDepth() || !pixels) return GFXERR_INVALIDCALL;
  const uint32_t w = surface->Width(), h = surface->Height();
  if (capacity < w * h) return GFXERR_INVALIDCALL;
  MakeCurrent();
  gfxBaseTexture* t = surface->Texture();
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  const GLenum target = t->IsCube() ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + surface->Face() : GL_TEXTURE_2D;
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, t->GLName(),
                         (GLint)surface->Level());
  const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // Every pixel takes four bytes, so an alignment of 4 adds no padding between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, (GLsizei)w, (GLsizei)h, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  }
  // The binding goes back to 0 on failure too, and the temporary framebuffer is deleted either
  // way.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  return complete ? GFX_OK : GFXERR_INVALIDCALL;
}
