// The video player's pictures: TGA (uncompressed and run-length) and the JPEG
// container through the image loader, and the input as a bare JPEG stream in
// every output form the decoder offers.
#include <vector>

#include "media/player/rhImage.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhImage image;
  if (image.Decode(data, size, "fuzz.tga") == 0) {
    volatile uint32_t sum = 0;
    for (uint32_t p : image.Pixels()) sum = sum + p;
    if (image.Pixels().size() != size_t(image.Width()) * size_t(image.Height())) __builtin_trap();
  }
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  bool alpha = false;
  for (int form : {RH_JPEG_565, RH_JPEG_4444, RH_JPEG_24, RH_JPEG_32})
    if (rhDecodeJpeg(data, size, form, &pixels, &w, &h, &alpha) && (w <= 0 || h <= 0 || pixels.empty()))
      __builtin_trap();
  return 0;
}
