#pragma once
// A byte range read like a file (by the XML and PNG readers).
// The stream never frees its bytes: whoever owns them frees them, also those
// the size constructor allocates (with delete[] on m_start).
#include <cstdint>

class geMemStream {
 public:
  // Allocates size bytes (with new[]); start and cursor point at them.
  explicit geMemStream(int size);
  // Wraps existing bytes.
  geMemStream(void* bytes, int size);
  ~geMemStream() = default;

  // origin 0 start, 1 cursor, 2 end (others leave the cursor); the cursor is
  // kept inside the range. Returns its offset from the start.
  int Seek(int distance, int origin);
  // Copies up to count bytes from the cursor and moves it on; bytes copied.
  int Read(void* buffer, int count);
  int Tell() const { return static_cast<int>(m_cursor - m_start); }

  uint8_t* m_start;
  uint8_t* m_cursor;
  int m_size;
};
