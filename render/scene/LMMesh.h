#pragma once
// A light-mapped mesh: diffuse times light map plus emissive, with a contrast
// and a brightness ("lightmap.fx"). The room and the table bottom are drawn so.
#include "engine/mesh/geMeshDX.h"
#include "platform/gfx/gfxTypes.h"

class geDisplayD3D;
class gfxEffect;
class gfxVertexDeclaration;

class LMMesh : public geMeshDX {
 public:
  explicit LMMesh(geDisplay* display, const char* name = "LMMesh");
  ~LMMesh() override;

  int DrawSubset(gePart* part, geSubmesh* submesh) override;
  int BeginSubmesh(geSubmesh* submesh) override;
  // view: a const gfxMatrix* cube-face view (90 degrees, aspect 1), or none
  // for the display's view and projection.
  int Render(bool opaque, bool transparent, void* view, int submesh) override;
  // The detail technique at a strength (alphaMod).
  int DrawDetail(const gfxMatrix* view, float strength);

  // The shared effect and declaration; true when the effect exists afterwards.
  static bool CreateShaders(geDisplayD3D* display);
  static void ReleaseShaders();
  static gfxEffect* Effect();

  float m_contrast = 1.0f;
  float m_brightness[3] = {0.0f, 0.0f, 0.0f};
  // -1: each part's own light map; else the mesh texture of that index for all.
  int m_lightmapIndex = -1;
  void* m_lightmapTexture = nullptr;  // geTexture* used when m_lightmapIndex is set

 protected:
  const gfxMatrix* m_renderView = nullptr;  // the cube-face view of the render under way
  float m_alphaScale = 1.0f;                // the technique's alpha: the diffuse alpha times this
  int RenderWith(const char* technique, const gfxMatrix* view, bool opaque, bool transparent, int submesh,
                 float alphaMod);
};

// The left-handed perspective of the cube-map passes: 90 degrees, aspect 1,
// near 0.1, far 1000.
gfxMatrix CubeFaceProjection();
// Left-handed perspective (Direct3D convention) as the scene meshes build it.
gfxMatrix PerspectiveFovLH(float fov, float aspect, float nearPlane, float farPlane);
