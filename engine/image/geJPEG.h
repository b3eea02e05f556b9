#pragma once

#include <cstddef>
#include <cstdint>

// Pixels of a JPEG in memory for a texture of pixelType: 4 and 7 give 16-bit
// 5:6:5 pixels, 6, 8, 9 and 11 give 32-bit pixels (bytes blue, green, red,
// alpha); none (nullptr) otherwise or when the data does not decode. Free with delete[].
uint8_t* geDecodeJPEGTexture(const uint8_t* data, size_t size, int* width, int* height, int* pitch,
                             int pixelType);

// Pixels of a JPEG in memory in a layout: 1, 2 and 4 ask for 16-bit pixels,
// 5 for 32-bit, 9 for 24-bit. The layout becomes 2 for a 16-bit request when
// the image has three components. hasAlpha is set for four-component images.
uint8_t* geDecodeJPEG(const uint8_t* data, size_t size, int* width, int* height, int* layout, bool* hasAlpha);

// Writes 24-bit pixels (bytes red, green, blue, rows top to bottom) as a
// baseline JPEG; false when the file cannot be written completely.
bool geSaveJPEG(const char* path, int quality, const uint8_t* pixels, int width, int height);
