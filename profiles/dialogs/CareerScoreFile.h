#pragma once
// The careers' high-score table "scores.bin" as the high scores dialog reads
// it: version 1, a count, then 140-byte entries (name, money, game code,
// difficulty). Read-only here; the careers keep and write it.
#include <cstdint>
#include <string>
#include <vector>

struct CareerScoreEntry {
  std::string name;  // the career player's record name (fields separated by '!')
  int32_t gameCode = 0;
  int32_t difficulty = 0;
  int32_t money = 0;
};

class CareerScoreFile {
 public:
  static constexpr int kVersion = 1;
  static constexpr int kEntrySize = 140;
  static constexpr int kMaxEntries = 10000;

  // "<local data>/Brennick/Rackhall 4/dezoriv/profile/scores.bin"; "" when the folder cannot be found.
  static std::string DefaultPath();
  // The entries in the file's order. A missing file is an empty table; a
  // damaged one (version, count against the size) is logged and read as empty.
  static std::vector<CareerScoreEntry> Read(const std::string& path);
};
