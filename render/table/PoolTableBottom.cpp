/*
 * Loads the table's body mesh from art/tables/ and hands device loss and restore straight to
 * geMeshDX; its own part is the contrast and brightness stored at construction.
 */
#include "render/table/PoolTableBottom.h"

PoolTableBottom::PoolTableBottom(geDisplay* display, bool notDae, float contrast, const float brightness[3])
    : LMMesh(display, "Pool Table Bottom"), m_notDae(notDae ? 1 : 0) {
  m_contrast = contrast;
  // A null array gives zero for all three values.
  for (int i = 0; i < 3; ++i) m_brightness[i] = brightness ? brightness[i] : 0.0f;
}

PoolTableBottom::~PoolTableBottom() = default;

bool PoolTableBottom::Load(const char* file, const char* archive, float scale) {
  return geMeshDX::Load(file, "art/tables/", archive, 1, true, scale, nullptr);
}

int PoolTableBottom::RestoreDeviceObjects() { return geMeshDX::RestoreDeviceObjects(); }
int PoolTableBottom::InvalidateDeviceObjects() { return geMeshDX::InvalidateDeviceObjects(); }
