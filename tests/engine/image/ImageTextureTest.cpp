#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/image/geImageLimits.h"
#include "engine/image/geJPEG.h"
#include "engine/image/gePNG.h"
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "tests/engine/MediaTestSupport.h"

using mediatest::Bytes;

namespace {

Bytes TgaHeader(int type, int w, int h, int bits, int idLength = 0) {
  Bytes f;
  f.u8(idLength).u8(0).u8(type).zeros(9).u16(w).u16(h).u8(bits).u8(0);
  return f;
}

Bytes Container(uint32_t word, int w, int h, bool alpha) {
  Bytes f;
  f.u32(word).u32(0).u16(w).u16(0).u16(h).u16(0).u32(alpha ? 4 : 0).zeros(32);
  return f;
}

// A 16-bit grey PNG, the kind the decoder must convert rather than misread.
std::string GreyPng16(const std::string& path) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, fp);
  png_set_IHDR(png, info, 2, 1, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  uint8_t row[4] = {0x80, 0x00, 0xFF, 0xFF};  // big-endian samples 0x8000 and 0xFFFF
  png_write_row(png, row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(fp);
  return rhtest::ReadWholeFile(path);
}

uint16_t Px16(const geTexture& t, int i) {
  uint16_t v;
  std::memcpy(&v, t.m_pixels + i * 2, 2);
  return v;
}

}  // namespace

TEST(ImageTexture, RunLengthTgaMatchesStoredTga) {
  Bytes rle = TgaHeader(10, 2, 2, 24);
  rle.u8(0x83).u8(1).u8(2).u8(3);
  Bytes raw = TgaHeader(2, 2, 2, 24);
  for (int i = 0; i < 4; ++i) raw.u8(1).u8(2).u8(3);
  geTexture a, b;
  ASSERT_EQ(a.LoadFromMemory(rle.data(), rle.size(), 6), 0);
  ASSERT_EQ(b.LoadFromMemory(raw.data(), raw.size(), 6), 0);
  const uint8_t expect[16] = {1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255};
  EXPECT_EQ(0, std::memcmp(a.m_pixels, expect, 16));
  EXPECT_EQ(0, std::memcmp(b.m_pixels, expect, 16));
  EXPECT_EQ(a.m_width, 2);
  EXPECT_EQ(a.m_pixelType, 6);
}

TEST(ImageTexture, TgaRowsAreFlippedAndIdFieldIsNotSkipped) {
  // ID length 5 is ignored: pixel data still starts at byte 18.
  Bytes f = TgaHeader(2, 1, 2, 32, 5);
  f.u8(10).u8(11).u8(12).u8(13).u8(20).u8(21).u8(22).u8(23);
  geTexture t;
  ASSERT_EQ(t.LoadFromMemory(f.data(), f.size(), 6), 0);
  const uint8_t expect[8] = {20, 21, 22, 23, 10, 11, 12, 13};
  EXPECT_EQ(0, std::memcmp(t.m_pixels, expect, 8));
}

TEST(ImageTexture, RunPacketPastLastPixelIsCut) {
  Bytes f = TgaHeader(10, 2, 1, 24);
  f.u8(0xFF).u8(9).u8(9).u8(9);  // 128 pixels asked, 2 wanted
  geTexture t;
  ASSERT_EQ(t.LoadFromMemory(f.data(), f.size(), 6), 0);
  EXPECT_EQ(t.m_pixels[4], 9);
}

TEST(ImageTexture, ContainersSetTheirOwnTypes) {
  Bytes dxt = Container(0xABCD0007, 64, 64, false);
  dxt.zeros(128);
  for (int i = 0; i < 2048; ++i) dxt.u8(i & 0xFF);
  ASSERT_EQ(dxt.size(), 180u + 2048u);
  geTexture t;
  ASSERT_EQ(t.LoadFromMemory(dxt.data(), dxt.size(), 6), 0);
  EXPECT_EQ(t.m_pixelType, 16);
  EXPECT_EQ(t.m_compressedSize, 2048);
  EXPECT_EQ(t.m_pixels[2047], 2047 & 0xFF);
  EXPECT_FALSE(t.m_hasAlpha);

  Bytes c1 = Container(0xABCD0001, 2, 2, true);
  c1.zeros(16);
  geTexture t1;
  EXPECT_EQ(t1.LoadFromMemory(c1.data(), c1.size(), 6), GE_TEX_NOT_ACCEPTED);
  EXPECT_EQ(t1.m_pixelType, 12);
  EXPECT_TRUE(t1.m_hasAlpha);

  Bytes c2 = Container(0xABCD0002, 2, 2, false);
  c2.zeros(8);
  geTexture t2;
  EXPECT_EQ(t2.LoadFromMemory(c2.data(), c2.size(), 6), GE_TEX_NOT_ACCEPTED);
  EXPECT_EQ(t2.m_pixelType, 7);
}

