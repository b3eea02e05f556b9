/*
 * Gives tests throwaway folders, environment changes that undo themselves, whole-file reads and
 * writes, and the folders a run works in. Each environment change first records the old state, and
 * the undo walks those records. The source and build folder lookups read the environment on each
 * call.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/FreshStart.h"

namespace rhtest {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = parent / ("rhtest-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // A name already taken returns false without an error, so the loop draws another number and
    // the folder kept is always new.
    if (std::filesystem::create_directory(p, ec)) {
      m_path = p;
      return;
    }
  }
  std::abort();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_path, ec);
}

void ScopedEnv::Save(const char* name) {
  const char* old = std::getenv(name);
  // The flag tells an unset variable from one set to "".
  m_saved.push_back({name, old ? old : "", old != nullptr});
}

void ScopedEnv::Set(const char* name, const std::string& value) {
  Save(name);
  setenv(name, value.c_str(), 1);
}

void ScopedEnv::Unset(const char* name) {
  Save(name);
  unsetenv(name);
}

void ScopedEnv::Restore() {
  // Backwards, because a variable may be saved twice: 0 set to 1, then 2, saves 0 and 1, and must
  // end on 0.
  for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
    if (it->had)
      setenv(it->name.c_str(), it->value.c_str(), 1);
    else
      unsetenv(it->name.c_str());
  }
  m_saved.clear();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteWholeFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << data;
}

std::filesystem::path ScratchFolder() {
  const std::string& home = ScratchHome();
  return home.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(home);
}

std::string SourceDir() {
  const char* s = std::getenv("RH_SOURCE_DIR");
  return s ? s : std::filesystem::current_path().string();
}

std::string BinaryDir() {
  const char* s = std::getenv("RH_BINARY_DIR");
  return s ? s : std::filesystem::current_path().string();
}

}  // namespace rhtest
