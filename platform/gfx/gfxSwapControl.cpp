/*
 * Turns a vertical-sync mode into a swap interval and applies it to the current GL context,
 * reporting back what SDL says is in effect.
 */
#include "platform/gfx/gfxSwapControl.h"

#include <SDL2/SDL.h>

#include <cstdio>

int gfxSwapIntervalOf(int mode) {
  switch (mode) {
    case 0:
      return 0;
    case 3:
      return 2;
    // Modes 1 and 2 land here, and so does an unknown mode.
    default:
      return 1;
  }
}

int gfxApplyVSyncMode(int mode) {
  if (!SDL_GL_GetCurrentContext()) {
    std::fprintf(stderr, "gfxApplyVSyncMode: no current GL context\n");
    return 0;
  }
  const int wanted = gfxSwapIntervalOf(mode);
  if (SDL_GL_SetSwapInterval(wanted) == 0) return SDL_GL_GetSwapInterval();
  std::fprintf(stderr, "gfxApplyVSyncMode: swap interval %d refused (%s), syncing every frame\n", wanted,
               SDL_GetError());
  // There is no second try when interval 1 was itself the one refused.
  if (wanted != 1 && SDL_GL_SetSwapInterval(1) != 0)
    std::fprintf(stderr, "gfxApplyVSyncMode: swap interval 1 refused too (%s)\n", SDL_GetError());
  return SDL_GL_GetSwapInterval();
}
