#pragma once
// Synthetic SDL input for the tests that drive dialogs through the window
// layer's translation, as the running program receives it.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>

#include "platform/window/rhEventPump.h"

namespace uitest {

// A pointer move (SDL_MOUSEMOTION) or a left button going down or up at (x, y).
inline SDL_Event MouseEvent(uint32_t type, int x, int y) {
  SDL_Event ev{};
  ev.type = type;
  if (type == SDL_MOUSEMOTION) {
    ev.motion.x = x, ev.motion.y = y;
  } else {
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x, ev.button.y = y;
    ev.button.clicks = 1;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  return ev;
}

// A left click at (x, y): the pointer moves there, the button goes down and up.
inline std::array<SDL_Event, 3> LeftClick(int x, int y) {
  return {MouseEvent(SDL_MOUSEMOTION, x, y), MouseEvent(SDL_MOUSEBUTTONDOWN, x, y),
          MouseEvent(SDL_MOUSEBUTTONUP, x, y)};
}

// A key going down (SDL_KEYDOWN) or up.
inline SDL_Event KeyEvent(uint32_t type, SDL_Keycode sym, SDL_Scancode scan) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.keysym.sym = sym;
  ev.key.keysym.scancode = scan;
  ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return ev;
}

// Puts only the synthetic event through the pump's translation: what the
// hidden window itself reports meanwhile is dropped.
inline void TranslateOnly(rhEventPump& pump, const SDL_Event& ev, uint32_t now) {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  pump.Translate(ev, now);
}

}  // namespace uitest
