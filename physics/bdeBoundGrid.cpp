// The grid of a searched list's entry bounds.
#include <cmath>
#include <cstring>

#include "physics/bdeInternal.h"

namespace bde {

namespace {

constexpr double kSlack = 1e-6;  // against rounding at the cell edges

inline int cell_of(double v, double v0, double inv) {
  const double c = (v - v0) * inv;
  if (!(c > 0.0)) return 0;  // also NaN
  if (c >= BoundGrid::kCells - 1) return BoundGrid::kCells - 1;
  return (int)c;
}

}  // namespace

void BoundGrid::build(int count, const ObjectBound* bounds) {
  std::memset(this, 0, sizeof *this);
  const int n = count < BDE_MAX_BOUNDED ? count : BDE_MAX_BOUNDED;
  double xlo = HUGE_VAL, xhi = -HUGE_VAL, zlo = HUGE_VAL, zhi = -HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    const ObjectBound& b = bounds[i];
    if (!b.bounded) continue;
    xlo = std::fmin(xlo, b.x - b.r);
    xhi = std::fmax(xhi, b.x + b.r);
    zlo = std::fmin(zlo, b.z - b.r);
    zhi = std::fmax(zhi, b.z + b.r);
  }
  for (int i = 0; i < n; ++i)
    if (!bounds[i].bounded) always[i / 64] |= 1ull << (i % 64);
  if (!(xlo <= xhi && zlo <= zhi) || !std::isfinite(xhi - xlo) || !std::isfinite(zhi - zlo)) return;
  x0 = xlo;
  z0 = zlo;
  inv_x = xhi > xlo ? kCells / (xhi - xlo) : 0.0;
  inv_z = zhi > zlo ? kCells / (zhi - zlo) : 0.0;
  words = (n + 63) / 64;
  for (int i = 0; i < n; ++i) {
    const ObjectBound& b = bounds[i];
    if (!b.bounded) continue;
    const int cx0 = cell_of(b.x - b.r - kSlack, x0, inv_x), cx1 = cell_of(b.x + b.r + kSlack, x0, inv_x);
    const int cz0 = cell_of(b.z - b.r - kSlack, z0, inv_z), cz1 = cell_of(b.z + b.r + kSlack, z0, inv_z);
    for (int cx = cx0; cx <= cx1; ++cx)
      for (int cz = cz0; cz <= cz1; ++cz) runs[cx][0][cz][i / 64] |= 1ull << (i % 64);
  }
  for (int cx = 0; cx < kCells; ++cx)
    for (int level = 1; level < kLevels; ++level) {
      const int half = 1 << (level - 1);
      for (int cz = 0; cz + 2 * half <= kCells; ++cz)
        for (int w = 0; w < kWords; ++w)
          runs[cx][level][cz][w] = runs[cx][level - 1][cz][w] | runs[cx][level - 1][cz + half][w];
    }
  // Heights: an open end of an entry's range runs to the last cell that way.
  double ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    const ObjectBound& b = bounds[i];
    if (!b.bounded) continue;
    const double ends[2] = {b.ylo, b.yhi};
    for (const double y : ends)
      if (std::isfinite(y)) {
        ylo = y < ylo ? y : ylo;
        yhi = y > yhi ? y : yhi;
      }
  }
  if (ylo < yhi && std::isfinite(yhi - ylo)) {
    heights = true;
    y0 = ylo;
    inv_y = kCells / (yhi - ylo);
    for (int i = 0; i < n; ++i) {
      const ObjectBound& b = bounds[i];
      if (!b.bounded) continue;
      // A range that is not one (NaN) takes every cell.
      const bool range = b.ylo <= b.yhi;
      const int cy0 = range ? cell_of(b.ylo - kSlack, y0, inv_y) : 0;
      const int cy1 = range ? cell_of(b.yhi + kSlack, y0, inv_y) : kCells - 1;
      for (int cy = cy0; cy <= cy1; ++cy) height_runs[0][cy][i / 64] |= 1ull << (i % 64);
    }
    for (int level = 1; level < kLevels; ++level) {
      const int half = 1 << (level - 1);
      for (int cy = 0; cy + 2 * half <= kCells; ++cy)
        for (int w = 0; w < kWords; ++w)
          height_runs[level][cy][w] = height_runs[level - 1][cy][w] | height_runs[level - 1][cy + half][w];
    }
  }
  valid = true;
}

