/*
 * Shows or hides the pointer and reports held buttons through SDL.
 */
#include "platform/window/rhSystemCursor.h"

#include <SDL.h>

void rhShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

unsigned rhMouseButtonsDown() {
  const Uint32 s = SDL_GetMouseState(nullptr, nullptr);
  unsigned m = 0;
  // Mapping each mask separately keeps the returned bits independent of SDL's numbering.
  if (s & SDL_BUTTON_LMASK) m |= 0x1;
  if (s & SDL_BUTTON_MMASK) m |= 0x2;
  if (s & SDL_BUTTON_RMASK) m |= 0x4;
  if (s & SDL_BUTTON_X1MASK) m |= 0x8;
  if (s & SDL_BUTTON_X2MASK) m |= 0x10;
  return m;
}
