/*
 * Turns the raw performance counter into ticks of a chosen resolution. The constructor settles the
 * ratio of counter units to ticks, and GetTicks does the conversion for the other readings.
 * Elapsed times are measured from the start tick, deltas from a separate lap tick that Start
 * leaves alone.
 */
#include "engine/time/geTimer.h"

#include "engine/log/geMessageLogger.h"
#include "platform/time/PerformanceCounter.h"

namespace {
constexpr uint32_t kFallbackResolution = 1000;
}

geTimer::geTimer(uint32_t resolution)
    : m_resolution(resolution), m_unitsPerTick(1.0), m_lapTick(0), m_startTick(0), m_wholeUnitsPerTick(0) {
  // Has to come before the division and the remainder below, which need a nonzero resolution.
  if (m_resolution == 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "geTimer::geTimer - ERROR - resolution 0, using %u ticks per second",
                kFallbackResolution);
    m_resolution = kFallbackResolution;
  }
  const int64_t frequency = platform::PerformanceCounterFrequency();
  if (static_cast<int64_t>(m_resolution) > frequency) m_resolution = static_cast<uint32_t>(frequency);
  m_unitsPerTick = static_cast<double>(frequency) / static_cast<double>(m_resolution);
  // A counter of 10,000,000 units per second at 10,000 ticks gives exactly 1000 units per tick. At
  // 3 ticks it does not divide evenly, so the field stays 0 and GetTicks uses the double ratio.
  if (frequency % m_resolution == 0) m_wholeUnitsPerTick = frequency / m_resolution;
  Start();
}

int64_t geTimer::GetTicks() const {
  const int64_t counter = platform::PerformanceCounterNow();
  // Integer division where possible: exact for any counter value.
  if (m_wholeUnitsPerTick > 0) return counter / m_wholeUnitsPerTick;
  return static_cast<int64_t>(static_cast<double>(counter) / m_unitsPerTick);
}

int64_t geTimer::Start() {
  m_startTick = GetTicks();
  return m_startTick;
}

int64_t geTimer::GetElapsedTicks() const { return GetTicks() - m_startTick; }

// A counter that stepped back below the start (a replaced counter source, a
// clock set back) has measured no time yet: 0, never the unsigned wrap of the
// negative difference.
uint64_t geTimer::GetElapsedMs() const {
  const int64_t elapsed = GetElapsedTicks();
  if (elapsed <= 0) return 0;
  // Multiplying first keeps the part below a second: 25 ticks at 10,000 per second give 25000 /
  // 10000 = 2 ms, rounded down.
  return static_cast<uint64_t>(elapsed) * 1000u / m_resolution;
}

float geTimer::GetElapsedSeconds() const {
  const int64_t elapsed = GetElapsedTicks();
  if (elapsed <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(elapsed) / m_resolution);
}

int64_t geTimer::GetDeltaTicks() {
  const int64_t now = GetTicks();
  const int64_t delta = now - m_lapTick;
  // Moved even after a negative delta, so the next one counts from the stepped-back counter.
  m_lapTick = now;
  return delta;
}

float geTimer::GetDeltaSeconds() {
  const int64_t delta = GetDeltaTicks();
  if (delta <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(delta) / m_resolution);
}
