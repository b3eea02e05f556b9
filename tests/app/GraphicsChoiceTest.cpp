#include <gtest/gtest.h>

#include "app/GraphicsTestChoice.h"

namespace {

TEST(GraphicsChoice, ThresholdsOfTheMeasurements) {
  struct Case {
    const char* what;
    GraphicsMeasurements m;
    int ms, a;
    GraphicsChoice want;
  } cases[] = {
      {"maximum settings fast enough keep everything", {11.9}, 4, 16, {16, 3, -1, -1, 1, -1}},
      {"a baseline of exactly 50 ms lowers the textures", {12.0, 50.0}, 4, 16, {0, 0, -1, 0, 1, -1}},
      {"above 50 ms background and polygons go", {12.0, 50.1}, 4, 16, {0, 0, 0, -1, 0, -1}},
      {"cheap everything: full anisotropy and anti-aliasing with shadows",
       {40, 10, 12, 13, 15, 20},
       4,
       16,
       {16, 3, -1, -1, 1, 1}},
      {"full anisotropy too costly: half", {40, 10, 12, 16, 15, 20}, 4, 16, {8, 3, -1, -1, 1, 1}},
      {"half anti-aliasing at 16 ms or more leaves full unmeasured: half chosen",
       {40, 10, 12, 13, 17, kNotMeasured},
       4,
       16,
       {16, 2, -1, -1, 1, 0}},
      {"costly anti-aliasing: none", {40, 10, 12, 13, 26, kNotMeasured}, 4, 16, {16, 0, -1, -1, 1, 0}},
      {"no anisotropy on the device: the half average is the baseline",
       {40, 10, kNotMeasured, kNotMeasured, 15, 20},
       1,
       0,
       {0, 0, -1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    const GraphicsChoice got = ChooseGraphicsSettings(c.m, c.ms, c.a);
    EXPECT_EQ(got.anisotropy, c.want.anisotropy) << c.what;
    EXPECT_EQ(got.fsaa, c.want.fsaa) << c.what;
    EXPECT_EQ(got.background, c.want.background) << c.what;
    EXPECT_EQ(got.highResTextures, c.want.highResTextures) << c.what;
    EXPECT_EQ(got.polyCount, c.want.polyCount) << c.what;
    EXPECT_EQ(got.shadows, c.want.shadows) << c.what;
  }
}

}  // namespace
