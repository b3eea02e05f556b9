#pragma once
// The cloth surface of the table, drawn in its own pass before the markings.
#include "render/scene/BumpMesh.h"

class PoolTableBed : public BumpMesh {
 public:
  PoolTableBed(geDisplay* display, bool notDae);
  ~PoolTableBed() override;
  bool Load(const char* file, const char* archive, float scale);
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  uint8_t m_notDae;
};
