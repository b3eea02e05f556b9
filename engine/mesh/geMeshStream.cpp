/*
 * Copies bytes out of a buffer in memory and moves a position forward; the integer readers go
 * through Read, so one request past the end makes every later read and skip fail as well.
 */
#include "engine/mesh/geMeshStream.h"

#include <cstring>

bool geMeshStream::Read(void* out, size_t count) {
  if (m_failed || count > Left()) {
    m_failed = true;
    return false;
  }
  // A zero count skips memcpy, which must not be given null pointers even for no bytes.
  if (count) std::memcpy(out, m_data + m_pos, count);
  m_pos += count;
  return true;
}

bool geMeshStream::ReadU32(uint32_t* out) {
  uint8_t b[4];
  if (!Read(b, 4)) return false;
  *out = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
  return true;
}

bool geMeshStream::ReadI32(int32_t* out) {
  uint32_t v;
  if (!ReadU32(&v)) return false;
  *out = (int32_t)v;
  return true;
}

bool geMeshStream::Skip(size_t count) {
  if (m_failed || count > Left()) {
    m_failed = true;
    return false;
  }
  m_pos += count;
  return true;
}
