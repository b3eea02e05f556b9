#include <gtest/gtest.h>

#include "platform/time/PerformanceCounter.h"
#include "platform/time/PlatformSleep.h"

namespace {
int64_t FortyTwo() { return 42; }
}  // namespace

TEST(PlatformTime, CounterIsMonotonicAndFakeable) {
  EXPECT_EQ(platform::PerformanceCounterFrequency(), 1000000000);
  const int64_t a = platform::PerformanceCounterNow();
  platform::PlatformSleep(1);
  const int64_t b = platform::PerformanceCounterNow();
  EXPECT_GE(b - a, 1000000);  // slept at least a millisecond

  platform::SetPerformanceCounterSource(&FortyTwo, 50);
  EXPECT_EQ(platform::PerformanceCounterNow(), 42);
  EXPECT_EQ(platform::PerformanceCounterFrequency(), 50);
  // A frequency of 0 would break every timer: the system counter returns.
  platform::SetPerformanceCounterSource(&FortyTwo, 0);
  EXPECT_EQ(platform::PerformanceCounterFrequency(), 1000000000);
  EXPECT_GE(platform::PerformanceCounterNow(), b);
}
