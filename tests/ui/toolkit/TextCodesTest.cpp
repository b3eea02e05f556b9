// UTF-8 through the display's measuring, cutting and drawing, and the removal
// of inline codes from outside text.
#include <cstring>

#include "engine/display/geTextRecord.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiStripCodes.h"

using namespace uitest;

TEST_F(UiFixture, MeasuredWidthIsTheDrawnWidthForUtf8AndEightBitText) {
  auto* rf = static_cast<RecordingFont*>(font);
  struct Case {
    const char* text;
    std::vector<uint32_t> codes;  // what the font is asked to draw
  } cases[] = {
      {"Break", {'B', 'r', 'e', 'a', 'k'}},
      {"Caf\xC3\xA9 \xE2\x82\xAC"
       "5",
       {'C', 'a', 'f', 0xE9, ' ', 0x80, '5'}},                       // e acute, euro sign
      {"\xE2\x80\x9CPro\xE2\x80\x9D", {0x93, 'P', 'r', 'o', 0x94}},  // quotes at 128 to 159
      {"\xE4\xB8\xAD\xF0\x9F\x8E\xB1!", {'?', '?', '!'}},            // no Western form
      {"Caf\xE9 \x80", {'C', 'a', 'f', 0xE9, ' ', 0x80}},            // not UTF-8: 8-bit
      {"\xC3(\xE2\x82", {0xC3, '(', 0xE2, 0x82}},                    // broken sequences
  };
  const geRect clip{0, 0, 1024, 768};
  for (const Case& c : cases) {
    for (bool rich : {false, true}) {
      rf->calls.clear();
      geTextRecord rec;
      rec.font = font;
      rec.text = c.text;
      rec.length = -1;
      rec.clip = &clip;
      rec.honourCodes = rich;
      display.DrawText(&rec);
      ASSERT_EQ(rf->calls.size(), 1u) << c.text;
      EXPECT_EQ(rf->calls[0].codes, c.codes) << c.text << (rich ? " rich" : " plain");
    }
    int w = 0, h = 0;
    display.MeasureText(font, c.text, &w, &h, false);
    EXPECT_EQ(w, rf->Advance(c.codes)) << c.text;
    EXPECT_EQ(display.CountVisibleChars(c.text), (int)c.codes.size()) << c.text;
  }
}

TEST_F(UiFixture, TruncationCutsWholeCharacters) {
  const char* text = "\xC3\x89l\xC3\xA9onore \xC3\x89tienne-Dubois";  // accented capitals and letters
  int full = 0, h = 0;
  display.MeasureText(font, text, &full, &h, false);
  char out[256];
  for (int width = full - 1; width > 10; width -= 7) {
    display.TruncateText(font, out, text, 0, width, false);
    int w = 0;
    display.MeasureText(font, out, &w, &h, false);
    EXPECT_LE(w, width) << out;
    const std::string s(out);
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.substr(s.size() - 2), "..");
    // What is left is the text's own beginning, cut where a character starts.
    const std::string kept = s.substr(0, s.size() - 2);
    EXPECT_EQ(std::string(text).compare(0, kept.size(), kept), 0);
    EXPECT_TRUE(kept.empty() || ((unsigned char)text[kept.size()] & 0xC0) != 0x80) << kept;
  }
}

TEST(StripInlineCodes, OutsideTextLosesColourResetAndHiddenCodes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Plain name", "Plain name"},
      {"\x02"
       "FFFF0000Red\x03 Rover",
       "Red Rover"},
      {"a\x04hidden\x04z", "ahiddenz"},
      {"cut\x02"
       "12",
       "cut"},  // digits running out with the text
      {"\x02"
       "12xyz",
       "xyz"},                         // a short colour code takes only its digits
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},  // UTF-8 kept as it is
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(uiStripInlineCodes(out, sizeof out, c.in), (int)std::strlen(c.out)) << c.in;
    EXPECT_STREQ(out, c.out);
  }
  char small[4];
  EXPECT_EQ(uiStripInlineCodes(small, sizeof small,
                               "\x03"
                               "abcdef"),
            3);
  EXPECT_STREQ(small, "abc");
}

TEST_F(UiFixture, ACentredLineWithColourRunsIsCentredAsAWhole) {
  auto* rf = static_cast<RecordingFont*>(font);
  const geRect clip{100, 0, 500, 200};
  geTextRecord rec;
  rec.font = font;
  rec.x = 100;
  rec.text =
      "Buttons shown \x02"
      "FFFFC040greyed\x03 are off\nsecond line";
  rec.length = -1;
  rec.clip = &clip;
  rec.honourCodes = true;
  rec.centre = true;
  display.DrawText(&rec);
  ASSERT_EQ(rf->calls.size(), 4u);
  const int a = rf->Advance(rf->calls[0].codes), b = rf->Advance(rf->calls[1].codes);
  const int c = rf->Advance(rf->calls[2].codes), d = rf->Advance(rf->calls[3].codes);
  EXPECT_EQ(rf->calls[0].x, 100 + (400 - (a + b + c)) / 2);
  EXPECT_EQ(rf->calls[1].x, rf->calls[0].x + a);  // the runs follow each other
  EXPECT_EQ(rf->calls[2].x, rf->calls[1].x + b);
  EXPECT_EQ(rf->calls[1].colour, 0xFFFFC040u);
  EXPECT_EQ(rf->calls[3].x, 100 + (400 - d) / 2);
}
