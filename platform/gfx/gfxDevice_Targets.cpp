// Render targets and depth surfaces of the device: drawing goes into the back
// buffer unless a texture level or a depth surface of its own is set, which
// a second framebuffer then joins.
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gfx/gfxBaseTexture.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxSurface.h"
#include "platform/gfx/gfxTexture.h"

// Remembers the last origin given to GL and calls it only on a change. The clip origin must
// therefore be changed through here, or the remembered value goes stale. Depth stays in GL's range
// of -1 to 1 in both cases.
void gfxSetClipOrigin(gfxDeviceImpl* d, bool upperLeft) {
  if (d->clipUpperLeft == upperLeft) return;
  glClipControl(upperLeft ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  d->clipUpperLeft = upperLeft;
}

// Binds the framebuffer the next draw goes into, by one of three paths: the window itself, the
// back buffer's framebuffer when nothing else is set, or the second framebuffer (targetFbo) for a
// render target or depth surface. The attachments of that last one are rebuilt only while
// targetDirty is set, so whatever changes a target has to set that flag.
void gfxBindDrawTarget(gfxDeviceImpl* d) {
  const bool window = gfxDrawsToWindow(d);
  if (d->windowCapable) gfxSetClipOrigin(d, window);
  if (window) {
    // The window has a depth of its own; a depth surface set alone cannot join it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drawing into the window overwrites the front image that was held there, so it is marked as
    // lost.
    if (d->frontAt == gfxDeviceImpl::FRONT_WINDOW) d->frontAt = gfxDeviceImpl::FRONT_LOST;
    return;
  }
  if (!d->renderTarget && !d->depthSurface) {
    gfxEnsureBuffers(d);
    glBindFramebuffer(GL_FRAMEBUFFER, d->backFbo);
    return;
  }
  // Made on first use and kept; gfxDropTargets deletes it.
  if (!d->targetFbo) glGenFramebuffers(1, &d->targetFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, d->targetFbo);
  // Every draw may change the target's texels (a lock in between counts them anew).
  if (d->renderTarget) d->renderTarget->Texture()->MarkDrawn();
  // The back buffer's colour or depth joins a texture or a depth surface set alone.
  const bool ownDepth = d->renderTarget && !d->depthSurface && (d->samples > 0 || d->windowDraw);
  // The back buffer must exist before its parts are attached below. It lends its colour when there
  // is no render target, and its depth when a render target has neither a depth surface nor a
  // separate plain depth.
  if (!d->renderTarget || (!d->depthSurface && !ownDepth)) gfxEnsureBuffers(d);
  if (d->targetDirty) {
    if (gfxSurface* rt = d->renderTarget) {
      gfxBaseTexture* t = rt->Texture();
      const GLenum target = t->IsCube() ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + rt->Face() : GL_TEXTURE_2D;
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, t->GLName(), (GLint)rt->Level());
    } else if (d->msColor) {
      // With no render target the colour is the back buffer's: the multisampled renderbuffer if
      // there is one, else its texture.
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d->msColor);
    } else {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d->backColor, 0);
    }
    GLuint depth = d->depthSurface ? d->depthSurface->GLRenderbuffer() : d->backDepth;
    if (ownDepth) {
      // A texture has one sample: it cannot share the multisampled depth, nor
      // the window's. Its depth is kept apart from the back buffer's anyway,
      // so it need only cover the largest texture drawn so far (a few cube
      // faces, where the back buffer's size would take megabytes).
      const uint32_t w = std::max(d->plainDepthWidth, d->renderTarget->Width());
      // Width and height grow separately and never shrink here. With 256 by 64 kept, a 64 by 128
      // texture gives 256 by 128, and the storage is made again; a 100 by 100 texture after that
      // fits and changes nothing.
      const uint32_t h = std::max(d->plainDepthHeight, d->renderTarget->Height());
      if (!d->plainDepth || w != d->plainDepthWidth || h != d->plainDepthHeight) {
        if (!d->plainDepth) glGenRenderbuffers(1, &d->plainDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, d->plainDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, (GLsizei)w, (GLsizei)h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        d->plainDepthWidth = w;
        d->plainDepthHeight = h;
      }
      depth = d->plainDepth;
    }
    // Clears depth and stencil together first. Otherwise, going from a D24S8 surface to one with
    // depth only would leave the old stencil attached beside the new depth.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    gfxSurfaceDesc desc;
    // The back buffer's depth and the plain depth keep this value and are attached as depth with
    // stencil. Only a depth surface that reports another format takes the depth-only path.
    uint32_t fmt = GFXFMT_D24S8;
    if (d->depthSurface && d->depthSurface->GetDesc(&desc) == GFX_OK) fmt = desc.Format;
    if (fmt == GFXFMT_D24S8)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    else
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    d->targetDirty = false;
  }
}

