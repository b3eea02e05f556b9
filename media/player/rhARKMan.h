#pragma once
// The video player's archive manager: members of version 0x102 ".ark"
// archives below a base path, with loose files as the fallback, and the
// reason of the last open in its last error.
//
// Kept apart from the engine's geARKMan, which reads the same archive family
// differently: this one takes version 0x102 only (the engine also 0x103 with
// its identifier), saves one base path where the engine keeps a stack of
// four, can hold whole archives in memory (memory mode), tags every file it
// opens, and closes archives by name; its files are rhFile objects on the
// player's own file classes, not the engine's geFile.
#include <cstdint>
#include <vector>

class rhFile;

class rhARKMan {
 public:
  static constexpr uint32_t kFound = 0;
  static constexpr uint32_t kNotInOpenArchive = 0x80000001u;
  static constexpr uint32_t kArchiveOpenFailed = 0x80000002u;
  static constexpr uint32_t kNotInNewArchive = 0x80000003u;
  static constexpr uint32_t kBadHeader = 0x80000004u;
  static constexpr uint32_t kVersion = 0x102;
  static constexpr int kEntryBytes = 56;

  explicit rhARKMan(bool memoryMode = false);
  virtual ~rhARKMan();
  rhARKMan(const rhARKMan&) = delete;
  rhARKMan& operator=(const rhARKMan&) = delete;

  void SetBasePath(const char* path, int tag);
  void PushBasePath(const char* path);
  void PopBasePath();
  const char* GetBasePath() const { return m_basePath; }

  // A new file for the member (the caller deletes it), or null.
  rhFile* Open(const char* folder, const char* archive, const char* member);
  // Reads the whole member into a new buffer (freed with delete[]); its
  // size, or -1.
  int LoadMember(uint8_t** buffer, const char* folder, const char* archive, const char* member);
  void CloseArchive(const char* folder, const char* archive, bool fullPath);

  uint32_t GetLastError() const { return m_lastError; }
  int GetArchiveCount() const { return static_cast<int>(m_archives.size()); }

  // Lower case, '\' to '/', runs of separators as one, no trailing '/'
  // (keepCase for member names).
  static void Normalise(char* path, bool keepCase);

 private:
  struct Archive {
    rhFile* file = nullptr;
    std::vector<uint8_t> directory;  // count x 56 bytes
    uint32_t count = 0;
    std::vector<uint8_t> image;  // memory mode: the whole archive
    uint32_t fileSize = 0;
  };
  // The index of the entry, or -1.
  static int Lookup(const Archive& archive, const char* member);
  rhFile* MemberFile(const Archive& archive, int entry);
  rhFile* LooseFile(const char* folder, const char* member);

  std::vector<Archive> m_archives;
  char m_basePath[260] = {};
  char m_savedBasePath[260] = {};
  bool m_memoryMode;
  bool m_fallbackUsed = false;
  int m_tag = 0;
  uint32_t m_lastError = 0;
};
