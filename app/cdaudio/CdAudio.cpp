/*
 * Plays the audio tracks of a disc through a CdDrive and keeps its own record of the track, the
 * play state and the pause position. Requests check that record before they ask the drive, and
 * many failed commands end in Fail, which closes the device. CDOpen has to come first, since
 * CDPlay and the track steps refuse a device that is not open. CDPauseFor and CDResumeFor add a
 * hold on top, kept as a set of reason bits.
 */
#include "app/cdaudio/CdAudio.h"

#include "app/cdaudio/CdDrive.h"
#include "engine/log/geMessageLogger.h"

bool CdDrive::Open() {
  geLogPrintf(g_MessageLogger, 0, 0, "CDOpen - this system has no CD-audio device");
  return false;
}

namespace {

CdDrive g_systemDrive;
CdDrive* g_drive = &g_systemDrive;
bool g_enabled = true;
bool g_open = false;
int g_track = 1;
int g_state = CD_CLOSED;
uint32_t g_pausePosition = 0;
int g_trackCount = 0;
uint32_t g_trackLength = 0;
uint32_t g_reasons = 0;
bool g_pausedForReason = false;

// A failing query or command leaves the device closed.
bool Fail() {
  g_drive->Close();
  g_open = false;
  g_state = CD_CLOSED;
  return false;
}

// The track becomes current only once the drive has accepted the play command, so a failure leaves
// g_track as it was.
bool PlayTrackFromStart(int track) {
  uint32_t msf = 0;
  if (!g_drive->GetTrackLength(track, &msf)) return Fail();
  g_trackLength = msf;
  // The end position packs the track into the low byte and its length above: track 3 with length
  // 0x0A04 gives 0x0A0403.
  if (!g_drive->Play(CdTmsf(track, 0, 0, 0), (uint32_t)track | msf << 8)) return Fail();
  g_track = track;
  g_state = CD_PLAYING;
  return true;
}

bool Ready() {
  if (!g_enabled || g_pausedForReason || !g_open) return false;
  bool present = false;
  if (!g_drive->IsMediaPresent(&present) || !present) return false;
  int count = 0;
  if (!g_drive->GetTrackCount(&count) || count <= 0) return false;
  g_trackCount = count;
  return true;
}

bool IsAudio(int track) {
  bool audio = false;
  return g_drive->IsAudioTrack(track, &audio) && audio;
}

bool Step(int direction) {
  if (!Ready()) return false;
  const int start = g_track;
  // With one track the search below would be back at its start at once, so that track is restarted
  // directly.
  if (g_trackCount == 1) return IsAudio(1) && PlayTrackFromStart(1);
  int t = start;
  for (;;) {
    // Wraps at both ends: with five tracks, forward from 5 tries 1, and back from 1 tries 5.
    // Tracks without audio are passed over.
    t += direction;
    if (t > g_trackCount) t = 1;
    if (t < 1) t = g_trackCount;
    if (t == start) return false;
    if (IsAudio(t)) return PlayTrackFromStart(t);
  }
}

}  // namespace

// Null goes back to the system drive. The pointer is kept but never deleted here, so the drive
// must last until another is set.
void CDSetDrive(CdDrive* drive) {
  g_drive = drive ? drive : &g_systemDrive;
  g_enabled = true;
  g_open = false;
  g_track = 1;
  g_state = CD_CLOSED;
  g_pausePosition = 0;
  g_trackCount = 0;
  g_trackLength = 0;
  g_reasons = 0;
  g_pausedForReason = false;
}

void CDSetEnabled(bool enabled) { g_enabled = enabled; }
int CDGetCurrentTrack() { return g_track; }

bool CDOpen() {
  if (g_open) return true;
  if (!g_drive->Open()) return false;
  g_open = true;
  return true;
}

bool CDClose() {
  if (!g_enabled || !g_open) return true;
  if (g_state != CD_CLOSED) {
    geLogPrintf(g_MessageLogger, 0, 0, "*** CD ABORT ***");
    g_drive->Stop();
    g_drive->Close();
    g_open = false;
    g_state = CD_CLOSED;
  }
  return true;
}

bool CDStop() {
  if (!g_enabled) return false;
  g_drive->CloseMixer();
  if (g_open && g_state != CD_STOPPED) {
    g_drive->Stop();
    g_state = CD_STOPPED;
  }
  return true;
}

bool CDSetVolume(int percent) {
  if (!CDOpen()) return false;
  g_drive->SetVolume(percent);
  return true;
}

