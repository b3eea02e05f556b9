/*
 * Turns mouse reports into the speed of the forward stroke. Each report updates a running
 * position; forward ones feed a ring of entries and four running sums, from which the speed comes
 * without a pass over the ring. Drawing back empties the window, and a pause longer than the
 * window starts a new stroke. Stroke_Begin has to run first, as it sets the window and the fit
 * method. Whatever changes an entry must also take its old terms out of the sums and put the new
 * ones in.
 */
#include "match/aids/StrokeFit.h"

namespace {

struct Entry {
  // Position sum at the entry; `t` counts ticks from the stroke's startTime, which keeps the sums
  // small.
  int32_t p;
  int32_t t;
};

struct StrokeState {
  // With 256 slots the uint8_t indices wrap by themselves: the slot after 255 is 0, and Before(0)
  // is 255. Another ring size would break this.
  Entry ring[kStrokeRingSize];
  uint8_t newest = 0;  // index of the newest entry
  uint8_t oldest = 0;
  int32_t count = 0;
  int32_t positionSum = 0;
  int32_t window = 0;
  int32_t accumulation = 0;
  int32_t method = 0;
  uint32_t startTime = 0;
  uint32_t lastTime = 0;
  // Ticks since the newest entry that no entry covers yet.
  int32_t pending = 0;
  // The current stroke's reports: the position sum before its first forward
  // movement, that report's time and the time it moved over.
  int32_t reportStart = 0;
  uint32_t firstReport = 0;
  int64_t reportSpan = 0;
  bool reported = false;
  // Method 1: over entries; method 2: over the velocity samples.
  double sumA = 0, sumB = 0, sumC = 0, sumD = 0;
};

StrokeState s;

void ClearWindow() {
  s.count = 0;
  s.newest = s.oldest = 0;
  s.pending = 0;
  s.sumA = s.sumB = s.sumC = s.sumD = 0.0;
}

// Method 1 sums: Σp, Σp², Σt, Σp·t.
void PositionTerms(const Entry& e, double sign) {
  const double p = e.p, t = e.t;
  s.sumA += sign * p;
  s.sumB += sign * p * p;
  s.sumC += sign * t;
  s.sumD += sign * p * t;
}

// Method 2 sums of the velocity sample of `e` after `before`: Σt, Σv, Σt·v, Σt².
void VelocityTerms(const Entry& before, const Entry& e, double sign) {
  const double dt = double(e.t) - double(before.t);
  if (dt == 0.0) return;  // never stored: equal times are merged
  // Forward movement lowers the position, so the difference is taken backwards: from 0 to -30 in
  // 10 ticks gives 3.
  const double v = (double(before.p) - double(e.p)) / dt;
  const double t = e.t;
  s.sumA += sign * t;
  s.sumB += sign * v;
  s.sumC += sign * t * v;
  s.sumD += sign * t * t;
}

uint8_t Before(uint8_t index) { return uint8_t(index - 1); }

// The terms of the newest entry (method 2: its velocity sample, when it has one).
void NewestTerms(double sign) {
  if (s.method == STROKE_FIT_POSITION)
    PositionTerms(s.ring[s.newest], sign);
  else if (s.method == STROKE_FIT_VELOCITY && s.count >= 2)
    VelocityTerms(s.ring[Before(s.newest)], s.ring[s.newest], sign);
}

void RemoveOldest() {
  if (s.count <= 1) return;
  if (s.method == STROKE_FIT_POSITION)
    PositionTerms(s.ring[s.oldest], -1.0);
  else if (s.method == STROKE_FIT_VELOCITY)
    VelocityTerms(s.ring[s.oldest], s.ring[uint8_t(s.oldest + 1)], -1.0);
  s.oldest = uint8_t(s.oldest + 1);
  --s.count;
}

constexpr int32_t kReportInterval = 8000;  // 8 ms, the common mouse report period

void StartStroke(uint32_t time, int movement) {
  ClearWindow();
  const int32_t interval = s.accumulation > 0 ? s.accumulation : kReportInterval;
  const int64_t gap = s.reported ? int64_t(uint32_t(time - s.lastTime)) : interval;
  // The caller has already added the movement, so it is taken off again to get the position before
  // the stroke.
  s.reportStart = s.positionSum - movement;
  s.firstReport = time;
  // With an interval of 8000, a gap of 3000 is kept, while one of 50000 counts as 8000.
  s.reportSpan = gap > 0 && gap < interval ? gap : interval;
  s.startTime = time;
  s.ring[0] = {s.positionSum, 0};
  s.count = 1;
  if (s.method == STROKE_FIT_POSITION) PositionTerms(s.ring[0], 1.0);
}

void StoreEntry(int32_t t) {
  Entry& last = s.ring[s.newest];
  if (t == last.t) {  // nothing between them to divide by: merge
    NewestTerms(-1.0);
    last.p = s.positionSum;
    NewestTerms(1.0);
    return;
  }
  // Must precede the store: in a full ring the slot after the newest is the oldest.
  if (s.count == kStrokeRingSize) RemoveOldest();
  s.newest = uint8_t(s.newest + 1);
  s.ring[s.newest] = {s.positionSum, t};
  ++s.count;
  NewestTerms(1.0);
  while (s.count > 1 && double(s.ring[s.newest].t) - double(s.ring[s.oldest].t) > double(s.window))
    RemoveOldest();
}

}  // namespace

