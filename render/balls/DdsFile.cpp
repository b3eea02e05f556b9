/*
 * Saves 32-bit pixels as an uncompressed DDS file and reads them back. The writer builds header
 * and pixels in one buffer, writes it to a temporary file and renames that into place. The reader
 * loads the whole file and hands it to ParseDdsArgb, which relies on ReadDDSHeader for the basic
 * checks.
 */
#include "render/balls/DdsFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "render/balls/DdsDecoder.h"

namespace {

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000;
constexpr uint32_t kRgb = 0x40, kAlphaPixels = 0x1, kTexture = 0x1000;

}  // namespace

bool WriteDdsArgb(const std::string& path, const uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  // Zero filling matters: header fields not set below stay 0, among them the format code at 84
  // that ReadDDSHeader takes as uncompressed.
  std::vector<uint8_t> file(kDdsHeaderBytes + (size_t)width * (size_t)height * 4, 0);
  uint8_t* h = file.data();
  std::memcpy(h, "DDS ", 4);
  Put32(h + 4, 124);
  Put32(h + 8, kCaps | kHeight | kWidth | kPitch | kPixelFormat);
  Put32(h + 12, (uint32_t)height);
  Put32(h + 16, (uint32_t)width);
  Put32(h + 20, (uint32_t)width * 4);  // pitch
  Put32(h + 28, 1);                    // mip levels
  Put32(h + 76, 32);                   // pixel format size
  Put32(h + 80, kRgb | kAlphaPixels);
  Put32(h + 88, 32);  // bits
  // The masks match Put32's low-byte-first order: pixel 0x80FF4020 is stored as 20 40 FF 80.
  Put32(h + 92, 0x00FF0000u);
  Put32(h + 96, 0x0000FF00u);
  Put32(h + 100, 0x000000FFu);
  Put32(h + 104, 0xFF000000u);
  Put32(h + 108, kTexture);
  for (size_t i = 0; i < (size_t)width * (size_t)height; ++i) Put32(h + kDdsHeaderBytes + 4 * i, pixels[i]);
  const std::string temp = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), (std::streamsize)file.size());
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool ParseDdsArgb(const uint8_t* data, size_t length, int width, int height, std::vector<uint32_t>* out) {
  int32_t w = 0, h = 0, format = 0;
  if (ReadDDSHeader(data, length, &w, &h, &format) != 0 || format != DDS_UNCOMPRESSED) return false;
  // The header check has already ensured 128 bytes, so reading offset 88 stays inside the data.
  if (w != width || h != height || Get32(data + 88) != 32) return false;
  const size_t count = (size_t)width * (size_t)height;
  if (length - kDdsHeaderBytes < count * 4) return false;
  // Resizing waits until every check has passed, which keeps out untouched on failure.
  out->resize(count);
  for (size_t i = 0; i < count; ++i) (*out)[i] = Get32(data + kDdsHeaderBytes + 4 * i);
  return true;
}

bool ReadDdsArgb(const std::string& path, int width, int height, std::vector<uint32_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // An empty file yields length 0, which the header check refuses.
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseDdsArgb(data.data(), data.size(), width, height, out);
}
