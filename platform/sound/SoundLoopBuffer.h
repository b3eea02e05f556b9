#pragma once
// A looping, writable buffer of 16-bit stereo frames at its own rate, played
// into the mix with linear resampling: the shape of a hardware sound buffer
// whose play cursor runs round while the owner writes the part it has left.
// Frames are stored as single words, so a write and the mixer's read of the
// same frame never tear. Positions are in the buffer's own frames.
#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {

class SoundLoopBuffer {
 public:
  SoundLoopBuffer(uint32_t frames, uint32_t rate);
  SoundLoopBuffer(const SoundLoopBuffer&) = delete;
  SoundLoopBuffer& operator=(const SoundLoopBuffer&) = delete;

  uint32_t Frames() const { return m_frames; }
  uint32_t Rate() const { return m_rate; }

  // Owner side: count frames from frame on (wrapping round the end).
  void Write(uint32_t frame, const int16_t* stereo, uint32_t count);
  void WriteMono(uint32_t frame, const int16_t* mono, uint32_t count);
  void Silence(uint32_t frame, uint32_t count);
  void Play() { m_playing.store(true, std::memory_order_release); }
  void Stop() { m_playing.store(false, std::memory_order_release); }
  bool IsPlaying() const { return m_playing.load(std::memory_order_acquire); }
  void SetPlayPosition(uint32_t frame);
  // The frame the mixer reads next.
  uint32_t PlayPosition() const;
  // Frames of the buffer's own rate played since it was made.
  uint64_t PlayedFrames() const { return m_played.load(std::memory_order_acquire) >> 32; }
  void SetGain(float gain) { m_gain.store(gain, std::memory_order_relaxed); }
  float GetGain() const { return m_gain.load(std::memory_order_relaxed); }

  // Mixer side: adds count frames at mixRate into mix (stereo float).
  void MixInto(float* mix, uint32_t count, uint32_t mixRate);

 private:
  static uint32_t Pack(int16_t l, int16_t r) { return uint16_t(l) | uint32_t(uint16_t(r)) << 16; }
  const uint32_t m_frames;
  const uint32_t m_rate;
  std::unique_ptr<std::atomic<uint32_t>[]> m_data;
  std::atomic<uint64_t> m_position{0};  // 32.32 frames
  std::atomic<uint64_t> m_played{0};    // 32.32 frames
  std::atomic<bool> m_playing{false};
  std::atomic<float> m_gain{1.0f};
};

}  // namespace platform
