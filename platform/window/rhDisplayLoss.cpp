#include "platform/window/rhDisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<rhDisplayLoss::LogHook> g_log{nullptr};
std::atomic<bool> g_ending{false};
thread_local bool t_ending = false;

int OnIOError(Display* d) { rhDisplayLoss::End(d ? DisplayString(d) : nullptr); }

}  // namespace

void rhDisplayLoss::SetLogHook(LogHook hook) { g_log = hook; }

void rhDisplayLoss::Install() { XSetIOErrorHandler(OnIOError); }

void rhDisplayLoss::End(const char* displayName) {
  // The thread already ending (its log line reached the display again) ends now.
  if (t_ending) _exit(kExitCode);
  t_ending = true;
  if (g_ending.exchange(true)) {
    // Another thread logs and ends the process; this one must not return into Xlib.
    for (;;) pause();
  }
  char line[256];
  std::snprintf(line, sizeof line, "X display %s lost (the X server closed the connection): the program ends",
                displayName && *displayName ? displayName : "(unnamed)");
  if (LogHook hook = g_log.load()) {
    hook(line);
  } else {
    const size_t n = std::strlen(line);
    line[n] = '\n';
    (void)!write(2, line, n + 1);
  }
  _exit(kExitCode);
}
