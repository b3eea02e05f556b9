/*
 * Turns H.264 samples into picture planes and AAC access units into 16-bit PCM. Both decoders use
 * the first data after construction or Reset for setup: the video one decodes samples until a
 * picture reveals its size and aspect, which go to the video output, and the audio one reads a
 * configuration. After that, a call sends one packet and takes at most one frame. The plane
 * pointers refer to the decoder's own frame, so they hold only until the next decode, Reset or
 * destruction.
 */
#include "media/player/rhCodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhBaseOutput.h"

// ---- rhFFH264Dec

rhFFH264Dec::rhFFH264Dec(bool useFrameTime) : rhCodec(useFrameTime) {
  m_width = 640;
  m_height = 480;
}

rhFFH264Dec::~rhFFH264Dec() { Close(); }

// The libav free calls accept null and null the pointers they are given, so this can run on a
// half-opened decoder and more than once. The plane pointers must go too, because they point into
// the freed frame.
void rhFFH264Dec::Close() {
  avcodec_free_context(&m_context);
  av_frame_free(&m_frame);
  av_packet_free(&m_packet);
  m_y = m_u = m_v = nullptr;
  m_opened = false;
  m_gotPicture = 0;
}

int rhFFH264Dec::Reset() {
  m_needsOpen = true;
  // Clearing the failure gives a decoder that could not be opened another try; without it Decode
  // keeps returning -1.
  m_failed = false;
  Close();
  return 0;
}

bool rhFFH264Dec::DecodePacket(const uint8_t* data, int length, int64_t time) {
  // The packet borrows the sample; sending copies it into padded memory.
  m_packet->data = const_cast<uint8_t*>(data);
  m_packet->size = length;
  m_packet->pts = time;
  m_packet->dts = time;
  const int sent = avcodec_send_packet(m_context, m_packet);
  // The packet does not own these bytes, so the pointer is dropped before the caller can free or
  // reuse them.
  m_packet->data = nullptr;
  m_packet->size = 0;
  if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
  m_gotPicture = avcodec_receive_frame(m_context, m_frame) == 0;
  return m_gotPicture != 0;
}

int rhFFH264Dec::Open(const uint8_t* data, int length) {
  // When an earlier sample gave no picture, the decoder is already open and the next one goes
  // straight to decoding.
  if (!m_opened) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    m_context = codec ? avcodec_alloc_context3(codec) : nullptr;
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_context) {
      // One thread and low delay: every sample gives its picture at once.
      m_context->thread_count = 1;
      m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    }
    m_opened = true;
    if (!m_context || !m_frame || !m_packet || avcodec_open2(m_context, codec, nullptr) < 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "rhFFH264Dec::Open - ERROR - cannot open the H.264 decoder");
      Close();
      // Set after Close, which leaves the flag alone, so that Decode gives up at once on later
      // samples.
      m_failed = true;
      return -1;
    }
  }
  // Leaving m_needsOpen set makes Decode come back here with the next sample.
  if (!DecodePacket(data, length, 0)) return 1;
  m_width = m_frame->width;
  m_height = m_frame->height;
  rhPictureFormat format;
  format.width = m_width;
  format.height = m_height;
  const AVRational sar = m_frame->sample_aspect_ratio;
  // A zero numerator means the stream gives no aspect, so square pixels are assumed; 4:3 gives
  // about 1.333.
  format.aspect =
      sar.num > 0 && sar.den > 0 ? static_cast<float>(sar.num) / static_cast<float>(sar.den) : 1.0f;
  format.planar = 1;
  if (m_output) m_output->SetVideoFormat(format);
  m_pitch = 2 * m_width;
  m_bytesPerPixel = 2;
  geLogPrintf(g_MessageLogger, 0, 5, "m_Pitch = %d", m_pitch);
  geLogPrintf(g_MessageLogger, 0, 5, "Init Done");
  m_needsOpen = false;
  return 0;
}

int rhFFH264Dec::Decode(const rhSample& sample) {
  if (m_failed) return -1;
  if (m_needsOpen) {
    const int opened = Open(sample.data, sample.length);
    // The picture that revealed the format is not shown: the planes are cleared and the result is
    // 1 even when opening succeeded. The decoder has still consumed the sample, so later pictures
    // can refer to it.
    m_y = m_u = m_v = nullptr;
    return opened < 0 ? -1 : 1;
  }
  const bool got = DecodePacket(sample.data, sample.length, sample.time);
  m_y = got ? m_frame->data[0] : nullptr;
  m_u = got ? m_frame->data[1] : nullptr;
  m_v = got ? m_frame->data[2] : nullptr;
  m_yLineSize = got ? m_frame->linesize[0] : 0;
  m_uvLineSize = got ? m_frame->linesize[1] : 0;
  // One line size serves both chroma planes, and it is taken from U.
  if (got && m_frame->linesize[1] != m_frame->linesize[2])
    geLogPrintf(g_MessageLogger, 0, 0,
                "rhFFH264Dec::Decode - Whut Whoa - mismatch U/V line sizes = %d and %d", m_frame->linesize[1],
                m_frame->linesize[2]);
  if (!got) return 1;
  int64_t time = sample.time;
  if (m_useFrameTime && m_frame->pts != AV_NOPTS_VALUE) time = m_frame->pts;
  if (m_timeScale <= 0.0f) return 0;
  // Converts ticks to milliseconds and drops the fraction: 1001 ticks at a scale of 30000 give 33.
  // An unset scale has already returned 0 above, which avoids dividing by zero.
  return static_cast<int>(static_cast<float>(static_cast<long double>(time) * 1000.0L / m_timeScale));
}

