/*
 * Paints the cue cursor, encodes it as TGA, loads it through the engine's texture class and checks
 * chosen pixels for position, colour and a clear surround, then saves a PNG to look at.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "content/tools/cursor/CursorPainter.h"
#include "engine/image/gePNG.h"
#include "engine/image/geTexture.h"
#include "tests/support/TestSupport.h"

TEST(CursorPaint, CueTipSitsOnTheHotSpot) {
  const std::vector<uint8_t> tga =
      cursorpaint::EncodeTga(cursorpaint::PaintCueCursor(), cursorpaint::kSize, cursorpaint::kSize);
  geTexture t;
  ASSERT_EQ(t.LoadFromMemory(tga.data(), tga.size(), 6), 0);
  ASSERT_EQ(t.m_width, 32);
  ASSERT_EQ(t.m_height, 32);
  // Four bytes a pixel with alpha last: (8, 8) reads byte (8 * 32 + 8) * 4 + 3 = 1059.
  auto alpha = [&](int x, int y) { return t.m_pixels[((size_t)y * 32 + x) * 4 + 3]; };
  EXPECT_GT(alpha(8, 8), 100);    // the tip
  EXPECT_GT(alpha(25, 25), 200);  // the shaft
  EXPECT_EQ(alpha(0, 31), 0);     // clear around the cue
  EXPECT_EQ(alpha(31, 0), 0);
  EXPECT_EQ(alpha(2, 2), 0);  // nothing beyond the tip
  // The tip is chalk blue: more blue than red.
  const uint8_t* tip = &t.m_pixels[((size_t)9 * 32 + 9) * 4];
  // Pixels are stored blue first, so index 0 is blue and index 2 is red.
  EXPECT_GT(tip[0], tip[2]);
  EXPECT_GT(t.GetTransparentFraction(), 0.5f);

  const std::filesystem::path dir = std::filesystem::path(rhtest::BinaryDir()) / "test-output";
  std::filesystem::create_directories(dir);
  geSavePNG((dir / "cursorDialogCueH.png").string().c_str(), t.m_pixels, 32, 32);
}
