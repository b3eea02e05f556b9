#pragma once
// The one fixed translation from SDL keys to the game's virtual keys
// (rhMessages.h). Letters and digits follow the keyboard layout (the SDL key
// code); every other key follows its position (the SDL scan code), so the
// stored key map means the same keys on every layout.
#include <cstdint>

struct rhKeyTableEntry {
  int32_t scancode;  // SDL_Scancode
  uint16_t vk;       // VK_* code
  bool extended;     // sets RH_KF_EXTENDED in the key message
};

// The table over scan codes, in scan-code order; letters and digits by layout
// are handled before it (rhVirtualKey).
extern const rhKeyTableEntry g_rhKeyTable[];
extern const int g_rhKeyTableCount;

// The virtual key of an SDL key event (its key code and scan code); 0 when
// the key has none. *extended (may be null) receives the extended-key bit.
uint16_t rhVirtualKey(int32_t sdlKeycode, int32_t sdlScancode, bool* extended);
