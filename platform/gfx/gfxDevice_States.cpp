// gfxDevice: the render, sampler and texture-stage states, transforms,
// viewport, scissor rectangle and vertex input as the device keeps them; the
// fixed-function pipeline applies them to GL at each draw.
#include <cstring>

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxMath.h"

namespace {

// Render states are stored as uint32_t, so a float goes in as its bit pattern: 1.0f becomes
// 0x3F800000. Copying the bytes avoids the undefined behaviour of reading a float through an
// integer pointer.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

}  // namespace

// Puts the whole state block back to its starting values. The arrays are zeroed first, so only
// states with a non-zero default, or worth naming, are written after that. The present parameters
// (pp) and the back buffer's size must be filled in before the call, as the depth test, viewport
// and scissor are taken from them.
void gfxDefaultStates(gfxDeviceImpl* d) {
  std::memset(d->rs, 0, sizeof(d->rs));
  d->rs[GFXRS_ZENABLE] = d->pp.EnableAutoDepthStencil ? 1 : 0;
  d->rs[GFXRS_FILLMODE] = GFXFILL_SOLID;
  d->rs[GFXRS_SHADEMODE] = 2;
  d->rs[GFXRS_ZWRITEENABLE] = 1;
  d->rs[GFXRS_SRCBLEND] = GFXBLEND_ONE;
  d->rs[GFXRS_DESTBLEND] = GFXBLEND_ZERO;
  d->rs[GFXRS_CULLMODE] = GFXCULL_CCW;
  d->rs[GFXRS_ZFUNC] = GFXCMP_LESSEQUAL;
  d->rs[GFXRS_ALPHAFUNC] = GFXCMP_ALWAYS;
  d->rs[GFXRS_STENCILFAIL] = d->rs[GFXRS_STENCILZFAIL] = d->rs[GFXRS_STENCILPASS] = GFXSTENCILOP_KEEP;
  d->rs[GFXRS_STENCILFUNC] = GFXCMP_ALWAYS;
  d->rs[GFXRS_STENCILMASK] = d->rs[GFXRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  d->rs[GFXRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  d->rs[GFXRS_LIGHTING] = 1;
  // Stored as bits, since the slot holds an integer; a plain 1 here would read back as a tiny
  // float.
  d->rs[GFXRS_POINTSIZE] = FloatBits(1.0f);
  d->rs[GFXRS_COLORWRITEENABLE] = 0xF;
  d->rs[GFXRS_BLENDOP] = d->rs[GFXRS_BLENDOPALPHA] = GFXBLENDOP_ADD;
  d->rs[GFXRS_SRCBLENDALPHA] = GFXBLEND_ONE;
  d->rs[GFXRS_DESTBLENDALPHA] = GFXBLEND_ZERO;
  d->rs[GFXRS_MULTISAMPLEANTIALIAS] = 1;
  for (uint32_t s = 0; s < GFX_MAX_STAGES; ++s) {
    std::memset(d->ss[s], 0, sizeof(d->ss[s]));
    d->ss[s][GFXSAMP_ADDRESSU] = d->ss[s][GFXSAMP_ADDRESSV] = d->ss[s][GFXSAMP_ADDRESSW] = GFXTADDRESS_WRAP;
    d->ss[s][GFXSAMP_MAGFILTER] = d->ss[s][GFXSAMP_MINFILTER] = GFXTEXF_POINT;
    d->ss[s][GFXSAMP_MIPFILTER] = GFXTEXF_NONE;
    d->ss[s][GFXSAMP_MAXANISOTROPY] = 1;
    std::memset(d->tss[s], 0, sizeof(d->tss[s]));
    // Only stage 0 starts active: its colour is the texture times the current colour and its alpha
    // is the texture's alone. The later stages start disabled for both colour and alpha.
    d->tss[s][GFXTSS_COLOROP] = s == 0 ? GFXTOP_MODULATE : GFXTOP_DISABLE;
    d->tss[s][GFXTSS_COLORARG1] = GFXTA_TEXTURE;
    d->tss[s][GFXTSS_COLORARG2] = GFXTA_CURRENT;
    d->tss[s][GFXTSS_ALPHAOP] = s == 0 ? GFXTOP_SELECTARG1 : GFXTOP_DISABLE;
    d->tss[s][GFXTSS_ALPHAARG1] = GFXTA_TEXTURE;
    d->tss[s][GFXTSS_ALPHAARG2] = GFXTA_CURRENT;
    // Each stage starts with the coordinate set of its own number, so stage 2 reads set 2.
    d->tss[s][GFXTSS_TEXCOORDINDEX] = s;
    // The pointer is cleared without a release, because SetTexture takes no reference.
    d->textures[s] = nullptr;
  }
  gfxMatrixIdentity(&d->world);
  gfxMatrixIdentity(&d->view);
  gfxMatrixIdentity(&d->proj);
  gfxMatrixIdentity(&d->texture0);
  // Viewport and scissor cover the whole back buffer, with a depth range of 0 to 1. A render
  // target is not considered here; SetRenderTarget sets the viewport for that.
  d->viewport = gfxViewport{0, 0, d->bbWidth, d->bbHeight, 0.0f, 1.0f};
  d->scissor = gfxRect{0, 0, (int32_t)d->bbWidth, (int32_t)d->bbHeight};
  d->fvf = 0;
  d->decl = nullptr;
  for (auto& s : d->streams) s = gfxDeviceImpl::Stream{};
  d->indices = nullptr;
  d->effectProgram = 0;
}

// Only the state's index is checked, as it indexes the array; the value is stored as given.
// Nothing reaches GL until a draw applies it.
GFXRESULT gfxDevice::SetRenderState(uint32_t state, uint32_t value) {
  if (state >= GFXRS_MAX) return GFXERR_INVALIDCALL;
  m_impl->rs[state] = value;
  return GFX_OK;
}

// Returns the stored value, so a state that was never set gives its default from gfxDefaultStates.
GFXRESULT gfxDevice::GetRenderState(uint32_t state, uint32_t* value) const {
  if (state >= GFXRS_MAX || !value) return GFXERR_INVALIDCALL;
  *value = m_impl->rs[state];
  return GFX_OK;
}

// Sampler states belong to the stage and not to the texture, so they stay when another texture is
// set there.
GFXRESULT gfxDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  if (sampler >= GFX_MAX_STAGES || type >= GFXSAMP_MAX) return GFXERR_INVALIDCALL;
  m_impl->ss[sampler][type] = value;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value) const {
  if (sampler >= GFX_MAX_STAGES || type >= GFXSAMP_MAX || !value) return GFXERR_INVALIDCALL;
  *value = m_impl->ss[sampler][type];
  return GFX_OK;
}

GFXRESULT gfxDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  if (stage >= GFX_MAX_STAGES || type >= GFXTSS_MAX) return GFXERR_INVALIDCALL;
  m_impl->tss[stage][type] = value;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) const {
  if (stage >= GFX_MAX_STAGES || type >= GFXTSS_MAX || !value) return GFXERR_INVALIDCALL;
  *value = m_impl->tss[stage][type];
  return GFX_OK;
}

