/*
 * Draws meshes whose light is baked into a second texture, through one effect and vertex
 * declaration shared by all of them. CreateShaders must succeed first, or rendering returns
 * without drawing. Both public ways of drawing meet in RenderWith, which sets the values common to
 * the whole mesh, opens the pass and runs the base class's Render. Inside that pass the submesh
 * step supplies the matrix and the part step the textures, with the chosen view and alpha scale
 * handed over in members.
 */
#include "render/scene/LMMesh.h"

#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geLoadShaderEffect.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "render/scene/OpaqueDraw.h"
#include "render/scene/SceneMath.h"

namespace {
gfxEffect* s_effect = nullptr;
gfxVertexDeclaration* s_decl = nullptr;
}  // namespace

// Row-vector, left-handed projection mapping depth to 0 at the near plane and 1 at the far. With
// near 0.1 and far 1000, m[2][2] is about 1.0001 and m[3][2] about -0.10001, so z = 0.1 gives 0. A
// zero angle takes the largest float instead of dividing by zero.
gfxMatrix PerspectiveFovLH(float fov, float aspect, float nearPlane, float farPlane) {
  gfxMatrix p{};
  const float t = std::tan(fov * 0.5f);
  const float ys = t == 0.0f ? 3.4028235e38f : 1.0f / t;
  p.m[0][0] = ys / aspect;
  p.m[1][1] = ys;
  p.m[2][2] = farPlane / (farPlane - nearPlane);
  p.m[2][3] = 1.0f;
  p.m[3][2] = nearPlane * farPlane / (nearPlane - farPlane);
  return p;
}

// A square 90 degree view, so six faces together cover every direction; tan(45 degrees) makes both
// scales 1.
gfxMatrix CubeFaceProjection() { return PerspectiveFovLH(1.5707964f, 1.0f, 0.1f, 1000.0f); }

LMMesh::LMMesh(geDisplay* display, const char* name) : geMeshDX(display) {
  std::snprintf(m_name, sizeof m_name, "%s", name);
  m_vertexFormat = 0;  // drawn through the effect only
}

LMMesh::~LMMesh() = default;

gfxEffect* LMMesh::Effect() { return s_effect; }

bool LMMesh::CreateShaders(geDisplayD3D* display) {
  if (s_effect) return true;
  if (!display || !display->GetDevice()) return false;
  gfxDevice* device = display->GetDevice();
  // The elements span 28 bytes: position, then two texture coordinate pairs at offsets 12 and 20.
  const gfxVertexElement elements[] = {
      {0, 0, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_POSITION, 0},
      {0, 12, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 0},
      {0, 20, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 1},
      GFXDECL_END()};
  if (!s_decl && GFX_FAILED(device->CreateVertexDeclaration(elements, &s_decl))) s_decl = nullptr;
  if (s_decl) device->SetVertexDeclaration(s_decl);
  if (!geLoadShaderEffect(display->m_arkMan, device, "lightmap.fx", "shader.ark", &s_effect)) {
    geLogPrintf(g_MessageLogger, 2, 0, "Shader compile failed for lightmap.fx");
    return false;
  }
  return true;
}

void LMMesh::ReleaseShaders() {
  if (s_effect) s_effect->Release();
  if (s_decl) s_decl->Release();
  s_effect = nullptr;
  s_decl = nullptr;
}

int LMMesh::BeginSubmesh(geSubmesh* submesh) {
  geMeshDX::BeginSubmesh(submesh);
  if (!s_effect || !submesh) return 0;
  const gfxMatrix world = scenemath::SubmeshWorld(*this, *submesh);
  gfxMatrix vp;
  // Set by RenderWith for a cube face; null means the main view, which uses the display's own
  // matrices.
  if (m_renderView) {
    vp = scenemath::Mul(*m_renderView, CubeFaceProjection());
  } else {
    geDisplayD3D* d = D3D();
    gfxMatrix view, proj;
    std::memcpy(view.m, d->GetViewMatrix()->m, sizeof view.m);
    std::memcpy(proj.m, d->GetProjectionMatrix()->m, sizeof proj.m);
    vp = scenemath::Mul(view, proj);
  }
  const gfxMatrix wvp = scenemath::Transpose(scenemath::Mul(world, vp));
  s_effect->SetMatrix("worldViewProj", &wvp);
  // The pass is already open, so the changed matrix must be committed before the draw.
  s_effect->CommitChanges();
  return 0;
}

