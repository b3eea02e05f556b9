/* Preloaded into the program an end-to-end run starts when the run fixes the
 * clock: time() answers the seconds in RH_E2E_TIME, so the racks and the
 * breaker the program draws from its clock-seeded random numbers are the same
 * run after run. Everything else keeps the real clocks. */
#include <stdlib.h>
#include <time.h>

time_t time(time_t* out) {
  const char* fixed = getenv("RH_E2E_TIME");
  struct timespec now;
  time_t t;
  if (fixed && *fixed) {
    t = (time_t)strtoll(fixed, NULL, 10);
  } else {
    clock_gettime(CLOCK_REALTIME, &now);
    t = now.tv_sec;
  }
  if (out) *out = t;
  return t;
}
