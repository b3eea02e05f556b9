#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/display/geTextRecord.h"
#include "tests/engine/MediaTestSupport.h"

namespace {

// A font of 95 glyphs, each `glyph` pixels wide, that records what it is asked to draw.
class RecordingFont : public geFont {
 public:
  explicit RecordingFont(int height = 9, int glyph = 6, int spacing = 1) {
    m_header = new geFontHeader();
    m_header->glyphCount = 95;
    m_header->firstCode = 32;
    m_header->height = (uint16_t)height;
    for (int i = 0; i < 95; ++i) m_header->glyphs[i][1] = (uint16_t)glyph;
    m_spacing = spacing;
    m_spaceWidth = height / 3;
  }
  struct Call {
    int x, y;
    uint32_t colour;
    std::string text;
    bool clipped;
  };
  int DrawText(int x, int y, uint32_t colour, uint32_t, const char* text, int, const gfxRect* clip, int,
               int) override {
    calls.push_back({x, y, colour, text, clip != nullptr});
    return 0;
  }
  int DrawTextWide(int x, int y, uint32_t colour, uint32_t, const uint32_t* text, int, const gfxRect* clip,
                   int, int) override {
    std::string s;
    for (const uint32_t* p = text; *p; ++p) s += (char)*p;
    calls.push_back({x, y, colour, s, clip != nullptr});
    return 0;
  }
  std::vector<Call> calls;
};

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() {
    display.m_width = display.m_viewWidth = 640;
    display.m_height = display.m_viewHeight = 480;
    display.m_viewRect = {0, 0, 640, 480};
  }
  int Rich(const char* text, const geRect& clip, bool wrap = false, bool centre = false,
           const int* tabs = nullptr, int tabCount = 0, uint32_t colour = 0xFFFFFFFF) {
    return display.DrawRichText(&font, 10, 20, text, -1, colour, 0, 0, &clip, centre, 0, 0, 0, true, false,
                                wrap, tabs, tabCount, 0);
  }
  geDisplay display;
  RecordingFont font;
  rhtest::LogCapture log;
};

}  // namespace

TEST_F(TextLayoutTest, MeasureTwoLinesEitherWayRound) {
  // Each glyph costs 6 + 1; a space 3 + 1.
  for (const char* text : {"abc\nabcde", "abcde\nabc"}) {
    int w = 0, h = 0;
    display.MeasureText(&font, text, &w, &h, false);
    EXPECT_EQ(w, 35) << text;
    EXPECT_EQ(h, 18) << text;
  }
  // Codes are not measured; a hidden span is not either.
  int w = 0, h = 0;
  display.MeasureText(&font,
                      "a\x02"
                      "FF00FF00b\x04hidden\x04\tc",
                      &w, &h, false);
  EXPECT_EQ(w, 21);
  EXPECT_EQ(display.CountVisibleChars("a\x02"
                                      "FF00FF00b\x04hidden\x04 c"),
            4);
  // Wrapping: the character that passes the width stays on the ending line.
  w = 15;
  display.MeasureText(&font, "abcd", &w, &h, true);
  EXPECT_EQ(h, 18);
  EXPECT_EQ(w, 21);
}

TEST_F(TextLayoutTest, FractionRects) {
  geRect r{0, 240, 640, 480};
  display.ScreenToNormalizedRect(&r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0x8000);
  EXPECT_EQ(r.right, 0x10000);
  EXPECT_EQ(r.bottom, 0x10000);
  geRect s{};
  const geRect f{0x4000, 0x8000, 0xC000, 0x10000};
  display.NormalizedToScreenRect(&s, &f, false);
  EXPECT_EQ(s.left, 160);
  EXPECT_EQ(s.right, 480);
  EXPECT_EQ(s.top, 240);
  EXPECT_EQ(s.bottom, 480);
  const geRect g{1, 1, 0x10000, 0x10000};
  display.NormalizedToScreenRect(&s, &g, true);
  EXPECT_EQ(s.left, 0);  // (640 + 0x8000) >> 16
  EXPECT_EQ(s.right, 640);
  int w = 0, h = 0;
  display.MeasureTextNormalized(&font, "abcde", &w, &h);
  EXPECT_EQ(w, 65536 * 35 / 640);
  EXPECT_EQ(h, 65536 * 9 / 480);
}