int LMMesh::DrawSubset(gePart* part, geSubmesh* submesh) {
  if (!s_effect || !part) return geMeshDX::DrawSubset(part, submesh);
  geDisplayD3D* d = D3D();
  // Gives null both for an empty slot and for a texture that could not be prepared.
  auto tex = [&](int slot) -> gfxBaseTexture* {
    geTexture* t = part->textures[slot];
    return t && d->PrepareTexture(t) ? geDisplayD3D::DeviceTexture(t) : nullptr;
  };
  gfxBaseTexture* diffuse = tex(GE_SLOT_DIFFUSE);
  s_effect->SetTexture("diffuse", diffuse);
  // An index of -1 means each part brings its own lightmap; otherwise RenderWith has already set
  // the mesh's shared one.
  if (m_lightmapIndex == -1 && part->textures[GE_SLOT_LIGHTMAP])
    s_effect->SetTexture("lightmap", tex(GE_SLOT_LIGHTMAP));
  gfxBaseTexture* emissive = tex(GE_SLOT_EMISSIVE);
  s_effect->SetTexture("emissivemap", emissive);
  s_effect->SetBool("hasEmissive", emissive != nullptr);
  // Both techniques' alpha is the diffuse texture's (times the strength).
  const OpaqueDraw opaque(d->GetDevice(), diffuse, m_alphaScale);
  s_effect->CommitChanges();
  return geMeshDX::DrawSubset(part, submesh);
}

int LMMesh::RenderWith(const char* technique, const gfxMatrix* view, bool opaque, bool transparent,
                       int submesh, float alphaMod) {
  if (!m_visible || !DeviceUsable() || !s_effect) return 0;
  gfxDevice* device = D3D()->GetDevice();
  s_effect->SetTechnique(technique);
  device->SetVertexDeclaration(s_decl);
  if (m_lightmapIndex != -1 && m_lightmapTexture) {
    geTexture* t = static_cast<geTexture*>(m_lightmapTexture);
    if (D3D()->PrepareTexture(t)) s_effect->SetTexture("lightmap", geDisplayD3D::DeviceTexture(t));
  }
  const gfxVector4 contrast{m_contrast, m_contrast, m_contrast, m_contrast};
  const gfxVector4 brightness{m_brightness[0], m_brightness[1], m_brightness[2], 1.0f};
  s_effect->SetVector("contrast", &contrast);
  s_effect->SetVector("brightness", &brightness);
  s_effect->SetFloat("alphaMod", alphaMod);
  // Tells DrawSubset how far the strength lowers the alpha: DrawDetail at 0.4 gives 0.4, while
  // Render's technique gives 1.
  m_alphaScale = std::strcmp(technique, "LightmapDetail") == 0 ? alphaMod : 1.0f;
  m_renderView = view;
  uint32_t passes = 0;
  s_effect->Begin(&passes, 0);
  s_effect->BeginPass(0);
  // The base gets no view, because BeginSubmesh reads it from m_renderView. The pointer is
  // borrowed for this call and cleared below.
  geMeshDX::Render(opaque, transparent, nullptr, submesh);
  s_effect->EndPass();
  s_effect->End();
  m_renderView = nullptr;
  return 0;
}

int LMMesh::Render(bool opaque, bool transparent, void* view, int submesh) {
  return RenderWith("LightmapEmissive", static_cast<const gfxMatrix*>(view), opaque, transparent, submesh,
                    1.0f);
}

int LMMesh::DrawDetail(const gfxMatrix* view, float strength) {
  return RenderWith("LightmapDetail", view, true, true, -1, strength);
}
