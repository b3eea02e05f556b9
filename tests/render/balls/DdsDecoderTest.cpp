// The DDS block decoder against hand-made blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/balls/DdsDecoder.h"

namespace {

// Builds small DDS files in memory, decodes them and checks the return code and the RGBA bytes.
// ColourBlock makes the pixel data, File puts it behind a header written with Put32, and Pixel
// picks one pixel out of the result. The tests share no state. Some fill the output with a marker
// byte first, so that untouched pixels can be told from written ones.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  // Lowest byte first, as DDS stores its numbers: 124 becomes 7C 00 00 00. The vector must already
  // reach at + 4, since indexing does not grow it.
  for (int i = 0; i < 4; ++i) f[at + i] = (uint8_t)(v >> (8 * i));
}

// The 128 bytes are the 4-byte magic and a 124-byte header, with height stored before width.
// Fields not set here stay zero; a null fourcc leaves the format code zero, which makes the
// uncompressed case.
std::vector<uint8_t> File(int w, int h, const char* fourcc, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> f(128, 0);
  std::memcpy(f.data(), "DDS ", 4);
  Put32(f, 4, 124);
  Put32(f, 12, (uint32_t)h);
  Put32(f, 16, (uint32_t)w);
  if (fourcc) std::memcpy(f.data() + 84, fourcc, 4);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// A colour block: c0, c1 and every pixel's index.
std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1, int index) {
  // Four 2-bit indices share a byte, so index must be 0 to 3: index 2 gives 0xAA.
  const uint8_t row = (uint8_t)(index | index << 2 | index << 4 | index << 6);
  return {(uint8_t)c0, (uint8_t)(c0 >> 8), (uint8_t)c1, (uint8_t)(c1 >> 8), row, row, row, row};
}

struct Rgba {
  int r, g, b, a;
};

