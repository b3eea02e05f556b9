#pragma once
// A test's own connection to the run's X server (the injector of XTest input).
// Under load a connection was once refused while the test before it had just
// connected: a few tries over two seconds before the display counts as absent.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>

namespace rhtest {

inline Display* OpenTestDisplay() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (Display* d = XOpenDisplay(nullptr)) return d;
    if (!std::getenv("DISPLAY")) break;
    usleep(200000);
  }
  return nullptr;
}

}  // namespace rhtest
