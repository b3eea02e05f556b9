#pragma once
// The age of an input report stamped serverMs by the window system's
// millisecond clock and read at localMs by this machine's: the two clocks
// differ by an unknown offset, taken as the smallest difference seen so far
// (the report read soonest after it happened). Reports read late, in a
// burst, are aged by how much later than that they were read.
#include <cstdint>

class rhReportAge {
 public:
  uint32_t Of(uint32_t serverMs, int64_t localMs) {
    const int64_t gap = localMs - int64_t(serverMs);
    if (!m_have || gap < m_least) m_least = gap, m_have = true;
    // A server clock that jumped back (its 32 bits wrapped) starts anew.
    if (gap - m_least > 60000) m_least = gap;
    // A millisecond is the clocks' own rounding, not a delay.
    const int64_t age = gap - m_least;
    return age > 1 ? uint32_t(age) : 0u;
  }

 private:
  int64_t m_least = 0;
  bool m_have = false;
};
