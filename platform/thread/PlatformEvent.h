#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

enum class WaitResult {
  Signalled,
  Timeout,
  Failed,
};

// An event: signalled by Set, waited on by Wait. An automatic-reset event
// releases one wait per signal and resets itself; a manual-reset event stays
// signalled, releasing every wait, until Reset.
class PlatformEvent {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

  PlatformEvent(bool manualReset, bool initiallySignalled);
  PlatformEvent(const PlatformEvent&) = delete;
  PlatformEvent& operator=(const PlatformEvent&) = delete;

  void Set();
  void Reset();
  // Waits up to timeoutMs (kInfinite: no limit; 0: just tests).
  WaitResult Wait(uint32_t timeoutMs);

 private:
  const bool m_manualReset;
  bool m_signalled;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
};

}  // namespace platform
