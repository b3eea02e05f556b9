#pragma once
// The input: an MP4 file's samples fed into two locked queues, "decode_audio"
// writing the decoded sound to the audio output, and "decode_video" showing
// each picture when the audio clock reaches its time. The host's input loop
// calls Process every few milliseconds; requests take effect there.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "media/player/rhBufMan.h"
#include "media/player/rhRuntime.h"

class rhAudioCodec;
class rhBaseAudioOutput;
class rhBaseOutput;
class rhCodec;
class rhFileReader;

enum rhStreamInCode {
  RH_STREAMIN_IDLE = 0,
  RH_STREAMIN_EOD = 2,
  RH_STREAMIN_FEEDING = 3,
  RH_STREAMIN_PLAYDONE = 4,
  RH_STREAMIN_STOPPED = 5,
  RH_STREAMIN_PAUSED = 6,
  RH_STREAMIN_DROPPACKETS = 7,
};

class rhBaseInput {
 public:
  virtual ~rhBaseInput() = default;
  virtual int StartStream(const char* /*host*/, const char* /*name*/, int /*port*/, bool /*overlay*/,
                          int /*parameter*/) {
    return 0;
  }
  virtual int Init(const char* /*path*/, bool /*overlay*/) { return 0; }
  virtual int Term(bool /*pause*/) { return 0; }
  virtual int Process() { return 0; }
  virtual int Play() { return 0; }
  virtual int Stop() { return 0; }
  virtual bool Reserved() { return false; }
  virtual int GetDuration() { return -1; }
  virtual int Pause() { return 0; }
  virtual bool IsFeeding() { return false; }
  virtual bool IsStarting() { return false; }
  virtual void RefreshOutput();
  // Copies the decoder's picture into the output's surface.
  virtual void PresentFrame(rhBaseOutput* output, rhCodec* decoder);
  // The host's redraw: the output's layout refreshed and the picture last
  // presented presented again, under the lock the decode thread decodes and
  // presents with (no picture while the decoder holds one not yet due).
  void Redraw();

  void SetLinks(rhCodec* videoDecoder, rhAudioCodec* audioDecoder, rhBaseAudioOutput* audioOutput,
                rhBaseOutput* videoOutput) {
    m_VideoDecoder = videoDecoder;
    m_AudioDecoder = audioDecoder;
    m_AudioOutput = audioOutput;
    m_VideoOutput = videoOutput;
  }

 protected:
  rhCodec* m_VideoDecoder = nullptr;
  rhAudioCodec* m_AudioDecoder = nullptr;
  rhBaseAudioOutput* m_AudioOutput = nullptr;
  rhBaseOutput* m_VideoOutput = nullptr;
  // The decoder's picture: written by Decode, read by PresentFrame.
  std::mutex m_FrameLock;
  bool m_FrameShown = false;  // the decoder's picture has been presented
};

class rhFileInput : public rhBaseInput {
 public:
  static constexpr int kQueueCapacity = 256;
  static constexpr int kFreeSlots = 32;
  static constexpr int kPrimedSamples = 16;
  static constexpr int kMaxAudioSample = 16384;
  static constexpr int kReadTries = 3;
  static constexpr int kAudioBufferBytes = 288016;
  static constexpr uint32_t kExitWaitMs = 6000;

  rhFileInput();
  ~rhFileInput() override;

  // 0 when the file plays; -1 (logged) when it cannot be opened or parsed or
  // has no video.
  int Init(const char* path, bool overlay) override;
  int Term(bool pause) override;
  int Process() override;
  int Play() override;
  int Stop() override;
  int Pause() override;
  bool IsFeeding() override { return !m_Idle; }
  bool IsStarting() override { return !(m_VideoPrimed && m_AudioPlayingSeen); }

  // How long a picture due at pictureTime waits at clock (ms): the time to
  // go, at most 100; a late one does not wait.
  static int PictureWait(int pictureTime, int clock);
  // The clock the pictures follow: the audio output's, or the input's own
  // when there is no sound to follow.
  int Clock();
  bool UsesOwnClock() const { return m_OwnClock; }
  int GetState() const { return m_State; }

 private:
  static uint32_t DecodeVideoThreadProc(void* input);
  static uint32_t DecodeAudioThreadProc(void* input);
  void DecodeVideo();
  void DecodeAudio();
  void ReleaseVideoIfReady();
  int Pass();
  // A sample that cannot be read is tried again on later passes, then skipped.
  bool GiveUp(int& tries, const char* what, int frame);
  // A sample the file is too short to hold is skipped at once (logged once
  // a track): true when the sample at frame is one.
  bool SkipPastEnd(int track, int& frame, bool& logged, const char* what);
  // A sleep that a stop ends at once (the decode threads' naps).
  void Nap(int ms);
  // A sleep that any request ends (the pass's own pause).
  void NapUntilRequest(int ms);
  void Request(int request);
  void Wake();

  bool m_Overlay = false;
  int m_DecodeVideoThreadId = 0;
  rhBufMan m_BufMan;
  std::unique_ptr<rhFileReader> m_File;
  int m_VideoFrame = 0;
  std::unique_ptr<uint8_t[]> m_AudioBufferRaw;
  uint8_t* m_AudioBuffer = nullptr;
  int m_AudioFrame = 0;
  int m_StartTick = 0;
  std::atomic<bool> m_Idle{true};
  bool m_AudioPlaying = false;  // written by the audio output through its address
  std::atomic<bool> m_AudioPlayingSeen{false};
  std::atomic<bool> m_VideoPrimed{false};
  std::atomic<bool> m_VideoReleased{false};
  std::atomic<bool> m_AudioReleased{false};
  std::atomic<bool> m_OwnClock{false};
  std::atomic<bool> m_VideoDone{false}, m_AudioDone{false};  // the decode threads have ended
  rhTime m_Clock;
  std::atomic<int> m_PausedMs{0};
  int m_PauseStart = 0;
  std::atomic<int> m_Request{0};
  std::atomic<int> m_State{-2};
  std::unique_ptr<rhThread> m_DecodeVideoThread, m_DecodeAudioThread;
  rhSyncEvent m_DecodeStart, m_DecodeAudioStart, m_VideoExitReady, m_AudioExitReady;
  bool m_VideoEnded = false, m_AudioEnded = false;
  int m_VideoTries = 0, m_AudioTries = 0;
  bool m_VideoCut = false, m_AudioCut = false;  // a sample past the file's end was met
  bool m_FirstPass = true;
  // Wakes sleepers when a request comes or the state turns to stopped.
  std::mutex m_NapLock;
  std::condition_variable m_NapCv;
  // Held by a demultiplexing pass and by whoever replaces the file under it:
  // never across a wait for the pass.
  std::mutex m_PassLock;
};
