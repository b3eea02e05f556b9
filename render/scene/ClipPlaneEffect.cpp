/*
 * Draws a coloured display list through one shared effect that takes four clipping planes as
 * parameters. Create has to succeed before Draw does anything, and it can be tried again after a
 * failure or a Release, since both leave the effect pointer null. Draw finds the display through
 * the list, loads matrices and planes into the effect, then lets the list render inside the
 * effect's first pass.
 */
#include "render/scene/ClipPlaneEffect.h"

#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayList.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geLoadShaderEffect.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "render/scene/SceneMath.h"

namespace {
gfxEffect* s_effect = nullptr;
gfxVertexDeclaration* s_decl = nullptr;
}  // namespace

gfxEffect* ClipPlaneEffect::Effect() { return s_effect; }

bool ClipPlaneEffect::Create(geDisplayD3D* display) {
  if (s_effect) return true;
  if (!display || !display->GetDevice()) return false;
  gfxDevice* device = display->GetDevice();
  const gfxVertexElement elements[] = {
      {0, 0, GFXDECLTYPE_FLOAT3, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_POSITION, 0},
      {0, 12, GFXDECLTYPE_COLOR, GFXDECLMETHOD_DEFAULT, GFXDECLUSAGE_COLOR, 0},
      GFXDECL_END()};
  // A declaration kept from a failed earlier attempt is reused. Failing to make one does not fail
  // Create; Draw then leaves the device's current declaration set.
  if (!s_decl && GFX_FAILED(device->CreateVertexDeclaration(elements, &s_decl))) s_decl = nullptr;
  if (!geLoadShaderEffect(display->m_arkMan, device, "clipPlanes.fx", "shader.ark", &s_effect)) {
    s_effect = nullptr;
    geLogPrintf(g_MessageLogger, 2, 0, "Shader compile failed for clipPlanes.fx");
    return false;
  }
  return true;
}

void ClipPlaneEffect::Release() {
  if (s_effect) s_effect->Release();
  if (s_decl) s_decl->Release();
  s_effect = nullptr;
  s_decl = nullptr;
}

void ClipPlaneEffect::Draw(geDisplayList* list, const gfxVector4 cp[4]) {
  if (!s_effect || !list || !cp) return;
  geDisplayD3D* display = dynamic_cast<geDisplayD3D*>(list->m_display);
  if (!display || !display->IsDeviceReady() || !display->GetDevice()) return;
  gfxMatrix view, proj;
  std::memcpy(view.m, display->GetViewMatrix()->m, sizeof view.m);
  std::memcpy(proj.m, display->GetProjectionMatrix()->m, sizeof proj.m);
  const gfxMatrix world = scenemath::Identity();
  // World is the identity, so the list's vertices must already be in world coordinates, like the
  // planes. The row-vector product is transposed for the effect.
  const gfxMatrix wvp = scenemath::Transpose(scenemath::Mul(scenemath::Mul(world, view), proj));
  s_effect->SetTechnique("ClippedPoly");
  s_effect->SetMatrix("worldViewProj", &wvp);
  s_effect->SetMatrix("world", &world);
  static const char* const names[4] = {"cp0", "cp1", "cp2", "cp3"};
  for (int i = 0; i < 4; ++i) s_effect->SetVector(names[i], &cp[i]);
  if (s_decl) display->GetDevice()->SetVertexDeclaration(s_decl);
  uint32_t passes = 0;
  s_effect->Begin(&passes, 0);
  s_effect->BeginPass(0);
  list->Render();
  s_effect->EndPass();
  s_effect->End();
}