// The size drawing is measured against: the render target's level if one is set, else the back
// buffer. A depth surface set alone does not change it.
void gfxTargetSize(const gfxDeviceImpl* d, uint32_t* w, uint32_t* h) {
  if (d->renderTarget) {
    *w = d->renderTarget->Width();
    *h = d->renderTarget->Height();
  } else {
    *w = d->bbWidth;
    *h = d->bbHeight;
  }
}

// Gives back the references the device holds and deletes the second framebuffer, which needs the
// GL context to be current. The dirty flag makes the next framebuffer get its attachments anew.
// The viewport is left as it was.
void gfxDropTargets(gfxDeviceImpl* d) {
  if (d->renderTarget) d->renderTarget->Release();
  if (d->depthSurface) d->depthSurface->Release();
  d->renderTarget = d->depthSurface = nullptr;
  if (d->targetFbo) glDeleteFramebuffers(1, &d->targetFbo);
  d->targetFbo = 0;
  d->targetDirty = true;
}

// Clears the output before checking the rest, so a refused size or format leaves the caller with
// null and not an old pointer.
GFXRESULT gfxDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                               gfxSurface** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || width > m_impl->caps.MaxTextureWidth ||
      height > m_impl->caps.MaxTextureHeight)
    return GFXERR_INVALIDCALL;
  if (format != GFXFMT_D16 && format != GFXFMT_D24S8 && format != GFXFMT_D24X8 && format != GFXFMT_D32)
    return GFXERR_INVALIDCALL;
  *out = new gfxSurface(this, width, height, format);
  return GFX_OK;
}

// Null goes back to drawing into the back buffer. A surface must be a colour surface whose texture
// was made with render-target usage.
GFXRESULT gfxDevice::SetRenderTarget(uint32_t index, gfxSurface* surface) {
  gfxDeviceImpl* d = m_impl;
  if (index != 0) return GFXERR_INVALIDCALL;
  if (surface && (surface->IsDepth() || !(surface->Texture()->GetUsage() & GFXUSAGE_RENDERTARGET)))
    return GFXERR_INVALIDCALL;
  // The new reference is taken before the old one is given up, so setting the surface that is
  // already set cannot destroy it in between.
  if (surface) surface->AddRef();
  if (d->renderTarget) d->renderTarget->Release();
  d->renderTarget = surface;
  d->targetDirty = true;
  uint32_t w, h;
  gfxTargetSize(d, &w, &h);
  // A new target always gets a viewport over its full size, so a viewport set before this call is
  // lost. The scissor rectangle is kept.
  d->viewport = gfxViewport{0, 0, w, h, 0.0f, 1.0f};
  return GFX_OK;
}

// Gives null, with success, while the back buffer is the target. Otherwise the caller receives a
// reference of its own and must release it.
GFXRESULT gfxDevice::GetRenderTarget(uint32_t index, gfxSurface** out) const {
  if (!out || index != 0) return GFXERR_INVALIDCALL;
  *out = m_impl->renderTarget;
  if (*out) (*out)->AddRef();
  return GFX_OK;
}

