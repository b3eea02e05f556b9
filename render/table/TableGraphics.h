#pragma once
// The loaded table as geometry: its triangles sorted into corner, cushion and
// top lists, and the lines, arcs and spots painted on the cloth, drawn as a
// cached list of thin quads.
#include <cstdint>
#include <vector>

#include "render/table/PoolTable.h"

struct TableDesc;

struct MarkPoint {
  double x, y, z;  // scene frame: x across, y along, z = -height
};

// One quad of the markings (corners in order) and its colour.
struct MarkQuad {
  MarkPoint c[4];
  uint32_t colour;
};

class TableGraphics {
 public:
  TableGraphics();
  virtual ~TableGraphics();

  void CollectPolys(int32_t tableType);
  void SetVolume(int32_t tableType);
  bool IsInVolume(const double v[3][3]) const;
  void AddPolygon(const TablePoly& poly, const char* partName);
  void Initialize();
  void Invalidate();
  void Draw();

  // The markings for a game type, as quads (built as Draw would).
  void BuildMarkings(int32_t gameType, bool noRules, int32_t trainingZone, float lineWidth,
                     std::vector<MarkQuad>* out) const;
  // Computes the lines, arcs, rings and spot points for the current table.
  void ComputeMarkings();

  const std::vector<TablePoly>& CushionPolys() const { return m_cushion; }
  const std::vector<TablePoly>& TopPolys() const { return m_top; }
  const double* Volume() const { return m_volume; }
  const MarkPoint* PoolSet() const { return m_lines + 2; }
  const MarkPoint* SnookerSet() const { return m_lines; }
  const MarkPoint* PoolD() const { return m_poolD; }
  const MarkPoint* SnookerD() const { return m_snookerD; }
  const double (*SpotPoints() const)[2] { return m_spotPoints; }

  int32_t m_markingsEnabled = 1;
  int32_t m_rebuild = 1;

 private:
  std::vector<TablePoly> m_corner, m_cushion, m_top;
  int32_t m_tableType = 0;
  int32_t m_firstPartValue = 0;
  double m_tableKindValue = 64.0;
  double m_unitCircle[40][2] = {};
  MarkPoint m_lines[26] = {};  // the baulk pair, then the 24 points of the pool set
  MarkPoint m_poolD[60] = {};
  MarkPoint m_snookerD[60] = {};
  MarkPoint m_spotRing[28] = {};
  MarkPoint m_pocketRing[40] = {};
  double m_spotPoints[23][2] = {};
  double m_volume[3] = {38.22222222222222, 18, 60.44444444444444};
  // The markings as coloured triangles (x, y, z, colour), kept until Invalidate.
  struct CachedVertex {
    float x, y, z;
    uint32_t colour;
  };
  std::vector<CachedVertex> m_cachedQuads;
};

extern TableGraphics* g_TableGraphics;

// Replaces the table graphics and sets the table model's base table for the variant.
TableGraphics* CreateTableGraphics(const TableDesc& table, int32_t pocketVariant);
