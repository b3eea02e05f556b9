#pragma once
// The keyboard as it is now, in virtual keys: whether a key is held and the
// name the keyboard layout gives it. Tests may replace the held-key source.
#include <cstdint>

// True while the key is held (SDL's keyboard state).
bool rhIsVirtualKeyDown(uint16_t vk);
// The layout's name of the key; false when it has none.
bool rhVirtualKeyName(uint16_t vk, char* out, int size);
// The character the key types with or without Shift (Latin letters, digits
// and the punctuation keys of the layout); 0 when it types none.
uint32_t rhVirtualKeyCharacter(uint16_t vk, bool shift);
// Replaces the held-key source (null: SDL's keyboard state again).
void rhSetKeyDownSource(bool (*source)(uint16_t vk));
