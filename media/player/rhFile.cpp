/*
 * Gives the player one virtual file interface over four backings: a POSIX descriptor, a range of
 * an archive's descriptor, a range of an archive's memory image, and a descriptor behind a memory
 * window. The two archive classes keep their own position and clip reads to the member's size. The
 * windowed class reaches the plain file code by qualified calls and refills its window when a
 * request leaves it, so it must be opened before it can deliver bytes.
 */
#include "media/player/rhFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"

// ---- rhFile

rhFile::~rhFile() { rhFile::Close(); }

bool rhFile::Open(const char* path, uint32_t access, int, int) {
  // A virtual call: when rhMemFile::Open comes through here it runs rhMemFile::Close, which frees
  // the window as well as the descriptor.
  Close();
  // The path must fit in 255 characters, because open is given m_name and not the argument.
  std::snprintf(m_name, sizeof m_name, "%s", path ? path : "");
  const bool read = (access & kRead) != 0;
  const bool write = (access & kWrite) != 0;
  // With neither access bit set the file opens read-only.
  int flags = read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
  if (access & kOpenAlways) flags |= O_CREAT;
  m_handle = ::open(m_name, flags | O_CLOEXEC, 0644);
  if (m_handle >= 0) {
    struct stat st;
    // A folder opens on POSIX but is no file.
    if (fstat(m_handle, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(m_handle);
      m_handle = -1;
    }
  }
  m_position = 0;
  return m_handle >= 0;
}

int rhFile::Read(void* buffer, int n) {
  if (m_handle < 0 || n <= 0) return 0;
  int total = 0;
  // One read may deliver less than asked, so it repeats until n bytes, the end or an error. Bytes
  // already read still count, and the caller sees a short total.
  while (total < n) {
    const ssize_t got =
        ::read(m_handle, static_cast<uint8_t*>(buffer) + total, static_cast<size_t>(n - total));
    if (got <= 0) break;
    total += static_cast<int>(got);
  }
  m_position += total;
  return total;
}

// Makes a single attempt, so the result can be less than n; a failure gives 0, not -1.
int rhFile::Write(const void* buffer, int n) {
  if (m_handle < 0 || n <= 0) return 0;
  const ssize_t put = ::write(m_handle, buffer, static_cast<size_t>(n));
  if (put <= 0) return 0;
  m_position += static_cast<int>(put);
  return static_cast<int>(put);
}

int rhFile::Seek(int distance, int origin) {
  if (m_handle < 0) return -1;
  // An origin other than 1 or 2 counts from the start.
  const int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
  const off_t at = ::lseek(m_handle, distance, whence);
  if (at < 0) return -1;
  m_position = static_cast<int>(at);
  return m_position;
}

void rhFile::Close() {
  if (m_handle >= 0) ::close(m_handle);
  m_handle = -1;
}

int rhFile::Size() {
  if (m_handle < 0) return 0;
  struct stat st;
  if (fstat(m_handle, &st) != 0) return 0;
  // Sizes are int throughout, so a file of 2 GB or more reports 0x7fffffff instead of a negative
  // number.
  return st.st_size > 0x7fffffff ? 0x7fffffff : static_cast<int>(st.st_size);
}

int rhFile::Tell() {
  if (m_handle < 0) return 0;
  const off_t at = ::lseek(m_handle, 0, SEEK_CUR);
  return at < 0 ? 0 : static_cast<int>(at);
}

// ---- rhAFile

rhAFile::rhAFile(int archiveHandle, uint32_t offset, uint32_t size, const char* name)
    : m_offset(offset), m_size(size) {
  // Borrowed from the archive, which must keep it open for as long as this member is read.
  m_handle = archiveHandle;
  std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
}

// The descriptor is the archive's.
rhAFile::~rhAFile() { m_handle = -1; }

int rhAFile::Read(void* buffer, int n) {
  if (m_handle < 0 || n <= 0 || m_memberPosition < 0) return 0;
  // Signed and 64-bit, since a seek may have gone past the member's end and made this negative.
  // With size 100 and position 90, a request for 20 gives want = 10; at position 120 it gives 0.
  const int64_t left = static_cast<int64_t>(m_size) - m_memberPosition;
  const int want = static_cast<int>(n < left ? n : (left > 0 ? left : 0));
  if (want <= 0) return 0;
  // Positioned reads: members of one archive share the descriptor.
  int total = 0;
  while (total < want) {
    const ssize_t got =
        ::pread(m_handle, static_cast<uint8_t*>(buffer) + total, static_cast<size_t>(want - total),
                static_cast<off_t>(m_offset) + m_memberPosition + total);
    if (got <= 0) break;
    total += static_cast<int>(got);
  }
  m_memberPosition += total;
  return total;
}

int rhAFile::Write(const void*, int) { return 0; }  // archives are opened for reading

// Works out the target in archive coordinates, then turns it back into a member position. With
// m_offset 1000, Seek(20, 0) gives target 1020 and position 20. A target before the member gives a
// negative position, at which Read returns 0.
int rhAFile::Seek(int distance, int origin) {
  int64_t target;
  switch (origin) {
    case 0:
      target = static_cast<int64_t>(m_offset) + distance;
      break;
    case 1:
      target = static_cast<int64_t>(m_offset) + m_memberPosition + distance;
      break;
    case 2:
      target = static_cast<int64_t>(m_offset) + m_size + distance;
      break;
    default:
      target = distance;
      break;
  }
  if (target < 0) target = 0;
  m_memberPosition = static_cast<int>(target - m_offset);
  return m_memberPosition;
}

// ---- rhAMemFile

rhAMemFile::rhAMemFile(const uint8_t* image, uint32_t offset, uint32_t size, const char* name)
    : m_offset(offset), m_size(size), m_image(image) {
  std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
}

// Frees nothing: the image belongs to the caller and must outlive the reads made here.
rhAMemFile::~rhAMemFile() = default;

int rhAMemFile::Read(void* buffer, int n) {
  if (n <= 0 || m_memberPosition < 0 || m_image == nullptr) return 0;
  // Same clipping as in rhAFile::Read: past the end this is negative, want becomes 0 and the image
  // is not touched.
  const int64_t left = static_cast<int64_t>(m_size) - m_memberPosition;
  const int want = static_cast<int>(n < left ? n : (left > 0 ? left : 0));
  if (want <= 0) return 0;
  std::memcpy(buffer, m_image + m_offset + m_memberPosition, static_cast<size_t>(want));
  m_memberPosition += want;
  return want;
}

int rhAMemFile::Seek(int distance, int origin) {
  int64_t at;
  switch (origin) {
    case 0:
      at = distance;
      break;
    case 1:
      at = static_cast<int64_t>(m_memberPosition) + distance;
      break;
    case 2:
      at = static_cast<int64_t>(m_size) + distance;
      break;
    default:
      at = -static_cast<int64_t>(m_offset);
      break;
  }
  m_memberPosition = static_cast<int>(at);
  return m_memberPosition;
}

// ---- rhMemFile

rhMemFile::rhMemFile() : m_window(new uint8_t[kWindowBytes]) {}

// After Close the pointer is null and the delete does nothing. The base destructor then closes a
// descriptor that is still open.
rhMemFile::~rhMemFile() { delete[] m_window; }

bool rhMemFile::Open(const char* path, uint32_t access, int shareMode, int reserved) {
  if (!rhFile::Open(path, access, shareMode, reserved)) return false;
  // The base Open has just closed this object through the virtual Close, so the constructor's
  // window is gone by now.
  if (m_window == nullptr) m_window = new uint8_t[kWindowBytes];
  // Must be the base version: the override only returns m_fileSize, the value being set here.
  m_fileSize = rhFile::Size();
  Fill(0);
  return true;
}

// Loads the window from file offset start. The qualified calls go to the descriptor; the overrides
// would work on the window itself and come back here.
void rhMemFile::Fill(int start) {
  rhFile::Seek(start, 0);
  m_windowStart = start;
  m_windowPosition = 0;
  m_windowFill = rhFile::Read(m_window, m_windowCapacity);
}

int rhMemFile::Read(void* buffer, int n) {
  if (n <= 0 || m_window == nullptr || m_handle < 0) return 0;
  // A seek may have gone beyond the end of the file; nothing can be read there.
  if (m_windowStart + m_windowPosition > m_fileSize) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int done = 0;
  int remaining = n;
  // Runs while the request reaches past the loaded bytes. With 2 bytes left and n = 8, it copies
  // 2, loads the next window, finds that the other 6 fit, and leaves them to the copy below.
  while (m_windowPosition + remaining > m_windowFill) {
    const int left = m_windowFill - m_windowPosition;
    if (left > 0) {
      std::memcpy(out + done, m_window + m_windowPosition, static_cast<size_t>(left));
      done += left;
      remaining -= left;
    }
    geLogPrintf(g_MessageLogger, 0, 3, "rhMemFile::Read - read from disk");
    const int next = m_windowStart + m_windowFill;
    m_windowStart = next;
    m_windowPosition = 0;
    rhFile::Seek(next, 0);
    m_windowFill = rhFile::Read(m_window, m_windowCapacity);
    if (m_windowFill <= 0) {
      // At the end or on an error the window stays empty, so Position() stands just after the last
      // loaded byte and the result is a short count.
      m_windowFill = 0;
      return done;
    }
  }
  std::memcpy(out + done, m_window + m_windowPosition, static_cast<size_t>(remaining));
  m_windowPosition += remaining;
  return done + remaining;
}

int rhMemFile::Seek(int distance, int origin) {
  if (m_handle < 0 || m_window == nullptr) return -1;
  int64_t target;
  switch (origin) {
    case 0:
      target = distance;
      break;
    case 1:
      target = static_cast<int64_t>(m_windowStart) + m_windowPosition + distance;
      break;
    case 2:
      target = static_cast<int64_t>(m_fileSize) + distance;
      break;
    default:
      target = 0;
      break;
  }
  if (target < 0) target = 0;
  if (target > 0x7fffffff) target = 0x7fffffff;
  // The window's end counts as inside: nothing is loaded for it until the next Read needs bytes.
  if (target >= m_windowStart && target <= static_cast<int64_t>(m_windowStart) + m_windowFill) {
    m_windowPosition = static_cast<int>(target - m_windowStart);
    return m_windowPosition;
  }
  geLogPrintf(g_MessageLogger, 0, 4, "rhMemFile::Seek - reading - offset = %d", static_cast<int>(target));
  Fill(static_cast<int>(target));
  // Relative to the window, so 0 after a refill. Callers that need the file offset use Position().
  return m_windowPosition;
}

// Leaves m_window null, which makes Read return 0 and Seek return -1 until the next Open. Size()
// keeps its last value.
void rhMemFile::Close() {
  delete[] m_window;
  m_window = nullptr;
  m_windowFill = 0;
  rhFile::Close();
}
