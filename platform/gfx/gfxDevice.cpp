// The device on one GL 3.3 core context. Drawing goes into an off-screen back
// buffer whose first row is the top of the screen; every draw applies the
// device's states to GL just before it is issued, so nothing else needs to
// keep GL state in step. This file: creation, references, reset,
// capabilities, resources and the test hooks.
#include "platform/gfx/gfxDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxIndexBuffer.h"
#include "platform/gfx/gfxMultiSample.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "platform/window/rhWindow.h"

gfxDevice::gfxDevice() : m_impl(new gfxDeviceImpl) {}

// GL objects go first, while the context is still current, then the context itself, then the
// reference on the gfxDirect. Without a context the GL part is skipped.
gfxDevice::~gfxDevice() {
  gfxDeviceImpl* d = m_impl;
  if (d->context) {
    MakeCurrent();
    gfxDropTargets(d);
    gfxDeleteBuffers(d);
    if (d->vao) glDeleteVertexArrays(1, &d->vao);
    if (d->upVbo) glDeleteBuffers(1, &d->upVbo);
    if (d->upIbo) glDeleteBuffers(1, &d->upIbo);
    glDeleteSamplers(GFX_MAX_STAGES, d->samplers);
    d->ff.Destroy();
    if (d->presentProgram) glDeleteProgram(d->presentProgram);
    if (d->gammaTex) glDeleteTextures(1, &d->gammaTex);
    // Detaches the context from this thread before deleting it.
    SDL_GL_MakeCurrent(d->sdlWindow, nullptr);
    SDL_GL_DeleteContext((SDL_GLContext)d->context);
  }
  if (d->direct) d->direct->Release();
  delete d;
}

// Builds a device in stages: context, capabilities, built-in programs, then the buffers through
// Reset. The out pointer is set to the device only after all of them succeed; until then it holds
// null.
GFXRESULT gfxDevice::Create(gfxDirect* direct, uint32_t, uint32_t type, gfxWindowHandle window, uint32_t,
                            gfxPresentParameters* params, gfxDevice** out) {
  if (!out || !params) return GFXERR_INVALIDCALL;
  *out = nullptr;
  // The window named in the parameters wins over the one passed as an argument.
  gfxWindowHandle win = params->hDeviceWindow ? params->hDeviceWindow : window;
  if (!win || !win->GetSDLWindow() || type != GFXDEVTYPE_HAL) return GFXERR_INVALIDCALL;
  // SDL reads these attributes when it creates the context, so they have to be set before that
  // call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GLContext ctx = SDL_GL_CreateContext(win->GetSDLWindow());
  if (!ctx) {
    std::fprintf(stderr, "gfxDevice: no OpenGL 3.3 core context: %s\n", SDL_GetError());
    return GFXERR_NOTAVAILABLE;
  }
  gfxDevice* dev = new gfxDevice;
  gfxDeviceImpl* d = dev->m_impl;
  d->direct = direct;
  // The device holds its own reference, which the destructor gives back, also when creation fails
  // further down.
  if (direct) direct->AddRef();
  d->window = win;
  d->sdlWindow = win->GetSDLWindow();
  d->context = ctx;
  dev->MakeCurrent();
  // Only the immediate interval turns off waiting for the display; every other value waits for one
  // refresh.
  SDL_GL_SetSwapInterval(params->PresentationInterval == GFXPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);

  // The starting value stands if the query writes nothing.
  GLint maxTex = 4096;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  d->caps.MaxTextureWidth = d->caps.MaxTextureHeight = (uint32_t)maxTex;
  GLint maxVolume = 256;
  glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &maxVolume);
  d->caps.MaxVolumeExtent = (uint32_t)maxVolume;
  d->s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  // Either extension name will do. Without them the anisotropy capabilities keep their initial
  // values.
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &d->maxAnisotropy);
    d->caps.MaxAnisotropy = (uint32_t)d->maxAnisotropy;
    d->caps.RasterCaps |= GFXPRASTERCAPS_ANISOTROPY;
  }

  d->sampleCounts = gfxQuerySampleCounts();
  d->windowCapable = gfxProbeWindowDrawing(d);

  // A core profile context cannot draw without a bound vertex array object.
  glGenVertexArrays(1, &d->vao);
  glBindVertexArray(d->vao);
  glGenBuffers(1, &d->upVbo);
  glGenBuffers(1, &d->upIbo);
  glGenSamplers(GFX_MAX_STAGES, d->samplers);
  std::string errors;
  bool fixed = d->ff.Create(&errors);
  d->presentProgram = gfxLinkPresentProgram(&errors);
  if (!fixed || !d->presentProgram) {
    std::fprintf(stderr, "gfxDevice: built-in programs failed: %s\n", errors.c_str());
    // Leaves through Release, so cleanup stays in the destructor, whose checks pass over objects
    // that were not made.
    dev->Release();
    return GFXERR_NOTAVAILABLE;
  }
  // glUniform1i writes to the program in use, so it is selected first. The values stay with the
  // program, so setting the two texture units once is enough: 0 for uFront and 1 for uGamma.
  glUseProgram(d->presentProgram);
  glUniform1i(glGetUniformLocation(d->presentProgram, "uFront"), 0);
  glUniform1i(glGetUniformLocation(d->presentProgram, "uGamma"), 1);
  glUseProgram(0);
  glGenTextures(1, &d->gammaTex);
  gfxLinearRamp(&d->ramp);

  // The first buffers are made by the same path as every later reset, with the same checks and
  // defaults.
  GFXRESULT r = dev->Reset(params);
  if (GFX_FAILED(r)) {
    dev->Release();
    return r;
  }
  *out = dev;
  return GFX_OK;
}

