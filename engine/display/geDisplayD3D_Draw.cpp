// geDisplayD3D: flat drawing (filled and textured rectangles, triangles,
// lines), the pass-through primitive calls of the meshes, the scissor
// rectangle, display lists and the quad hooks.
#include <algorithm>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayListDX.h"
#include "engine/display/geFontD3D.h"
#include "engine/display/geShaderD3D.h"
#include "engine/image/geTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxLine.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"

namespace {

// Turns 2-D draw requests into device calls: flat and textured quads, lines and the raw primitive
// calls of meshes. FillRect and FillTriangle settle the alpha and pass to DrawQuad, which shares
// the basic effect and the 2-D matrices with DrawTexture; DrawTextureEx uses the fixed pipeline
// instead. Each of these three quad paths rewrites its own small vertex buffer for every draw, so
// nothing is batched. The pass-through setters leave state on the device that DrawIndexedPrimitive
// then relies on, so they must be called before it.
const gfxMatrix* G(const Matrix44* m) { return reinterpret_cast<const gfxMatrix*>(m); }

}  // namespace

geFont* geDisplayD3D::CreateFont() { return new geFontD3D(this); }

// Draws either a triangle or a rectangle: when tri is set rect is not read, otherwise rect must be
// valid, which the two callers check. With no ready device, effect or buffer it draws nothing and
// reports nothing.
void geDisplayD3D::DrawQuad(const geRect* rect, uint32_t colour, const gePointF* tri) {
  if (!IsDeviceReady() || !g_BasicEffect || !m_quadBuffer) return;
  struct V {
    float x, y, z, w;
    uint32_t c;
  };
  void* p = nullptr;
  // The discard flag suits a buffer that is refilled on each call: the old contents are not
  // needed, so the driver need not wait for an earlier draw to finish with them.
  if (GFX_FAILED(m_quadBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD))) return;
  V* v = static_cast<V*>(p);
  int count;
  if (tri) {
    // The half-unit shift lines vertices up with pixel centres. Where one unit maps to one pixel,
    // left 10 and right 20 become 9.5 and 19.5, covering pixels 10 to 19, so the right and bottom
    // edges are exclusive.
    for (int i = 0; i < 3; ++i) v[i] = V{tri[i].x - 0.5f, tri[i].y - 0.5f, 0.0f, 1.0f, colour};
    count = 1;
  } else {
    float l = rect->left - 0.5f, t = rect->top - 0.5f, r = rect->right - 0.5f, b = rect->bottom - 0.5f;
    // Strip order is left-bottom, left-top, right-bottom, right-top; the two triangles share the
    // diagonal from left-top to right-bottom. Another order would leave a gap or overlap.
    v[0] = V{l, b, 0, 1, colour};
    v[1] = V{l, t, 0, 1, colour};
    v[2] = V{r, b, 0, 1, colour};
    v[3] = V{r, t, 0, 1, colour};
    count = 2;
  }
  m_quadBuffer->Unlock();
  if (GFX_FAILED(g_BasicEffect->SetTechnique("basicPC"))) return;
  m_device->SetVertexDeclaration(g_BasicDeclPC);
  m_device->SetStreamSource(0, m_quadBuffer, 0, sizeof(V));
  // The matrices go in before BeginPass, so the pass starts with them; values changed inside a
  // pass need an explicit commit.
  g_BasicEffect->SetMatrix("world", G(&m_transform2D));
  g_BasicEffect->SetMatrix("proj", G(&m_projection2D));
  uint32_t passes = 0;
  g_BasicEffect->Begin(&passes, 0);
  g_BasicEffect->BeginPass(0);
  m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, (uint32_t)count);
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  g_BasicEffect->EndPass();
  g_BasicEffect->End();
}

// The alpha in the colour is discarded and chosen by bit 4 of flags: 0x00102030 becomes 0x80102030
// with the bit set and 0xFF102030 without it.
void geDisplayD3D::FillRect(const geRect* rect, int flags, uint32_t colour) {
  if (!rect) return;
  colour = (colour & 0x00FFFFFFu) | ((flags & 4) ? 0x80000000u : 0xFF000000u);
  DrawQuad(rect, colour, nullptr);
}

