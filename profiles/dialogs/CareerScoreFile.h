#pragma once
// The careers' high-score table "scores.bin": version 1, a count, then 140-byte
// entries (name, money, game code, difficulty). The money career keeps the
// table (its live copy is what the high scores dialog shows); without one the
// dialog reads the file.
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
  static constexpr int kNameSize = 128;

  // "<local data>/Brennick/Rackhall 4/dezoriv/profile/scores.bin"; "" when the folder cannot be found.
  static std::string DefaultPath();
  // The entries in the file's order; a missing file is an empty table. A file
  // that is not as the writer leaves it (cut, a count that disagrees with its
  // size, a name without its end) keeps the entries that read whole, and
  // *damage (when given) says why: "it is damaged", or "it was written by a
  // newer version of Rackhall 4" for a higher version (nothing of it read).
  static std::vector<CareerScoreEntry> Read(const std::string& path, std::string* damage = nullptr);
  // Moves a damaged file out of the way ("scores.bin.damaged", ".newer", then
  // "-2" ...), never over another file: its new name, or "" when it could not move.
  static std::string SetAside(const std::string& path, bool newer);
  // Replaces the file whole (through a temporary file, so a failed write
  // leaves the old one); false, logged as "Unable to write scores file!".
  static bool Write(const std::string& path, const std::vector<CareerScoreEntry>& entries);

  // The table the running program keeps (null: none); the dialog shows it.
  static void SetLiveTable(const std::vector<CareerScoreEntry>* table);
  static const std::vector<CareerScoreEntry>* LiveTable();
};
