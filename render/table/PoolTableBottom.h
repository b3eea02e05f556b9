#pragma once
// The body of the table under the rails, light-mapped.
#include "render/scene/LMMesh.h"

class PoolTableBottom : public LMMesh {
 public:
  PoolTableBottom(geDisplay* display, bool notDae, float contrast, const float brightness[3]);
  ~PoolTableBottom() override;
  bool Load(const char* file, const char* archive, float scale);
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  uint8_t m_notDae;
};