TEST(ImageTexture, PalettedImageSwapsPaletteGroups) {
  Bytes f;
  f.u32(0x0CAAD001).u16(2).u16(0).u16(1).zeros(6);
  for (int i = 0; i < 256; ++i) f.u32(i);
  f.u8(7).u8(8);
  geTexture t;
  EXPECT_EQ(t.LoadFromMemory(f.data(), f.size(), 6), GE_TEX_NOT_ACCEPTED);
  ASSERT_NE(t.m_palette, nullptr);
  EXPECT_EQ(t.m_palette[0], 0u);
  EXPECT_EQ(t.m_palette[8], 16u);
  EXPECT_EQ(t.m_palette[16], 8u);
  EXPECT_EQ(t.m_palette[24], 24u);
  EXPECT_EQ(t.m_palette[40], 48u);
  EXPECT_EQ(t.m_pixelType, 1);
  EXPECT_EQ(t.m_pixels[1], 8);
}

// Every damaged file is refused with the loader's failure code; ASan checks nothing is read past the data.
TEST(ImageTexture, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    Bytes file;
    int expected;
  };
  std::vector<Case> cases;
  cases.push_back({"three bytes", Bytes().u8(1).u8(2).u8(3), GE_TEX_DECODE_FAILED});
  cases.push_back({"empty", Bytes(), GE_TEX_DECODE_FAILED});
  cases.push_back({"tga header cut", Bytes().u8(0).u8(0).u8(10).zeros(5), GE_TEX_DECODE_FAILED});
  cases.push_back({"tga 16-bit", TgaHeader(2, 1, 1, 16).u16(0), GE_TEX_BAD_DEPTH});
  cases.push_back({"tga data short", TgaHeader(2, 4, 4, 32).zeros(10), GE_TEX_DECODE_FAILED});
  cases.push_back({"tga huge", TgaHeader(2, 65535, 65535, 32).zeros(64), GE_TEX_DECODE_FAILED});
  cases.push_back({"tga zero size", TgaHeader(2, 0, 5, 32), GE_TEX_DECODE_FAILED});
  // 20 bytes of packets can give 5 x 128 pixels at most, not 65535 x 65535.
  cases.push_back({"run-length tga huge", TgaHeader(10, 65535, 65535, 32).zeros(20), GE_TEX_DECODE_FAILED});
  cases.push_back({"paletted cut", Bytes().u32(0x0CAAD001).zeros(100), GE_TEX_DECODE_FAILED});
  cases.push_back({"paletted pixels short", Bytes().u32(0x0CAAD001).u16(100).u16(0).u16(100).zeros(1040),
                   GE_TEX_DECODE_FAILED});
  cases.push_back({"container header cut", Bytes().u32(0xABCD0001).zeros(10), GE_TEX_DECODE_FAILED});
  cases.push_back(
      {"32-bit container short", Container(0xABCD0001, 64, 64, true).zeros(100), GE_TEX_DECODE_FAILED});
  cases.push_back(
      {"16-bit container short", Container(0xABCD0002, 65535, 65535, true).zeros(8), GE_TEX_DECODE_FAILED});
  cases.push_back(
      {"dxt container short", Container(0xABCD0003, 64, 64, true).zeros(2048), GE_TEX_DECODE_FAILED});
  cases.push_back(
      {"dxt 0007 short", Container(0xABCD0007, 64, 64, false).zeros(128 + 100), GE_TEX_DECODE_FAILED});
  cases.push_back(
      {"jpeg container junk", Container(0xABCD0004, 8, 8, false).zeros(30), GE_TEX_DECODE_FAILED});
  Bytes png;
  png.u8(0x89).u8('P').u8('N').u8('G').u8(13).u8(10).u8(26).u8(10).u32(0x0D000000).zeros(20);
  cases.push_back({"png cut", png, GE_TEX_DECODE_FAILED});
  cases.push_back({"jpeg junk", Bytes().u8(0xFF).u8(0xD8).u8(0xFF).zeros(40), GE_TEX_DECODE_FAILED});
  for (const Case& c : cases) {
    geTexture t;
    EXPECT_EQ(t.LoadFromMemory(c.file.data(), c.file.size(), 6), c.expected) << c.what;
  }
}

