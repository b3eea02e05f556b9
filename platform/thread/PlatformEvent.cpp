/*
 * One flag under a mutex holds the signal, so a Set made before anyone waits is kept, and repeated
 * Sets before a Wait count as one.
 */
#include "platform/thread/PlatformEvent.h"

#include <chrono>

namespace platform {

PlatformEvent::PlatformEvent(bool manualReset, bool initiallySignalled)
    : m_manualReset(manualReset), m_signalled(initiallySignalled) {}

void PlatformEvent::Set() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = true;
  if (m_manualReset)
    m_changed.notify_all();
  else
    m_changed.notify_one();
}

void PlatformEvent::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = false;
}

WaitResult PlatformEvent::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const auto signalled = [this] { return m_signalled; };
  if (timeoutMs == kInfinite)
    m_changed.wait(lock, signalled);
  else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled))
    return WaitResult::Timeout;
  // Still under the lock, so of several waiters only one can consume an automatic-reset signal.
  if (!m_manualReset) m_signalled = false;
  return WaitResult::Signalled;
}

}  // namespace platform
