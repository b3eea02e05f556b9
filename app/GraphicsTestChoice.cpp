/*
 * Times the drawing at several anisotropy and anti-aliasing levels and picks settings from the
 * averages, in milliseconds per frame. MeasureGraphics decides which levels are worth timing, and
 * its measure callback receives the limits that matter for each. MeasureGraphicsFrames draws until
 * GraphicsMeasurementDone finds that more frames would not change the answer.
 * ChooseGraphicsSettings applies the same limits, so a limit changed in one must be changed in the
 * other.
 */
#include "app/GraphicsTestChoice.h"

#include <algorithm>

#include "engine/log/geMessageLogger.h"

GraphicsChoice ChooseGraphicsSettings(const GraphicsMeasurements& m, int ms, int a) {
  GraphicsChoice c;
  const int top = ms > 0 ? ms - 1 : 0;
  // A maximum that was not measured holds 9999.9 and fails this test.
  if (m.maxAverage < 12.0) {
    c.anisotropy = a;
    c.fsaa = top;
    return c;
  }
  if (m.baseline > 50.0) {
    c.background = 0;
    c.polyCount = 0;
    return c;
  }
  if (m.baseline > 30.0) {
    c.highResTextures = 0;
    return c;
  }
  const int h = a / 2;
  // With a of 0 or 1 there is no half level, so the baseline stands in and the half cost is 0.
  const double halfAniso = h > 0 ? m.anisoHalfAverage : m.baseline;
  const double halfAnisoCost = halfAniso - m.baseline;
  // An unmeasured full level gives a cost near 9999.9, so it can never pass its limit below.
  const double fullAnisoCost = m.anisoFullAverage - m.baseline;
  const double fsaaHalfCost = m.fsaaHalfAverage - m.baseline;
  const double fsaaFullCost = m.fsaaFullAverage - m.baseline;
  const int q = ms / 2;
  // With ms = 8, a baseline of 15, a half average of 20 and a full one of 25, the half cost of 5
  // passes but 25 is not below 24, so index 4 is chosen rather than 7.
  if (m.fsaaHalfAverage < 30.0 && fsaaHalfCost < 15.0)
    c.fsaa = m.fsaaFullAverage < 24.0 && fsaaFullCost < 12.0 ? top : q;
  if (halfAniso < 30.0) c.anisotropy = fullAnisoCost < 4.0 ? a : halfAnisoCost < 12.0 ? h : 0;
  c.shadows = c.fsaa == top ? 1 : 0;
  return c;
}

bool GraphicsCheckpoint(int frames) {
  if (frames >= kGraphicsTestFrames) return true;
  if (frames > 16) return frames % 4 == 0;
  // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, 6 & 5 is 4.
  return frames > 0 && (frames & (frames - 1)) == 0;
}

bool GraphicsMeasurementDone(const GraphicsProgress& p, const GraphicsLimits& l) {
  constexpr int kSteadyFrames = 4;
  constexpr double kSpread = 1.0 / 3.0;
  const int all = kGraphicsTestFrames;
  if (p.frames >= all) return true;
  if (p.frames <= 0) return false;
  double lo = p.elapsedMs / all, hi = 1e300;  // bounds of the average over all frames
  // For 160 ms after 8 frames and 80 ms after 4, both rates are 20. The 22 frames left give bounds
  // of about 15.1 and 24.9, so a limit of 12 or 30 is settled while 24 needs more frames.
  if (p.drawn && p.frames >= kSteadyFrames && p.earlierFrames < p.frames) {
    const double overall = p.elapsedMs / p.frames;
    const double recent = (p.elapsedMs - p.earlierMs) / (p.frames - p.earlierFrames);
    const int rest = all - p.frames;
    lo = std::max(lo, (p.elapsedMs + rest * std::min(overall, recent) * (1.0 - kSpread)) / all);
    hi = (p.elapsedMs + rest * std::max(overall, recent) * (1.0 + kSpread)) / all;
  }
  if (lo <= l.exactAtOrBelow) return false;
  for (double limit : l.limits)
    if (lo <= limit && limit <= hi) return false;
  return true;
}

double MeasureGraphicsFrames(const std::function<void()>& drawFrame,
                             const std::function<void()>& waitForDrawing,
                             const std::function<double()>& nowMs, const GraphicsLimits& limits,
                             int* frames) {
  const double start = nowMs();
  GraphicsProgress p;
  while (!GraphicsMeasurementDone(p, limits)) {
    // Saved before the next frame while p still describes the last checkpoint; otherwise the
    // recent rate would span no frames.
    if (p.drawn) {
      p.earlierFrames = p.frames;
      p.earlierMs = p.elapsedMs;
    }
    drawFrame();
    ++p.frames;
    p.drawn = GraphicsCheckpoint(p.frames);
    if (p.drawn) waitForDrawing();
    p.elapsedMs = nowMs() - start;
  }
  if (frames) *frames = p.frames;
  // Zero frames never count as done, so at least one was drawn and the division is valid.
  return p.elapsedMs / p.frames;
}

GraphicsMeasurements MeasureGraphics(const GraphicsMeasure& measure, int m, int a) {
  GraphicsMeasurements r;
  // The baseline first: the maximum settings never draw faster than none, so
  // a baseline of 12 ms or more already answers the maximum's question (not
  // below 12 ms) without building and drawing every shader at the top
  // anti-aliasing and anisotropy. Below 30 ms the baseline enters every cost.
  r.baseline = measure(0, 0, "GPF Anisio 0, FSAA 0", {{12.0, 30.0, 50.0}, 30.0});
  if (r.baseline < 12.0) {
    r.maxAverage = measure(a, m - 1, "GPF Max Graphics", {{12.0}});
    if (r.maxAverage < 12.0) return r;
  }
  geLogPrintf(g_MessageLogger, 0, 1, "baseline, nothing on average = %f", r.baseline);
  // Above 30 the choice returns before it looks at any cost, so the remaining levels are not
  // timed.
  if (r.baseline > 30.0) return r;
  const double b = r.baseline;
  const int h = a / 2;
  // b + 6 decides whether the full level is timed next; b + 12 and 30 are the limits of the
  // choice.
  r.anisoHalfAverage = h > 0 ? measure(h, 0, "GPF Aniso Half, FSAA 0", {{b + 6.0, b + 12.0, 30.0}}) : b;
  const double halfCost = r.anisoHalfAverage - b;
  geLogPrintf(g_MessageLogger, 0, 1, "Ansio half level %d cost = %f", h, halfCost);
  if (halfCost < 6.0 && a > 0) {
    r.anisoFullAverage = measure(a, 0, "GPF Aniso Full, FSAA 0", {{b + 4.0}});
    geLogPrintf(g_MessageLogger, 0, 1, "Ansio level %d cost = %f", a, r.anisoFullAverage - b);
  }
  const int q = m / 2;
  r.fsaaHalfAverage = measure(0, q, "GPF Ansio 0, FSAA Half", {{16.0, 30.0, b + 15.0}});
  geLogPrintf(g_MessageLogger, 0, 1, "FSAA Half level %d cost = %f", q, r.fsaaHalfAverage - b);
  // This tests the average itself, not the cost: a baseline of 14 with a half average of 17 skips
  // the full level although the cost is only 3.
  if (r.fsaaHalfAverage < 16.0) {
    r.fsaaFullAverage = measure(0, m - 1, "GPF Ansio 0, FSAA Full", {{24.0, b + 12.0}});
    geLogPrintf(g_MessageLogger, 0, 1, "FSAA Full level %d cost = %f", m - 1, r.fsaaFullAverage - b);
  }
  return r;
}
