// The video player's bitmap fonts: the ".fnt" header, glyph table and
// bitmap, the atlas packed from them, and texts measured with and without
// fixed-width digits.
#include "media/player/rhFont.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhFontD3D font;
  if (font.Load(data, size) != 0) return 0;
  char all[256];
  for (int i = 0; i < 255; ++i) all[i] = char(i + 1);
  all[255] = 0;
  for (int mode = 0; mode < 3; ++mode) {
    font.SetFixedDigits(mode > 0, mode == 2);
    const char* const texts[] = {"", "00:01:05", "rh4_101_Complete.mp4", all};
    for (const char* text : texts) font.GetTextWidth(text);
  }
  volatile float sum = 0;
  for (int c = 0; c < 300; ++c) sum = sum + font.QuadWidth(c);
  // Every packed glyph's rectangle lies inside the atlas.
  for (int c = font.FirstPacked(); c < rhFont::kFirstCode + font.GlyphCount(); ++c) {
    const float* r = font.Rect(c);
    if (r[0] < 0 || r[1] < 0 || r[2] > 1.0f || r[3] > 1.0f) __builtin_trap();
  }
  return 0;
}
