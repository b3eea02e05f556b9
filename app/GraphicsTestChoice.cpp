#include "app/GraphicsTestChoice.h"

#include <algorithm>

#include "engine/log/geMessageLogger.h"

GraphicsChoice ChooseGraphicsSettings(const GraphicsMeasurements& m, int ms, int a) {
  GraphicsChoice c;
  const int top = ms > 0 ? ms - 1 : 0;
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
  const double halfAniso = h > 0 ? m.anisoHalfAverage : m.baseline;
  const double halfAnisoCost = halfAniso - m.baseline;
  const double fullAnisoCost = m.anisoFullAverage - m.baseline;
  const double fsaaHalfCost = m.fsaaHalfAverage - m.baseline;
  const double fsaaFullCost = m.fsaaFullAverage - m.baseline;
  const int q = ms / 2;
  if (m.fsaaHalfAverage < 30.0 && fsaaHalfCost < 15.0)
    c.fsaa = m.fsaaFullAverage < 24.0 && fsaaFullCost < 12.0 ? top : q;
  if (halfAniso < 30.0) c.anisotropy = fullAnisoCost < 4.0 ? a : halfAnisoCost < 12.0 ? h : 0;
  c.shadows = c.fsaa == top ? 1 : 0;
  return c;
}

bool GraphicsMeasurementDone(int frames, double elapsedMs, double decidedAbove) {
  return frames >= 30 || (frames > 0 && elapsedMs > decidedAbove * 30.0);
}

GraphicsMeasurements MeasureGraphics(const GraphicsMeasure& measure, int m, int a) {
  // Each limit is the largest the choice compares that average with (a cost
  // as the baseline plus its limit, and whether a later step runs).
  GraphicsMeasurements r;
  r.maxAverage = measure(a, m - 1, "GPF Max Graphics", 12.0);
  if (r.maxAverage < 12.0) return r;
  r.baseline = measure(0, 0, "GPF Anisio 0, FSAA 0", 50.0);
  geLogPrintf(g_MessageLogger, 0, 1, "baseline, nothing on average = %f", r.baseline);
  if (r.baseline > 30.0) return r;
  const int h = a / 2;
  r.anisoHalfAverage =
      h > 0 ? measure(h, 0, "GPF Aniso Half, FSAA 0", std::max(30.0, r.baseline + 12.0)) : r.baseline;
  const double halfCost = r.anisoHalfAverage - r.baseline;
  geLogPrintf(g_MessageLogger, 0, 1, "Ansio half level %d cost = %f", h, halfCost);
  if (halfCost < 6.0 && a > 0) {
    r.anisoFullAverage = measure(a, 0, "GPF Aniso Full, FSAA 0", r.baseline + 4.0);
    geLogPrintf(g_MessageLogger, 0, 1, "Ansio level %d cost = %f", a, r.anisoFullAverage - r.baseline);
  }
  const int q = m / 2;
  r.fsaaHalfAverage = measure(0, q, "GPF Ansio 0, FSAA Half", std::max(30.0, r.baseline + 15.0));
  geLogPrintf(g_MessageLogger, 0, 1, "FSAA Half level %d cost = %f", q, r.fsaaHalfAverage - r.baseline);
  if (r.fsaaHalfAverage < 16.0) {
    r.fsaaFullAverage = measure(0, m - 1, "GPF Ansio 0, FSAA Full", std::max(24.0, r.baseline + 12.0));
    geLogPrintf(g_MessageLogger, 0, 1, "FSAA Full level %d cost = %f", m - 1, r.fsaaFullAverage - r.baseline);
  }
  return r;
}
