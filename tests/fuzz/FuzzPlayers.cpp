// The players database ("players.sts") of every version. Odd inputs patch a
// database this build writes (three players, statistics in two game types),
// offset and value pairs then a cut, so the fuzzer starts past the header.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayerInfo.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const std::string& WrittenDatabase() {
  static const std::string bytes = [] {
    UIDatabase db;
    for (const char* name : {"Ann", "Bob", "Cleo"}) {
      auto record = std::make_unique<UIPlayerInfo>();
      UI_InitRecord(record.get());
      std::snprintf(record->name, sizeof(record->name), "%s", name);
      db.records.push_back(std::move(record));
    }
    const std::string path = (rhfuzz::ScratchDir() / "seed-players.sts").string();
    std::string out;
    if (ui_WriteInfoFile(&db, path.c_str())) {
      if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) out.append(buffer, n);
        std::fclose(f);
      }
    }
    return out;
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = WrittenDatabase();
  if (size > 0 && (data[0] & 1) && !bytes.empty()) {
    size_t i = 1;
    for (; i + 3 < size; i += 4) {
      const size_t at =
          (size_t(data[i]) | size_t(data[i + 1]) << 8 | size_t(data[i + 2]) << 16) % bytes.size();
      bytes[at] = char(data[i + 3]);
    }
    if (i < size) bytes.resize(bytes.size() - data[i] % bytes.size());
  } else {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  rhfuzz::ClearScratch();
  const std::string path =
      rhfuzz::WriteInput("players.sts", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  UIDatabase db;
  const bool read = ui_ReadInfoFile(&db, path.c_str());
  if (std::getenv("RH_FUZZ_VERBOSE"))
    std::fprintf(stderr, "read %d, %d players (%zu bytes)\n", read, db.count(), bytes.size());
  return 0;
}