bool CDPause() {
  if (!g_enabled || !g_open || g_state == CD_PAUSED) return false;
  if (!g_drive->SetTimeFormatTmsf()) {
    geLogPrintf(g_MessageLogger, 0, 0, "CDPause():  error attempting to set the time format");
    return Fail();
  }
  // The position is read before CDStop stops the drive, and CD_PAUSED is set after it, because
  // CDStop leaves CD_STOPPED.
  if (!g_drive->GetPosition(&g_pausePosition)) {
    geLogPrintf(g_MessageLogger, 0, 0, "CDPause():  error attempting to get current track and position");
    return Fail();
  }
  CDStop();
  g_state = CD_PAUSED;
  return true;
}

bool CDEject() {
  if (!g_enabled || !CDOpen()) return false;
  // CDStop also moves the state to CD_STOPPED; from CD_CLOSED, as after a first open, CDClose
  // would leave the device open.
  CDStop();
  g_drive->OpenDoor();
  CDClose();
  return true;
}

bool CDIsMediaPresent() {
  bool present = false;
  if (!g_open || !g_drive->IsMediaPresent(&present)) return Fail();
  return present;
}

bool CDIsAudioTrack() {
  bool audio = false;
  if (!g_open || !g_drive->IsAudioTrack(g_track, &audio)) return Fail();
  return audio;
}

int CDGetTrackCount() {
  int count = 0;
  if (!g_open || !g_drive->GetTrackCount(&count)) {
    Fail();
    return 0;
  }
  g_trackCount = count;
  return count;
}

uint32_t CDGetTrackLength() {
  uint32_t msf = 0;
  if (!g_open || !g_drive->GetTrackLength(g_track, &msf)) {
    Fail();
    return 0;
  }
  return msf;
}

bool CDPlay(int track) {
  if (!g_enabled) return false;
  if (track == -1 && g_state == CD_PLAYING) return true;
  if (g_pausedForReason || !g_open) return false;
  bool present = false;
  int count = 0;
  if (!g_drive->IsMediaPresent(&present) || !present) return false;
  if (!g_drive->GetTrackCount(&count) || count <= 0) return false;
  g_trackCount = count;
  if (!g_drive->SetTimeFormatTmsf()) return Fail();
  // Zero or a negative number keeps the current track. It is set before the audio test because
  // CDPlayNext searches on from g_track.
  if (track > 0) g_track = track;
  if (!IsAudio(g_track)) return CDPlayNext();
  uint32_t msf = 0;
  if (!g_drive->GetTrackLength(g_track, &msf)) return Fail();
  g_trackLength = msf;
  const uint32_t from = g_state == CD_PAUSED ? g_pausePosition : CdTmsf(g_track, 0, 0, 0);
  const uint32_t to = (uint32_t)g_track | msf << 8;
  geLogPrintf(g_MessageLogger, 0, 4, "CD From %x, To %x", from, to);
  if (!g_drive->Play(from, to)) return Fail();
  g_state = CD_PLAYING;
  return true;
}

bool CDPlayNext() { return Step(1); }
bool CDPlayPrevious() { return Step(-1); }

bool CDPauseFor(uint32_t reasons) {
  g_reasons |= reasons;
  if (g_pausedForReason) return true;
  if (g_state == CD_PLAYING) {
    CDPause();
    g_pausedForReason = true;
    return true;
  }
  return false;
}

// With bits 1 and 2 held, clearing 1 returns false and clearing 2 then resumes. The flag goes down
// before CDPlay, which refuses while it is set; true means the hold ended, not that playing began.
bool CDResumeFor(uint32_t reasons) {
  if (!g_pausedForReason) return false;
  g_reasons &= ~reasons;
  if (g_reasons) return false;
  g_pausedForReason = false;
  CDPlay(-1);
  return true;
}

int CDGetState() {
  if (!g_enabled || !g_open) return g_state;
  CdMode mode = CD_MODE_OTHER;
  if (!g_drive->GetMode(&mode)) {
    Fail();
    return g_state;
  }
  if (g_state == CD_CLOSED || g_state == CD_STOPPED) return g_state;
  switch (mode) {
    case CD_MODE_PLAYING:
      g_state = CD_PLAYING;
      break;
    case CD_MODE_PAUSED:
      g_state = CD_PAUSED;
      break;
    case CD_MODE_NOT_READY:
    case CD_MODE_OPEN:
      g_state = CD_STOPPED;
      break;
    // CDPause stops the drive, so a stopped drive must not overwrite CD_PAUSED, or CDPlay would
    // not use the saved position.
    case CD_MODE_STOPPED:
      if (g_state != CD_PAUSED && g_pausedForReason) g_state = CD_STOPPED;
      break;
    default:
      break;
  }
  return g_state;
}
