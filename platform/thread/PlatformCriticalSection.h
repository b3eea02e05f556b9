#pragma once

#include <pthread.h>

namespace platform {

// A recursive mutex: the thread that holds it may enter it again, and must
// leave it as many times as it entered.
class PlatformCriticalSection {
 public:
  PlatformCriticalSection();
  ~PlatformCriticalSection();

  PlatformCriticalSection(const PlatformCriticalSection&) = delete;
  PlatformCriticalSection& operator=(const PlatformCriticalSection&) = delete;

  void Enter();
  void Leave();
  // True when the lock was taken without waiting.
  bool TryEnter();

 private:
  pthread_mutex_t m_mutex;
};

}  // namespace platform
