/*
 * Holds a ring of stereo frames that the owner fills while the mixer reads it at another rate.
 * Both sides meet only in atomics: the packed frames, the play position and the playing flag.
 * Positions are 32.32 fixed point, with the whole frame in the upper half.
 */
#include "platform/sound/SoundLoopBuffer.h"

namespace platform {

// At least one frame and a rate of one, so the modulo and the index of frame 0 are always valid.
SoundLoopBuffer::SoundLoopBuffer(uint32_t frames, uint32_t rate)
    : m_frames(frames ? frames : 1), m_rate(rate ? rate : 1), m_data(new std::atomic<uint32_t>[m_frames]) {
  for (uint32_t i = 0; i < m_frames; ++i) m_data[i].store(0, std::memory_order_relaxed);
}

void SoundLoopBuffer::Write(uint32_t frame, const int16_t* stereo, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    m_data[(frame + i) % m_frames].store(Pack(stereo[i * 2], stereo[i * 2 + 1]), std::memory_order_relaxed);
}

void SoundLoopBuffer::WriteMono(uint32_t frame, const int16_t* mono, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    m_data[(frame + i) % m_frames].store(Pack(mono[i], mono[i]), std::memory_order_relaxed);
}

void SoundLoopBuffer::Silence(uint32_t frame, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) m_data[(frame + i) % m_frames].store(0, std::memory_order_relaxed);
}

void SoundLoopBuffer::SetPlayPosition(uint32_t frame) {
  m_position.store(static_cast<uint64_t>(frame % m_frames) << 32, std::memory_order_release);
}

uint32_t SoundLoopBuffer::PlayPosition() const {
  return static_cast<uint32_t>(m_position.load(std::memory_order_acquire) >> 32);
}

void SoundLoopBuffer::MixInto(float* mix, uint32_t count, uint32_t mixRate) {
  if (!IsPlaying() || mixRate == 0) return;
  const float gain = GetGain();
  // Buffer frames per output frame: 22050 into 44100 gives 0x80000000, half a frame. Neighbouring
  // samples 100 and 200 then come out as 100, 150, 200.
  const uint64_t step = (static_cast<uint64_t>(m_rate) << 32) / mixRate;
  const uint64_t end = static_cast<uint64_t>(m_frames) << 32;
  uint64_t position = m_position.load(std::memory_order_acquire);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = static_cast<uint32_t>(position >> 32);
    const float t = static_cast<uint32_t>(position) / 4294967296.0f;
    const uint32_t a = m_data[index].load(std::memory_order_relaxed);
    // The last frame blends into frame 0, so the loop has no step at the seam.
    const uint32_t b = m_data[index + 1 < m_frames ? index + 1 : 0].load(std::memory_order_relaxed);
    const float al = int16_t(a & 0xffff), ar = int16_t(a >> 16);
    const float bl = int16_t(b & 0xffff), br = int16_t(b >> 16);
    mix[i * 2] += (al + (bl - al) * t) * gain;
    mix[i * 2 + 1] += (ar + (br - ar) * t) * gain;
    position += step;
    // Subtracting the length keeps the fraction, where a reset to 0 would shift the pitch slightly
    // each round.
    if (position >= end) position -= end;
  }
  m_position.store(position, std::memory_order_release);
  m_played.fetch_add(step * count, std::memory_order_acq_rel);
}

}  // namespace platform
