// The room music through the project's decoder: FFmpeg opens and decodes any
// bytes (damaged Ogg, MP3 or WAV), the decoder converts what FFmpeg returns
// into the mixer's stream, and the mixer plays the stream to its end, once
// without looping and once looping (the wrap through the same resampler).
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "media/music/MusicDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void Play(const std::string& path, bool loop) {
  std::string error;
  std::unique_ptr<MusicDecoder> music = MusicDecoder::Open(path.c_str(), loop, error);
  if (!music) return;
  music->Start();
  music->Stream().SetPaused(false);
  std::vector<float> mix(2 * 4096);
  for (int round = 0; round < 40 && !music->Finished(); ++round) {
    if (music->Stream().QueuedFrames() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    music->Stream().MixInto(mix.data(), 4096);
    if (loop && music->TakeCompletion() && round > 4) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* names[] = {"music.ogg", "music.mp3", "music.wav"};
  const std::string path = rhfuzz::WriteInput(names[size % 3], data, size);
  Play(path, false);
  Play(path, true);
  return 0;
}
