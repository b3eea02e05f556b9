#pragma once
// A stream into the mixer: a single-producer, single-consumer ring of 16-bit
// stereo frames at the mixer's rate. One thread writes (a decoder), the
// mixing thread reads; neither ever waits for the other. A stream that runs
// dry plays silence.
#include <atomic>
#include <cstdint>
#include <vector>

namespace platform {

class SoundStream {
 public:
  explicit SoundStream(uint32_t capacityFrames);
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Producer side: frames that fit now, and the write of up to count frames
  // (returns how many were taken).
  uint32_t FreeFrames() const;
  uint32_t Write(const int16_t* frames, uint32_t count);

  // Consumer side: adds up to count frames times the gain into mix (stereo
  // float); returns how many were read. Paused streams read nothing.
  uint32_t MixInto(float* mix, uint32_t count);

  // Either side.
  uint32_t QueuedFrames() const;
  // Frames the consumer has read since the stream was made.
  uint64_t PlayedFrames() const { return m_played.load(std::memory_order_acquire); }
  void SetGain(float gain) { m_gain.store(gain, std::memory_order_relaxed); }
  float GetGain() const { return m_gain.load(std::memory_order_relaxed); }
  void SetPaused(bool paused) { m_paused.store(paused, std::memory_order_release); }
  bool IsPaused() const { return m_paused.load(std::memory_order_acquire); }

 private:
  std::vector<int16_t> m_ring;  // capacity + 1 frames, two samples each
  uint32_t m_size;              // in frames
  std::atomic<uint32_t> m_read{0};
  std::atomic<uint32_t> m_write{0};
  std::atomic<uint64_t> m_played{0};
  std::atomic<float> m_gain{1.0f};
  std::atomic<bool> m_paused{false};
};

}  // namespace platform
