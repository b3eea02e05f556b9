#pragma once
// Coloured display lists drawn in the scene and cut by four planes
// ("clipPlanes.fx"): what lies on the negative side of any plane is not drawn.
// One shared effect and vertex declaration (position, colour) for the program.
#include "platform/gfx/gfxTypes.h"

class geDisplayD3D;
class geDisplayList;
class gfxEffect;

class ClipPlaneEffect {
 public:
  // Compiles the effect once; true when it exists afterwards.
  static bool Create(geDisplayD3D* display);
  // Draws the list with the planes cp[0..3], each (a, b, c, d) kept where
  // a x + b y + c z + d >= 0 in world coordinates. Nothing when the list's
  // display is not ready or the effect is absent.
  static void Draw(geDisplayList* list, const gfxVector4 cp[4]);
  static void Release();
  static gfxEffect* Effect();
};
