#pragma once
// The player's preferences in memory: 45 integer slots and the values they
// had after the last reset. Read from and written to the preferences store
// by the registry module (Registry.h).
#include <cstdint>

#include "engine/prefs/UserPrefSlot.h"

class UserPrefs {
 public:
  UserPrefs();
  // Every slot and its reset copy back to the defaults.
  void SetDefaults();
  // The current value, or with fromDefaults the value after the last reset.
  int32_t Get(int slot, bool fromDefaults = false) const;
  int32_t GetValue(int slot) const { return Get(slot, false); }
  // Writers store into a slot directly; nothing here touches the store.
  void Set(int slot, int32_t value);
  int32_t GetMouseStrokeSensitivity() const { return Get(UP_MOUSE_STROKE_SENSITIVITY); }
  int32_t GetMouseRotationSensitivity() const { return Get(UP_MOUSE_ROTATION_SENSITIVITY); }
  int32_t GetRotationSlew() const { return Get(UP_ROTATION_SLEW); }

  static int32_t DefaultOf(int slot);

 private:
  int32_t m_values[UP_SLOT_COUNT];
  int32_t m_defaults[UP_SLOT_COUNT];
};

extern UserPrefs* g_UserPrefs;
