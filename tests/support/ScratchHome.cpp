#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "tests/support/FreshStart.h"

namespace rhtest {
namespace {

// The build tree: the runner names it; else the one this binary lies in
// (<build>/tests/test_x).
std::filesystem::path BuildTree() {
  if (const char* dir = std::getenv("RH_BINARY_DIR"); dir && *dir) return dir;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path() && exe.parent_path().has_parent_path())
    return exe.parent_path().parent_path();
  return std::filesystem::temp_directory_path();
}

std::string& Home() {
  static std::string home;
  return home;
}
pid_t g_homeOwner = 0;

// Only by the process that made it: a forked child (a death test) that exits
// must not take it from its parent.
void RemoveHome() {
  std::error_code ec;
  if (!Home().empty() && getpid() == g_homeOwner) std::filesystem::remove_all(Home(), ec);
}

// One folder per process: test processes run side by side.
void MakeScratchHome() {
  std::error_code ec;
  const std::filesystem::path base = BuildTree() / "test-home";
  std::filesystem::create_directories(base, ec);
  std::random_device rd;
  std::filesystem::path home;
  for (int attempt = 0; attempt < 100 && home.empty(); ++attempt) {
    const std::filesystem::path p = base / (std::to_string(getpid()) + "-" + std::to_string(rd()));
    if (std::filesystem::create_directory(p, ec)) home = p;
  }
  if (home.empty()) return;
  Home() = home.string();
  g_homeOwner = getpid();
  const struct {
    const char* name;
    const char* below;
  } folders[] = {{"XDG_CONFIG_HOME", ".config"},
                 {"XDG_DATA_HOME", ".local/share"},
                 {"XDG_CACHE_HOME", ".cache"},
                 {"XDG_RUNTIME_DIR", "run"}};
  setenv("HOME", Home().c_str(), 1);
  for (const auto& f : folders) {
    const std::filesystem::path p = home / f.below;
    std::filesystem::create_directories(p, ec);
    setenv(f.name, p.c_str(), 1);
  }
  chmod((home / "run").c_str(), 0700);
  // The GL driver's shader cache stays shared between the processes of a run:
  // it only saves compile time, and the first of many would otherwise compile
  // every shader again.
  if (!std::getenv("MESA_SHADER_CACHE_DIR"))
    setenv("MESA_SHADER_CACHE_DIR", (base / "mesa-shaders").c_str(), 1);
  std::atexit(&RemoveHome);
}

const bool g_made = (MakeScratchHome(), true);

}  // namespace

const std::string& ScratchHome() { return Home(); }

}  // namespace rhtest
