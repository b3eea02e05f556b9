/*
 * Reads a file's best audio stream, converts it to 16-bit stereo at the mixer's rate and keeps a
 * half-second stream topped up from a worker thread. Open prepares the FFmpeg objects on the
 * caller's thread; from Start until the destructor has joined the thread, the worker alone uses
 * them and the pending buffer. Other threads learn of its progress through the stream and the
 * atomic end flag and completion count.
 */
#include "media/music/MusicDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <chrono>

#include "platform/sound/SoundMixer.h"

namespace {
// Half a second of music ahead of the mixer.
constexpr uint32_t kStreamFrames = platform::SoundMixer::kMixRate / 2;
}  // namespace

MusicDecoder::MusicDecoder() : m_stream(kStreamFrames) { m_stream.SetPaused(true); }

std::unique_ptr<MusicDecoder> MusicDecoder::Open(const char* path, bool loop, std::string& error) {
  // Owned from the first step, so an early return runs the destructor, which frees whatever has
  // been made so far; the FFmpeg free functions used there accept pointers that are still null.
  std::unique_ptr<MusicDecoder> d(new MusicDecoder);
  d->m_loop = loop;
  if (avformat_open_input(&d->m_format, path, nullptr, nullptr) < 0) {
    error = "cannot open";
    return nullptr;
  }
  if (avformat_find_stream_info(d->m_format, nullptr) < 0) {
    error = "no stream information";
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  d->m_streamIndex = av_find_best_stream(d->m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (d->m_streamIndex < 0 || codec == nullptr) {
    error = "no audio stream";
    return nullptr;
  }
  d->m_codec = avcodec_alloc_context3(codec);
  if (d->m_codec == nullptr ||
      avcodec_parameters_to_context(d->m_codec, d->m_format->streams[d->m_streamIndex]->codecpar) < 0 ||
      avcodec_open2(d->m_codec, codec, nullptr) < 0) {
    error = "cannot open the decoder";
    return nullptr;
  }
  if (!d->SetInput(d->m_codec->sample_fmt, d->m_codec->sample_rate, d->m_codec->ch_layout.nb_channels)) {
    error = "cannot convert the samples";
    return nullptr;
  }
  d->m_packet = av_packet_alloc();
  d->m_frame = av_frame_alloc();
  if (d->m_packet == nullptr || d->m_frame == nullptr) {
    error = "out of memory";
    return nullptr;
  }
  return d;
}

MusicDecoder::~MusicDecoder() {
  // The worker must have ended before anything is freed, since it decodes with these objects. It
  // looks at m_quit between its short sleeps, so the join does not wait for the stream to empty.
  m_quit = true;
  if (m_thread.joinable()) m_thread.join();
  av_frame_free(&m_frame);
  av_packet_free(&m_packet);
  swr_free(&m_swr);
  avcodec_free_context(&m_codec);
  avformat_close_input(&m_format);
}

void MusicDecoder::Start() {
  if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
}

bool MusicDecoder::SetInput(int format, int rate, int channels) {
  if (rate <= 0 || channels <= 0 || channels > 64) return false;
  swr_free(&m_swr);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  AVChannelLayout in{};
  av_channel_layout_default(&in, channels);
  const bool ok = swr_alloc_set_opts2(&m_swr, &stereo, AV_SAMPLE_FMT_S16, platform::SoundMixer::kMixRate, &in,
                                      AVSampleFormat(format), rate, 0, nullptr) >= 0 &&
                  swr_init(m_swr) >= 0;
  av_channel_layout_uninit(&in);
  if (!ok) swr_free(&m_swr);
  // The format is recorded even when no resampler could be made. DecodeMore then sees no change on
  // the next such frame and passes it over without trying to build one again.
  m_inFormat = format;
  m_inRate = rate;
  m_inChannels = channels;
  return ok;
}

bool MusicDecoder::DecodeMore() {
  for (;;) {
    // Frames are taken out before a packet is put in, and a new packet is read only when the
    // decoder answers EAGAIN, so the decoder has room for each packet it is sent.
    const int got = avcodec_receive_frame(m_codec, m_frame);
    if (got == 0) {
      // A damaged stream may change its layout from one frame to the next: the
      // resampler follows, and a frame it cannot take is passed over.
      const AVFrame& f = *m_frame;
      if (f.format != m_inFormat || f.sample_rate != m_inRate || f.ch_layout.nb_channels != m_inChannels)
        SetInput(f.format, f.sample_rate, f.ch_layout.nb_channels);
      if (!m_swr || f.nb_samples <= 0 || !f.extended_data || !f.extended_data[0]) {
        av_frame_unref(m_frame);
        continue;
      }
      // An upper bound in frames, including what the resampler still holds. The vector counts
      // samples, two to a stereo frame, and is cut below to what was really made.
      const int capacity = swr_get_out_samples(m_swr, m_frame->nb_samples);
      m_pending.resize(static_cast<size_t>(capacity > 0 ? capacity : 0) * 2);
      uint8_t* out = reinterpret_cast<uint8_t*>(m_pending.data());
      const int n = swr_convert(m_swr, &out, capacity, const_cast<const uint8_t**>(m_frame->extended_data),
                                m_frame->nb_samples);
      m_pending.resize(static_cast<size_t>(n > 0 ? n : 0) * 2);
      m_pendingAt = 0;
      m_passFrames += size_t(n > 0 ? n : 0);
      av_frame_unref(m_frame);
      return true;
    }
    if (got == AVERROR_EOF) return false;
    // A decoding error other than EAGAIN ends the pass just as the end of the file does.
    if (got != AVERROR(EAGAIN)) return false;
    const int read = av_read_frame(m_format, m_packet);
    if (read < 0) {
      avcodec_send_packet(m_codec, nullptr);  // drain what the decoder holds
      continue;
    }
    // Packets of other streams, such as a cover picture, are dropped.
    if (m_packet->stream_index == m_streamIndex) avcodec_send_packet(m_codec, m_packet);
    av_packet_unref(m_packet);
  }
}

bool MusicDecoder::Rewind() {
  if (av_seek_frame(m_format, m_streamIndex, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // After draining, the decoder takes no more packets until it is flushed, so the seek alone would
  // not let a new pass begin.
  avcodec_flush_buffers(m_codec);
  return true;
}

void MusicDecoder::Run() {
  while (!m_quit) {
    // m_pendingAt counts frames and the vector samples: with 2048 samples pending, the buffer is
    // used up at frame 1024.
    if (m_pendingAt * 2 >= m_pending.size()) {
      if (!DecodeMore()) {
        // Counted as the end is decoded, up to half a second before it is heard; a file that does
        // not loop is reported through Finished instead.
        ++m_completions;
        // Looping goes on from the start through the same resampler, so the
        // wrap has no gap and no edge.
        // A pass that gave no sound would spin for ever: it ends the music.
        if (m_loop && m_passFrames > 0 && Rewind()) {
          m_passFrames = 0;
          continue;
        }
        m_pending.resize(4096 * 2);  // the resampler's tail
        uint8_t* out = reinterpret_cast<uint8_t*>(m_pending.data());
        const int n = m_swr ? swr_convert(m_swr, &out, 4096, nullptr, 0) : 0;
        m_pending.resize(static_cast<size_t>(n > 0 ? n : 0) * 2);
        m_pendingAt = 0;
        while (!m_quit && m_pendingAt * 2 < m_pending.size()) {
          m_pendingAt += m_stream.Write(m_pending.data() + m_pendingAt * 2,
                                        static_cast<uint32_t>(m_pending.size() / 2 - m_pendingAt));
          if (m_pendingAt * 2 < m_pending.size()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Set after the tail has gone into the stream. Set earlier, Finished could find the queue
        // empty for a moment and report the end too soon.
        m_eof = true;
        return;
      }
    }
    const uint32_t left = static_cast<uint32_t>(m_pending.size() / 2 - m_pendingAt);
    const uint32_t wrote = m_stream.Write(m_pending.data() + m_pendingAt * 2, left);
    m_pendingAt += wrote;
    // A short write means the stream is full; 10 ms is little against the half second it holds.
    if (wrote < left) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
