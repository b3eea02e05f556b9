#pragma once
// The drawn table: the top (rails, cushions, pockets, cloth), an optional bed
// and bottom, and one marker mesh re-placed at every sight mark. Hands its
// triangles to the table graphics, from which aiming reads vertices.
#include <cstdint>

#include "render/scene/BumpMesh.h"
#include "render/scene/RoomDesc.h"

class PoolTableBed;
class PoolTableBottom;
class TableGraphics;

// A triangle of the top mesh: submesh and three vertex indices.
struct TablePoly {
  int32_t submesh;
  int32_t v[3];
};

class PoolTable : public BumpMesh {
 public:
  PoolTable(geDisplay* display, const TableLightDesc& light, const float feltColor[3], float detailAlpha);
  ~PoolTable() override;

  bool Load(const char* topFile, const char* bottomFile, const char* bedFile, const char* archive,
            float scale, float bottomContrast, const float bottomBrightness[3]);
  void DrawTop();
  void DrawBed();
  void DrawBottom();
  void DrawWithMatrix(const gfxMatrix& view);
  void CollectTableData(TableGraphics* graphics);

  // Vertices as the table frame reads them: scene (x, y, z) -> (x, -z, y).
  void GetPolyVertex(const TablePoly& poly, int k, double out[3]) const;
  void GetPolyVertexRaw(const TablePoly& poly, int k, float out[8]) const;
  void GetVertex(int submesh, int index, double out[3]) const;
  void GetPolyNormal(const TablePoly& poly, double out[3]) const;

  int DrawSubset(gePart* part, geSubmesh* submesh) override;
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  int DeleteDeviceObjects();

  const TableLightDesc& Light() const { return m_light; }
  void SetFeltColor(const float rgb[3]);
  PoolTableBed* Bed() const { return m_bed; }
  PoolTableBottom* Bottom() const { return m_bottom; }
  geMeshDX* Marker() const { return m_marker; }
  bool IsLoaded() const { return m_loaded; }
  // Sets the cloth pass of the top and bed (detail on or off follows the preference).
  void SetDetailOn(bool on);

 private:
  void SetClothPass(bool on);
  void DrawSightMarks();

  TableLightDesc m_light;
  bool m_override = false;
  gfxMatrix m_overrideMatrix{};
  float m_clothColor[3];
  float m_detailAlpha;
  PoolTableBed* m_bed = nullptr;
  PoolTableBottom* m_bottom = nullptr;
  uint8_t m_notDae = 0;
  uint8_t m_hasBottom = 0;
  geMeshDX* m_marker = nullptr;
  uint8_t m_diamonds = 0;
  bool m_loaded = false;
  bool m_clothPass = false;
};
