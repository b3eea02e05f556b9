#include "platform/sound/SoundMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundLoopBuffer.h"
#include "platform/sound/SoundStream.h"
#include "platform/sound/SoundVoice.h"

namespace platform {

namespace {
constexpr uint32_t kChunkFrames = 1024;

float DbGain(int32_t hundredths) { return static_cast<float>(std::pow(10.0, hundredths / 2000.0)); }
}  // namespace

SoundMixer::SoundMixer() : m_ring(kRingSize), m_scratch(kChunkFrames * 2) {
  m_voices.reserve(kMaxVoices);
  m_streams.reserve(kMaxStreams);
  m_loops.reserve(kMaxStreams);
}

SoundMixer::~SoundMixer() {
  CloseDevice();
  Drain();
  Collect();
  for (SoundVoice* v : m_voices) delete v;
  m_voices.clear();
}

bool SoundMixer::OpenDevice() {
  if (m_device != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    m_error = SDL_GetError();
    return false;
  }
  m_sdlAudioStarted = true;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kMixRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void* user, Uint8* stream, int len) { DeviceCallback(user, stream, len); };
  want.userdata = this;
  SDL_AudioSpec have{};
  m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (m_device == 0) {
    m_error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_sdlAudioStarted = false;
    return false;
  }
  SDL_PauseAudioDevice(m_device, 0);
  return true;
}

void SoundMixer::CloseDevice() {
  if (m_device != 0) {
    SDL_CloseAudioDevice(m_device);  // waits for a running callback
    m_device = 0;
  }
  if (m_sdlAudioStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_sdlAudioStarted = false;
  }
}

void SoundMixer::DeviceCallback(void* user, uint8_t* stream, int len) {
  static_cast<SoundMixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

bool SoundMixer::SetPrimaryFormat(const SoundWaveFormat& format) {
  if (!SoundFormatIsPlayable(format)) return false;
  m_primary = format;
  return true;
}

std::unique_ptr<SoundBuffer> SoundMixer::CreateBuffer(const SoundWaveFormat& format, const void* data,
                                                      uint32_t bytes) {
  if (!SoundFormatIsPlayable(format)) return nullptr;
  auto samples = std::make_shared<const std::vector<int16_t>>(SoundConvertToStereo16(format, data, bytes));
  auto* voice = new SoundVoice;
  voice->frames = static_cast<uint32_t>(samples->size() / 2);
  voice->samples = std::move(samples);
  voice->format = format;
  voice->frequency.store(format.samplesPerSec);
  return Register(voice);
}

std::unique_ptr<SoundBuffer> SoundMixer::DuplicateBuffer(const SoundBuffer& original) {
  const SoundVoice& from = *original.m_voice;
  auto* voice = new SoundVoice;
  voice->samples = from.samples;
  voice->frames = from.frames;
  voice->format = from.format;
  voice->volume.store(from.volume.load());
  voice->pan.store(from.pan.load());
  voice->frequency.store(from.frequency.load());
  return Register(voice);
}

std::unique_ptr<SoundBuffer> SoundMixer::Register(SoundVoice* voice) {
  Collect();
  if (m_voiceCount >= kMaxVoices) {
    delete voice;
    return nullptr;
  }
  ++m_voiceCount;
  Push({Op::AddVoice, voice, nullptr, 0, false});
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(*this, voice));
}

void SoundMixer::Retire(SoundVoice* voice) {
  Push({Op::RemoveVoice, voice, nullptr, 0, false});
  m_retired.push_back({voice, m_pushed.load(std::memory_order_relaxed)});
  --m_voiceCount;
  Collect();
}

void SoundMixer::Collect() {
  const uint64_t applied = m_applied.load(std::memory_order_acquire);
  auto done = [&](const Retired& r) {
    if (r.ticket > applied) return false;
    delete r.voice;
    return true;
  };
  m_retired.erase(std::remove_if(m_retired.begin(), m_retired.end(), done), m_retired.end());
}

bool SoundMixer::AddStream(SoundStream* stream) {
  Push({Op::AddStream, nullptr, stream, 0, false});
  return true;
}

void SoundMixer::RemoveStream(SoundStream* stream) {
  Push({Op::RemoveStream, nullptr, stream, 0, false});
  // The caller may free the stream once this returns: wait for the mixing
  // thread to let go of it (one callback at most).
  WaitApplied();
}

bool SoundMixer::AddLoopBuffer(SoundLoopBuffer* buffer) {
  Push({Op::AddLoop, nullptr, nullptr, 0, false, buffer});
  return true;
}

void SoundMixer::RemoveLoopBuffer(SoundLoopBuffer* buffer) {
  Push({Op::RemoveLoop, nullptr, nullptr, 0, false, buffer});
  WaitApplied();
}

