#pragma once
// Writes ".ark" archives: a zero word, the version (0x102, or 0x103 with a
// 16-byte identifier), the entry count, 56-byte directory entries (name of at
// most 47 characters and its terminator, offset, size) and the member data
// stored plain behind the directory. All integers are 32-bit little-endian.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ArkWriter {
 public:
  static constexpr uint32_t kVersion102 = 0x102;
  static constexpr uint32_t kVersion103 = 0x103;
  static constexpr size_t kNameBytes = 48;  // terminator included
  static constexpr size_t kEntryBytes = 56;

  explicit ArkWriter(uint32_t version = kVersion102);

  // Identifier written by version 0x103 archives. Without one, it is derived
  // from the members, so the same content always gives the same archive.
  void SetId(const uint8_t id[16]);

  // Adds a member. Names use '/' separators ('\' is turned into '/'); a name
  // that is empty, absolute, has an empty, "." or ".." segment, is too long
  // for the directory or repeats another member's name (ignoring case) is
  // refused with the reason in error.
  bool AddBytes(const std::string& name, std::vector<uint8_t> data, std::string& error);
  bool AddFile(const std::string& name, const std::filesystem::path& file, std::string& error);
  // Every regular file below folder, named by its path relative to folder.
  bool AddFolder(const std::filesystem::path& folder, std::string& error);

  // The whole archive, members in the order they were added.
  bool Build(std::vector<uint8_t>& out, std::string& error) const;
  // Builds and writes the archive, leaving an identical existing file
  // untouched (so its time stamp only moves when the content changes).
  bool Write(const std::filesystem::path& path, std::string& error) const;

  size_t MemberCount() const { return m_members.size(); }

  // A member name as the archive stores it, or empty with the reason in error.
  static std::string CleanName(const std::string& name, std::string& error);

 private:
  struct Member {
    std::string name;
    std::vector<uint8_t> data;
  };
  uint32_t m_version;
  bool m_hasId = false;
  uint8_t m_id[16] = {};
  std::vector<Member> m_members;
};

// Writes bytes to path unless the file already holds exactly them; creates
// the folders on the way. False with the reason in error.
bool WriteFileIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                        std::string& error);
bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error);
