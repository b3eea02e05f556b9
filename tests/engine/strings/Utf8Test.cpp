/*
 * Feeds fixed byte strings to the UTF-8 helpers and compares the buffers, indexes and return
 * values that come back. Sizes and offsets are in bytes for UTF-8 text and in elements for code
 * point arrays, while a return value may count either characters or bytes, so the expected numbers
 * show which. No test shares state with another. Buffers are often prefilled or sized to the exact
 * byte, because what a call leaves untouched matters as much as what it writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/strings/geUtf8.h"

namespace {

TEST(Utf8Test, DecodesWithinLengthAndCapacity)
{
    uint32_t cp[8];
    // A length of -1 reads up to the terminating zero. The result counts characters, so the two
    // bytes give 1.
    EXPECT_EQ(geUtf8ToUcs4(cp, 8, "\xC3\xA9", -1), 1);
    EXPECT_EQ(cp[0], 0xE9u);
    EXPECT_EQ(cp[1], 0u);

    // The 99 proves that the terminator is written even when nothing could be decoded.
    cp[0] = 99;
    EXPECT_EQ(geUtf8ToUcs4(cp, 8, "\xC3\xA9", 1), 0);  // sequence would run past the length
    EXPECT_EQ(cp[0], 0u);

    // The capacity includes the terminator: two elements hold 'a' and a zero, one element holds
    // just the zero.
    EXPECT_EQ(geUtf8ToUcs4(cp, 2, "abc", -1), 1);
    EXPECT_EQ(cp[0], static_cast<uint32_t>('a'));
    EXPECT_EQ(cp[1], 0u);
    EXPECT_EQ(geUtf8ToUcs4(cp, 1, "abc", -1), 0);
    EXPECT_EQ(cp[0], 0u);

    // One, two, three and four byte forms, and an embedded zero within a length.
    EXPECT_EQ(geUtf8ToUcs4(cp, 8, "A\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\xA3", -1), 4);
    EXPECT_EQ(cp[0], 0x41u);
    EXPECT_EQ(cp[1], 0x20ACu);
    EXPECT_EQ(cp[2], 0x1F600u);
    EXPECT_EQ(cp[3], 0xA3u);
    // With an explicit length a zero is an ordinary character, so all three are decoded.
    EXPECT_EQ(geUtf8ToUcs4(cp, 8, "a\0b", 3), 3);
    EXPECT_EQ(cp[1], 0u);
    EXPECT_EQ(cp[2], static_cast<uint32_t>('b'));

    char narrow[8];
    EXPECT_EQ(geUtf8ToNarrow(narrow, 8, "caf\xC3\xA9", -1), 4);
    EXPECT_STREQ(narrow, "caf\xE9");
}

TEST(Utf8Test, MalformedInputStaysInBounds)
{
    // Heap copies of exact size, so the sanitizer sees any read past the end.
    const std::vector<std::string> inputs = {
        std::string("\xF0\x9F", 2), std::string("\xFF\xFF\xFF", 3), std::string("\xC3", 1),
        std::string("\x80\x80\x80\x80\x80\x80\x80\x80", 8), std::string("a\xFC", 2),
    };
    for (const std::string& in : inputs) {
        // z ends in a zero for the calls that look for one; raw has none, so its length is the
        // only limit.
        std::vector<char> z(in.begin(), in.end());
        z.push_back(0);
        std::vector<char> raw(in.begin(), in.end());
        uint32_t cp[16];
        geUtf8ToUcs4(cp, 16, z.data(), -1);
        geUtf8ToUcs4(cp, 16, raw.data(), static_cast<int>(raw.size()));
        // A cut sequence such as F0 9F must not carry the index over the terminator, or this loop
        // would read on past the buffer.
        int i = 0;
        while (z[static_cast<size_t>(i)]) geUtf8NextChar(z.data(), &i);
        EXPECT_LE(i, static_cast<int>(in.size()));
        geUtf8StrLen(z.data());
        int idx;
        // No input encodes 0x1234, so a match cannot end these searches early.
        geUtf8MemChr(raw.data(), 0x1234, static_cast<int>(raw.size()), &idx);
        geUtf8StrChr(z.data(), 0x1234, &idx);
        // No input has 100 characters, so the walk has to stop at the terminator.
        geUtf8Offset(z.data(), 100);
        char out[64];
        geUtf8Escape(out, sizeof out, z.data(), true);
        geUtf8Unescape(out, sizeof out, z.data());
    }
    // A lone trailing backslash, and escapes cut at the text's end.
    for (const char* text : {"abc\\", "\\x", "\\u12", "\\U"}) {
        std::string s = text;
        std::vector<char> z(s.begin(), s.end());
        z.push_back(0);
        char out[16];
        geUtf8Unescape(out, sizeof out, z.data());
    }
    char out[8];
    // The lone backslash is kept as a plain character, hence 3 bytes.
    EXPECT_EQ(geUtf8Unescape(out, sizeof out, "ab\\"), 3);
    EXPECT_STREQ(out, "ab\\");
}

TEST(Utf8Test, EncodesWholeSequencesOnly)
{
    const uint32_t euro[] = {0x20AC, 0};
    char buf[8];
    // The fill shows exactly which bytes each call wrote. The result counts code points taken, not
    // bytes: the euro sign fills 3 bytes and gives 1.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(geUcs4ToUtf8(buf, 3, euro, 1), 1);
    EXPECT_EQ(std::string(buf, 4), "\xE2\x82\xACx");  // full, no terminator

    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(geUcs4ToUtf8(buf, 4, euro, 1), 1);
    EXPECT_EQ(std::string(buf, 4), std::string("\xE2\x82\xAC\0", 4));

    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(geUcs4ToUtf8(buf, 2, euro, 1), 0);
    EXPECT_EQ(std::string(buf, 2), "xx");  // nothing at all

    // The skipped 0x110000 still counts as taken, which makes 4. The output is 1 + 2 + 4 = 7
    // bytes, and the terminator fills the eighth.
    const uint32_t mixed[] = {'a', 0x110000, 0xE9, 0x1F600, 0};
    EXPECT_EQ(geUcs4ToUtf8(buf, 8, mixed, -1), 4);  // the value beyond the code space is skipped
    EXPECT_STREQ(buf, "a\xC3\xA9\xF0\x9F\x98\x80");

    // The values sit on both sides of each change in sequence length; 0 means the value has no
    // encoding.
    struct {
        uint32_t cp;
        int len;
    } cases[] = {{0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4}, {0x110000, 0}};
    for (auto c : cases) {
        char seq[4];
        EXPECT_EQ(geCodePointToUtf8(seq, c.cp), c.len) << std::hex << c.cp;
        // seq gets no terminator, so decoding it back needs the explicit length.
        if (c.len) {
            uint32_t back[2];
            EXPECT_EQ(geUtf8ToUcs4(back, 2, seq, c.len), 1);
            EXPECT_EQ(back[0], c.cp);
            EXPECT_EQ(geUtf8SeqLen(seq), c.len);
        }
    }
}

TEST(Utf8Test, StepsAndSearchesByCharacter)
{
    // The literal is split before "b" because a hex escape takes every hex digit that follows, and
    // b is one.
    const char* s = "a\xC3\xA9\xE2\x82\xAC" "b";  // a é € b: offsets 0 1 3 6
    int i = 0;
    EXPECT_EQ(geUtf8NextChar(s, &i), static_cast<uint32_t>('a'));
    EXPECT_EQ(geUtf8NextChar(s, &i), 0xE9u);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(geUtf8NextChar(s, &i), 0x20ACu);
    EXPECT_EQ(geUtf8NextChar(s, &i), static_cast<uint32_t>('b'));
    EXPECT_EQ(geUtf8NextChar(s, &i), 0u);
    EXPECT_EQ(i, 7);  // stays on the terminator

    i = 0;
    geUtf8Inc(s, &i);
    geUtf8Inc(s, &i);
    EXPECT_EQ(i, 3);
    geUtf8Dec(s, &i);
    EXPECT_EQ(i, 1);
    // The first step goes from 1 to 0, the second must stay at 0.
    geUtf8Dec(s, &i);
    geUtf8Dec(s, &i);
    EXPECT_EQ(i, 0);
    i = 7;
    geUtf8Inc(s, &i);
    EXPECT_EQ(i, 7);

    // Character 2 starts after 1 + 2 bytes. Asking for more characters than there are gives the
    // terminator's offset, 7.
    EXPECT_EQ(geUtf8Offset(s, 2), 3);
    EXPECT_EQ(geUtf8Offset(s, 10), 7);
    EXPECT_EQ(geUtf8CharNum(s, 3), 2);
    // Offset 4 lies inside the euro sign that began at 3, and a character already begun is
    // counted.
    EXPECT_EQ(geUtf8CharNum(s, 4), 3);
    EXPECT_EQ(geUtf8StrLen(s), 4);

    int idx = -1;
    EXPECT_EQ(geUtf8StrChr(s, 0x20AC, &idx), s + 3);
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(geUtf8StrChr(s, 'z', &idx), nullptr);
    // After a miss idx holds the number of characters searched.
    EXPECT_EQ(idx, 4);
    const char bytes[] = {'x', 0, '\xC3', '\xA9'};
    // The zero does not end this search, and idx counts it as a character. With length 3 below,
    // the last sequence is cut and cannot match.
    EXPECT_EQ(geUtf8MemChr(bytes, 0xE9, 4, &idx), bytes + 2);
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(geUtf8MemChr(bytes, 0xE9, 3, &idx), nullptr);
}

TEST(Utf8Test, EscapesAndUnescapes)
{
    struct {
        uint32_t cp;
        const char* text;
    } cases[] = {
        {7, "\\a"}, {8, "\\b"}, {9, "\\t"}, {10, "\\n"}, {11, "\\v"}, {12, "\\f"}, {13, "\\r"},
        {'\\', "\\\\"}, {0, "\\x0"}, {0x1F, "\\x1F"}, {0x7F, "\\x7F"}, {'A', "A"}, {'"', "\""},
        {0xE9, "\\u00E9"}, {0xFFFF, "\\uFFFF"}, {0x1F600, "\\U0001F600"},
    };
    for (auto c : cases) {
        char buf[16];
        EXPECT_EQ(geUtf8EscapeChar(buf, sizeof buf, c.cp), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buf, c.text);
    }
    char small[4];
    EXPECT_EQ(geUtf8EscapeChar(small, 4, 0xE9), 0);  // does not fit whole
    EXPECT_STREQ(small, "");

    char buf[32];
    // The last argument turns on escaping of double quotes. The count is 1 + 2 + 6 + 2 = 11 bytes.
    EXPECT_EQ(geUtf8Escape(buf, sizeof buf, "a\"\xC3\xA9\n", true), 11);
    EXPECT_STREQ(buf, "a\\\"\\u00E9\\n");
    EXPECT_EQ(geUtf8Escape(buf, sizeof buf, "a\"", false), 2);
    EXPECT_STREQ(buf, "a\"");
    // Only whole escapes are written; the count is what was written.
    EXPECT_EQ(geUtf8Escape(buf, 5, "ab\xC3\xA9", false), 2);
    EXPECT_STREQ(buf, "ab");
    // Text that fills the buffer exactly is kept whole and gets no terminator.
    EXPECT_EQ(geUtf8Escape(buf, 2, "ab", false), 2);
    EXPECT_EQ(std::string(buf, 2), "ab");

    // Each text starts just after the backslash, and read is the number of bytes used. Octal takes
    // at most three digits, so "1234" leaves the 4; \x takes at most two. An x without a hex
    // digit, like an unknown letter, stands for itself.
    struct {
        const char* text;
        uint32_t cp;
        int read;
    } esc[] = {
        {"n", 10, 1}, {"101x", 65, 3}, {"7", 7, 1}, {"1234", 0123, 3}, {"x41z", 0x41, 3}, {"x414", 0x41, 3},
        {"xg", 'x', 1}, {"u20ACx", 0x20AC, 5}, {"U0001F600", 0x1F600, 9}, {"q", 'q', 1}, {"\xC3\xA9", 0xE9, 2},
    };
    for (auto e : esc) {
        uint32_t cp = 0;
        EXPECT_EQ(geUtf8ReadEscape(e.text, &cp), e.read) << e.text;
        EXPECT_EQ(cp, e.cp) << e.text;
    }

    // Bytes written: 3 + 2 for the word, then space, A and tab, then 2 more for the unescaped
    // character, 10 in all.
    EXPECT_EQ(geUtf8Unescape(buf, sizeof buf, "caf\\u00e9 \\x41\\t\xC3\xA9"), 10);
    EXPECT_STREQ(buf, "caf\xC3\xA9 A\t\xC3\xA9");
    // Stops before a character that does not fit, without splitting it.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(geUtf8Unescape(buf, 3, "ab\xC3\xA9"), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(geUtf8Unescape(buf, 2, "ab"), 2);
    EXPECT_EQ(std::string(buf, 2), "ab");

    // Escape then unescape gives the text back.
    const char* original = "tab\there \"quoted\" \xE2\x82\xAC \xF0\x9F\x98\x80 \\ end\x01";
    char escaped[128], back[128];
    geUtf8Escape(escaped, sizeof escaped, original, true);
    geUtf8Unescape(back, sizeof back, escaped);
    EXPECT_STREQ(back, original);
}

TEST(Utf8Test, RecognisesUtf8Locales)
{
    // Just the exact spellings UTF-8 and utf8 after the dot match, and @ or + may follow them. An
    // @ or a comma before the dot rules the name out.
    struct {
        const char* name;
        bool utf8;
    } cases[] = {
        {"en_GB.UTF-8", true}, {"de_DE.utf8", true}, {"fr_FR.UTF-8@euro", true}, {"C.UTF-8+x", true},
        {"en_US.utf-8", false}, {"en_US.UTF8", false}, {"en_US.ISO-8859-1", false}, {"C", false},
        {"sr@latin.UTF-8", false}, {"a,b.UTF-8", false}, {"", false}, {nullptr, false},
    };
    for (auto c : cases) EXPECT_EQ(geLocaleIsUtf8(c.name), c.utf8) << (c.name ? c.name : "(null)");
}

TEST(Utf8Test, PrintsFormattedTextOfAnyLength)
{
    testing::internal::CaptureStdout();
    int n = geUtf8Printf("%s-%d \xE2\x82\xAC", "x", 42);
    std::string longText(600, 'L');
    int m = geUtf8Printf("%s", longText.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    // The result counts characters: the text is 8 bytes long, but the euro sign counts once.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(m, 600);
    EXPECT_EQ(out, "x-42 \xE2\x82\xAC" + longText);
}

}  // namespace