TEST(ImageTexture, ThirdByteTenIsAlwaysTga) {
  // Starts like a PNG but byte 2 is 10: read as a run-length TGA of 1 x 1.
  Bytes f;
  f.u8(0x89).u8('P').u8(10).zeros(9).u16(1).u16(1).u8(24).u8(0).u8(0x80).u8(5).u8(6).u8(7);
  geTexture t;
  ASSERT_EQ(t.LoadFromMemory(f.data(), f.size(), 6), 0);
  EXPECT_EQ(t.m_pixels[0], 5);
}

TEST(ImageTexture, ConversionsTo16BitKeepZeroForTransparentOnly) {
  struct Case {
    uint8_t b, g, r, a;
    int depth;
    uint16_t expect565;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 16, 0},    // transparent
      {0, 0, 0, 255, 16, 1},  // opaque black is not transparent
      {7, 3, 7, 255, 16, 1},  // rounds down to black
      {255, 255, 255, 255, 16, 0xFFFF},
      {0, 0, 255, 1, 16, 0xF800},
      {0x10, 0x20, 0x30, 255, 16, (0x30 >> 3) << 11 | (0x20 >> 2) << 5 | (0x10 >> 3)},
      {0xF0, 0x80, 0x40, 255, 12, 0x0048F},  // 4:4:4 at depth 12
      {0x0F, 0x0F, 0x0F, 255, 12, 1},
  };
  for (const Case& c : cases) {
    geTexture t;
    t.m_bitDepth = c.depth;
    const uint8_t px[4] = {c.b, c.g, c.r, c.a};
    ASSERT_EQ(t.SetPixels(6, 7, px, nullptr, 1, 1, 4, 0), 0);
    EXPECT_EQ(Px16(t, 0), c.expect565) << int(c.b) << "," << int(c.g) << "," << int(c.r) << "," << int(c.a);
  }
  // 24-bit source: black becomes 1.
  const uint8_t rgb[6] = {0, 0, 0, 255, 0, 0};
  geTexture t;
  ASSERT_EQ(t.SetPixels(5, 7, rgb, nullptr, 2, 1, 6, 0), 0);
  EXPECT_EQ(Px16(t, 0), 1);
  EXPECT_EQ(Px16(t, 1), 0x001F);
}

TEST(ImageTexture, ConversionTo4444RoundsAndToOtherTypes) {
  const uint8_t px[8] = {0, 1, 17, 255, 240, 250, 100, 0};
  geTexture t;
  ASSERT_EQ(t.SetPixels(6, 11, px, nullptr, 2, 1, 8, 0), 0);
  // (v + 15) >> 4 capped at 15: r 17->2, g 1->1, b 0->0, a 255->15
  EXPECT_EQ(Px16(t, 0), (2 << 12) | (1 << 8) | (0 << 4) | 15);
  EXPECT_EQ(Px16(t, 1), (7 << 12) | (15 << 8) | (15 << 4) | 0);
  EXPECT_TRUE(t.m_hasAlpha);

  geTexture c8;
  ASSERT_EQ(c8.SetPixels(6, 8, px, nullptr, 2, 1, 8, 0), 0);
  EXPECT_EQ(c8.m_pixels[0], 0);  // blue of an opaque pixel
  EXPECT_EQ(c8.m_pixels[1], 0);  // transparent

  const uint8_t rgb[3] = {9, 8, 7};
  geTexture c32;
  ASSERT_EQ(c32.SetPixels(5, 6, rgb, nullptr, 1, 1, 3, 0), 0);
  const uint8_t expect[4] = {9, 8, 7, 255};
  EXPECT_EQ(0, std::memcmp(c32.m_pixels, expect, 4));

  // A 24-bit source into a one-byte type still gets room for its 32-bit result.
  geTexture small;
  ASSERT_EQ(small.SetPixels(5, 8, rgb, nullptr, 1, 1, 3, 0), 0);
  EXPECT_GE(small.m_pixelBytes, 4u);
}

