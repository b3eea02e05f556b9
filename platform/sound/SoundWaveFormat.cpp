#include "platform/sound/SoundWaveFormat.h"

#include <cstring>

namespace platform {

bool SoundFormatIsPlayable(const SoundWaveFormat& format) {
  if (format.formatTag != SoundWaveFormat::kPcm) return false;
  if (format.channels != 1 && format.channels != 2) return false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
  if (format.samplesPerSec < 100 || format.samplesPerSec > 200000) return false;
  return format.blockAlign == format.channels * format.bitsPerSample / 8;
}

std::vector<int16_t> SoundConvertToStereo16(const SoundWaveFormat& format, const void* data, uint32_t bytes) {
  std::vector<int16_t> out;
  if (!SoundFormatIsPlayable(format) || data == nullptr) return out;
  const uint32_t frames = bytes / format.blockAlign;
  out.resize(static_cast<size_t>(frames) * 2);
  const auto* src = static_cast<const uint8_t*>(data);
  for (uint32_t f = 0; f < frames; ++f) {
    int16_t side[2];
    for (int c = 0; c < format.channels; ++c) {
      const uint8_t* p = src + static_cast<size_t>(f) * format.blockAlign + c * (format.bitsPerSample / 8);
      if (format.bitsPerSample == 8) {
        side[c] = static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
      } else {
        side[c] = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
      }
    }
    out[f * 2] = side[0];
    out[f * 2 + 1] = format.channels == 2 ? side[1] : side[0];
  }
  return out;
}

}  // namespace platform
