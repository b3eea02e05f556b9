// The front end's headline art: letters from the system's faces, titles
// right-aligned inside their picture, and halls whose table shows its cloth.
#include <gtest/gtest.h>

#include "content/tools/titleart/TitleArt.h"

namespace {

const std::string kFonts = "/usr/share/fonts/truetype";

TEST(TitleArt, TitlesAreSetRightAlignedAndFitTheirPicture) {
  const titleart::Canvas c = titleart::PaintTitle(kFonts, "Create Player", 400, 56);
  int minX = c.width, maxX = -1, inked = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y).a > 0.5f) minX = std::min(minX, x), maxX = std::max(maxX, x), ++inked;
  ASSERT_GT(inked, 1500) << "the words are drawn";
  EXPECT_GT(maxX, c.width - 20) << "right-aligned";
  EXPECT_GT(minX, 20) << "a long title still fits";
  titleart::TextMask none;
  EXPECT_FALSE(titleart::RenderText("/no/such/face.ttf", 20, "x", 0, &none));
}

TEST(TitleArt, HallsAreOpaqueWithTheClothUnderTheLamps) {
  titleart::HallStyle s{{0.3f, 0.3f, 0.3f, 1},
                        {0.2f, 0.15f, 0.1f, 1},
                        {0.3f, 0.25f, 0.2f, 1},
                        {0.05f, 0.45f, 0.15f, 1},
                        {1, 0.9f, 0.6f, 1},
                        {0.3f, 0.17f, 0.08f, 1},
                        2,
                        0,
                        1.0f,
                        false};
  const titleart::Canvas c = titleart::PaintHall(s, 320, 240, 3);
  for (const titleart::Rgba& p : c.px) ASSERT_EQ(p.a, 1.0f);
  // The middle of the table is cloth: green well above red and blue.
  const titleart::Rgba& mid = c.at(160, (int)(240 * 0.745f));
  EXPECT_GT(mid.g, mid.r * 1.5f);
  EXPECT_GT(mid.g, mid.b * 1.5f);
  const std::vector<uint8_t> tga = titleart::EncodeTga(c, false);
  EXPECT_EQ(tga.size(), 18u + 320u * 240u * 3u);
  EXPECT_EQ(tga[16], 24);
}

}  // namespace