// Keeps the bare pointer and takes no reference; null empties the stage.
GFXRESULT gfxDevice::SetTexture(uint32_t stage, gfxBaseTexture* texture) {
  if (stage >= GFX_MAX_STAGES) return GFXERR_INVALIDCALL;
  m_impl->textures[stage] = texture;
  return GFX_OK;
}

// Null means either an empty stage or a stage out of range, and no reference is added for the
// caller.
gfxBaseTexture* gfxDevice::GetTexture(uint32_t stage) const {
  return stage < GFX_MAX_STAGES ? m_impl->textures[stage] : nullptr;
}

// Copies the matrix, so the caller's may change or go away afterwards. Only the four transforms
// listed are kept; another state is refused and changes nothing.
GFXRESULT gfxDevice::SetTransform(uint32_t state, const gfxMatrix* m) {
  if (!m) return GFXERR_INVALIDCALL;
  switch (state) {
    case GFXTS_WORLD:
      m_impl->world = *m;
      return GFX_OK;
    case GFXTS_VIEW:
      m_impl->view = *m;
      return GFX_OK;
    case GFXTS_PROJECTION:
      m_impl->proj = *m;
      return GFX_OK;
    case GFXTS_TEXTURE0:
      m_impl->texture0 = *m;
      return GFX_OK;
    default:
      return GFXERR_INVALIDCALL;
  }
}

