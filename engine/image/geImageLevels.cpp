/*
 * Prepares texture pixels in ordinary memory. geLayOutPixels places the rows in a cleared image of
 * the texture's size, and geCopyTopLeft copies the corner two images share. geBuildMipChain feeds
 * the newest level to geDownsampleBox until the wanted count or 1 x 1 is reached.
 */
#include "engine/image/geImageLevels.h"

#include <algorithm>
#include <cstring>

void geDownsampleBox(const uint8_t* source, uint8_t* target, int sw, int sh, int tw, int th, int bpp) {
  if (!source || !target || tw <= 0 || th <= 0 || sw < tw || sh < th) return;
  int fx = sw / tw, fy = sh / th;
  // The sum is divided by shifting: a 2 x 2 block has 4 pixels and gives shift 2, a 2 x 1 block
  // gives shift 1.
  int shift = 0;
  for (int v = fx * fy; v > 1; v >>= 1) ++shift;
  if (bpp == 2) {
    // Summing the two bytes apart would mix the green bits across the byte boundary.
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        uint32_t r = 0, g = 0, b = 0;
        bool opaque = false;
        for (int j = 0; j < fy; ++j)
          for (int i = 0; i < fx; ++i) {
            const uint8_t* s = source + ((size_t)(y * fy + j) * sw + (size_t)(x * fx + i)) * 2;
            uint32_t c = (uint32_t)s[0] | ((uint32_t)s[1] << 8);
            opaque = opaque || c != 0;
            r += c >> 11;
            g += (c >> 5) & 0x3F;
            b += c & 0x1F;
          }
        uint32_t c =
            (std::min(r >> shift, 31u) << 11) | (std::min(g >> shift, 63u) << 5) | std::min(b >> shift, 31u);
        // Keeps a visible block from turning transparent: one pixel of value 1 and three of 0 sum
        // to blue 1, which shift 2 would round to 0.
        if (c == 0 && opaque) c = 1;
        uint8_t* t = target + ((size_t)y * tw + x) * 2;
        t[0] = (uint8_t)c;
        t[1] = (uint8_t)(c >> 8);
      }
    return;
  }
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x)
      for (int b = 0; b < bpp; ++b) {
        uint32_t sum = 0;
        for (int j = 0; j < fy; ++j)
          for (int i = 0; i < fx; ++i)
            sum += source[((size_t)(y * fy + j) * sw + (size_t)(x * fx + i)) * bpp + b];
        target[((size_t)y * tw + x) * bpp + b] = (uint8_t)(sum >> shift);
      }
}

std::vector<uint8_t> geLayOutPixels(const uint8_t* pixels, size_t pixelBytes, uint32_t width, uint32_t height,
                                    uint32_t tw, uint32_t th, int bpp) {
  std::vector<uint8_t> image((size_t)tw * th * bpp, 0);
  if (!pixels) return image;
  // Tells padded rows from tight ones by the byte count: 3 x 3 pixels of 2 bytes for a 4 x 4
  // layout have 8-byte rows when 32 bytes are there, but 6-byte rows when only 18 are.
  bool padded = pixelBytes >= (size_t)tw * th * bpp;
  uint32_t rowPixels = padded ? tw : width;
  for (uint32_t y = 0; y < std::min(height, th); ++y) {
    size_t from = (size_t)y * rowPixels * bpp;
    if (from >= pixelBytes) break;
    // The last row may be incomplete, so the copy stops at the end of the data.
    size_t n = std::min((size_t)std::min(rowPixels, tw) * bpp, pixelBytes - from);
    std::memcpy(image.data() + (size_t)y * tw * bpp, pixels + from, n);
  }
  return image;
}

void geCopyTopLeft(const uint8_t* source, uint32_t sw, uint32_t sh, uint8_t* target, uint32_t tw, uint32_t th,
                   int bpp) {
  if (!source || !target) return;
  for (uint32_t y = 0; y < std::min(sh, th); ++y)
    std::memcpy(target + (size_t)y * tw * bpp, source + (size_t)y * sw * bpp, (size_t)std::min(sw, tw) * bpp);
}

std::vector<geImageLevel> geBuildMipChain(std::vector<uint8_t> first, uint32_t width, uint32_t height,
                                          int bpp, uint32_t levels) {
  std::vector<geImageLevel> chain;
  if (levels == 0) return chain;
  chain.push_back(geImageLevel{width, height, std::move(first)});
  while (chain.size() < levels) {
    const geImageLevel& last = chain.back();
    if (last.width == 1 && last.height == 1) break;
    // 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
    uint32_t nw = std::max(1u, last.width / 2), nh = std::max(1u, last.height / 2);
    geImageLevel next{nw, nh, std::vector<uint8_t>((size_t)nw * nh * bpp)};
    geDownsampleBox(last.pixels.data(), next.pixels.data(), (int)last.width, (int)last.height, (int)nw,
                    (int)nh, bpp);
    // This can move the vector's elements, after which the reference last is no longer valid.
    chain.push_back(std::move(next));
  }
  return chain;
}
