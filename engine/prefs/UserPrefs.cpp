/*
 * Keeps two slot arrays filled from one constant table. Set changes the current values alone, so
 * the reset copy keeps what SetDefaults stored: after Set(2, 70), Get(2) gives 70 and Get(2, true)
 * gives 100.
 */
#include "engine/prefs/UserPrefs.h"

UserPrefs* g_UserPrefs = nullptr;

namespace {
constexpr int32_t kDefaults[UP_SLOT_COUNT] = {
    1,   0,  100, 100, 100, 100, 50, 1, 8, 8,  // 0-9
    50,  50, 1,   2,   0,   40,  50, 0, 1, 0,  // 10-19
    1,   1,  50,  4,   4,   1,   0,  0, 1, 1,  // 20-29
    120, 0,  1,   0,   1,   0,   5,  3, 0, 0,  // 30-39
    1,   0,  35,  0,   0,                      // 40-44
};
}  // namespace

UserPrefs::UserPrefs() { SetDefaults(); }

void UserPrefs::SetDefaults() {
  for (int i = 0; i < UP_SLOT_COUNT; ++i) m_values[i] = m_defaults[i] = kDefaults[i];
}

int32_t UserPrefs::DefaultOf(int slot) { return slot >= 0 && slot < UP_SLOT_COUNT ? kDefaults[slot] : 0; }

int32_t UserPrefs::Get(int slot, bool fromDefaults) const {
  // A slot out of range reads as 0, which is also a valid value, so the result cannot tell a bad
  // slot from a stored 0.
  if (slot < 0 || slot >= UP_SLOT_COUNT) return 0;
  return fromDefaults ? m_defaults[slot] : m_values[slot];
}

void UserPrefs::Set(int slot, int32_t value) {
  if (slot >= 0 && slot < UP_SLOT_COUNT) m_values[slot] = value;
}
