// Textures: TGA, paletted, the containers, PNG and JPEG through one entry.
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int type : {GE_PIXEL_BGRA32, GE_PIXEL_RGB565}) {
    geTexture t;
    t.LoadFromMemory(data, size, type);
  }
  return 0;
}
