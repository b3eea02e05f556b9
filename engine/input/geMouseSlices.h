#pragma once

#include <cstdint>

// A frame's raw mouse motion grouped into fixed slices of time (a sixtieth of
// a second) by when each report's motion happened. A response that grows
// faster than the motion (the view's rotation slew) applied per slice turns
// the same motion alike at any frame rate; applied to a frame's sum it would
// turn further the slower the frames are drawn. A slice that straddles two
// frames is carried over, so its whole motion counts once.
class geMouseSlices {
 public:
  static constexpr int kSlicesPerSecond = 60;
  static constexpr int kMaxSlices = 128;

  explicit geMouseSlices(double ticksPerSecond = 1000000.0) : m_ticksPerSecond(ticksPerSecond) {}

  // The next frame's reports follow.
  void BeginFrame();
  // One report: its counts and the time of its motion (timer ticks).
  void Add(int32_t dx, int32_t dy, uint32_t time);
  // The frame's summed counts are these (and not zero).
  bool IsFrameMotion(int32_t dx, int32_t dy) const;
  // The sum over this frame's slices of response(counts of the slice) along
  // the axis (0 x, 1 y), less the response to the part of its first slice an
  // earlier frame already had.
  double Apply(int axis, double (*response)(double)) const;

 private:
  struct Slice {
    int64_t id = 0;
    uint32_t first = 0, last = 0;  // the times of its first and last report
    int32_t counts[2] = {0, 0};
  };
  // This frame's first slice goes on with the carried one: the same slice,
  // and its reports later than the carried ones (times that stand still, as
  // without a timer, start a slice of their own each frame).
  bool Continues() const;
  double m_ticksPerSecond;
  Slice m_slices[kMaxSlices];
  int m_count = 0;
  int32_t m_frame[2] = {0, 0};
  bool m_hasCarry = false;
  Slice m_carry;  // the newest slice of the frames before, whole so far
};

// The frame application's slices; null when there is none.
extern geMouseSlices* g_MouseSlices;
