#pragma once
// Lays out the program folder from one or more source trees shaped like it:
// a folder whose name ends in ".ark" becomes that archive (its files are the
// members, named by their path inside the folder); every other file is copied
// as a loose file to the same place. Several trees merge; the same loose file
// or member coming from two trees is an error. Names beginning with '.' are
// left out. Files are only rewritten when their bytes change, and files that
// an earlier run wrote but this one does not are removed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ContentTree {
 public:
  explicit ContentTree(uint32_t archiveVersion);

  bool AddRoot(const std::filesystem::path& root, std::string& error);
  bool Write(const std::filesystem::path& outDir, std::string& error) const;

  // Relative paths of the archives and loose files found so far.
  std::vector<std::string> ArchivePaths() const;
  std::vector<std::string> LoosePaths() const;

  // The list of what the last Write put into a program folder.
  static constexpr const char* kManifestName = ".content-manifest";

 private:
  struct Source {
    std::string name;  // member name or relative path
    std::filesystem::path file;
  };
  uint32_t m_version;
  std::map<std::string, std::vector<Source>> m_archives;  // archive path -> members
  std::map<std::string, std::filesystem::path> m_loose;   // relative path -> file
};
