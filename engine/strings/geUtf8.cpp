/*
 * Converts between UTF-8, 32-bit code points and backslash escapes, and walks UTF-8 text by byte
 * index. Decoding adds up the raw bytes and then subtracts one offset per sequence length.
 * geUtf8ToUcs4 takes that length from the lead byte, while the stepping functions follow the
 * continuation bytes they find, so the two can divide malformed text differently. The writers that
 * take a whole text keep characters and escapes in one piece, and leave a buffer that is filled
 * exactly without a terminator.
 */
#include "engine/strings/geUtf8.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Trailing bytes announced by a lead byte.
inline int TrailingBytes(unsigned char b) {
  // A stray continuation byte counts as a sequence of one, so a walk over bad text still moves
  // forward.
  if (b < 0xC0) return 0;
  if (b < 0xE0) return 1;
  if (b < 0xF0) return 2;
  if (b < 0xF8) return 3;
  if (b < 0xFC) return 4;
  return 5;
}

// Subtracted after accumulating a sequence of n + 1 bytes.
const uint32_t kOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};

inline bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The longest sequence the offset table covers.
const int kMaxSequence = 6;

// Escaped form of one code point into tmp (at least 16 bytes); returns its
// length without the terminator.
int FormatEscape(char* tmp, uint32_t cp) {
  static const char kNamed[] = "abtnvfr";  // 7 to 13
  if (cp >= 7 && cp <= 13) {
    tmp[0] = '\\';
    // The letters follow the codes in order: 10 picks index 3, "n".
    tmp[1] = kNamed[cp - 7];
    tmp[2] = 0;
    return 2;
  }
  if (cp == '\\') return std::snprintf(tmp, 16, "\\\\");
  if (cp < 32 || cp == 127) return std::snprintf(tmp, 16, "\\x%hhX", static_cast<unsigned char>(cp));
  if (cp < 128) return std::snprintf(tmp, 16, "%c", static_cast<char>(cp));
  if (cp <= 0xFFFF) return std::snprintf(tmp, 16, "\\u%.4hX", static_cast<unsigned short>(cp));
  // This is the longest form, ten characters and a terminator, which sets the least size of tmp.
  return std::snprintf(tmp, 16, "\\U%.8X", static_cast<unsigned>(cp));
}

}  // namespace

// A length of -1 means terminated text; otherwise length is a byte count. capacity counts entries
// with the terminator, and the result leaves the terminator out.
int geUtf8ToUcs4(uint32_t* dst, int capacity, const char* text, int length) {
  if (!dst || capacity <= 0) return 0;
  int stored = 0;
  if (text) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (stored < capacity - 1) {
      int n;
      if (length == -1) {
        if (s[i] == 0) break;
        n = TrailingBytes(s[i]);
        // A terminator inside the sequence ends the text: never read past it.
        bool cut = false;
        for (int k = 1; k <= n; ++k) {
          if (s[i + k] == 0) {
            cut = true;
            break;
          }
        }
        if (cut) break;
      } else {
        if (i >= length) break;
        n = TrailingBytes(s[i]);
        // A sequence that would run past length ends the conversion; its first bytes are not
        // stored.
        if (i + n >= length) break;
      }
      uint32_t ch = 0;
      // The marker bits are summed along with the payload and removed by the offset: C3 A9 gives
      // (0xC3 << 6) + 0xA9 = 0x3169, less 0x3080 is 0xE9. Unsigned wrap-around in long sequences
      // cancels in the subtraction.
      for (int k = 0; k <= n; ++k) ch = (ch << 6) + s[i + k];
      dst[stored++] = ch - kOffsets[n];
      i += n + 1;
    }
  }
  dst[stored] = 0;
  return stored;
}

int geUtf8ToNarrow(char* dst, int capacity, const char* text, int length) {
  if (!dst || capacity <= 0) return 0;
  std::vector<uint32_t> tmp(static_cast<size_t>(capacity));
  int n = geUtf8ToUcs4(tmp.data(), capacity, text, length);
  // Running to n inclusive copies the terminator, which fits because n is at most capacity - 1.
  // Code points up to 0xFF keep their value as one byte.
  for (int i = 0; i <= n; ++i) dst[i] = static_cast<char>(tmp[i] & 0xFF);
  return n;
}

