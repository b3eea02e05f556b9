#pragma once

#include <cstddef>
#include <cstdint>

// Pixels of a PNG held in memory: outputKind 6 gives 32-bit pixels (bytes blue,
// green, red, alpha), 5 gives 24-bit pixels; none (nullptr) for other kinds or
// data that does not decode. Free the result with delete[].
uint8_t* geDecodePNG(const uint8_t* data, size_t size, int* width, int* height, int ignored, int outputKind);

// Writes 32-bit pixels (bytes blue, green, red, alpha) as an RGBA PNG file.
bool geSavePNG(const char* path, const uint8_t* pixels, int width, int height);
