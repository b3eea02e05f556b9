#pragma once

#include <cstdint>

// Integer ticks of a chosen resolution (ticks per second) from the
// performance counter, with elapsed times since Start and frame-to-frame
// deltas. Reading is safe from any thread; the delta operations move the lap
// tick and belong to one thread.
class geTimer {
 public:
  // Runs from construction. A resolution above the counter's frequency is
  // lowered to it; 0 is logged and replaced by 1000.
  explicit geTimer(uint32_t resolution);
  virtual ~geTimer() = default;

  int64_t GetTicks() const;
  // Restarts the elapsed measurements; returns the new start tick.
  int64_t Start();
  // Negative when the counter stepped back below the start.
  int64_t GetElapsedTicks() const;
  // 0 when the counter stepped back below the start.
  uint64_t GetElapsedMs() const;
  float GetElapsedSeconds() const;
  // Ticks since the last delta (the whole tick count the first time);
  // negative when the counter stepped back, for which the seconds are 0.
  int64_t GetDeltaTicks();
  float GetDeltaSeconds();

  uint32_t GetResolution() const { return m_resolution; }

 private:
  uint32_t m_resolution;
  double m_unitsPerTick;
  int64_t m_lapTick;
  int64_t m_startTick;
  int64_t m_wholeUnitsPerTick;  // counter units per tick when they divide evenly, else 0
};
