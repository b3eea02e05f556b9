#include "engine/time/geGameClock.h"

#include "engine/log/geMessageLogger.h"
#include "engine/time/geFrameTimers.h"
#include "engine/time/geTimer.h"

namespace {

struct GameClockState {
  double seconds = 0.0;
  double greatestSeconds = 0.0;
  uint32_t lastTick = 0;
  uint32_t previousTick = 0;
  int slowMotionShift = 0;
};

GameClockState g_clock;

// Shifting a 32-bit value by 32 or more is undefined; anything beyond 31
// stops the clock as a shift of 31 nearly does.
constexpr int kMaxShift = 31;

uint32_t ElapsedLow32() { return static_cast<uint32_t>(geFrameTimers::GetGameTimer().GetElapsedTicks()); }

}  // namespace

void GameClockStart() {
  g_clock.seconds = 0.0;
  g_clock.greatestSeconds = 0.0;
  g_clock.lastTick = ElapsedLow32();
  g_clock.previousTick = g_clock.lastTick;
}

uint32_t GameClockTick() {
  const uint32_t t = ElapsedLow32();
  g_clock.lastTick = t;
  // The low 32 bits wrap after days, which the unsigned difference spans; a
  // difference past half the range is a counter that stepped back: no time
  // passes, and the next tick counts from here.
  if (static_cast<int32_t>(t - g_clock.previousTick) < 0) g_clock.previousTick = t;
  const uint32_t d = (t - g_clock.previousTick) >> g_clock.slowMotionShift;
  if (d != 0) {
    g_clock.previousTick = t;
    g_clock.seconds += static_cast<double>(d) / geFrameTimers::GetGameTimer().GetResolution();
  }
  if (g_clock.seconds > g_clock.greatestSeconds) g_clock.greatestSeconds = g_clock.seconds;
  return t;
}

void GameClockReset() {
  g_clock.seconds = 0.0;
  g_clock.greatestSeconds = 0.0;
}

void GameClockClear() { g_clock = GameClockState{}; }

void GameClockSetSlowMotion(int shift) {
  if (shift < 0 || shift > kMaxShift) {
    geLogPrintf(g_MessageLogger, 0, 0, "GameClockSetSlowMotion - ERROR - bad shift %d, using %d", shift,
                shift < 0 ? 0 : kMaxShift);
    shift = shift < 0 ? 0 : kMaxShift;
  }
  g_clock.slowMotionShift = shift;
}

void GameClockSetSeconds(double seconds) { g_clock.seconds = seconds; }

double GameClockGetSeconds() { return g_clock.seconds; }

uint32_t GameClockGetLastTick() { return g_clock.lastTick; }

uint32_t GameClockGetTicksPerSecond() { return geFrameTimers::GetGameTimer().GetResolution(); }

int64_t GameClockGetElapsedTicks() { return geFrameTimers::GetGameTimer().GetElapsedTicks(); }

uint32_t GameClockGetElapsedTime() {
  const double units = static_cast<double>(ElapsedLow32()) *
                       (static_cast<double>(geFrameTimers::GetGameTimer().GetResolution()) / 1000.0);
  // Through 64 bits, so values past 2^32 wrap instead of being undefined.
  return static_cast<uint32_t>(static_cast<uint64_t>(units));
}
