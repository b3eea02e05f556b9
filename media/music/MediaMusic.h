#pragma once
// The background music: one file at a time decoded into a stream of the
// sound mixer, started, paused, stopped, looped at its end and set in volume,
// with two holding reasons (the application inactive, a movie playing) that
// pause it until the last one ends. Main thread only; the main loop polls
// the completion event.
#include <cstdint>

namespace platform {
class SoundMixer;
}

constexpr int kMediaHoldInactive = 0x1;
constexpr int kMediaHoldMovie = 0x2;

enum MediaState { kMediaNone = 0, kMediaStopped = 1, kMediaPaused = 2, kMediaRunning = 3 };

// The mixer the music plays into (null takes it out; the music stays but is
// silent until a mixer is given again).
void MediaSetMixer(platform::SoundMixer* mixer);

bool OnMediaInit();
void OnMediaOpen(const char* path, bool loop);
bool OnMediaPlay();
void OnMediaPause();
void OnMediaStop();
void MediaStopRewind();
void OnMediaVolume(int volume);
// Non-null while a file is open; the main loop tests MediaEventPending.
const void* GetMediaEventHandle();
bool MediaEventPending();
void OnMediaEvent();
bool OnMediaPauseFor(int reason);
bool OnMediaResumeFor(int reason);
void OnMediaClose();

int MediaGetState();
bool MediaCanPlay();
bool MediaCanStop();
bool MediaCanPause();
bool MediaHasGraph();
int MediaGetHolds();
// The stream's gain, from the last volume (hundredths of a decibel
// volume x 25 - 2500).
float MediaGetGain();
// Frames the mixer has taken from the current file since it was opened or
// rewound.
uint64_t MediaPlayedFrames();

// The CD-audio line of the sound card: there is none on this platform, so
// opening logs "Mixer device not found" and fails, and setting fails.
bool MixerOpenCDVolume();
bool MixerSetCDVolume(int percent);
void MixerClose();
