#pragma once
// The compact-disc drive the CD-audio player drives. Linux desktops offer no
// CD-audio device, so the program's drive never opens; tests give their own.
#include <cstdint>

enum CdMode : int {
  CD_MODE_OTHER = 0,
  CD_MODE_PLAYING,
  CD_MODE_PAUSED,
  CD_MODE_STOPPED,
  CD_MODE_NOT_READY,
  CD_MODE_OPEN
};

// Track, minutes, seconds, frames packed as in the player's positions: track
// in the low byte, then minutes, seconds, frames.
inline uint32_t CdTmsf(int track, int minutes, int seconds, int frames) {
  return (uint32_t)(track & 0xFF) | (uint32_t)(minutes & 0xFF) << 8 | (uint32_t)(seconds & 0xFF) << 16 |
         (uint32_t)(frames & 0xFF) << 24;
}

class CdDrive {
 public:
  virtual ~CdDrive() = default;
  // False when no drive can be opened.
  virtual bool Open();
  virtual void Close() {}
  virtual bool Stop() { return false; }
  virtual bool SetTimeFormatTmsf() { return false; }
  // The current position (TMSF).
  virtual bool GetPosition(uint32_t* tmsf) {
    (void)tmsf;
    return false;
  }
  // Plays from-to (TMSF) and tells the main window at the end.
  virtual bool Play(uint32_t from, uint32_t to) {
    (void)from;
    (void)to;
    return false;
  }
  virtual bool OpenDoor() { return false; }
  virtual bool IsMediaPresent(bool* present) {
    (void)present;
    return false;
  }
  virtual bool GetTrackCount(int* count) {
    (void)count;
    return false;
  }
  virtual bool IsAudioTrack(int track, bool* audio) {
    (void)track;
    (void)audio;
    return false;
  }
  // Length as minutes, seconds, frames packed like TMSF without the track.
  virtual bool GetTrackLength(int track, uint32_t* msf) {
    (void)track;
    (void)msf;
    return false;
  }
  virtual bool GetMode(CdMode* mode) {
    (void)mode;
    return false;
  }
  virtual void SetVolume(int percent) { (void)percent; }
  virtual void CloseMixer() {}
};
