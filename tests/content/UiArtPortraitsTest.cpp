// The computer opponents' portraits: one opaque picture per name, stable from
// run to run, distinct between names, told apart in a crowd, and a JPEG the
// game's decoder reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/tools/uiart/UiArtPortraits.h"
#include "engine/image/geJPEG.h"

namespace {

TEST(UiArtPortraits, EachNameHasItsOwnStablePortrait) {
  const uiart::Picture a = uiart::PaintPortrait("Orvin Quellmore", 128);
  ASSERT_EQ(a.width, 128);
  ASSERT_EQ(a.height, 128);
  for (size_t i = 3; i < a.bgra.size(); i += 4) ASSERT_EQ(a.bgra[i], 255) << "opaque";
  EXPECT_EQ(a.bgra, uiart::PaintPortrait("Orvin Quellmore", 128).bgra);
  EXPECT_NE(a.bgra, uiart::PaintPortrait("Talia Brackwater", 128).bgra);
  // The figure stands out from the backdrop: the head's middle differs from the corner.
  auto at = [&](int x, int y) { return &a.bgra[((size_t)y * 128 + x) * 4]; };
  int diff = 0;
  for (int k = 0; k < 3; ++k) diff += std::abs(at(64, 52)[k] - at(4, 4)[k]);
  EXPECT_GT(diff, 60);
}

TEST(UiArtPortraits, LooksAreToldApartInTheOrderGiven) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("Player " + std::to_string(i));
  names.push_back("Player 7");  // the same player again
  const std::vector<uiart::PortraitLook> looks = uiart::DistinctLooks(names);
  ASSERT_EQ(looks.size(), names.size());
  for (size_t i = 0; i < 300; ++i)
    for (size_t j = i + 1; j < 300; ++j)
      ASSERT_GE(uiart::LookDifference(looks[i], looks[j]), uiart::kDistinctTraits) << i << " and " << j;
  EXPECT_EQ(uiart::LookDifference(looks[300], looks[7]), 0);
  // A prefix keeps its looks: the two generators that share the money
  // career's players agree on them.
  const std::vector<uiart::PortraitLook> first = uiart::DistinctLooks({names.begin(), names.begin() + 50});
  for (size_t i = 0; i < 50; ++i) EXPECT_EQ(uiart::LookDifference(first[i], looks[i]), 0) << i;
}

TEST(UiArtPortraits, ANicknameShowsItsPlayersFace) {
  std::vector<uiart::Output> out;
  uiart::AddPortraits({"Dusty Olcott", "Pim Wimbrell", "Dusty"}, &out,
                      {"Dusty Olcott", "Pim Wimbrell", "Dusty Olcott"});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].name, "COPic/Dusty.jpg");
  EXPECT_EQ(out[2].bytes, out[0].bytes);
  EXPECT_NE(out[1].bytes, out[0].bytes);
}

TEST(UiArtPortraits, WrittenAsJpegsTheLoaderReads) {
  std::vector<uiart::Output> out;
  uiart::AddPortraits({"Dusty Olcott", "../escape", "Pim Wimbrell"}, &out);
  ASSERT_EQ(out.size(), 2u) << "a name that is no file name gets no portrait";
  EXPECT_EQ(out[0].name, "COPic/Dusty Olcott.jpg");
  int w = 0, h = 0, layout = 5;  // 32-bit pixels
  bool alpha = true;
  uint8_t* pixels = geDecodeJPEG(out[1].bytes.data(), out[1].bytes.size(), &w, &h, &layout, &alpha);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 128);
  EXPECT_FALSE(alpha);
  delete[] pixels;
}

}  // namespace