TEST_F(TextLayoutTest, TruncateWithOneOrTwoDots) {
  char out[256];
  EXPECT_STREQ(display.TruncateText(&font, out, "abcdefgh", 0, 100, false), "abcdefgh");
  // "abcd.." costs 6 x 7 = 42.
  EXPECT_STREQ(display.TruncateText(&font, out, "abcdefgh", 0, 42, false), "abcd..");
  EXPECT_STREQ(display.TruncateText(&font, out, "abcdefgh", 0, 42, true), "abcde.");
  EXPECT_STREQ(display.TruncateText(&font, out, "abcdefgh", 0, 2, false), "..");
}

TEST_F(TextLayoutTest, TransparentColourDrawsOpaqueTextAndShadow) {
  geTextRecord rec;
  rec.font = &font;
  rec.x = 5;
  rec.y = 7;
  rec.text = "Hi";
  rec.length = -1;
  rec.colour = 0x00123456;
  rec.shadowColour = 0x00000000;
  rec.shadow = true;
  const int offsets[2] = {50, 100};
  rec.shadowOffsets = offsets;
  display.DrawText(&rec);
  ASSERT_EQ(font.calls.size(), 2u);
  EXPECT_EQ(font.calls[0].x, 5 + 4);  // trunc(9 x 50 / 100)
  EXPECT_EQ(font.calls[0].y, 7 + 9);
  EXPECT_GE(font.calls[0].colour >> 24, 0xCFu);
  EXPECT_EQ(font.calls[1].colour, 0xFF123456u);
  EXPECT_EQ(font.calls[1].x, 5);

  font.calls.clear();
  rec.length = 0;
  display.DrawText(&rec);
  rec.length = -1;
  rec.skip = true;
  display.DrawText(&rec);
  EXPECT_TRUE(font.calls.empty());
}