TEST(ImageTexture, RotateQuarterTurnExchangesSizes) {
  // 2 wide, 3 high: rows (1 2) (3 4) (5 6)
  const uint8_t px[6] = {1, 2, 3, 4, 5, 6};
  geTexture t;
  ASSERT_EQ(t.SetPixels(6, 8, nullptr, nullptr, 2, 3, 2, 0), 0);
  std::memcpy(t.m_pixels, px, 6);
  t.Rotate(1);
  EXPECT_EQ(t.m_width, 3);
  EXPECT_EQ(t.m_height, 2);
  EXPECT_TRUE(t.m_rotated);
  // anticlockwise: first row is the old right column top to bottom
  const uint8_t ccw[6] = {2, 4, 6, 1, 3, 5};
  EXPECT_EQ(0, std::memcmp(t.m_pixels, ccw, 6));

  geTexture h;
  h.SetPixels(6, 8, nullptr, nullptr, 2, 3, 2, 0);
  std::memcpy(h.m_pixels, px, 6);
  h.Rotate(2);
  const uint8_t half[6] = {6, 5, 4, 3, 2, 1};
  EXPECT_EQ(0, std::memcmp(h.m_pixels, half, 6));
  EXPECT_FALSE(h.m_rotated);

  geTexture c;
  c.SetPixels(6, 8, nullptr, nullptr, 2, 3, 2, 0);
  std::memcpy(c.m_pixels, px, 6);
  c.Rotate(3);
  const uint8_t cw[6] = {5, 3, 1, 6, 4, 2};
  EXPECT_EQ(0, std::memcmp(c.m_pixels, cw, 6));
}

TEST(ImageTexture, ResizeDoublesAndShrinksInsideTheImage) {
  geTexture t;
  t.m_bitDepth = 32;
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = 200;
    px[i + 1] = 100;
    px[i + 2] = 50;
    px[i + 3] = 255;
  }
  ASSERT_EQ(t.SetPixels(6, 6, px.data(), nullptr, 4, 4, 16, 0), 0);
  ASSERT_EQ(t.Resize(1, 1, 2, 2), 0);
  EXPECT_EQ(t.m_width, 8);
  EXPECT_EQ(t.m_height, 8);
  EXPECT_EQ(t.m_imageWidth, 8);
  // A flat image stays flat (weights sum to just under 1).
  EXPECT_NEAR(t.m_pixels[(8 * 8 - 1) * 4], 200, 1);

  // A non-power-of-two image shrunk: every read stays inside the 5 x 3 pixels.
  geTexture n;
  std::vector<uint8_t> odd(5 * 3 * 2, 0xFF);
  ASSERT_EQ(n.SetPixels(4, 7, odd.data(), nullptr, 5, 3, 10, 0), 0);
  ASSERT_EQ(n.Resize(5, 3, 2, 2), 0);
  EXPECT_EQ(n.m_width, 2);
  EXPECT_EQ(n.m_height, 2);
  EXPECT_NE(Px16(n, 3), 0);

  // At depth 12 the 16-bit pixels are blended in their 4:4:4 fields: a 5:6:5 split
  // of 0x0F00 and 0x00F0 would carry bits across fields.
  geTexture f;
  const uint16_t px444[2] = {0x0F00, 0x00F0};
  ASSERT_EQ(f.SetPixels(4, 7, px444, nullptr, 2, 1, 4, 0), 0);
  f.m_bitDepth = 12;
  ASSERT_EQ(f.Resize(1, 1, 2, 1), 0);
  ASSERT_EQ(f.m_width, 4);
  EXPECT_EQ(Px16(f, 0), 0x0F00);
  EXPECT_EQ(Px16(f, 1), 0x0770);  // half way: 15 * 0.5 each, truncated
  EXPECT_EQ(Px16(f, 2), 0x00F0);
}

TEST(ImageTexture, PngDecodesEveryColourTypeTo32Bit) {
  rhtest::TempDir dir;
  const uint8_t bgra[8] = {10, 20, 30, 40, 50, 60, 70, 255};
  ASSERT_TRUE(geSavePNG(dir.file("a.png").c_str(), bgra, 2, 1));
  std::string data = rhtest::ReadWholeFile(dir.file("a.png"));
  int w = 0, h = 0;
  uint8_t* px = geDecodePNG((const uint8_t*)data.data(), data.size(), &w, &h, 0, 6);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(0, std::memcmp(px, bgra, 8));
  delete[] px;

  geTexture t;
  ASSERT_EQ(t.LoadFromMemory((const uint8_t*)data.data(), data.size(), 6), 0);
  EXPECT_EQ(0, std::memcmp(t.m_pixels, bgra, 8));
  EXPECT_EQ(geDecodePNG((const uint8_t*)data.data(), data.size(), &w, &h, 0, 3), nullptr);

  std::string grey = GreyPng16(dir.file("g.png"));
  px = geDecodePNG((const uint8_t*)grey.data(), grey.size(), &w, &h, 0, 6);
  ASSERT_NE(px, nullptr);
  const uint8_t expect[8] = {0x80, 0x80, 0x80, 255, 255, 255, 255, 255};
  EXPECT_EQ(0, std::memcmp(px, expect, 8));
  delete[] px;
}