uint32_t gfxDevice::AddRef() { return ++m_impl->refs; }

uint32_t gfxDevice::Release() {
  // The count is copied out first, because m_impl is gone once the device deletes itself.
  uint32_t left = --m_impl->refs;
  if (left == 0) delete this;
  return left;
}

void gfxDevice::MakeCurrent() const {
  // Does nothing until Create has stored a context.
  if (m_impl->context) SDL_GL_MakeCurrent(m_impl->sdlWindow, (SDL_GLContext)m_impl->context);
}

// Keeps the set of live resources and the count of default-pool ones, which Reset insists must be
// zero. On removal it also clears the device's bindings to r. The object must still be alive then,
// since its pool is read here.
void gfxDevice::TrackResource(gfxResource* r, bool add) {
  gfxDeviceImpl* d = m_impl;
  if (add) {
    d->resources.insert(r);
    if (r->GetPool() == GFXPOOL_DEFAULT) ++d->defaultPoolCount;
    return;
  }
  // erase returns 0 for an object that is not in the set, so the count drops at most once for each
  // resource.
  if (d->resources.erase(r) && r->GetPool() == GFXPOOL_DEFAULT) --d->defaultPoolCount;
  // A released object must not stay bound.
  for (auto& t : d->textures)
    if ((gfxResource*)t == r) t = nullptr;
  for (auto& s : d->streams)
    if ((gfxResource*)s.buffer == r) s.buffer = nullptr;
  if ((gfxResource*)d->indices == r) d->indices = nullptr;
  if ((gfxResource*)d->decl == r) d->decl = nullptr;
  // Effects are in the same set and may refer to r as well. Since r has already been erased, an
  // effect being removed is not asked to forget itself.
  for (gfxResource* other : d->resources)
    if (auto* effect = dynamic_cast<gfxEffect*>(other)) effect->ForgetTexture(r);
}

void gfxDevice::BindEffectProgram(uint32_t program, bool alphaTested, gfxEffect* owner) {
  m_impl->effectProgram = program;
  m_impl->effectAlphaTested = alphaTested;
  // Program 0 means fixed-function drawing, which has no owner, so whatever owner was passed is
  // dropped.
  m_impl->effectOwner = program ? owner : nullptr;
}

