#pragma once
// The one tube light over the table that the ball drawing tests light their
// balls with, so their pictures compare alike.
#include <cstring>

#include "render/balls/BallD3D.h"

namespace rhtest {

// computedHighlight off: the highlight from the room's specular map instead.
inline void SetTestBallLight(bool computedHighlight = true) {
  TableLightDesc light;
  light.lightModel = LIGHTMODEL_TUBE;
  const float amb[3] = {0.32f, 0.32f, 0.3f}, dif[3] = {0.75f, 0.75f, 0.72f}, spec[3] = {1, 1, 0.95f};
  std::memcpy(light.ambientBalls, amb, sizeof(amb));
  std::memcpy(light.diffuseBalls, dif, sizeof(dif));
  std::memcpy(light.specularTable, spec, sizeof(spec));
  light.specCompute = computedHighlight ? 1 : 0;
  light.position[2] = 40.0f;
  light.length = 30.0f;
  light.attenuation[0] = 1.0f;
  BallD3D::SetTableLight(light, 44.0f, 1.0f);
}

}  // namespace rhtest
