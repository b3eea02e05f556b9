#pragma once
// The video player's files: a plain file on a POSIX descriptor, archive
// members read through the archive's descriptor or its memory image, and
// the buffered read-only file the MP4 reader reads through (a 2 MB window).
#include <cstdint>

class rhFile {
 public:
  static constexpr uint32_t kRead = 0x80000000u;
  static constexpr uint32_t kWrite = 0x40000000u;
  static constexpr uint32_t kOpenAlways = 2;  // with the access bits: open or create
  static constexpr int kShareRead = 1;
  static constexpr int kShareWrite = 2;

  rhFile() = default;
  virtual ~rhFile();
  rhFile(const rhFile&) = delete;
  rhFile& operator=(const rhFile&) = delete;

  virtual bool Open(const char* path, uint32_t access, int shareMode, int reserved);
  virtual int Read(void* buffer, int n);
  virtual int Write(const void* buffer, int n);
  // origin 0 start, 1 current, 2 end; the new position, -1 when closed.
  virtual int Seek(int distance, int origin);
  virtual void Close();
  virtual int Size();
  virtual int Tell();

  int GetHandle() const { return m_handle; }
  const char* GetName() const { return m_name; }
  void SetTag(int tag) { m_tag = tag; }
  int GetTag() const { return m_tag; }

 protected:
  int m_handle = -1;
  int m_position = 0;
  char m_name[256] = {};
  int m_tag = 0;
};

// A member read through its archive's descriptor (never closed here).
class rhAFile : public rhFile {
 public:
  rhAFile(int archiveHandle, uint32_t offset, uint32_t size, const char* name);
  ~rhAFile() override;
  bool Open(const char*, uint32_t, int, int) override { return true; }
  int Read(void* buffer, int n) override;
  int Write(const void* buffer, int n) override;
  int Seek(int distance, int origin) override;
  void Close() override {}
  int Size() override { return static_cast<int>(m_size); }
  int Tell() override { return m_memberPosition; }

 private:
  uint32_t m_offset;
  uint32_t m_size;
  int m_memberPosition = 0;
};

// A member read from its archive's memory image.
class rhAMemFile : public rhFile {
 public:
  rhAMemFile(const uint8_t* image, uint32_t offset, uint32_t size, const char* name);
  ~rhAMemFile() override;
  bool Open(const char*, uint32_t, int, int) override { return true; }
  int Read(void* buffer, int n) override;
  int Write(const void*, int) override { return 0; }
  int Seek(int distance, int origin) override;
  void Close() override {}
  int Size() override { return static_cast<int>(m_size); }
  int Tell() override { return m_memberPosition; }

 private:
  uint32_t m_offset;
  uint32_t m_size;
  int m_memberPosition = 0;
  const uint8_t* m_image;
};

// A read-only file served from a 2 MB window; the disk is touched only when
// a read or seek leaves the window.
class rhMemFile : public rhFile {
 public:
  static constexpr int kWindowBytes = 0x200000;

  rhMemFile();
  ~rhMemFile() override;
  bool Open(const char* path, uint32_t access, int shareMode, int reserved) override;
  int Read(void* buffer, int n) override;
  int Write(const void*, int) override { return 0; }
  // The new position inside the window.
  int Seek(int distance, int origin) override;
  void Close() override;
  int Size() override { return m_fileSize; }
  // Position in the file of the next byte read.
  int Position() const { return m_windowStart + m_windowPosition; }

 private:
  void Fill(int start);

  int m_windowStart = 0;
  int m_fileSize = 0;
  int m_windowPosition = 0;
  uint8_t* m_window;
  int m_windowCapacity = kWindowBytes;
  int m_windowFill = 0;
};
