// DDS images: the header, the block decoder and the dirt cache's file reader.
#include <cstdint>
#include <vector>

#include "render/balls/DdsDecoder.h"
#include "render/balls/DdsFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t block[64];
  DecodeDDSFirstBlock(data, size, block);
  int32_t w = 0, h = 0, format = 0;
  if (ReadDDSHeader(data, size, &w, &h, &format) != 0) return 0;
  // The decoder refuses data shorter than the image: an output larger than the
  // data could ever fill (half a byte per pixel at the most compact) is not asked for.
  if (w > 0 && h > 0 && (uint64_t)w * (uint64_t)h <= 2 * (uint64_t)size + 64) {
    std::vector<uint8_t> pixels((size_t)w * (size_t)h * 4);
    DecodeDDSImage(data, size, pixels.data());
  }
  rhfuzz::ClearScratch();
  const std::string path = rhfuzz::WriteInput("face.dds", data, size);
  std::vector<uint32_t> out;
  ReadDdsArgb(path, 8, 8, &out);
  return 0;
}
