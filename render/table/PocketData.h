#pragma once
// Tags the vertices of the pocket mouths of the table top so that a pocket
// width setting widens or narrows the loaded mesh in place.
#include <cstdint>
#include <vector>

class PoolTable;
class TableGraphics;
struct TablePhysicsData;

struct PocketPoint {
  int32_t part;    // submesh index
  int32_t code;    // 11..22
  int32_t vertex;  // vertex index
  int32_t axis;    // 1 along the table, 0 across
  float copy[8];   // position as (x, -z, y), then the rest of the vertex
};

// What PocketData reads of the table model (its current and base pocket sizes).
struct PocketSizes {
  double cornerThroat, cornerMouth, sideThroat, sideMouth;
};

class PocketData {
 public:
  PocketData() = default;
  virtual ~PocketData();

  void AddPocketPoints(PoolTable* mesh, TableGraphics* graphics, const TablePhysicsData& keys);
  // Applies the table model's current pocket sizes to the tagged vertices.
  void ChangePockets();
  // The same with the sizes given (the table model's are read by ChangePockets).
  void ApplySizes(int32_t tableType, const PocketSizes& current);

  // The region code of a converted vertex position, 0 when it is none; axis out.
  int32_t Classify(double x, double y, double z, int32_t* axis) const;
  // The offset the code gets for the current sizes.
  double OffsetFor(int32_t code, const PocketSizes& current) const;

  const std::vector<PocketPoint>& Points() const { return m_points; }
  const PocketSizes& Applied() const { return m_applied; }

 private:
  PoolTable* m_mesh = nullptr;
  std::vector<PocketPoint> m_points;
  PocketSizes m_base{};
  PocketSizes m_applied{};
  float m_blocks[6][8] = {};
  int32_t m_counters[2] = {};
  // Table values the regions are built from.
  double m_W = 0, m_L = 0, m_cushionWidth = 0, m_cornerMidX = 0, m_cornerMidZ = 0, m_sideMidZ = 0;
};

extern PocketData* g_PocketData;

struct CueFace;
// The obstacle faces of the loaded table (cushions and rails) for the cue's
// clearance, in its frame (table coordinates, y down).
void BuildCueFaces(const PoolTable& mesh, const TableGraphics& graphics, std::vector<CueFace>* out);
