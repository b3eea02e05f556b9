/*
 * Turns text from the data files into numbers and type codes without ever failing: null or
 * unreadable text gives 0 for numbers and -1 for formats and event classes.
 */
#include "careers/protour/ProTourXml.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace protourxml {

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int32_t ReadInt(const char* t) {
  if (!t) return 0;
  while (Blank(*t)) ++t;
  bool negative = false;
  if (*t == '+' || *t == '-') negative = *t++ == '-';
  int64_t v = 0;
  for (; Digit(*t); ++t) {
    v = v * 10 + (*t - '0');
    // Held at one above INT32_MAX, so long digit runs cannot overflow 64 bits while "-2147483648"
    // still comes out exact; "4294967296" ends as 2147483647.
    if (v > static_cast<int64_t>(INT32_MAX) + 1) v = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int32_t>(v);
}

double ReadDouble(const char* t) {
  if (!t) return 0.0;
  while (Blank(*t)) ++t;
  // Only the decimal form: no hexadecimal, infinity or not-a-number.
  const char* p = t;
  std::string number;
  if (*p == '+' || *p == '-') number += *p++;
  bool digits = false;
  while (Digit(*p)) number += *p++, digits = true;
  if (*p == '.') {
    number += *p++;
    while (Digit(*p)) number += *p++, digits = true;
  }
  // A lone sign or point is no number, while ".5" and "5." both are.
  if (!digits) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    std::string exponent = "e";
    if (*q == '+' || *q == '-') exponent += *q++;
    // An exponent counts only with digits behind it, so "2e+" reads as 2.
    if (Digit(*q)) {
      while (Digit(*q)) exponent += *q++;
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

int32_t ReadFormat(const char* t) {
  if (!t) return -1;
  if (std::strcmp(t, "single elim") == 0) return 0;
  if (std::strcmp(t, "double elim") == 0) return 1;
  return -1;
}

int32_t ReadEventClass(const char* t) {
  static const char* const kClasses[] = {"ranking", "ranking_masters", "ranking_champs",
                                         "open",    "open_masters",    "open_champs",
                                         "elite",   "elite_masters",   "elite_champs"};
  if (!t) return -1;
  // The table's order is the code: "open_masters" at index 4 gives 6, which RHEvent counts among
  // its masters types, so entries must not be reordered.
  for (int i = 0; i < 9; ++i)
    if (std::strcmp(t, kClasses[i]) == 0) return i + 2;
  return -1;
}

}  // namespace protourxml
