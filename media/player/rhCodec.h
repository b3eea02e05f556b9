#pragma once
// The decoders: H.264 pictures and AAC-LC sound through libavcodec (send and
// receive), the sound turned into 16-bit interleaved PCM by libswresample.
// Each decoder is used by one thread at a time.
#include <cstdint>

class rhBaseOutput;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// A sample handed to the video decoder: its bytes and its time in media ticks.
struct rhSample {
  const uint8_t* data = nullptr;
  int length = 0;
  int reserved = 0;
  int time = 0;
};

class rhCodec {
 public:
  explicit rhCodec(bool useFrameTime) : m_useFrameTime(useFrameTime) {}
  virtual ~rhCodec() = default;
  rhCodec(const rhCodec&) = delete;
  rhCodec& operator=(const rhCodec&) = delete;

  // The picture's time in milliseconds, 1 when no picture came out, -1 when
  // the decoder cannot run (the playback then fails).
  virtual int Decode(const rhSample& /*sample*/) { return 0; }
  virtual int Reserved() { return 0; }
  virtual void SetParam1(int v) { m_params[0] = v; }
  virtual void SetParam2(int v) { m_params[1] = v; }
  virtual void SetParam3(int v) { m_params[2] = v; }
  virtual void SetParam4(int v) { m_params[3] = v; }
  virtual int Reset() { return 0; }
  virtual void SetTimeScale(float scale) { m_timeScale = scale; }
  virtual const uint8_t* GetY() const { return m_y; }
  virtual const uint8_t* GetV() const { return m_v; }
  virtual const uint8_t* GetU() const { return m_u; }
  virtual int GetYLineSize() const { return m_yLineSize; }
  virtual int GetUVLineSize() const { return m_uvLineSize; }

  void SetVideoOutput(rhBaseOutput* output) { m_output = output; }
  void SetSize(int width, int height) {
    m_width = width;
    m_height = height;
  }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsPlanar() const { return m_planar == 1; }
  // The decoder could not be opened: the file cannot play.
  bool Failed() const { return m_failed; }

 protected:
  rhBaseOutput* m_output = nullptr;
  int m_width = 0, m_height = 0;
  bool m_useFrameTime;
  int m_params[4] = {30, 0, 100, 60};
  float m_timeScale = 0.0f;
  const uint8_t* m_y = nullptr;
  const uint8_t* m_u = nullptr;
  const uint8_t* m_v = nullptr;
  int m_yLineSize = 0, m_uvLineSize = 0;
  int m_planar = 1;
  bool m_failed = false;
};

class rhFFH264Dec : public rhCodec {
 public:
  explicit rhFFH264Dec(bool useFrameTime);
  ~rhFFH264Dec() override;
  int Decode(const rhSample& sample) override;
  int Reset() override;
  // Opens the decoder (once) and decodes the sample to learn the picture
  // format; 0 when it is known, 1 when the next sample must try again, -1
  // when the decoder cannot be opened.
  virtual int Open(const uint8_t* data, int length);
  int GetPitch() const { return m_pitch; }

 private:
  void Close();
  // Sends the packet and takes the picture that comes out; true with one.
  bool DecodePacket(const uint8_t* data, int length, int64_t time);

  int m_pitch = 0;
  int m_bytesPerPixel = 2;
  bool m_needsOpen = true;
  AVCodecContext* m_context = nullptr;
  AVFrame* m_frame = nullptr;
  AVPacket* m_packet = nullptr;
  bool m_opened = false;
  int m_gotPicture = 0;
};

class rhAudioCodec {
 public:
  virtual ~rhAudioCodec() = default;
  virtual int Init(const uint8_t* /*data*/, int /*length*/) { return 0; }
  // Decodes one access unit into output (room for 40,960 bytes); the PCM
  // bytes in *outputLength.
  virtual int Decode(const uint8_t* /*data*/, int /*length*/, uint8_t* /*output*/, int* outputLength) {
    if (outputLength) *outputLength = 0;
    return 0;
  }
  virtual int GetFormat(int* sampleRate, int* channels, int* blockSize) {
    if (sampleRate) *sampleRate = 0;
    if (channels) *channels = 0;
    if (blockSize) *blockSize = 0;
    return 0;
  }
  virtual int Reset() { return 0; }

 protected:
  int m_reserved = 0;
};

// AAC-LC: the first packet after construction or a reset is the decoder's
// configuration (the AudioSpecificConfig).
class rhACCDec : public rhAudioCodec {
 public:
  static constexpr int kOutputBytes = 40960;

  rhACCDec();
  ~rhACCDec() override;
  int Init(const uint8_t* data, int length) override;
  int Decode(const uint8_t* data, int length, uint8_t* output, int* outputLength) override;
  int GetFormat(int* sampleRate, int* channels, int* blockSize) override;
  int Reset() override;

 private:
  void Close();

  bool m_needsInit = true;
  AVCodecContext* m_context = nullptr;
  AVFrame* m_frame = nullptr;
  AVPacket* m_packet = nullptr;
  SwrContext* m_swr = nullptr;
  int m_swrFormat = -1, m_swrRate = 0, m_swrChannels = 0;
};
