// The careers' high-score table "scores.bin": read, then every entry made into
// the high scores dialog's row (name fields, game name, difficulty, money).
#include <string>

#include "profiles/dialogs/CareerScoreFile.h"
#include "profiles/dialogs/gwProfileMoneyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = rhfuzz::WriteInput("scores.bin", data, size);
  size_t length = 0;
  for (const CareerScoreEntry& e : CareerScoreFile::Read(path))
    length += gwProfileMoneyList::RowText(e).size();
  return length == size_t(-1);
}
