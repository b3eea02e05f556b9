#pragma once
// Our own DDS files of uncompressed 32-bit ARGB images (the dirt-map cache):
// written through a temporary file and a rename; read back only when the header
// is sound and the data holds width x height pixels.
#include <cstdint>
#include <string>
#include <vector>

// Writes width x height ARGB pixels (top row first); false when it cannot.
bool WriteDdsArgb(const std::string& path, const uint32_t* pixels, int width, int height);
// Reads a file of exactly width x height pixels into out; false (out untouched)
// for a missing, short, damaged or differently sized file.
bool ReadDdsArgb(const std::string& path, int width, int height, std::vector<uint32_t>* out);
// The same on bytes in memory.
bool ParseDdsArgb(const uint8_t* data, size_t length, int width, int height, std::vector<uint32_t>* out);
