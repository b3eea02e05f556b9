// Device texture sizes and the pixel work behind them, without a device.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/image/geImageLevels.h"
#include "engine/image/geTextureSizes.h"

namespace {

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> b(pixels.size() * 4);
  std::memcpy(b.data(), pixels.data(), b.size());
  return b;
}

std::vector<uint32_t> Pixels(const std::vector<uint8_t>& bytes) {
  std::vector<uint32_t> p(bytes.size() / 4);
  std::memcpy(p.data(), bytes.data(), p.size() * 4);
  return p;
}

}  // namespace

TEST(TextureSizes, PixelTexturesLoseTheSameHalvingsOnBothSides) {
  struct Case {
    const char* what;
    uint32_t width, height;
    bool square;
    int shift;
    uint32_t maxW, maxH;
    uint32_t layoutW, layoutH, w, h;
    int halvings;
  } cases[] = {
      {"no size yet", 0, 0, false, 0, 4096, 4096, 1, 1, 1, 1, 0},
      {"powers of two at or above", 5, 3, false, 0, 4096, 4096, 8, 4, 8, 4, 0},
      {"square-only device", 5, 3, true, 0, 4096, 4096, 8, 8, 8, 8, 0},
      // The width halves twice (4, 2, 1), the height three times: both lose three, the width stays 1.
      {"the larger count wins", 4, 64, false, 3, 4096, 4096, 4, 64, 1, 8, 3},
      {"the maximum height halves the width too", 64, 256, false, 0, 4096, 64, 64, 256, 16, 64, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    geTextureSizes s = gePlanTextureSizes(c.width, c.height, c.square, c.shift, c.maxW, c.maxH);
    EXPECT_EQ(s.layoutWidth, c.layoutW);
    EXPECT_EQ(s.layoutHeight, c.layoutH);
    EXPECT_EQ(s.width, c.w);
    EXPECT_EQ(s.height, c.h);
    EXPECT_EQ(s.halvings, c.halvings);
  }
}

TEST(TextureSizes, BlockTexturesSkipWholeLevelsOfTheirChain) {
  geTextureSizes s = gePlanBlockTextureSizes(60, 32, true, 0, 4096, 4096);
  EXPECT_TRUE(s.widthNotPow2);
  EXPECT_FALSE(s.heightNotPow2);
  EXPECT_TRUE(s.notSquare);
  EXPECT_EQ(s.layoutWidth, 64u);
  EXPECT_EQ(s.layoutHeight, 64u);

  // The shift counts the width's halvings only: 8 -> 4 -> 2 skips two levels
  // while the height goes 64 -> 16.
  s = gePlanBlockTextureSizes(8, 64, false, 2, 4096, 4096);
  EXPECT_EQ(s.halvings, 2);
  EXPECT_EQ(s.width, 2u);
  EXPECT_EQ(s.height, 16u);

  // Over the maximum both sides halve, one skipped level each time.
  s = gePlanBlockTextureSizes(64, 64, false, 0, 16, 4096);
  EXPECT_EQ(s.halvings, 2);
  EXPECT_EQ(s.width, 16u);
  EXPECT_EQ(s.height, 16u);

  // Levels of 4 x 4 blocks, a partial block counting whole.
  EXPECT_EQ(geBlockChainOffset(64, 64, 2, 8), 16u * 16 * 8 + 8u * 8 * 8);
  EXPECT_EQ(geBlockChainOffset(4, 2, 3, 16), 3u * 16);  // 4 x 2, 2 x 1 and 1 x 1 are one block each
}

TEST(ImageLevels, LayOutTakesPackedOrLaidOutRowsAndStopsAtTheData) {
  const std::vector<uint32_t> packed = {1, 2, 3, 4, 5, 6};  // 3 x 2
  EXPECT_EQ(Pixels(geLayOutPixels(Bytes(packed).data(), 24, 3, 2, 4, 2, 4)),
            (std::vector<uint32_t>{1, 2, 3, 0, 4, 5, 6, 0}));
  // Data that holds a whole 4 x 2 image is read with rows of 4.
  const std::vector<uint32_t> laidOut = {1, 2, 3, 9, 4, 5, 6, 9};
  EXPECT_EQ(Pixels(geLayOutPixels(Bytes(laidOut).data(), 32, 3, 2, 4, 2, 4)), laidOut);
  // Five pixels of six: the second row ends early, nothing is read past the data.
  EXPECT_EQ(Pixels(geLayOutPixels(Bytes(packed).data(), 20, 3, 2, 4, 2, 4)),
            (std::vector<uint32_t>{1, 2, 3, 0, 4, 5, 0, 0}));
}

TEST(ImageLevels, MipChainOfALongImageEndsAtOneByOne) {
  // One channel in byte 0: 0, 40, 80, 120.
  std::vector<geImageLevel> chain = geBuildMipChain(Bytes({0, 40, 80, 120}), 4, 1, 4, 10);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[1].width, 2u);
  EXPECT_EQ(chain[1].height, 1u);
  EXPECT_EQ(Pixels(chain[1].pixels), (std::vector<uint32_t>{20, 100}));
  EXPECT_EQ(Pixels(chain[2].pixels), (std::vector<uint32_t>{60}));
  // The device's level count ends the chain first.
  EXPECT_EQ(geBuildMipChain(Bytes({0, 40, 80, 120}), 4, 1, 4, 2).size(), 2u);
}
