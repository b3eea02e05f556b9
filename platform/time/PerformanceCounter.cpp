/*
 * Timers read a replaceable function pointer and a matching frequency, both atomic, starting with
 * the system's monotonic clock.
 */
#include "platform/time/PerformanceCounter.h"

#include <time.h>

#include <atomic>

namespace platform {

namespace {

constexpr int64_t kSystemFrequency = 1000000000;  // CLOCK_MONOTONIC in nanoseconds

int64_t SystemCounter() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(ts.tv_sec) * kSystemFrequency + ts.tv_nsec;
}

std::atomic<PerformanceCounterSource> g_source{&SystemCounter};
std::atomic<int64_t> g_frequency{kSystemFrequency};

}  // namespace

int64_t PerformanceCounterNow() { return g_source.load(std::memory_order_acquire)(); }

int64_t PerformanceCounterFrequency() { return g_frequency.load(std::memory_order_acquire); }

void SetPerformanceCounterSource(PerformanceCounterSource source, int64_t frequency) {
  if (source == nullptr || frequency <= 0) {
    source = &SystemCounter;
    frequency = kSystemFrequency;
  }
  // Stored before the source, so a thread that has seen the new source also sees its frequency.
  g_frequency.store(frequency, std::memory_order_release);
  g_source.store(source, std::memory_order_release);
}

}  // namespace platform