TEST(ImageTexture, ConversionsFromPalettesAndSixteenBitSources) {
  // 16-bit source at depth 12: 5:6:5 fields become 4:4:4; 0 stays 0, a dark pixel becomes 1.
  const uint16_t px565[3] = {0, 0xFFFF, 0x0001};
  geTexture a;
  a.m_bitDepth = 12;
  ASSERT_EQ(a.SetPixels(4, 7, px565, nullptr, 3, 1, 6, 0), 0);
  EXPECT_EQ(Px16(a, 0), 0);
  EXPECT_EQ(Px16(a, 1), 0x0FFF);
  EXPECT_EQ(Px16(a, 2), 1);

  // Paletted 8-bit indices over 1:5:5:5 entries: red and blue exchanged into 5:6:5.
  uint16_t palette[256] = {};
  palette[0] = 0x001F;              // index 0, no top bit: transparent
  palette[1] = (0x1F << 10);        // red
  palette[2] = 0x8000;              // black with the top bit
  palette[3] = (0x10 << 5) | 0x03;  // green 16, blue 3
  const uint8_t indices[4] = {0, 1, 2, 3};
  geTexture p;
  ASSERT_EQ(p.SetPixels(1, 7, indices, palette, 4, 1, 4, 0), 0);
  EXPECT_EQ(Px16(p, 0), 0);
  EXPECT_EQ(Px16(p, 1), 0x001F);  // red lands in the blue field
  EXPECT_EQ(Px16(p, 2), 1);       // colour part 0: written as 1
  EXPECT_EQ(Px16(p, 3), (3 << 11) | (16 << 6));

  // 4-bit indices, low nibble first, top bit set for colours.
  const uint8_t nibbles[1] = {0x31};
  geTexture n;
  ASSERT_EQ(n.SetPixels(0, 7, nibbles, palette, 2, 1, 1, 0), 0);
  EXPECT_EQ(Px16(n, 0), 0x8000 | 0x001F);
  EXPECT_EQ(Px16(n, 1), 0x8000 | (3 << 10) | (0x10 << 5));

  // 8-bit values: 32 and above give value - 32; below 32 repeat into the fields.
  const uint8_t values[3] = {40, 3, 0};
  geTexture v;
  ASSERT_EQ(v.SetPixels(8, 7, values, nullptr, 3, 1, 3, 0), 0);
  EXPECT_EQ(Px16(v, 0), 8);
  EXPECT_EQ(Px16(v, 1), (3 << 11) | (6 << 5) | 3);
  EXPECT_EQ(Px16(v, 2), 0);

  // The same at depth 12: a value whose 4:4:4 form is 0 stays opaque, only 0 itself is 0.
  const uint8_t dark[3] = {1, 7, 0};
  geTexture d;
  d.m_bitDepth = 12;
  ASSERT_EQ(d.SetPixels(8, 7, dark, nullptr, 3, 1, 3, 0), 0);
  EXPECT_EQ(Px16(d, 0), 1);
  EXPECT_EQ(Px16(d, 1), 0x0333);
  EXPECT_EQ(Px16(d, 2), 0);

  // 32-bit into a one-byte type other than 8.
  const uint8_t bgra[12] = {0x80, 0, 0x81, 255, 0x40, 0, 0x00, 255, 0x40, 0x20, 0x00, 1};
  geTexture o;
  ASSERT_EQ(o.SetPixels(6, 9, bgra, nullptr, 3, 1, 12, 0), 0);
  EXPECT_EQ(o.m_pixels[0], 0x80 >> 4);         // blue / 2 equals red / 2
  EXPECT_EQ(o.m_pixels[1], (0x40 >> 4) + 16);  // alpha at least 2
  EXPECT_EQ(o.m_pixels[2], (0x20 + 2 * 0x10 + 0) >> 5);
}

