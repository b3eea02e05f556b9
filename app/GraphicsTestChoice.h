#pragma once
// The graphics performance test's choice of settings from its measurements:
// milliseconds per frame (9999.9 for a test not run) and the device's
// multisample type count and maximum anisotropy.
#include <functional>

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

// One measurement at an anisotropy and a multisample index: the average
// milliseconds of a frame. `decidedAbove` is the limit above which the choice
// no longer depends on the average's value.
using GraphicsMeasure = std::function<double(int aniso, int fsaa, const char* name, double decidedAbove)>;

// The measurements the choice asks for, in their order, each logged.
GraphicsMeasurements MeasureGraphics(const GraphicsMeasure& measure, int multisampleCount, int maxAnisotropy);

// Whether a measurement has drawn enough: 30 frames, or fewer taking longer
// than 30 frames at `decidedAbove` (their own average and the 30 frames'
// then both lie above it, so the choice is the same as after 30).
bool GraphicsMeasurementDone(int frames, double elapsedMs, double decidedAbove);
