/*
 * Decodes a DDS image held in memory into R, G, B, A bytes. Both public decode calls go through
 * Decode, which reads the header, compares the data length with what the format needs, and then
 * either copies the pixels or walks the 4 x 4 blocks. DecodeBlock picks the colour and alpha steps
 * for a block, and these write straight into the caller's image through a row stride. No state is
 * kept between calls.
 */
#include "render/balls/DdsDecoder.h"

#include <cstring>

namespace {

// The top byte is cast before its shift because shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

uint32_t FourCC(const char* s) { return Le32(reinterpret_cast<const uint8_t*>(s)); }

// A zero code means the pixels are stored uncompressed, which is also what WriteDdsArgb leaves in
// that field.
int32_t FormatOf(uint32_t code) {
  if (code == 0) return DDS_UNCOMPRESSED;
  if (code == FourCC("DXT1")) return DDS_DXT1;
  if (code == FourCC("DXT2")) return DDS_DXT2;
  if (code == FourCC("DXT3")) return DDS_DXT3;
  if (code == FourCC("DXT4")) return DDS_DXT4;
  if (code == FourCC("DXT5")) return DDS_DXT5;
  return DDS_UNKNOWN;
}

size_t BlockBytes(int32_t format) { return format == DDS_DXT1 ? 8 : 16; }

// One colour block into a 4 x 4 tile of RGBA pixels (row stride in bytes).
void DecodeColourBlock(const uint8_t* block, uint8_t* out, size_t stride) {
  const uint16_t c[2] = {Le16(block), Le16(block + 2)};
  uint8_t pal[4][4];
  for (int k = 0; k < 2; ++k) {
    const int r5 = (c[k] >> 11) & 31, g6 = (c[k] >> 5) & 63, b5 = c[k] & 31;
    // Repeating the high bits in the low ones stretches 5 or 6 bits over the full 0 to 255 range:
    // 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    pal[k][0] = (uint8_t)(r5 << 3 | r5 >> 2);
    pal[k][1] = (uint8_t)(g6 << 2 | g6 >> 4);
    pal[k][2] = (uint8_t)(b5 << 3 | b5 >> 2);
    pal[k][3] = 255;
  }
  for (int ch = 0; ch < 3; ++ch) {
    // The order of the two packed endpoints selects the palette. With channel values 255 and 0, a
    // larger first endpoint gives blends of 170 and 85; otherwise there is one midpoint, 127, and
    // entry 3 is the transparent one.
    if (c[1] < c[0]) {
      pal[2][ch] = (uint8_t)((2 * pal[0][ch] + pal[1][ch]) / 3);
      pal[3][ch] = (uint8_t)((pal[0][ch] + 2 * pal[1][ch]) / 3);
    } else {
      pal[2][ch] = (uint8_t)((pal[0][ch] + pal[1][ch]) / 2);
    }
  }
  pal[2][3] = 255;
  if (c[1] < c[0]) {
    pal[3][3] = 255;
  } else {
    // The transparent entry keeps cyan in its colour channels.
    pal[3][0] = 0;
    pal[3][1] = 255;
    pal[3][2] = 255;
    pal[3][3] = 0;
  }
  // Each row is one byte with two bits per pixel, the leftmost pixel lowest: 0xE4 picks entries 0,
  // 1, 2, 3 from left to right.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) std::memcpy(out + i * stride + j * 4, pal[(block[4 + i] >> (2 * j)) & 3], 4);
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t* out, size_t stride) {
  for (int i = 0; i < 4; ++i) {
    const uint16_t row = Le16(block + 2 * i);
    // Multiplying by 17 maps 0 to 15 onto 0 to 255 exactly, so 8 becomes 136. Only the fourth byte
    // of a pixel is touched.
    for (int j = 0; j < 4; ++j) out[i * stride + j * 4 + 3] = (uint8_t)(((row >> (4 * j)) & 15) * 17);
  }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t* out, size_t stride) {
  const int a0 = block[0], a1 = block[1];
  int a[8] = {a0, a1};
  if (a1 < a0) {
    // Six steps between the endpoints: 210 and 0 give 180, 150, 120, 90, 60, 30. The other branch
    // makes four steps and spends the last two entries on 0 and 255.
    for (int k = 1; k <= 6; ++k) a[k + 1] = ((7 - k) * a0 + k * a1) / 7;
  } else {
    for (int k = 1; k <= 4; ++k) a[k + 1] = ((5 - k) * a0 + k * a1) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  for (int half = 0; half < 2; ++half) {
    const uint8_t* b = block + 2 + 3 * half;
    // The sixteen 3-bit indices are read as two groups of 24 bits, two pixel rows each, so that a
    // group fits in 32 bits.
    const uint32_t bits = b[0] | (b[1] << 8) | (b[2] << 16);
    for (int p = 0; p < 8; ++p) {
      const int pixel = half * 8 + p;
      out[(pixel / 4) * stride + (pixel % 4) * 4 + 3] = (uint8_t)a[(bits >> (3 * p)) & 7];
    }
  }
}

void DecodeBlock(int32_t format, const uint8_t* block, uint8_t* out, size_t stride) {
  switch (format) {
    case DDS_DXT1:
      DecodeColourBlock(block, out, stride);
      break;
    case DDS_DXT2:
    case DDS_DXT3:
      // Colour goes first because it writes all four bytes of a pixel; the alpha step then
      // replaces the fourth.
      DecodeColourBlock(block + 8, out, stride);
      DecodeExplicitAlpha(block, out, stride);
      break;
    default:  // DXT4 and DXT5
      DecodeColourBlock(block + 8, out, stride);
      DecodeInterpolatedAlpha(block, out, stride);
      break;
  }
}

int Decode(const uint8_t* file, size_t length, uint8_t* pixels, bool firstBlockOnly) {
  int32_t width = 0, height = 0, format = 0;
  // Success here proves that length is at least kDdsHeaderBytes, so the subtraction for available
  // cannot wrap.
  if (ReadDDSHeader(file, length, &width, &height, &format) != 0) return -1;
  if (width < 0 || height < 0) return -1;
  if (format == DDS_UNKNOWN) {
    std::memset(pixels, 0xFF, firstBlockOnly ? 64 : (size_t)width * (size_t)height * 4);
    return -1;
  }
  const uint8_t* data = file + kDdsHeaderBytes;
  const size_t available = length - kDdsHeaderBytes;
  if (format == DDS_UNCOMPRESSED) {
    const size_t count = firstBlockOnly ? 64 : (size_t)width * (size_t)height * 4;
    if (count > available) return -1;
    std::memcpy(pixels, data, count);
    return 0;
  }
  if (firstBlockOnly) {
    if (BlockBytes(format) > available) return -1;
    DecodeBlock(format, data, pixels, 16);
    return 0;
  }
  if (DdsDataBytes(format, width, height) > available) return -1;
  const int blocksX = width / 4, blocksY = height / 4;
  const size_t stride = (size_t)width * 4;
  for (int by = 0; by < blocksY; ++by)
    for (int bx = 0; bx < blocksX; ++bx) {
      // For a DXT1 image 8 pixels wide, block (1, 1) is read at (1 * 2 + 1) * 8 = 24 and written
      // at 4 * 32 + 16 = 144.
      const uint8_t* block = data + ((size_t)by * blocksX + bx) * BlockBytes(format);
      DecodeBlock(format, block, pixels + (size_t)by * 4 * stride + (size_t)bx * 16, stride);
    }
  return 0;
}

}  // namespace

int ReadDDSHeader(const uint8_t* file, size_t length, int32_t* width, int32_t* height, int32_t* format) {
  if (file == nullptr || length < kDdsHeaderBytes) return -1;
  // Both checks come before the outputs are assigned, so a refused header leaves them unchanged.
  if (Le32(file) != 0x20534444u || Le32(file + 4) != 124) return -1;
  if (height) *height = (int32_t)Le32(file + 12);
  if (width) *width = (int32_t)Le32(file + 16);
  if (format) *format = FormatOf(Le32(file + 84));
  return 0;
}

size_t DdsDataBytes(int32_t format, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  if (format == DDS_UNCOMPRESSED) return (size_t)width * (size_t)height * 4;
  if (format < DDS_DXT1 || format > DDS_DXT5) return 0;
  // A 16 x 8 DXT1 image takes 4 * 2 * 8 = 64 bytes, and DXT5 takes 128.
  return (size_t)(width / 4) * (size_t)(height / 4) * BlockBytes(format);
}

int DecodeDDSImage(const uint8_t* file, size_t length, uint8_t* pixels) {
  return Decode(file, length, pixels, false);
}

int DecodeDDSFirstBlock(const uint8_t* file, size_t length, uint8_t* pixels) {
  return Decode(file, length, pixels, true);
}