TEST(ImageTexture, PadKeepsTopLeftAndRefusesSizesItCannotHold) {
  geTexture t;
  const uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(t.SetPixels(6, 6, px, nullptr, 1, 2, 4, 0), 0);
  EXPECT_EQ(t.Pad(0, 2), -1);
  EXPECT_EQ(t.Pad(70000, 2), -1);  // sizes are 16-bit
  ASSERT_EQ(t.Pad(2, 3), 0);
  EXPECT_EQ(t.m_width, 2);
  EXPECT_EQ(t.m_height, 3);
  const uint8_t expect[24] = {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(t.m_pixels, expect, 24));
}

namespace {
void PutBigEndian(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + (size_t)i] = (char)(v >> (24 - 8 * i));
}
// A 2 x 1 PNG with its IHDR size rewritten (and its check sum mended, so only the size is wrong).
std::string PngDeclaring(const std::string& path, uint32_t w, uint32_t h) {
  const uint8_t bgra[8] = {};
  EXPECT_TRUE(geSavePNG(path.c_str(), bgra, 2, 1));
  std::string s = rhtest::ReadWholeFile(path);
  PutBigEndian(s, 16, w);
  PutBigEndian(s, 20, h);
  PutBigEndian(s, 29, (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17));
  return s;
}
}  // namespace

// Compressed files declare their size in a few bytes: the header is checked before anything is decoded
// or allocated for it.
TEST(ImageTexture, DeclaredSizesPastTheLimitAreRefusedBeforeDecoding) {
  rhtest::TempDir dir;
  rhtest::LogCapture log;
  int w = 0, h = 0;
  const std::string big = PngDeclaring(dir.file("big.png"), 8192, 8192);
  EXPECT_EQ(geDecodePNG((const uint8_t*)big.data(), big.size(), &w, &h, 0, 6), nullptr);
  EXPECT_TRUE(log.Contains("geDecodePNG - image of 8192 x 8192 is larger than 4096 x 4096"));
  const std::string fits = PngDeclaring(dir.file("fits.png"), 2, 1);
  uint8_t* px = geDecodePNG((const uint8_t*)fits.data(), fits.size(), &w, &h, 0, 6);
  EXPECT_NE(px, nullptr);
  delete[] px;

  // An 8 x 8 JPEG whose frame header announces 8192 x 8192.
  std::vector<uint8_t> rgb(8 * 8 * 3, 128);
  ASSERT_TRUE(geSaveJPEG(dir.file("a.jpg").c_str(), 90, rgb.data(), 8, 8));
  std::string jpeg = rhtest::ReadWholeFile(dir.file("a.jpg"));
  const size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  jpeg[sof + 5] = jpeg[sof + 7] = 0x20;  // height and width high bytes: 0x2000
  jpeg[sof + 6] = jpeg[sof + 8] = 0;
  int pitch = 0;
  EXPECT_EQ(geDecodeJPEGTexture((const uint8_t*)jpeg.data(), jpeg.size(), &w, &h, &pitch, GE_PIXEL_BGRA32),
            nullptr);
  EXPECT_TRUE(log.Contains("geDecodeJPEG - image of 8192 x 8192 is larger than 4096 x 4096"));

  // With a device, its largest texture is the limit.
  geSetImageMaxSide(1);
  EXPECT_EQ(geDecodePNG((const uint8_t*)fits.data(), fits.size(), &w, &h, 0, 6), nullptr);
  EXPECT_TRUE(log.Contains("geDecodePNG - image of 2 x 1 is larger than 1 x 1"));
  geSetImageMaxSide(0);
  EXPECT_EQ(geImageMaxSide(), 4096);
}

// A chunk claiming more bytes than the file holds is refused before the library allocates for it.
TEST(ImageTexture, PngChunkLongerThanTheFileIsRefused) {
  rhtest::TempDir dir;
  rhtest::LogCapture log;
  std::string s = PngDeclaring(dir.file("a.png"), 2, 1);
  std::string chunk(12, '\0');
  PutBigEndian(chunk, 0, 0x7FFFFFF0u);
  chunk.replace(4, 4, "sPLT");
  s.insert(33, chunk);  // after the header chunk
  int w = 0, h = 0;
  EXPECT_EQ(geDecodePNG((const uint8_t*)s.data(), s.size(), &w, &h, 0, 6), nullptr);
  EXPECT_TRUE(log.Contains("geDecodePNG - chunk sPLT of 2147483632 bytes is longer than the file"));
  geTexture t;
  EXPECT_EQ(t.LoadFromMemory((const uint8_t*)s.data(), s.size(), 6), GE_TEX_DECODE_FAILED);
}
