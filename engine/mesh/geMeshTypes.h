#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

class geTexture;
class gfxIndexBuffer;
class gfxVertexBuffer;

constexpr int GE_MESH_VERSION = 0x107;
constexpr int GE_MESH_NO_VERTEX_TYPE = 10;
constexpr int GE_MESH_TEXTURE_SLOTS = 8;
constexpr int GE_MESH_MAX_HITS = 32;
constexpr int GE_MESH_E_FAIL = (int)0x80004005;

// Texture slots of a material, in file order.
enum geMeshTextureSlot {
  GE_SLOT_DIFFUSE = 0,
  GE_SLOT_LIGHTMAP,
  GE_SLOT_EMISSIVE,
  GE_SLOT_BUMP,
  GE_SLOT_DETAIL,
  GE_SLOT_SPECULAR,
  GE_SLOT_IRIDESCENCE,
  GE_SLOT_REFLECTION,
};

// Three rows of rotation and scale, then the translation row.
struct geMatrix43 {
  float m[4][3];
  static geMatrix43 Identity();
};

// Laid out as the device's material record: handed over as it stands.
struct geMeshMaterial {
  float diffuse[4];  // R, G, B, A; alpha 1.0 is opaque
  float ambient[4];
  float specular[4];
  float emissive[4];
  float power;
};
static_assert(sizeof(geMeshMaterial) == 68, "material record is 68 bytes in the file");

struct geMeshBounds {
  Vector3 centre{};
  Vector3 minimum{};
  Vector3 maximum{};
  float radius = -1.0f;
};

// One index group of a submesh, drawn as one indexed triangle list.
struct gePart {
  const char* materialName = nullptr;  // one of the mesh's material names
  geTexture* textures[GE_MESH_TEXTURE_SLOTS] = {};
  int indexCount = 0;
  std::vector<uint32_t> indices;
  geMeshMaterial* material = nullptr;
  gfxIndexBuffer* indexBuffer = nullptr;
};

struct geSubmesh {
  char name[128] = {};
  geMeshBounds bounds;
  int vertexCount = 0;
  // Each submesh keeps its own vertex type; -1 and 0 mean the mesh's (meshes built in code).
  int vertexType = -1;
  int stride = 0;
  int partCount = 0;
  std::vector<gePart> parts;
  geMatrix43 matrix = geMatrix43::Identity();
  std::vector<uint16_t> drawOrder;
  std::vector<uint8_t> vertices;  // vertexCount x stride
  gfxVertexBuffer* vertexBuffer = nullptr;
};

struct geMeshHit {
  int submesh = 0;
  int part = 0;
  int triangle = 0;
  float centroid[3] = {};
  float distance = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};

// Facts of each vertex type.
int geMeshVertexStride(int vertexType);    // 0 for a type above 9
int geMeshVertexFormat(int vertexType);    // fixed-function format recorded by the reader
bool geMeshVertexTypeLit(int vertexType);  // lighting flag after reading

// Matrix helpers used with meshes.
void geMatrix43To44(float out[4][4], const geMatrix43& m);
void geMatrix44To43(geMatrix43& out, const float m[4][4]);
void geMatrixCopy(float out[16], const float in[16]);
// Transforms the corners of the bounds and rebuilds box, centre and radius.
void geTransformBounds(geMeshBounds& bounds, const geMatrix43& m);
// Two-sided ray and triangle test; t, u, v of the hit.
bool geRayTriangle(const Vector3& c, const Vector3& b, const Vector3& direction, const Vector3& origin,
                   const Vector3& a, float* t, float* u, float* v);
