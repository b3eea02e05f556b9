/*
 * Answers questions about virtual keys by first turning the key into an SDL scan code, then asking
 * SDL for the held state or the layout's key code. A replacement source set through
 * rhSetKeyDownSource affects only the held test; names and characters still come from SDL.
 */
#include "platform/window/rhKeyState.h"

#include <SDL.h>

#include <cstdio>

#include "platform/window/rhKeyTable.h"

namespace {

bool (*g_source)(uint16_t) = nullptr;

// The scan code of a virtual key: letters and digits where the layout puts
// them, every other key by its position.
SDL_Scancode ScancodeOf(uint16_t vk) {
  // SDL's letter key codes are the lower-case ones, so 'C' becomes SDLK_a + 2. A letter or digit
  // the layout lacks falls through to the table.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    const SDL_Keycode k = vk >= 'A' ? (SDL_Keycode)(SDLK_a + (vk - 'A')) : (SDL_Keycode)(SDLK_0 + (vk - '0'));
    const SDL_Scancode s = SDL_GetScancodeFromKey(k);
    if (s != SDL_SCANCODE_UNKNOWN) return s;
  }
  for (int i = 0; i < g_rhKeyTableCount; ++i)
    if (g_rhKeyTable[i].vk == vk) return (SDL_Scancode)g_rhKeyTable[i].scancode;
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

bool rhIsVirtualKeyDown(uint16_t vk) {
  if (g_source) return g_source(vk);
  const SDL_Scancode s = ScancodeOf(vk);
  if (s == SDL_SCANCODE_UNKNOWN) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return state && (int)s < count && state[s] != 0;
}

bool rhVirtualKeyName(uint16_t vk, char* out, int size) {
  if (!out || size <= 0) return false;
  out[0] = 0;
  const SDL_Scancode s = ScancodeOf(vk);
  if (s == SDL_SCANCODE_UNKNOWN) return false;
  const SDL_Keycode k = SDL_GetKeyFromScancode(s);
  const char* name = k != SDLK_UNKNOWN ? SDL_GetKeyName(k) : "";
  // A key without a layout name falls back to the name of its position.
  if (!name || !*name) name = SDL_GetScancodeName(s);
  if (!name || !*name) return false;
  std::snprintf(out, (size_t)size, "%s", name);
  return true;
}

uint32_t rhVirtualKeyCharacter(uint16_t vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : (uint32_t)(vk - 'A' + 'a');
  const SDL_Scancode s = ScancodeOf(vk);
  if (s == SDL_SCANCODE_UNKNOWN) return 0;
  const SDL_Keycode k = SDL_GetKeyFromScancode(s);
  // Control characters such as Return's 13, and codes from 0x80 up, count as typing nothing.
  if (k <= 0 || k >= 0x80 || k < 0x20) return 0;
  if (!shift) return (uint32_t)k;
  static const char kPlain[] = "1234567890-=[]\\;',./`";
  static const char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
  // The two strings pair by index and must stay equally long: '2' at index 1 gives '@'.
  for (int i = 0; kPlain[i]; ++i)
    if (kPlain[i] == (char)k) return (uint32_t)(unsigned char)kShifted[i];
  return (uint32_t)k;
}

void rhSetKeyDownSource(bool (*source)(uint16_t vk)) { g_source = source; }
