/*
 * Keeps the vertices twice, as bytes in system memory and as a GL buffer of the same length. Lock
 * hands out a pointer into the memory copy and records the range and flags; Unlock uses that
 * record to choose what to upload, then clears it. One lock can be open at a time, and GL work
 * starts with MakeCurrent on the owning device.
 */
#include "platform/gfx/gfxVertexBuffer.h"

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDeviceImpl.h"

gfxVertexBuffer::gfxVertexBuffer(gfxDevice* device, uint32_t length, uint32_t usage, uint32_t fvf,
                                 uint32_t pool)
    : gfxResource(device, pool), m_data(length, 0), m_usage(usage), m_fvf(fvf) {
  device->MakeCurrent();
  glGenBuffers(1, &m_gl);
  glBindBuffer(GL_ARRAY_BUFFER, m_gl);
  glBufferData(GL_ARRAY_BUFFER, length, m_data.data(),
               (usage & GFXUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

gfxVertexBuffer::~gfxVertexBuffer() {
  m_device->MakeCurrent();
  if (m_gl) glDeleteBuffers(1, &m_gl);
}

GFXRESULT gfxVertexBuffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  if (!out || IsLocked() || offset > m_data.size()) return GFXERR_INVALIDCALL;
  if (size == 0) size = (uint32_t)m_data.size() - offset;
  // Added in 64 bits because a 32-bit sum could wrap: offset 16 with size 0xFFFFFFF8 would give 8
  // and pass.
  if ((uint64_t)offset + size > m_data.size()) return GFXERR_INVALIDCALL;
  m_lockedOffset = offset;
  m_lockedSize = size;
  m_lockedAll = size == 0;  // an empty lock still has to be unlocked
  m_lockFlags = flags;
  *out = m_data.data() + offset;
  return GFX_OK;
}

GFXRESULT gfxVertexBuffer::Unlock() {
  if (!IsLocked()) return GFXERR_INVALIDCALL;
  if (!(m_lockFlags & GFXLOCK_READONLY) && !m_data.empty()) {
    m_device->MakeCurrent();
    glBindBuffer(GL_ARRAY_BUFFER, m_gl);
    // The whole copy goes up, not just the locked range, since new storage doesn't hold the old
    // bytes.
    if (m_lockFlags & GFXLOCK_DISCARD)  // fresh storage: draws in flight keep the old data
      glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)m_data.size(), m_data.data(),
                   (m_usage & GFXUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    else if (m_lockedSize)
      glBufferSubData(GL_ARRAY_BUFFER, m_lockedOffset, m_lockedSize, m_data.data() + m_lockedOffset);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  m_lockedSize = 0;
  m_lockedAll = false;
  return GFX_OK;
}
