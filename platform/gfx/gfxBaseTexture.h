#pragma once
// Common part of 2-D and cube textures: format, size, mip levels and the GL object.
#include <cstddef>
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
  // The device drew into a level of this texture: locks read it back from GL.
  void MarkDrawn();
  // The least alpha (0..255) any texel of any level holds; 0 when it is not
  // known (a level drawn into). Filtered samples never lie below it, so a
  // draw whose alpha is the texture's own can tell that an alpha test passes.
  uint8_t MinAlpha() const;

 protected:
  gfxBaseTexture(gfxDevice* device, bool cube, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t usage, uint32_t format, uint32_t pool);
  ~gfxBaseTexture() override;

  // Lock and unlock of one face's level. The pixels live in GL alone: a lock
  // gives a system-memory copy (read back from GL unless the level was never
  // written or the lock discards it) that is sent to GL on unlock and freed.
  // Formats GL holds converted (5:6:5, 24-bit, block-compressed without the
  // extension) cannot be read back exactly: those keep their copy.
  GFXRESULT LockLevel(uint32_t face, uint32_t level, gfxLockedRect* out, const gfxRect* rect, uint32_t flags);
  GFXRESULT UnlockLevel(uint32_t face, uint32_t level);

 private:
  size_t LevelBytes(uint32_t level) const;
  // Sends one level to GL; the texture is bound on the spare unit by the caller.
  void Upload(uint32_t face, uint32_t level, const uint8_t* bytes);
  void ReadBack(uint32_t face, uint32_t level, uint8_t* bytes);

 protected:
  bool m_cube;
  uint32_t m_width, m_height, m_levels, m_usage, m_format;
  uint32_t m_gl = 0;

 private:
  bool m_keepCopy = false;
  size_t m_bytes = 0;
  // [face * levels + level] -> bytes of that level while it is locked (always, with m_keepCopy).
  std::vector<std::vector<uint8_t>> m_data;
  std::vector<uint8_t> m_locked;    // per face/level lock flag
  std::vector<uint8_t> m_blank;     // per face/level: still the zeros it was made with
  std::vector<uint8_t> m_minAlpha;  // per face/level: the least alpha of its texels
  std::vector<uint32_t> m_lockFlags;
};
