#include "profiles/dialogs/CareerScoreFile.h"

#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "engine/log/geMessageLogger.h"

namespace {
int32_t ReadInt(const std::string& data, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)data[at + (size_t)i];
  return (int32_t)v;
}
}  // namespace

std::string CareerScoreFile::DefaultPath() {
  const std::string folder = IFGetFolderPath(3, true, 0, "dezoriv/profile");
  return folder.empty() ? "" : folder + "/scores.bin";
}

std::vector<CareerScoreEntry> CareerScoreFile::Read(const std::string& path) {
  std::vector<CareerScoreEntry> out;
  std::string data;
  if (path.empty() || !IFReadWholeFile(path.c_str(), &data)) return out;
  if (data.size() < 8 || ReadInt(data, 0) != kVersion) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerScoreFile - %s is damaged: no version %d header", path.c_str(),
                kVersion);
    return out;
  }
  const int32_t count = ReadInt(data, 4);
  if (count < 0 || count > kMaxEntries || data.size() < 8 + (size_t)count * kEntrySize) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerScoreFile - %s is damaged: %d entries in %zu bytes",
                path.c_str(), count, data.size());
    return out;
  }
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = 8 + (size_t)i * kEntrySize;
    CareerScoreEntry e;
    e.name.assign(data.data() + at, strnlen(data.data() + at, 128));
    e.money = ReadInt(data, at + 128);
    e.gameCode = ReadInt(data, at + 132);
    e.difficulty = ReadInt(data, at + 136);
    out.push_back(std::move(e));
  }
  return out;
}
