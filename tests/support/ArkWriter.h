#pragma once
// Writes an archive of version 0x102 holding the given members (the layout
// geARKMan reads), for tests and fuzz targets that need one on disk.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace rhtest {

inline std::string ArkBytes(const std::map<std::string, std::string>& members) {
  std::string out;
  auto word = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  word(0);
  word(0x102);
  word((uint32_t)members.size());
  uint32_t offset = 12 + 56 * (uint32_t)members.size();
  for (const auto& [name, data] : members) {
    char entry[48] = {};
    std::strncpy(entry, name.c_str(), 47);
    out.append(entry, 48);
    word(offset);
    word((uint32_t)data.size());
    offset += (uint32_t)data.size();
  }
  for (const auto& m : members) out += m.second;
  return out;
}

inline bool WriteArk(const std::string& path, const std::map<std::string, std::string>& members) {
  const std::string bytes = ArkBytes(members);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace rhtest
