#pragma once
// The PCM wave format of a sound buffer, laid out as in a WAV "fmt " chunk,
// and the one conversion of PCM sample data into the mixer's own form.
#include <cstdint>
#include <vector>

namespace platform {

struct SoundWaveFormat {
  static constexpr uint16_t kPcm = 1;
  uint16_t formatTag = kPcm;
  uint16_t channels = 2;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 22050 * 4;
  uint16_t blockAlign = 4;
  uint16_t bitsPerSample = 16;
};

// True for what the mixer plays: PCM, 8 or 16 bits, one or two channels, a
// rate from 100 to 200,000 Hz and a block alignment matching those.
bool SoundFormatIsPlayable(const SoundWaveFormat& format);

// Interleaved 16-bit stereo frames at the format's own rate (mono is copied to
// both sides, 8-bit samples are re-centred); a trailing partial frame is
// dropped. Empty when the format is not playable.
std::vector<int16_t> SoundConvertToStereo16(const SoundWaveFormat& format, const void* data, uint32_t bytes);

}  // namespace platform
