#pragma once
// The software mixer: every sound buffer and stream of the program summed
// into 16-bit stereo at 48 kHz, with saturation, on an SDL2 audio device (or
// on nothing, when the caller mixes: tests and machines without sound).
//
// Calls come from one thread (the owner). They reach the mixing thread
// through a lock-free command ring, so the audio callback never waits for
// them. The primary format only records what the caller asked for (the game
// asks for 22,050 Hz); mixing always runs at kMixRate.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundWaveFormat.h"

namespace platform {

class SoundBuffer;
class SoundLoopBuffer;
class SoundStream;
struct SoundVoice;

class SoundMixer {
 public:
  static constexpr uint32_t kMixRate = 48000;
  static constexpr int kMaxVoices = 2048;
  static constexpr int kMaxStreams = 8;
  // The mix is limited to half a decibel under full scale; a limited burst
  // gives the gain back with this time constant.
  static constexpr float kLimitCeiling = 30935.0f;
  static constexpr double kLimitReleaseSeconds = 0.1;

  struct Caps {
    bool primaryStereo = true;
    bool primary16Bit = true;
  };

  SoundMixer();
  ~SoundMixer();  // buffers must be gone before
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // Opens the default SDL audio device and starts mixing on its thread; false
  // (see GetLastError) when there is none. Without a device, Mix is called by
  // the owner.
  bool OpenDevice();
  void CloseDevice();
  bool HasDevice() const { return m_device != 0; }
  const std::string& GetLastError() const { return m_error; }

  Caps GetCaps() const { return Caps{}; }
  bool SetPrimaryFormat(const SoundWaveFormat& format);
  const SoundWaveFormat& GetPrimaryFormat() const { return m_primary; }

  // A static buffer holding the PCM data converted once; null when the format
  // is not playable or the mixer is full.
  std::unique_ptr<SoundBuffer> CreateBuffer(const SoundWaveFormat& format, const void* data, uint32_t bytes);
  // A buffer sharing the original's samples, with its own controls.
  std::unique_ptr<SoundBuffer> DuplicateBuffer(const SoundBuffer& original);

  // Streams join and leave the mix; a stream must stay alive until removed.
  bool AddStream(SoundStream* stream);
  void RemoveStream(SoundStream* stream);
  // Looping buffers join and leave the mix the same way.
  bool AddLoopBuffer(SoundLoopBuffer* buffer);
  void RemoveLoopBuffer(SoundLoopBuffer* buffer);

  // Mixes frames stereo frames into out. The mixing thread's work: only call
  // it without a device (or from the device's callback).
  void Mix(int16_t* out, uint32_t frames);

 private:
  friend class SoundBuffer;
  enum class Op : uint8_t {
    AddVoice,
    RemoveVoice,
    Play,
    Stop,
    SetPosition,
    AddStream,
    RemoveStream,
    AddLoop,
    RemoveLoop
  };
  struct Command {
    Op op;
    SoundVoice* voice;
    SoundStream* stream;
    uint32_t value;
    bool flag;
    SoundLoopBuffer* loop = nullptr;
  };
  // Waits until the mixing thread has applied every command pushed so far.
  void WaitApplied();
  static constexpr uint32_t kRingSize = 8192;

  void Push(const Command& command);
  void Drain();
  void Apply(const Command& command);
  void Collect();
  void MixVoice(SoundVoice& voice, float* mix, uint32_t frames);
  void Limit(float* mix, uint32_t frames);
  std::unique_ptr<SoundBuffer> Register(SoundVoice* voice);
  void Retire(SoundVoice* voice);
  static void DeviceCallback(void* user, uint8_t* stream, int len);

  SoundWaveFormat m_primary;
  uint32_t m_device = 0;
  bool m_sdlAudioStarted = false;
  std::string m_error;

  // Command ring: the owner writes, the mixing thread reads.
  std::vector<Command> m_ring;
  std::atomic<uint32_t> m_ringRead{0};
  std::atomic<uint32_t> m_ringWrite{0};
  std::atomic<uint64_t> m_pushed{0};
  std::atomic<uint64_t> m_applied{0};

  // Owner only: voices taken out, freed once the mixing thread let them go.
  struct Retired {
    SoundVoice* voice;
    uint64_t ticket;
  };
  std::vector<Retired> m_retired;
  int m_voiceCount = 0;

  // Mixing thread only.
  std::vector<SoundVoice*> m_voices;
  std::vector<SoundStream*> m_streams;
  std::vector<SoundLoopBuffer*> m_loops;
  std::vector<float> m_scratch;
  float m_limitGain = 1.0f;
};

}  // namespace platform
