// A baked font drawn through the display's text layout under Xvfb, checked by
// its pixels and saved as a picture to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/tools/fontbake/FontBaker.h"
#include "engine/display/geFontD3D.h"
#include "engine/display/geTextRecord.h"
#include "engine/files/geFile.h"
#include "tests/engine/DisplayFixture.h"

TEST_F(DisplayFixture, BakedTextDrawsReadablyWithShadowAndColourCodes) {
  rhtest::TempDir dir;
  std::string error;
  const std::vector<uint8_t> bytes = fontbake::Bake(
      {"Verdana11K0_AA", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11, true, 261}, &error);
  ASSERT_FALSE(bytes.empty()) << error;
  rhtest::WriteWholeFile(dir.file("f.fnt"), std::string(bytes.begin(), bytes.end()));
  geFile file;
  ASSERT_TRUE(file.Open(dir.file("f.fnt").c_str(), geFile::kRead, 3));
  geFontD3D font(display);
  ASSERT_EQ(font.Load(&file, 1.0f, 1.0f), 0) << log.Text();

  display->m_clearColour = 0xFF0A6B2A;
  display->Clear();
  display->BeginScene();
  geTextRecord rec;
  rec.font = &font;
  rec.x = 6;
  rec.y = 8;
  rec.text =
      "Rackhall 4 \x02"
      "FFFFD000Break 75";
  rec.length = -1;
  rec.colour = 0xFFFFFFFF;
  rec.shadowColour = 0xFF000000;
  rec.shadow = true;
  rec.honourCodes = true;
  const geRect clip{0, 0, kW, kH};
  rec.clip = &clip;
  EXPECT_EQ(display->DrawText(&rec), 0);
  rec.y = 40;
  rec.text = "Player 1 wins the frame";
  rec.wrap = true;
  rec.honourCodes = false;
  const geRect narrow{0, 0, 100, kH};
  rec.clip = &narrow;
  EXPECT_EQ(display->DrawText(&rec), 0);
  display->EndScene();
  auto px = Back();
  SavePng("text-verdana11.png", px, kW, kH);

  // White, yellow and shadow pixels in the first line's band; the background elsewhere.
  // Glyphs are shapes, not boxes: between them the background shows.
  int white = 0, yellow = 0, dark = 0, background = 0, band = 0;
  for (int y = 8; y < 8 + font.GetHeight(); ++y)
    for (int x = 6; x < 6 + 120; ++x) {
      const uint32_t c = At(px, x, y);
      const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
      white += r > 220 && g > 220 && b > 220;
      yellow += r > 220 && g > 180 && b < 60;
      dark += r < 20 && g < 40 && b < 20;
      background += c == 0x0A6B2Au;
      ++band;
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(yellow, 20);
  EXPECT_GT(dark, 10);
  EXPECT_GT(background, band / 3);
  EXPECT_EQ(At(px, kW - 2, kH - 2), 0x0A6B2Au);
  // The wrapped text takes more than one line inside its 100 pixels.
  int lit = 0;
  for (int x = 100; x < kW; ++x)
    for (int y = 40; y < kH; ++y) lit += Channel(At(px, x, y), 16) > 200;
  EXPECT_EQ(lit, 0);
  int secondLine = 0;
  for (int x = 0; x < 100; ++x) secondLine += Channel(At(px, x, 40 + font.GetHeight() + 6), 16) > 200;
  EXPECT_GT(secondLine, 0);
}

namespace {

// A larger view for a sample of the baked sizes, one line per font.
class FontSampleTest : public DisplayFixture {
 protected:
  static constexpr int kSW = 640, kSH = 560;
  void SetUp() override {
    window = rhWindow::Create("font sample", kSW, kSH, false);
    ASSERT_NE(window, nullptr);
    display = new RecordingDisplay;
    ASSERT_EQ(display->Init(window, kSW, kSH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->SetScreenProjection(kSW, kSH, 1.0f, 1.0f, 1.0f);
  }
};

}  // namespace

TEST_F(FontSampleTest, BakedSizesDrawCrispAndInTheirOwnBands) {
  const char* names[] = {"Small Fonts6",
                         "Small Fonts7",
                         "Tahoma8",
                         "Verdana7K0_AA",
                         "Verdana9K0_AA",
                         "Verdana11K0_AA",
                         "Verdana12K0",
                         "Verdana14K0_AA",
                         "Verdana20K0_AA",
                         "Times New Roman18K0_AA",
                         "Times New Roman20K0_AA",
                         "Iskoola Pota16K0_AA",
                         "Iskoola Pota28K0_AAB",
                         "Verdana32K0_AA",
                         "Verdana48K0_AA"};
  const std::vector<fontbake::Job> jobs = fontbake::StandardFonts("/usr/share/fonts/truetype");
  rhtest::TempDir dir;
  std::vector<std::unique_ptr<geFontD3D>> fonts;
  for (const char* name : names) {
    auto job =
        std::find_if(jobs.begin(), jobs.end(), [&](const fontbake::Job& j) { return j.spec.name == name; });
    ASSERT_NE(job, jobs.end()) << name;
    std::string error;
    const std::vector<uint8_t> bytes = fontbake::Bake(job->spec, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    rhtest::WriteWholeFile(dir.file("f.fnt"), std::string(bytes.begin(), bytes.end()));
    geFile file;
    ASSERT_TRUE(file.Open(dir.file("f.fnt").c_str(), geFile::kRead, 3));
    fonts.push_back(std::make_unique<geFontD3D>(display));
    ASSERT_EQ(fonts.back()->Load(&file, 1.0f, 1.0f), 0) << name;
  }
  display->m_clearColour = 0xFF0A6B2A;
  display->Clear();
  display->BeginScene();
  std::vector<int> tops;
  int y = 4;
  for (size_t i = 0; i < fonts.size(); ++i) {
    const std::string line = std::string(names[i]) + "  Break 147, frame 3-2 (Qy)";
    tops.push_back(y);
    ASSERT_EQ(fonts[i]->DrawText(4, y, 0xFFFFFFFF, 0, line.c_str(), 0, nullptr, 0, 0), 0);
    y += fonts[i]->GetHeight() + 3;
  }
  display->EndScene();
  ASSERT_LE(y, kSH);
  std::vector<uint32_t> px((size_t)kSW * kSH);
  uint32_t w = 0, h = 0;
  ASSERT_EQ(display->GetDevice()->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
  SavePng("font-sizes.png", px, kSW, kSH);

  // Each line lights pixels only inside its own band, and some of them fully:
  // glyph stems land on whole pixels instead of smearing across two.
  for (size_t i = 0; i < fonts.size(); ++i) {
    int full = 0, lit = 0;
    for (int row = tops[i]; row < tops[i] + fonts[i]->GetHeight(); ++row)
      for (int x = 0; x < kSW; ++x) {
        const int r = (int)((px[(size_t)row * kSW + x] >> 16) & 255);
        lit += r > 60;
        full += r > 235;
      }
    EXPECT_GT(full, 20) << names[i];
    EXPECT_GT(full * 4, lit) << names[i];
    for (int row = tops[i] + fonts[i]->GetHeight(); row < tops[i] + fonts[i]->GetHeight() + 3; ++row)
      for (int x = 0; x < kSW; ++x)
        ASSERT_LT((px[(size_t)row * kSW + x] >> 16) & 255, 60u) << names[i] << " spills below its band";
  }
}

namespace {

// The red channel of a readback, row by row.
struct Ink {
  std::vector<uint32_t> px;
  int width;
  int At(int x, int y) const { return (int)((px[(size_t)y * width + x] >> 16) & 255); }
};

// The lowest row of [x0, x1) x [y0, y1) with ink, or -1.
int LowestInk(const Ink& ink, int x0, int x1, int y0, int y1) {
  for (int y = y1 - 1; y >= y0; --y)
    for (int x = x0; x < x1; ++x)
      if (ink.At(x, y) > 60) return y;
  return -1;
}

}  // namespace

// Every baked font draws "C" as a C wherever it stands: alone, before "u"
// (where an atlas cell or a neighbour's quad reaching into it showed Q's
// tail: "Qustom"), and never with ink below its own lowest row.
TEST_F(FontSampleTest, EveryBakedFontsCStaysACBesideItsNeighbours) {
  const std::vector<fontbake::Job> jobs = fontbake::StandardFonts("/usr/share/fonts/truetype");
  ASSERT_GT(jobs.size(), 50u);
  rhtest::TempDir dir;
  int compared = 0;
  for (const fontbake::Job& job : jobs) {
    SCOPED_TRACE(job.spec.name);
    std::string error;
    const std::vector<uint8_t> bytes = fontbake::Bake(job.spec, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    rhtest::WriteWholeFile(dir.file("f.fnt"), std::string(bytes.begin(), bytes.end()));
    geFile file;
    ASSERT_TRUE(file.Open(dir.file("f.fnt").c_str(), geFile::kRead, 3));
    geFontD3D font(display);
    ASSERT_EQ(font.Load(&file, 1.0f, 1.0f), 0);
    const int h = font.GetHeight();
    int cw = 0, qw = 0, th = 0;
    ASSERT_EQ(font.GetTextExtent("C", &cw, &th), 0);
    ASSERT_EQ(font.GetTextExtent("Q", &qw, &th), 0);
    // One text to a cell of the view, far enough apart that none reaches another.
    const char* texts[4] = {"C", "Q", "Cu", "Qu"};
    const int x0[4] = {8, 8 + kSW / 4, 8 + kSW / 2, 8 + 3 * kSW / 4}, y = 8;
    ASSERT_LT(y + h + 4, kSH);
    display->m_clearColour = 0xFF000000;
    display->Clear();
    display->BeginScene();
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(font.DrawText(x0[i], y, 0xFFFFFFFF, 0, texts[i], 0, nullptr, 0, 0), 0);
    display->EndScene();
    Ink ink{std::vector<uint32_t>((size_t)kSW * kSH), kSW};
    uint32_t w = 0, hh = 0;
    ASSERT_EQ(display->GetDevice()->GetBackBufferData(ink.px.data(), (uint32_t)ink.px.size(), &w, &hh),
              GFX_OK);
    if (job.spec.name == "Verdana11K0_AA" || job.spec.name == "Tahoma8")
      SavePng("font-cu-" + std::string(job.spec.name == "Tahoma8" ? "tahoma8" : "verdana11") + ".png", ink.px,
              kSW, kSH);

    // C before u is the C drawn alone, pixel for pixel, over its advance.
    int differ = 0;
    for (int yy = y - 2; yy < y + h + 2; ++yy)
      for (int dx = -2; dx < cw - 1; ++dx)
        differ += std::abs(ink.At(x0[2] + dx, yy) - ink.At(x0[0] + dx, yy)) > 24;
    EXPECT_EQ(differ, 0) << "\"C\" before \"u\" is not the \"C\" alone";
    // And u after C is the u after Q.
    differ = 0;
    int uw = 0;
    ASSERT_EQ(font.GetTextExtent("u", &uw, &th), 0);
    for (int yy = y - 2; yy < y + h + 2; ++yy)
      for (int dx = 1; dx < uw + 2; ++dx)
        differ += std::abs(ink.At(x0[2] + cw + dx, yy) - ink.At(x0[3] + qw + dx, yy)) > 24;
    EXPECT_EQ(differ, 0) << "\"u\" after \"C\" differs from \"u\" after \"Q\"";
    // C and u do not touch: a clear column parts them (a C run into the u's
    // stem reads as Q's tail).
    const auto column = [&](int x) {
      int most = 0;
      for (int yy = y - 2; yy < y + h + 2; ++yy) most = std::max(most, ink.At(x, yy));
      return most;
    };
    int first = -1, last = -1;
    for (int x = x0[2] - 2; x < x0[2] + cw + uw + 4; ++x)
      if (column(x) > 60) last = x, first = first < 0 ? x : first;
    ASSERT_GE(first, 0);
    bool parted = false;
    for (int x = first; x < last && !parted; ++x) parted = column(x) <= 60;
    EXPECT_TRUE(parted) << "\"C\" runs into \"u\"";
    // Nothing of Q's tail below C: C's lowest ink is its own, in "Cu" too.
    const int cLow = LowestInk(ink, x0[0] - 2, x0[0] + cw, y - 2, y + h + 2);
    const int cuLow = LowestInk(ink, x0[2] - 2, x0[2] + cw, y - 2, y + h + 2);
    ASSERT_GE(cLow, 0) << "no C drawn";
    EXPECT_EQ(cuLow, cLow) << "C grew ink below itself before u";
    ++compared;
  }
  EXPECT_EQ(compared, (int)jobs.size());
}
