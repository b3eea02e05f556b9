#pragma once
// A small software decoder of DDS images held in memory: S3TC blocks (DXT1 to
// DXT5) or uncompressed 32-bit data, into 32-bit pixels in memory order
// R, G, B, A, top row first. Nothing in the game draws through it (textures
// reach the device through the engine's loaders); it stands on its own.
//
// Every entry takes the data's length and refuses (-1, nothing written) a
// buffer too short for the header or for the width x height the header names.
#include <cstddef>
#include <cstdint>

enum DdsFormat : int32_t {
  DDS_UNCOMPRESSED = 0,
  DDS_DXT1 = 1,
  DDS_DXT2 = 2,
  DDS_DXT3 = 3,
  DDS_DXT4 = 4,
  DDS_DXT5 = 5,
  DDS_UNKNOWN = 6,
};

constexpr size_t kDdsHeaderBytes = 128;  // "DDS " and the 124-byte header

// 0, or -1 when the data is shorter than the header, the magic is not "DDS " or the
// header size is not 124. Any output may be null.
int ReadDDSHeader(const uint8_t* file, size_t length, int32_t* width, int32_t* height, int32_t* format);

// Decodes width x height pixels into pixels (width x height x 4 bytes). 0 on success;
// -1 for a bad header, data shorter than the image, or an unrecognised format (which
// fills the output with 0xFF).
int DecodeDDSImage(const uint8_t* file, size_t length, uint8_t* pixels);

// As DecodeDDSImage for the first 4 x 4 block only (64 bytes of output).
int DecodeDDSFirstBlock(const uint8_t* file, size_t length, uint8_t* pixels);

// Bytes of image data after the header that width x height pixels of a format take
// (whole 4 x 4 blocks only for the compressed ones); 0 for an unknown format.
size_t DdsDataBytes(int32_t format, int32_t width, int32_t height);
