/*
 * Sorts mouse reports into time slices and applies a response curve to each slice's total. A frame
 * runs BeginFrame, then Add for its reports, then Apply. BeginFrame keeps the newest slice as the
 * carry, which lets Apply charge a slice split between frames only for its new part.
 */
#include "engine/input/geMouseSlices.h"

geMouseSlices* g_MouseSlices = nullptr;

void geMouseSlices::BeginFrame() {
  if (m_count > 0) {
    Slice last = m_slices[m_count - 1];
    // A lone slice that continues the carry takes over its counts and start, so one slice can span
    // many short frames. This must happen before m_count is cleared, because Continues reads the
    // first slice.
    if (m_count == 1 && Continues()) {
      last.counts[0] += m_carry.counts[0];
      last.counts[1] += m_carry.counts[1];
      last.first = m_carry.first;
    }
    m_carry = last;
    m_hasCarry = true;
  }
  m_count = 0;
  m_frame[0] = m_frame[1] = 0;
}

void geMouseSlices::Add(int32_t dx, int32_t dy, uint32_t time) {
  // At 1000000 ticks per second, time 40000 gives 2.4 and so slice 2. Without a tick rate all
  // reports share slice 0.
  const int64_t id = m_ticksPerSecond > 0 ? (int64_t)((double)time * kSlicesPerSecond / m_ticksPerSecond) : 0;
  m_frame[0] += dx;
  m_frame[1] += dy;
  // Reports arrive in time order; a full list keeps the rest in its last slice.
  if (m_count == 0 || (m_slices[m_count - 1].id != id && m_count < kMaxSlices)) {
    m_slices[m_count] = Slice{};
    m_slices[m_count].id = id;
    m_slices[m_count].first = time;
    ++m_count;
  }
  m_slices[m_count - 1].last = time;
  m_slices[m_count - 1].counts[0] += dx;
  m_slices[m_count - 1].counts[1] += dy;
}

bool geMouseSlices::Continues() const {
  return m_count > 0 && m_hasCarry && m_slices[0].id == m_carry.id &&
         int32_t(m_slices[0].first - m_carry.last) > 0;
}

bool geMouseSlices::IsFrameMotion(int32_t dx, int32_t dy) const {
  return m_count > 0 && (dx != 0 || dy != 0) && dx == m_frame[0] && dy == m_frame[1];
}

double geMouseSlices::Apply(int axis, double (*response)(double)) const {
  double total = 0.0;
  for (int i = 0; i < m_count; ++i) {
    const double counts = m_slices[i].counts[axis];
    if (i == 0 && Continues()) {
      const double before = m_carry.counts[axis];
      // With a squaring response, 3 counts carried and 2 new ones add 25 - 9 = 16. Together with
      // the 9 of the earlier frame that makes 25, as if all 5 had come at once.
      total += response(before + counts) - response(before);
    } else if (counts != 0.0) {
      total += response(counts);
    }
  }
  return total;
}
