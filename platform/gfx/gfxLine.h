#pragma once
// Draws wide poly-lines in screen pixels, as joined quads.
#include <cstdint>

#include "platform/gfx/gfxResource.h"

class gfxLine : public gfxResource {
 public:
  static GFXRESULT Create(gfxDevice* device, gfxLine** out);
  GFXRESULT SetWidth(float width);
  GFXRESULT SetAntialias(bool on);
  GFXRESULT SetPattern(uint32_t pattern);  // 0xFFFFFFFF solid; other patterns draw solid too
  GFXRESULT Begin();
  // count points of (x, y) in pixels; colour 32-bit ARGB.
  GFXRESULT Draw(const gfxVector2* points, uint32_t count, uint32_t color);
  GFXRESULT End();
  GFXRESULT OnLostDevice();
  GFXRESULT OnResetDevice();
  bool IsLost() const { return m_lost; }

 private:
  explicit gfxLine(gfxDevice* device);
  float m_width = 1.0f;
  bool m_antialias = false;
  bool m_begun = false;
  bool m_lost = false;
};
