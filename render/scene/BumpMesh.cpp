/*
 * Draws meshes through one bump-mapping effect that all BumpMesh objects share, so CreateShaders
 * must succeed before Render draws anything. Render has SetupEffect load the technique, lights and
 * view, opens the effect's pass and runs the base class's Render inside it. BeginSubmesh supplies
 * the matrices and DrawSubset the textures and their flags, each committing its values to the open
 * pass. Cloth parts may have relief and detail folded into one texture, which is made once per
 * pair and cached.
 */
#include "render/scene/BumpMesh.h"

#include <algorithm>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geLoadShaderEffect.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "render/scene/ClothRelief.h"
#include "render/scene/LMMesh.h"
#include "render/scene/OpaqueDraw.h"
#include "render/scene/SceneLighting.h"
#include "render/scene/SceneMath.h"

namespace {
// Null means no shaders are loaded; the drawing methods and CreateShaders test it.
gfxEffect* s_effect = nullptr;
gfxVertexDeclaration* s_decl56 = nullptr;
gfxVertexDeclaration* s_decl64 = nullptr;
geTexture* s_gradient = nullptr;
int s_anisotropy = 0;

// The effect's colour and relief textures filtered as the setting asks.
void ApplyAnisotropy(gfxEffect* e) {
  // The setting may arrive before the effect exists. SetAnisotropy keeps the value, and
  // CreateShaders applies it once the effect is loaded.
  if (!e) return;
  for (const char* t : {"diffuse", "bump", "detail"}) {
    // Values 0 and 1 both mean plain linear filtering with a maximum of 1; 8 selects the
    // anisotropic filter with a maximum of 8.
    e->SetSamplerState(t, GFXSAMP_MINFILTER, s_anisotropy > 1 ? GFXTEXF_ANISOTROPIC : GFXTEXF_LINEAR);
    e->SetSamplerState(t, GFXSAMP_MAXANISOTROPY, (uint32_t)std::max(1, s_anisotropy));
  }
}
// Remembered because ReleaseShaders takes no display, and the gradient must be released through
// the one that loaded it.
geDisplay* s_gradientDisplay = nullptr;
bool s_maxGraphics = true;

// A failure is only logged; drawing carries on.
void Check(GFXRESULT r) {
  if (GFX_FAILED(r)) geLogPrintf(g_MessageLogger, 2, 0, "D3D error = %x", (unsigned)r);
}
}  // namespace

BumpMesh::BumpMesh(const char* name, geDisplay* display, uint32_t creationFlags) : geMeshDX(display) {
  std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
  m_vertexFormat = 0;
  // Each switch is one bit of creationFlags: 24 (8 + 16) turns on the second texture coordinates
  // and the specular map, 64 iridescence and 128 reflection.
  m_secondUvLayout = (creationFlags >> 3) & 1;
  m_specularOn = (creationFlags >> 4) & 1;
  m_iridescent = (creationFlags >> 6) & 1;
  m_reflective = (creationFlags >> 7) & 1;
  m_shadowed = 1;
}

BumpMesh::~BumpMesh() {
  // Each entry owns three references: the fold itself and the two AddRef calls made in
  // FoldedRelief. The fold may be null.
  for (const Folded& f : m_folded)
    for (geTexture* t : {f.folded, f.relief, f.detail})
      if (t) m_display->ReleaseTexture(t);
}

geTexture* BumpMesh::FoldedRelief(geTexture* relief, geTexture* detail) {
  // Meshes with a common owner use its cache, so a pair is folded once for them all. The test
  // against this stops an owner that names itself from recursing for ever.
  if (m_foldedOwner && m_foldedOwner != this) return m_foldedOwner->FoldedRelief(relief, detail);
  for (const Folded& f : m_folded)
    if (f.relief == relief && f.detail == detail) return f.folded;
  // The pair is held while the fold is kept: another picture made at the same
  // address could not be taken for it.
  relief->AddRef();
  detail->AddRef();
  // Whatever Make returns is cached, null included, so the same pair is not folded again for each
  // draw.
  m_folded.push_back({relief, detail, clothrelief::Make(D3D(), relief, detail)});
  return m_folded.back().folded;
}

