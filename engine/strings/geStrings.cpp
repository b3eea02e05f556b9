/*
 * Copies, appends and formats text into buffers of a given size. The copy and append functions
 * share two workers, Copy and Append, which cut and log what does not fit; the pointer-returning
 * forms call the _s forms and drop their result, so a caller that must know about a cut needs the
 * _s forms. Formatting works differently: a text that is too long is discarded whole.
 */
#include "engine/strings/geStrings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/log/geMessageLogger.h"

namespace {

int TextLength(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Length of dst's text, never reading past size characters.
int BoundedLength(const char* dst, int size) {
  return size > 0 ? static_cast<int>(strnlen(dst, static_cast<size_t>(size))) : 0;
}

// n < 0 (take all) or the count of an _n form.
int Copy(const char* name, char* dst, int size, const char* src, int n) {
  if (!src) src = "";
  const int slen = TextLength(src);
  int take = slen;
  if (n >= 0 && n < take) take = n;
  // The terminator needs a place too: "abcd" into size 4 needs 5, so "abc" is stored and the
  // result is -1.
  if (!dst || size < take + 1) {
    // Logged before the buffer is written, so src still prints whole if it overlaps dst.
    geLogPrintf(g_MessageLogger, 0, 0, "%s - Whut Whoa - invalid size, size = %d, src = %s, slen = %d", name,
                size, src, slen);
    if (dst && size >= 1) {
      // Here size - 1 is less than take, so these bytes all lie inside src.
      std::memmove(dst, src, static_cast<size_t>(size - 1));
      dst[size - 1] = 0;
    }
    return -1;
  }
  std::memmove(dst, src, static_cast<size_t>(take));
  dst[take] = 0;
  return 0;
}

int Append(const char* name, char* dst, int size, const char* src, int n) {
  if (!src) src = "";
  const int slen = TextLength(src);
  int take = slen;
  if (n >= 0 && n < take) take = n;
  if (!dst || size < 1) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "%s - Whut Whoa - invalid size, size = %d, src = %s, slen = %d, dst = %s, dlen = %d", name,
                size, src, slen, "", 0);
    return -1;
  }
  // The search stops at size, so a buffer without a terminator gives d == size and takes the
  // cutting branch below.
  const int d = BoundedLength(dst, size);
  if (size < d + take + 1) {
    // The destination may lack a terminator here (d == size); log a bounded copy of it.
    std::string old(dst, static_cast<size_t>(d));
    geLogPrintf(g_MessageLogger, 0, 0,
                "%s - Whut Whoa - invalid size, size = %d, src = %s, slen = %d, dst = %s, dlen = %d", name,
                size, src, slen, old.c_str(), d);
    // With size 8, d 5 and "wxyz", room is 2 and "wx" is added. When d == size, room is -1:
    // nothing is copied and the last character gives way to the terminator.
    const int room = size - d - 1;
    if (room > 0) std::memmove(dst + d, src, static_cast<size_t>(room));
    dst[size - 1] = 0;
    return -1;
  }
  std::memmove(dst + d, src, static_cast<size_t>(take));
  dst[d + take] = 0;
  return 0;
}

}  // namespace

int GE_strcpy_s(char* dst, int size, const char* src) { return Copy("GE_strcpy_s", dst, size, src, -1); }

int GE_strncpy_s(char* dst, int size, const char* src, int n) {
  // A negative n becomes 0, since Copy would take it as the mark for the whole text.
  return Copy("GE_strncpy_s", dst, size, src, n < 0 ? 0 : n);
}

int GE_strcat_s(char* dst, int size, const char* src) { return Append("GE_strcat_s", dst, size, src, -1); }

int GE_strncat_s(char* dst, int size, const char* src, int n) {
  return Append("GE_strncat_s", dst, size, src, n < 0 ? 0 : n);
}

char* GE_strcpy(char* dst, int size, const char* src) {
  GE_strcpy_s(dst, size, src);
  return dst;
}

char* GE_strncpy(char* dst, int size, const char* src, int n) {
  // GE_strncpy_s with n of 0 would store an empty text; this test keeps the old content instead.
  if (n > 0) GE_strncpy_s(dst, size, src, n);
  return dst;
}

char* GE_strcat(char* dst, int size, const char* src) {
  GE_strcat_s(dst, size, src);
  return dst;
}

char* GE_strncat(char* dst, int size, const char* src, int n) {
  if (n > 0) GE_strncat_s(dst, size, src, n);
  return dst;
}

int GE_vsnprintf(char* buf, int size, const char* format, va_list args) {
  if (!buf || size < 1) return -1;
  if (!format) {
    buf[0] = 0;
    return 0;
  }
  int len = std::vsnprintf(buf, static_cast<size_t>(size), format, args);
  // vsnprintf returns the length the full text needs. With size 8 a length of 7 fits, while 8
  // clears the buffer and gives -1.
  if (len < 0 || len > size - 1) {
    buf[0] = 0;
    len = -1;
  }
  buf[size - 1] = 0;
  return len;
}

int GE_snprintf(char* buf, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int len = GE_vsnprintf(buf, size, format, args);
  va_end(args);
  return len;
}
