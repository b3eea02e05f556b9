#pragma once
// The room model of the loaded location: the light-mapped room mesh, the
// highlight quads seen only in reflections, the lamp over the table, the
// television of one room, and the cube maps rendered from the table's middle
// (A: the balls' "sceneEnv", B: the bump meshes' "environment", and the
// specular map: the balls' "specEnv").
#include <cstdint>

#include "render/scene/LMMesh.h"

struct Matrix44;

class geTexture;
class gfxCubeTexture;
class gfxSurface;
struct geMeshMaterial;

class Scene : public LMMesh {
 public:
  Scene(geDisplay* display, const float brightness[3], float contrast);
  ~Scene() override;

  bool Load(const char* roomMesh, const char* tableLightMesh, const char* specMesh, const char* archive,
            float scale, float tableShinyness, float envBlendBallScale);
  void PlaceOnFloor();
  float FindFloorHeight(const char* floorTexture);
  void CycleTvLogo(uint32_t timeMs);
  void DrawRoom();
  void DrawTableLight();
  int RenderSceneCubeMap();
  int RenderIntoSpecularCubeMap(const gfxMatrix& centre);
  void MakeBallCubeMap();
  // The specular map is made again where it is gone; released only while the
  // ball map holds it (for balls that read that map alone).
  void MakeSpecularCubeMap();
  void ReleaseSpecularCubeMap();

  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  int DeleteDeviceObjects();

  // The room seen from the table's middle, with its mipmaps.
  gfxCubeTexture* GetSceneCubeMap() const { return m_sceneCube; }
  gfxCubeTexture* GetSpecularCubeMap() const { return m_specCube; }
  // The scene map and the specular map in one, at half of the scene plus half
  // the highlights (the balls' sum at half, for headroom); none when it could
  // not be made.
  gfxCubeTexture* GetBallCubeMap() const { return m_ballCube; }

  // Scales the highlight quads of a mesh about their centres (six indices a quad).
  static void ScaleHighlightQuads(geMesh* mesh, float scale);
  // The cube-map edge: what a view of that height shows of the reflections (a
  // power of two from a quarter of its height, 128 to 512), no more than the
  // device's largest volume extent.
  static int CubeMapSize() { return s_cubeSize; }
  static void SetCubeMapSize(int maxVolumeExtent);
  static int CubeMapSizeForView(int viewHeight);
  // Called when the television changes picture (the game frame's redraw request).
  static void (*s_redrawHook)();

 private:
  static int s_cubeSize;
  static int s_cubeLimit;
  int32_t m_cubePass = 0;
  geMeshDX* m_specMesh = nullptr;
  geMeshDX* m_tableLightMesh = nullptr;
  bool MakeCubeDepth();
  void ReleaseCubeDepth();

  gfxCubeTexture* m_sceneCube = nullptr;
  gfxSurface* m_cubeDepth = nullptr;
  gfxCubeTexture* m_specCube = nullptr;
  gfxCubeTexture* m_ballCube = nullptr;
  uint8_t m_tvFlag = 0;
  int m_tvMaterial = -1;
  geTexture* m_tvTextures[13] = {};
  uint32_t m_tvLastSwitch = 0;
  int32_t m_tvIndex = 0;
  float m_tableShinyness = 0.0f;
};

// The per-frame drawing of the whole 3-D world (room, table, markings,
// shadows, cue, balls, aids, pick meshes) in its fixed order.
void Draw3DScene();
// The view matrix the last Draw3DScene drew with; false before the first. The
// frame's 2-D passes set the display's own view matrix to identity after it.
bool LastSceneView(Matrix44* out);
