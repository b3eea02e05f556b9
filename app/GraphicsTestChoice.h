#pragma once
// The graphics performance test's choice of settings from its measurements:
// milliseconds per frame (9999.9 for a test not run) and the device's
// multisample type count and maximum anisotropy.
#include <functional>
#include <vector>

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

// What the choice asks of one measurement: the limits it compares the average
// with (a cost as the baseline plus its limit, and whether a later step runs),
// and the value at or below which the average is used further (the baseline's,
// in every cost) and so must come from all the frames.
struct GraphicsLimits {
  std::vector<double> limits;
  double exactAtOrBelow = -1.0;
};

// One measurement at an anisotropy and a multisample index: the average
// milliseconds of a frame.
using GraphicsMeasure =
    std::function<double(int aniso, int fsaa, const char* name, const GraphicsLimits& limits)>;

// The measurements the choice asks for, each logged: the baseline, then the
// maximum settings only when the baseline is below 12 ms (else the maximum
// stays kNotMeasured: it could not be faster), then the costs.
GraphicsMeasurements MeasureGraphics(const GraphicsMeasure& measure, int multisampleCount, int maxAnisotropy);

constexpr int kGraphicsTestFrames = 30;

// The frame counts after which the device is waited for, so that the time so
// far covers the drawing of those frames (a driver may queue several frames
// and return at once): 1, 2, 4, 8, 16, then every fourth (a frame time near a
// limit is decided a few frames after 16 rather than at the last) and the last.
bool GraphicsCheckpoint(int frames);

// How far a measurement is: the time of its first `frames` frames, their
// drawing included when `drawn` (a checkpoint), else only a lower bound; and
// the frames and time at the checkpoint before.
struct GraphicsProgress {
  int frames = 0;
  double elapsedMs = 0.0;
  bool drawn = false;
  int earlierFrames = 0;
  double earlierMs = 0.0;
};

// Whether a measurement has drawn enough: all its frames, or fewer once the
// average of all would fall on the same side of every limit. Certain: the
// frames so far already take longer than all the frames at every limit (the
// remaining ones take no less than no time). With four drawn frames or more:
// no limit is reached even when the remaining frames run a third faster than
// the faster of the rates so far and since the checkpoint before, or a third
// slower than the slower. A value used further stops early only when
// certainly above its exact limit.
bool GraphicsMeasurementDone(const GraphicsProgress& p, const GraphicsLimits& limits);

// One measurement's frames through the stop rule: draws a frame, waits for
// the device at each checkpoint and reads the clock (milliseconds). The
// average frame time; the frames drawn in *frames.
double MeasureGraphicsFrames(const std::function<void()>& drawFrame,
                             const std::function<void()>& waitForDrawing,
                             const std::function<double()>& nowMs, const GraphicsLimits& limits, int* frames);
