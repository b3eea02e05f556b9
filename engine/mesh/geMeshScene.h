#pragma once

#include <cstdint>
#include <vector>

class geFile;

// A material of an imported scene, laid out as in the scene file (1,248 bytes).
struct geSceneMaterial {
  float diffuse[4];
  float ambient[4];
  float specular[4];
  float emissive[4];
  float power;  // 0 to 1
  uint8_t unused0[8];
  uint8_t flags;  // bit 1: the detail material
  uint8_t unused1[3];
  char name[128];
  char diffuseFile[128];
  char lightmapFile[128];
  char bumpFile[128];
  char specularFile[128];
  char emissiveFile[128];
  char detailFile[128];
  char iridescenceFile[128];
  char reflectionFile[128];
  uint8_t unused2[16];
};
static_assert(sizeof(geSceneMaterial) == 1248, "scene material is 1,248 bytes");

// Position (0-2), normal (3-5), colour RGBA 0 to 1 (6-9), three uv pairs (10-15), tangent, binormal.
struct geSceneVertex {
  float v[22];
};

struct geSceneFace {
  uint32_t index[3];
  uint32_t extra[2];
};

struct geSceneGroup {
  int32_t material = 0;
  std::vector<geSceneFace> faces;
};

struct geSceneRotationKey {
  int32_t time;
  float axis[3];
  float angle;
};

struct geScenePositionKey {
  int32_t time;
  float position[3];
};

struct geSceneObject {
  char name[128] = {};
  std::vector<geSceneVertex> vertices;
  std::vector<geSceneGroup> groups;
  float matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::vector<geSceneRotationKey> rotationKeys;
  std::vector<geScenePositionKey> positionKeys;
  int32_t vertexType = 0;
};

// What the text-mesh importers hand over to the mesh builder.
class geMeshScene {
 public:
  geMeshScene();
  virtual ~geMeshScene();

  void Scale(float factor);
  bool Save(const char* path) const;
  bool Load(const char* path);
  // Reads the scene file from an open file and closes it.
  bool Read(geFile* file);
  void Free();

  char m_name[128];
  uint32_t m_version = 0x101;
  uint8_t m_settings[272] = {};
  std::vector<geSceneMaterial> m_materials;
  std::vector<geSceneObject> m_objects;
  int32_t m_argument = 0;
  uint32_t m_flags = 0;
};
