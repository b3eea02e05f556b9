#include "platform/time/PlatformSleep.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace platform {

void PlatformSleep(uint32_t milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec ts;
  ts.tv_sec = milliseconds / 1000;
  ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // Resume after signals until the whole time has passed.
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

}  // namespace platform
