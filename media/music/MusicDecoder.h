#pragma once
// Decodes one music file with FFmpeg on a thread of its own into a mixer
// stream (16-bit stereo at the mixer's rate). The end of the file either
// wraps to its start with no gap (looping) or lets the stream run out.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/SoundStream.h"

struct AVFormatContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

class MusicDecoder {
 public:
  // Null (the reason in error) when the file has no decodable audio.
  static std::unique_ptr<MusicDecoder> Open(const char* path, bool loop, std::string& error);
  ~MusicDecoder();
  MusicDecoder(const MusicDecoder&) = delete;
  MusicDecoder& operator=(const MusicDecoder&) = delete;

  // Starts decoding (once); the stream starts paused.
  void Start();
  platform::SoundStream& Stream() { return m_stream; }
  // True once per pass through the end of the file.
  bool TakeCompletion() { return m_completions.exchange(0) > 0; }
  bool CompletionPending() const { return m_completions.load() > 0; }
  // The file was decoded to its end and the stream has played it all.
  bool Finished() const { return m_eof.load() && m_stream.QueuedFrames() == 0; }

 private:
  MusicDecoder();
  void Run();
  // Decodes the next frames into m_pending; false at the end of the file.
  bool DecodeMore();
  bool Rewind();
  // A resampler from frames of this sample format, rate and channel count to
  // the stream's; false (none) when it cannot be made.
  bool SetInput(int format, int rate, int channels);

  platform::SoundStream m_stream;
  AVFormatContext* m_format = nullptr;
  AVCodecContext* m_codec = nullptr;
  SwrContext* m_swr = nullptr;
  AVPacket* m_packet = nullptr;
  AVFrame* m_frame = nullptr;
  int m_streamIndex = -1;
  int m_inFormat = -1, m_inRate = 0, m_inChannels = 0;  // what the resampler takes
  bool m_loop = false;
  std::vector<int16_t> m_pending;  // converted frames not yet in the stream
  size_t m_pendingAt = 0;          // in frames
  size_t m_passFrames = 0;         // frames made since the file's start
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_eof{false};
  std::atomic<int> m_completions{0};
  std::thread m_thread;
};