void Stroke_Begin(int windowTicks, int accumulationTicks, int method) {
  s.window = windowTicks;
  s.accumulation = accumulationTicks;
  s.method = method;
  s.positionSum = 0;
  s.lastTime = 0;
  s.reported = false;
  s.reportStart = 0;
  ClearWindow();
}

void Stroke_AddSample(int movement, uint32_t time) {
  // lastTime stays as it is, so the time of an empty report counts towards the next real one.
  if (movement == 0) return;
  s.positionSum += movement;
  if (movement > 0) {  // drawn back: the forward stroke starts again
    ClearWindow();
    s.lastTime = time;
    s.reported = true;
    return;
  }
  if (s.count == 0) {
    StartStroke(time, movement);
  } else if (int64_t(time) - int64_t(s.lastTime) > s.window) {
    StartStroke(time, movement);
  } else {
    s.pending += int32_t(time - s.lastTime);
    // With an accumulation of 1000 and reports 400 ticks apart, pending reaches 400, 800, then
    // 1200, and the third report is stored.
    if (s.pending >= s.accumulation) {
      StoreEntry(int32_t(time - s.startTime));
      s.pending = 0;
    }
  }
  s.lastTime = time;
  s.reported = true;
}

double Stroke_GetSpeed() {
  if (s.count < 2) return kStrokeNoSpeed;
  if (s.pending != 0) {
    // Moves the newest entry up to the last report, so this read alters the window. Clearing
    // pending keeps a second call from adding the time again.
    NewestTerms(-1.0);
    Entry& e = s.ring[s.newest];
    e.t += s.pending;
    e.p = s.positionSum;
    NewestTerms(1.0);
    s.pending = 0;
  }
  const Entry& newest = s.ring[s.newest];
  const Entry& oldest = s.ring[s.oldest];
  if (newest.t == oldest.t) return kStrokeNoSpeed;
  if (s.count > 2 && s.method == STROKE_FIT_POSITION) {
    const double n = s.count;
    const double den = s.sumA * s.sumC - n * s.sumD;
    if (den == 0.0) return kStrokeNoSpeed;
    // The negated inverse slope of time over position. Entries (0,0), (-10,5), (-20,10) give (500
    // * 3 - 900) / (450 + 750 - 900 + 0) only when the signs are kept: the denominator is -30 * 15
    // + 3 * 250 = 300, so 600 / 300 = 2 counts per tick.
    return (s.sumB * n - s.sumA * s.sumA) / den * kStrokeTicksPerSecond;
  }
  if (s.count > 2 && s.method == STROKE_FIT_VELOCITY) {
    // Each velocity needs two entries, so there is one sample fewer than entries.
    const double m = s.count - 1;
    const double den = m * s.sumD - s.sumA * s.sumA;
    if (den == 0.0) return kStrokeNoSpeed;
    const double a = (m * s.sumC - s.sumA * s.sumB) / den;
    return ((s.sumB - s.sumA * a) / m + a * newest.t) * kStrokeTicksPerSecond;
  }
  return (double(oldest.p) - double(newest.p)) * kStrokeTicksPerSecond /
         (double(newest.t) - double(oldest.t));
}

double Stroke_GetReportSpeed() {
  const double moved = double(s.reportStart) - double(s.positionSum);
  if (s.count == 0 || moved <= 0.0) return kStrokeNoSpeed;
  // Reports 4000 ticks apart with a first span of 8000 give 12000; 30 counts then make 2500 per
  // second.
  const double span = double(uint32_t(s.lastTime - s.firstReport)) + double(s.reportSpan);
  return span > 0.0 ? moved * kStrokeTicksPerSecond / span : kStrokeNoSpeed;
}

int Stroke_SampleCount() { return s.count; }