gfxEffect* BumpMesh::Effect() { return s_effect; }
void BumpMesh::SetMaxGraphics(bool on) { s_maxGraphics = on; }
bool BumpMesh::IsMaxGraphics() { return s_maxGraphics; }

// Can be called repeatedly: an existing effect returns true at once. A false result leaves
// s_effect null, so Render draws nothing and a later call tries again.
bool BumpMesh::CreateShaders(geDisplayD3D* display) {
  if (s_effect) return true;
  if (!display || !display->GetDevice()) return false;
  gfxDevice* device = display->GetDevice();
  // Offsets are in bytes: the binormal starts at 44 and takes three floats, which ends the vertex
  // at 56.
  const gfxVertexElement e56[] = {
      {0, 0, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_POSITION, 0},
      {0, 12, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_NORMAL, 0},
      {0, 24, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 0},
      {0, 32, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TANGENT, 0},
      {0, 44, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_BINORMAL, 0},
      GFXDECL_END()};
  // The same layout with a second pair of texture coordinates at 56, making 64 bytes. SetupEffect
  // picks it when m_secondUvLayout is set.
  const gfxVertexElement e64[] = {
      {0, 0, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_POSITION, 0},
      {0, 12, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_NORMAL, 0},
      {0, 24, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 0},
      {0, 32, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TANGENT, 0},
      {0, 44, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_BINORMAL, 0},
      {0, 56, GFXDECLTYPE_FLOAT2, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_TEXCOORD, 1},
      GFXDECL_END()};
  // A declaration left from an attempt whose effect failed to load is reused, not created twice.
  if (!s_decl56 && GFX_FAILED(device->CreateVertexDeclaration(e56, &s_decl56))) s_decl56 = nullptr;
  if (s_decl56) device->SetVertexDeclaration(s_decl56);
  if (!s_decl64 && GFX_FAILED(device->CreateVertexDeclaration(e64, &s_decl64))) s_decl64 = nullptr;
  if (s_decl64) device->SetVertexDeclaration(s_decl64);
  if (!geLoadShaderEffect(display->m_arkMan, device, "diffusePPBumpPPW.fx", "shader.ark", &s_effect)) {
    geLogPrintf(g_MessageLogger, 2, 0, "Shader compile failed for diffusePPBumpPPW.fx");
    return false;
  }
  ApplyAnisotropy(s_effect);
  s_gradient = display->LoadTexture("gradientStandard.tga", "art/misc/", "misc.ark", 0, false, false);
  s_gradientDisplay = display;
  // Not fatal: SetupEffect binds a null gradient instead.
  if (!s_gradient) geLogPrintf(g_MessageLogger, 0, 0, "Create gradient texture failed");
  return true;
}

void BumpMesh::SetAnisotropy(int maxAnisotropy) {
  s_anisotropy = std::max(0, maxAnisotropy);
  ApplyAnisotropy(s_effect);
}
int BumpMesh::Anisotropy() { return s_anisotropy; }

// Resets the pointers as well as releasing them, so CreateShaders can build everything afresh. The
// display that loaded the gradient must still exist here.
int BumpMesh::ReleaseShaders() {
  if (s_effect) {
    if (s_gradient && s_gradientDisplay) s_gradientDisplay->ReleaseTexture(s_gradient);
    s_gradient = nullptr;
    s_effect->Release();
    if (s_decl56) s_decl56->Release();
    if (s_decl64) s_decl64->Release();
    s_decl56 = s_decl64 = nullptr;
    s_effect = nullptr;
  }
  return 1;
}

