/*
 * Filters inline codes out of text in one pass; once out is full, further bytes are read but
 * dropped, keeping room for the terminator.
 */
#include "ui/toolkit/uiStripCodes.h"

#include <cctype>

int uiStripInlineCodes(char* out, int size, const char* text) {
  if (!out || size <= 0) return 0;
  int n = 0;
  for (const char* p = text ? text : ""; *p;) {
    const unsigned char c = (unsigned char)*p;
    if (c == 2) {
      ++p;
      for (int k = 0; k < 8 && *p && std::isxdigit((unsigned char)*p); ++k) ++p;
      continue;
    }
    ++p;
    if (c == 3 || c == 4) continue;
    if (n + 1 < size) out[n++] = (char)c;
  }
  out[n] = 0;
  return n;
}
