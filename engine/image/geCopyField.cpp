/*
 * Copies one field and returns the position behind it, ready for the next call.
 */
#include "engine/image/geCopyField.h"

#include <cstring>

const char* geCopyField(const char* source, int length, char* destination) {
  if (!source || !destination) return source;
  size_t n = length < 0 ? std::strlen(source) + 1 : (size_t)length;
  std::memcpy(destination, source, n);
  return source + n;
}
