#pragma once
// 16- or 32-bit indices in a GL buffer; locking works as for vertex buffers.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfxResource.h"

class gfxIndexBuffer : public gfxResource {
 public:
  GFXRESULT Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags);
  GFXRESULT Unlock();
  uint32_t GetSize() const { return (uint32_t)m_data.size(); }
  uint32_t GetFormat() const { return m_format; }  // GFXFMT_INDEX16 or GFXFMT_INDEX32
  bool IsLocked() const { return m_locked; }

  uint32_t GLName() const { return m_gl; }

 private:
  friend class gfxDevice;
  gfxIndexBuffer(gfxDevice* device, uint32_t length, uint32_t usage, uint32_t format, uint32_t pool);
  ~gfxIndexBuffer() override;

  std::vector<uint8_t> m_data;
  uint32_t m_usage, m_format;
  uint32_t m_gl = 0;
  uint32_t m_lockedOffset = 0, m_lockedSize = 0, m_lockFlags = 0;
  bool m_locked = false;
};
