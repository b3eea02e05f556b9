#pragma once
// The sixteen-cell grid that the pool and pub spotting dialogs share.
#include <cstdint>

#include "engine/display/geDisplayTypes.h"

namespace spotgrid {
constexpr int32_t kOnIds[15] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 15, 16};
constexpr int32_t kOffIds[15] = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
// Ball n (1 to 15) stands in cell n of a 4 x 4 grid whose first cell is empty.
constexpr int32_t kTops[4] = {18986, 26581, 34346, 42112};
constexpr int32_t kOnLefts[4] = {7456, 13216, 18976, 24672};
constexpr int32_t kOffLefts[4] = {35936, 41696, 47456, 53152};
inline void CellOrigin(int ball, bool offTable, int32_t* left, int32_t* top) {
  const int i = ball & 15;
  *left = offTable ? kOffLefts[i % 4] : kOnLefts[i % 4];
  *top = kTops[i / 4];
}
}  // namespace spotgrid
