#pragma once
// Paints the dialog cursor: a cue whose tip lies on the hot spot (8, 8) of a
// 32 x 32 picture, written as a 32-bit TGA with alpha.
#include <cstdint>
#include <vector>

namespace cursorpaint {

constexpr int kSize = 32;
constexpr int kHotSpot = 8;

// Pixels top row first, bytes blue, green, red, alpha.
std::vector<uint8_t> PaintCueCursor();
// The TGA file's bytes (type 2, 32 bits, stored bottom row first).
std::vector<uint8_t> EncodeTga(const std::vector<uint8_t>& bgra, int width, int height);

}  // namespace cursorpaint
