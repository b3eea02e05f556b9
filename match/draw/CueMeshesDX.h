#pragma once
// The three display meshes of one cue stick, measured and moved by CueStick
// and drawn here: the butt and the shaft with their placement, the shadow on
// the bed and, clipped to the cushions and rail tops, on the rails the stick
// crosses.
#include <memory>

#include "match/cues/CueStickMeshes.h"
#include "match/draw/CueDrawing.h"

class geDisplay;
class geDisplayD3D;
class geMeshDX;
struct gfxVector4;

class CueMeshesDX : public CueStickMeshes {
 public:
  // Takes the three meshes.
  CueMeshesDX(geDisplay* display, const CueDrawHooks& hooks, geMeshDX* butt, geMeshDX* shaft,
              geMeshDX* shadow);
  ~CueMeshesDX() override;

  int VertexCount(int part) const override;
  void GetPosition(int part, int index, float out[3]) const override;
  int ShadowVertexCount() const override;
  void TranslateZ(int part, float dz) override;
  void WriteShadow(const float positions[5][3]) override;
  void Draw(const CueStick& stick, bool reflection) override;
  void DrawShadow(const CueStick& stick, bool clipped) override;
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  int DeleteDeviceObjects() override;
  bool IsDeviceReady() const override;

  // The float of a vertex of this type holding v, or -1 for a layout without
  // texture coordinates.
  static int VCoordinateFloat(int vertexType);
  // Negates v of every vertex whose layout has one.
  static void FlipV(geMeshDX* mesh);

  geMeshDX* Mesh(int part) const { return m_mesh[part]; }

 private:
  geDisplayD3D* D3D() const;
  void SimpleShadow(const CueStick& stick);
  void ClippedShadow(const CueStick& stick);
  void Place(int part, const float m[4][3]);

  geDisplay* m_display;
  CueDrawHooks m_hooks;
  geMeshDX* m_mesh[3];
};
