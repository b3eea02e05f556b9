#pragma once
// A player for the audio tracks of a compact disc: opens the drive on demand,
// plays the next, previous or a given audio track to its end, pauses and
// resumes for reasons callers combine in a mask, ejects and polls the drive.
// Nothing in the program starts it; the room music plays through the music player.
#include <cstdint>

class CdDrive;

enum CdState : int { CD_CLOSED = 0, CD_PLAYING = 1, CD_PAUSED = 2, CD_STOPPED = 3 };

bool CDOpen();
bool CDClose();
bool CDStop();
bool CDSetVolume(int percent);
bool CDPause();
bool CDEject();
bool CDIsMediaPresent();
bool CDIsAudioTrack();
int CDGetTrackCount();
uint32_t CDGetTrackLength();
bool CDPlayNext();
bool CDPlayPrevious();
bool CDPlay(int track);
bool CDPauseFor(uint32_t reasons);
bool CDResumeFor(uint32_t reasons);
int CDGetState();

int CDGetCurrentTrack();
void CDSetEnabled(bool enabled);
// Replaces the drive (null: the system's, which has no CD audio) and resets the player.
void CDSetDrive(CdDrive* drive);
