#pragma once
// Lists a folder's entries that match a wildcard pattern such as
// "saves/*.ppf": '*' any run of characters, '?' one character, matched
// without regard to case; "*.*" and "*" match every entry. "." and ".." are
// never listed. Either '/' or '\' separates the folder from the pattern.
#include <cstdint>
#include <string>

namespace platform {

struct DirEntry {
  std::string name;
  bool isDirectory = false;  // follows links
  bool isLink = false;
  int64_t size = 0;
  int64_t writeTime = 0;  // seconds since 1970
};

class PlatformDirSearch {
 public:
  PlatformDirSearch() = default;
  ~PlatformDirSearch();
  PlatformDirSearch(const PlatformDirSearch&) = delete;
  PlatformDirSearch& operator=(const PlatformDirSearch&) = delete;

  // False when the folder cannot be listed (errno value in *error).
  bool Begin(const char* folderAndPattern, int* error = nullptr);
  // The next matching entry; false at the end.
  bool Next(DirEntry* entry);
  void End();

 private:
  void* m_dir = nullptr;
  std::string m_folder;
  std::string m_pattern;
};

// Wildcard match of a single name (case-insensitive; "*.*" matches all).
bool WildcardMatch(const char* pattern, const char* name);

}  // namespace platform
