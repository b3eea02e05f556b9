#pragma once
// What the lit scene meshes read of the loaded location: the table light (as
// the table mesh keeps it), the room's light positions and the scene's
// environment cube map. With no location loaded a plain light over the table
// stands in.
#include <cstdint>

#include "render/scene/RoomDesc.h"

class gfxCubeTexture;

namespace scenelighting {

const TableLightDesc& TableLight();
// Light positions as (x, y, z, 0) and their count (at least 1).
const float (*LightPositions())[4];
int32_t LightCount();
// The room's scene cube map B, or none.
gfxCubeTexture* Environment();
// The table data's specular scales and bed contrast and brightness.
float SpecularScale();
float SpecularPowerScale();
float TableContrast();
const float* TableBrightness();

}  // namespace scenelighting
