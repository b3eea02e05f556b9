/*
 * Wraps a pthread mutex set up as recursive, so nested Enter calls on one thread only raise a
 * count.
 */
#include "platform/thread/PlatformCriticalSection.h"

namespace platform {

PlatformCriticalSection::PlatformCriticalSection() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // With a default mutex, a second Enter by the holding thread could deadlock.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&m_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

PlatformCriticalSection::~PlatformCriticalSection() { pthread_mutex_destroy(&m_mutex); }

void PlatformCriticalSection::Enter() { pthread_mutex_lock(&m_mutex); }

void PlatformCriticalSection::Leave() { pthread_mutex_unlock(&m_mutex); }

// Also succeeds when the calling thread already holds it, and then needs its own Leave.
bool PlatformCriticalSection::TryEnter() { return pthread_mutex_trylock(&m_mutex) == 0; }

}  // namespace platform
