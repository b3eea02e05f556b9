/*
 * Controls one voice of the mixer from the owner's thread. Settings go straight into the voice's
 * atomics, while play, stop and position changes are also pushed to the mixer as commands. Whether
 * it plays is worked out from two serial numbers in the voice, started and finished.
 */
#include "platform/sound/SoundBuffer.h"

#include <algorithm>

#include "platform/sound/SoundMixer.h"
#include "platform/sound/SoundVoice.h"

namespace platform {

SoundBuffer::~SoundBuffer() { m_mixer.Retire(m_voice); }

bool SoundBuffer::Play(bool looping) {
  // Each play gets a new serial, so started differs from the finished serial of an earlier play
  // and IsPlaying can answer before the mixer has handled the command. looping is stored before
  // the release of started, so a reader that acquires the new serial sees it too.
  const uint32_t serial = m_voice->started.load(std::memory_order_relaxed) + 1;
  m_voice->looping.store(looping, std::memory_order_relaxed);
  m_voice->started.store(serial, std::memory_order_release);
  m_mixer.Push({SoundMixer::Op::Play, m_voice, nullptr, serial, looping});
  return true;
}

void SoundBuffer::Stop() {
  m_voice->MarkFinished(m_voice->started.load(std::memory_order_relaxed));
  m_mixer.Push({SoundMixer::Op::Stop, m_voice, nullptr, 0, false});
}

bool SoundBuffer::IsPlaying() const {
  return m_voice->started.load(std::memory_order_acquire) !=
         m_voice->finished.load(std::memory_order_acquire);
}

bool SoundBuffer::IsLooping() const {
  return IsPlaying() && m_voice->looping.load(std::memory_order_relaxed);
}

void SoundBuffer::SetCurrentPosition(uint32_t bytes) {
  // Rounds down to a whole frame and stops at the end: with 4-byte frames, 1002 becomes frame 250,
  // which GetCurrentPosition returns as 1000.
  const uint32_t frame = std::min(bytes / m_voice->format.blockAlign, m_voice->frames);
  m_voice->cursor.store(frame, std::memory_order_release);
  m_mixer.Push({SoundMixer::Op::SetPosition, m_voice, nullptr, frame, false});
}

uint32_t SoundBuffer::GetCurrentPosition() const {
  return m_voice->cursor.load(std::memory_order_acquire) * m_voice->format.blockAlign;
}

void SoundBuffer::SetVolume(int32_t v) { m_voice->volume.store(std::clamp(v, kVolumeMin, kVolumeMax)); }
int32_t SoundBuffer::GetVolume() const { return m_voice->volume.load(); }
void SoundBuffer::SetPan(int32_t p) { m_voice->pan.store(std::clamp(p, kPanLeft, kPanRight)); }
int32_t SoundBuffer::GetPan() const { return m_voice->pan.load(); }
void SoundBuffer::SetFrequency(uint32_t hz) {
  // Zero selects the sound's own rate, which is not clamped.
  m_voice->frequency.store(hz == 0 ? m_voice->format.samplesPerSec
                                   : std::clamp(hz, kFrequencyMin, kFrequencyMax));
}
uint32_t SoundBuffer::GetFrequency() const { return m_voice->frequency.load(); }
const SoundWaveFormat& SoundBuffer::GetFormat() const { return m_voice->format; }
uint32_t SoundBuffer::GetSizeBytes() const { return m_voice->frames * m_voice->format.blockAlign; }

}  // namespace platform
