#pragma once
// A per-pixel diffuse and specular lit scene mesh ("diffusePPSpecPPW.fx",
// vertex type 0); the same effect serves the Detail draws of every mesh.
#include <cstdint>

#include "engine/mesh/geMeshDX.h"
#include "platform/gfx/gfxTypes.h"

class gfxEffect;

class SpecMesh : public geMeshDX {
 public:
  SpecMesh(const char* name, geDisplay* display, uint32_t sceneFlags);
  ~SpecMesh() override;

  int DrawSubset(gePart* part, geSubmesh* submesh) override;
  int BeginSubmesh(geSubmesh* submesh) override;
  // view: a const gfxMatrix* cube-face view, or none.
  int Render(bool opaque, bool transparent, void* view, int submesh) override;
  void SetEffectParameters(const gfxMatrix* view);
  const char* ChooseTechnique(int32_t lightModel, bool maxGraphics) const;

  // The effect and declarations A (32 bytes) and B (40); also installs the
  // engine mesh's detail effect. Twice compiles once.
  static bool CreateShaders(geDisplayD3D* display);
  static void ReleaseShaders();
  static gfxEffect* Effect();

  float m_alphaMod = 1.0f;
  uint8_t m_hasSpecularMap = 0;
  uint8_t m_secondTexCoords = 0;
  uint8_t m_hasReflection = 0;
  uint8_t m_shadowVariant = 1;

 private:
  const gfxMatrix* m_renderView = nullptr;
};