void SoundMixer::WaitApplied() {
  const uint64_t ticket = m_pushed.load(std::memory_order_relaxed);
  if (m_device == 0) {
    Drain();
    return;
  }
  for (int i = 0; i < 2000 && m_applied.load(std::memory_order_acquire) < ticket; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (m_applied.load(std::memory_order_acquire) < ticket) {
    SDL_LockAudioDevice(m_device);  // the device has stalled: take its lock to be sure
    SDL_UnlockAudioDevice(m_device);
  }
}

void SoundMixer::Push(const Command& command) {
  for (int attempt = 0;; ++attempt) {
    const uint32_t w = m_ringWrite.load(std::memory_order_relaxed);
    const uint32_t next = (w + 1) % kRingSize;
    if (next != m_ringRead.load(std::memory_order_acquire)) {
      m_ring[w] = command;
      m_pushed.fetch_add(1, std::memory_order_relaxed);
      m_ringWrite.store(next, std::memory_order_release);
      return;
    }
    if (m_device == 0) {
      Drain();  // nobody else mixes: apply what waits on this thread
    } else if (attempt < 1000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      SDL_LockAudioDevice(m_device);
      Drain();
      SDL_UnlockAudioDevice(m_device);
    }
  }
}

void SoundMixer::Drain() {
  uint32_t r = m_ringRead.load(std::memory_order_relaxed);
  const uint32_t w = m_ringWrite.load(std::memory_order_acquire);
  uint64_t n = 0;
  while (r != w) {
    Apply(m_ring[r]);
    r = (r + 1) % kRingSize;
    ++n;
  }
  m_ringRead.store(r, std::memory_order_release);
  if (n) m_applied.fetch_add(n, std::memory_order_acq_rel);
}

void SoundMixer::Apply(const Command& c) {
  SoundVoice* v = c.voice;
  switch (c.op) {
    case Op::AddVoice:
      v->slot = static_cast<int>(m_voices.size());
      m_voices.push_back(v);
      break;
    case Op::RemoveVoice:
      if (v->slot >= 0) {
        SoundVoice* last = m_voices.back();
        m_voices[v->slot] = last;
        last->slot = v->slot;
        m_voices.pop_back();
        v->slot = -1;
      }
      break;
    case Op::Play:
      v->active = v->frames > 0;
      v->loop = c.flag;
      v->serial = c.value;
      if (!v->active) v->MarkFinished(c.value);
      break;
    case Op::Stop:
      v->active = false;
      v->MarkFinished(v->serial);
      break;
    case Op::SetPosition:
      v->position = static_cast<uint64_t>(std::min(c.value, v->frames)) << 32;
      break;
    case Op::AddStream:
      if (m_streams.size() < static_cast<size_t>(kMaxStreams)) m_streams.push_back(c.stream);
      break;
    case Op::RemoveStream:
      m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), c.stream), m_streams.end());
      break;
    case Op::AddLoop:
      if (m_loops.size() < static_cast<size_t>(kMaxStreams)) m_loops.push_back(c.loop);
      break;
    case Op::RemoveLoop:
      m_loops.erase(std::remove(m_loops.begin(), m_loops.end(), c.loop), m_loops.end());
      break;
  }
}

void SoundMixer::MixVoice(SoundVoice& v, float* mix, uint32_t frames) {
  const int32_t pan = v.pan.load(std::memory_order_relaxed);
  const float gain = DbGain(v.volume.load(std::memory_order_relaxed));
  const float left = gain * (pan > 0 ? DbGain(-pan) : 1.0f);
  const float right = gain * (pan < 0 ? DbGain(pan) : 1.0f);
  const uint64_t step = (static_cast<uint64_t>(v.frequency.load(std::memory_order_relaxed)) << 32) / kMixRate;
  const int16_t* s = v.samples->data();
  const uint64_t end = static_cast<uint64_t>(v.frames) << 32;
  for (uint32_t i = 0; i < frames; ++i) {
    if (v.position >= end) {
      if (!v.loop) {
        v.active = false;
        v.position = 0;
        v.MarkFinished(v.serial);
        break;
      }
      v.position %= end;
    }
    const uint32_t idx = static_cast<uint32_t>(v.position >> 32);
    const uint32_t frac = static_cast<uint32_t>(v.position);
    float l = s[idx * 2];
    float r = s[idx * 2 + 1];
    if (frac != 0) {
      const uint32_t next = idx + 1 < v.frames ? idx + 1 : (v.loop ? 0 : idx);
      const float t = frac / 4294967296.0f;
      l += (s[next * 2] - l) * t;
      r += (s[next * 2 + 1] - r) * t;
    }
    mix[i * 2] += l * left;
    mix[i * 2 + 1] += r * right;
    v.position += step;
  }
  v.cursor.store(static_cast<uint32_t>(v.position >> 32), std::memory_order_release);
}

// The summed voices pass untouched while they stay under the ceiling; a frame
// above it (a break sounds a dozen collisions at once) lowers the gain of both
// channels at once to just fit, and the gain then recovers smoothly, so the
// mix never reaches full scale and a burst does not crackle.
void SoundMixer::Limit(float* mix, uint32_t frames) {
  static const float kRelease = static_cast<float>(1.0 - std::exp(-1.0 / (kLimitReleaseSeconds * kMixRate)));
  const float ceiling = kLimitCeiling;
  for (uint32_t i = 0; i < frames; ++i) {
    float& l = mix[i * 2];
    float& r = mix[i * 2 + 1];
    m_limitGain += (1.0f - m_limitGain) * kRelease;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    if (peak * m_limitGain > ceiling) m_limitGain = ceiling / peak;
    l *= m_limitGain;
    r *= m_limitGain;
  }
}

void SoundMixer::Mix(int16_t* out, uint32_t frames) {
  Drain();
  while (frames > 0) {
    const uint32_t n = std::min(frames, kChunkFrames);
    float* mix = m_scratch.data();
    std::fill(mix, mix + n * 2, 0.0f);
    for (SoundVoice* v : m_voices)
      if (v->active) MixVoice(*v, mix, n);
    for (SoundStream* st : m_streams) st->MixInto(mix, n);
    for (SoundLoopBuffer* loop : m_loops) loop->MixInto(mix, n, kMixRate);
    Limit(mix, n);
    for (uint32_t i = 0; i < n * 2; ++i) {
      const float x = std::nearbyint(mix[i]);
      out[i] = static_cast<int16_t>(x > 32767.0f ? 32767 : (x < -32768.0f ? -32768 : static_cast<int>(x)));
    }
    out += n * 2;
    frames -= n;
  }
}

}  // namespace platform
