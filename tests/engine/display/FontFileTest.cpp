#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/display/geFont.h"
#include "engine/files/geFile.h"
#include "tests/engine/MediaTestSupport.h"

using mediatest::Bytes;

namespace {

// A font of the current layout: glyph entry i has width widths[i] (x packed left to right).
Bytes Font261(const char* name, int height, int spacing, const std::vector<int>& widths, int count = -1) {
  Bytes f;
  int total = 0;
  for (int w : widths) total += w;
  f.u32(261)
      .str(name, 128)
      .u16(count < 0 ? (unsigned)widths.size() : (unsigned)count)
      .u16(32)
      .u16(height)
      .u16(total)
      .u16(0x1234)
      .u16((unsigned)(int16_t)spacing);
  int x = 0;
  for (size_t i = 0; i < 1008; ++i) {
    const int w = i < widths.size() ? widths[i] : 0;
    f.u16(x).u16(w);
    x += w;
  }
  f.zeros(2016 * 2 + 4);
  for (int i = 0; i < total * height; ++i) f.u8(i & 0xFF);
  return f;
}

// Version 257: the 256-entry glyph table starts at 142, there is no spacing field.
Bytes Font257(int height, int width) {
  Bytes f;
  f.u32(257).str("old", 128).u16(1).u16(32).u16(height).u16(width).u16(0);
  f.u16(0).u16(width);
  f.zeros(1172 - f.size());
  f.zeros((size_t)width * height);
  return f;
}

class FontFileTest : public ::testing::Test {
 protected:
  int Load(geFont& font, const Bytes& b) {
    const std::string path = log.Dir().file("f.fnt");
    rhtest::WriteWholeFile(path, std::string(b.b.begin(), b.b.end()));
    geFile file;
    EXPECT_TRUE(file.Open(path.c_str(), geFile::kRead, 3));
    return font.Load(&file, 1.0f, 1.0f);
  }
  rhtest::LogCapture log;
};

}  // namespace

TEST_F(FontFileTest, CurrentLayoutLoadsWhole) {
  geFont f;
  ASSERT_EQ(Load(f, Font261("Verdana11K0_AA", 12, 1, {4, 6, 8})), 0);
  EXPECT_STREQ(f.GetName(), "Verdana11K0_AA");
  EXPECT_EQ(f.GetHeight(), 12);
  EXPECT_EQ(f.m_spacing, 1);
  EXPECT_EQ(f.m_spaceWidth, 4);
  EXPECT_EQ(f.m_header->reserved, 0x1234);
  EXPECT_EQ(f.m_bitmap[17], 17);
  // "!" is entry 1 (6 wide), a space is the space width; spacing after each character.
  EXPECT_EQ(f.GetTextWidth("! !"), 6 + 4 + 6 + 3);
  // Codes below 32 read entries 224 to 255 (zero here), still with spacing.
  EXPECT_EQ(f.GetTextWidth("\x01"), 1);
}

TEST_F(FontFileTest, OlderLayoutsGetTheirSpacing) {
  geFont a, b;
  ASSERT_EQ(Load(a, Font257(10, 5)), 0);
  EXPECT_EQ(a.m_spacing, 1);
  EXPECT_EQ(a.GlyphWidth(0), 5);
  ASSERT_EQ(Load(b, Font257(24, 5)), 0);
  EXPECT_EQ(b.m_spacing, 2);
  EXPECT_EQ(b.m_header->version, 257u);

  // The oldest layout has no version word: the name starts at 0 and spacing is 0.
  Bytes old;
  old.str("Ancient", 128).u16(1).u16(32).u16(9).u16(3).u16(0).u16(0).u16(3);
  old.zeros(652 - old.size()).zeros(27);
  geFont c;
  ASSERT_EQ(Load(c, old), 0);
  EXPECT_STREQ(c.GetName(), "Ancient");
  EXPECT_EQ(c.m_spacing, 0);
  EXPECT_EQ(c.m_header->version, 256u);
  EXPECT_EQ(c.GlyphWidth(0), 3);
}

TEST_F(FontFileTest, DamagedFilesLeaveTheFontEmpty) {
  const Bytes good = Font261("f", 8, 0, {3, 3});
  Bytes huge = good;
  for (int at : {136, 137, 138, 139}) huge.b[(size_t)at] = 0xFF;
  struct Case {
    const char* what;
    Bytes file;
  };
  std::vector<Case> cases = {
      {"two bytes", Bytes().u16(261)},
      {"header cut", Bytes().raw(good.data(), 4000)},
      {"bitmap cut", Bytes().raw(good.data(), good.size() - 1)},
      {"old header cut", Bytes().u32(258).zeros(300)},
      {"bitmap of 65535 x 65535 announced", huge},
      {"no bitmap columns, 65535 rows", Font261("f", 65535, 0, {0, 0})},
      {"no bitmap rows", Font261("f", 0, 0, {3, 3})},
      {"glyphs 2000 rows tall", Font261("f", 2000, 0, {1})},
  };
  for (const Case& c : cases) {
    geFont f;
    EXPECT_EQ(Load(f, c.file), -1) << c.what;
    EXPECT_FALSE(f.IsLoaded()) << c.what;
  }
  EXPECT_TRUE(log.Contains("damaged font file"));
  EXPECT_TRUE(log.Contains(": empty bitmap"));
  EXPECT_TRUE(log.Contains(": implausible glyph height"));
  geFont none;
  EXPECT_EQ(none.Load(nullptr, 1, 1), -1);
}

TEST_F(FontFileTest, GlyphCountIsCappedAtItsTable) {
  // 257 layout holds 256 entries; a count of 5000 must not lead past them.
  Bytes f = Font257(10, 5);
  f.b[132] = 0x88;
  f.b[133] = 0x13;
  geFont font;
  ASSERT_EQ(Load(font, f), 0);
  EXPECT_EQ(font.GetGlyphCount(), 256);
  // A glyph said to run past the bitmap's rows is narrowed to fit.
  Bytes g = Font261("g", 4, 0, {2, 2});
  g.b[144 + 4 + 2] = 50;
  geFont font2;
  ASSERT_EQ(Load(font2, g), 0);
  EXPECT_EQ(font2.GlyphWidth(1), 2);
}

TEST_F(FontFileTest, FitTextCutsWithTwoDots) {
  // Every printable glyph 5 wide, dots included; spacing 1: each character costs 6.
  geFont f;
  ASSERT_EQ(Load(f, Font261("f", 9, 1, std::vector<int>(95, 5))), 0);
  char out[64];
  EXPECT_STREQ(f.FitText(out, "abc", sizeof out, 18), "abc");
  EXPECT_STREQ(f.FitText(out, "abcdefgh", sizeof out, 30), "abc..");
  EXPECT_LE(f.GetTextWidth(out), 30);
  EXPECT_STREQ(f.FitText(out, "abcdefgh", sizeof out, 3), "..");
  // A small output buffer bounds the first cut (out size - 3).
  char tiny[6];
  EXPECT_STREQ(f.FitText(tiny, "abcdefgh", sizeof tiny, 1000), "abcde");
  EXPECT_STREQ(f.FitText(tiny, "abcdefgh", sizeof tiny, 20), "a..");
}