GFXRESULT gfxDevice::GetTransform(uint32_t state, gfxMatrix* m) const {
  if (!m) return GFXERR_INVALIDCALL;
  switch (state) {
    case GFXTS_WORLD:
      *m = m_impl->world;
      return GFX_OK;
    case GFXTS_VIEW:
      *m = m_impl->view;
      return GFX_OK;
    case GFXTS_PROJECTION:
      *m = m_impl->proj;
      return GFX_OK;
    case GFXTS_TEXTURE0:
      *m = m_impl->texture0;
      return GFX_OK;
    default:
      return GFXERR_INVALIDCALL;
  }
}

// Checks the rectangle against the target now set, so the render target has to be chosen first;
// SetRenderTarget also replaces the viewport. On a target 640 wide, X 320 with Width 320 ends at
// 640 and is accepted, while X 321 is refused. The depth range is stored as given.
GFXRESULT gfxDevice::SetViewport(const gfxViewport* vp) {
  uint32_t w = 0, h = 0;
  gfxTargetSize(m_impl, &w, &h);
  if (!vp || vp->Width == 0 || vp->Height == 0 || vp->X + vp->Width > w || vp->Y + vp->Height > h)
    return GFXERR_INVALIDCALL;
  m_impl->viewport = *vp;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetViewport(gfxViewport* vp) const {
  if (!vp) return GFXERR_INVALIDCALL;
  *vp = m_impl->viewport;
  return GFX_OK;
}

// An empty rectangle (left equal to right) is accepted, an inverted one is not. The size of the
// target plays no part in the check.
GFXRESULT gfxDevice::SetScissorRect(const gfxRect* r) {
  if (!r || r->left > r->right || r->top > r->bottom) return GFXERR_INVALIDCALL;
  m_impl->scissor = *r;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetScissorRect(gfxRect* r) const {
  if (!r) return GFXERR_INVALIDCALL;
  *r = m_impl->scissor;
  return GFX_OK;
}

// The format code and the vertex declaration exclude each other: setting one clears the other, so
// the last one set describes the vertices.
GFXRESULT gfxDevice::SetFVF(uint32_t fvf) {
  m_impl->fvf = fvf;
  m_impl->decl = nullptr;
  return GFX_OK;
}

// Reports 0 while a declaration is in force.
GFXRESULT gfxDevice::GetFVF(uint32_t* fvf) const {
  if (!fvf) return GFXERR_INVALIDCALL;
  *fvf = m_impl->decl ? 0 : m_impl->fvf;
  return GFX_OK;
}

// A null declaration leaves the format code alone, so it does not wipe one set earlier by SetFVF.
GFXRESULT gfxDevice::SetVertexDeclaration(gfxVertexDeclaration* decl) {
  m_impl->decl = decl;
  if (decl) m_impl->fvf = 0;
  return GFX_OK;
}

// Replaces buffer, offset and stride together, so nothing of the stream's previous setting
// remains. The buffer is held as a bare pointer.
GFXRESULT gfxDevice::SetStreamSource(uint32_t stream, gfxVertexBuffer* buffer, uint32_t offset,
                                     uint32_t stride) {
  if (stream >= GFX_MAX_STREAMS) return GFXERR_INVALIDCALL;
  m_impl->streams[stream] = gfxDeviceImpl::Stream{buffer, offset, stride};
  return GFX_OK;
}

GFXRESULT gfxDevice::SetIndices(gfxIndexBuffer* buffer) {
  m_impl->indices = buffer;
  return GFX_OK;
}

// Takes only null. Shaders of the device come from effects, so this call just drops the effect's
// program from the device's state.
GFXRESULT gfxDevice::SetVertexShader(const void* none) {
  if (none) return GFXERR_INVALIDCALL;
  m_impl->effectProgram = 0;
  return GFX_OK;
}

// Clears the same field as SetVertexShader, as an effect's program covers both stages; either call
// is enough.
GFXRESULT gfxDevice::SetPixelShader(const void* none) {
  if (none) return GFXERR_INVALIDCALL;
  m_impl->effectProgram = 0;
  return GFX_OK;
}
