/*
 * Pure calculations that turn a measured mouse movement into preference values, with no state
 * between calls. Each input is checked or clamped before it is converted to an integer.
 */
#include "ui/frontend/MouseFit.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

int MouseAccumTime(double intervalMs) {
  // Written as a negated comparison so that NaN is caught too.
  if (!(intervalMs > 0.0) || !std::isfinite(intervalMs)) return 2;
  const double t = std::trunc(intervalMs + 0.5);
  return (int)std::clamp(t, 2.0, 8.0);
}

int MouseFitValue(int velocityComp, int accumTime) {
  const double base = velocityComp == 2 ? 0.125 : 0.0625;
  // The accumulation time scales the base from 1 times at 2 ms to 2 times at 8 ms.
  const double t = base * (1.0 + std::min((accumTime - 2) / 6.0, 1.0));
  for (int c = 4; c <= 15; ++c) {
    const double hi = 1.0 / c, lo = 1.0 / (c + 1);
    // Picks the nearer of 1/c and 1/(c+1). Method 2 with time 5 gives 0.1875, between 1/6 and 1/5
    // and closer to 1/5, so the answer is 5.
    if (lo <= t && t <= hi) return (hi - t < t - lo) ? c : c + 1;
  }
  return 8;
}

bool ComputeMouseFit(int32_t mickeys, double inches, int accumTime, int velocityComp, MouseFitValues* out) {
  if (mickeys <= 0 || !(inches > 0.0) || !std::isfinite(inches)) return false;
  // For example, 800 mickeys over 2 inches give m = 400, stroke 25, rotation 50 and slew 80.
  const double m = mickeys / inches;
  // Clamped in double first, so a huge quotient cannot overflow the integer.
  const int stroke = (int)std::trunc(std::min(10000.0 / m, 1e6));
  const int rotation = (int)std::trunc(std::min(20000.0 / m, 1e6));
  out->slew = std::clamp(90 - (int)std::trunc(rotation * 0.2), 30, 95);
  out->stroke = std::clamp(stroke, 1, 100);
  out->rotation = std::clamp(rotation, 1, 100);
  out->accum = std::clamp(accumTime, 2, 8);
  out->fit = MouseFitValue(velocityComp, out->accum);
  return true;
}

bool ParseMouseDistance(const char* text, double* out) {
  if (!text) return false;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+') ++text;
  // Only digits, a point, a sign and an exponent: "inf" and "nan" are no distance.
  if (!(std::isdigit((unsigned char)*text) || *text == '.' || *text == '-')) return false;
  double v = 0.0;
  // Parsing stops at the first character that does not fit, so "2.5in" reads as 2.5. On failure
  // *out stays untouched.
  const auto r = std::from_chars(text, text + std::strlen(text), v, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(v) || !(v > 0.0)) return false;
  *out = v;
  return true;
}
