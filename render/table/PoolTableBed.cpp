#include "render/table/PoolTableBed.h"

PoolTableBed::PoolTableBed(geDisplay* display, bool notDae)
    : BumpMesh("Pool Table Bed", display, 0x10), m_notDae(notDae ? 1 : 0) {}

PoolTableBed::~PoolTableBed() = default;

bool PoolTableBed::Load(const char* file, const char* archive, float scale) {
  // The bed file's scene flags are its creation flags, as the mesh factory
  // gives them to any bump mesh: a bed of vertex type 8 flagged iridescent
  // carries its shadow (occlusion) map.
  uint32_t flags = 0;
  if (ProbeFile(file, "art/tables/", archive, &flags) != GE_MESH_NO_VERTEX_TYPE) {
    m_secondUvLayout = (flags >> 3) & 1;
    m_specularOn = (flags >> 4) & 1;
    m_iridescent = (flags >> 6) & 1;
    m_reflective = (flags >> 7) & 1;
  }
  return geMeshDX::Load(file, "art/tables/", archive, 1, true, scale, nullptr);
}

int PoolTableBed::RestoreDeviceObjects() { return geMeshDX::RestoreDeviceObjects(); }
int PoolTableBed::InvalidateDeviceObjects() { return geMeshDX::InvalidateDeviceObjects(); }
