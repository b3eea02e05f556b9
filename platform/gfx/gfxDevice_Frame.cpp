// gfxDevice: the back and front buffers, scenes, clearing, presenting
// through the gamma ramp, and reading the pixels back.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"

namespace {

// Moves each finished frame from where it was drawn to the screen and keeps it readable. Drawing
// goes either into backFbo, top row first, or straight into the window, bottom row first, as
// windowDraw says; Present shows the result and notes in frontAt where it can still be read.
// Storage may be left pending, so code that reads or fills the back or front copy calls
// gfxEnsureBuffers first. Present calls gfxChooseDrawTarget once partialPresent is up to date,
// since the choice depends on it. The shaders below run only for a gamma ramp that is not linear.
const char* kPresentVS = R"(#version 330 core
out vec2 vTex;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vTex = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The front copy has its first row at the top of the screen: flip it onto the window.
const char* kPresentFS = R"(#version 330 core
in vec2 vTex;
uniform sampler2D uFront;
uniform sampler2D uGamma;
out vec4 rh_FragColor;
void main() {
  vec4 c = texture(uFront, vec2(vTex.x, 1.0 - vTex.y));
  vec3 i = (floor(c.rgb * 255.0 + 0.5) + 0.5) / 256.0;
  rh_FragColor = vec4(texture(uGamma, vec2(i.r, 0.5)).r, texture(uGamma, vec2(i.g, 0.5)).g,
                      texture(uGamma, vec2(i.b, 0.5)).b, 1.0);
}
)";

}  // namespace

// Names are zeroed after deletion, so a second call does nothing. The size in bbWidth and bbHeight
// is kept.
void gfxDeleteBuffers(gfxDeviceImpl* d) {
  if (d->backFbo) glDeleteFramebuffers(1, &d->backFbo);
  if (d->frontFbo) glDeleteFramebuffers(1, &d->frontFbo);
  if (d->resolveFbo) glDeleteFramebuffers(1, &d->resolveFbo);
  if (d->backColor) glDeleteTextures(1, &d->backColor);
  if (d->frontColor) glDeleteTextures(1, &d->frontColor);
  if (d->backDepth) glDeleteRenderbuffers(1, &d->backDepth);
  if (d->msColor) glDeleteRenderbuffers(1, &d->msColor);
  if (d->plainDepth) glDeleteRenderbuffers(1, &d->plainDepth);
  d->backFbo = d->frontFbo = d->resolveFbo = d->backColor = d->frontColor = 0;
  d->backDepth = d->msColor = d->plainDepth = 0;
  d->plainDepthWidth = d->plainDepthHeight = 0;
  d->samples = 0;
  d->buffersPending = false;
}

bool gfxMakeBuffers(gfxDeviceImpl* d, uint32_t w, uint32_t h, uint32_t samples) {
  gfxDeleteBuffers(d);
  if (samples == 0 && d->windowCapable) {
    // Drawn straight into the window (see gfxChooseDrawTarget), the back and
    // front copies and their depth are never touched: several megabytes of
    // storage are made only when a frame first needs them.
    d->bbWidth = w;
    // Success is reported before GL has been asked for any storage; a refusal then shows up only
    // in gfxEnsureBuffers, as a message on stderr. The samples field is already 0 from
    // gfxDeleteBuffers.
    d->bbHeight = h;
    d->buffersPending = true;
    return true;
  }
  return gfxAllocateBuffers(d, w, h, samples);
}

void gfxEnsureBuffers(gfxDeviceImpl* d) {
  if (!d->buffersPending) return;
  // Stays cleared even if the allocation fails, so later calls return at once instead of trying
  // again.
  d->buffersPending = false;
  // Made in the middle of a frame: the clears below see no scissor or mask,
  // and the frame's state is as it was after them.
  GLint framebuffer = 0, texture = 0, renderbuffer = 0, stencilMask = 0;
  GLboolean colourMask[4], depthMask = GL_TRUE;
  GLfloat clearColour[4];
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // Pending buffers are always single-sampled, because gfxMakeBuffers defers only when samples is
  // 0.
  if (!gfxAllocateBuffers(d, d->bbWidth, d->bbHeight, 0))
    std::fprintf(stderr, "gfxDevice: a back buffer of %u x %u was refused\n", d->bbWidth, d->bbHeight);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
  glDepthMask(depthMask);
  glStencilMask((GLuint)stencilMask);
  glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
  glBindRenderbuffer(GL_RENDERBUFFER, (GLuint)renderbuffer);
  // The saved name is the draw binding, and this sets both the draw and the read binding to it.
  glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
  // The target's framebuffer names the back buffer's colour and depth anew.
  d->targetDirty = true;
}