Rgba Pixel(const std::vector<uint8_t>& px, int w, int x, int y) {
  const uint8_t* p = &px[((size_t)y * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(DdsDecoder, ColourBlockModesGiveThePaletteEntries) {
  // Red 0xF800 and blue 0x001F: bit replication gives 255 and 0 exactly.
  struct Case {
    uint16_t c0, c1;
    int index;
    Rgba want;
  } cases[] = {
      {0xF800, 0x001F, 0, {255, 0, 0, 255}},   {0xF800, 0x001F, 1, {0, 0, 255, 255}},
      {0xF800, 0x001F, 2, {170, 0, 85, 255}},   // c1 < c0: (2 c0 + c1) / 3
      {0xF800, 0x001F, 3, {85, 0, 170, 255}},   // (c0 + 2 c1) / 3
      {0x001F, 0xF800, 2, {127, 0, 127, 255}},  // c1 >= c0: the mean
      {0x001F, 0xF800, 3, {0, 255, 255, 0}},    // transparent, cyan channels
      {0x8410, 0x8410, 3, {0, 255, 255, 0}},    // c0 = c1 is the three-colour mode
      {0x07E0, 0x0000, 0, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    const auto f = File(4, 4, "DXT1", ColourBlock(c.c0, c.c1, c.index));
    std::vector<uint8_t> px(64);
    ASSERT_EQ(DecodeDDSImage(f.data(), f.size(), px.data()), 0);
    const Rgba p = Pixel(px, 4, 3, 2);
    EXPECT_EQ(p.r, c.want.r) << c.c0 << " " << c.c1 << " " << c.index;
    EXPECT_EQ(p.g, c.want.g) << c.c0 << " " << c.c1 << " " << c.index;
    EXPECT_EQ(p.b, c.want.b) << c.c0 << " " << c.c1 << " " << c.index;
    EXPECT_EQ(p.a, c.want.a) << c.c0 << " " << c.c1 << " " << c.index;
  }
}

TEST(DdsDecoder, PixelIndicesRunRowByRowFromTheLowBits) {
  std::vector<uint8_t> block = ColourBlock(0xFFFF, 0x0000, 0);  // c1 < c0: 0 white, 1 black
  // 0x04 puts 01 in bits 2 and 3, the second pair from the low end. Read from the high end it
  // would belong to pixel 2, and (1, 1) would stay white.
  block[4 + 1] = 0x04;                                          // row 1: pixel 1 takes index 1
  const auto f = File(4, 4, "DXT1", block);
  std::vector<uint8_t> px(64);
  ASSERT_EQ(DecodeDDSImage(f.data(), f.size(), px.data()), 0);
  EXPECT_EQ(Pixel(px, 4, 1, 1).r, 0);
  EXPECT_EQ(Pixel(px, 4, 0, 1).r, 255);
  EXPECT_EQ(Pixel(px, 4, 1, 0).r, 255);
}

TEST(DdsDecoder, ExplicitAndInterpolatedAlpha) {
  // DXT3: row 2 holds nibbles 0..3 = 0x3210; alpha is nibble x 17.
  std::vector<uint8_t> a3(8, 0);
  // Each row is a little-endian 16-bit word, so row 2 sits in bytes 4 and 5. The lowest nibble is
  // the leftmost pixel: pixel 3 gets 3 x 17 = 51.
  a3[4] = 0x10;
  a3[5] = 0x32;
  std::vector<uint8_t> d3 = a3;
  const auto colour = ColourBlock(0xF800, 0x001F, 0);
  d3.insert(d3.end(), colour.begin(), colour.end());
  for (const char* code : {"DXT2", "DXT3"}) {
    const auto f = File(4, 4, code, d3);
    std::vector<uint8_t> px(64);
    ASSERT_EQ(DecodeDDSImage(f.data(), f.size(), px.data()), 0);
    EXPECT_EQ(Pixel(px, 4, 0, 2).a, 0);
    EXPECT_EQ(Pixel(px, 4, 3, 2).a, 51);
    EXPECT_EQ(Pixel(px, 4, 3, 2).r, 255) << "colour kept under the alpha";
  }
  // DXT5: a0 = 200 > a1 = 100: eight steps; a0 <= a1: six steps then 0 and 255.
  struct Case {
    uint8_t a0, a1;
    int index, want;
  } cases[] = {{200, 100, 0, 200}, {200, 100, 1, 100}, {200, 100, 2, 185}, {200, 100, 7, 114},
               {100, 200, 2, 120}, {100, 200, 5, 180}, {100, 200, 6, 0},   {100, 200, 7, 255}};
  // Divisions drop the remainder: 200/100 at index 2 is (6 x 200 + 100) / 7 = 185, and 100/200 at
  // index 5 is (100 + 4 x 200) / 5 = 180.
  for (const Case& c : cases) {
    std::vector<uint8_t> block(8, 0);
    block[0] = c.a0;
    block[1] = c.a1;
    // Pixel 9 (row 2, column 1): the second group, bits 3..5.
    const uint32_t bits = (uint32_t)c.index << 3;
    // Bytes 2 to 4 hold the indices of pixels 0 to 7, bytes 5 to 7 those of pixels 8 to 15. Index
    // 7 shifts to 56, still inside byte 5.
    block[5] = (uint8_t)bits;
    block[6] = (uint8_t)(bits >> 8);
    block.insert(block.end(), colour.begin(), colour.end());
    for (const char* code : {"DXT4", "DXT5"}) {
      const auto f = File(4, 4, code, block);
      std::vector<uint8_t> px(64);
      ASSERT_EQ(DecodeDDSImage(f.data(), f.size(), px.data()), 0);
      EXPECT_EQ(Pixel(px, 4, 1, 2).a, c.want) << code << " index " << c.index;
      EXPECT_EQ(Pixel(px, 4, 0, 2).a, c.a0) << "index 0 elsewhere";
    }
  }
}

// One whole block fits each way (6 / 4 = 1), so 8 bytes are enough data and the last two columns
// and rows keep the 0x11 filling.
TEST(DdsDecoder, SixBySixDecodesOnlyItsWholeBlock) {
  const auto f = File(6, 6, "DXT1", ColourBlock(0xF800, 0, 0));
  std::vector<uint8_t> px(6 * 6 * 4, 0x11);
  ASSERT_EQ(DecodeDDSImage(f.data(), f.size(), px.data()), 0);
  EXPECT_EQ(Pixel(px, 6, 3, 3).r, 255);
  EXPECT_EQ(Pixel(px, 6, 4, 0).r, 0x11) << "the remainder is left alone";
  EXPECT_EQ(Pixel(px, 6, 0, 4).r, 0x11);
}

TEST(DdsDecoder, BadHeadersShortDataAndUnknownFormats) {
  std::vector<uint8_t> px(64, 0x22);
  auto bad = File(4, 4, "DXT1", ColourBlock(1, 2, 0));
  bad[0] = 'X';
  EXPECT_EQ(DecodeDDSImage(bad.data(), bad.size(), px.data()), -1);
  auto size = File(4, 4, "DXT1", ColourBlock(1, 2, 0));
  Put32(size, 4, 120);
  EXPECT_EQ(DecodeDDSFirstBlock(size.data(), size.size(), px.data()), -1);
  EXPECT_EQ(px[0], 0x22) << "nothing written";

  // The data must hold what the header names: 64 x 64 DXT1 needs 2048 bytes.
  const auto shortFile = File(64, 64, "DXT1", ColourBlock(1, 2, 0));
  std::vector<uint8_t> big(64 * 64 * 4, 0x22);
  EXPECT_EQ(DecodeDDSImage(shortFile.data(), shortFile.size(), big.data()), -1);
  EXPECT_EQ(big[0], 0x22);
  // Needs just the one block that is there, so it succeeds on the file the full decode refused. It
  // also overwrites the 0x22 filling in px.
  EXPECT_EQ(DecodeDDSFirstBlock(shortFile.data(), shortFile.size(), px.data()), 0);
  EXPECT_EQ(DecodeDDSImage(shortFile.data(), 100, big.data()), -1) << "shorter than the header";

  const auto unknown = File(4, 4, "ATI2", std::vector<uint8_t>(16, 0));
  EXPECT_EQ(DecodeDDSImage(unknown.data(), unknown.size(), px.data()), -1);
  // Unlike the failures above, an unknown format paints the output 0xFF even though the call
  // returns -1.
  for (uint8_t b : px) ASSERT_EQ(b, 0xFF);

  int32_t w = 0, format = 0;
  // The header can be read even with an unknown format code, and a null pointer skips a value the
  // caller does not want.
  EXPECT_EQ(ReadDDSHeader(unknown.data(), unknown.size(), &w, nullptr, &format), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(format, DDS_UNKNOWN);
}

TEST(DdsDecoder, UncompressedDataIsCopiedInFileOrder) {
  std::vector<uint8_t> data(2 * 2 * 4);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)i;
  const auto f = File(2, 2, nullptr, data);
  std::vector<uint8_t> px(16);
  ASSERT_EQ(DecodeDDSImage(f.data(), f.size(), px.data()), 0);
  EXPECT_EQ(px, data);
}

}  // namespace
