/*
 * Keeps a memory copy of the indices beside the GL buffer: Lock hands out a pointer into the copy,
 * and Unlock uploads what was locked.
 */
#include "platform/gfx/gfxIndexBuffer.h"

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"

gfxIndexBuffer::gfxIndexBuffer(gfxDevice* device, uint32_t length, uint32_t usage, uint32_t format,
                               uint32_t pool)
    : gfxResource(device, pool), m_data(length, 0), m_usage(usage), m_format(format) {
  device->MakeCurrent();
  glGenBuffers(1, &m_gl);
  // Index data is uploaded through the array target so no vertex array object is touched.
  glBindBuffer(GL_ARRAY_BUFFER, m_gl);
  glBufferData(GL_ARRAY_BUFFER, length, m_data.data(),
               (usage & GFXUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

gfxIndexBuffer::~gfxIndexBuffer() {
  m_device->MakeCurrent();
  if (m_gl) glDeleteBuffers(1, &m_gl);
}

// Only one lock may be open at a time. A size of 0 means everything from offset to the end.
GFXRESULT gfxIndexBuffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  if (!out || m_locked || offset > m_data.size()) return GFXERR_INVALIDCALL;
  if (size == 0) size = (uint32_t)m_data.size() - offset;
  // The sum is taken in 64 bits because 16 + 0xFFFFFFF8 would wrap to 8 in 32 and pass.
  if ((uint64_t)offset + size > m_data.size()) return GFXERR_INVALIDCALL;
  m_lockedOffset = offset;
  m_lockedSize = size;
  m_lockFlags = flags;
  m_locked = true;
  *out = m_data.data() + offset;
  return GFX_OK;
}

GFXRESULT gfxIndexBuffer::Unlock() {
  if (!m_locked) return GFXERR_INVALIDCALL;
  m_locked = false;
  // A read-only lock uploads nothing, so changes made under it stay in the memory copy.
  if ((m_lockFlags & GFXLOCK_READONLY) || m_data.empty()) return GFX_OK;
  m_device->MakeCurrent();
  glBindBuffer(GL_ARRAY_BUFFER, m_gl);
  // Discard respecifies the whole store, which lets the driver avoid waiting for draws still
  // reading the old one.
  if (m_lockFlags & GFXLOCK_DISCARD)
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)m_data.size(), m_data.data(),
                 (m_usage & GFXUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  else if (m_lockedSize)
    glBufferSubData(GL_ARRAY_BUFFER, m_lockedOffset, m_lockedSize, m_data.data() + m_lockedOffset);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return GFX_OK;
}
