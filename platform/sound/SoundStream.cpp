#include "platform/sound/SoundStream.h"

namespace platform {

SoundStream::SoundStream(uint32_t capacityFrames)
    : m_ring(static_cast<size_t>(capacityFrames + 1) * 2), m_size(capacityFrames + 1) {}

uint32_t SoundStream::QueuedFrames() const {
  const uint32_t r = m_read.load(std::memory_order_acquire);
  const uint32_t w = m_write.load(std::memory_order_acquire);
  return w >= r ? w - r : w + m_size - r;
}

uint32_t SoundStream::FreeFrames() const { return m_size - 1 - QueuedFrames(); }

uint32_t SoundStream::Write(const int16_t* frames, uint32_t count) {
  // Read the free space once: the mixer thread frees more while this runs, and a
  // second reading could take more frames than the caller has.
  const uint32_t free = FreeFrames();
  const uint32_t n = count < free ? count : free;
  uint32_t w = m_write.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < n; ++i) {
    m_ring[w * 2] = frames[i * 2];
    m_ring[w * 2 + 1] = frames[i * 2 + 1];
    w = w + 1 == m_size ? 0 : w + 1;
  }
  m_write.store(w, std::memory_order_release);
  return n;
}

uint32_t SoundStream::MixInto(float* mix, uint32_t count) {
  if (IsPaused()) return 0;
  const uint32_t queued = QueuedFrames();
  const uint32_t n = count < queued ? count : queued;
  const float gain = GetGain();
  uint32_t r = m_read.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < n; ++i) {
    mix[i * 2] += m_ring[r * 2] * gain;
    mix[i * 2 + 1] += m_ring[r * 2 + 1] * gain;
    r = r + 1 == m_size ? 0 : r + 1;
  }
  m_read.store(r, std::memory_order_release);
  m_played.fetch_add(n, std::memory_order_acq_rel);
  return n;
}

}  // namespace platform
