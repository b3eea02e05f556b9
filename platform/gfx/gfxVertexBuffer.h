#pragma once
// Vertex data in a GL buffer. Lock gives a pointer into a system-memory copy;
// Unlock sends the locked range. DISCARD gives the buffer fresh storage, so a
// draw already issued keeps its data; NOOVERWRITE promises not to touch it.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfxResource.h"

class gfxVertexBuffer : public gfxResource {
 public:
  // size 0 locks everything from offset.
  GFXRESULT Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags);
  GFXRESULT Unlock();
  uint32_t GetSize() const { return (uint32_t)m_data.size(); }
  uint32_t GetFVF() const { return m_fvf; }
  uint32_t GetUsage() const { return m_usage; }
  bool IsLocked() const { return m_lockedSize != 0 || m_lockedAll; }

  uint32_t GLName() const { return m_gl; }
  const uint8_t* Data() const { return m_data.data(); }

 private:
  friend class gfxDevice;
  gfxVertexBuffer(gfxDevice* device, uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool);
  ~gfxVertexBuffer() override;

  std::vector<uint8_t> m_data;
  uint32_t m_usage, m_fvf;
  uint32_t m_gl = 0;
  uint32_t m_lockedOffset = 0, m_lockedSize = 0, m_lockFlags = 0;
  bool m_lockedAll = false;
};
