/*
 * Gives the lit meshes their light values, read afresh from the loaded location or the table data
 * at each call. The light, its positions and the scales have fallbacks for when nothing usable is
 * loaded, while Environment may return null.
 */
#include "render/scene/SceneLighting.h"

#include "physics/table/TableData.h"
#include "render/LoadScene.h"
#include "render/scene/Scene.h"
#include "render/table/PoolTable.h"

namespace scenelighting {

namespace {
TableLightDesc DefaultLight() {
  TableLightDesc l;
  for (int i = 0; i < 3; ++i) {
    l.ambientTable[i] = l.ambientBalls[i] = 0.35f;
    l.diffuseTable[i] = l.diffuseBalls[i] = 0.8f;
    l.specularTable[i] = 0.4f;
  }
  l.position[2] = 60.0f;
  l.attenuation[0] = 1.0f;
  return l;
}
// Only the first row is a light; LightCount returns 1 along with it.
const float kOneLight[8][4] = {{0.0f, 0.0f, 60.0f, 0.0f}};
}  // namespace

const TableLightDesc& TableLight() {
  // Static, so the returned reference outlives the call.
  static const TableLightDesc fallback = DefaultLight();
  if (g_LoadScene && g_LoadScene->GetTableMesh()) return g_LoadScene->GetTableMesh()->Light();
  return fallback;
}

const float (*LightPositions())[4] {
  // The same condition as in LightCount, so that positions and count always come from the same
  // source.
  if (g_LoadScene && g_LoadScene->GetLightCount() > 0) return g_LoadScene->GetLightPositions4();
  return kOneLight;
}

int32_t LightCount() {
  if (g_LoadScene && g_LoadScene->GetLightCount() > 0) return g_LoadScene->GetLightCount();
  return 1;
}

gfxCubeTexture* Environment() {
  return g_LoadScene && g_LoadScene->GetRoomModel() ? g_LoadScene->GetRoomModel()->GetSceneCubeMap()
                                                    : nullptr;
}

float SpecularScale() {
  const float s = g_TableData.desc.bedSpecularAdjust;
  // Zero or less counts as no adjustment and gives 1, while 0.5 stays 0.5.
  return s > 0.0f ? s : 1.0f;
}
float SpecularPowerScale() {
  const float s = g_TableData.desc.bedSpecularPowerAdjust;
  return s > 0.0f ? s : 1.0f;
}
float TableContrast() {
  const float c = g_TableData.desc.bedShadowContrast;
  return c > 0.0f ? c : 1.0f;
}
// No fallback here: a brightness of zero is passed on as it is.
const float* TableBrightness() { return g_TableData.desc.bedShadowBrightness; }

}  // namespace scenelighting
