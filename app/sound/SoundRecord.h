#pragma once
// The static description of one sound: what to load and how many copies.

struct SoundRecord {
  static constexpr unsigned kStickyFocus = 0x40;
  static constexpr unsigned kGlobalFocus = 0x80;

  const char* file;
  int buffers;  // copies that may overlap; at least 1 is used
  int volume;   // 0 to 100, for ambient playback
  int slot;     // -1 until loaded
  unsigned flags;
};