// Unlike FillRect, the alpha is OR-ed in, so a colour with zero alpha gets 0x7F when bit 4 of
// flags is set and 0xFF otherwise.
void geDisplayD3D::FillTriangle(const gePointF* points, int flags, uint32_t colour) {
  if (!points) return;
  colour = (flags & 4) ? (colour | 0x7F000000u) : (colour | 0xFF000000u);
  DrawQuad(nullptr, colour, points);
}

// Converts a texel rectangle to 0..1 coordinates by dividing by the texture size, not the image
// size. In a 128-wide texture, source left 32 and right 64 give 0.25 and 0.5.
void geDisplayD3D::QuadCoords(geTexture* texture, const geRect* source, bool whole, float* u0, float* v0,
                              float* u1, float* v1) {
  // The minimum of 1 keeps the divisions below defined for a texture whose size is still zero.
  float tw = (float)std::max(1, texture->m_textureWidth), th = (float)std::max(1, texture->m_textureHeight);
  // Here source is ignored and only the image part is shown, leaving out padding: a 100x60 image
  // in a 128x64 texture ends at 0.78125 and 0.9375.
  if (whole) {
    *u0 = 0.0f;
    *v0 = 0.0f;
    *u1 = texture->m_imageWidth / tw;
    *v1 = texture->m_imageHeight / th;
    return;
  }
  // Without a source the full texture is taken, padding included, which differs from the whole
  // case when the image is smaller.
  geRect s = source ? *source : geRect{0, 0, (int32_t)tw, (int32_t)th};
  *u0 = s.left / tw;
  *v0 = s.top / th;
  *u1 = s.right / tw;
  *v1 = s.bottom / th;
}

void geDisplayD3D::DrawTexture(geTexture* texture, const geRect* target, const geRect* source, int,
                               bool whole) {
  // PrepareTexture comes last, so its work is skipped when the draw could not happen anyway.
  if (!IsDeviceReady() || !target || !g_BasicEffect || !m_texQuadBuffer || !PrepareTexture(texture)) return;
  struct V {
    float x, y, z, w, u, v;
  };
  float u0, v0, u1, v1;
  QuadCoords(texture, source, whole, &u0, &v0, &u1, &v1);
  void* p = nullptr;
  if (GFX_FAILED(m_texQuadBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD))) return;
  V* v = static_cast<V*>(p);
  float l = target->left - 0.5f, t = target->top - 0.5f, r = target->right - 0.5f, b = target->bottom - 0.5f;
  v[0] = V{l, b, 0, 1, u0, v1};
  v[1] = V{l, t, 0, 1, u0, v0};
  v[2] = V{r, b, 0, 1, u1, v1};
  v[3] = V{r, t, 0, 1, u1, v0};
  m_texQuadBuffer->Unlock();
  if (GFX_FAILED(g_BasicEffect->SetTechnique("basicPT"))) return;
  m_device->SetVertexDeclaration(g_BasicDeclPT);
  m_device->SetStreamSource(0, m_texQuadBuffer, 0, sizeof(V));
  g_BasicEffect->SetMatrix("world", G(&m_transform2D));
  g_BasicEffect->SetMatrix("proj", G(&m_projection2D));
  g_BasicEffect->SetTexture("diffuse", DeviceTexture(texture));
  uint32_t passes = 0;
  g_BasicEffect->Begin(&passes, 0);
  g_BasicEffect->BeginPass(0);
  m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, 2);
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  g_BasicEffect->EndPass();
  g_BasicEffect->End();
}

