#pragma once
// A device display for the targets whose data goes on to the device (effects
// compiled, textures uploaded): SDL's off-screen video driver on Mesa's EGL
// with the software rasterizer, so no X server is needed. Made once a process
// and kept to its end; a machine without it fails the target loudly.
#include <cstdio>
#include <cstdlib>

#include "engine/display/geDisplayD3D.h"
#include "platform/window/rhWindow.h"

namespace rhfuzz {

inline geDisplayD3D* Display() {
  static geDisplayD3D* const display = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("LP_NUM_THREADS", "0", 0);  // llvmpipe draws on the calling thread
    constexpr int kW = 64, kH = 48;
    rhWindow* window = rhWindow::Create("fuzz", kW, kH, false);
    auto* d = new geDisplayD3D;
    if (!window || d->Init(window, kW, kH, 32, nullptr) != 0 || !d->IsDeviceReady()) {
      std::fprintf(stderr, "fuzz: no off-screen GL 3.3 display (SDL off-screen driver on Mesa EGL): %s\n",
                   window ? "the display did not start" : "no window");
      std::abort();
    }
    return d;
  }();
  return display;
}

}  // namespace rhfuzz
