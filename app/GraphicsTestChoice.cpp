#include "app/GraphicsTestChoice.h"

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
