/*
 * Loads the table's meshes, draws them and hands the triangles of the top to the table graphics.
 * Load must succeed before the draw calls show anything; after that Render comes back through
 * DrawSubset, which switches between cloth and plain shading by material name. CollectTableData
 * passes on submesh and vertex indices instead of positions, and the GetPoly methods look the
 * vertices up at each call, so a mesh edited in place is read with its new shape. Device object
 * calls are passed on to the marker, bed and bottom.
 */
#include "render/table/PoolTable.h"

#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/log/geMessageLogger.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "platform/gfx/gfxDevice.h"
#include "render/scene/MeshFactory.h"
#include "render/table/PoolTableBed.h"
#include "render/table/PoolTableBottom.h"
#include "render/table/TableGraphics.h"

PoolTable::PoolTable(geDisplay* display, const TableLightDesc& light, const float feltColor[3],
                     float detailAlpha)
    : BumpMesh("Pool Table", display, 0x10), m_light(light), m_detailAlpha(detailAlpha) {
  for (int i = 0; i < 3; ++i) m_clothColor[i] = feltColor[i];
}

// The three part meshes belong to this object; those that were not loaded are null, which delete
// accepts.
PoolTable::~PoolTable() {
  delete m_bed;
  delete m_bottom;
  delete m_marker;
}

// Only stores the colour. DrawBed copies it at each draw, the top when SetClothPass next changes
// the pass.
void PoolTable::SetFeltColor(const float rgb[3]) {
  for (int i = 0; i < 3; ++i) m_clothColor[i] = rgb[i];
}

// The bed takes the value only if it exists, so call this after Load.
void PoolTable::SetDetailOn(bool on) {
  m_detailOn = on ? 1 : 0;
  if (m_bed) m_bed->m_detailOn = m_detailOn;
}

// Only the top is required: without it the result is false and m_loaded stays unset, which keeps
// the draw calls from drawing.
bool PoolTable::Load(const char* topFile, const char* bottomFile, const char* bedFile, const char* archive,
                     float scale, float bottomContrast, const float bottomBrightness[3]) {
  // The cloth and the rails are seen at grazing angles and from afar: their
  // textures get mipmaps, or the weave shimmers as the view moves.
  struct Mipmapped {
    geDisplayD3D* d;
    bool was;
    explicit Mipmapped(geDisplayD3D* display) : d(display), was(display && display->m_mipmaps) {
      if (d) d->m_mipmaps = true;
    }
    // Puts the display's setting back on every way out of Load, the early failures included.
    ~Mipmapped() {
      if (d) d->m_mipmaps = was;
    }
  } mipmapped(D3D());
  const char* ext = topFile ? std::strrchr(topFile, '.') : nullptr;
  // Case is ignored, so "Top.DAE" gives 0; a name without an extension, or none at all, gives 1.
  m_notDae = !(ext && strcasecmp(ext, ".dae") == 0);
  uint32_t flags = 0;
  if (ProbeFile(topFile, "art/tables/", archive, &flags) == GE_MESH_NO_VERTEX_TYPE) return false;
  if (!geMeshDX::Load(topFile, "art/tables/", archive, 1, true, scale, nullptr)) return false;
  m_secondUvLayout = (flags >> 3) & 1;
  m_reflective = (flags >> 7) & 1;
  m_loaded = true;

  MeshFactory factory(m_display);
  MeshFactory* f = g_MeshFactory ? g_MeshFactory : &factory;
  m_marker = f->CreateInstance("TableDot.dae", "art/tables", archive, MeshFactory::kAnyVertexType, 1, 1,
                               scale, nullptr);
  m_diamonds = 0;
  if (!m_marker) {
    m_marker = f->CreateInstance("TableDiamond.dae", "art/tables", archive, MeshFactory::kAnyVertexType, 1, 1,
                                 scale, nullptr);
    m_diamonds = m_marker ? 1 : 0;
  }
  if (m_marker) {
    m_marker->ComputeBounds();
    // Brings the marker's centre to its origin, so that DrawSightMarks turns and scales it about
    // its middle and the mark's position is where that middle lands.
    const Vector3 centre = m_marker->m_bounds.centre * -1.0f;
    m_marker->Translate(&centre, true);
    m_marker->m_useMeshTransform = true;
  }
  // A missing bottom or bed is left out of the drawing; the table still plays.
  if (bottomFile && bottomFile[0]) {
    m_bottom = new PoolTableBottom(m_display, m_notDae != 0, bottomContrast, bottomBrightness);
    if (!m_bottom->Load(bottomFile, archive, scale)) {
      geLogPrintf(g_MessageLogger, 0, 0, "PoolTable::Load - no bottom mesh %s", bottomFile);
      delete m_bottom;
      m_bottom = nullptr;
    }
  }
  m_hasBottom = m_bottom ? 1 : 0;
  if (bedFile && bedFile[0]) {
    m_bed = new PoolTableBed(m_display, m_notDae != 0);
    if (!m_bed->Load(bedFile, archive, scale)) {
      geLogPrintf(g_MessageLogger, 0, 0, "PoolTable::Load - no bed mesh %s", bedFile);
      delete m_bed;
      m_bed = nullptr;
    } else {
      m_bed->m_isFelt = 1;
      for (int i = 0; i < 3; ++i) m_bed->m_feltColor[i] = m_clothColor[i];
      m_bed->BorrowFoldedReliefs(this);
    }
  }
  return true;
}

