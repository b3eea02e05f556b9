// PNG pictures, 32- and 24-bit output.
#include "engine/image/gePNG.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int kind : {6, 5}) {
    int w = 0, h = 0;
    delete[] geDecodePNG(data, size, &w, &h, 0, kind);
  }
  return 0;
}
