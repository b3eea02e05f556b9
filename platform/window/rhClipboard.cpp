/*
 * Thin wrappers over SDL's clipboard that first check the video subsystem, so calls made before
 * start-up or after shutdown fail quietly.
 */
#include "platform/window/rhClipboard.h"

#include <SDL.h>

#include <cstdio>

namespace {

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool rhSetClipboardText(const std::string& utf8) {
  if (!VideoUp()) return false;
  if (SDL_SetClipboardText(utf8.c_str()) != 0) {
    std::fprintf(stderr, "rhSetClipboardText - %s\n", SDL_GetError());
    return false;
  }
  return true;
}

std::string rhGetClipboardText() {
  if (!VideoUp() || !SDL_HasClipboardText()) return "";
  char* text = SDL_GetClipboardText();  // SDL's copy, "" on failure, never null
  std::string out = text ? text : "";
  // The text belongs to the caller and must go back through SDL's own allocator, after the copy.
  SDL_free(text);
  return out;
}

bool rhHasClipboardText() { return VideoUp() && SDL_HasClipboardText(); }
