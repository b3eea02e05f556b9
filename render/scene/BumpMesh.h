#pragma once
// A per-pixel lit, bump-mapped scene mesh ("diffusePPBumpPPW.fx"): the table
// top and bed, and any mesh of the bump vertex types (7: 56 bytes, 8: 64).
#include <cstdint>
#include <vector>

#include "engine/mesh/geMeshDX.h"
#include "platform/gfx/gfxTypes.h"

class gfxEffect;
class geTexture;
struct TableLightDesc;

class BumpMesh : public geMeshDX {
 public:
  BumpMesh(const char* name, geDisplay* display, uint32_t creationFlags);
  ~BumpMesh() override;

  int DrawSubset(gePart* part, geSubmesh* submesh) override;
  int BeginSubmesh(geSubmesh* submesh) override;
  int ReadGeometry(geMeshStream& in, int mode) override;
  int BuildGeometry(int vertexType) override;
  // view: a const gfxMatrix* cube-face view, or none.
  int Render(bool opaque, bool transparent, void* view, int submesh) override;
  void SetupEffect(const gfxMatrix* view);

  // The technique SetupEffect chooses for a light model and graphics level.
  const char* ChooseTechnique(int32_t lightModel, bool maxGraphics) const;

  static bool CreateShaders(geDisplayD3D* display);
  static int ReleaseShaders();
  static gfxEffect* Effect();
  // Maximum graphics (several room lights in the shaders); set by the frame application.
  // The anisotropic filtering of the cloth's and the rails' textures, as the
  // graphics settings choose it (0 or 1: none).
  static void SetAnisotropy(int maxAnisotropy);
  static int Anisotropy();
  static void SetMaxGraphics(bool on);
  static bool IsMaxGraphics();

  uint8_t m_specularOn = 0;
  uint8_t m_secondUvLayout = 0;
  uint8_t m_iridescent = 0;
  uint8_t m_reflective = 0;
  uint8_t m_occlusionMap = 0;
  float m_iridSpeedScale = 4.0f;
  float m_iridSpeedBias = 0.0f;
  float m_iridBlend = 0.2f;
  uint8_t m_insideRender = 0;
  uint8_t m_isFelt = 0;
  float m_feltColor[3] = {1.0f, 1.0f, 1.0f};
  uint8_t m_detailOn = 1;
  uint8_t m_shadowed = 1;

  // The cloth's relief with its detail folded in is made once for each pair
  // of pictures and kept by this mesh, or by the mesh it borrows them from
  // (which outlives it: the table's bed borrows the table's).
  void BorrowFoldedReliefs(BumpMesh* owner) { m_foldedOwner = owner; }
  // The fold of the two, made on first use; none where they cannot be folded.
  geTexture* FoldedRelief(geTexture* relief, geTexture* detail);

 protected:
  void ApplyOcclusionRule();
  // Whether SetupEffect ran for the main view (true) or a cube face.
  bool m_mainView = true;
  gfxMatrix m_viewOverride{};

 private:
  struct Folded {
    geTexture* relief;
    geTexture* detail;
    geTexture* folded;
  };
  std::vector<Folded> m_folded;
  BumpMesh* m_foldedOwner = nullptr;
};
