// Bitmap fonts: header, glyph table and coverage bitmap, then measuring.
#include "engine/display/geFont.h"
#include "engine/files/geFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("in.fnt", data, size);
  geFile file;
  if (!file.Open(path.c_str(), geFile::kRead, geFile::kShareReadWrite)) return 0;
  geFont font;
  font.Load(&file, 1.0f, 1.0f);
  return 0;
}
