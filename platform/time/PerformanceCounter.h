#pragma once

#include <cstdint>

namespace platform {

// The high-resolution counter that timers read: a monotonic count and its
// frequency in counts per second. Only differences mean anything.
int64_t PerformanceCounterNow();
int64_t PerformanceCounterFrequency();

// Replaces the counter for tests (a fake clock the test advances). A null
// source or a frequency not above 0 restores the system counter.
using PerformanceCounterSource = int64_t (*)();
void SetPerformanceCounterSource(PerformanceCounterSource source, int64_t frequency);

}  // namespace platform
