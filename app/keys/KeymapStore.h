#pragma once
// The command table's current keys in the preferences store's "Keymap" value:
// u16 command count, then one u16 key code per command in table order.

// At start, after the preferences were read: every key back to its default,
// then each non-zero stored code becomes its command's key.
void KM_LoadStoredKeys();
// Puts the current keys into the store's value, written when the window closes.
void KM_StoreKeys();