// Holds a reference in the same order as SetRenderTarget, but leaves the viewport alone. Null
// returns to the default depth.
GFXRESULT gfxDevice::SetDepthStencilSurface(gfxSurface* surface) {
  gfxDeviceImpl* d = m_impl;
  if (surface && !surface->IsDepth()) return GFXERR_INVALIDCALL;
  if (surface) surface->AddRef();
  if (d->depthSurface) d->depthSurface->Release();
  d->depthSurface = surface;
  d->targetDirty = true;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetDepthStencilSurface(gfxSurface** out) const {
  if (!out) return GFXERR_INVALIDCALL;
  *out = m_impl->depthSurface;
  if (*out) (*out)->AddRef();
  return GFX_OK;
}

// Each call makes a new surface object for the face and level, so two calls for the same level
// give different pointers.
GFXRESULT gfxCubeTexture::GetCubeMapSurface(uint32_t face, uint32_t level, gfxSurface** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (face >= 6 || level >= m_levels) return GFXERR_INVALIDCALL;
  *out = new gfxSurface(m_device, this, face, level);
  return GFX_OK;
}

// A plain texture has no faces, so face 0 is passed.
GFXRESULT gfxTexture::GetSurfaceLevel(uint32_t level, gfxSurface** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (level >= m_levels) return GFXERR_INVALIDCALL;
  *out = new gfxSurface(m_device, this, 0, level);
  return GFX_OK;
}

// Fills the smaller levels from the top one through GL. A texture with one level has nothing to
// fill, and compressed formats are left out; both return silently.
void gfxBaseTexture::GenerateMipSubLevels() {
  if (m_levels < 2 || gfxFormatIsCompressed(m_format)) return;
  MarkDrawn();
  m_device->MakeCurrent();
  const GLenum target = m_cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  // Works on the unit just past the texture stages, so the textures bound for drawing are not
  // disturbed.
  glActiveTexture(GL_TEXTURE0 + GFX_MAX_STAGES);
  glBindTexture(target, m_gl);
  glGenerateMipmap(target);
  glBindTexture(target, 0);
  glActiveTexture(GL_TEXTURE0);
}

// Copies colour between two surfaces of equal size, one texel to one, despite the name: differing
// sizes are refused. Both are attached to temporary framebuffers for a GL blit.
GFXRESULT gfxDevice::StretchRect(gfxSurface* source, gfxSurface* dest) {
  if (!source || !dest || source->IsDepth() || dest->IsDepth() || source == dest) return GFXERR_INVALIDCALL;
  const uint32_t w = source->Width(), h = source->Height();
  if (dest->Width() != w || dest->Height() != h) return GFXERR_INVALIDCALL;
  MakeCurrent();
  GLuint fbo[2] = {0, 0};
  glGenFramebuffers(2, fbo);
  auto attach = [](GLenum binding, GLuint name, gfxSurface* s) {
    glBindFramebuffer(binding, name);
    gfxBaseTexture* t = s->Texture();
    const GLenum target = t->IsCube() ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + s->Face() : GL_TEXTURE_2D;
    glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, target, t->GLName(), (GLint)s->Level());
    return glCheckFramebufferStatus(binding) == GL_FRAMEBUFFER_COMPLETE;
  };
  // If the source is incomplete the destination is not attached at all; both framebuffers are
  // still deleted below.
  const bool complete =
      attach(GL_READ_FRAMEBUFFER, fbo[0], source) && attach(GL_DRAW_FRAMEBUFFER, fbo[1], dest);
  if (complete) {
    // A blit is clipped by the scissor; the device's own state is put back.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, (GLint)w, (GLint)h, 0, 0, (GLint)w, (GLint)h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    dest->Texture()->MarkDrawn();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(2, fbo);
  // The next draw binds its own target again.
  m_impl->targetDirty = true;
  return complete ? GFX_OK : GFXERR_INVALIDCALL;
}