// dst needs room for four bytes and gets no terminator. U+20AC becomes E2 82 AC; a value from
// 0x110000 up writes nothing and returns 0, which callers must expect.
int geCodePointToUtf8(char* dst, uint32_t cp) {
  if (cp < 0x80) {
    dst[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    dst[0] = static_cast<char>(0xC0 | (cp >> 6));
    dst[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    dst[0] = static_cast<char>(0xE0 | (cp >> 12));
    dst[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    dst[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  if (cp < 0x110000) {
    dst[0] = static_cast<char>(0xF0 | (cp >> 18));
    dst[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    dst[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    dst[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
  }
  return 0;
}

// Returns the code points consumed, skipped ones included, and not the bytes written. After a stop
// for lack of room the caller can go on from src + result.
int geUcs4ToUtf8(char* dst, int size, const uint32_t* src, int count) {
  if (!dst || size <= 0 || !src) return 0;
  int used = 0;
  int i = 0;
  // With an explicit count a zero is encoded like other values; with -1 it ends the text.
  while (count == -1 ? src[i] != 0 : i < count) {
    char seq[4];
    int len = geCodePointToUtf8(seq, src[i]);
    if (len == 0) {  // beyond the code space: skipped
      ++i;
      continue;
    }
    if (len > size - used) return i;  // does not fit whole: no terminator
    std::memcpy(dst + used, seq, static_cast<size_t>(len));
    used += len;
    ++i;
  }
  if (used < size) dst[used] = 0;
  return i;
}

// Looks at the lead byte alone, so the answer is what it announces, not what follows; the
// terminator gives 1.
int geUtf8SeqLen(const char* text) { return 1 + TrailingBytes(static_cast<unsigned char>(text[0])); }

// Leaves *index on the next character, so repeated calls walk the text until *index rests on the
// terminator.
uint32_t geUtf8NextChar(const char* text, int* index) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  if (s[*index] == 0) return 0;  // stay on the terminator
  uint32_t ch = 0;
  int len = 0;
  do {
    ch = (ch << 6) + s[(*index)++];
    // Counting the bytes really present picks the matching offset below, and a terminator is no
    // continuation byte, so the loop cannot run over it.
    ++len;
  } while (len < kMaxSequence && IsContinuation(s[*index]));
  return ch - kOffsets[len - 1];
}

void geUtf8Inc(const char* text, int* index) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  if (s[*index] == 0) return;
  ++*index;
  // One lead and at most three continuation bytes make a step, the longest form in standard UTF-8.
  for (int k = 0; k < 3 && IsContinuation(s[*index]); ++k) ++*index;
}

void geUtf8Dec(const char* text, int* index) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  if (*index <= 0) return;
  --*index;
  // Walks back over continuation bytes to the lead byte; the test against 0 comes first so that
  // the text is not read before its start.
  for (int k = 0; k < 3 && *index > 0 && IsContinuation(s[*index]); ++k) --*index;
}

// Turns a character number into a byte offset, the reverse of geUtf8CharNum. A number past the end
// gives the offset of the terminator.
int geUtf8Offset(const char* text, int charNum) {
  int offs = 0;
  while (charNum > 0 && text[offs]) {
    geUtf8Inc(text, &offs);
    --charNum;
  }
  return offs;
}

int geUtf8CharNum(const char* text, int offset) {
  int chars = 0;
  int offs = 0;
  // An offset inside a character counts that character: for C3 A9 61, offsets 1 and 2 both give 1.
  while (offs < offset && text[offs]) {
    geUtf8Inc(text, &offs);
    ++chars;
  }
  return chars;
}

int geUtf8StrLen(const char* text) {
  int count = 0;
  int i = 0;
  while (text[i]) {
    geUtf8NextChar(text, &i);
    ++count;
  }
  return count;
}

const char* geUtf8StrChr(const char* text, uint32_t cp, int* charIndex) {
  int chars = 0;
  int i = 0;
  while (text[i]) {
    int start = i;
    if (geUtf8NextChar(text, &i) == cp) {
      if (charIndex) *charIndex = chars;
      return text + start;
    }
    ++chars;
  }
  // Without a match *charIndex holds the number of characters in the text.
  if (charIndex) *charIndex = chars;
  return nullptr;
}

// The bounded counterpart of geUtf8StrChr: size ends the search and a zero byte is an ordinary
// character, so cp 0 can be found. It decodes by itself because geUtf8NextChar stops at zero and
// knows no size.
const char* geUtf8MemChr(const char* bytes, uint32_t cp, int size, int* charIndex) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
  int chars = 0;
  int i = 0;
  while (i < size) {
    int start = i;
    uint32_t ch = 0;
    int len = 0;
    do {
      ch = (ch << 6) + s[i++];
      ++len;
    } while (i < size && len < kMaxSequence && IsContinuation(s[i]));
    if (ch - kOffsets[len - 1] == cp) {
      if (charIndex) *charIndex = chars;
      return bytes + start;
    }
    ++chars;
  }
  if (charIndex) *charIndex = chars;
  return nullptr;
}

bool geIsOctalDigit(char c) { return c >= '0' && c <= '7'; }

bool geIsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

static uint32_t HexValue(char c) {
  // Callers check geIsHexDigit first; other characters would give a meaningless value.
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  return static_cast<uint32_t>(c - 'a' + 10);
}

// text points behind the backslash, and the result is the number of bytes used from there. Callers
// add one for the backslash itself.
int geUtf8ReadEscape(const char* text, uint32_t* cp) {
  if (!text || !text[0]) {
    *cp = 0;
    return 0;
  }
  char c = text[0];
  switch (c) {
    case 'a':
      *cp = 7;
      return 1;
    case 'b':
      *cp = 8;
      return 1;
    case 'f':
      *cp = 12;
      return 1;
    case 'n':
      *cp = 10;
      return 1;
    case 'r':
      *cp = 13;
      return 1;
    case 't':
      *cp = 9;
      return 1;
    case 'v':
      *cp = 11;
      return 1;
    default:
      break;
  }
  // Takes up to three octal digits: "101" gives 65 and returns 3.
  if (geIsOctalDigit(c)) {
    uint32_t v = 0;
    int i = 0;
    while (i < 3 && geIsOctalDigit(text[i])) v = v * 8 + static_cast<uint32_t>(text[i++] - '0');
    *cp = v;
    return i;
  }
  int maxDigits = c == 'x' ? 2 : c == 'u' ? 4 : c == 'U' ? 8 : 0;
  // Without a hexadecimal digit behind it the letter stands for itself, so "xg" gives "x" and uses
  // one byte.
  if (maxDigits > 0 && geIsHexDigit(text[1])) {
    uint32_t v = 0;
    // Starting at 1 steps over the letter and also counts it in the result: "x41" gives 0x41 and
    // returns 3.
    int i = 1;
    while (i <= maxDigits && geIsHexDigit(text[i])) v = (v << 4) | HexValue(text[i++]);
    *cp = v;
    return i;
  }
  // Other ASCII characters, such as the backslash and the quote, stand for themselves.
  if (static_cast<unsigned char>(c) < 0x80) {
    *cp = static_cast<uint32_t>(c);
    return 1;
  }
  // A non-ASCII character stands for itself as a whole, not as its lead byte.
  int i = 0;
  *cp = geUtf8NextChar(text, &i);
  return i;
}

int geUtf8Unescape(char* dst, int size, const char* text) {
  if (!dst || size <= 0) return 0;
  int written = 0;
  const char* s = text ? text : "";
  while (*s && written < size) {
    char seq[kMaxSequence];
    int len;
    // A backslash at the very end has nothing to escape and is copied as a plain byte.
    if (s[0] == '\\' && s[1]) {
      uint32_t cp;
      s += 1 + geUtf8ReadEscape(s + 1, &cp);
      // An escape above 0x10FFFF has length 0 here and so adds nothing to the output.
      len = geCodePointToUtf8(seq, cp);
    } else {
      // Plain bytes are copied as they are, one whole character at a time.
      len = 1;
      seq[0] = s[0];
      while (len < kMaxSequence && IsContinuation(static_cast<unsigned char>(s[len]))) {
        seq[len] = s[len];
        ++len;
      }
      s += len;
    }
    if (len > size - written) break;
    std::memcpy(dst + written, seq, static_cast<size_t>(len));
    written += len;
  }
  if (written < size) dst[written] = 0;
  return written;
}

int geUtf8EscapeChar(char* dst, int size, uint32_t cp) {
  if (!dst || size <= 0) return 0;
  char tmp[16];
  int len = FormatEscape(tmp, cp);
  // Unlike geUtf8Escape, this needs room for the terminator as well; otherwise dst becomes empty
  // and the result is 0.
  if (len >= size) {
    dst[0] = 0;
    return 0;
  }
  std::memcpy(dst, tmp, static_cast<size_t>(len) + 1);
  return len;
}

int geUtf8Escape(char* dst, int size, const char* text, bool escapeQuotes) {
  if (!dst || size <= 0) return 0;
  int written = 0;
  int i = 0;
  const char* s = text ? text : "";
  while (s[i]) {
    char tmp[16];
    int len;
    // Quotes are handled here because FormatEscape would write them plain. Only len bytes of tmp
    // are copied, so it needs no terminator.
    if (escapeQuotes && s[i] == '"') {
      tmp[0] = '\\';
      tmp[1] = '"';
      len = 2;
      ++i;
    } else {
      len = FormatEscape(tmp, geUtf8NextChar(s, &i));
    }
    // An escape is not split: U+00E9 needs six characters, so with five left the output ends
    // before it.
    if (len > size - written) break;
    std::memcpy(dst + written, tmp, static_cast<size_t>(len));
    written += len;
  }
  if (written < size) dst[written] = 0;
  return written;
}

bool geLocaleIsUtf8(const char* locale) {
  if (!locale) return false;
  auto isEnd = [](char c) { return c == 0 || c == '@' || c == '+' || c == ','; };
  // Looks for the encoding behind the first dot and stops at a modifier: "en_US.UTF-8@euro" yields
  // "UTF-8". The comparison is exact, so just the two spellings below count.
  for (const char* p = locale; !isEnd(*p); ++p) {
    if (*p != '.') continue;
    const char* enc = p + 1;
    const char* e = enc;
    while (!isEnd(*e)) ++e;
    size_t n = static_cast<size_t>(e - enc);
    return (n == 5 && std::strncmp(enc, "UTF-8", 5) == 0) || (n == 4 && std::strncmp(enc, "utf8", 4) == 0);
  }
  return false;
}

int geUtf8VPrintf(const char* format, va_list args) {
  char small[512];
  std::vector<char> large;
  char* text = small;
  va_list copy;
  // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy.
  va_copy(copy, args);
  int len = std::vsnprintf(small, sizeof small, format, args);
  if (len < 0) {
    va_end(copy);
    return 0;
  }
  // len excludes the terminator: 511 characters still fit in small, while 512 need the second
  // pass.
  if (len >= static_cast<int>(sizeof small)) {
    large.resize(static_cast<size_t>(len) + 1);
    std::vsnprintf(large.data(), large.size(), format, copy);
    text = large.data();
  }
  va_end(copy);

  // A code point takes at least one byte, so len + 1 entries hold the text and its terminator.
  std::vector<uint32_t> cps(static_cast<size_t>(len) + 1);
  int n = geUtf8ToUcs4(cps.data(), len + 1, text, len);
  // Standard output takes UTF-8 here: each code point goes out re-encoded.
  for (int i = 0; i < n; ++i) {
    char seq[4];
    int k = geCodePointToUtf8(seq, cps[static_cast<size_t>(i)]);
    std::fwrite(seq, 1, static_cast<size_t>(k), stdout);
  }
  // Counts code points rather than bytes, including those too large to be written.
  return n;
}

int geUtf8Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = geUtf8VPrintf(format, args);
  va_end(args);
  return n;
}
