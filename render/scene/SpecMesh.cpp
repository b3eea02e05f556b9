/*
 * Draws lit scene meshes with one effect that all of them share. CreateShaders has to load it
 * first, and also lends it to the engine mesh for Detail draws; until then Render draws nothing.
 * Render sends the light and eye values, opens the effect's pass and hands over to the engine
 * mesh, while BeginSubmesh supplies the matrices and DrawSubset the textures. A cube-face view
 * travels from SetEffectParameters to BeginSubmesh through m_renderView, which is set only during
 * a Render.
 */
#include "render/scene/SpecMesh.h"

#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geLoadShaderEffect.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/SceneLighting.h"
#include "render/scene/SceneMath.h"

namespace {
gfxEffect* s_effect = nullptr;
gfxVertexDeclaration* s_declA = nullptr;
gfxVertexDeclaration* s_declB = nullptr;

// A failed effect call is logged and the draw goes on.
void Check(GFXRESULT r) {
  if (GFX_FAILED(r)) geLogPrintf(g_MessageLogger, 2, 0, "D3D error = %x", (unsigned)r);
}
}  // namespace

SpecMesh::SpecMesh(const char* name, geDisplay* display, uint32_t sceneFlags) : geMeshDX(display) {
  std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
  m_vertexFormat = 0;
  // The flags are single bits of sceneFlags: 0x10 turns on the specular map alone, 0x98 all three.
  m_hasSpecularMap = (sceneFlags >> 4) & 1;
  m_secondTexCoords = (sceneFlags >> 3) & 1;
  m_hasReflection = (sceneFlags >> 7) & 1;
}

SpecMesh::~SpecMesh() = default;

gfxEffect* SpecMesh::Effect() { return s_effect; }

bool SpecMesh::CreateShaders(geDisplayD3D* display) {
  if (s_effect) return true;
  if (!display || !display->GetDevice()) return false;
  gfxDevice* device = display->GetDevice();
  const gfxVertexElement a[] = {{0, 0, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_POSITION, 0},
                                {0, 12, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_NORMAL, 0},
                                {0, 24, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 0},
                                GFXDECL_END()};
  const gfxVertexElement b[] = {{0, 0, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_POSITION, 0},
                                {0, 12, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_NORMAL, 0},
                                {0, 24, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 0},
                                {0, 32, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 1},
                                GFXDECL_END()};
  // Only a missing declaration is made, so a call after a failed effect load reuses those it
  // already has. A declaration that fails does not fail the call.
  if (!s_declA && GFX_FAILED(device->CreateVertexDeclaration(a, &s_declA))) s_declA = nullptr;
  if (s_declA) device->SetVertexDeclaration(s_declA);
  if (!s_declB && GFX_FAILED(device->CreateVertexDeclaration(b, &s_declB))) s_declB = nullptr;
  if (s_declB) device->SetVertexDeclaration(s_declB);
  if (!geLoadShaderEffect(display->m_arkMan, device, "diffusePPSpecPPW.fx", "shader.ark", &s_effect)) {
    geLogPrintf(g_MessageLogger, 2, 0, "Shader compile failed for diffusePPSpecPPW.fx");
    return false;
  }
  geMeshDX::SetDetailEffect(s_effect, s_declA);
  return true;
}

void SpecMesh::ReleaseShaders() {
  if (!s_effect) return;
  // The engine mesh gives up the effect and declaration before they are released, so it is not
  // left with dead pointers.
  geMeshDX::SetDetailEffect(nullptr, nullptr);
  s_effect->Release();
  if (s_declA) s_declA->Release();
  if (s_declB) s_declB->Release();
  s_effect = nullptr;
  s_declA = s_declB = nullptr;
}

const char* SpecMesh::ChooseTechnique(int32_t lightModel, bool maxGraphics) const {
  // Without a specular map the light model and graphics level do not matter. With one, the
  // multiple-light techniques need both a model other than the single light and maximum graphics.
  if (!m_hasSpecularMap) return "DiffusePPSpecularPP";
  if (lightModel != LIGHTMODEL_1_LIGHT && maxGraphics)
    return m_shadowVariant ? "DiffusePPSpecularPPMultMapShadow" : "DiffusePPSpecularPPMultMap";
  return "DiffusePPSpecularPPMap";
}

