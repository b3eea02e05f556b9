/*
 * Keeps one piece of music in a single shared record and moves it between none, stopped, paused
 * and running. Opening makes a decoder whose stream joins the mixer still paused, so play and
 * pause just flip that stream's paused flag, while stop reloads the file. The main loop asks
 * MediaEventPending and then has OnMediaEvent consume the completion. Hold reasons, gain and mixer
 * outlive a close, so a file opened during a hold cannot play until the hold ends.
 */
#include "media/music/MediaMusic.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "media/music/MusicDecoder.h"
#include "platform/sound/SoundMixer.h"

namespace {

enum Event { kNoEvent = 0, kComplete = 1, kErrorAbort = 3 };

// The path, loop flag and gain are kept beside the decoder because Load builds a new decoder from
// them at each rewind.
struct MediaMusicState {
  platform::SoundMixer* mixer = nullptr;
  std::unique_ptr<MusicDecoder> decoder;
  std::string path;
  int state = kMediaNone;
  int holds = 0;
  bool heldPaused = false;
  bool loop = false;
  bool completeSent = false;
  float gain = 1.0f;
};
MediaMusicState g_media;

// The mixer is given the address of a stream that lives inside the decoder, so this has to run
// before the decoder is destroyed or the mixer is exchanged.
void Detach() {
  if (g_media.decoder && g_media.mixer) g_media.mixer->RemoveStream(&g_media.decoder->Stream());
}

void Attach() {
  if (g_media.decoder && g_media.mixer) g_media.mixer->AddStream(&g_media.decoder->Stream());
}

// A fresh decoder at the start of the file, paused; false when the file
// cannot be decoded.
bool Load() {
  Detach();
  g_media.decoder.reset();
  std::string error;
  g_media.decoder = MusicDecoder::Open(g_media.path.c_str(), g_media.loop, error);
  g_media.completeSent = false;
  if (!g_media.decoder) return false;
  g_media.decoder->Stream().SetGain(g_media.gain);
  g_media.decoder->Start();
  Attach();
  return true;
}

// Finished stays true once a file has run out, so completeSent makes the end count once; Load
// clears it again. For a looping file, wraps since the last poll merge into one event.
int NextEvent() {
  if (!g_media.decoder) return kNoEvent;
  if (g_media.loop) return g_media.decoder->TakeCompletion() ? kComplete : kNoEvent;
  if (!g_media.completeSent && g_media.decoder->Finished()) {
    g_media.completeSent = true;
    return kComplete;
  }
  return kNoEvent;
}

}  // namespace

void MediaSetMixer(platform::SoundMixer* mixer) {
  // Giving the same mixer again must not add the stream twice. Below, Detach still sees the old
  // mixer and Attach the new one.
  if (mixer == g_media.mixer) return;
  Detach();
  g_media.mixer = mixer;
  Attach();
}

int MediaGetState() { return g_media.state; }
bool MediaCanPlay() {
  return (g_media.state == kMediaStopped || g_media.state == kMediaPaused) && g_media.holds == 0;
}
bool MediaCanStop() { return g_media.state == kMediaPaused || g_media.state == kMediaRunning; }
bool MediaCanPause() { return g_media.state == kMediaRunning; }
bool MediaHasGraph() { return g_media.state != kMediaNone; }
int MediaGetHolds() { return g_media.holds; }
float MediaGetGain() { return g_media.gain; }
uint64_t MediaPlayedFrames() { return g_media.decoder ? g_media.decoder->Stream().PlayedFrames() : 0; }

bool OnMediaInit() {
  OnMediaClose();
  return true;
}

void OnMediaOpen(const char* path, bool loop) {
  // Closing first leaves the state at none, which is what remains if Load fails.
  OnMediaClose();
  g_media.path = path != nullptr ? path : "";
  g_media.loop = loop;
  if (!Load()) {
    geLogPrintf(g_MessageLogger, 0, 0, "Can't play file %s", g_media.path.c_str());
    return;
  }
  g_media.state = kMediaStopped;
}

bool OnMediaPlay() {
  if (!MediaCanPlay()) return false;
  if (!g_media.decoder) {
    geLogPrintf(g_MessageLogger, 0, 0, "Can't Play Media");
    return false;
  }
  g_media.decoder->Stream().SetPaused(false);
  g_media.state = kMediaRunning;
  return true;
}

void OnMediaPause() {
  if (!MediaCanPause()) return;
  if (!g_media.decoder) {
    geLogPrintf(g_MessageLogger, 0, 0, "Can't Pause Media");
    return;
  }
  g_media.decoder->Stream().SetPaused(true);
  g_media.state = kMediaPaused;
}

void OnMediaStop() {
  if (!MediaCanStop()) return;
  // Rewinding means reopening: the new decoder starts at the beginning with an empty, paused
  // stream. If that fails the state still becomes stopped, which is why OnMediaPlay tests the
  // decoder as well.
  if (!Load()) geLogPrintf(g_MessageLogger, 0, 0, "Can't Stop Media");
  g_media.state = kMediaStopped;
}

void MediaStopRewind() { OnMediaStop(); }

void OnMediaVolume(int volume) {
  if (!MediaHasGraph()) return;
  // Volume 100 gives 0 and gain 1; 60 gives -1000 and about 0.316; 0 gives -2500 and about 0.056,
  // quiet but not silent.
  const int hundredths = volume * 25 - 2500;
  g_media.gain = static_cast<float>(std::pow(10.0, hundredths / 2000.0));
  if (g_media.decoder) g_media.decoder->Stream().SetGain(g_media.gain);
}

const void* GetMediaEventHandle() { return g_media.decoder ? g_media.decoder.get() : nullptr; }

bool MediaEventPending() {
  if (!g_media.decoder) return false;
  return g_media.loop ? g_media.decoder->CompletionPending()
                      : (!g_media.completeSent && g_media.decoder->Finished());
}

void OnMediaEvent() {
  switch (NextEvent()) {
    case kComplete:
      // A looping file has already gone on from its start without a gap.
      if (!g_media.loop) OnMediaStop();
      break;
    case kErrorAbort:
      MediaStopRewind();
      break;
    default:
      break;
  }
}

// True means a hold has the music paused. Music that was not running gives false and is not
// started by the later resume.
bool OnMediaPauseFor(int reason) {
  g_media.holds |= reason;
  if (g_media.heldPaused) return true;
  if (g_media.state == kMediaRunning) {
    OnMediaPause();
    g_media.heldPaused = true;
    return true;
  }
  return false;
}

bool OnMediaResumeFor(int reason) {
  g_media.holds &= ~reason;
  // With both reasons held the bits are 3; ending 0x1 leaves 2 and the music stays paused, and
  // ending 0x2 leaves 0 and it plays. OnMediaPlay refuses while a bit is set, so the bits are
  // cleared first.
  if (!g_media.heldPaused || g_media.holds != 0) return false;
  g_media.heldPaused = false;
  OnMediaPlay();
  return true;
}

void OnMediaClose() {
  Detach();
  g_media.decoder.reset();
  g_media.state = kMediaNone;
  g_media.completeSent = false;
}

bool MixerOpenCDVolume() {
  geLogPrintf(g_MessageLogger, 0, 0, "Mixer device not found");
  return false;
}

bool MixerSetCDVolume(int) { return false; }
void MixerClose() {}
