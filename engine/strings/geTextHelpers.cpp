/*
 * Splits and filters text, dumps and parses hexadecimal, converts UTF-8 to UTF-16 and packs
 * colours. The text functions write into the caller's buffer and end the result there, with limits
 * that count differently: some bound the characters stored, others the characters read from the
 * source. geParseHex works on its own upper-case copy, so the source text stays unchanged.
 */
#include <cctype>
#include <cstring>

#include "engine/strings/geStrings.h"

void geStripCarriageReturns(const char* src, char* dst, int room) {
  if (!dst || room < 1) return;
  int out = 0;
  if (src) {
    for (; *src && out < room - 1; ++src) {
      if (*src != '\r') dst[out++] = *src;
    }
  }
  dst[out] = 0;
}

// A line longer than the buffer is handed out in pieces: "abcdef" with size 4 gives "abc", then
// "def" on the next call, because the cursor stays at the first character not stored.
char* geReadLine(const char** cursor, char* dst, int size) {
  if (!dst || size < 1) return dst;
  dst[0] = 0;
  if (!cursor || !*cursor) return dst;
  const char* p = *cursor;
  int out = 0;
  while (*p && *p != '\n' && *p != '\r' && out < size - 1) dst[out++] = *p++;
  if (*p == '\r') {
    // "\r\n" is one line end; a lone "\r" ends a line too, without eating the next character.
    ++p;
    if (*p == '\n') ++p;
  } else if (*p == '\n') {
    ++p;
  }
  // A line end that closes the text gives no extra empty line: "a\n" returns "a" and a null
  // cursor.
  dst[out] = 0;
  *cursor = *p ? p : nullptr;
  return dst;
}

char* geReadLine(char** cursor, char* dst, int size) {
  // The cast selects the const overload; a plain nullptr would be ambiguous between the two.
  if (!cursor) return geReadLine(static_cast<const char**>(nullptr), dst, size);
  // A char** does not convert to const char**, so a local cursor goes in and its new position is
  // written back.
  const char* c = *cursor;
  char* result = geReadLine(&c, dst, size);
  *cursor = const_cast<char*>(c);
  return result;
}

char* geStripBlanks(const char* src, char* dst, int count) {
  if (!dst || count < 1) return dst;
  int out = 0;
  if (src) {
    // count limits the characters read, blanks included: "a bcd" with count 4 reads "a bc" and
    // stores "abc".
    for (int read = 0; read < count && src[read]; ++read) {
      if (src[read] != ' ') dst[out++] = src[read];
    }
  }
  // out never exceeds count; the terminator at count - 1 bounds the result.
  if (out < count) dst[out] = 0;
  dst[count - 1] = 0;
  return dst;
}

char* geHexDump(const void* bytes, int count, char* dst) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (!dst) return dst;
  if (count <= 0 || !bytes) {
    dst[0] = 0;
    return dst;
  }
  // The caller must supply 2 * count + 1 characters; no size is passed to check this.
  std::memset(dst, 0, static_cast<size_t>(2 * count + 1));
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < count; ++i) {
    dst[2 * i] = kDigits[b[i] >> 4];
    dst[2 * i + 1] = kDigits[b[i] & 0x0F];
  }
  dst[2 * count] = 0;
  return dst;
}

namespace {

// Decodes one UTF-8 sequence at s; returns its length (at least 1) and the
// code point, U+FFFD for a malformed or overlong sequence.
int DecodeUtf8(const unsigned char* s, char32_t* cp) {
  const unsigned char c = s[0];
  int len;
  char32_t v;
  if (c < 0x80) {
    *cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2;
    v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    v = c & 0x07;
  } else {
    *cp = 0xFFFD;
    return 1;
  }
  for (int i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) {  // also stops at the terminator
      *cp = 0xFFFD;
      // The byte that broke the sequence is not consumed, so it is decoded afresh: E2 41 gives
      // U+FFFD and then "A".
      return i;
    }
    v = (v << 6) | (s[i] & 0x3F);
  }
  // Smallest code point for each length, indexed by len. C0 80 decodes to 0, below 0x80, and
  // becomes U+FFFD, so an overlong form cannot smuggle a zero into the result. Surrogates are
  // refused because UTF-16 reserves them for pairs.
  static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
  *cp = v;
  return len;
}

}  // namespace

const char16_t* geUtf8ToWide(const char* text, char16_t* dst, int size) {
  static const char16_t kEmpty[1] = {0};
  if (!text) return kEmpty;
  if (!dst || size < 1) return kEmpty;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  int out = 0;
  while (*s) {
    char32_t cp;
    s += DecodeUtf8(s, &cp);
    const int units = cp >= 0x10000 ? 2 : 1;
    if (out + units > size - 1) break;  // cut at a whole character
    if (units == 2) {
      // Beyond the first 0x10000 code points a pair is needed: U+1F600 leaves 0xF600, whose top
      // bits 0x3D and low bits 0x200 give D83D DE00.
      cp -= 0x10000;
      dst[out++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      dst[out++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      dst[out++] = static_cast<char16_t>(cp);
    }
  }
  dst[out] = 0;
  return dst;
}

uint32_t geParseHex(const char* text, int count) {
  if (!text) return 0;
  char buf[64];
  GE_strcpy(buf, sizeof buf, text);
  // The cast matters because toupper is undefined for negative values other than EOF.
  for (char* p = buf; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  int i = 0;
  // The prefix uses up part of count: "0x1F3" with count 4 gives 0x1F.
  if (buf[0] == '0' && buf[1] == 'X') i = 2;
  uint32_t value = 0;
  for (; buf[i] && i < count; ++i) {
    const char c = buf[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      break;
    // Beyond eight digits the leading ones are shifted out: "123456789" gives 0x23456789.
    value = (value << 4) | digit;
  }
  return value;
}

uint16_t geColorTo444(uint32_t c) {
  // Keeps the top four bits of red, green and blue: 0x00FF8040 becomes 0xF84.
  return static_cast<uint16_t>((((c >> 20) & 0xF) << 8) | (((c >> 12) & 0xF) << 4) | ((c >> 4) & 0xF));
}

uint16_t geColorTo565(uint32_t c) {
  return static_cast<uint16_t>((((c >> 19) & 0x1F) << 11) | (((c >> 10) & 0x3F) << 5) | ((c >> 3) & 0x1F));
}

uint32_t geColorFrom444(uint16_t c) {
  return ((static_cast<uint32_t>(c >> 8) & 0xF) << 20) | ((static_cast<uint32_t>(c >> 4) & 0xF) << 12) |
         ((static_cast<uint32_t>(c) & 0xF) << 4);
}

uint32_t geColorFrom565(uint16_t c) {
  // The low bits lost in packing stay zero, so white 0xFFFF comes back as 0x00F8FCF8.
  return ((static_cast<uint32_t>(c >> 11) & 0x1F) << 19) | ((static_cast<uint32_t>(c >> 5) & 0x3F) << 10) |
         ((static_cast<uint32_t>(c) & 0x1F) << 3);
}
