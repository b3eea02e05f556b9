#pragma once
// The engine's file: a thin object over an operating-system file handle.
// Read, write, seek, size and times are virtual, so an archive member can
// stand in for a plain file wherever a file is read.
#include <cstdint>

#include "platform/fs/PlatformFile.h"

class geFile {
 public:
  // Open-mode bits: read, write, create (emptying), open-or-create.
  static constexpr uint32_t kRead = 0x80000000u;
  static constexpr uint32_t kWrite = 0x40000000u;
  static constexpr uint32_t kCreate = 0x00004064u;
  static constexpr uint32_t kOpenAlways = 0x00008000u;
  // Share modes: exclusive, or others may read and write.
  static constexpr uint32_t kShareNone = 0;
  static constexpr uint32_t kShareReadWrite = 3;

  geFile();
  virtual ~geFile();
  geFile(const geFile&) = delete;
  geFile& operator=(const geFile&) = delete;

  // Bytes read (0 when closed); the position advances by them.
  virtual int Read(void* buffer, int count);
  // Bytes written (0 when closed); a failure is kept as last error and logged.
  virtual int Write(const void* buffer, int count);
  // origin 0 start, 1 current, 2 end; the new position (0 when closed, -1 on failure).
  virtual int Seek(int distance, int origin);
  // Creation (0), last access (1), last write (2): low 32 bits of the 64-bit
  // file time (100 ns units since 1601); other values and closed files give 0.
  virtual uint32_t GetTime(int which);
  // The same times of a named file, as seconds since 1970 in 32 bits; 0 when
  // the file cannot be examined or for other values.
  virtual uint32_t GetFileTimeByName(const char* path, int which);
  virtual void Close();
  // Length in bytes (0 when closed); the position is left where it was.
  virtual int Size();
  // The handle's position as the system reports it.
  virtual int Tell();

  // Opens name with the open-mode and share-mode bits. False on failure, with
  // the system's error code kept as last error. Close before opening again.
  bool Open(const char* name, uint32_t openMode, uint32_t shareMode);

  bool IsOpen() const { return m_handle != platform::kInvalidFileHandle; }
  int GetHandle() const { return m_handle; }
  int GetPosition() const { return m_position; }
  const char* GetFileName() const { return m_fileName; }
  int GetLastError() const { return m_lastError; }

 protected:
  int m_handle;
  int m_position;
  char m_fileName[260];
  int m_lastError;
};
