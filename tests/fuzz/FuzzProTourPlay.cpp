// The Pro Tour career blob of a profile, played on: a blob that reads has a
// round of its current event begun and played, another event's bracket played
// to its end, and is saved; the saved copy must read back and write the same.
// Every input ends within a time bound.
#include <chrono>
#include <cstdlib>
#include <vector>

#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "engine/math/geRandom.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr double kTimeBoundSeconds = 20.0;

// The event the career stands in, else the human's tour's next one.
RHEvent* CurrentEvent(RHSeason& s) {
  if (s.m_currentEvent) return s.m_currentEvent;
  RHTour* t = s.m_playerTour >= 0 ? s.GetTour(s.m_playerTour) : nullptr;
  return t ? t->GetEvent(t->GetCurrentEventIndex()) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto start = std::chrono::steady_clock::now();
  RandomSeed(static_cast<int>(size));
  RHSeason season;
  if (!season.LoadCareer(reinterpret_cast<const char*>(data), static_cast<int>(size))) return 0;
  if (RHEvent* e = CurrentEvent(season)) {
    e->BeginRound();
    e->PlayCurrentRound(-1);
    e->FinishRound();
  }
  // Another event's bracket closed: the last event of the first tour.
  if (season.NumTours() > 0) {
    RHTour* t = season.GetTour(0);
    if (RHEvent* last = t->GetEvent(t->EventCount() - 1); last && last != season.m_currentEvent)
      last->PlayAllMatches();
  }
  std::vector<uint8_t> out;
  if (season.WriteCareer(&out) < 0) return 0;
  RHSeason again;
  if (!again.LoadCareer(reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size())))
    __builtin_trap();
  std::vector<uint8_t> copy;
  again.WriteCareer(&copy);
  if (copy != out) __builtin_trap();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (seconds > kTimeBoundSeconds) __builtin_trap();
  return 0;
}
