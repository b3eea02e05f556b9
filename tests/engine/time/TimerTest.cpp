#include <gtest/gtest.h>

#include "engine/time/geFrameTimers.h"
#include "engine/time/geGameClock.h"
#include "engine/time/geTimer.h"
#include "platform/time/PerformanceCounter.h"
#include "tests/support/LogCapture.h"

namespace {

int64_t g_fakeCounter = 0;
int64_t FakeCounter() { return g_fakeCounter; }

// Puts a fake performance counter of the given frequency in place; the test
// moves time by changing g_fakeCounter.
class FakeCounterTest : public ::testing::Test {
 protected:
  void Install(int64_t frequency, int64_t start = 0) {
    g_fakeCounter = start;
    platform::SetPerformanceCounterSource(&FakeCounter, frequency);
  }
  void SetUp() override { Install(1000000000); }
  void TearDown() override {
    platform::SetPerformanceCounterSource(nullptr, 0);
    geFrameTimers::SetGameTimer(nullptr);
  }
};

using TimerTest = FakeCounterTest;
using GameClockTest = FakeCounterTest;

}  // namespace

TEST_F(TimerTest, ResolutionIsCappedAtTheCounterFrequency) {
  Install(5000);
  geTimer timer(10000);
  EXPECT_EQ(timer.GetResolution(), 5000u);
  g_fakeCounter = 5000;
  EXPECT_EQ(timer.GetElapsedTicks(), 5000);
  EXPECT_EQ(timer.GetElapsedMs(), 1000u);
}

TEST_F(TimerTest, ElapsedMeasuresFromStartInTicksMsAndSeconds) {
  g_fakeCounter = 777000000;  // the counter's origin is arbitrary
  geTimer timer(10000);       // 100,000 counter units per tick
  g_fakeCounter += 12345LL * 100000;
  EXPECT_EQ(timer.GetElapsedTicks(), 12345);
  EXPECT_EQ(timer.GetElapsedMs(), 1234u);
  EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 1.2345f);
  // Part of a tick does not count.
  g_fakeCounter += 99999;
  EXPECT_EQ(timer.GetElapsedTicks(), 12345);

  EXPECT_EQ(timer.Start(), timer.GetTicks());
  EXPECT_EQ(timer.GetElapsedTicks(), 0);
  EXPECT_EQ(timer.GetElapsedMs(), 0u);
}

TEST_F(TimerTest, FirstDeltaIsTheWholeTickCountThenFrameToFrame) {
  Install(1000, 4200);
  geTimer timer(1000);
  EXPECT_EQ(timer.GetDeltaTicks(), 4200);
  g_fakeCounter += 16;
  EXPECT_EQ(timer.GetDeltaTicks(), 16);
  g_fakeCounter += 250;
  EXPECT_FLOAT_EQ(timer.GetDeltaSeconds(), 0.25f);
  EXPECT_EQ(timer.GetDeltaTicks(), 0);
}

// The counter moved from the timer's start by a step: forward, not at all, or
// back (a counter source replaced by one that reads less, a clock set back).
// Back below the start no time has passed: never the unsigned wrap of the
// negative difference (1.8e15 s).
TEST_F(TimerTest, ElapsedTimeOfACounterStepForwardNoneOrBack) {
  struct Step {
    int64_t units;  // counter units of 1 microsecond
    int64_t ticks;  // of 10,000 a second
    uint64_t ms;
    float seconds;
    float deltaSeconds;
  };
  const Step steps[] = {
      {2500000, 25000, 2500, 2.5f, 2.5f}, {100, 1, 0, 0.0001f, 0.0001f},         {0, 0, 0, 0.0f, 0.0f},
      {-100, -1, 0, 0.0f, 0.0f},          {-999000000, -9990000, 0, 0.0f, 0.0f},
  };
  for (const Step& step : steps) {
    Install(1000000, 5000000000LL);
    geTimer timer(10000);
    timer.GetDeltaTicks();  // the lap at the start
    g_fakeCounter += step.units;
    EXPECT_EQ(timer.GetElapsedTicks(), step.ticks) << step.units;
    EXPECT_EQ(timer.GetElapsedMs(), step.ms) << step.units;
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), step.seconds) << step.units;
    EXPECT_FLOAT_EQ(timer.GetDeltaSeconds(), step.deltaSeconds) << step.units;
  }
}

TEST_F(TimerTest, TicksTruncateWhenUnitsDoNotDivideEvenly) {
  Install(3, 4);
  geTimer timer(2);  // 1.5 counter units per tick: 4 units are 2 ticks
  EXPECT_EQ(timer.GetTicks(), 2);
  g_fakeCounter = 6;
  EXPECT_EQ(timer.GetTicks(), 4);
}

