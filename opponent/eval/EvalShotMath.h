#pragma once
// Small helpers shared by the evaluation's files.
#include <cmath>
#include <cstdint>

#include "engine/math/Vec2.h"

namespace evalmath {

constexpr double kHalfPi = 1.5707963267948966;

// Snapshot flags as the evaluation reads them.
enum : int32_t {
  FLAG_KITCHEN = 0x4,
  FLAG_COLOUR_ON = 0x8,       // snooker: a red went down last, a colour is on
  FLAG_COLOURS_PHASE = 0x10,  // snooker: no reds left
  FLAG_PUSH_OUT = 0x10,       // 9-, 10- and 6-Ball
  FLAG_STRAIGHT_POOL = 0x10,  // the Straight Pool speed rule of the position value
  FLAG_FREE_BALL = 0x100,
  FLAG_NO_FIRST_CONTACT = 0x1000,  // snooker: the first-contact rule is lifted
};

inline double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double Max(double a, double b) { return a > b ? a : b; }
inline double Min(double a, double b) { return a < b ? a : b; }
// arccos of a cosine clamped to [0, 1], capped at 1 radian.
inline double WindowAngle(double c) {
  const double a = std::acos(Clamp(c, 0.0, 1.0));
  return a > 1.0 ? 1.0 : a;
}
// A length used as a divisor: never below a hundredth of a ball radius.
inline double Guard(double d) { return d < 0.01 ? 0.01 : d; }
inline double Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline double Dist(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline Vec2 UnitOrZero(const Vec2& v) {
  const double l = std::hypot(v.x, v.y);
  return l < 1e-12 ? Vec2{0.0, 0.0} : Vec2{v.x / l, v.y / l};
}
inline bool Bit(uint32_t mask, int32_t n) { return n >= 0 && n < 32 && (mask & (1u << n)) != 0; }

inline bool IsEightBallFamily(int32_t t) { return (t >= 18 && t <= 21) || (t >= 26 && t <= 28); }
inline bool IsCaromGame(int32_t t) { return t == 16 || t == 17 || t == 23 || t == 24 || t == 25; }
inline bool IsRotationFamily(int32_t t) { return t >= 2 && t <= 6; }

}  // namespace evalmath