bool gfxAllocateBuffers(gfxDeviceImpl* d, uint32_t w, uint32_t h, uint32_t samples) {
  // Leaves the new framebuffer bound, which the completeness checks and the depth attachment below
  // count on. The nearest filter and a top level of 0 make the texture complete without mipmaps.
  auto colour = [&](GLuint* tex, GLuint* fbo) {
    glGenTextures(1, tex);
    glBindTexture(GL_TEXTURE_2D, *tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, (GLsizei)w, (GLsizei)h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
  };
  colour(&d->frontColor, &d->frontFbo);
  bool ok = true;
  if (samples > 0) {
    colour(&d->backColor, &d->resolveFbo);
    // The resolve framebuffer has to be checked now, while it is still bound; the later check sees
    // only backFbo.
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenRenderbuffers(1, &d->msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, d->msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, (GLsizei)samples, GL_RGBA8, (GLsizei)w, (GLsizei)h);
    glGenFramebuffers(1, &d->backFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, d->backFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d->msColor);
  } else {
    colour(&d->backColor, &d->backFbo);
  }
  glGenRenderbuffers(1, &d->backDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, d->backDepth);
  // With samples at 0 this gives ordinary single-sampled storage, so one call serves both cases.
  // The count must match msColor's, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, (GLsizei)samples, GL_DEPTH24_STENCIL8, (GLsizei)w,
                                   (GLsizei)h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->backDepth);
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (samples == 0) {
    // Single-sampled, the back and front buffers trade places at each present
    // (see Present): both hold the depth the back buffer draws with.
    glBindFramebuffer(GL_FRAMEBUFFER, d->frontFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->backDepth);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  d->bbWidth = w;
  d->bbHeight = h;
  d->samples = samples;
  glBindFramebuffer(GL_FRAMEBUFFER, d->frontFbo);
  // The clears need the scissor test off and the write masks open, which gfxEnsureBuffers sees to
  // for an allocation in mid-frame. Afterwards the clear colour is opaque black and backFbo is
  // bound.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (d->resolveFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, d->resolveFbo);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, d->backFbo);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  return ok;
}

// Changes GL state when there are samples: the scissor test ends up off, the colour mask open and
// framebuffer 0 bound. Without samples backFbo is itself the finished picture and is returned as
// it is.
GLuint gfxResolveBack(gfxDeviceImpl* d) {
  gfxEnsureBuffers(d);
  if (!d->resolveFbo) return d->backFbo;
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d->backFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->resolveFbo);
  // The scissor test would clip this blit, hence its disabling above. Both rectangles are equal
  // because GL resolves samples only between areas of the same size.
  glBlitFramebuffer(0, 0, (GLint)d->bbWidth, (GLint)d->bbHeight, 0, 0, (GLint)d->bbWidth, (GLint)d->bbHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return d->resolveFbo;
}

bool gfxProbeWindowDrawing(gfxDeviceImpl* d) {
  const char* offscreen = std::getenv("RH_GFX_OFFSCREEN");
  // Unset, empty or 0 goes on to the probe; any other value keeps drawing out of the window.
  if (offscreen && *offscreen && std::strcmp(offscreen, "0") != 0) return false;
  // Clip control is core from GL 4.5, which epoxy reports as 45; older contexts need the
  // extension.
  if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control")) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depth = 0, stencil = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                        &depth);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                        &stencil);
  // The limits match the GL_DEPTH24_STENCIL8 of the offscreen buffer, so depth and stencil tests
  // have at least the same bits in either place.
  if (glGetError() != GL_NO_ERROR || depth < 24 || stencil < 8) return false;
  // Two near-black frames, each read back after its swap: a window whose
  // swaps trade buffers shows the other one (or nothing) there.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(d->sdlWindow, &w, &h);
  if (w <= 0 || h <= 0) return false;
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  bool kept = true;
  // Two different levels are needed: if the swap traded two buffers, the second read could find
  // the first frame's 1 where 2 is expected. One differing read is enough to turn window drawing
  // down.
  for (uint32_t level : {1u, 2u}) {
    glClearColor(level / 255.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(d->sdlWindow);
    uint8_t px[4] = {};
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    kept = kept && px[0] == level && px[1] == 0 && px[2] == 0;
  }
  // Wipes the test colour from the back buffer and leaves the clear colour black.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return kept && glGetError() == GL_NO_ERROR;
}

void gfxChooseDrawTarget(gfxDeviceImpl* d) {
  int w = 0, h = 0;
  if (d->windowCapable) SDL_GL_GetDrawableSize(d->sdlWindow, &w, &h);
  // Every condition must hold for drawing into the window. The size is asked anew on each call, so
  // a resized window turns the mode off, and regaining the back buffer's size can turn it on
  // again.
  const bool window = d->windowCapable && d->samples == 0 && d->rampLinear && !d->partialPresent &&
                      w == (int)d->bbWidth && h == (int)d->bbHeight;
  if (window == d->windowDraw) return;
  d->windowDraw = window;
  // Set only when the mode really changes, so that the next bind of the draw target picks the
  // other framebuffer.
  d->targetDirty = true;
}

void gfxLinearRamp(gfxGammaRamp* r) {
  // Multiplying by 257 repeats the byte in both halves of the 16-bit value: 0 stays 0, 128 becomes
  // 32896 and 255 becomes 65535, the full range.
  for (int i = 0; i < 256; ++i) r->red[i] = r->green[i] = r->blue[i] = (uint16_t)(i * 257);
}

bool gfxIsLinearRamp(const gfxGammaRamp& r) {
  // The match must be exact: one entry off by 1 in one channel already sends Present through the
  // ramp's pass.
  for (int i = 0; i < 256; ++i)
    if (r.red[i] != i * 257 || r.green[i] != i * 257 || r.blue[i] != i * 257) return false;
  return true;
}

GLuint gfxLinkPresentProgram(std::string* errors) {
  return gfxLinkProgram(kPresentVS, kPresentFS, errors, "present");
}

// Scenes do not nest: a second BeginScene before EndScene is refused, as is an EndScene without an
// open scene. Only the flag changes, no GL state.
GFXRESULT gfxDevice::BeginScene() {
  if (m_impl->inScene) return GFXERR_INVALIDCALL;
  m_impl->inScene = true;
  return GFX_OK;
}

GFXRESULT gfxDevice::EndScene() {
  if (!m_impl->inScene) return GFXERR_INVALIDCALL;
  m_impl->inScene = false;
  return GFX_OK;
}

GFXRESULT gfxDevice::Clear(uint32_t count, const gfxRect* rects, uint32_t flags, uint32_t color, float z,
                           uint32_t stencil) {
  gfxDeviceImpl* d = m_impl;
  if (flags == 0 || (count && !rects)) return GFXERR_INVALIDCALL;
  MakeCurrent();
  gfxBindDrawTarget(d);
  // GL's clears obey the write masks, so masks left by the last draw would keep channels, depth or
  // stencil bits from being cleared.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // The colour is 0xAARRGGBB: 0x80FF0000 clears to red 1, green 0, blue 0 and alpha 128 / 255.
  glClearColor(((color >> 16) & 255) / 255.0f, ((color >> 8) & 255) / 255.0f, (color & 255) / 255.0f,
               ((color >> 24) & 255) / 255.0f);
  glClearDepth(z);
  glClearStencil((GLint)stencil);
  GLbitfield mask = ((flags & GFXCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0) |
                    ((flags & GFXCLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0) |
                    ((flags & GFXCLEAR_STENCIL) ? GL_STENCIL_BUFFER_BIT : 0);
  // The clear covers the viewport, and the scissor rectangle when its test is on.
  gfxRect area{(int32_t)d->viewport.X, (int32_t)d->viewport.Y, (int32_t)(d->viewport.X + d->viewport.Width),
               (int32_t)(d->viewport.Y + d->viewport.Height)};
  if (d->rs[GFXRS_SCISSORTESTENABLE]) {
    area.left = std::max(area.left, d->scissor.left);
    area.top = std::max(area.top, d->scissor.top);
    area.right = std::min(area.right, d->scissor.right);
    area.bottom = std::min(area.bottom, d->scissor.bottom);
  }
  // Clears ignore the GL viewport, so the scissor test is what confines them, even when the
  // caller's own scissor state is off.
  glEnable(GL_SCISSOR_TEST);
  auto clearRect = [&](const gfxRect& r) {
    gfxRect c{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
              std::min(r.bottom, area.bottom)};
    // A rectangle wholly outside the area is skipped; its negative width or height would be a GL
    // error and leave the previous scissor box in force for the clear.
    if (c.right <= c.left || c.bottom <= c.top) return;
    // In a window 480 rows high, rows 10 to 110 from the top start at GL row 370; in a texture
    // they start at row 10.
    glScissor(c.left, gfxTargetRow(d, c.top, c.bottom), c.right - c.left, c.bottom - c.top);
    glClear(mask);
  };
  if (count == 0)
    clearRect(area);
  else
    for (uint32_t i = 0; i < count; ++i) clearRect(rects[i]);
  return GFX_OK;
}

// The second rectangle is ignored: the picture always fills the window. Without a source rectangle
// the whole back buffer is shown.
GFXRESULT gfxDevice::Present(const gfxRect* source, const gfxRect*) {
  gfxDeviceImpl* d = m_impl;
  if (d->lost) return GFXERR_DEVICELOST;
  MakeCurrent();
  gfxRect src{0, 0, (int32_t)d->bbWidth, (int32_t)d->bbHeight};
  if (source) src = *source;
  const bool whole =
      src.left == 0 && src.top == 0 && src.right == (int32_t)d->bbWidth && src.bottom == (int32_t)d->bbHeight;
  // Blits are clipped by the scissor test, so one left by a draw or a clear would cut the picture.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (d->windowDraw) {
    int ww = 0, wh = 0;
    // Asked again because the window may have been resized, or the ramp set, since windowDraw was
    // last chosen.
    SDL_GL_GetDrawableSize(d->sdlWindow, &ww, &wh);
    if (whole && d->rampLinear && ww == (int)d->bbWidth && wh == (int)d->bbHeight) {
      // The frame is in the window already.
      SDL_GL_SwapWindow(d->sdlWindow);
      d->frontAt = gfxDeviceImpl::FRONT_WINDOW;
      d->partialPresent = false;
      gfxChooseDrawTarget(d);
      return GFX_OK;
    }
    // A part shown stretched, a ramp or a window resized since: the frame
    // goes back to the back buffer the copies below take it from.
    gfxEnsureBuffers(d);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->backFbo);
    // The destination runs from bbHeight down to 0, which turns the window's upward rows over: its
    // top row lands in row 0 of the back buffer.
    glBlitFramebuffer(0, 0, (GLint)d->bbWidth, (GLint)d->bbHeight, 0, (GLint)d->bbHeight, (GLint)d->bbWidth,
                      0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  gfxEnsureBuffers(d);
  d->frontAt = gfxDeviceImpl::FRONT_COPY;
  d->partialPresent = !whole;
  // May change windowDraw for the next frame. The frame in hand is not affected, as it is in
  // backFbo by now and the steps below do not look at the mode.
  gfxChooseDrawTarget(d);
  if (whole && !d->resolveFbo) {
    // The back buffer's contents are discarded at a present: the finished
    // frame becomes the front copy and the old front is drawn next, a copy
    // of the whole frame fewer on a software rasteriser.
    std::swap(d->backFbo, d->frontFbo);
    std::swap(d->backColor, d->frontColor);
    // backFbo now names the other framebuffer, so the draw target must be bound afresh before the
    // next frame.
    d->targetDirty = true;
  } else {
    // Multisampled, a whole frame's samples resolve straight into the front copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, whole ? d->backFbo : gfxResolveBack(d));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->frontFbo);
    // A part is stretched over the whole front copy, so the front copy always has the back
    // buffer's size whatever the source rectangle.
    glBlitFramebuffer(src.left, src.top, src.right, src.bottom, 0, 0, (GLint)d->bbWidth, (GLint)d->bbHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  if (d->rampDirty) {
    uint16_t texels[256 * 3];
    for (int i = 0; i < 256; ++i) {
      texels[i * 3] = d->ramp.red[i];
      texels[i * 3 + 1] = d->ramp.green[i];
      texels[i * 3 + 2] = d->ramp.blue[i];
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d->gammaTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One texel for each 8-bit level. The shader aims at texel centres: level 128 is looked up at
    // 128.5 / 256, inside texel 128, and the nearest filter returns that entry unmixed.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    d->rampDirty = false;
  }
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(d->sdlWindow, &dw, &dh);
  if (d->rampLinear) {
    // The ramp's pass would give each pixel its own value: a flipped copy is
    // the same picture at a fraction of the cost on a software rasteriser.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d->frontFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The destination runs from dh down to 0 because the front copy has its top row first. If the
    // window's size differs from the back buffer's, the same blit scales the picture.
    glBlitFramebuffer(0, 0, (GLint)d->bbWidth, (GLint)d->bbHeight, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(d->sdlWindow);
    return GFX_OK;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The pass flips the picture in its shader and expects GL's own lower-left origin; the
  // upper-left one used for window drawing would turn it over again.
  if (d->windowCapable) gfxSetClipOrigin(d, false);
  glViewport(0, 0, dw, dh);
  // State left by the last draw would otherwise act on the pass: blending, a depth, stencil or
  // culling test, or wireframe filling could spoil the picture.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(d->presentProgram);
  glBindVertexArray(d->vao);
  // The vertex shader works from gl_VertexID alone, so no attribute array should be fetched.
  for (GLuint i = 0; i < GFXATTR_COUNT; ++i) glDisableVertexAttribArray(i);
  glActiveTexture(GL_TEXTURE0);
  // A bound sampler object overrides a texture's own filters; with none bound, both textures are
  // read with their nearest filter.
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  glBindTexture(GL_TEXTURE_2D, d->frontColor);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d->gammaTex);
  // The three corners are (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
  // window, with texture coordinates from 0 to 1 over its visible part.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  SDL_GL_SwapWindow(d->sdlWindow);
  return GFX_OK;
}

// Blocks until GL has carried out everything issued so far.
void gfxDevice::WaitForDrawing() {
  MakeCurrent();
  glFinish();
}

// fbo 0: the window's back buffer, whose rows run upwards.
static GFXRESULT ReadColour(gfxDeviceImpl* d, GLuint fbo, uint32_t* pixels, uint32_t capacity, uint32_t* w,
                            uint32_t* h) {
  // The size is given even when the call then fails, so a caller can pass null pixels to learn how
  // much room is needed. The capacity counts pixels, not bytes.
  if (w) *w = d->bbWidth;
  if (h) *h = d->bbHeight;
  if (!pixels || capacity < d->bbWidth * d->bbHeight) return GFXERR_INVALIDCALL;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // The window's framebuffer has a front and a back colour buffer, so the one to read must be
  // named.
  if (fbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Each pixel arrives as 0xAARRGGBB on a little-endian machine, the same layout Clear takes its
  // colour in.
  glReadPixels(0, 0, (GLsizei)d->bbWidth, (GLsizei)d->bbHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  // Swaps rows in place from both ends to put the top row first: with 5 rows, 0 trades with 4 and
  // 1 with 3, and row 2 stays.
  if (fbo == 0)
    for (uint32_t top = 0, bottom = d->bbHeight - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels + (size_t)top * d->bbWidth, pixels + (size_t)(top + 1) * d->bbWidth,
                       pixels + (size_t)bottom * d->bbWidth);
  return GFX_OK;
}

GFXRESULT gfxDevice::GetFrontBufferData(uint32_t* pixels, uint32_t capacity, uint32_t* w, uint32_t* h) {
  MakeCurrent();
  gfxDeviceImpl* d = m_impl;
  if (d->frontAt == gfxDeviceImpl::FRONT_LOST) {
    // The window's frame was drawn over, and no copy of it was kept.
    if (w) *w = d->bbWidth;
    if (h) *h = d->bbHeight;
    return GFXERR_INVALIDCALL;
  }
  // Before any present the front copy may still be pending; making it now gives the caller a black
  // picture of the right size.
  if (d->frontAt != gfxDeviceImpl::FRONT_WINDOW) gfxEnsureBuffers(d);
  return ReadColour(d, d->frontAt == gfxDeviceImpl::FRONT_WINDOW ? 0 : d->frontFbo, pixels, capacity, w, h);
}

GFXRESULT gfxDevice::GetBackBufferData(uint32_t* pixels, uint32_t capacity, uint32_t* w, uint32_t* h) {
  MakeCurrent();
  // While drawing goes into the window the pixels are read from there and no back buffer storage
  // is made; otherwise samples are resolved first.
  return ReadColour(m_impl, m_impl->windowDraw ? 0 : gfxResolveBack(m_impl), pixels, capacity, w, h);
}

// Takes effect at the next Present, which uploads the table if the ramp is not yet in gammaTex and
// rechecks where to draw. A null ramp leaves the current one in place.
void gfxDevice::SetGammaRamp(uint32_t, uint32_t, const gfxGammaRamp* ramp) {
  if (!ramp) return;
  m_impl->ramp = *ramp;
  m_impl->rampDirty = true;
  m_impl->rampLinear = gfxIsLinearRamp(*ramp);
}

// Returns the ramp last set, whether or not a Present has uploaded it yet.
void gfxDevice::GetGammaRamp(uint32_t, gfxGammaRamp* ramp) const {
  if (ramp) *ramp = m_impl->ramp;
}
