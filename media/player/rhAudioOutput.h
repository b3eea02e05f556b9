#pragma once
// The audio outputs: blocks of 16-bit PCM played in order through the sound
// mixer, and the audio clock, the media time (ms) of the sound heard now,
// that paces the pictures. rhAudioOutputDS keeps a looping buffer of about a
// second whose quarters a service thread refills every 100 ms;
// rhAudioOutputWav hands blocks to a device queue of 16, one more as each
// is played. Both play into the mixer given with SetMixer (the process's
// sound device); Open and Destroy run on the mixer owner's thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/player/rhRuntime.h"

namespace platform {
class SoundMixer;
class SoundLoopBuffer;
}  // namespace platform
class rhBufMan;

class rhBaseAudioOutput {
 public:
  static constexpr int kVolumeUnset = static_cast<int>(0xdeaddead);
  static constexpr int kWaveOut = 1, kDirectSound = 2;

  rhBaseAudioOutput();
  virtual ~rhBaseAudioOutput();
  rhBaseAudioOutput(const rhBaseAudioOutput&) = delete;
  rhBaseAudioOutput& operator=(const rhBaseAudioOutput&) = delete;

  virtual int Open(int sampleRate, int channels, int blockSize, bool overlay);
  virtual int Destroy();
  virtual void SetVolume(int volume);
  virtual int GetVolume() { return 0; }
  virtual void SetMute(bool mute) { m_muted = mute; }
  virtual int GetTime();
  // 0 when the block was taken, -1 when refused; *started becomes true once,
  // when the sound starts.
  virtual int WriteBuffer(const uint8_t* data, int length, int mediaTime, bool* started);
  virtual int GetSampleRate() const { return m_sampleRate; }
  virtual int GetChannels() const { return m_channels; }
  virtual int GetBytesPerSample() const { return m_bitsPerSample / 8; }
  virtual int GetQueuedBlocks() const { return m_queuedBlocks.load(); }
  virtual int BackFillSilence(bool /*wait*/) { return 0; }
  virtual void FadeVolume(int target, int milliseconds);
  virtual void SetWindow(void* window) { m_window = window; }
  virtual void SetClockOffset(int milliseconds) { m_clockOffset = milliseconds; }
  virtual void Pause(bool /*pause*/) {}
  // Refuses further blocks (a writer waiting for room gives up) without
  // freeing anything: the input closes its output before its threads end.
  void Close() { m_closed = true; }

  // The mixer every output plays into (null: no sound device).
  static void SetMixer(platform::SoundMixer* mixer);
  static platform::SoundMixer* GetMixer();

  int GetKind() const { return m_kind; }
  int GetBlockSize() const { return m_blockSize; }
  bool IsClosed() const { return m_closed.load(); }
  int GetStoredVolume() const { return m_volume.load(); }

 protected:
  static int Limit(int volume);

  std::atomic<bool> m_muted{false};
  std::unique_ptr<rhTime> m_clock;
  std::atomic<int> m_queuedBlocks{0};
  std::atomic<int> m_volume{kVolumeUnset};
  std::atomic<int> m_fadeCurrent{0}, m_fadeTarget{0};
  std::atomic<float> m_fadeStep{0.0f};
  bool m_overlay = false;
  int m_kind = 0;
  int m_blockSize = 0;
  int m_bitsPerSample = 16;
  int m_sampleRate = 44100;
  int m_channels = 2;
  int m_clockOffset = 0;
  void* m_window = nullptr;
  std::atomic<bool> m_closed{true};
};

class rhAudioOutputDS : public rhBaseAudioOutput {
 public:
  enum State { kStopped = 0, kFilling = 1, kPlaying = 2, kPaused = 3 };
  static constexpr int kSegments = 4;
  static constexpr uint32_t kServiceEndMs = 5000;

  rhAudioOutputDS();
  ~rhAudioOutputDS() override;
  int Open(int sampleRate, int channels, int blockSize, bool overlay) override;
  int Destroy() override;
  void SetVolume(int volume) override;
  int GetVolume() override;
  void SetMute(bool mute) override;
  int GetTime() override;
  int WriteBuffer(const uint8_t* data, int length, int mediaTime, bool* started) override;
  int BackFillSilence(bool wait) override;
  void Pause(bool pause) override;

