#pragma once
// The arithmetic of the mouse calibration: from the mickeys counted over a
// typed distance and the report interval to the five mouse preferences.
#include <cstdint>

struct MouseFitValues {
  int stroke = 0, rotation = 0, slew = 0, accum = 0, fit = 0;
};

// The report interval (ms) to the nearest millisecond, within 2 to 8; 2 when
// fewer than two reports gave no interval.
int MouseAccumTime(double intervalMs);
// The fit value n (a fit time of 1/n second, 4 to 16) for the velocity method and accumulation time.
int MouseFitValue(int velocityComp, int accumTime);
// All five values; false when the sum or the distance cannot give a measurement.
bool ComputeMouseFit(int32_t mickeys, double inches, int accumTime, int velocityComp, MouseFitValues* out);
// Reads a typed distance: blanks, then the longest leading decimal number,
// whatever the locale. False when there is none or it is not finite and above 0.
bool ParseMouseDistance(const char* text, double* out);
