#pragma once
// The table of key commands: every binding of a key or mouse button to a game
// command, with its name, help text, current and default key and flags. Key
// codes: bits 0-7 the virtual key, 0x100 Alt, 0x200 Ctrl, 0x400 Shift; the
// mouse buttons are whole codes; 0xFF is unbound.
#include <cstdint>

constexpr int kCommandCount = 103;

enum : uint16_t {
  KC_ALT = 0x100,
  KC_CTRL = 0x200,
  KC_SHIFT = 0x400,
  KC_MOUSE_X2 = 0x0800,
  KC_MOUSE_L = 0x1000,
  KC_MOUSE_M = 0x2000,
  KC_MOUSE_R = 0x4000,
  KC_MOUSE_X1 = 0x8000,
  KC_UNBOUND = 0xFF,
};

enum : uint8_t { CF_HIDDEN = 4 };

struct CommandEntry {
  const char* name;  // null: unnamed
  const char* help;  // null: none
  uint16_t key;
  uint16_t defaultKey;
  uint8_t flags;
};

// Fills the table; the current keys become the default keys.
void SetupCommandTable();
const CommandEntry& KM_GetCommand(int command);
// The first command, in index order, bound to code and not hidden; kCommandCount when none
// (a code past 16 bits, a character queued whole, is bound to none).
int KM_FindCommand(uint32_t code);
uint16_t KM_GetCommandKey(int command);
// The key-map page's working copy.
int32_t* KM_EditKeys();
void KM_GetDefaultKeys();
void KM_GetKeys();
void KM_SetKeys();
// The first visible command whose edit key (not 0xFF) another visible command shares; -1 when none.
int KM_FindDuplicateKey();
// The display name of a key code, in one buffer the next call overwrites.
const char* KM_MakeKeyString(uint16_t code);
const char* KM_MakeCommandKeyString(int command);
bool IsMouseCode(uint16_t code);
// The current keys from a stored key map (the first count commands); a 0
// entry leaves that command's key as it is.
void KM_ApplyStoredKeys(const uint16_t* codes, int count);