void PoolTable::SetClothPass(bool on) {
  // Both flags are compared because m_isFelt can be set apart from m_clothPass; the early return
  // spares a needless effect setup.
  if (m_clothPass == on && m_isFelt == (on ? 1 : 0)) return;
  m_clothPass = on;
  m_isFelt = on ? 1 : 0;
  for (int i = 0; i < 3; ++i) m_feltColor[i] = m_clothColor[i];
  // In the middle of a render the effect is already set up for the previous pass, so it is set up
  // again, with the same override matrix if one is in use.
  if (m_insideRender) SetupEffect(m_override ? &m_overrideMatrix : nullptr);
}

int PoolTable::DrawSubset(gePart* part, geSubmesh* submesh) {
  const char* name = part ? part->materialName : nullptr;
  // The names are matched by their beginning and with case: "Bumpers_Left" is cloth, "Rail_Wood"
  // is not. A missing part or name counts as not cloth.
  const bool cloth =
      name && (std::strncmp(name, "Rail_Bumper", 11) == 0 || std::strncmp(name, "Bumper", 6) == 0 ||
               std::strncmp(name, "Table_Bed", 9) == 0);
  if (cloth != m_clothPass) SetClothPass(cloth);
  return BumpMesh::DrawSubset(part, submesh);
}

void PoolTable::DrawSightMarks() {
  if (!m_marker || !DeviceUsable()) return;
  gfxDevice* dev = D3D()->GetDevice();
  // Each mark lies on its rail's top, and the marker's lit pass tests depth
  // whatever the device was told: pulled towards the eye in depth (the more,
  // the more grazing the view), a mark does not fight the rail it lies on and
  // break into flecks in the aim view, and what stands in front still hides it.
  auto depthBias = [dev](float slope, float bias) {
    // Render states take 32-bit integers, so the float's bits are copied over; a plain cast would
    // turn the tiny bias into 0.
    uint32_t bits = 0;
    std::memcpy(&bits, &slope, sizeof(bits));
    dev->SetRenderState(GFXRS_SLOPESCALEDEPTHBIAS, bits);
    std::memcpy(&bits, &bias, sizeof(bits));
    dev->SetRenderState(GFXRS_DEPTHBIAS, bits);
  };
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  // The constant part is eight steps of a 24-bit depth range, about -0.00000048.
  depthBias(-2.0f, -8.0f / 16777216.0f);
  const float scale = m_diamonds ? 0.6f : 0.8f;
  const int count = g_TableData.tableType == TABLE_BILLIARDS ? 28 : 18;
  for (int i = 0; i < count; ++i) {
    const TableMark& mark = g_TableData.sightMarks[i];
    float angle = g_TableData.sightMarkAngles[i];
    if (m_diamonds) angle = i < 12 ? 0.0f : 1.5707963705062866f;
    const float c = std::cos(angle), s = std::sin(angle);
    // Row-vector matrix: a turn about the vertical z axis with even scaling, then the position in
    // the last row. The mark's z runs along the table and so becomes the scene's y. A quarter turn
    // at scale 0.6 gives the rows (0, 0.6, 0) and (-0.6, 0, 0).
    geMatrix43 m{};
    m.m[0][0] = scale * c;
    m.m[0][1] = scale * s;
    m.m[1][0] = -scale * s;
    m.m[1][1] = scale * c;
    m.m[2][2] = scale;
    m.m[3][0] = mark.x;
    m.m[3][1] = mark.z;
    m.m[3][2] = mark.height;
    m_marker->m_visible = true;
    m_marker->SetTransform(m);
    m_marker->m_useMeshTransform = true;
    m_marker->Render(true, true, m_override ? &m_overrideMatrix : nullptr, -1);
  }
  // The bias is device state and would otherwise shift whatever is drawn next.
  depthBias(0.0f, 0.0f);
}

void PoolTable::DrawTop() {
  if (!DeviceUsable()) return;
  gfxDevice* dev = D3D()->GetDevice();
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  if (m_loaded) {
    Render(true, true, nullptr, -1);
    // Follows the top, so that the rails' depth is there for the marks to be tested against.
    DrawSightMarks();
  }
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
}

void PoolTable::DrawBed() {
  if (!m_loaded || !m_bed) return;
  m_bed->m_isFelt = 1;
  for (int i = 0; i < 3; ++i) m_bed->m_feltColor[i] = m_clothColor[i];
  m_bed->Render(true, true, m_override ? &m_overrideMatrix : nullptr, -1);
}

