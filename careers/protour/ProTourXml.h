#pragma once
// The value kinds of the Pro Tour data files, read leniently.
#include <cstdint>

namespace protourxml {

// Leading blanks and a sign, then digits up to the first other character;
// 0 without digits; clamped to 32 bits.
int32_t ReadInt(const char* text);
// A decimal real (blanks, sign, digits, point, exponent); 0 without a number.
double ReadDouble(const char* text);
inline float ReadReal(const char* text) { return static_cast<float>(ReadDouble(text)); }
// "single elim" 0, "double elim" 1, else -1.
int32_t ReadFormat(const char* text);
// The event class's type code 2 to 10, else -1.
int32_t ReadEventClass(const char* text);
// The low 16 bits, sign-extended.
inline int32_t Cut16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

}  // namespace protourxml
