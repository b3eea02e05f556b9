#include "render/table/PoolTableBed.h"

PoolTableBed::PoolTableBed(geDisplay* display, bool notDae)
    : BumpMesh("Pool Table Bed", display, 0x10), m_notDae(notDae ? 1 : 0) {}

PoolTableBed::~PoolTableBed() = default;

bool PoolTableBed::Load(const char* file, const char* archive, float scale) {
  return geMeshDX::Load(file, "art/tables/", archive, 1, true, scale, nullptr);
}

int PoolTableBed::RestoreDeviceObjects() { return geMeshDX::RestoreDeviceObjects(); }
int PoolTableBed::InvalidateDeviceObjects() { return geMeshDX::InvalidateDeviceObjects(); }
