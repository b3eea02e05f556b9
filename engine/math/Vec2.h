/*
 * Component-wise arithmetic that returns new vectors and leaves its operands alone. Equality is
 * exact, so results one rounding step apart count as different.
 */
#pragma once

// Double-precision 2-vector.
struct Vec2 {
  double x;
  double y;
};

inline Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(const Vec2& a, double s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(double s, const Vec2& a) { return {a.x * s, a.y * s}; }
inline bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }
