/*
 * Works out device texture sizes by plain arithmetic, with no state kept between calls. Both
 * planners round each side up to a power of two, square the pair if asked, then shrink it for the
 * shift and the maximum size. The pixel planner counts halvings per side and applies the larger
 * count to both, while the block planner steps down whole levels. The last two functions turn
 * block level sizes into byte counts and offsets.
 */
#include "engine/image/geTextureSizes.h"

#include <algorithm>

// The bound on p stops the doubling at 2^31, as one more shift would give 0 and the loop would
// never end. 300 gives 512, and 0 gives 1.
uint32_t geTexturePow2AtLeast(uint32_t v) {
  uint32_t p = 1;
  while (p < v && p < 0x80000000u) p <<= 1;
  return p;
}

int geTextureHalveUpTo(uint32_t* value, int n) {
  int count = 0;
  for (int i = 0; i<n&& * value> 1; ++i) {
    uint32_t before = *value;
    *value >>= 1;
    ++count;
    if (before < 4) break;
  }
  return count;
}

geTextureSizes gePlanTextureSizes(uint32_t width, uint32_t height, bool squareOnly, int shift,
                                  uint32_t maxWidth, uint32_t maxHeight) {
  geTextureSizes s;
  uint32_t tw = geTexturePow2AtLeast(width), th = geTexturePow2AtLeast(height);
  if (squareOnly) tw = th = std::max(tw, th);
  s.layoutWidth = tw;
  s.layoutHeight = th;
  uint32_t w = tw, h = th;
  int cw = 0, ch = 0;
  if (shift > 0) {
    cw = geTextureHalveUpTo(&w, shift);
    ch = geTextureHalveUpTo(&h, shift);
  }
  while (w > maxWidth) {
    w >>= 1;
    ++cw;
  }
  while (h > maxHeight) {
    h >>= 1;
    ++ch;
  }
  // One count for both sides keeps their ratio: 1024 x 256 with shift 1 and a maximum of 256 x 256
  // counts 2 and 1, so both halve twice to 256 x 64.
  s.halvings = std::max(cw, ch);
  // A short side can be shifted down to 0, hence the floor of 1.
  s.width = std::max(1u, tw >> s.halvings);
  s.height = std::max(1u, th >> s.halvings);
  return s;
}

geTextureSizes gePlanBlockTextureSizes(uint32_t width, uint32_t height, bool squareOnly, int shift,
                                       uint32_t maxWidth, uint32_t maxHeight) {
  geTextureSizes s;
  uint32_t tw = geTexturePow2AtLeast(width), th = geTexturePow2AtLeast(height);
  // An empty side is compared as 1, the size it is rounded to, so it does not count as corrected.
  s.widthNotPow2 = tw != std::max(width, 1u);
  s.heightNotPow2 = th != std::max(height, 1u);
  if (squareOnly && tw != th) {
    s.notSquare = true;
    tw = th = std::max(tw, th);
  }
  s.layoutWidth = tw;
  s.layoutHeight = th;
  uint32_t w = tw, h = th;
  int skipped = 0;
  if (shift > 0) {
    skipped += geTextureHalveUpTo(&w, shift);
    geTextureHalveUpTo(&h, shift);
  }
  // A level holds both sides, so each pass halves both even if only one is too large. Sides stop
  // at 1, so the maximum sizes must be at least 1 for these loops to end.
  while (maxWidth < w) {
    w = std::max(1u, w >> 1);
    h = std::max(1u, h >> 1);
    ++skipped;
  }
  while (maxHeight < h) {
    w = std::max(1u, w >> 1);
    h = std::max(1u, h >> 1);
    ++skipped;
  }
  s.width = w;
  s.height = h;
  s.halvings = skipped;
  return s;
}

size_t geBlockLevelBytes(uint32_t width, uint32_t height, uint32_t blockBytes) {
  // Partly filled blocks count whole: 10 x 4 pixels take 3 x 1 blocks, and a 1 x 1 level still
  // takes one.
  return (size_t)((std::max(1u, width) + 3) / 4) * ((std::max(1u, height) + 3) / 4) * blockBytes;
}

size_t geBlockChainOffset(uint32_t width, uint32_t height, int levels, uint32_t blockBytes) {
  size_t offset = 0;
  // For 8 x 8 with 8-byte blocks, level 2 starts at 32 + 8 = 40.
  for (int i = 0; i < levels; ++i) {
    offset += geBlockLevelBytes(width, height, blockBytes);
    width = std::max(1u, width >> 1);
    height = std::max(1u, height >> 1);
  }
  return offset;
}
