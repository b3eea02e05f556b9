/*
 * Keeps a cursor inside a byte range that is either allocated here or handed in. Seek and Read
 * both hold the cursor between 0 and m_size, so the count left is never negative.
 */
#include "engine/files/geMemStream.h"

#include <cstring>
#include <new>

geMemStream::geMemStream(int size)
    : m_start(new (std::nothrow) uint8_t[size > 0 ? size : 1]),
      m_cursor(m_start),
      m_size(m_start ? size : 0) {
  if (m_size < 0) m_size = 0;
}

geMemStream::geMemStream(void* bytes, int size)
    : m_start(static_cast<uint8_t*>(bytes)), m_cursor(m_start), m_size(bytes && size > 0 ? size : 0) {}

int geMemStream::Seek(int distance, int origin) {
  // Added in 64 bits so that a large distance cannot overflow before clamping: size 10, cursor 4
  // and distance 20 give 24, then 10.
  int64_t base;
  switch (origin) {
    case 0:
      base = 0;
      break;
    case 1:
      base = m_cursor - m_start;
      break;
    case 2:
      base = m_size;
      break;
    default:
      return Tell();
  }
  int64_t pos = base + distance;
  if (pos < 0) pos = 0;
  if (pos > m_size) pos = m_size;
  m_cursor = m_start + pos;
  return static_cast<int>(pos);
}

int geMemStream::Read(void* buffer, int count) {
  if (!buffer || count <= 0 || !m_start) return 0;
  const int left = m_size - Tell();
  const int n = count < left ? count : left;
  if (n > 0) std::memcpy(buffer, m_cursor, static_cast<size_t>(n));
  m_cursor += n;
  return n;
}
