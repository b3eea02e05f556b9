#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/mesh/geMeshTypes.h"

class geAnim;
class geFile;
class geMeshScene;
class geMeshStream;

// The geometry and materials of a three-dimensional object: submeshes of one
// vertex type, each with parts (index groups) drawn in a draw order, and the
// material table the parts refer to. The file format is read (from a
// geMeshStream) and written here; finding the file in its archive, loading the
// textures and drawing need the display and live in geMeshDX.
class geMesh {
 public:
  geMesh();
  virtual ~geMesh();

  geMesh(const geMesh&) = delete;
  geMesh& operator=(const geMesh&) = delete;

  virtual void SetTransform(const geMatrix43& m);
  virtual void SortSubmeshes(const char* const* names, int nameCount);
  virtual const uint16_t* SetPartOrder(int submesh, const char* const* names, int nameCount);
  virtual void SetLighting(bool on);
  virtual void Scale(float factor, bool rebuild);
  virtual void Translate(const Vector3* offset, bool rebuild);
  virtual void ComputeBounds();
  virtual void ComputeNormals();
  virtual int GetTriangleCount() const;
  virtual bool Intersect(const Vector3& origin, const Vector3& direction);
  virtual gePart* FindPart(const char* text);
  virtual int DrawSubset(gePart* part, geSubmesh* submesh);
  virtual int BeginDraw();
  virtual int BeginSubmesh(geSubmesh* submesh);
  virtual int ReadMaterials(geMeshStream& in);
  virtual int BuildMaterials();
  virtual int ReadGeometry(geMeshStream& in, int mode);
  virtual int BuildGeometry(int vertexType);
  virtual bool WriteVersion(geFile* file);
  virtual bool WriteHeader(geFile* file);
  virtual bool WriteMaterials(geFile* file);
  virtual bool WriteMeshes(geFile* file);
  virtual uint32_t ReadVersion(geMeshStream& in);
  virtual int ReadHeader(geMeshStream& in, uint32_t* flags);

  static bool DoesVertexTypeHaveNormals(int vertexType);
  static bool VertsEqual(int vertexType, const void* a, const void* b);

  void SetSubmeshMatrix(const geMatrix43& m, int submesh);
  void GetTransform44(float out[4][4]) const;
  void ApplyAnimation(float time);

  // Building from code (tools and tests): a material table entry and a submesh.
  int AddMaterial(const geMeshMaterial& material, const char* name);
  geSubmesh& AddSubmesh(const char* name);
  void SetVertexType(int vertexType);
  // A submesh's own vertex type and stride, the mesh's where the submesh does not set one.
  int VertexTypeOf(const geSubmesh& sm) const { return sm.vertexType >= 0 ? sm.vertexType : m_vertexType; }
  int StrideOf(const geSubmesh& sm) const { return sm.stride > 0 ? sm.stride : m_stride; }
  // Vertices a loop may touch: the count, limited to what the buffer holds at the submesh's stride.
  int UsableVertices(const geSubmesh& sm) const;
  // Fills parts' material, name and texture references from material indices.
  void BindPart(gePart& part, int materialIndex);
  // Releases everything the mesh holds (not the textures: see ReleaseTextureReference).
  void Clear();

  // Diffuse texture names beginning with "_" mark transparent geometry (folders ignored).
  static bool IsAlphaTextureName(const char* name);

  int SubmeshCount() const { return (int)m_submeshes.size(); }
  int MaterialCount() const { return (int)m_materials.size(); }
  geSubmesh& Submesh(int i) { return m_submeshes[(size_t)i]; }
  geMeshMaterial& Material(int i) { return m_materials[(size_t)i]; }
  const char* MaterialName(int i) const { return m_materialNames[(size_t)i]; }
  geTexture*& MaterialTexture(int i, int slot) { return m_materialTextures[(size_t)i][(size_t)slot]; }

  geMeshScene* m_scene = nullptr;
  std::vector<geSubmesh> m_submeshes;
  int m_vertexType = GE_MESH_NO_VERTEX_TYPE;
  uint32_t m_headerFlags = 0;
  int m_stride = 0;
  int m_detailMaterial = -1;
  bool m_lighting = false;
  bool m_lightingInverse = true;
  geMeshBounds m_bounds;
  bool m_useMeshTransform = false;
  bool m_changed = false;
  bool m_transformSet = false;
  geMeshHit m_hits[GE_MESH_MAX_HITS];
  int m_hitCount = 0;
  char m_folder[260] = {};
  char m_archive[260] = {};
  char m_texturePrefix[260] = {};
  char m_name[64] = {};
  geMatrix43 m_transform = geMatrix43::Identity();
  bool m_visible = true;
  int m_vertexFormat = -1;
  bool m_managedBuffers = true;
  char m_sceneName[128] = {};
  std::vector<geAnim*> m_animations;  // owned; each drives one submesh's matrix

 protected:
  // Reads one counted string; false on a malformed string.
  bool ReadCountedString(geMeshStream& in, char* out, bool* present);
  bool WriteBytes(geFile* file, const void* data, size_t count);
  bool WriteU32(geFile* file, uint32_t v);
  bool WriteCountedString(geFile* file, const char* text);
  void SwapAxes(geSubmesh& sm);
  // Texture cache access for the material reader; the plain mesh has no cache.
  virtual geTexture* LoadMaterialTexture(const char* name);
  virtual void ReleaseTextureReference(geTexture* texture);

  std::vector<geMeshMaterial> m_materials;
  std::vector<char*> m_materialNames;
  std::vector<std::array<geTexture*, GE_MESH_TEXTURE_SLOTS>> m_materialTextures;
};
