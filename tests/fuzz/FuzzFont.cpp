// Bitmap fonts: header, glyph table and coverage bitmap, then the metrics the
// interface takes of them: every glyph's width, the width of texts in every
// byte range (UTF-8 included) and fitting them into widths with the ellipsis.
#include "engine/display/geFont.h"
#include "engine/files/geFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("in.fnt", data, size);
  geFile file;
  if (!file.Open(path.c_str(), geFile::kRead, geFile::kShareReadWrite)) return 0;
  geFont font;
  if (font.Load(&file, 1.0f, 1.0f) != 0) return 0;
  for (int i = 0; i < font.GetGlyphCount() && i < 4096; ++i) font.GlyphWidth(i);
  char all[256];
  for (int i = 0; i < 255; ++i) all[i] = char(i + 1);
  all[255] = 0;
  const char* texts[] = {"", "Player 1", "Zo\xc3\xab \xc3\x9cnal", all, "\xe2\x80\xa6\xff\xfe"};
  char out[300];
  for (const char* text : texts) {
    font.GetTextWidth(text);
    for (int width : {0, 1, 40, 1000}) font.FitText(out, text, int(sizeof(out)), width);
    font.FitText(out, text, 4, 40);
  }
  return 0;
}
