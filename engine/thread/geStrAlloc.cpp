#include "engine/thread/geStrAlloc.h"

#include <cstdlib>
#include <cstring>

char* geStrDup(const char* text) {
  if (!text) return nullptr;
  const size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

char* geStrReplace(char* old, const char* text) {
  if (!text) {
    std::free(old);
    return nullptr;
  }
  // The old text's length is what the allocation is known to hold.
  const size_t length = std::strlen(text);
  if (old && std::strlen(old) >= length) {
    // text may lie inside old (a suffix of it, or old itself).
    std::memmove(old, text, length + 1);
    return old;
  }
  std::free(old);
  return geStrDup(text);
}

char* geStrAlloc(size_t size) {
  char* buffer = static_cast<char*>(std::malloc(size > 0 ? size : 1));
  if (buffer) buffer[0] = '\0';
  return buffer;
}
