// UTF-8: decoding, walking, escapes, on text that need not be UTF-8 at all.
#include <string>
#include <vector>

#include "engine/strings/geUtf8.h"
#include "tests/fuzz/FuzzSupport.h"

// Converts the input to code points and back, then walks, searches, unescapes and escapes the
// text, discarding the results. The conversions get the full input length, while the forward walk
// ends at the first zero byte, so an embedded zero makes them cover different stretches.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // zero-terminated copy
  const char* s = text.c_str();
  const int length = static_cast<int>(size);
  std::vector<uint32_t> ucs(size + 1);
  std::vector<char> narrow(size + 1);
  std::vector<char> wide(4 * size + 8);
  const int n = geUtf8ToUcs4(ucs.data(), (int)ucs.size(), s, length);
  geUtf8ToNarrow(narrow.data(), (int)narrow.size(), s, length);
  if (n > 0) geUcs4ToUtf8(wide.data(), (int)wide.size(), ucs.data(), n);
  const int chars = geUtf8StrLen(s);
  for (int i = 0; i <= chars; ++i) geUtf8CharNum(s, geUtf8Offset(s, i));
  int at = 0;
  while (s[at]) {
    const int before = at;
    geUtf8NextChar(s, &at);
    // A step that does not advance would otherwise loop forever.
    if (at <= before) break;
  }
  // The backward walk starts at the first zero byte, which may come before size.
  at = (int)std::string(s).size();
  for (int i = 0; i < chars && at > 0; ++i) geUtf8Dec(s, &at);
  int index = 0;
  geUtf8StrChr(s, 'x', &index);
  geUtf8MemChr(s, 0x20AC, length, &index);
  std::vector<char> out(4 * size + 16);
  geUtf8Unescape(out.data(), (int)out.size(), s);
  geUtf8Escape(out.data(), (int)out.size(), s, true);
  uint32_t cp = 0;
  if (*s == '\\') geUtf8ReadEscape(s + 1, &cp);
  return 0;
}
