/*
 * Takes paths apart, rewrites their separators and steps through text lines, all in plain char
 * buffers. The part getters copy the path into dst and then cut or shift it there, so the order of
 * the cuts decides the result. The two separator rewriters share Collapse.
 */
#include "engine/files/gePaths.h"

#include <cstring>

#include "engine/strings/geStrings.h"

namespace {

constexpr int kPathSize = 260;

// dst becomes the part of itself that follows its last c.
void KeepAfterLast(char* dst, char c) {
  const char* p = std::strrchr(dst, c);
  // The two ranges overlap, hence memmove; the + 1 in the count moves the terminating zero too.
  if (p) std::memmove(dst, p + 1, std::strlen(p + 1) + 1);
}

void CutAtLast(char* dst, char c) {
  char* p = std::strrchr(dst, c);
  if (p) *p = 0;
}

// Separator runs to one sep; a trailing sep removed.
void Collapse(const char* path, char* dst, char sep) {
  // Built apart from dst so that path and dst may be the same buffer. Text beyond 259 characters
  // is dropped.
  char out[kPathSize];
  int n = 0;
  bool lastWasSeparator = false;
  for (const char* p = path ? path : ""; *p && n < kPathSize - 1; ++p) {
    if (*p == '/' || *p == '\\') {
      if (!lastWasSeparator) out[n++] = sep;
      lastWasSeparator = true;
    } else {
      out[n++] = *p;
      lastWasSeparator = false;
    }
  }
  if (n > 0 && out[n - 1] == sep) --n;
  out[n] = 0;
  std::memcpy(dst, out, static_cast<size_t>(n) + 1);
}

}  // namespace

char* geGetFileTitle(const char* path, char* dst) {
  GE_strcpy(dst, kPathSize, path ? path : "");
  // The extension goes first, then the folders: "dir/a.b.txt" becomes "dir/a.b", then "a.b".
  CutAtLast(dst, '.');
  KeepAfterLast(dst, '\\');
  KeepAfterLast(dst, '/');
  return dst;
}

char* geGetFileName(const char* path, char* dst) {
  GE_strcpy(dst, kPathSize, path ? path : "");
  KeepAfterLast(dst, '\\');
  KeepAfterLast(dst, '/');
  return dst;
}

const char* geGetFileExtension(const char* path) {
  if (!path) return nullptr;
  const char* p = std::strrchr(path, '.');
  return p ? p + 1 : nullptr;
}

char* geGetFileExtension(char* path) {
  return const_cast<char*>(geGetFileExtension(static_cast<const char*>(path)));
}

char* geGetFileDirectory(const char* path, char* dst) {
  GE_strcpy(dst, kPathSize, path ? path : "");
  CutAtLast(dst, '.');
  if (std::strchr(dst, '\\'))
    CutAtLast(dst, '\\');
  else
    CutAtLast(dst, '/');
  return dst;
}

char* geNormalizePath(const char* path, char* dst) {
  Collapse(path, dst, '/');
  return dst;
}

char* geToBackslashPath(const char* path, char* dst, bool trailing) {
  // Only an empty path stays empty: separators alone become one backslash.
  const bool empty = !path || !path[0];
  Collapse(path, dst, '\\');
  if (trailing && !empty) GE_strcat(dst, kPathSize, "\\");
  return dst;
}

char* geSetPathSeparator(char* path, char ch) {
  if (!path) return path;
  for (int i = 0; i < kPathSize && path[i]; ++i) {
    if (path[i] == '/' || path[i] == '\\') path[i] = ch;
  }
  return path;
}

// With count 4, "abcdef" gives "abc" and returns the position of 'd'.
const char* geReadLineCounted(char* dst, int count, const char* start, const char* end) {
  if (!dst || count < 1) return nullptr;
  dst[0] = 0;
  if (!start || !end || start >= end) return nullptr;
  const char* p = start;
  int n = 0;
  while (p < end && *p != '\n' && n < count - 1) dst[n++] = *p++;
  dst[n] = 0;
  // Only a line feed is stepped over: a line cut by count goes on from the
  // first character not copied.
  const char* next = (p < end && *p == '\n') ? p + 1 : p;
  // Null also follows the last line, so a caller has to use dst before stopping on null.
  return next < end ? next : nullptr;
}