void SpecMesh::SetEffectParameters(const gfxMatrix* view) {
  const TableLightDesc& light = scenelighting::TableLight();
  Check(s_effect->SetTechnique(ChooseTechnique(light.lightModel, BumpMesh::IsMaxGraphics())));
  Check(D3D()->GetDevice()->SetVertexDeclaration(m_secondTexCoords ? s_declB : s_declA));
  // The pointer is kept, not the matrix, so the caller's view must live until Render ends. Null
  // means the display's own view, here and in BeginSubmesh.
  m_renderView = view;
  gfxMatrix v{};
  if (view)
    v = *view;
  else
    std::memcpy(v.m, D3D()->GetViewMatrix()->m, sizeof v.m);
  const gfxVector4 eye = scenemath::EyeOf(v);
  s_effect->SetVector("eyePosition", &eye);
  auto vec3 = [&](const char* name, const float* c, float scale = 1.0f) {
    const gfxVector4 v4{c[0] * scale, c[1] * scale, c[2] * scale, 0.0f};
    Check(s_effect->SetVector(name, &v4));
  };
  vec3("lightPosition", light.position);
  const gfxVector4 length{0.0f, light.length, 0.0f, 0.0f};
  Check(s_effect->SetVector("lightLength", &length));
  vec3("lightDiffuse", light.diffuseTable);
  vec3("lightAmbient", light.ambientTable);
  const gfxVector4 atten{light.attenuation[0], light.attenuation[1], light.attenuation[2],
                         light.attenuation[3]};
  Check(s_effect->SetVector("lightAtten", &atten));
  const int32_t n = scenelighting::LightCount();
  const float(*pos)[4] = scenelighting::LightPositions();
  // All eight positions are sent whatever the count, so LightPositions must have eight rows;
  // numlights carries the count itself.
  for (int i = 0; i < 8; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "lightPosArray%d", i);
    const gfxVector4 p{pos[i][0], pos[i][1], pos[i][2], 0.0f};
    Check(s_effect->SetVector(name, &p));
  }
  Check(s_effect->SetInt("numlights", n));
  // Each light is dimmed as their number grows: the factor is 1.325 for one light, 0.8 for four
  // and 0.1 for eight. Nine would turn it negative.
  vec3("lightSpecular", light.specularTable, 1.5f - 0.175f * (float)n);
  s_effect->SetFloat("specularScale", 2.5f);
  s_effect->SetFloat("alphaMod", m_alphaMod);
}

int SpecMesh::BeginSubmesh(geSubmesh* submesh) {
  geMeshDX::BeginSubmesh(submesh);
  if (!s_effect || !submesh) return 0;
  const gfxMatrix world = scenemath::SubmeshWorld(*this, *submesh);
  gfxMatrix vp;
  // A cube face pairs its view with the cube-face projection; the display's projection belongs to
  // the window.
  if (m_renderView) {
    vp = scenemath::Mul(*m_renderView, CubeFaceProjection());
  } else {
    gfxMatrix view, proj;
    std::memcpy(view.m, D3D()->GetViewMatrix()->m, sizeof view.m);
    std::memcpy(proj.m, D3D()->GetProjectionMatrix()->m, sizeof proj.m);
    vp = scenemath::Mul(view, proj);
  }
  const gfxMatrix wvp = scenemath::Transpose(scenemath::Mul(world, vp));
  s_effect->SetMatrix("worldViewProj", &wvp);
  s_effect->SetMatrix("world", &world);
  // The pass is already open here, so changed values reach the device only through a commit.
  s_effect->CommitChanges();
  return 0;
}

int SpecMesh::DrawSubset(gePart* part, geSubmesh* submesh) {
  if (s_effect && part) {
    geDisplayD3D* d = D3D();
    auto tex = [&](int slot) -> gfxBaseTexture* {
      geTexture* t = part->textures[slot];
      return t && d->PrepareTexture(t) ? geDisplayD3D::DeviceTexture(t) : nullptr;
    };
    s_effect->SetTexture("diffuse", tex(GE_SLOT_DIFFUSE));
    s_effect->SetTexture("specular", m_hasSpecularMap ? tex(GE_SLOT_SPECULAR) : nullptr);
    // A reflection texture that is absent or cannot be prepared comes back null, and hasReflect
    // then turns off with it.
    gfxBaseTexture* refl = m_hasReflection ? tex(GE_SLOT_REFLECTION) : nullptr;
    s_effect->SetTexture("reflection", refl);
    s_effect->SetBool("hasReflect", refl != nullptr);
    s_effect->CommitChanges();
  }
  return geMeshDX::DrawSubset(part, submesh);
}

int SpecMesh::Render(bool opaque, bool transparent, void* view, int submesh) {
  if (!m_visible || !DeviceUsable() || !s_effect || m_submeshes.empty()) return 0;
  SetEffectParameters(static_cast<const gfxMatrix*>(view));
  uint32_t passes = 0;
  s_effect->Begin(&passes, 0);
  s_effect->BeginPass(0);
  // The base gets no view, because BeginSubmesh takes it from m_renderView; that is cleared
  // afterwards, as the caller's matrix may not outlive the call.
  geMeshDX::Render(opaque, transparent, nullptr, submesh);
  s_effect->EndPass();
  s_effect->End();
  m_renderView = nullptr;
  return 0;
}