// Needs no effect. Positions carry no w and m_transform2D is not applied here, so placement
// depends on the transforms currently set on the device.
void geDisplayD3D::DrawTextureEx(geTexture* texture, const geRect* target, const geRect* source, int,
                                 bool whole) {
  if (!IsDeviceReady() || !target || !m_fixedBuffer || !PrepareTexture(texture)) return;
  struct V {
    float x, y, z, u, v;
  };
  float u0, v0, u1, v1;
  QuadCoords(texture, source, whole, &u0, &v0, &u1, &v1);
  void* p = nullptr;
  if (GFX_FAILED(m_fixedBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD))) return;
  V* v = static_cast<V*>(p);
  float l = target->left - 0.5f, t = target->top - 0.5f, r = target->right - 0.5f, b = target->bottom - 0.5f;
  v[0] = V{l, b, 0, u0, v1};
  v[1] = V{l, t, 0, u0, v0};
  v[2] = V{r, b, 0, u1, v1};
  v[3] = V{r, t, 0, u1, v0};
  m_fixedBuffer->Unlock();
  // Bound shaders would override the texture stages set below, so both are removed first.
  m_device->SetVertexShader(nullptr);
  m_device->SetPixelShader(nullptr);
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  m_device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  m_device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  // Colour and alpha both come from the texture alone; the vertices have no colour to tint with.
  m_device->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_SELECTARG1);
  m_device->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
  m_device->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_SELECTARG1);
  m_device->SetTextureStageState(0, GFXTSS_ALPHAARG1, GFXTA_TEXTURE);
  m_device->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
  m_device->SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_LINEAR);
  // Clamping stops linear filtering from blending in texels from the opposite edge at the quad's
  // border.
  m_device->SetSamplerState(0, GFXSAMP_ADDRESSU, GFXTADDRESS_CLAMP);
  m_device->SetSamplerState(0, GFXSAMP_ADDRESSV, GFXTADDRESS_CLAMP);
  m_device->SetFVF(GFXFVF_XYZ | GFXFVF_TEX1);
  m_device->SetTexture(0, DeviceTexture(texture));
  m_device->SetStreamSource(0, m_fixedBuffer, 0, sizeof(V));
  m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, 2);
  // Blending and the texture are reset, but the blend factors, filters, stages and clamping stay
  // as set here.
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  m_device->SetTexture(0, nullptr);
}

// Joins the points into one connected line, so at least two are needed. The colour's alpha is
// forced to opaque, and the result is that of the Draw call.
int geDisplayD3D::DrawLine(const gePointF* points, int count, float width, int, uint32_t colour) {
  if (!IsDeviceReady() || !m_line || !points || count < 2) return GE_E_FAIL;
  std::vector<gfxVector2> pts((size_t)count);
  for (int i = 0; i < count; ++i) pts[(size_t)i] = gfxVector2{points[i].x, points[i].y};
  m_line->SetAntialias(true);
  m_line->SetWidth(width);
  m_line->SetPattern(0xFFFFFFFFu);
  m_line->Begin();
  GFXRESULT r = m_line->Draw(pts.data(), (uint32_t)count, colour | 0xFF000000u);
  m_line->End();
  return r;
}

// The vertex shader is cleared because a fixed vertex format is meant for the fixed pipeline.
void geDisplayD3D::SetFVF(uint32_t format) {
  if (!m_device) return;
  m_device->SetVertexShader(nullptr);
  m_device->SetFVF(format);
}

void geDisplayD3D::SetStreamSource(int stream, gfxVertexBuffer* buffer, int stride) {
  if (m_device) m_device->SetStreamSource((uint32_t)stream, buffer, 0, (uint32_t)stride);
}

void geDisplayD3D::SetIndices(gfxIndexBuffer* buffer, int) {
  if (m_device) m_device->SetIndices(buffer);
}

void geDisplayD3D::SetTexture(int stage, gfxBaseTexture* texture) {
  if (m_device) m_device->SetTexture((uint32_t)stage, texture);
}

// The base vertex is 0, so indices count from the start of the stream. firstVertex and vertexCount
// only state the range used: indices 100 to 149 mean 100 and 50.
int geDisplayD3D::DrawIndexedPrimitive(int type, int firstVertex, int vertexCount, int startIndex,
                                       int triangleCount) {
  if (!IsDeviceReady()) return GE_E_FAIL;
  return m_device->DrawIndexedPrimitive((uint32_t)type, 0, (uint32_t)firstVertex, (uint32_t)vertexCount,
                                        (uint32_t)startIndex, (uint32_t)triangleCount);
}

