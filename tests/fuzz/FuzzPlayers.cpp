// The players database ("players.sts") of every version.
#include "profiles/players/UIDatabase.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("players.sts", data, size);
  UIDatabase db;
  ui_ReadInfoFile(&db, path.c_str());
  return 0;
}
