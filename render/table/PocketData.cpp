/*
 * Resizes the pockets of a loaded table by moving the mesh vertices at the pocket mouths.
 * AddPocketPoints has to run first, on a mesh not yet resized: it stores the base sizes, finds the
 * mouth vertices with Classify and copies them. ChangePockets then hands the current sizes to
 * ApplySizes, which writes copy plus OffsetFor into the mesh, renews the device objects and table
 * graphics and gives the cue clearance new faces.
 */
#include "render/table/PocketData.h"

#include <cmath>
#include <set>
#include <utility>

#include "match/cues/CueIntersect.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TablePhysicsData.h"
#include "render/table/PoolTable.h"
#include "render/table/TableGraphics.h"

PocketData* g_PocketData = nullptr;

namespace {
bool Near(double u, double v, double t) { return std::fabs(u - v) < t; }
constexpr float kUnset = 99999.8984375f;
}  // namespace

// Clears the global only while it still points here, so deleting a replaced object leaves its
// successor in place.
PocketData::~PocketData() {
  if (g_PocketData == this) g_PocketData = nullptr;
}

// Compares a position (x across, y up, z along, measured from the table centre) with the places
// where the base sizes put the mouth vertices; the first match wins and the order of tests decides
// overlaps.
int32_t PocketData::Classify(double x, double y, double z, int32_t* axis) const {
  const double sm = m_base.sideMouth, cm = m_base.cornerMouth, pz = m_cornerMidZ;
  // With a base side mouth of 3 and m_sideMidZ of 4, q is 1 and codes 13 and 14 are looked for at
  // z = 2 and -2. At the corners cm cancels out: L - cm + c is L + m_cornerMidX.
  const double q = m_sideMidZ - sm, c = m_cornerMidX + cm, W = m_W, L = m_L;
  const double ax = std::fabs(x), az = std::fabs(z);
  *axis = 1;
  if (Near(ax, W, 0.5) && Near(z, sm, 0.5)) return 11;
  if (Near(ax, W, 0.5) && Near(z, -sm, 0.5)) return 12;
  if (Near(ax, W + pz, 0.3) && Near(z, sm - q, 0.5)) return 13;
  if (Near(ax, W + pz, 0.3) && Near(z, -(sm - q), 0.5)) return 14;
  if (Near(ax, W, 0.5) && Near(z, L - cm, 0.5)) return 15;
  if (Near(ax, W, 0.5) && Near(z, -(L - cm), 0.5)) return 16;
  if (Near(ax, W + pz, 0.3) && Near(z, L - cm + c, 0.3) && Near(y, 1.0, 0.5)) return 17;
  if (Near(ax, W + pz, 0.3) && Near(z, -(L - cm + c), 0.3) && Near(y, 1.0, 0.5)) return 18;
  *axis = 0;
  if (Near(x, W - cm + c, 0.5) && Near(az, L + pz, 0.5)) return 19;
  if (Near(x, W - cm, 0.5) && Near(az, L, 0.5)) return 21;
  if (Near(x, -(W - cm + c), 0.5) && Near(az, L + pz, 0.5)) return 20;
  if (Near(x, -(W - cm), 0.5) && Near(az, L, 0.5)) return 22;
  return 0;
}

void PocketData::AddPocketPoints(PoolTable* mesh, TableGraphics* graphics, const TablePhysicsData& keys) {
  m_mesh = mesh;
  m_points.clear();
  m_points.reserve(100);
  m_base = {g_TableData.baseCornerPocketThroat, g_TableData.baseCornerPocketMouth,
            g_TableData.baseSidePocketThroat, g_TableData.baseSidePocketMouth};
  m_applied = m_base;
  m_W = keys[TPD_tableWidth];
  m_L = keys[TPD_tableLength];
  m_cushionWidth = keys[TPD_cushionWidth];
  m_cornerMidX = keys[TPD_cornerProfileMidX];
  m_cornerMidZ = keys[TPD_cornerProfileMidZ];
  m_sideMidZ = keys[TPD_sideProfileMidZ];
  TableLog(5, "Adding pocket points:");
  for (auto& block : m_blocks)
    for (float& f : block) f = kUnset;
  m_counters[0] = m_counters[1] = 0;
  if (!mesh || !graphics) return;
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const TablePoly& poly : graphics->CushionPolys())
    for (int k = 0; k < 3; ++k) {
      // Neighbouring triangles share vertices, so each pair of submesh and vertex is let through
      // once.
      if (!seen.insert({poly.submesh, poly.v[k]}).second) continue;
      PocketPoint p{};
      mesh->GetPolyVertexRaw(poly, k, p.copy);
      p.code = Classify(p.copy[0], p.copy[1], p.copy[2], &p.axis);
      if (p.code == 0) continue;
      p.part = poly.submesh;
      p.vertex = poly.v[k];
      m_points.push_back(p);
    }
  TableLog(5, "Pocket points added, cnt = %d", (int)m_points.size());
}

