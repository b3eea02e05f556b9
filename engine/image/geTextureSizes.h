#pragma once
// Sizes of a device texture made from an image: powers of two, square-only
// devices, the display's texture shift and the device's maximum size. Needs
// no device.
#include <cstddef>
#include <cstdint>

struct geTextureSizes {
  // Powers of two at or above the image size: the size the pixels are laid
  // out at before any reduction.
  uint32_t layoutWidth = 1, layoutHeight = 1;
  // The device texture after the reductions.
  uint32_t width = 1, height = 1;
  // Pixel textures: halvings of both sides. Block textures: levels skipped.
  int halvings = 0;
  // Block textures only: the image size had to be corrected.
  bool widthNotPow2 = false, heightNotPow2 = false, notSquare = false;
};

// The smallest power of two not below v (at most 2^31).
uint32_t geTexturePow2AtLeast(uint32_t v);
// Halves *value up to n times, never below 1; the halving that starts below 4
// is the last. Returns the halvings made.
int geTextureHalveUpTo(uint32_t* value, int n);

// Pixel textures: both sides are reduced by the same number of halvings, the
// larger of the counts the shift and the maximum size ask of each side.
geTextureSizes gePlanTextureSizes(uint32_t width, uint32_t height, bool squareOnly, int shift,
                                  uint32_t maxWidth, uint32_t maxHeight);
// Block-compressed textures: whole levels of the stored chain are skipped;
// the shift counts the width's halvings only.
geTextureSizes gePlanBlockTextureSizes(uint32_t width, uint32_t height, bool squareOnly, int shift,
                                       uint32_t maxWidth, uint32_t maxHeight);

// Bytes of one block-compressed level (4 x 4 pixel blocks, sides at least 1).
size_t geBlockLevelBytes(uint32_t width, uint32_t height, uint32_t blockBytes);
// Where level n of a chain whose first level is width x height starts.
size_t geBlockChainOffset(uint32_t width, uint32_t height, int levels, uint32_t blockBytes);
