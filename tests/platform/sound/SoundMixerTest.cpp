// The software mixer against arithmetic: mixed directly, with no device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/SoundStream.h"
#include "platform/sound/SoundWaveFormat.h"

using platform::SoundBuffer;
using platform::SoundMixer;
using platform::SoundWaveFormat;

namespace {

// Derives the dependent fields so that they agree: 24,000 Hz, 2 channels and 8 bits give a block
// of 2 bytes and 48,000 bytes a second. Tests for refused formats spoil one field afterwards or
// pass unsupported numbers.
SoundWaveFormat Format(uint32_t rate, uint16_t channels, uint16_t bits) {
  SoundWaveFormat f;
  f.samplesPerSec = rate;
  f.channels = channels;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

// Mono 16-bit at the mix rate, every sample the same value.
std::vector<int16_t> Constant(int16_t value, size_t frames) { return std::vector<int16_t>(frames, value); }

// The size is passed in bytes, two for each sample. The result is null if the mixer refuses the
// format.
std::unique_ptr<SoundBuffer> MonoBuffer(SoundMixer& mixer, const std::vector<int16_t>& s,
                                        uint32_t rate = SoundMixer::kMixRate) {
  return mixer.CreateBuffer(Format(rate, 1, 16), s.data(), static_cast<uint32_t>(s.size() * 2));
}

// Output is interleaved stereo, so frame n has its left sample at 2n and its right at 2n + 1.
// Mixing moves the sounds on: a second call continues where the first ended.
std::vector<int16_t> MixFrames(SoundMixer& mixer, uint32_t frames) {
  std::vector<int16_t> out(frames * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

// Frames until the left channel first falls silent.
size_t SoundingFrames(const std::vector<int16_t>& out) {
  // Silence means a sample of exactly zero, so the sources measured this way hold non-zero
  // constants. Sound that lasts to the end gives the full length.
  for (size_t i = 0; i < out.size() / 2; ++i)
    if (out[i * 2] == 0) return i;
  return out.size() / 2;
}

}  // namespace

TEST(SoundMixer, VolumeInHundredthsOfADecibel) {
  struct Case {
    int32_t volume;
    // The gain is 10^(volume / 2000): -600 gives 10^-0.3, about 0.501, so 10,000 becomes 5,012. At
    // -10000 the result is zero.
    int expected;
  } cases[] = {{0, 10000}, {-600, static_cast<int>(std::lround(10000 * std::pow(10.0, -0.3)))}, {-10000, 0}};
  for (const Case& c : cases) {
    SoundMixer mixer;
    auto b = MonoBuffer(mixer, Constant(10000, 100));
    ASSERT_TRUE(b);
    b->SetVolume(c.volume);
    b->Play(false);
    auto out = MixFrames(mixer, 10);
    EXPECT_EQ(out[0], c.expected) << c.volume;
    EXPECT_EQ(out[1], c.expected) << c.volume;
  }
}

TEST(SoundMixer, PanExtremesSilenceTheOtherSide) {
  SoundMixer mixer;
  auto b = MonoBuffer(mixer, Constant(20000, 100));
  b->SetPan(SoundBuffer::kPanLeft);
  b->Play(false);
  auto out = MixFrames(mixer, 4);
  EXPECT_EQ(out[0], 20000);
  EXPECT_EQ(out[1], 0);
  // The buffer is still playing, so this also checks that a new pan is heard from the next mix on.
  // The three mixes use 12 of its 100 frames.
  b->SetPan(SoundBuffer::kPanRight);
  out = MixFrames(mixer, 4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 20000);
  b->SetPan(-600);  // right side 6 dB down
  out = MixFrames(mixer, 4);
  EXPECT_EQ(out[0], 20000);
  EXPECT_EQ(out[1], std::lround(20000 * std::pow(10.0, -0.3)));
  // A pan out of range is clamped to the nearest extreme.
  b->SetPan(99999);
  EXPECT_EQ(b->GetPan(), SoundBuffer::kPanRight);
}

TEST(SoundMixer, FormatsConvertOnceAndRatesResample) {
  SoundMixer mixer;
  // 8-bit stereo at 24 kHz: 0xC0 is +64 steps, 0x40 -64 steps; each source
  // frame lasts two mixed frames.
  std::vector<uint8_t> pcm8(200);
  // 8-bit samples are unsigned around 128: 0xC0 is 192, or +64, and widening to 16 bits multiplies
  // by 256, giving 16,384.
  for (size_t i = 0; i < pcm8.size(); i += 2) pcm8[i] = 0xC0, pcm8[i + 1] = 0x40;
  auto b = mixer.CreateBuffer(Format(24000, 2, 8), pcm8.data(), 200);
  ASSERT_TRUE(b);
  // Size and frequency are reported as in the source format, not as converted for mixing.
  EXPECT_EQ(b->GetSizeBytes(), 200u);
  EXPECT_EQ(b->GetFrequency(), 24000u);
  b->Play(false);
  auto out = MixFrames(mixer, 400);
  EXPECT_EQ(out[0], 64 * 256);
  EXPECT_EQ(out[1], -64 * 256);
  // 200 bytes of 8-bit stereo are 100 frames, and at half the mix rate they last 200 mixed frames.
  EXPECT_EQ(SoundingFrames(out), 200u);
}

TEST(SoundMixer, DoubledFrequencyHalvesTheLength) {
  SoundMixer mixer;
  auto b = MonoBuffer(mixer, Constant(1000, 4800));
  b->Play(false);
  // Twice as many frames are mixed as the sound has, so that its end falls inside the output and
  // can be measured.
  EXPECT_EQ(SoundingFrames(MixFrames(mixer, 9600)), 4800u);
  EXPECT_FALSE(b->IsPlaying());
  b->SetFrequency(2 * SoundMixer::kMixRate);
  b->Play(false);
  EXPECT_EQ(SoundingFrames(MixFrames(mixer, 9600)), 2400u);
  // Zero stands for the buffer's own rate, here the mix rate, and undoes the doubling.
  b->SetFrequency(0);
  EXPECT_EQ(b->GetFrequency(), SoundMixer::kMixRate);
}

TEST(SoundMixer, OverlappingSoundsSumUnderTheLimitersCeiling) {
  SoundMixer mixer;
  const int ceiling = static_cast<int>(SoundMixer::kLimitCeiling);
  auto a = MonoBuffer(mixer, Constant(20000, 48000));
  auto b = MonoBuffer(mixer, Constant(10000, 48000));
  auto c = MonoBuffer(mixer, Constant(-30000, 48000));
  a->Play(false);
  b->Play(false);
  EXPECT_EQ(MixFrames(mixer, 1)[0], 30000) << "under the ceiling the sum is exact";
  auto d = mixer.DuplicateBuffer(*a);  // shares a's samples
  ASSERT_TRUE(d);
  d->Play(false);
  // The sum is now 20,000 + 10,000 + 20,000. The very first frame must already be held down, so
  // the gain has to drop at once, with no overshoot; index 198 is the left sample of the last
  // frame.
  auto out = MixFrames(mixer, 100);
  EXPECT_EQ(out[0], ceiling) << "50,000 held at the ceiling, never full scale";
  EXPECT_EQ(out[198], ceiling);
  a->Stop();
  b->Stop();
  d->Stop();
  // Two copies of -30,000 make -60,000, which checks the negative side and leaves the gain at the
  // ceiling divided by 60,000.
  c->Play(false);
  auto e = mixer.DuplicateBuffer(*c);
  e->Play(false);
  out = MixFrames(mixer, 1);
  EXPECT_EQ(out[0], -ceiling);
  EXPECT_EQ(out[1], -ceiling) << "both channels take the same gain";
  c->Stop();
  e->Stop();
  // The gain comes back smoothly: a 10,000 sound just after the burst is
  // lowered, and back to its level within a few time constants.
  b->Play(true);
  // With that gain a 10,000 sound starts at about a sixth of the ceiling, hence the bounds of
  // 4,000 and 6,000. Looping matters: the buffer has already played 101 of its 48,000 frames and
  // could otherwise end before the last sample checked.
  out = MixFrames(mixer, 48000);
  EXPECT_LT(out[0], 6000);
  EXPECT_GT(out[0], 4000);
  EXPECT_LT(out[2 * 2400], out[2 * 4800]) << "rising";
  EXPECT_NEAR(out[2 * 47999], 10000, 2) << "and a second on, at its level";
}

TEST(SoundMixer, LoopingStopRewindAndCursor) {
  SoundMixer mixer;
  auto b = MonoBuffer(mixer, Constant(500, 1000));
  b->Play(true);
  EXPECT_TRUE(b->IsLooping());
  // 2,500 frames are two full rounds of 1,000 and half of a third, which leaves the cursor at
  // frame 500. Positions are counted in bytes, so it reads 1,000.
  auto out = MixFrames(mixer, 2500);
  EXPECT_EQ(SoundingFrames(out), 2500u);
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(b->GetCurrentPosition(), 500u * 2);  // frame 500 of mono 16-bit
  b->Stop();
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(MixFrames(mixer, 4)[0], 0);
  EXPECT_EQ(b->GetCurrentPosition(), 500u * 2);  // stop keeps the place
  b->SetCurrentPosition(0);
  EXPECT_EQ(b->GetCurrentPosition(), 0u);
  b->Play(false);
  EXPECT_EQ(SoundingFrames(MixFrames(mixer, 2000)), 1000u);
  EXPECT_EQ(b->GetCurrentPosition(), 0u);  // a finished play is back at the start
}

TEST(SoundMixer, UnplayableFormatsAreRefused) {
  SoundMixer mixer;
  std::vector<uint8_t> data(64);
  SoundWaveFormat adpcm = Format(22050, 1, 16);
  adpcm.formatTag = 2;
  SoundWaveFormat six = Format(44100, 6, 16);
  SoundWaveFormat bits24 = Format(44100, 2, 24);
  SoundWaveFormat badAlign = Format(44100, 2, 16);
  // 16-bit stereo needs a block of 4 bytes; a block size that contradicts the other fields is
  // refused.
  badAlign.blockAlign = 3;
  SoundWaveFormat zeroRate = Format(0, 1, 16);
  for (const SoundWaveFormat& f : {adpcm, six, bits24, badAlign, zeroRate})
    EXPECT_FALSE(mixer.CreateBuffer(f, data.data(), 64));
  EXPECT_FALSE(mixer.SetPrimaryFormat(six));
  const SoundWaveFormat primary = Format(22050, 2, 16);
  EXPECT_TRUE(mixer.SetPrimaryFormat(primary));
  EXPECT_EQ(mixer.GetPrimaryFormat().samplesPerSec, 22050u);
}

TEST(SoundMixer, ManyCommandsBetweenMixesAndReleasedBuffers) {
  SoundMixer mixer;
  auto keep = MonoBuffer(mixer, Constant(100, 10));
  // More commands than the ring holds, with nothing mixing: none is lost.
  for (int i = 0; i < 20000; ++i) {
    keep->Play(false);
    keep->Stop();
  }
  // The last of some 40,000 commands must still be obeyed, or the mix below would be silent.
  keep->Play(false);
  {
    // Destroyed while set to loop, before a mix has seen its Play. The mix must give 100, not
    // 7,100, so the waiting command may not bring the buffer back.
    auto gone = MonoBuffer(mixer, Constant(7000, 10));
    gone->Play(true);
  }
  EXPECT_EQ(MixFrames(mixer, 1)[0], 100);
}

TEST(SoundMixer, StreamsMixWithGainAndPause) {
  SoundMixer mixer;
  platform::SoundStream stream(16);
  std::vector<int16_t> frames(40, 1000);
  // The stream has room for 16 frames: of the 20 offered it takes 16 and says so, and the caller
  // keeps the rest.
  EXPECT_EQ(stream.Write(frames.data(), 20), 16u);
  stream.SetGain(0.5f);
  mixer.AddStream(&stream);
  auto out = MixFrames(mixer, 20);
  EXPECT_EQ(out[0], 500);
  EXPECT_EQ(out[15 * 2 + 1], 500);
  EXPECT_EQ(out[16 * 2], 0);  // ran dry
  // Only frames that really came from the stream count, not the 20 that were mixed.
  EXPECT_EQ(stream.PlayedFrames(), 16u);
  // Frames written before the pause must still be there after it: the paused mix is silent and the
  // next one sounds at half gain.
  stream.Write(frames.data(), 4);
  stream.SetPaused(true);
  EXPECT_EQ(MixFrames(mixer, 2)[0], 0);
  stream.SetPaused(false);
  EXPECT_EQ(MixFrames(mixer, 2)[0], 500);
  mixer.RemoveStream(&stream);
  EXPECT_EQ(MixFrames(mixer, 2)[0], 0);
}

// The mixer thread drains the stream while the decoder writes: a write must never
// take more frames than it was handed, however much room the drain makes meanwhile.
TEST(SoundMixer, AWriteNeverTakesMoreFramesThanItIsGivenWhileTheMixerDrains) {
  // A tiny stream, drained up to 8 frames at a time, keeps swinging between full and empty, so the
  // room often changes during a write of 1 to 3 frames.
  platform::SoundStream stream(4);
  std::atomic<bool> stop{false};
  std::thread mixer([&] {
    std::vector<float> mix(8 * 2);
    while (!stop.load()) stream.MixInto(mix.data(), 8);
  });
  int overTaken = 0;
  for (int i = 0; i < 200000; ++i) {
    const uint32_t count = 1 + i % 3;
    std::vector<int16_t> frames(count * 2, 7);  // exactly what is offered, on the heap
    if (stream.Write(frames.data(), count) > count) ++overTaken;
  }
  // Must come before the join, since the mixer thread loops until it sees the flag.
  stop = true;
  mixer.join();
  EXPECT_EQ(overTaken, 0);
}

TEST(SoundMixer, DeviceRunsOnTheDummyDriver) {
  // The final 0 keeps a driver already chosen in the environment. It has to be set before the
  // device is opened.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SoundMixer mixer;
  ASSERT_TRUE(mixer.OpenDevice()) << mixer.GetLastError();
  auto b = MonoBuffer(mixer, Constant(1000, 480), 48000);
  b->Play(false);
  // 480 frames at 48,000 Hz last 10 ms; the loop waits up to about a second for a slow machine.
  for (int i = 0; i < 200 && b->IsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(b->IsPlaying());  // the device's thread mixed it to its end
  // The buffer is released while the device still runs, so its removal happens alongside the
  // mixing thread.
  b.reset();
  mixer.CloseDevice();
}
