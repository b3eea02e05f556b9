#pragma once
// Pixel work behind device textures, without a device: laying an image out at
// its texture size, box-averaging it down, and the levels of a mip chain.
// Pixels are rows of width x bytes-per-pixel bytes, top row first.
#include <cstddef>
#include <cstdint>
#include <vector>

// Box average: each target pixel is the mean of its (source / target) block.
// Two bytes per pixel are 5:6:5 pixels averaged by field, and a block that is
// not wholly the transparent value 0 never averages to 0; other sizes are
// averaged byte by byte. Nothing happens unless the target fits in the source.
void geDownsampleBox(const uint8_t* source, uint8_t* target, int sourceWidth, int sourceHeight,
                     int targetWidth, int targetHeight, int bytesPerPixel);

// The image at layoutWidth x layoutHeight, the rest cleared. Its rows are
// layoutWidth long when the data holds a whole laid-out image, else width
// long; short data gives what it holds.
std::vector<uint8_t> geLayOutPixels(const uint8_t* pixels, size_t pixelBytes, uint32_t width, uint32_t height,
                                    uint32_t layoutWidth, uint32_t layoutHeight, int bytesPerPixel);

// Copies the top-left part both images share; the rest of the target is left as it is.
void geCopyTopLeft(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* target,
                   uint32_t targetWidth, uint32_t targetHeight, int bytesPerPixel);

struct geImageLevel {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// Up to `levels` levels from the first: each the box average of the one
// before at half its size. A side already at 1 stays 1, so a long image's
// chain goes down to 1 x 1; the chain ends there.
std::vector<geImageLevel> geBuildMipChain(std::vector<uint8_t> first, uint32_t width, uint32_t height,
                                          int bytesPerPixel, uint32_t levels);