  int GetState() const { return m_state.load(); }
  int GetBufferSize() const { return m_bufferSize; }
  int GetBufferDuration() const { return m_bufferDuration; }
  // The buffer's volume in hundredths of a decibel (0 full, -10,000 silent).
  int GetBufferVolume() const { return m_bufferVolume.load(); }
  // Frames of the buffer heard since it was opened.
  uint64_t GetPlayedFrames() const;
  // Play and write cursors in the buffer's bytes.
  int GetPlayCursor() const;
  // How many processes' outputs share the device (for tests).
  static int GetDeviceRefCount();

  // One pass of the service thread (without its sleep); false once stopped.
  bool ServicePass();

 private:
  static uint32_t ServiceProc(void* output);
  void AudioService();
  bool OpenDevice();
  bool Create();
  // Copies whole queued blocks into the buffer from byte at; the bytes copied.
  int FillFromQueue(int at, int bytes, int* lastTime);
  void ApplyVolume();

  std::unique_ptr<platform::SoundLoopBuffer> m_DSBuf;
  std::atomic<int> m_state{kStopped};
  int m_bufferSize = 0;
  int m_bufferDuration = 0;
  std::unique_ptr<rhBufMan> m_BufMan;
  int m_serviceSegments = kSegments;
  int m_serviceIndex = 0;
  std::atomic<int> m_lastBlockTime{0}, m_clockBase{0}, m_clockCorrection{0}, m_serviceTime{0};
  std::unique_ptr<rhThread> m_serviceThread;
  std::unique_ptr<rhSyncEvent> m_AudioServiceExitReady;
  // Ends the service thread's wait between passes at once when the output goes.
  std::unique_ptr<rhSyncEvent> m_ServiceWake;
  std::atomic<int> m_bufferVolume{0};
  bool m_deviceHeld = false;
  bool m_destroyed = false;
  bool* m_startedFlag = nullptr;
  std::atomic<uint64_t> m_framesOut{0};  // frames handed from the queue to the buffer
  rhCriticalSection m_fill{"rhAudioOutputDS"};
};

class rhAudioOutputWav : public rhBaseAudioOutput {
 public:
  static constexpr int kHeaders = 256;
  static constexpr int kDeviceBlocks = 16;
  static constexpr int kSubBlockBytes = 4096;
  static constexpr uint32_t kDeviceEndMs = 5000;

  rhAudioOutputWav();
  ~rhAudioOutputWav() override;
  int Open(int sampleRate, int channels, int blockSize, bool overlay) override;
  int Destroy() override;
  void SetVolume(int volume) override;
  int GetVolume() override;
  void SetMute(bool mute) override;
  int GetTime() override;
  int WriteBuffer(const uint8_t* data, int length, int mediaTime, bool* started) override;
  int BackFillSilence(bool wait) override;
  void FadeVolume(int target, int milliseconds) override;

  int GetLatency() const { return m_latency; }
  int GetDeviceWrites() const { return m_deviceWrites.load(); }
  // The device's progress: hands on the blocks the mixer has played (the
  // callback thread's work; tests may call it).
  void PollDevice();

  static constexpr int kDone = 0x3BD;  // the block-done message
  void waveOutProc(int message);

 private:
  struct Header {
    std::vector<uint8_t> data;
    int time = 0;
    int filled = 0;
  };
  static uint32_t DeviceProc(void* output);
  void DeviceWrite(const Header& header);
  void Stop();

  std::unique_ptr<platform::SoundLoopBuffer> m_device;
  std::vector<Header> m_headers;
  Header m_silence;
  int m_writeIndex = 0, m_readIndex = 0;
  int m_subBlocks = 1;
  int m_subCount = 0;
  std::atomic<bool> m_started{false};
  std::atomic<int> m_stopCountdown{0};
  std::atomic<int> m_deviceWrites{0};
  uint64_t m_doneBlocks = 0;
  std::atomic<uint64_t> m_doneBlocksSeen{0};  // device blocks played
  std::atomic<int> m_lastDataWrite{0};        // device writes up to the last one of sound
  std::atomic<bool> m_backFill{false};
  int m_latency = 0;
  int m_lastResync = 0;
  std::atomic<int> m_clockAnchor{0};
  bool m_resynced = false;
  rhCriticalSection m_section{"rhAudioOutputWav"};
  std::unique_ptr<rhThread> m_deviceThread;
  std::atomic<bool> m_deviceQuit{false};
};