// For vertex type 8 the iridescence texture slot holds an occlusion map instead. Clearing
// m_iridescent makes a repeated call harmless, and DrawSubset then raises hasAO in place of
// hasIrid.
void BumpMesh::ApplyOcclusionRule() {
  if (m_vertexType == 8 && m_iridescent) {
    m_occlusionMap = 1;
    m_iridescent = 0;
  }
}

int BumpMesh::ReadGeometry(geMeshStream& in, int mode) {
  const int r = geMeshDX::ReadGeometry(in, mode);
  ApplyOcclusionRule();
  return r;
}

int BumpMesh::BuildGeometry(int vertexType) {
  const int r = geMeshDX::BuildGeometry(vertexType);
  ApplyOcclusionRule();
  return r;
}

// The order of the tests is the priority. With maximum graphics and a light model other than the
// single light, the shadow or three-light technique wins even for felt or iridescent meshes; felt
// gets its own technique only after both tests have failed.
const char* BumpMesh::ChooseTechnique(int32_t lightModel, bool maxGraphics) const {
  if (!m_specularOn) return "SceneBumpSpec";
  if (lightModel != LIGHTMODEL_1_LIGHT && maxGraphics)
    return m_shadowed ? "SceneBumpSpecShadow" : "SceneBumpSpec3";
  if (m_iridescent && !m_occlusionMap) return "SceneBumpSpecIrid";
  if (m_isFelt) return "ColorBumpSpec2";
  return "SceneBumpSpec";
}

void BumpMesh::SetupEffect(const gfxMatrix* view) {
  if (!s_effect) return;
  // The technique cannot be changed inside an open pass, so a call made during Render closes the
  // pass here and opens it again at the end.
  if (m_insideRender) {
    s_effect->EndPass();
    s_effect->End();
  }
  const TableLightDesc& light = scenelighting::TableLight();
  Check(s_effect->SetTechnique(ChooseTechnique(light.lightModel, s_maxGraphics)));
  D3D()->GetDevice()->SetVertexDeclaration(m_secondUvLayout ? s_decl64 : s_decl56);
  // Kept for BeginSubmesh, which must build its matrices from the same view that gives eyePosition
  // here.
  m_mainView = view == nullptr;
  m_viewOverride = view ? *view : gfxMatrix{};
  gfxMatrix v = view ? *view : gfxMatrix{};
  if (!view) std::memcpy(v.m, D3D()->GetViewMatrix()->m, sizeof v.m);
  const gfxVector4 eye = scenemath::EyeOf(v);
  Check(s_effect->SetVector("eyePosition", &eye));
  if (!view) Check(s_effect->SetBool("hasShadow", false));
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
  // All eight slots are written whatever the light count, so LightPositions must supply eight
  // rows; numlights tells the effect how many to use.
  for (int i = 0; i < 8; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "lightPosArray%d", i);
    const gfxVector4 p{pos[i][0], pos[i][1], pos[i][2], 0.0f};
    Check(s_effect->SetVector(name, &p));
  }
  Check(s_effect->SetInt("numlights", n));
  // The highlight weakens as lights are added: the factor is 1.375 for one light, 1.0 for four and
  // 0.5 for eight.
  vec3("lightSpecular", light.specularTable, 1.5f - 0.125f * (float)n);
  const float white[3] = {1.0f, 1.0f, 1.0f};
  vec3("feltColor", m_isFelt ? m_feltColor : white);
  Check(s_effect->SetBool("isFelt", m_isFelt != 0));
  Check(s_effect->SetFloat("specularScale", m_isFelt ? scenelighting::SpecularScale() : 3.0f));
  Check(s_effect->SetFloat("specularPowerScale", m_isFelt ? scenelighting::SpecularPowerScale() : 1.0f));
  if (m_iridescent && !m_occlusionMap) {
    geDisplayD3D* d = D3D();
    Check(s_effect->SetTexture("gradient", s_gradient && d->PrepareTexture(s_gradient)
                                               ? geDisplayD3D::DeviceTexture(s_gradient)
                                               : nullptr));
    Check(s_effect->SetFloat("iridescence_speed_scale", m_iridSpeedScale));
    Check(s_effect->SetFloat("iridescence_speed_bias", m_iridSpeedBias));
    Check(s_effect->SetFloat("iridescense_blend", m_iridBlend));
  }
  // A view passed in is drawn with the cube-face projection, and such faces get no environment
  // texture.
  if (m_reflective) Check(s_effect->SetTexture("environment", view ? nullptr : scenelighting::Environment()));
  if (m_occlusionMap) {
    const float c = scenelighting::TableContrast();
    const gfxVector4 contrast{c, c, c, c};
    const float* b = scenelighting::TableBrightness();
    const gfxVector4 brightness{b[0], b[1], b[2], 1.0f};
    Check(s_effect->SetVector("contrast", &contrast));
    Check(s_effect->SetVector("brightness", &brightness));
  }
  s_effect->CommitChanges();
  if (m_insideRender) {
    uint32_t passes = 0;
    s_effect->Begin(&passes, 0);
    s_effect->BeginPass(0);
  }
}