TEST_F(TextLayoutTest, ColourCodesSplitSegments) {
  const geRect clip{0, 0, 640, 480};
  Rich(
      "A\x02"
      "FF00FF00"
      "BC\x03"
      "D",
      clip);
  ASSERT_EQ(font.calls.size(), 3u);
  EXPECT_EQ(font.calls[0].text, "A");
  EXPECT_EQ(font.calls[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(font.calls[1].text, "BC");
  EXPECT_EQ(font.calls[1].colour, 0xFF00FF00u);
  EXPECT_EQ(font.calls[1].x, 10 + 6);  // glyph widths only, no spacing, inside a line
  EXPECT_EQ(font.calls[2].text, "D");
  EXPECT_EQ(font.calls[2].colour, 0xFFFFFFFFu);
  EXPECT_EQ(font.calls[2].x, 10 + 18);

  // A reset right after a colour change keeps the new colour.
  font.calls.clear();
  Rich(
      "\x02"
      "FF112233\x03"
      "X",
      clip);
  ASSERT_EQ(font.calls.size(), 1u);
  EXPECT_EQ(font.calls[0].colour, 0xFF112233u);

  // Digits that run past the end end the text.
  font.calls.clear();
  Rich(
      "ab\x02"
      "FF11",
      clip);
  ASSERT_EQ(font.calls.size(), 1u);
  EXPECT_EQ(font.calls[0].text, "ab");
}

TEST_F(TextLayoutTest, TabsJumpToStopsOrBecomeSpaces) {
  const geRect clip{0, 0, 640, 480};
  const int stops[2] = {50, 60};
  Rich("ab\tc\td", clip, false, false, stops, 2);
  ASSERT_EQ(font.calls.size(), 3u);
  EXPECT_EQ(font.calls[1].text, "c");
  EXPECT_EQ(font.calls[1].x, 10 + 50);
  EXPECT_EQ(font.calls[2].x, 10 + 60);

  // Past the stop already: a space instead, and the stop is kept for the next tab.
  font.calls.clear();
  Rich("abcdefghij\tk\tl", clip, false, false, stops, 1);
  ASSERT_EQ(font.calls.size(), 1u);
  EXPECT_EQ(font.calls[0].text, "abcdefghij k l");

  // A tab inside a hidden span neither jumps nor leaves a space; nor does a
  // length past the text's end read beyond it.
  font.calls.clear();
  Rich(
      "ab\x04\tx\x04"
      "c",
      clip, false, false, stops, 2);
  ASSERT_EQ(font.calls.size(), 1u);
  EXPECT_EQ(font.calls[0].text, "abc");
  font.calls.clear();
  const char shortText[] = "ab";
  display.DrawRichText(&font, 10, 20, shortText, 500, 0xFFFFFFFF, 0, 0, &clip, false, 0, 0, 0, true, false,
                       false, nullptr, 0, 0);
  ASSERT_EQ(font.calls.size(), 1u);
  EXPECT_EQ(font.calls[0].text, "ab");
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndCentresEachLineAsAWhole) {
  const geRect clip{0, 0, 40, 480};
  Rich("abc def ghi", clip, true);
  ASSERT_EQ(font.calls.size(), 3u);
  EXPECT_EQ(font.calls[0].text, "abc ");
  EXPECT_EQ(font.calls[1].text, "def ");
  EXPECT_EQ(font.calls[1].y, 20 + 9 + 1);  // line advance: height + spacing
  EXPECT_EQ(font.calls[2].text, "ghi");

  font.calls.clear();
  const geRect wide{0, 0, 100, 480};
  Rich(
      "ab\x02"
      "FF00FF00"
      "cd",
      wide, false, true);
  ASSERT_EQ(font.calls.size(), 2u);
  // The line is centred by its whole width; the colour runs follow each other.
  EXPECT_EQ(font.calls[0].x, 10 + (100 - 24) / 2);
  EXPECT_EQ(font.calls[1].x, 10 + 12 + (100 - 24) / 2);
}

// A wrapped text without codes (a message box's body) breaks at its line
// feeds as it is measured; unwrapped, a line feed is skipped.
TEST_F(TextLayoutTest, AWrappedTextWithoutCodesBreaksAtItsLineFeeds) {
  const geRect clip{0, 0, 300, 480};
  for (bool wrap : {true, false}) {
    font.calls.clear();
    display.DrawRichText(&font, 10, 20, "Player 2 Loses\n8 Miscall", -1, 0xFFFFFFFF, 0, 0, &clip, false, 0, 0,
                         0, false, false, wrap, nullptr, 0, 0);
    if (wrap) {
      ASSERT_EQ(font.calls.size(), 2u);
      EXPECT_EQ(font.calls[0].text, "Player 2 Loses");
      EXPECT_EQ(font.calls[1].text, "8 Miscall");
      EXPECT_EQ(font.calls[1].y, 20 + 9 + 1);
    } else {
      ASSERT_EQ(font.calls.size(), 1u);
      EXPECT_EQ(font.calls[0].text, "Player 2 Loses8 Miscall");
    }
  }
  int w = 300, h = 0;
  display.MeasureText(&font, "Player 2 Loses\n8 Miscall", &w, &h, true);
  EXPECT_EQ(h, 2 * 9);
}

TEST_F(TextLayoutTest, LinesOutsideTheClipAreSkippedOrEndTheDrawing) {
  const geRect clip{0, 40, 640, 60};
  Rich("one\ntwo\nthree\nfour\nfive", clip);
  // y 20 and 30 lie above the top (skipped); 40 and 50 are drawn; then 60 + 9 reaches the bottom.
  ASSERT_EQ(font.calls.size(), 2u);
  EXPECT_EQ(font.calls[0].text, "three");
  EXPECT_EQ(font.calls[0].y, 40);
  EXPECT_EQ(font.calls[1].text, "four");

  // A skipped line that runs past the bottom logs itself and ends the drawing.
  font.calls.clear();
  const geRect thin{0, 40, 640, 25};
  Rich("one\ntwo", thin);
  EXPECT_TRUE(font.calls.empty());
  EXPECT_TRUE(log.Contains("clip one"));
}