// Looks at the states only, not at the reference value or the texture. A true result therefore
// means that pixels may be discarded, not that some will be. A compare function of 0 counts as no
// test.
bool gfxDevice::AlphaTestDiscards() const {
  const uint32_t f = m_impl->rs[GFXRS_ALPHATESTENABLE] ? m_impl->rs[GFXRS_ALPHAFUNC] : GFXCMP_ALWAYS;
  return f != GFXCMP_ALWAYS && f != 0;
}

GFXRESULT gfxDevice::TestCooperativeLevel() { return m_impl->lost ? GFXERR_DEVICENOTRESET : GFX_OK; }

// Checks what can be refused, replaces the buffers, then restores the default states. The lost
// mark is cleared only at the end, so a Reset that returns early never clears it.
GFXRESULT gfxDevice::Reset(gfxPresentParameters* params) {
  gfxDeviceImpl* d = m_impl;
  if (!params) return GFXERR_INVALIDCALL;
  // Default-pool resources must all be released first; one left alive refuses the call before
  // anything is changed.
  if (d->defaultPoolCount > 0) return GFXERR_INVALIDCALL;
  // After SimulateResetFailures(2), two calls stop here and leave the device lost, and the third
  // goes on. Calls refused by the checks above do not use up a failure.
  if (d->resetFailures > 0) {
    --d->resetFailures;
    d->lost = true;
    return GFXERR_DEVICELOST;
  }
  MakeCurrent();
  gfxDropTargets(d);
  gfxRect client;
  d->window->GetClientRect(&client);
  // A size of 0 means the window's client area, and the result is written back into the caller's
  // structure. The lower bound of 1 covers a window with an empty client area.
  if (params->BackBufferWidth == 0) params->BackBufferWidth = (uint32_t)std::max(1, client.right);
  if (params->BackBufferHeight == 0) params->BackBufferHeight = (uint32_t)std::max(1, client.bottom);
  if (params->BackBufferFormat == GFXFMT_UNKNOWN) params->BackBufferFormat = GFXFMT_X8R8G8B8;
  // The limits come from caps, so a test that lowers them with OverrideCaps also lowers what is
  // accepted here.
  if (params->BackBufferWidth > d->caps.MaxTextureWidth ||
      params->BackBufferHeight > d->caps.MaxTextureHeight)
    return GFXERR_INVALIDCALL;
  // 0 means no multisampling and needs no lookup; any other count must be one that was found when
  // the device was created.
  const uint32_t samples = params->MultiSampleType;
  if (samples != 0 &&
      std::find(d->sampleCounts.begin(), d->sampleCounts.end(), samples) == d->sampleCounts.end())
    return GFXERR_INVALIDCALL;
  // Stored after the defaults are filled in, so GetPresentParameters reports the actual size and
  // format instead of zeros.
  d->pp = *params;
  d->pp.MultiSampleQuality = 0;
  if (!gfxMakeBuffers(d, params->BackBufferWidth, params->BackBufferHeight, samples)) {
    std::fprintf(stderr, "gfxDevice: a back buffer of %u x %u with %u samples was refused\n",
                 params->BackBufferWidth, params->BackBufferHeight, samples);
    return GFXERR_NOTAVAILABLE;
  }
  d->partialPresent = false;
  d->frontAt = gfxDeviceImpl::FRONT_COPY;
  gfxChooseDrawTarget(d);
  // Framebuffer 0 is the window's own.
  if (d->windowDraw) {
    // Cleared like the device's own buffers.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Opaque black, the farthest depth and stencil 0.
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  gfxDefaultStates(d);
  d->lost = false;
  d->inScene = false;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetDeviceCaps(gfxCaps* caps) const {
  if (!caps) return GFXERR_INVALIDCALL;
  *caps = m_impl->caps;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetBackBufferDesc(gfxSurfaceDesc* desc) const {
  if (!desc) return GFXERR_INVALIDCALL;
  desc->Format = m_impl->pp.BackBufferFormat;
  desc->Usage = GFXUSAGE_RENDERTARGET;
  desc->Pool = GFXPOOL_DEFAULT;
  desc->Width = m_impl->bbWidth;
  desc->Height = m_impl->bbHeight;
  return GFX_OK;
}

uint32_t gfxDevice::GetAvailableTextureMem() const {
  // A fixed budget of 512 MiB, not a figure from the driver. With 12 MiB of textures alive the
  // result is 500 MiB; at or above the budget it is 0, as the subtraction would wrap.
  const size_t total = 512u << 20;
  return m_impl->textureMemory >= total ? 0 : (uint32_t)(total - m_impl->textureMemory);
}

size_t gfxDevice::GetUsedTextureMem() const { return m_impl->textureMemory; }

const gfxPresentParameters& gfxDevice::GetPresentParameters() const { return m_impl->pp; }

// The out pointer is cleared before the arguments are checked, so after a refusal the caller holds
// null and not an old pointer. The other Create calls for resources do the same.
GFXRESULT gfxDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                   uint32_t format, uint32_t pool, gfxTexture** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || width > m_impl->caps.MaxTextureWidth ||
      height > m_impl->caps.MaxTextureHeight)
    return GFXERR_INVALIDCALL;
  // A format is known if it has a size per pixel or is block-compressed; anything else is refused
  // before a GL object is made.
  if (gfxFormatBytesPerPixel(format) == 0 && !gfxFormatIsCompressed(format)) return GFXERR_INVALIDCALL;
  *out = new gfxTexture(this, width, height, levels, usage, format, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                       uint32_t pool, gfxCubeTexture** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (edge == 0 || edge > m_impl->caps.MaxTextureWidth) return GFXERR_INVALIDCALL;
  if (gfxFormatBytesPerPixel(format) == 0 && !gfxFormatIsCompressed(format)) return GFXERR_INVALIDCALL;
  *out = new gfxCubeTexture(this, edge, levels, usage, format, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                        gfxVertexBuffer** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (length == 0) return GFXERR_INVALIDCALL;
  *out = new gfxVertexBuffer(this, length, usage, fvf, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                       gfxIndexBuffer** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  // The length may not be 0, and indices are either 16 or 32 bits wide.
  if (length == 0 || (format != GFXFMT_INDEX16 && format != GFXFMT_INDEX32)) return GFXERR_INVALIDCALL;
  *out = new gfxIndexBuffer(this, length, usage, format, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateVertexDeclaration(const gfxVertexElement* elements, gfxVertexDeclaration** out) {
  if (!out || !elements) return GFXERR_INVALIDCALL;
  *out = nullptr;
  // The array has no count: it ends at the element whose Stream is 0xFF, and without one the loop
  // would run past its end. The end mark is tested first, so the stream limit does not reject it.
  for (const gfxVertexElement* e = elements; e->Stream != 0xFF; ++e)
    if (e->Stream >= GFX_MAX_STREAMS || e->Type > GFXDECLTYPE_UBYTE4N) return GFXERR_INVALIDCALL;
  *out = new gfxVertexDeclaration(this, elements);
  return GFX_OK;
}

// Sets the mark alone; the context and its objects stay as they are until a Reset.
void gfxDevice::SimulateDeviceLost() { m_impl->lost = true; }
void gfxDevice::SimulateResetFailures(uint32_t n) { m_impl->resetFailures = n; }
// Also changes which sizes CreateTexture, CreateCubeTexture and Reset accept, as they check
// against the same structure.
void gfxDevice::OverrideCaps(const gfxCaps& caps) { m_impl->caps = caps; }
uint32_t gfxDevice::GetDrawCallCount() const { return m_impl->drawCalls; }
uint32_t gfxDevice::GetAlphaTestedDrawCount() const { return m_impl->alphaTestedDraws; }
