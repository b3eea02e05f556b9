// Sound files (RIFF WAV, loose or in "sound/sound.ark"): parsed, handed to the
// mixer to convert, and played a little, both plain and looped at another rate.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/sound/SoundObject.h"
#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::SoundMixer* mixer = new platform::SoundMixer;  // no device: mixed here
  platform::SoundWaveFormat format{};
  const uint8_t* samples = nullptr;
  uint32_t bytes = 0;
  if (!ParseWaveImage(data, size, format, samples, bytes)) return 0;
  std::unique_ptr<platform::SoundBuffer> buffer = mixer->CreateBuffer(format, samples, bytes);
  if (!buffer) return 0;
  int16_t out[2 * 256];
  buffer->Play(false);
  mixer->Mix(out, 256);
  buffer->SetFrequency(11025);
  buffer->SetVolume(-600);
  buffer->Play(true);
  mixer->Mix(out, 256);
  buffer.reset();
  mixer->Mix(out, 16);
  return 0;
}
