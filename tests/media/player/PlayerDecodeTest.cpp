// The decoders on clips made by ffmpeg: flat colour fields come out as their
// Y, U and V; a 1 kHz tone comes out as that tone in 4,096-byte blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "media/player/rhBaseOutput.h"
#include "media/player/rhCodec.h"
#include "media/player/rhFileReader.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/support/LogCapture.h"

namespace {

struct Rgb {
  int r, g, b;
};
// Four fields of 64 x 48 in a 2 x 2 grid.
const Rgb kFields[4] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {128, 128, 128}};

std::string Hex(const Rgb& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// BT.601 studio range, as ffmpeg's colour source converts.
void ExpectedYuv(const Rgb& c, double* y, double* u, double* v) {
  *y = 16 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255;
  *u = 128 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255;
  *v = 128 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255;
}

class FormatOutput : public rhDiscardOutput {
 public:
  int SetVideoFormat(const rhPictureFormat& f) override {
    ++formats;
    return rhBaseOutput::SetVideoFormat(f);
  }
  int formats = 0;
};

TEST(rhFFH264Dec, ColourFieldsDecodeToTheirYuv) {
  rhtest::LogCapture log;
  const std::string path = log.Dir().file("fields.mp4");
  playertest::ClipSpec spec;
  spec.appendDuration = false;
  spec.audio = false;
  std::string graph;
  for (int i = 0; i < 4; ++i)
    graph += "color=c=" + Hex(kFields[i]) + ":s=64x48:r=25:d=1[f" + std::to_string(i) + "];";
  graph += "[f0][f1]hstack[top];[f2][f3]hstack[bottom];[top][bottom]vstack";
  spec.video = graph;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  rhFileReader reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  ASSERT_EQ(reader.Parse(), 0);
  ASSERT_EQ(reader.PreBuildOffsets(), 0);
  const int track = reader.GetVideoTrack();
  ASSERT_GE(track, 0);
  ASSERT_GE(reader.GetNumSamples(track), 3);

  FormatOutput output;
  rhFFH264Dec dec(false);
  dec.SetVideoOutput(&output);
  dec.Reset();
  dec.SetTimeScale(float(reader.GetTimeScale(track)));
  auto decode = [&](int index, int time) {
    rhSample s;
    uint8_t* data = nullptr;
    EXPECT_EQ(reader.ReadVideoSample(track, index, &data, &s.length), 0);
    s.data = data;
    s.time = time;
    return dec.Decode(s);
  };
  // The first sample only opens the decoder and gives the format.
  EXPECT_EQ(decode(0, 0), 1);
  EXPECT_EQ(output.formats, 1);
  EXPECT_EQ(output.GetFormat().width, 128);
  EXPECT_EQ(output.GetFormat().height, 96);
  EXPECT_EQ(dec.GetWidth(), 128);
  EXPECT_EQ(dec.GetPitch(), 256);
  EXPECT_EQ(dec.GetY(), nullptr);
  const int t1 = int(reader.GetSampleTime(track, 1));
  EXPECT_EQ(decode(1, t1), int(float(double(t1) * 1000.0 / reader.GetTimeScale(track))));
  ASSERT_NE(dec.GetY(), nullptr);
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE("field " + std::to_string(f));
    const int cx = (f % 2) * 64 + 32, cy = (f / 2) * 48 + 24;
    double y, u, v;
    ExpectedYuv(kFields[f], &y, &u, &v);
    EXPECT_NEAR(dec.GetY()[cy * dec.GetYLineSize() + cx], y, 4.0);
    EXPECT_NEAR(dec.GetU()[cy / 2 * dec.GetUVLineSize() + cx / 2], u, 4.0);
    EXPECT_NEAR(dec.GetV()[cy / 2 * dec.GetUVLineSize() + cx / 2], v, 4.0);
  }
  // Times are media ticks over the time scale.
  dec.SetTimeScale(90000.0f);
  EXPECT_EQ(decode(2, 180000), 2000);
  EXPECT_EQ(output.formats, 1);
  // A reset opens afresh at the next sample.
  dec.Reset();
  EXPECT_EQ(decode(0, 0), 1);
  EXPECT_EQ(output.formats, 2);
  rhSample junk;
  const uint8_t bytes[] = {0, 0, 0, 1, 0x65, 0xff, 0xff};
  junk.data = bytes;
  junk.length = sizeof bytes;
  EXPECT_EQ(dec.Decode(junk), 1);  // a damaged sample gives no picture
}

// Power of the tone at frequency f (Goertzel) in the left channel.
double Power(const std::vector<int16_t>& pcm, double f, double rate) {
  const double w = 2 * M_PI * f / rate;
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < pcm.size(); i += 2) {
    const double s = pcm[i] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST(rhACCDec, ToneDecodesToThatToneInBlocksOfOneFrame) {
  rhtest::LogCapture log;
  const std::string path = log.Dir().file("tone.mp4");
  playertest::ClipSpec spec;
  spec.seconds = 1.0;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  rhFileReader reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  ASSERT_EQ(reader.Parse(), 0);
  reader.PreBuildOffsets();
  const int track = reader.GetAudioTrack();
  ASSERT_GE(track, 0);

  rhACCDec dec;
  std::vector<uint8_t> out(rhACCDec::kOutputBytes);
  int length = -1;
  // The first packet is the configuration: no sound yet.
  EXPECT_EQ(dec.Decode(reader.GetAudioConfig(), reader.GetAudioConfigSize(), out.data(), &length), 0);
  EXPECT_EQ(length, 0);
  int rate = 0, channels = 0, block = 0;
  EXPECT_EQ(dec.GetFormat(&rate, &channels, &block), 0);
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(block, 4096);

  std::vector<int16_t> pcm;
  for (int i = 0; i < reader.GetNumSamples(track); ++i) {
    uint8_t* data = nullptr;
    int size = 0;
    ASSERT_EQ(reader.ReadAudioSample(track, i, &data, &size), 0);
    ASSERT_EQ(dec.Decode(data, size, out.data(), &length), 0) << "sample " << i;
    ASSERT_EQ(length, 4096) << "sample " << i;
    // The encoder's priming and the last frame are left out.
    if (i >= 3 && i + 2 < reader.GetNumSamples(track)) {
      const int16_t* s = reinterpret_cast<const int16_t*>(out.data());
      pcm.insert(pcm.end(), s, s + length / 2);
    }
  }
  ASSERT_GT(pcm.size(), 44100u);
  const double tone = Power(pcm, 1000, 44100);
  EXPECT_GT(tone, 1000 * Power(pcm, 700, 44100));
  EXPECT_GT(tone, 1000 * Power(pcm, 1300, 44100));
  // Both channels carry it.
  double left = 0, right = 0;
  for (size_t i = 0; i < pcm.size(); i += 2) left += std::abs(pcm[i]), right += std::abs(pcm[i + 1]);
  EXPECT_NEAR(left / right, 1.0, 0.01);

  // After a reset the next packet is a configuration again.
  dec.Reset();
  EXPECT_EQ(dec.Decode(reader.GetAudioConfig(), reader.GetAudioConfigSize(), out.data(), &length), 0);
  EXPECT_EQ(length, 0);
  const uint8_t junk[] = {0xde, 0xad, 0xbe, 0xef};
  EXPECT_EQ(dec.Decode(junk, sizeof junk, out.data(), &length), -1);
  EXPECT_EQ(length, 0);
}

}  // namespace
