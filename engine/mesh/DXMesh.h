#pragma once

#include "engine/mesh/geMeshDX.h"

// Base of the game's mesh classes: draws each part with its material and diffuse texture.
class DXMesh : public geMeshDX {
 public:
  DXMesh(int ignored, geDisplay* display);
  ~DXMesh() override;

  int DrawSubset(gePart* part, geSubmesh* submesh) override;
  int RestoreDeviceObjects() override;
};
