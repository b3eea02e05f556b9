#pragma once
// Common part of 2-D and cube textures: format, size, mip levels and the GL object.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfxResource.h"

class gfxBaseTexture : public gfxResource {
 public:
  uint32_t GetLevelCount() const { return m_levels; }
  uint32_t GetFormat() const { return m_format; }
  uint32_t GetUsage() const { return m_usage; }
  bool IsCube() const { return m_cube; }
  // Width and height of a mip level (at least 1).
  uint32_t LevelWidth(uint32_t level) const;
  uint32_t LevelHeight(uint32_t level) const;
  GFXRESULT GetLevelDesc(uint32_t level, gfxSurfaceDesc* desc) const;
  // Rebuilds the lower levels from level 0 (box filter) after drawing into it.
  void GenerateMipSubLevels();

  // GL texture name; used by the device only.
  uint32_t GLName() const { return m_gl; }

 protected:
  gfxBaseTexture(gfxDevice* device, bool cube, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t usage, uint32_t format, uint32_t pool);
  ~gfxBaseTexture() override;

  // Lock and unlock of one face's level; the data lives in a system-memory copy
  // that is sent to GL on unlock (converted when GL has no matching format).
  GFXRESULT LockLevel(uint32_t face, uint32_t level, gfxLockedRect* out, const gfxRect* rect, uint32_t flags);
  GFXRESULT UnlockLevel(uint32_t face, uint32_t level);
  void Upload(uint32_t face, uint32_t level);

  bool m_cube;
  uint32_t m_width, m_height, m_levels, m_usage, m_format;
  uint32_t m_gl = 0;
  // [face * levels + level] -> bytes of that level.
  std::vector<std::vector<uint8_t>> m_data;
  std::vector<uint8_t> m_locked;  // per face/level lock flag
  std::vector<uint32_t> m_lockFlags;
};