void BoundGrid::query(const ReachPath& p, uint64_t out[kWords]) const {
  for (int w = 0; w < kWords; ++w) out[w] = always[w];
  const double xe = p.x + p.dx * p.length, ze = p.z + p.dz * p.length;
  const double xlo = p.x < xe ? p.x : xe, xhi = p.x < xe ? xe : p.x;
  const double zlo = p.z < ze ? p.z : ze, zhi = p.z < ze ? ze : p.z;
  const double pad = p.pad + kSlack;
  const int cx0 = cell_of(xlo - pad, x0, inv_x), cx1 = cell_of(xhi + pad, x0, inv_x);
  // Two runs of the largest power of two that fits cover c0..c1.
  auto level_of = [](int c0, int c1) { return 31 - __builtin_clz((unsigned)(c1 - c0 + 1)); };
  uint64_t at_heights[kWords] = {~0ull, ~0ull, ~0ull, ~0ull};
  static_assert(kWords == 4);
  if (heights && (std::isfinite(p.ylo) || std::isfinite(p.yhi))) {
    // NaN ends take every height.
    const int cy0 = p.ylo <= p.yhi ? cell_of(p.ylo - kSlack, y0, inv_y) : 0;
    const int cy1 = p.ylo <= p.yhi ? cell_of(p.yhi + kSlack, y0, inv_y) : kCells - 1;
    const int level = level_of(cy0, cy1);
    const uint64_t* a = height_runs[level][cy0];
    const uint64_t* b = height_runs[level][cy1 - (1 << level) + 1];
    for (int w = 0; w < words; ++w) at_heights[w] = a[w] | b[w];
  }
  auto add_rows = [&](int cx, int cz0, int cz1) {
    const int level = level_of(cz0, cz1);
    const uint64_t* a = runs[cx][level][cz0];
    const uint64_t* b = runs[cx][level][cz1 - (1 << level) + 1];
    for (int w = 0; w < words; ++w) out[w] |= (a[w] | b[w]) & at_heights[w];
  };
  // z along the path against x. A steep path takes its whole z extent in
  // every column (its slope would magnify the rounding of x), as does one
  // whose box is a column or two rows: no column can leave out much of it.
  const double run = xe - p.x, rise = ze - p.z;
  const int bz0 = cell_of(zlo - pad, z0, inv_z), bz1 = cell_of(zhi + pad, z0, inv_z);
  if (cx0 == cx1 || bz1 - bz0 < 2 || !(std::fabs(run) * 1e3 >= std::fabs(rise)) || run == 0.0) {
    if (bz1 < bz0) return;
    for (int cx = cx0; cx <= cx1; ++cx) add_rows(cx, bz0, bz1);
    return;
  }
  const double slope = rise / run, width = 1.0 / inv_x;
  // In each column, the path's points less than pad off it (the outer
  // columns reach on past the grid).
  double left = x0 + cx0 * width - pad;
  for (int cx = cx0; cx <= cx1; ++cx, left += width) {
    const double a = cx == 0 || left < xlo ? xlo : left;
    const double right = left + width + 2.0 * pad;
    const double b = cx == kCells - 1 || right > xhi ? xhi : right;
    if (!(a <= b)) continue;
    const double za = p.z + (a - p.x) * slope, zb = p.z + (b - p.x) * slope;
    const int cz0 = cell_of((za < zb ? za : zb) - pad, z0, inv_z);
    const int cz1 = cell_of((za < zb ? zb : za) + pad, z0, inv_z);
    if (cz1 >= cz0) add_rows(cx, cz0, cz1);
  }
}

}  // namespace bde
