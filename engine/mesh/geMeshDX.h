#pragma once

#include <vector>

#include "engine/mesh/geMesh.h"

class geDisplay;
class geDisplayD3D;
class geMeshScene;
class gfxEffect;
class gfxVertexDeclaration;
struct gfxMatrix;
struct gfxVector4;

// A mesh on the display: read from a mesh file through the archives, its
// textures from the display's cache, drawn from device vertex and index buffers.
class geMeshDX : public geMesh {
 public:
  explicit geMeshDX(geDisplay* display);
  ~geMeshDX() override;

  void Scale(float factor, bool rebuild) override;
  void Translate(const Vector3* offset, bool rebuild) override;
  void ComputeNormals() override;
  int DrawSubset(gePart* part, geSubmesh* submesh) override;
  int BeginDraw() override;
  int BeginSubmesh(geSubmesh* submesh) override;
  int BuildMaterials() override;
  int BuildGeometry(int vertexType) override;
  virtual int Render(bool opaque, bool transparent, void* ignored, int submesh);
  virtual int RestoreDeviceObjects();
  virtual int InitDeviceObjects();
  virtual int InvalidateDeviceObjects();
  virtual void PrepareMaterialTextures(gePart* part);

  // The header's vertex type of a mesh file, or 10 when it is not one.
  int ProbeFile(const char* name, const char* folder, const char* archive, uint32_t* flags);
  // 0, or E_FAIL when the file cannot be opened, is not a mesh of this version or is damaged.
  int Create(const char* name, const char* folder, const char* archive, int mode, bool noFixedFormat,
             float scale, const Vector3* offset);
  int Save(const char* path);
  // Loads by extension (".sdx", and ".ase"/".dae" holding the binary format); true when loaded.
  bool Load(const char* name, const char* folder, const char* archive, int mode, bool noFixedFormat,
            float scale, const Vector3* offset);
  int Draw(bool opaque, bool transparent);
  int CreateFromScene(geMeshScene* scene, int vertexType, bool noFixedFormat);
  void SetScene(geMeshScene* scene);
  void BuildAnimations();
  void SetMaterialSpecular(int material, const float colour[4], float power);
  void SetupTestLighting();

  // The Detail family: the mesh drawn with the shared specular effect's simple
  // techniques (geMeshDX_Detail.cpp). opaque/transparent go to Render; each
  // draws only when the mesh is loaded and the device exists. view: a
  // cube-face view (90 degrees, aspect 1) or none for the display's.
  int DrawDetail(bool opaque, bool transparent, const gfxMatrix* view, float alphaMod);
  int DrawDetailClip(bool opaque, bool transparent, float alphaMod, const gfxVector4 cp[4]);
  int DrawDetailClipRadius(bool opaque, bool transparent, float alphaMod, const gfxVector4 cp[4],
                           const gfxVector4& center, float radiusSqr);
  int DrawDetailClipRadiusOut(bool opaque, bool transparent, float alphaMod, const gfxVector4 cp[4],
                              const gfxVector4 centres[3], const float radiiSqr[3]);
  int DrawDetailCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha, float shadowLength,
                          const gfxVector4& tipPos, const gfxVector4& buttDir);
  int DrawDetailClipCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha,
                              float shadowLength, const gfxVector4& tipPos, const gfxVector4& buttDir,
                              const gfxVector4 cp[4]);
  int DrawDetailClipRadiusCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha,
                                    float shadowLength, const gfxVector4& tipPos, const gfxVector4& buttDir,
                                    const gfxVector4 cp[4], const gfxVector4& center, float radiusSqr);
  int DrawDetailClipRadiusOutCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha,
                                       float shadowLength, const gfxVector4& tipPos,
                                       const gfxVector4& buttDir, const gfxVector4 cp[4],
                                       const gfxVector4 centres[3], const float radiiSqr[3]);
  // The effect and declaration (A: position, normal, uv) the Detail draws use;
  // installed by the specular mesh's shader set-up, none until then.
  static void SetDetailEffect(gfxEffect* effect, gfxVertexDeclaration* declaration);

  geDisplay* m_display;

 protected:
  geTexture* LoadMaterialTexture(const char* name) override;
  void ReleaseTextureReference(geTexture* texture) override;
  geDisplayD3D* D3D() const;
  bool DeviceUsable() const;
  void ReleaseAllTextures();
  // The whole file through the display's archives; false when it does not open.
  bool ReadFile(const char* name, const char* folder, const char* archive, std::vector<uint8_t>* out);
  // Common set-up of the Detail draws: declaration, technique, "worldViewProj"
  // and "eyePosition"; none when the draw cannot happen.
  gfxEffect* BeginDetail(const char* technique, const gfxMatrix* view);
  int EndDetail(gfxEffect* effect, bool opaque, bool transparent, const gfxMatrix* view);
};
