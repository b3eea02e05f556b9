#include "engine/strings/geXmlDepth.h"

#include <cstring>

namespace {
// Past the first occurrence of `end`, or at the terminating zero.
const char* SkipPast(const char* p, const char* end) {
  const char* at = std::strstr(p, end);
  return at ? at + std::strlen(end) : p + std::strlen(p);
}
}  // namespace

bool geXmlDepthWithin(const char* text, int maxDepth) {
  if (!text) return true;
  int depth = 0;
  const char* p = text;
  while ((p = std::strchr(p, '<')) != nullptr) {
    ++p;
    if (*p == '/') {
      if (depth > 0) --depth;
      p = SkipPast(p, ">");
    } else if (*p == '?') {
      p = SkipPast(p, "?>");
    } else if (std::strncmp(p, "!--", 3) == 0) {
      p = SkipPast(p, "-->");
    } else if (std::strncmp(p, "![CDATA[", 8) == 0) {
      p = SkipPast(p, "]]>");
    } else if (*p == '!') {
      // A declaration: anything inside its brackets that looks like an element is counted, which only
      // over-counts.
      p = SkipPast(p, ">");
    } else {
      // An element's start tag. A quote opens an attribute value (which may hold '>' and '/') only
      // after '='; anywhere else it is part of a name, as the parser reads it.
      char last = 0;
      bool afterEquals = false;
      while (*p && *p != '>') {
        if (afterEquals && (*p == '"' || *p == '\'')) {
          const char* close = std::strchr(p + 1, *p);
          if (!close) return true;  // the parser refuses the unclosed value
          p = close;
        }
        if (*p == '=')
          afterEquals = true;
        else if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
          afterEquals = false;
        last = *p++;
      }
      if (*p == '>') ++p;
      if (last != '/' && ++depth > maxDepth) return false;
    }
  }
  return true;
}
