/*
 * Wraps one system file handle and passes reads, writes, seeks and queries to the platform layer.
 * Open has to succeed first; on a closed object the handle operations do nothing and return 0. The
 * invalid handle value is the only mark of being closed, and m_position is kept alongside as a
 * count that Read, Write and Seek update.
 */
#include "engine/files/geFile.h"

#include <cerrno>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

geFile::geFile() : m_handle(platform::kInvalidFileHandle), m_position(0), m_lastError(0) {
  m_fileName[0] = 0;
}

// Inside a destructor this call reaches geFile's own Close, not an override, so a derived class
// with a borrowed handle must clear m_handle beforehand.
geFile::~geFile() { Close(); }

bool geFile::Open(const char* name, uint32_t openMode, uint32_t shareMode) {
  if (IsOpen()) {
    // Still open: refused, leaving the open file's name and position alone.
    m_lastError = EBUSY;
    return false;
  }
  // Stored before the attempt, so the name is available even when opening fails.
  GE_strcpy(m_fileName, sizeof m_fileName, name ? name : "");
  m_position = 0;
  int error = 0;
  m_handle = platform::FileOpen(name, openMode, shareMode, &error);
  if (!IsOpen()) {
    m_lastError = error;
    return false;
  }
  return true;
}

int geFile::Read(void* buffer, int count) {
  if (!IsOpen() || !buffer || count <= 0) return 0;
  int error = 0;
  const int n = platform::FileRead(m_handle, buffer, count, &error);
  // End of file and a failed read both return 0 and leave the position alone.
  if (n <= 0) return 0;
  m_position += n;
  return n;
}

int geFile::Write(const void* buffer, int count) {
  if (!IsOpen() || !buffer || count <= 0) return 0;
  int error = 0;
  const int n = platform::FileWrite(m_handle, buffer, count, &error);
  if (n < count) {
    m_lastError = error;
    geLogPrintf(g_MessageLogger, 0, 0, "Write failed = %s", platform::ErrorText(error).c_str());
  }
  m_position += n;
  return n;
}

int geFile::Seek(int distance, int origin) {
  if (!IsOpen()) return 0;
  const int64_t pos = platform::FileSeek(m_handle, distance, origin);
  if (pos < 0) return -1;
  m_position = static_cast<int>(pos);
  return m_position;
}

uint32_t geFile::GetTime(int which) {
  if (!IsOpen() || which < 0 || which > 2) return 0;
  platform::FileTimes t;
  if (!platform::FileGetTimes(m_handle, &t)) return 0;
  // 100 ns intervals since 1 January 1601.
  const int64_t ticks = (t.seconds[which] + 11644473600LL) * 10000000LL + t.nanoseconds[which] / 100;
  // The low 32 bits wrap about every 429 seconds, so two results can show that times differ but
  // not which is later.
  return static_cast<uint32_t>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
}

uint32_t geFile::GetFileTimeByName(const char* path, int which) {
  if (which < 0 || which > 2) return 0;
  platform::FileTimes t;
  if (!platform::FileGetTimesByName(path, &t)) return 0;
  // Whole seconds since 1970, not comparable with the 100 ns value from GetTime.
  return static_cast<uint32_t>(t.seconds[which]);
}

void geFile::Close() {
  if (IsOpen()) platform::FileClose(m_handle);
  // Makes a second Close harmless and lets the object be opened again.
  m_handle = platform::kInvalidFileHandle;
}

int geFile::Size() {
  if (!IsOpen()) return 0;
  // The length is found by seeking to the end, so the place is noted first and restored
  // afterwards; m_position needs no change.
  const int64_t here = platform::FileTell(m_handle);
  const int64_t end = platform::FileSeek(m_handle, 0, 2);
  if (here >= 0) platform::FileSeek(m_handle, here, 0);
  return end < 0 ? 0 : static_cast<int>(end);
}

int geFile::Tell() {
  if (!IsOpen()) return 0;
  return static_cast<int>(platform::FileTell(m_handle));
}
