// JPEG pictures.
#include "engine/image/geJPEG.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 32-bit, 24-bit and 16-bit output.
  for (int asked : {5, 9, 1}) {
    int w = 0, h = 0, layout = asked;
    bool alpha = false;
    delete[] geDecodeJPEG(data, size, &w, &h, &layout, &alpha);
  }
  return 0;
}
