/*
 * Serves one archive member as a file by keeping a view position of its own and moving the
 * archive's shared handle to it just before a read. Seek, Tell and Size use only that position and
 * the member's bounds, while Read, Write and GetTime ask Detached before they touch the handle.
 */
#include "engine/files/geAFile.h"

#include <algorithm>

#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "platform/fs/PlatformFile.h"

// An empty weak_ptr also reports expired, so m_watched records at the start whether there is a
// token to watch; m_alive has to be initialised before it.
geAFile::geAFile(int handle, uint32_t start, uint32_t size, const char* archivePath,
                 std::weak_ptr<const bool> alive)
    : m_start(start), m_size(size), m_alive(std::move(alive)), m_watched(!m_alive.expired()) {
  m_handle = handle;
  GE_strcpy(m_fileName, sizeof m_fileName, archivePath ? archivePath : "");
}

geAFile::~geAFile() {
  // Forget the shared handle so the base destructor leaves it open.
  m_handle = platform::kInvalidFileHandle;
}

int geAFile::Read(void* buffer, int count) {
  if (!IsOpen() || !buffer || count <= 0 || m_viewPos >= m_size) return 0;
  if (Detached()) return 0;
  // With start 1000, size 50 and view position 40, a request for 20 bytes becomes 10, read from
  // offset 1040.
  const int64_t want = std::min<int64_t>(count, m_size - m_viewPos);
  // Other views and the manager share the handle: re-establish our place.
  const int64_t target = static_cast<int64_t>(m_start) + m_viewPos;
  if (platform::FileTell(m_handle) != target && platform::FileSeek(m_handle, target, 0) != target) return 0;
  int error = 0;
  const int n = platform::FileRead(m_handle, buffer, static_cast<int>(want), &error);
  if (n <= 0) return 0;
  m_viewPos += n;
  m_position = static_cast<int>(m_viewPos);
  return n;
}

bool geAFile::Detached() {
  if (!m_watched || !m_alive.expired()) return false;
  // Logged once per view: the handle is dropped right after, so IsOpen is false on later calls.
  if (IsOpen())
    geLogPrintf(g_MessageLogger, 0, 0, "geAFile - ERROR - archive %s was closed before its view", m_fileName);
  m_handle = platform::kInvalidFileHandle;
  return true;
}

int geAFile::Write(const void* buffer, int count) { return Detached() ? 0 : geFile::Write(buffer, count); }

uint32_t geAFile::GetTime(int which) { return Detached() ? 0 : geFile::GetTime(which); }

int geAFile::Seek(int distance, int origin) {
  int64_t base;
  switch (origin) {
    case 0:
      base = 0;
      break;
    case 1:
      base = m_viewPos;
      break;
    case 2:
      base = m_size;
      break;
    default:
      return static_cast<int>(m_viewPos);
  }
  // With size 50, a seek of -10 from the end gives 40, and one of 100 from the start gives 50.
  m_viewPos = std::clamp<int64_t>(base + distance, 0, m_size);
  m_position = static_cast<int>(m_viewPos);
  return static_cast<int>(m_viewPos);
}

void geAFile::Close() {}

int geAFile::Size() { return static_cast<int>(m_size); }

int geAFile::Tell() { return static_cast<int>(m_viewPos); }