TEST_F(TimerTest, ZeroResolutionIsLoggedAndFallsBackToMilliseconds) {
  rhtest::LogCapture log;
  geTimer timer(0);
  EXPECT_EQ(timer.GetResolution(), 1000u);
  g_fakeCounter += 2000000000;
  EXPECT_EQ(timer.GetElapsedMs(), 2000u);  // no division by zero
  EXPECT_TRUE(log.Contains("geTimer::geTimer - ERROR - resolution 0")) << log.Text();
}

TEST_F(GameClockTest, SlowMotionAdvancesByWholeShiftedTicksOnly) {
  Install(10000);
  geTimer gameTimer(10000);
  geFrameTimers::SetGameTimer(&gameTimer);
  GameClockSetSlowMotion(0);
  GameClockStart();
  EXPECT_EQ(GameClockGetSeconds(), 0.0);

  GameClockSetSlowMotion(2);
  g_fakeCounter += 7;  // 7 >> 2 = 1 tick; the other 3 are lost
  EXPECT_EQ(GameClockTick(), 7u);
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 1.0 / 10000);
  EXPECT_EQ(GameClockGetLastTick(), 7u);

  g_fakeCounter += 3;  // 3 >> 2 = 0: nothing moves, the ticks keep adding up
  GameClockTick();
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 1.0 / 10000);
  EXPECT_EQ(GameClockGetLastTick(), 10u);
  g_fakeCounter += 5;  // 8 since the last advance: 2 ticks
  GameClockTick();
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 3.0 / 10000);

  GameClockSetSlowMotion(0);
  g_fakeCounter += 10000;
  GameClockTick();
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 1.0 + 3.0 / 10000);
}

TEST_F(GameClockTest, ACounterSteppingBackStopsTheClockUntilItMovesOnAgain) {
  Install(10000, 50000);
  geTimer gameTimer(10000);
  geFrameTimers::SetGameTimer(&gameTimer);
  GameClockSetSlowMotion(0);
  GameClockStart();
  g_fakeCounter += 5000;
  GameClockTick();
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 0.5);
  g_fakeCounter -= 20000;  // below the timer's start
  GameClockTick();
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 0.5);
  g_fakeCounter += 1000;  // counts from where it stepped back to
  GameClockTick();
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 0.6);
}

TEST_F(GameClockTest, ResetSetAndElapsedReadings) {
  Install(10000);
  geTimer gameTimer(10000);
  geFrameTimers::SetGameTimer(&gameTimer);
  GameClockSetSlowMotion(0);
  GameClockStart();

  g_fakeCounter += 250;
  EXPECT_EQ(GameClockGetElapsedTicks(), 250);
  EXPECT_EQ(GameClockGetElapsedTime(), 2500u);  // units of 10 microseconds
  EXPECT_EQ(GameClockGetTicksPerSecond(), 10000u);

  GameClockTick();
  GameClockReset();
  EXPECT_EQ(GameClockGetSeconds(), 0.0);
  EXPECT_EQ(GameClockGetLastTick(), 250u);  // ticks left as they were
  g_fakeCounter += 100;
  GameClockTick();  // advances from the tick kept before the reset
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 0.01);

  GameClockSetSeconds(4.5);
  EXPECT_EQ(GameClockGetSeconds(), 4.5);

  // Past 2^32 ticks the low 32 bits are used and the product wraps.
  g_fakeCounter += (1LL << 32);
  EXPECT_EQ(GameClockGetElapsedTime(), 3500u);
}

TEST_F(GameClockTest, BadSlowMotionShiftIsClampedAndLogged) {
  Install(10000);
  geTimer gameTimer(10000);
  geFrameTimers::SetGameTimer(&gameTimer);
  rhtest::LogCapture log;
  GameClockStart();
  GameClockSetSlowMotion(40);  // a shift this wide would be undefined
  g_fakeCounter += 1000;
  GameClockTick();
  EXPECT_EQ(GameClockGetSeconds(), 0.0);
  GameClockSetSlowMotion(-1);
  g_fakeCounter += 1000;
  GameClockTick();
  EXPECT_DOUBLE_EQ(GameClockGetSeconds(), 0.2);
  EXPECT_TRUE(log.Contains("GameClockSetSlowMotion - ERROR - bad shift 40")) << log.Text();
  GameClockSetSlowMotion(0);
}

TEST_F(GameClockTest, FrameTimersFallBackToDefaultsOfTheRightResolution) {
  geFrameTimers::SetGameTimer(nullptr);
  EXPECT_EQ(geFrameTimers::GetGameTimer().GetResolution(), 10000u);
  EXPECT_EQ(geFrameTimers::GetFineTimer().GetResolution(), 1000000u);
  EXPECT_EQ(GameClockGetTicksPerSecond(), 10000u);
}