void PoolTable::DrawBottom() {
  if (m_loaded && m_bottom) m_bottom->Render(true, true, m_override ? &m_overrideMatrix : nullptr, -1);
}

void PoolTable::DrawWithMatrix(const gfxMatrix& view) {
  // The flag stays set across both draws, so that DrawBed and a SetClothPass in mid-render use
  // this matrix as well. The bottom and the sight marks are not drawn here.
  m_override = true;
  m_overrideMatrix = view;
  if (m_loaded) Render(true, true, &m_overrideMatrix, -1);
  DrawBed();
  m_override = false;
}

// Swaps the second and third floats, so a vertex (10, 50, 2) comes out as (10, 2, 50) with the
// height in the middle. The indices are not checked; CollectTableData drops triangles that reach
// past the usable vertices.
void PoolTable::GetVertex(int submesh, int index, double out[3]) const {
  const geSubmesh& sm = m_submeshes[(size_t)submesh];
  const float* v = reinterpret_cast<const float*>(sm.vertices.data() + (size_t)index * StrideOf(sm));
  out[0] = v[0];
  out[1] = v[2];
  out[2] = v[1];
}

void PoolTable::GetPolyVertex(const TablePoly& poly, int k, double out[3]) const {
  GetVertex(poly.submesh, poly.v[k], out);
}

void PoolTable::GetPolyVertexRaw(const TablePoly& poly, int k, float out[8]) const {
  const geSubmesh& sm = m_submeshes[(size_t)poly.submesh];
  const float* v = reinterpret_cast<const float*>(sm.vertices.data() + (size_t)poly.v[k] * StrideOf(sm));
  out[0] = v[0];
  out[1] = v[2];
  out[2] = v[1];
  const int floats = StrideOf(sm) / 4;
  // Shorter vertices are filled up with zeros: a stride of 24 bytes holds 6 floats, so the last
  // two become 0.
  for (int i = 3; i < 8; ++i) out[i] = i < floats ? v[i] : 0.0f;
}

void PoolTable::GetPolyNormal(const TablePoly& poly, double out[3]) const {
  double a[3], b[3], c[3];
  GetPolyVertex(poly, 0, a);
  GetPolyVertex(poly, 1, b);
  GetPolyVertex(poly, 2, c);
  const double u[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
  const double w[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  out[0] = u[1] * w[2] - u[2] * w[1];
  out[1] = u[2] * w[0] - u[0] * w[2];
  out[2] = u[0] * w[1] - u[1] * w[0];
  const double len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  // A triangle without area has no direction and returns a zero vector, not a unit one.
  if (len > 0)
    for (int i = 0; i < 3; ++i) out[i] /= len;
}

void PoolTable::CollectTableData(TableGraphics* graphics) {
  if (!graphics) return;
  for (int s = 0; s < SubmeshCount(); ++s) {
    const geSubmesh& sm = m_submeshes[(size_t)s];
    const int usable = UsableVertices(sm);
    for (const gePart& part : sm.parts) {
      // With a single submesh its name cannot tell the parts of the table apart, so the material's
      // name is used.
      const char* name = SubmeshCount() < 2 ? part.materialName : sm.name;
      // Written as i + 2 so that an incomplete last triple is skipped: 7 indices give two
      // triangles.
      for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        TablePoly poly{
            s, {(int32_t)part.indices[i], (int32_t)part.indices[i + 1], (int32_t)part.indices[i + 2]}};
        if (poly.v[0] >= usable || poly.v[1] >= usable || poly.v[2] >= usable) continue;
        double v[3][3];
        for (int k = 0; k < 3; ++k) GetPolyVertex(poly, k, v[k]);
        if (graphics->IsInVolume(v)) {
          graphics->AddPolygon(poly, name);
        } else if (!name || std::strncmp(name, "Bumpers", 7) != 0) {
          TableLog(3,
                   "PoolTable::CollectTableData - NOT IN VOLUME Cushion Poly = %f,%f,%f  %f,%f,%f  %f,%f,%f",
                   v[0][0], v[0][1], v[0][2], v[1][0], v[1][1], v[1][2], v[2][0], v[2][1], v[2][2]);
        }
      }
    }
  }
}

int PoolTable::RestoreDeviceObjects() {
  const int r = geMeshDX::RestoreDeviceObjects();
  if (m_marker) m_marker->RestoreDeviceObjects();
  if (m_bed) m_bed->RestoreDeviceObjects();
  if (m_bottom) m_bottom->RestoreDeviceObjects();
  return r;
}

// Runs in the reverse order of RestoreDeviceObjects, with the top last, and returns the top's
// result alone.
int PoolTable::InvalidateDeviceObjects() {
  if (m_marker) m_marker->InvalidateDeviceObjects();
  if (m_bed) m_bed->InvalidateDeviceObjects();
  if (m_bottom) m_bottom->InvalidateDeviceObjects();
  return geMeshDX::InvalidateDeviceObjects();
}

int PoolTable::DeleteDeviceObjects() { return InvalidateDeviceObjects(); }
