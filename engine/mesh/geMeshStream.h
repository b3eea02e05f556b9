#pragma once

#include <cstddef>
#include <cstdint>

// A bounded reader over a mesh file held in memory: every read is checked
// against the bytes left, and a failed read leaves the stream failed.
class geMeshStream {
 public:
  geMeshStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Read(void* out, size_t count);
  bool ReadU32(uint32_t* out);
  bool ReadI32(int32_t* out);
  bool Skip(size_t count);
  size_t Left() const { return m_size - m_pos; }
  size_t Position() const { return m_pos; }
  bool Failed() const { return m_failed; }
  void Fail() { m_failed = true; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_failed = false;
};
