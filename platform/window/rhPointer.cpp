/*
 * Passes pointer shape, pointer position and keyboard focus requests to SDL.
 */
#include "platform/window/rhPointer.h"

#include <SDL2/SDL.h>

#include "platform/window/rhWindow.h"

void rhSetPointerShape(void* cursor) {
  if (cursor) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}

void rhPointerOnScreen(int* x, int* y) { SDL_GetGlobalMouseState(x, y); }

void rhGiveKeyboardFocus(rhWindow* window) {
  SDL_Window* w = window ? window->GetSDLWindow() : nullptr;
  // A null owner or hidden window makes this a no-op.
  if (w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN)) SDL_SetWindowInputFocus(w);
}