// D and E are how much the throat narrows, t and v how much more the mouth does. Base side throat
// 2 and mouth 3, current 2.2 and 3.3, r = 0.5: D is -0.2, t is -0.1 and u is -0.05, so code 11
// moves by 0.3, the whole change of the mouth, and code 13 by 0.25.
double PocketData::OffsetFor(int32_t code, const PocketSizes& cur) const {
  const double r = m_cushionWidth != 0.0 ? m_cornerMidZ / m_cushionWidth : 0.0;
  const double D = m_base.sideThroat - cur.sideThroat;
  const double t = m_base.sideMouth - D - cur.sideMouth;
  const double u = r * t;
  const double E = m_base.cornerThroat - cur.cornerThroat;
  const double v = m_base.cornerMouth - E - cur.cornerMouth;
  const double o = r * v;
  switch (code) {
    case 11:
      return -D - t;
    case 12:
      return D + t;
    case 13:
      return -D - u;
    case 14:
      return D + u;
    case 15:
    case 21:
      return v + E;
    case 16:
    case 22:
      return -E - v;
    case 17:
    case 19:
      return o + E;
    case 18:
    case 20:
      return -E - o;
    default:
      return 0.0;
  }
}

void PocketData::ChangePockets() {
  const PocketSizes cur{g_TableData.cornerPocketThroat, g_TableData.cornerPocketMouth,
                        g_TableData.sidePocketThroat, g_TableData.sidePocketMouth};
  ApplySizes(g_TableData.tableType, cur);
}

void PocketData::ApplySizes(int32_t tableType, const PocketSizes& cur) {
  if (tableType == TABLE_SNOOKER || tableType == TABLE_BILLIARDS) {
    TableLog(3, "Snooker & Billiards, no pocket change...");
    if (g_TableGraphics) g_TableGraphics->Initialize();
    return;
  }
  if (cur.cornerThroat == m_applied.cornerThroat && cur.cornerMouth == m_applied.cornerMouth &&
      cur.sideThroat == m_applied.sideThroat && cur.sideMouth == m_applied.sideMouth) {
    TableLog(3, "Pockets the same, initializing table graphics...");
    if (g_TableGraphics) g_TableGraphics->Initialize();
    return;
  }
  m_applied = cur;
  TableLog(3, "Changing pockets...");
  if (m_mesh) {
    for (const PocketPoint& p : m_points) {
      if (p.part < 0 || p.part >= m_mesh->SubmeshCount()) continue;
      geSubmesh& sm = m_mesh->Submesh(p.part);
      if (p.vertex < 0 || p.vertex >= m_mesh->UsableVertices(sm)) continue;
      float* v = reinterpret_cast<float*>(sm.vertices.data() + (size_t)p.vertex * m_mesh->StrideOf(sm));
      // The offset goes onto the stored copy, not onto the vertex, so repeated changes do not add
      // up and the base sizes bring back the loaded position.
      const double offset = OffsetFor(p.code, cur);
      // The copy is (x, -z, y) of the scene vertex: along the table is the copy's z, the vertex's y.
      if (p.axis == 1)
        v[1] = (float)(p.copy[2] + offset);
      else
        v[0] = (float)(p.copy[0] + offset);
    }
    m_mesh->m_changed = true;
  }
  TableLog(3, "Updating table data..");
  if (m_mesh) {
    // The vertices must be final by now, as the device objects are dropped and made again, those
    // of the marker, bed and bottom included.
    m_mesh->InvalidateDeviceObjects();
    m_mesh->RestoreDeviceObjects();
  }
  if (g_TableGraphics) g_TableGraphics->Initialize();
  if (g_TableGraphics && m_mesh) {
    std::vector<CueFace> faces;
    // Reads the moved vertices through the polygons' indices, so it has to follow the loop above.
    BuildCueFaces(*m_mesh, *g_TableGraphics, &faces);
    CueIntersect::Rebuild(faces.data(), (int)faces.size());
  }
  TableLog(3, "Done updating table data");
}

void BuildCueFaces(const PoolTable& mesh, const TableGraphics& graphics, std::vector<CueFace>* out) {
  out->clear();
  for (const std::vector<TablePoly>* list : {&graphics.CushionPolys(), &graphics.TopPolys()})
    for (const TablePoly& poly : *list) {
      CueFace f{};
      double n[3];
      for (int k = 0; k < 3; ++k) {
        double v[3];
        mesh.GetPolyVertex(poly, k, v);
        // The clearance works in table coordinates with y down.
        f.p[k][0] = v[0];
        f.p[k][1] = -v[1];
        f.p[k][2] = v[2];
      }
      mesh.GetPolyNormal(poly, n);
      // Turning y over mirrors the triangle, so a normal computed from f.p in the same corner
      // order would point the opposite way. Mirroring the mesh normal keeps it on its side.
      f.normal[0] = n[0];
      f.normal[1] = -n[1];
      f.normal[2] = n[2];
      out->push_back(f);
    }
}