void geDisplayD3D::SetScissorRect(const geRect* rect) {
  if (!rect) {
    SetRenderState(GFXRS_SCISSORTESTENABLE, 0);
    ClearScissorRect();
    return;
  }
  // The rectangle is remembered even without a device; with one, it is set before the test is
  // enabled, so no stale rectangle applies.
  m_scissor = *rect;
  if (m_device) {
    m_device->SetScissorRect(rect);
    m_device->SetRenderState(GFXRS_SCISSORTESTENABLE, 1);
  }
}

void geDisplayD3D::ClearScissorRect() {
  geDisplay::ClearScissorRect();
  if (m_device) m_device->SetRenderState(GFXRS_SCISSORTESTENABLE, 0);
}

// Only the size is reported, with the origin dropped: a viewport at 0,40 of 800x600 gives
// 0,0,800,600. Without a device the stored m_viewport is used.
void geDisplayD3D::GetViewRect(geRect* out) {
  // The 2-D mapping and its clips follow the viewport the device draws into
  // now: the scene's view may be shorter than the window (the game's chat
  // below it) while the menus and the status display draw over all of it.
  gfxViewport vp = m_viewport;
  if (m_device) m_device->GetViewport(&vp);
  *out = geRect{0, 0, (int32_t)vp.Width, (int32_t)vp.Height};
}

geDisplayList* geDisplayD3D::CreateDisplayList(int primitiveType, uint32_t vertexFormat, int capacity,
                                               void* texture, int listValue) {
  return new geDisplayListDX(this, primitiveType, vertexFormat, capacity, texture, listValue);
}

// --- quad hooks

int geDisplayD3D::BeginTexturedQuad(int, int, int, int, int, gfxBaseTexture* texture) {
  if (!IsDeviceReady() || !m_hookBuffer) return GE_E_FAIL;
  // State is sent only when the texture differs from the last one, so repeated calls with the same
  // texture go straight to the lock.
  if (texture != m_lastHookTexture) {
    m_device->SetTexture(0, nullptr);
    m_lastHookTexture = texture;
    m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    m_device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
    m_device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
    m_device->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_MODULATE);
    m_device->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
    m_device->SetTextureStageState(0, GFXTSS_COLORARG2, GFXTA_DIFFUSE);
    m_device->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_SELECTARG1);
    m_device->SetTextureStageState(0, GFXTSS_ALPHAARG1, GFXTA_TEXTURE);
    m_device->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
    m_device->SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_LINEAR);
    m_device->SetVertexShader(nullptr);
    m_device->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE | GFXFVF_TEX1);
    // The stride of 28 follows from the format above: 16 bytes of transformed position, 4 of
    // colour and 8 of texture coordinates.
    m_device->SetStreamSource(0, m_hookBuffer, 0, 28);
    m_device->SetTexture(0, texture);
    m_device->SetPixelShader(nullptr);
  }
  // Nothing writes the hook's vertices yet; the lock is released at once so
  // the buffer never stays locked between the two calls.
  void* p = nullptr;
  GFXRESULT r = m_hookBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD);
  if (GFX_SUCCEEDED(r)) m_hookBuffer->Unlock();
  return r;
}

int geDisplayD3D::DrawTexturedQuad(int, int, gfxBaseTexture* texture) {
  if (!IsDeviceReady() || !m_hookBuffer) return GE_E_FAIL;
  if (texture != m_lastHookTexture) BeginTexturedQuad(0, 0, 0, 0, 0, texture);
  void* p = nullptr;
  GFXRESULT r = m_hookBuffer->Lock(0, 0, &p, 0);
  if (GFX_FAILED(r)) return r;
  m_hookBuffer->Unlock();
  return m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, 2);
}
