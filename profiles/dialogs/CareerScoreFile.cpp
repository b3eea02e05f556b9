#include "profiles/dialogs/CareerScoreFile.h"

#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "engine/log/geMessageLogger.h"

namespace {
const std::vector<CareerScoreEntry>* s_Live = nullptr;

int32_t ReadInt(const std::string& data, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)data[at + (size_t)i];
  return (int32_t)v;
}

void PutInt(std::string* out, int32_t value) {
  const uint32_t v = (uint32_t)value;
  for (int i = 0; i < 4; ++i) out->push_back((char)(v >> (8 * i) & 0xFF));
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
  if (data.size() < 8 || ReadInt(data, 0) != kVersion) return out;
  const int32_t count = ReadInt(data, 4);
  if (count <= 0) return out;
  // The count is bounded by what the file holds: a short file keeps its whole entries.
  const size_t whole = (data.size() - 8) / kEntrySize;
  const size_t n = (size_t)count < whole ? (size_t)count : whole;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 8 + i * kEntrySize;
    CareerScoreEntry e;
    e.name.assign(data.data() + at, strnlen(data.data() + at, kNameSize));
    e.money = ReadInt(data, at + 128);
    e.gameCode = ReadInt(data, at + 132);
    e.difficulty = ReadInt(data, at + 136);
    out.push_back(std::move(e));
  }
  return out;
}

bool CareerScoreFile::Write(const std::string& path, const std::vector<CareerScoreEntry>& entries) {
  std::string bytes;
  bytes.reserve(8 + entries.size() * kEntrySize);
  PutInt(&bytes, kVersion);
  PutInt(&bytes, (int32_t)entries.size());
  for (const CareerScoreEntry& e : entries) {
    char name[kNameSize] = {};
    std::memcpy(name, e.name.data(), e.name.size() < kNameSize - 1 ? e.name.size() : kNameSize - 1);
    bytes.append(name, kNameSize);
    PutInt(&bytes, e.money);
    PutInt(&bytes, e.gameCode);
    PutInt(&bytes, e.difficulty);
  }
  const std::string temporary = path + ".tmp";
  bool ok = !path.empty();
  if (ok) {
    FILE* f = std::fopen(temporary.c_str(), "wb");
    ok = f != nullptr;
    if (f) {
      ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      ok = std::fclose(f) == 0 && ok;
    }
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
  }
  if (!ok) geLogPrintf(g_MessageLogger, 0, 0, "Unable to write scores file!");
  return ok;
}

void CareerScoreFile::SetLiveTable(const std::vector<CareerScoreEntry>* table) { s_Live = table; }

const std::vector<CareerScoreEntry>* CareerScoreFile::LiveTable() { return s_Live; }
