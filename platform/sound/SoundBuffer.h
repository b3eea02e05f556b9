#pragma once
// A static sound buffer of the software mixer, with the controls of a
// secondary buffer: volume in hundredths of a decibel (0 to -10,000, gain
// 10^(v/2000)), pan (-10,000 left to 10,000 right: the other side is
// attenuated by that much), frequency (0 restores the sound's own rate), play
// once or looping, stop, play cursor. Made by SoundMixer; used from one
// thread; deleting it takes it out of the mixer.
#include <cstdint>

#include "platform/sound/SoundWaveFormat.h"

namespace platform {

class SoundMixer;
struct SoundVoice;

class SoundBuffer {
 public:
  static constexpr int32_t kVolumeMin = -10000;
  static constexpr int32_t kVolumeMax = 0;
  static constexpr int32_t kPanLeft = -10000;
  static constexpr int32_t kPanRight = 10000;
  static constexpr uint32_t kFrequencyMin = 100;
  static constexpr uint32_t kFrequencyMax = 200000;

  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Starts from the current position; true when the play was handed on.
  bool Play(bool looping);
  // Stops where it is (the position stays).
  void Stop();
  bool IsPlaying() const;
  bool IsLooping() const;
  // A buffer of the mixer is never lost; kept for the callers' restore path.
  bool IsLost() const { return false; }

  // Position in bytes of the buffer's own format.
  void SetCurrentPosition(uint32_t bytes);
  uint32_t GetCurrentPosition() const;

  // Out-of-range values are clamped.
  void SetVolume(int32_t hundredthsDb);
  int32_t GetVolume() const;
  void SetPan(int32_t hundredthsDb);
  int32_t GetPan() const;
  void SetFrequency(uint32_t hz);
  uint32_t GetFrequency() const;

  const SoundWaveFormat& GetFormat() const;
  uint32_t GetSizeBytes() const;

 private:
  friend class SoundMixer;
  SoundBuffer(SoundMixer& mixer, SoundVoice* voice) : m_mixer(mixer), m_voice(voice) {}
  SoundMixer& m_mixer;
  SoundVoice* m_voice;
};

}  // namespace platform
