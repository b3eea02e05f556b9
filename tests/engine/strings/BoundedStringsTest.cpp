/*
 * Checks string copying and appending with a size limit, formatted writes, text parsing helpers
 * and colour packing. The copy and append functions with the _s suffix return 0 or -1, while their
 * plain forms return the destination. When text doesn't fit, they keep the part that does,
 * terminate it and log the sizes. The tests therefore look at three things together: result,
 * buffer and log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Captures what the string functions log, as file records without prefix.
class BoundedStringsTest : public ::testing::Test {
 protected:
  // Returns what was logged since the previous call, so each check sees only the messages of the
  // calls just before it.
  std::string Logged() { return m_log.Logged(); }
  rhtest::LogCapture m_log;
};

TEST_F(BoundedStringsTest, CopyFitsOrIsCutAndLogged) {
  char b[8];
  EXPECT_EQ(GE_strcpy_s(b, 8, "1234567"), 0);
  EXPECT_STREQ(b, "1234567");
  EXPECT_EQ(Logged(), "");
  // Size 8 leaves room for seven characters and the terminator, so eight characters are one too
  // many.
  EXPECT_EQ(GE_strcpy_s(b, 8, "12345678"), -1);
  EXPECT_STREQ(b, "1234567");
  EXPECT_EQ(Logged(), "GE_strcpy_s - Whut Whoa - invalid size, size = 8, src = 12345678, slen = 8\n\n");
  EXPECT_EQ(GE_strcpy(b, 4, "abcdef"), b);
  EXPECT_STREQ(b, "abc");
  EXPECT_EQ(Logged(), "GE_strcpy_s - Whut Whoa - invalid size, size = 4, src = abcdef, slen = 6\n\n");
}

TEST_F(BoundedStringsTest, CountedCopy) {
  char b[8];
  EXPECT_EQ(GE_strncpy_s(b, 8, "abc", 50), 0);  // n beyond the source: the whole source
  EXPECT_STREQ(b, "abc");
  EXPECT_EQ(GE_strncpy_s(b, 8, "abcdefghij", 4), 0);
  EXPECT_STREQ(b, "abcd");
  EXPECT_EQ(Logged(), "");
  EXPECT_EQ(GE_strncpy_s(b, 8, "abcdefghij", 9), -1);
  EXPECT_STREQ(b, "abcdefg");
  // slen is the source's full length, not n.
  EXPECT_EQ(Logged(), "GE_strncpy_s - Whut Whoa - invalid size, size = 8, src = abcdefghij, slen = 10\n\n");

  char never[4];
  std::memcpy(never, "\x7f\x7f\x7f\x7f", 4);  // stands for a buffer never initialised
  // A count of 0 leaves the buffer untouched, without even a terminator, so the caller can't read
  // it as a string afterwards.
  EXPECT_EQ(GE_strncpy(never, 4, "xyz", 0), never);
  EXPECT_EQ(std::memcmp(never, "\x7f\x7f\x7f\x7f", 4), 0);
}

TEST_F(BoundedStringsTest, AppendFitsOrIsCutAndLogged) {
  char b[6] = "abc";
  EXPECT_EQ(GE_strcat_s(b, 6, "de"), 0);
  EXPECT_STREQ(b, "abcde");
  std::strcpy(b, "abc");
  // Three characters and the terminator leave room for two more of the six bytes, so "de" is kept
  // and "f" lost.
  EXPECT_EQ(GE_strcat_s(b, 6, "def"), -1);
  EXPECT_STREQ(b, "abcde");
  EXPECT_EQ(Logged(),
            "GE_strcat_s - Whut Whoa - invalid size, size = 6, src = def, slen = 3, dst = abc, dlen = 3\n\n");

  std::strcpy(b, "ab");
  EXPECT_EQ(GE_strncat_s(b, 6, "cdefgh", 2), 0);
  EXPECT_STREQ(b, "abcd");
  // "abcd" leaves room for one character, so three requested ones are cut to "w". The log shows
  // the destination as it was before the append.
  EXPECT_EQ(GE_strncat_s(b, 6, "wxyz", 3), -1);
  EXPECT_STREQ(b, "abcdw");
  EXPECT_EQ(Logged(),
            "GE_strncat_s - Whut Whoa - invalid size, size = 6, src = wxyz, slen = 4, dst = abcd, dlen = 4\n\n");
  std::strcpy(b, "ab");
  EXPECT_STREQ(GE_strncat(b, 6, "zz", 0), "ab");
  EXPECT_STREQ(GE_strcat(b, 6, "c"), "abc");
}

TEST_F(BoundedStringsTest, DegenerateArgumentsNeverWritePastTheBuffer) {
  char b[4] = {'x', 'y', 'z', 'w'};  // no terminator inside the size
  EXPECT_EQ(GE_strcat_s(b, 4, "q"), -1);
  // The search for the end stops at the given size, which makes the length 4. Nothing can be
  // appended, and the last character gives way to a terminator.
  EXPECT_EQ(std::string(b, 4), std::string("xyz\0", 4));
  EXPECT_NE(Logged().find("dst = xyzw, dlen = 4"), std::string::npos);
  char one[1] = {'x'};
  EXPECT_EQ(GE_strcpy_s(one, 1, "a"), -1);
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(GE_strcpy_s(one, 0, "a"), -1);
  EXPECT_EQ(GE_strcpy_s(nullptr, 4, "a"), -1);
  // A null source counts as an empty string and succeeds, while a null destination or a size of 0
  // fails.
  EXPECT_EQ(GE_strcpy_s(b, 4, nullptr), 0);
  EXPECT_STREQ(b, "");
}

TEST_F(BoundedStringsTest, FormattedWrites) {
  char b[6];
  EXPECT_EQ(GE_snprintf(b, 6, "%d", 12345), 5);
  EXPECT_STREQ(b, "12345");
  // Six digits need seven bytes. Unlike the copies, a formatted write that doesn't fit leaves an
  // empty string, not a shortened one.
  EXPECT_EQ(GE_snprintf(b, 6, "%d", 123456), -1);
  EXPECT_STREQ(b, "");
  EXPECT_EQ(Logged(), "");  // formatted writes log nothing
}

TEST(TextHelpers, ReadLine) {
  char line[16];
  const char* cur = "a\r\nb\nc";
  std::string got;
  while (cur) got += std::string(geReadLine(&cur, line, sizeof line)) + "|";
  EXPECT_EQ(got, "a|b|c|");

  const char text[] = "xy\r";
  cur = text;
  // A line break at the very end doesn't produce an extra empty line: the cursor becomes null at
  // once.
  EXPECT_STREQ(geReadLine(&cur, line, sizeof line), "xy");
  EXPECT_EQ(cur, nullptr);

  // A lone carriage return ends the line without eating the next one's first character.
  cur = "ab\rcd";
  EXPECT_STREQ(geReadLine(&cur, line, sizeof line), "ab");
  EXPECT_STREQ(geReadLine(&cur, line, sizeof line), "cd");
  EXPECT_EQ(cur, nullptr);

  // A line longer than the buffer comes in pieces.
  char small[3];
  cur = "abcde\nf";
  got.clear();
  while (cur) got += std::string(geReadLine(&cur, small, sizeof small)) + "|";
  // Two characters fit at a time. The line break after "e" is consumed with that piece, so no
  // empty piece follows.
  EXPECT_EQ(got, "ab|cd|e|f|");
}

TEST(TextHelpers, StripAndHex) {
  char out[260];
  EXPECT_STREQ(geStripBlanks("a b c", out, 260), "abc");
  EXPECT_STREQ(geStripBlanks("a b c", out, 3), "ab");
  geStripCarriageReturns("a\r\nb\r\r\nc", out, 260);
  EXPECT_STREQ(out, "a\nb\nc");
  // Removed characters don't use up room: the three kept ones and the terminator fill the four
  // bytes exactly.
  geStripCarriageReturns("a\rbcdef", out, 4);
  EXPECT_STREQ(out, "abc");

  const unsigned char bytes[] = {0x00, 0x9f, 0xA0, 0xff};
  // The function takes no buffer size, so the caller must provide two characters per byte and a
  // terminator, 9 for these four bytes.
  EXPECT_STREQ(geHexDump(bytes, 4, out), "009FA0FF");
  EXPECT_STREQ(geHexDump(bytes, 0, out), "");

  // The count limits the characters read, prefix included: "0x12345" with 4 yields only 0x12.
  // Parsing stops at the first character that isn't a hex digit, and with nine digits the first is
  // shifted out.
  struct {
    const char* text;
    int count;
    uint32_t value;
  } cases[] = {
      {"0x1f", 8, 31},      {"1F", 8, 31},          {"abcdefGG", 8, 0xABCDEF}, {"", 8, 0},
      {"G1", 8, 0},         {"ff00ff80", 8, 0xff00ff80}, {"123456789", 9, 0x23456789},
      {"0x12345", 4, 0x12}, {"12345", 2, 0x12},
  };
  for (const auto& c : cases) EXPECT_EQ(geParseHex(c.text, c.count), c.value) << c.text;
  EXPECT_EQ(geParseHex(nullptr, 8), 0u);
}

TEST(TextHelpers, Utf8ToWide) {
  char16_t w[8];
  EXPECT_EQ(std::u16string(geUtf8ToWide("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB1", w, 8)), u"a\u00e9\u20ac\U0001F3B1");
  EXPECT_EQ(geUtf8ToWide(nullptr, w, 8)[0], 0);
  // Malformed bytes become U+FFFD; a text too long is cut at a whole character.
  EXPECT_EQ(std::u16string(geUtf8ToWide("\xFFx\xC3", w, 8)), u"\ufffdx\ufffd");
  char16_t small[3];
  // The last character needs two units, which with "a" and the terminator makes four. Only three
  // fit, so the pair is dropped whole instead of being split.
  EXPECT_EQ(std::u16string(geUtf8ToWide("a\xF0\x9F\x8E\xB1", small, 3)), u"a");
}

TEST(ColorPacking, PackAndUnpack) {
  EXPECT_EQ(geColorTo565(0xFFFFFFFFu), 0xFFFF);
  // Unpacking shifts the bits back and leaves the low ones zero, so full white returns as F8, FC,
  // F8 and not FF. Alpha is lost in packing.
  EXPECT_EQ(geColorFrom565(0xFFFF), 0x00F8FCF8u);
  EXPECT_EQ(geColorTo444(0xFFFFFFFFu), 0x0FFF);
  EXPECT_EQ(geColorFrom444(0x0FFF), 0x00F0F0F0u);
  EXPECT_EQ(geColorTo565(0x80FF0000u), 0xF800);
  EXPECT_EQ(geColorTo565(0x0000FF00u), 0x07E0);
  EXPECT_EQ(geColorTo565(0x000000FFu), 0x001F);
  // Each channel keeps its upper four bits, so 12, 34, 56 become 1, 3, 5 and come back as 10, 30,
  // 50.
  EXPECT_EQ(geColorTo444(0x00123456u), 0x0135);
  EXPECT_EQ(geColorFrom444(0x0135), 0x00103050u);
  EXPECT_EQ(geColorFrom565(0x8410), 0x00808080u);
}

}  // namespace
