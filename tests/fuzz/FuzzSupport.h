#pragma once
// What the fuzz targets share: a scratch folder of the process for readers
// that open files by name, and a quiet logger for those that log.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rhfuzz {

// A folder of this process, emptied of what the previous input left.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::filesystem::path p =
        std::filesystem::path(base && *base ? base : "/tmp") / ("rh-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

inline void ClearScratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

// Writes the input to relative path below the scratch folder; the full path.
inline std::string WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
  const std::filesystem::path path = ScratchDir() / relative;
  std::filesystem::create_directories(path.parent_path());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path.string();
}

// The folder a target writes the seeds its own writers make to
// (RH_FUZZ_SEED_DIR; scripts/run-fuzz sets it for one run), or null.
inline const char* SeedDir() {
  const char* dir = std::getenv("RH_FUZZ_SEED_DIR");
  return dir && *dir ? dir : nullptr;
}

inline void WriteSeed(const std::string& name, const void* data, size_t size) {
  const char* dir = SeedDir();
  if (!dir || size == 0) return;
  if (FILE* f = std::fopen((std::filesystem::path(dir) / ("seed-" + name)).c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

// Removes the scratch folder when the process ends.
struct ScratchCleanup {
  ~ScratchCleanup() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchDir(), ec);
  }
};

}  // namespace rhfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
