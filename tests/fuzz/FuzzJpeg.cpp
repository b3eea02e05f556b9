// JPEG pictures.
#include "engine/image/geImageLimits.h"
#include "engine/image/geJPEG.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers check a declared size the same way at any limit; a side of
  // 1024 keeps each input fast under the sanitizers (a garbage stream
  // announcing 2049 x 1297 takes seconds to decode there).
  static const bool limited = (geSetImageMaxSide(1024), true);
  (void)limited;
  // 32-bit, 24-bit and 16-bit output.
  for (int asked : {5, 9, 1}) {
    int w = 0, h = 0, layout = asked;
    bool alpha = false;
    delete[] geDecodeJPEG(data, size, &w, &h, &layout, &alpha);
  }
  return 0;
}