// ---- rhACCDec

rhACCDec::rhACCDec() = default;

rhACCDec::~rhACCDec() { Close(); }

void rhACCDec::Close() {
  avcodec_free_context(&m_context);
  av_frame_free(&m_frame);
  av_packet_free(&m_packet);
  swr_free(&m_swr);
  m_swrFormat = -1;
}

int rhACCDec::Reset() {
  // The old decoder stays open until the next Decode calls Init, so GetFormat still reports the
  // previous stream in between.
  m_needsInit = true;
  return 0;
}

int rhACCDec::Init(const uint8_t* data, int length) {
  Close();
  // Cleared before opening, so a failed Init is not retried with a sound packet: the context stays
  // null and Decode returns -1 until Reset or another Init.
  m_needsInit = false;
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
  m_context = codec ? avcodec_alloc_context3(codec) : nullptr;
  m_frame = av_frame_alloc();
  m_packet = av_packet_alloc();
  if (m_context && data && length > 0) {
    // The context takes ownership and frees this block itself, so it must come from libav's
    // allocator. The zeroed padding is required because the bit readers may read past the end.
    m_context->extradata = static_cast<uint8_t*>(av_mallocz(size_t(length) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (m_context->extradata) {
      std::memcpy(m_context->extradata, data, size_t(length));
      m_context->extradata_size = length;
    }
  }
  if (!m_context || !m_frame || !m_packet || avcodec_open2(m_context, codec, nullptr) < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhACCDec::Init - ERROR - cannot open the AAC decoder");
    Close();
    return -1;
  }
  return 0;
}

int rhACCDec::Decode(const uint8_t* data, int length, uint8_t* output, int* outputLength) {
  if (outputLength) *outputLength = 0;
  // The configuration packet yields no sound, so success here is 0 with an output length of 0.
  if (m_needsInit) return Init(data, length) < 0 ? -1 : 0;
  if (!m_context || !data || length <= 0) return -1;
  m_packet->data = const_cast<uint8_t*>(data);
  m_packet->size = length;
  const int sent = avcodec_send_packet(m_context, m_packet);
  m_packet->data = nullptr;
  m_packet->size = 0;
  if (sent < 0 || avcodec_receive_frame(m_context, m_frame) != 0) return -1;
  const AVFrame& f = *m_frame;
  const int channels = f.ch_layout.nb_channels;
  if (channels <= 0 || channels > 8 || f.sample_rate <= 0 || f.nb_samples <= 0) {
    av_frame_unref(m_frame);
    return -1;
  }
  // The converter is rebuilt when the frame's sample format, rate or channel count changes. Rate
  // and layout are the same on both sides, so it changes just the sample type and interleaving,
  // without resampling or remixing.
  if (!m_swr || f.format != m_swrFormat || f.sample_rate != m_swrRate || channels != m_swrChannels) {
    swr_free(&m_swr);
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    const bool ok = swr_alloc_set_opts2(&m_swr, &layout, AV_SAMPLE_FMT_S16, f.sample_rate, &layout,
                                        AVSampleFormat(f.format), f.sample_rate, 0, nullptr) >= 0 &&
                    swr_init(m_swr) >= 0;
    av_channel_layout_uninit(&layout);
    if (!ok) {
      swr_free(&m_swr);
      av_frame_unref(m_frame);
      return -1;
    }
    m_swrFormat = f.format;
    m_swrRate = f.sample_rate;
    m_swrChannels = channels;
  }
  // Never more than the caller's block of 40,960 bytes.
  const int room = kOutputBytes / (2 * channels);
  uint8_t* out = output;
  const int n = swr_convert(m_swr, &out, room, const_cast<const uint8_t**>(f.extended_data),
                            f.nb_samples < room ? f.nb_samples : room);
  // Released before the result is checked, so the failure path drops the frame too.
  av_frame_unref(m_frame);
  if (n < 0) return -1;
  if (outputLength) *outputLength = n * 2 * channels;
  return 0;
}

int rhACCDec::GetFormat(int* sampleRate, int* channels, int* blockSize) {
  int rate = m_context ? m_context->sample_rate : 0;
  int count = m_context ? m_context->ch_layout.nb_channels : 0;
  // Before the first frame the configuration tells: object type (5 bits),
  // sampling frequency index (4), channel configuration (4).
  if (m_context && (rate <= 0 || count <= 0) && m_context->extradata_size >= 2) {
    static const int kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                   22050, 16000, 12000, 11025, 8000,  7350};
    const uint8_t* c = m_context->extradata;
    // The index straddles two bytes: for 0x12 0x10 it is 2 << 1 | 0 = 4, which is 44100 Hz, and
    // the channel field gives 2. An index of 13 or more leaves the rate unset.
    const int index = (c[0] & 7) << 1 | c[1] >> 7;
    if (rate <= 0 && index < 13) rate = kRates[index];
    if (count <= 0) count = (c[1] >> 3) & 15;
  }
  // 1024 samples is the usual AAC-LC frame length, used until the decoder reports its own; in
  // stereo that makes a block of 4096 bytes.
  const int frame = m_context && m_context->frame_size > 0 ? m_context->frame_size : 1024;
  if (sampleRate) *sampleRate = rate;
  if (channels) *channels = count;
  // One decoded frame's PCM bytes: the block the audio output takes.
  if (blockSize) *blockSize = frame * count * 2;
  return m_context ? 0 : -1;
}
