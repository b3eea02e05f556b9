/*
 * Copies the command table's key codes to and from one binary value, low byte first.
 */
#include "app/keys/KeymapStore.h"

#include <cstdint>
#include <vector>

#include "app/Registry.h"
#include "app/keys/CommandTable.h"
#include "platform/registry/rhRegistryKey.h"

void KM_LoadStoredKeys() {
  // Defaults go in first, so a command with a zero stored code keeps its default key.
  KM_GetDefaultKeys();
  KM_SetKeys();
  uint16_t codes[kCommandCount];
  const int count = GetStoredKeymap(codes, kCommandCount);
  KM_ApplyStoredKeys(codes, count);
}

void KM_StoreKeys() {
  std::vector<uint8_t> data;
  data.reserve(2 + 2 * kCommandCount);
  auto put = [&data](uint16_t v) {
    // Code 0x0170 is stored as 70 01.
    data.push_back((uint8_t)(v & 0xFF));
    data.push_back((uint8_t)(v >> 8));
  };
  put((uint16_t)kCommandCount);
  for (int i = 0; i < kCommandCount; ++i) put(KM_GetCommandKey(i));
  SetCarriedValue("Keymap", RH_REG_BINARY, data);
}
