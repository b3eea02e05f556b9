// PNG pictures, 32- and 24-bit output.
#include "engine/image/geImageLimits.h"
#include "engine/image/gePNG.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers check a declared size the same way at any limit; a side of
  // 1024 keeps each input fast under the sanitizers (a garbage stream
  // announcing 2049 x 1297 takes seconds to decode there).
  static const bool limited = (geSetImageMaxSide(1024), true);
  (void)limited;
  for (int kind : {6, 5}) {
    int w = 0, h = 0;
    delete[] geDecodePNG(data, size, &w, &h, 0, kind);
  }
  return 0;
}
