// JPEG pictures.
#include "engine/image/geJPEG.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int w = 0, h = 0, layout = 0;
  bool alpha = false;
  delete[] geDecodeJPEG(data, size, &w, &h, &layout, &alpha);
  return 0;
}
