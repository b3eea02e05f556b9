#pragma once
// The archive manager: opens a named member of a named ".ark" archive as a
// file object, falling back to the loose file of the same name in the same
// folder when the archive is missing or lacks the member.
//
// Archive layout (32-bit little-endian): a zero word, the version (0x102, or
// 0x103 followed by a 16-byte identifier), the entry count N, N directory
// entries of 56 bytes (a zero-terminated name of up to 48 bytes, the member's
// offset from the start of the file, its size), then the member data.
// Member names compare without regard to case, separators normalised.
//
// An archive stays open, its directory in memory, from the first Open that
// names it until the manager is destroyed. A damaged directory (a count that
// does not fit the file, an unterminated name, a member running past the end)
// refuses the whole archive like a bad header.
//
// Names from data never leave the base folder: member, folder and archive
// names with a ".." segment, and absolute member and archive names, are
// refused with a logged error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class geFile;
class geAFile;

class geARKMan {
 public:
  // Codes kept in the last result.
  static constexpr uint32_t kFound = 0;
  static constexpr uint32_t kNoMemberInOpenArchive = 0x80000001u;
  static constexpr uint32_t kArchiveNotOpened = 0x80000002u;
  static constexpr uint32_t kNoMemberInNewArchive = 0x80000003u;
  static constexpr uint32_t kBadArchive = 0x80000004u;

  static constexpr int kPathSize = 260;
  // Loose-file and closing paths are joined into 256 characters.
  static constexpr int kJoinedSize = 256;
  static constexpr int kStackDepth = 4;
  static constexpr int kNameBytes = 48;
  static constexpr int kEntryBytes = 56;

  geARKMan();
  virtual ~geARKMan();
  geARKMan(const geARKMan&) = delete;
  geARKMan& operator=(const geARKMan&) = delete;

  void SetBasePath(const char* folder);
  // Saves the base folder and makes folder the base; ignored at depth 4.
  void PushBasePath(const char* folder);
  // Restores the most recently saved base folder; ignored at depth 0.
  void PopBasePath();
  const char* GetBasePath() const { return m_basePath; }
  int GetBaseDepth() const { return m_depth; }

  // A new file object (the caller deletes it) or none. The member of the
  // archive "base/folder/archive" when it has it, else the loose file
  // "base/folder/member", except after a bad archive.
  geFile* Open(const char* member, const char* folder, const char* archive, uint32_t access, uint32_t share);
  // "base/folder/name" ("base/name" with an empty folder, "folder/name" or
  // "name" with an empty base), or none.
  geFile* OpenLooseFile(const char* name, const char* folder, uint32_t access, uint32_t share);
  // Index of the entry matching member in an open archive, or -1.
  int FindMember(const char* member, int archiveIndex) const;
  geAFile* OpenMember(int archiveIndex, int entryIndex);
  // Closes an open archive (without base: folder and name only).
  void CloseArchive(const char* folder, const char* archive, bool withoutBase);
  // The 16-byte identifier of a version 0x103 archive; false (and zeros)
  // for anything else.
  bool ReadArchiveId(const char* path, uint8_t id[16]);

  uint32_t GetLastResult() const { return m_lastResult; }
  int GetArchiveCount() const { return static_cast<int>(m_archives.size()); }
  const char* GetArchivePath(int archiveIndex) const;

 private:
  struct Entry {
    char name[kNameBytes];
    uint32_t offset;
    uint32_t size;
    std::string key;  // the name normalised and in lower case, for lookups
  };
  struct Archive {
    geFile* file;
    std::vector<Entry> directory;
    std::shared_ptr<const bool> alive;  // its views read only while this lives
  };

  // Reads and checks header and directory; false when damaged (logged).
  bool LoadDirectory(Archive& archive, const char* path);
  // Joins into size characters (the empty text and a logged error when it
  // does not fit).
  void JoinPath(char* out, int size, const char* folder, const char* name, bool withBase) const;

  std::vector<Archive> m_archives;
  char m_basePath[kPathSize];
  char m_baseStack[kStackDepth][kPathSize];
  int m_depth;
  uint32_t m_lastResult;
};
