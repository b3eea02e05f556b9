// The careers' high-score table "scores.bin": read, then every entry made into
// the high scores dialog's row (name fields, game name, difficulty, money).
// A file read as whole is exactly one the writer could have left; one that is
// not is kept aside byte for byte; what the writer writes always reads whole.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "profiles/dialogs/CareerScoreFile.h"
#include "profiles/dialogs/gwProfileMoneyList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// The writer ends a name inside its field.
bool Same(const CareerScoreEntry& written, const CareerScoreEntry& read) {
  return written.name == read.name.substr(0, CareerScoreFile::kNameSize - 1) && written.money == read.money &&
         written.gameCode == read.gameCode && written.difficulty == read.difficulty;
}
std::string Bytes(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("scores.bin", data, size);
  std::string damage;
  const std::vector<CareerScoreEntry> entries = CareerScoreFile::Read(path, &damage);
  size_t length = 0;
  for (const CareerScoreEntry& e : entries) length += gwProfileMoneyList::RowText(e).size();
  if (damage.empty() && size != 8 + entries.size() * CareerScoreFile::kEntrySize) std::abort();
  if (!damage.empty()) {
    const std::string aside = CareerScoreFile::SetAside(path, damage.find("newer") != std::string::npos);
    if (aside.empty() || std::filesystem::exists(path)) std::abort();
    if (Bytes((rhfuzz::ScratchDir() / aside).string()) !=
        std::string(reinterpret_cast<const char*>(data), size))
      std::abort();
  }
  // What the writer makes of the entries read is whole and reads back the same.
  if (!CareerScoreFile::Write(path, entries)) std::abort();
  std::string again;
  const std::vector<CareerScoreEntry> back = CareerScoreFile::Read(path, &again);
  if (!again.empty() || back.size() != entries.size()) std::abort();
  for (size_t i = 0; i < back.size(); ++i)
    if (!Same(back[i], entries[i])) std::abort();
  return length == size_t(-1);
}
