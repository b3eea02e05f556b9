#pragma once
// Pictures the drawing tests make, written as PNG files into the build
// tree's test-output folder for a person to look at.
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace rhtest {

// Writes w x h pixels (0xAARRGGBB, rows from the top) as test-output/<name>;
// with opaque every pixel's alpha is set first (back buffers leave it
// undefined). The file's path, or "" when it could not be written.
inline std::string SavePicture(const std::string& name, const std::vector<uint32_t>& px, int w, int h,
                               bool opaque = true) {
  const std::filesystem::path dir = std::filesystem::path(BinaryDir()) / "test-output";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)w;
  image.height = (png_uint_32)h;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> out(px);
  if (opaque)
    for (uint32_t& p : out) p |= 0xFF000000u;
  return png_image_write_to_file(&image, path.c_str(), 0, out.data(), w * 4, nullptr) ? path : std::string();
}

}  // namespace rhtest
