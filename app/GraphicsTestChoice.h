#pragma once
// The graphics performance test's choice of settings from its measurements:
// milliseconds per frame (9999.9 for a test not run) and the device's
// multisample type count and maximum anisotropy.
constexpr double kNotMeasured = 9999.9;

struct GraphicsMeasurements {
  double maxAverage = kNotMeasured;
  double baseline = kNotMeasured;
  double anisoHalfAverage = kNotMeasured;
  double anisoFullAverage = kNotMeasured;
  double fsaaHalfAverage = kNotMeasured;
  double fsaaFullAverage = kNotMeasured;
};

struct GraphicsChoice {
  int anisotropy = 0;
  int fsaa = 0;                                                            // index into the multisample list
  int background = -1, highResTextures = -1, polyCount = 1, shadows = -1;  // -1: unchanged
};

GraphicsChoice ChooseGraphicsSettings(const GraphicsMeasurements& m, int multisampleCount, int maxAnisotropy);
