#pragma once
// A view on one member of an open archive: reads, seeks and sizes within the
// member as if it were a plain file. It borrows the archive's file handle,
// which the archive manager owns, and never closes it. A view that outlives
// its archive (closed, or the manager gone) reads nothing rather than
// whatever file the handle's number now belongs to.
#include <cstdint>
#include <memory>

#include "engine/files/geFile.h"

class geAFile : public geFile {
 public:
  // handle: the archive's; start and size: the member's place in it;
  // alive: expires when the archive closes (none: the caller keeps the
  // handle open for the view's whole life).
  geAFile(int handle, uint32_t start, uint32_t size, const char* archivePath,
          std::weak_ptr<const bool> alive = {});
  ~geAFile() override;

  // At most what remains of the member; 0 at its end.
  int Read(void* buffer, int count) override;
  // origin 0 member start, 1 view position, 2 member end; the result is
  // kept within the member (0 to its size) and returned.
  int Seek(int distance, int origin) override;
  // Those of geFile on the archive's handle (writing fails: it is read-only).
  int Write(const void* buffer, int count) override;
  uint32_t GetTime(int which) override;
  // Does nothing: the handle belongs to the archive.
  void Close() override;
  int Size() override;
  int Tell() override;

 private:
  // True (and the handle forgotten) once the archive has closed.
  bool Detached();

  uint32_t m_start;
  uint32_t m_size;
  int64_t m_viewPos = 0;
  std::weak_ptr<const bool> m_alive;
  bool m_watched;
};
