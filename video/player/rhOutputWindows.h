#pragma once
// The outputs' own windows on the SDL event pump: an output registers its
// window and receives that window's events as its window messages (close,
// paint, and a move as WM_WINDOWPOSCHANGING then WM_WINDOWPOSCHANGED), on
// whichever thread pumps the events. Events of a registered window are taken
// off the queue, so none of them reaches the main window's. The SDL event
// filter is installed with a window when it is not in place and passes every
// other event on to the filter it replaced (installing it drops the events
// then waiting).
#include <cstdint>

#include "video/player/rhWindowPos.h"

union SDL_Event;
struct SDL_Window;

class rhOutputWindows {
 public:
  // message: WM_CLOSE, WM_PAINT, RH_WM_WINDOWPOSCHANGING (pos may be
  // changed), RH_WM_WINDOWPOSCHANGED; called with no lock of this registry
  // held.
  using Handler = void (*)(void* user, uint32_t message, rhWindowPos* pos);

  static void Register(SDL_Window* window, Handler handler, void* user);
  // After it returns the handler is not called for the window again.
  static void Unregister(SDL_Window* window);
  static bool IsRegistered(SDL_Window* window);
};
