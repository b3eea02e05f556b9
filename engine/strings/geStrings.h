#pragma once
// Bounded copies, appends and formatted writes into fixed-size character
// buffers, plus a few small text and colour helpers.
//
// Every size is the buffer's size in characters, terminator included. A copy
// or append that does not fit is cut at the buffer's end, always terminated,
// and reported in the message log, so an undersized buffer shows up in the
// log instead of corrupting memory.
#include <cstdarg>
#include <cstdint>

// Bounded copies and appends: 0 on success, -1 when the text was cut.
int GE_strcpy_s(char* dst, int size, const char* src);
int GE_strncpy_s(char* dst, int size, const char* src, int n);
int GE_strcat_s(char* dst, int size, const char* src);
int GE_strncat_s(char* dst, int size, const char* src, int n);

// The same, returning the destination. GE_strncpy/GE_strncat with n of 0 leave
// the destination untouched.
char* GE_strcpy(char* dst, int size, const char* src);
char* GE_strncpy(char* dst, int size, const char* src, int n);
char* GE_strcat(char* dst, int size, const char* src);
char* GE_strncat(char* dst, int size, const char* src, int n);

// printf into a buffer. Returns the text's length when it fits; otherwise the
// buffer holds the empty text and the result is -1 (nothing is logged).
int GE_snprintf(char* buf, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int GE_vsnprintf(char* buf, int size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

// Copies src without carriage returns; at most room - 1 characters stored.
void geStripCarriageReturns(const char* src, char* dst, int room);

// Copies one line at *cursor into dst and moves the cursor behind it (behind
// "\r\n", "\r" or "\n"). The cursor becomes null at the end of the text.
char* geReadLine(const char** cursor, char* dst, int size);
char* geReadLine(char** cursor, char* dst, int size);

// Copies at most count characters of src without blanks; the result never
// exceeds count - 1 characters.
char* geStripBlanks(const char* src, char* dst, int count);

// Two upper-case hexadecimal digits per byte; dst holds 2 * count + 1.
char* geHexDump(const void* bytes, int count, char* dst);

// UTF-8 (terminator included) to UTF-16. A null text gives a constant empty
// wide text. A text that does not fit is cut at a whole character and
// terminated.
const char16_t* geUtf8ToWide(const char* text, char16_t* dst, int size);

// Value of a hexadecimal number (optional "0x"), reading at most count
// characters of the text, prefix included; 0 for empty or non-hex text.
uint32_t geParseHex(const char* text, int count);

// 0xAARRGGBB colours to and from 4:4:4 and 5:6:5; alpha dropped / zero.
uint16_t geColorTo444(uint32_t color);
uint16_t geColorTo565(uint32_t color);
uint32_t geColorFrom444(uint16_t color);
uint32_t geColorFrom565(uint16_t color);
