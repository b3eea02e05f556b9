#pragma once

#include <cstdint>
#include <vector>

class geTimer;

// A named timing probe: collects the intervals between samples on a
// millisecond timer and reports period, average, best and worst to the log.
class geProfiler {
 public:
  static constexpr int kMaxSamples = 65536;

  geProfiler(const char* name, bool periodic, bool fullReport, int reportLevel, double periodSeconds,
             int sinkKind, bool reportWhenFull);
  virtual ~geProfiler();

  geProfiler(const geProfiler&) = delete;
  geProfiler& operator=(const geProfiler&) = delete;

  void SetName(const char* name);
  void Mark();
  void Reset();
  // Records the interval since the mark; true when it reported.
  bool Sample(bool forceReport, bool dumpSamples);
  // The same with the timer's tick count given.
  bool SampleAt(int64_t now, bool forceReport, bool dumpSamples);
  void Report(int sinkKind, bool full, double periodSeconds);
  void Dump(int count);
  // Reset with the timer's tick count given.
  void ResetAt(int64_t now);

  int GetCount() const { return m_count; }
  int64_t GetBest() const { return m_best; }

 private:
  geTimer* m_timer;
  int m_count = 0;
  bool m_periodic;
  bool m_fullReport;
  bool m_reportWhenFull;
  int m_sinkKind;
  double m_periodMs;
  double m_elapsedMs = 0.0;
  int64_t m_mark = 0;
  int64_t m_previous = 0;
  int64_t m_last = 0;
  double m_sum = 0.0;
  int64_t m_best = 9999999;
  int64_t m_worst = 0;
  double m_average = 0.0;
  char m_name[128] = {};
  std::vector<int64_t> m_samples;
  int m_reportLevel;
};
