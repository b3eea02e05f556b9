/*
 * Bakes TrueType fonts into the engine's .fnt format and loads them back through geFont to check
 * names, metrics and glyph pixels. The path is the same throughout: a spec goes to Bake, the bytes
 * go through a temporary file, and the loaded font is inspected. Later tests compare the standard
 * set with the names the programs ask for. The source fonts must be installed under kFonts, or the
 * bakes fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/tools/fontbake/FontBaker.h"
#include "engine/display/geFont.h"
#include "engine/files/geFile.h"
#include "engine/image/gePNG.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kFonts = "/usr/share/fonts/truetype";

// Goes through a real file because geFont loads from a geFile. Every call reuses f.fnt, and the
// geFile is gone on return, so callers rely on the font keeping its own header and bitmap.
bool LoadBaked(geFont& font, const std::vector<uint8_t>& bytes, const rhtest::TempDir& dir) {
  const std::string path = dir.file("f.fnt");
  rhtest::WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
  geFile file;
  if (!file.Open(path.c_str(), geFile::kRead, 3)) return false;
  return font.Load(&file, 1.0f, 1.0f) == 0;
}

// Saves the font's glyph strip as a picture for a person to look at.
void SaveStrip(const geFont& font, const std::string& name) {
  // All glyphs lie side by side in one strip, as tall as the font.
  const int w = font.m_header->bitmapWidth, h = font.m_header->height;
  std::vector<uint8_t> px((size_t)w * h * 4);
  for (size_t i = 0; i < (size_t)w * h; ++i) {
    // The bitmap holds ink, 255 being full, so it is inverted to give black glyphs on white.
    const uint8_t v = (uint8_t)(255 - font.m_bitmap[i]);
    px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = v;
    px[i * 4 + 3] = 255;
  }
  const std::filesystem::path dir = std::filesystem::path(rhtest::BinaryDir()) / "test-output";
  std::filesystem::create_directories(dir);
  geSavePNG((dir / (name + ".png")).string().c_str(), px.data(), w, h);
}

}  // namespace

TEST(FontBake, BakedFontLoadsWithItsNameAndReadableGlyphs) {
  rhtest::TempDir dir;
  std::string error;
  const std::vector<uint8_t> bytes =
      fontbake::Bake({"Verdana11K0_AA", kFonts + "/dejavu/DejaVuSans.ttf", 11, true, 261}, &error);
  ASSERT_FALSE(bytes.empty()) << error;
  geFont font;
  ASSERT_TRUE(LoadBaked(font, bytes, dir));
  EXPECT_STREQ(font.GetName(), "Verdana11K0_AA");
  // Codes 32 to 255, which makes 224. Glyphs are indexed from the first code, hence the "- 32"
  // below: 'W' is 87 - 32 = 55.
  EXPECT_EQ(font.GetGlyphCount(), 224);
  EXPECT_EQ(font.m_header->firstCode, 32);
  EXPECT_GE(font.GetHeight(), 14);
  EXPECT_LE(font.GetHeight(), 22);
  EXPECT_EQ(font.m_spacing, 0);
  EXPECT_LT(font.GlyphWidth('i' - 32), font.GlyphWidth('W' - 32));
  EXPECT_GT(font.GlyphWidth(0xE9 - 32), 0);  // é
  // The capital A has ink, both faint (anti-aliased) and full.
  const int x = font.m_header->glyphs['A' - 32][0], w = font.GlyphWidth('A' - 32);
  int full = 0, partial = 0;
  for (int row = 0; row < font.GetHeight(); ++row)
    for (int c = x; c < x + w; ++c) {
      const uint8_t v = font.m_bitmap[(size_t)row * font.m_header->bitmapWidth + c];
      full += v == 255;
      partial += v > 0 && v < 255;
    }
  EXPECT_GT(full, 5);
  EXPECT_GT(partial, 0);
  EXPECT_GT(font.GetTextWidth("Hello world"), 60);
  SaveStrip(font, "Verdana11K0_AA");
}

TEST(FontBake, MonochromeAndVideoLayouts) {
  rhtest::TempDir dir;
  std::string error;
  geFont mono;
  ASSERT_TRUE(LoadBaked(
      mono, fontbake::Bake({"Small Fonts6", kFonts + "/dejavu/DejaVuSans.ttf", 6, false, 261}, &error), dir));
  // Without anti-aliasing a pixel is either empty or full, with no greys between.
  for (size_t i = 0; i < (size_t)mono.m_header->bitmapWidth * mono.GetHeight(); ++i)
    ASSERT_TRUE(mono.m_bitmap[i] == 0 || mono.m_bitmap[i] == 255);
  SaveStrip(mono, "SmallFonts6");

  // The video player's layout has no spacing field: readers add height / 12.
  geFont video;
  ASSERT_TRUE(LoadBaked(
      video,
      fontbake::Bake({"Arial12", kFonts + "/liberation/LiberationSans-Regular.ttf", 12, true, 257}, &error),
      dir));
  EXPECT_EQ(video.m_header->version, 257u);
  // Whole-number division, never below 1: a height of 24 gives 2, while 11 / 12 gives 0 and is
  // raised to 1.
  EXPECT_EQ(video.m_spacing, std::max(video.GetHeight() / 12, 1));
  EXPECT_GT(video.GlyphWidth('M' - 32), 0);
}

TEST(FontBake, StandardSetCoversTheGamesFontNames) {
  std::vector<std::string> paths;
  for (const fontbake::Job& j : fontbake::StandardFonts(kFonts)) {
    paths.push_back(j.path);
    // The file name must be the font's name: "art/ui/res.ark/Tahoma8.fnt" is compared from
    // "Tahoma8.fnt" on.
    EXPECT_EQ(j.path.substr(j.path.rfind('/') + 1), j.spec.name + ".fnt");
    EXPECT_TRUE(std::filesystem::exists(j.spec.fontFile)) << j.spec.fontFile;
  }
  // Every name the game and the video player ask for.
  std::vector<std::string> wanted = {"Verdana12K0",  "Iskoola Pota16K0_AA", "Iskoola Pota28K0_AAB",
                                     "Small Fonts6", "Small Fonts7",        "Tahoma8"};
  for (int size : {7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 26, 28, 32, 36, 42, 48})
    wanted.push_back("Verdana" + std::to_string(size) + "K0_AA");
  for (int size : {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 36})
    wanted.push_back("Times New Roman" + std::to_string(size) + "K0_AA");
  // Checked one way: each wanted name must be in the set, but the set may hold more.
  for (const std::string& name : wanted)
    EXPECT_NE(std::find(paths.begin(), paths.end(), "art/ui/res.ark/" + name + ".fnt"), paths.end()) << name;
  for (const char* want : {"rh.ark/Arial11.fnt", "rh.ark/Arial12.fnt"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), want), paths.end()) << want;

  std::string error;
  // A font file that cannot be read gives an empty result and an error text, which is what callers
  // test for.
  EXPECT_TRUE(fontbake::Bake({"x", "/no/such.ttf", 11, true, 261}, &error).empty());
  EXPECT_FALSE(error.empty());
}

// The display's cache compares the name inside the file with the name asked
// for, so each baked file must carry exactly its own name.
TEST(FontBake, EveryStandardFontCarriesItsOwnName) {
  rhtest::TempDir dir;
  for (const fontbake::Job& j : fontbake::StandardFonts(kFonts)) {
    std::string error;
    const std::vector<uint8_t> bytes = fontbake::Bake(j.spec, &error);
    ASSERT_FALSE(bytes.empty()) << j.spec.name << ": " << error;
    geFont font;
    ASSERT_TRUE(LoadBaked(font, bytes, dir)) << j.spec.name;
    EXPECT_STREQ(font.GetName(), j.spec.name.c_str());
    // The layout asked for in the spec comes back as the version in the file's header.
    EXPECT_EQ(font.m_header->version, (uint32_t)j.spec.layout) << j.spec.name;
    EXPECT_GT(font.GetTextWidth("Frame"), 0) << j.spec.name;
  }
}
