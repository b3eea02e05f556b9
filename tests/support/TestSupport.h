#pragma once
// Small helpers shared by the test binaries.
#include <filesystem>
#include <string>
#include <vector>

namespace rhtest {

// A fresh, empty folder under the system temp folder (or the given one),
// removed on destruction.
class TempDir {
 public:
  TempDir();
  explicit TempDir(const std::filesystem::path& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::string str() const { return m_path.string(); }
  std::string file(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// Environment variables set or removed for one test, put back as they were
// (newest first) by Restore or on destruction.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv() { Restore(); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void Set(const char* name, const std::string& value);
  void Unset(const char* name);
  void Restore();

 private:
  struct Saved {
    std::string name, value;
    bool had;
  };
  void Save(const char* name);
  std::vector<Saved> m_saved;
};

// The process's scratch home (a folder of the build tree, see FreshStart.h),
// or the system temp folder without one.
std::filesystem::path ScratchFolder();

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& data);

// Repository root and build folder, as set by the test runner (fall back to the cwd).
std::string SourceDir();
std::string BinaryDir();

}  // namespace rhtest
