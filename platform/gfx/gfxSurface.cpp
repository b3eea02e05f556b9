/*
 * Wraps a drawing target that is either a view of one texture level or a depth renderbuffer of its
 * own. Which kind it is follows from m_texture: set for a view, null for a depth surface. A view
 * holds a reference on its texture from construction to destruction, while a depth surface owns
 * its GL renderbuffer and deletes it.
 */
#include "platform/gfx/gfxSurface.h"

#include <epoxy/gl.h>

#include "platform/gfx/gfxBaseTexture.h"
#include "platform/gfx/gfxDevice.h"

// Size, format and pool are copied from the texture at construction. The texture must not be null.
gfxSurface::gfxSurface(gfxDevice* device, gfxBaseTexture* texture, uint32_t face, uint32_t level)
    : gfxResource(device, texture->GetPool()),
      m_texture(texture),
      m_face(face),
      m_level(level),
      m_width(texture->LevelWidth(level)),
      m_height(texture->LevelHeight(level)),
      m_format(texture->GetFormat()) {
  texture->AddRef();
}

gfxSurface::gfxSurface(gfxDevice* device, uint32_t width, uint32_t height, uint32_t format)
    : gfxResource(device, GFXPOOL_DEFAULT), m_width(width), m_height(height), m_format(format) {
  // GL calls act on the current context, so the device's own must be made current before the
  // renderbuffer is created.
  device->MakeCurrent();
  // Any format other than D16 and D32 gets 24-bit depth with 8-bit stencil.
  GLenum internal = GL_DEPTH24_STENCIL8;
  if (format == GFXFMT_D16) internal = GL_DEPTH_COMPONENT16;
  if (format == GFXFMT_D32) internal = GL_DEPTH_COMPONENT32;
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, internal, (GLsizei)width, (GLsizei)height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  m_renderbuffer = rb;
}

gfxSurface::~gfxSurface() {
  if (m_renderbuffer) {
    // The device is still valid here, because the base class drops its device reference only after
    // this destructor has run.
    m_device->MakeCurrent();
    GLuint rb = m_renderbuffer;
    glDeleteRenderbuffers(1, &rb);
  }
  if (m_texture) m_texture->Release();
}

GFXRESULT gfxSurface::GetDesc(gfxSurfaceDesc* desc) const {
  if (!desc) return GFXERR_INVALIDCALL;
  desc->Format = m_format;
  desc->Usage = m_texture ? m_texture->GetUsage() : GFXUSAGE_DEPTHSTENCIL;
  desc->Pool = m_pool;
  desc->Width = m_width;
  desc->Height = m_height;
  return GFX_OK;
}
