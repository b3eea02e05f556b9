#pragma once
// A small UTF-8 toolkit for 8-bit strings: decoding into 32-bit code points,
// encoding, stepping by character, searching and backslash escapes.
//
// Sizes count bytes for UTF-8 buffers and elements for code-point buffers.
// Nothing here validates UTF-8: continuation bytes are taken as they come and
// overlong forms decode to their arithmetic value. Malformed input never makes
// a routine read or write outside the buffers it was given.
#include <cstdarg>
#include <cstdint>

// Decodes text (zero-terminated when length is -1, else length bytes) into
// code points. Stops at the end, before a sequence that would run past the
// given length, or when capacity - 1 code points are stored; always stores a
// terminating 0 (capacity below 2: just the 0, nothing for capacity 0).
// Returns the number of code points stored.
int geUtf8ToUcs4(uint32_t* dst, int capacity, const char* text, int length);

// Decodes like geUtf8ToUcs4 and stores the low byte of every code point and
// of the terminator. Returns the number of code points.
int geUtf8ToNarrow(char* dst, int capacity, const char* text, int length);

// Encodes count code points (up to a 0 code point when count is -1). Values
// of 0x110000 and above are skipped. Stops before a sequence that does not fit
// whole and then writes no terminator; otherwise terminates when room is left.
// Returns the number of code points consumed.
int geUcs4ToUtf8(char* dst, int size, const uint32_t* src, int count);

// Writes the 1 to 4 bytes of one code point (no terminator); returns their
// number, 0 for values above 0x10FFFF.
int geCodePointToUtf8(char* dst, uint32_t cp);

// 1 + the number of trailing bytes announced by the text's first byte.
int geUtf8SeqLen(const char* text);

// Decodes the code point at *index and moves *index past it.
uint32_t geUtf8NextChar(const char* text, int* index);

// Moves *index one character forwards (stays at the terminator) or backwards
// (stays at 0).
void geUtf8Inc(const char* text, int* index);
void geUtf8Dec(const char* text, int* index);

// Byte offset of character number charNum (stops at the terminator).
int geUtf8Offset(const char* text, int charNum);
// Number of characters that begin before byte offset.
int geUtf8CharNum(const char* text, int offset);
// Number of code points before the terminator.
int geUtf8StrLen(const char* text);

// First occurrence of a code point: its position and, in *charIndex, its
// character index; none when absent (*charIndex then holds the text's length
// in characters).
const char* geUtf8StrChr(const char* text, uint32_t cp, int* charIndex);
// The same within size bytes (zero bytes do not end the search).
const char* geUtf8MemChr(const char* bytes, uint32_t cp, int size, int* charIndex);

bool geIsOctalDigit(char c);
bool geIsHexDigit(char c);

// Reads one escape from the text behind a backslash: a b f n r t v, up to
// three octal digits, x/u/U with up to 2/4/8 hexadecimal digits; any other
// character stands for itself. Returns the number of bytes read (0 at the
// terminator, which then stands for nothing).
int geUtf8ReadEscape(const char* text, uint32_t* cp);

// Copies text, replacing each backslash escape by the UTF-8 form of its code
// point. Stops before a character that does not fit; terminates when room is
// left. Returns the bytes written.
int geUtf8Unescape(char* dst, int size, const char* text);

// Writes one code point in escaped form ("\\n", "\\x1F", "\\u00E9",
// "\\U0001F600", or the character itself). An escape that does not fit with
// its terminator is not written at all. Returns the characters written.
int geUtf8EscapeChar(char* dst, int size, uint32_t cp);

// Escapes every character of text (and, with escapeQuotes, each '"' as
// "\\\""). Only whole escapes are written; stops when the next one does not
// fit; terminates when room is left. Returns the characters written.
int geUtf8Escape(char* dst, int size, const char* text, bool escapeQuotes);

// True when the encoding part of a locale name ("en_GB.UTF-8@euro") is exactly
// "UTF-8" or "utf8".
bool geLocaleIsUtf8(const char* locale);

// Formats, decodes to code points and prints them on standard output.
// Returns the number of code points printed.
int geUtf8Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int geUtf8VPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
