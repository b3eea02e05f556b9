/*
 * Stores the score table as an 8-byte head, version then count, followed by fixed-size entries,
 * with each number in four bytes, lowest first. Read keeps the entries it can and reports damage
 * through its log and out parameter; SetAside can then move such a file away before Write puts a
 * new one in its place. Write builds all the bytes in memory and swaps the file in by renaming.
 * The live table is separate from the file work: a shared pointer to a table someone else owns.
 */
#include "profiles/dialogs/CareerScoreFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFFolders.h"
#include "engine/log/geMessageLogger.h"
#include "platform/fs/PlatformFileSystem.h"

namespace {
// Borrowed, not owned: the owner has to set it to null before its table goes away.
const std::vector<CareerScoreEntry>* s_Live = nullptr;

// The caller makes sure that four bytes exist at the offset. Bytes 1, 2, 0, 0 give 513; the
// uint8_t cast keeps bytes above 127 from being sign-extended into the higher ones.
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
  // An empty path is a valid answer: Read then returns an empty table and Write fails.
  return folder.empty() ? "" : folder + "/scores.bin";
}

std::vector<CareerScoreEntry> CareerScoreFile::Read(const std::string& path, std::string* damage) {
  std::vector<CareerScoreEntry> out;
  if (damage) damage->clear();
  std::string data;
  // A file that cannot be read leaves the damage text empty, so it looks like a table without
  // entries, not like a damaged one.
  if (path.empty() || !IFReadWholeFile(path.c_str(), &data)) return out;
  auto damaged = [&](const char* why) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerScores - Whut Whoa - %s is damaged: %s", path.c_str(), why);
    if (damage) *damage = "it is damaged";
  };
  // The writer always leaves the version and the count.
  if (data.size() < 8) {
    damaged("shorter than its head");
    return out;
  }
  const int32_t version = ReadInt(data, 0);
  // Tested before the count is looked at, since a later version may lay out its bytes differently.
  if (version > kVersion) {
    geLogPrintf(g_MessageLogger, 0, 0, "CareerScores - %s is of version %d, newer than this one",
                path.c_str(), version);
    if (damage) *damage = "it was written by a newer version of Rackhall 4";
    return out;
  }
  if (version != kVersion) {
    damaged("no version of the file");
    return out;
  }
  const int32_t count = ReadInt(data, 4);
  // The count is bounded by what the file holds: a short file keeps its whole entries.
  const size_t whole = (data.size() - 8) / kEntrySize;
  // With a count of 5 in a file of 428 bytes, (428 - 8) / 140 gives 3 whole entries, so 3 are read
  // and the mismatch is reported. A negative count reads none.
  const size_t n = count <= 0 ? 0 : (size_t)count < whole ? (size_t)count : whole;
  if (count < 0 || (size_t)count * kEntrySize + 8 != data.size())
    damaged("its count disagrees with its size");
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 8 + i * kEntrySize;
    // The search stops at the field's end, so a name without a terminator cannot run on into the
    // money.
    const size_t length = strnlen(data.data() + at, kNameSize);
    // Kept as far as it goes: the writer ends every name inside its field.
    if (length == kNameSize) damaged("a name without its end");
    CareerScoreEntry e;
    e.name.assign(data.data() + at, length);
    // The order on disk is money, game code, difficulty, which is not the order of the struct's
    // fields; it must match Write.
    e.money = ReadInt(data, at + 128);
    e.gameCode = ReadInt(data, at + 132);
    e.difficulty = ReadInt(data, at + 136);
    out.push_back(std::move(e));
  }
  return out;
}

std::string CareerScoreFile::SetAside(const std::string& path, bool newer) {
  const std::string base = path + (newer ? ".newer" : ".damaged");
  for (int n = 1; n < 100; ++n) {
    // The first try has no number, the next ones run from "-2" to "-99".
    const std::string to = n == 1 ? base : base + "-" + std::to_string(n);
    const int r = platform::RenameNoReplace(path.c_str(), to.c_str());
    if (r == 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "CareerScores - %s set aside as %s", path.c_str(), to.c_str());
      const size_t slash = to.rfind('/');
      return slash == std::string::npos ? to : to.substr(slash + 1);
    }
    // Only a taken name is worth another try; any other error ends the search.
    if (r != EEXIST) break;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "CareerScores - Whut Whoa - %s could not be set aside", path.c_str());
  return "";
}

bool CareerScoreFile::Write(const std::string& path, const std::vector<CareerScoreEntry>& entries) {
  std::string bytes;
  bytes.reserve(8 + entries.size() * kEntrySize);
  PutInt(&bytes, kVersion);
  PutInt(&bytes, (int32_t)entries.size());
  for (const CareerScoreEntry& e : entries) {
    // The zeroed buffer pads the name and ends it: at most 127 bytes are copied, and longer names
    // are cut.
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
      // fclose stands first so that the file is closed even after a short write. Its result counts
      // because buffered bytes may fail only then, as on a full disk.
      ok = std::fclose(f) == 0 && ok;
    }
    // The old file is replaced only once the new one is completely written and closed.
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
  }
  if (!ok) geLogPrintf(g_MessageLogger, 0, 0, "Unable to write scores file!");
  return ok;
}

void CareerScoreFile::SetLiveTable(const std::vector<CareerScoreEntry>* table) { s_Live = table; }

const std::vector<CareerScoreEntry>* CareerScoreFile::LiveTable() { return s_Live; }
