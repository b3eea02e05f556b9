#pragma once
// The mesh class of a ball, and around it the shading state all ball meshes
// share: the three ball effects, two vertex declarations, the environment cube
// map re-rendered for each ball that is large on screen and has neighbours to
// reflect, a black fallback cube map, the depth surface of cube-map rendering
// and the 23 per-ball dirt cube maps.
#include <cstdint>

#include "engine/mesh/DXMesh.h"
#include "platform/gfx/gfxTypes.h"
#include "render/scene/RoomDesc.h"

class geDisplayD3D;
class geTexture;
class gfxCubeTexture;
class gfxEffect;
class gfxSurface;
class gfxVertexDeclaration;

constexpr int kBallCount = 23;

class BallD3D : public DXMesh {
 public:
  explicit BallD3D(geDisplay* display);
  ~BallD3D() override;

  // The mesh file through the engine's loader, scaled; 1, or 0 logged.
  int Load(const char* file, const char* folder, const char* archive, float scale);
  int DrawSubset(gePart* part, geSubmesh* submesh) override;

  // --- shared shading state
  static bool CreateShaders(geDisplayD3D* display);
  static void ReleaseShaders();
  // The cube maps and depth surface (after device creation or a reset); the dirt
  // maps of balls 0 to ballCount - 1 come back from their cache while a game runs.
  static void RestoreSharedObjects(geDisplayD3D* display, int ballCount, bool gameInProgress);
  static void InvalidateSharedObjects();
  static void SetReflectivity(float shininess);
  static float Reflectivity();
  static float ReflectionRange();
  // The table light the shaders read, and the room's scene and specular cube maps (none: black)
  // and the two in one (half the scene plus half the highlights; none: the two are read).
  static void SetTableLight(const TableLightDesc& light, float halfLength, float specularScale);
  static void SetRoomCubeMaps(gfxCubeTexture* scene, gfxCubeTexture* specular,
                              gfxCubeTexture* sceneAndSpecular = nullptr);
  // Whether the balls' shader takes the room and its highlights from the
  // combined map alone (the specular map then unread); what the room is
  // asked for when an effect made later reads the two and has one.
  static bool ReadsCombinedMap();
  static void SetSeparateMapsWanted(void (*wanted)());
  static void SetRoomLights(const float (*positions)[4], int count);
  static void SetLightParams();
  static void ResetShaderState();
  static gfxCubeTexture* DirtCube(int ball);
  // The ball's dirt map, made when first asked for (a game holds as many as it
  // has balls); nullptr when the device cannot make it.
  static gfxCubeTexture* MakeDirtCube(int ball);
  // Lets go of the dirt maps of balls from ballCount on.
  static void KeepDirtCubes(int ballCount);
  static gfxEffect* DirtEffect();
  static gfxVertexDeclaration* DirtDeclaration();
  // The display the shared state was made on; none once that display's device
  // closes or the display is deleted (the state's device objects go with it).
  static geDisplayD3D* Display();
  static void SetDisplay(geDisplayD3D* display);

  // One ball in the main pass: index of its display state, texture or none, translucent.
  int DrawBall(int index, geTexture* texture, int translucent);
  // One ball inside a reflection pass.
  int DrawForCubeMap(int index, geTexture* texture);
  // Gathers the ball's neighbours and renders the environment map; non-zero when rendered.
  static int BuildEnvironmentMap(int index);

  // --- the geometry of the main pass's tests, for the renderer and its tests
  // Depth of a ball along the view axis (camera frame).
  static double BallDepth(const double ballLoc[3], const double eye[3], const double viewZ[3]);
  // The screen radius in pixels for a depth (at least 2).
  static double ScreenRadius(double depth, double windowEyeDistance);
  // Whether the square of radius r about the projected centre (cx, cy) touches the viewport.
  static bool SquareOnViewport(double cx, double cy, double r, int x0, int y0, int w, int h);
  static const char* Technique(bool shaderModel3, bool specCompute);

  struct Neighbour {
    int ball;
    float direction[3];  // unit, drawing frame
    float distance;
  };
  // Balls within reach of ball index (at most 8, nearest first); the count.
  static int GatherNeighbours(int index, int ballCount, float range, Neighbour out[8]);

  int32_t noOwnTexture = 0;

 private:
  static void RenderEnvironmentMap(const Neighbour* list, int count, bool withStick, const float centre[3]);
  void World(gfxMatrix* out) const;
};
