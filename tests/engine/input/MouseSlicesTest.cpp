// Mouse motion grouped by sixtieths of a second of its own time: a slice that
// two frames share counts once, and times that stand still group nothing
// across frames.
#include <gtest/gtest.h>

#include "engine/input/geMouseSlices.h"

namespace {

double Square(double x) { return x * x; }

constexpr uint32_t kSlice = 1000000 / 60;  // ticks of a microsecond timer

TEST(MouseSlices, ASliceSharedByTwoFramesCountsOnceAndStillTimesGroupNothingAcrossFrames) {
  geMouseSlices slices;
  // 3 + 2 counts in one slice over two frames, then 4 in the next slice.
  slices.BeginFrame();
  slices.Add(3, 0, 10 * kSlice + 100);
  ASSERT_TRUE(slices.IsFrameMotion(3, 0));
  EXPECT_DOUBLE_EQ(slices.Apply(0, Square), 9.0);
  slices.BeginFrame();
  slices.Add(2, 1, 10 * kSlice + 5000);
  slices.Add(4, 0, 11 * kSlice + 10);
  ASSERT_TRUE(slices.IsFrameMotion(6, 1));
  EXPECT_FALSE(slices.IsFrameMotion(6, 0));
  EXPECT_DOUBLE_EQ(slices.Apply(0, Square), (25.0 - 9.0) + 16.0);
  EXPECT_DOUBLE_EQ(slices.Apply(1, Square), 1.0);
  // A frame without reports: no frame motion to answer for.
  slices.BeginFrame();
  EXPECT_FALSE(slices.IsFrameMotion(0, 0));
  EXPECT_FALSE(slices.IsFrameMotion(1, 0));

  // No timer: every report at time 0. Each frame is a slice of its own, the
  // frame's sum, however many frames went before.
  geMouseSlices still;
  for (int frame = 0; frame < 5; ++frame) {
    still.BeginFrame();
    still.Add(2, 0, 0);
    still.Add(1, 0, 0);
    EXPECT_DOUBLE_EQ(still.Apply(0, Square), 9.0) << frame;
  }
}

}  // namespace