int BumpMesh::BeginSubmesh(geSubmesh* submesh) {
  geMeshDX::BeginSubmesh(submesh);
  if (!s_effect || !submesh) return 0;
  const gfxMatrix world = scenemath::SubmeshWorld(*this, *submesh);
  gfxMatrix vp;
  // A view passed to Render is paired with the cube-face projection; the main view uses the
  // display's own two matrices.
  if (!m_mainView) {
    vp = scenemath::Mul(m_viewOverride, CubeFaceProjection());
  } else {
    gfxMatrix view, proj;
    std::memcpy(view.m, D3D()->GetViewMatrix()->m, sizeof view.m);
    std::memcpy(proj.m, D3D()->GetProjectionMatrix()->m, sizeof proj.m);
    vp = scenemath::Mul(view, proj);
  }
  // World comes first, then view and projection. Only this product is transposed for the effect;
  // matWorld is passed as it stands.
  const gfxMatrix wvp = scenemath::Transpose(scenemath::Mul(world, vp));
  Check(s_effect->SetMatrix("worldViewProj", &wvp));
  Check(s_effect->SetMatrix("matWorld", &world));
  // The pass is already open, so new values reach the device only when committed.
  s_effect->CommitChanges();
  return 0;
}

int BumpMesh::DrawSubset(gePart* part, geSubmesh* submesh) {
  if (!s_effect || !part) return geMeshDX::DrawSubset(part, submesh);
  geDisplayD3D* d = D3D();
  gfxBaseTexture* diffuse = nullptr;
  bool greyInBump = false;
  {
    // Gives null for an empty slot and for a texture that cannot be prepared, so the has... flags
    // below follow what is really bound.
    auto tex = [&](int slot) -> gfxBaseTexture* {
      geTexture* t = part->textures[slot];
      return t && d->PrepareTexture(t) ? geDisplayD3D::DeviceTexture(t) : nullptr;
    };
    // A part that names its relief map for its colour too (the cloth) has a
    // grey colour, kept in the relief's alpha: read once, its pixels opaque.
    greyInBump =
        part->textures[GE_SLOT_DIFFUSE] && part->textures[GE_SLOT_DIFFUSE] == part->textures[GE_SLOT_BUMP];
    gfxBaseTexture* bump = tex(GE_SLOT_BUMP);
    // If the relief could not be prepared, the flag drops and the colour slot is tried in the
    // usual way.
    greyInBump = greyInBump && bump;
    diffuse = greyInBump ? nullptr : tex(GE_SLOT_DIFFUSE);
    Check(s_effect->SetBool("greyInBump", greyInBump));
    gfxBaseTexture* detail = m_detailOn ? tex(GE_SLOT_DETAIL) : nullptr;
    // The cloth's detail folded into its grey where the effect reads it so
    // (an effect without detailInBump keeps reading the two apart).
    const bool foldable = GFX_SUCCEEDED(s_effect->SetBool("detailInBump", false)) && greyInBump && detail;
    geTexture* folded =
        foldable ? FoldedRelief(part->textures[GE_SLOT_BUMP], part->textures[GE_SLOT_DETAIL]) : nullptr;
    const bool detailInBump = folded && d->PrepareTexture(folded) && geDisplayD3D::DeviceTexture(folded);
    if (detailInBump) {
      bump = geDisplayD3D::DeviceTexture(folded);
      s_effect->SetBool("detailInBump", true);
    }
    s_effect->SetTexture("diffuse", diffuse);
    Check(s_effect->SetTexture("bump", bump));
    gfxBaseTexture* spec = m_specularOn ? tex(GE_SLOT_SPECULAR) : nullptr;
    // A specular mask that is the colour texture itself is read with it
    // (where the effect can).
    const bool specInDiffuse =
        GFX_SUCCEEDED(s_effect->SetBool("specInDiffuse", false)) && spec && spec == diffuse;
    // The texture is then bound only as diffuse, yet hasSpec below stays true because the mask is
    // still in use.
    if (specInDiffuse) s_effect->SetBool("specInDiffuse", true);
    Check(s_effect->SetTexture("specular", specInDiffuse ? nullptr : spec));
    Check(s_effect->SetBool("hasSpec", spec != nullptr));
    Check(s_effect->SetTexture("detail", detailInBump ? nullptr : detail));
    // Stays true when the detail was folded into the relief, although its own texture is then
    // null.
    Check(s_effect->SetBool("hasDetail", detail != nullptr));
    gfxBaseTexture* irid = tex(GE_SLOT_IRIDESCENCE);
    Check(s_effect->SetTexture("iridescense", irid));
    // One texture slot serves two purposes, and m_occlusionMap decides which, so hasIrid and hasAO
    // are not both true.
    Check(s_effect->SetBool("hasIrid", irid != nullptr && !m_occlusionMap));
    Check(s_effect->SetBool("hasAO", irid != nullptr && m_occlusionMap));
    gfxBaseTexture* refl = m_reflective ? tex(GE_SLOT_REFLECTION) : nullptr;
    Check(s_effect->SetTexture("reflection", refl));
    Check(s_effect->SetBool("hasReflect", refl != nullptr));
  }
  // The pixels' alpha is the diffuse texture's, or one.
  const OpaqueDraw opaque =
      greyInBump ? OpaqueDraw(d->GetDevice(), 255.0f) : OpaqueDraw(d->GetDevice(), diffuse);
  // The opaque object above is a named local so that it lives until the draw below has returned.
  s_effect->CommitChanges();
  return geMeshDX::DrawSubset(part, submesh);
}

// Takes view as a pointer to a gfxMatrix, or null for the main view. The result is 0 whether or
// not anything was drawn.
int BumpMesh::Render(bool opaque, bool transparent, void* view, int submesh) {
  if (!m_visible || !DeviceUsable() || !s_effect) return 0;
  // Runs while m_insideRender is still 0, so it does not try to close a pass that has not been
  // opened.
  SetupEffect(static_cast<const gfxMatrix*>(view));
  uint32_t passes = 0;
  s_effect->Begin(&passes, 0);
  s_effect->BeginPass(0);
  m_insideRender = 1;
  // The base class gets a null view because SetupEffect has already stored the real one for
  // BeginSubmesh.
  geMeshDX::Render(opaque, transparent, nullptr, submesh);
  s_effect->EndPass();
  s_effect->End();
  m_insideRender = 0;
  // Back to the main view, so an override does not outlast this call.
  m_mainView = true;
  return 0;
}
