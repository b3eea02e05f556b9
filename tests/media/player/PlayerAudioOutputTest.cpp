// The audio outputs on a mixer the test drives: buffer size and duration,
// the start block, the clock against the media time heard, volume, mute,
// fade and Destroy, for the looping-buffer output and the block-queue one.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "media/player/rhAudioOutput.h"
#include "platform/sound/SoundMixer.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kBlock = 4096;
constexpr int kFramesPerBlock = kBlock / 4;

// A block of one constant level (stereo 16-bit), so the mix shows which
// block plays.
std::vector<uint8_t> Level(int level) {
  std::vector<int16_t> pcm(kBlock / 2, int16_t(level));
  const auto* p = reinterpret_cast<const uint8_t*>(pcm.data());
  return std::vector<uint8_t>(p, p + kBlock);
}

int BlockTime(int i) { return int(int64_t(i) * kFramesPerBlock * 1000 / 44100); }

class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { rhBaseAudioOutput::SetMixer(&mixer); }
  void TearDown() override { rhBaseAudioOutput::SetMixer(nullptr); }
  // Mixes about ms milliseconds; the levels heard, one per mixer chunk.
  std::vector<int> Mix(int ms, bool realTime) {
    std::vector<int> levels;
    std::vector<int16_t> out(2 * 480);
    for (int done = 0; done < ms; done += 10) {
      mixer.Mix(out.data(), 480);
      levels.push_back(out[out.size() / 2]);
      if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return levels;
  }
  rhtest::LogCapture log;
  platform::SoundMixer mixer;
};

TEST_F(AudioOutputTest, LoopingBufferStartsWhenFullAndPlaysBlocksInOrder) {
  log.Logger().SetDebugLevel(5);
  rhAudioOutputDS out;
  out.SetClockOffset(50);
  ASSERT_EQ(out.Open(44100, 2, kBlock, false), 0);
  EXPECT_EQ(out.GetBufferSize(), 180224);  // 44 blocks: a second in whole groups of four
  EXPECT_EQ(out.GetBufferDuration(), 1021);
  EXPECT_EQ(out.GetState(), rhAudioOutputDS::kFilling);
  // A block of another length is refused and nothing is queued.
  bool started = false;
  log.Logged();
  EXPECT_EQ(out.WriteBuffer(Level(1).data(), 4000, 0, &started), -1);
  EXPECT_NE(
      log.Logged().find("rhAudioOutputDS::WriteBuffer - Whut Whoa length 4000 does not match blocksize 4096"),
      std::string::npos);
  EXPECT_EQ(out.GetQueuedBlocks(), 0);
  const int first = 1000;
  for (int i = 0; i < 43; ++i) {
    ASSERT_EQ(out.WriteBuffer(Level(100 * (i + 1)).data(), kBlock, first + BlockTime(i), &started), 0);
    EXPECT_FALSE(started);
  }
  EXPECT_EQ(out.GetState(), rhAudioOutputDS::kFilling);
  EXPECT_EQ(out.GetTime(), 0);
  ASSERT_EQ(out.WriteBuffer(Level(4400).data(), kBlock, first + BlockTime(43), &started), 0);
  EXPECT_TRUE(started);
  EXPECT_EQ(out.GetState(), rhAudioOutputDS::kPlaying);
  EXPECT_NE(log.Logged().find("rhAudioOutputDS::WriteBuffer - Start Play"), std::string::npos);
  // Right after the start: the first block's time (less one block) plus the offset.
  EXPECT_NEAR(out.GetTime(), first + 50, 30);
  // The mix hears the blocks from the first, in order, resampled to the mixer.
  const std::vector<int> heard = Mix(900, false);
  EXPECT_EQ(heard.front(), 100);
  for (size_t i = 1; i < heard.size(); ++i) {
    EXPECT_GE(heard[i], heard[i - 1]);
    EXPECT_LE(heard[i] - heard[i - 1], 100);
  }
  EXPECT_EQ(out.Destroy(), 0);
}

TEST_F(AudioOutputTest, ClockFollowsTheMediaTimeHeard) {
  rhAudioOutputDS out;
  ASSERT_EQ(out.Open(44100, 2, kBlock, false), 0);
  bool started = false;
  int next = 0;
  auto feed = [&](int upTo) {
    for (; next < upTo; ++next)
      ASSERT_EQ(out.WriteBuffer(Level(10).data(), kBlock, BlockTime(next), &started), 0);
  };
  feed(44);
  ASSERT_TRUE(started);
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<int16_t> buf(2 * 480);
  uint64_t mixed = 0;  // mixer frames
  std::vector<int> errors;
  while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(2500)) {
    const auto due = t0 + std::chrono::microseconds(mixed * 1000000 / platform::SoundMixer::kMixRate);
    if (std::chrono::steady_clock::now() >= due) {
      mixer.Mix(buf.data(), 480);
      mixed += 480;
    }
    feed(60 + int(mixed * 44100 / platform::SoundMixer::kMixRate / kFramesPerBlock));
    const int heard = int(mixed * 1000 / platform::SoundMixer::kMixRate);
    if (mixed > 48000) errors.push_back(out.GetTime() - heard);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(errors.empty());
  // The clock trails the sound by about a block; a loaded machine adds jitter.
  int worst = 0;
  double mean = 0;
  for (int e : errors) worst = std::max(worst, std::abs(e)), mean += e;
  mean /= double(errors.size());
  EXPECT_NEAR(mean, -23, 50);
  EXPECT_LT(worst, 400);
  out.Destroy();
}

TEST_F(AudioOutputTest, VolumeMuteAndFade) {
  rhAudioOutputDS out;
  out.SetVolume(rhBaseAudioOutput::kVolumeUnset);
  ASSERT_EQ(out.Open(44100, 2, kBlock, false), 0);
  EXPECT_EQ(out.GetStoredVolume(), 100);
  EXPECT_EQ(out.GetBufferVolume(), 0);
  out.SetVolume(40);
  EXPECT_EQ(out.GetBufferVolume(), -3000);
  EXPECT_EQ(out.GetVolume(), 40);
  out.SetVolume(140);
  EXPECT_EQ(out.GetBufferVolume(), 0);
  out.SetVolume(-5);
  EXPECT_EQ(out.GetBufferVolume(), -5000);
  out.SetVolume(40);
  out.SetMute(true);
  EXPECT_EQ(out.GetBufferVolume(), -10000);
  out.SetVolume(60);  // stored while muted, heard on unmuting
  EXPECT_EQ(out.GetBufferVolume(), -10000);
  out.SetMute(false);
  EXPECT_EQ(out.GetBufferVolume(), -2000);

  // What the mix hears at a volume: -20 dB is a tenth.
  bool started = false;
  for (int i = 0; i < 44; ++i) out.WriteBuffer(Level(10000).data(), kBlock, BlockTime(i), &started);
  out.SetVolume(60);
  EXPECT_NEAR(Mix(20, false).back(), 1000, 2);

  // A fade from 100 to 0 over a second: 10 every 100 ms, stopping at 0.
  out.SetVolume(100);
  out.FadeVolume(0, 1000);
  std::vector<int> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (out.GetStoredVolume() > 0 && std::chrono::steady_clock::now() < until) {
    if (seen.empty() || seen.back() != out.GetStoredVolume()) seen.push_back(out.GetStoredVolume());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(out.GetStoredVolume(), 0);
  for (int v : seen) EXPECT_EQ(v % 10, 0) << v;
  EXPECT_GE(seen.size(), 5u);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(out.GetStoredVolume(), 0);
  EXPECT_EQ(out.GetBufferVolume(), -5000);
  out.Destroy();
}

TEST_F(AudioOutputTest, DestroyTwiceAndTheSharedDevice) {
  log.Logger().SetDebugLevel(5);
  {
    rhAudioOutputDS a, b;
    ASSERT_EQ(a.Open(44100, 2, kBlock, false), 0);
    log.Logged();
    ASSERT_EQ(b.Open(44100, 2, kBlock, true), 0);
    EXPECT_NE(log.Logged().find("rhAudioOutputDS::Open, DS already open"), std::string::npos);
    EXPECT_EQ(rhAudioOutputDS::GetDeviceRefCount(), 2);
    EXPECT_EQ(a.Destroy(), 0);
    EXPECT_EQ(rhAudioOutputDS::GetDeviceRefCount(), 1);
    log.Logged();
    EXPECT_EQ(a.Destroy(), 0);
    EXPECT_EQ(log.Logged().find("Destroy"), std::string::npos);
    EXPECT_EQ(a.WriteBuffer(Level(1).data(), kBlock, 0, nullptr), -1);
    EXPECT_EQ(b.Destroy(), 0);
    EXPECT_NE(log.Logged().find("rhAudioOutputDS::Destroy - Deleting DS"), std::string::npos);
  }
  EXPECT_EQ(rhAudioOutputDS::GetDeviceRefCount(), 0);
  // Without a sound device the output does not open.
  rhBaseAudioOutput::SetMixer(nullptr);
  rhAudioOutputDS none;
  EXPECT_EQ(none.Open(44100, 2, kBlock, false), -1);
  EXPECT_NE(log.Logged().find("rhAudioOutputDS::Open FAILED"), std::string::npos);
  EXPECT_EQ(rhAudioOutputDS::GetDeviceRefCount(), 0);
}

TEST_F(AudioOutputTest, ShortSoundStartsWithSilenceBehindIt) {
  rhAudioOutputDS out;
  ASSERT_EQ(out.Open(44100, 2, kBlock, false), 0);
  bool started = false;
  for (int i = 0; i < 10; ++i) out.WriteBuffer(Level(500).data(), kBlock, BlockTime(i), &started);
  EXPECT_FALSE(started);
  out.BackFillSilence(false);
  EXPECT_TRUE(started);
  const std::vector<int> heard = Mix(400, false);
  EXPECT_EQ(heard.front(), 500);
  EXPECT_EQ(heard.back(), 0);
  out.Destroy();
}

TEST_F(AudioOutputTest, BlockQueueOutputStartsAfterSixteenBlocks) {
  log.Logger().SetDebugLevel(6);
  rhAudioOutputWav out;
  ASSERT_EQ(out.Open(44100, 2, kBlock, false), 0);
  bool started = false;
  for (int i = 0; i < 16; ++i)
    ASSERT_EQ(out.WriteBuffer(Level(100 * (i + 1)).data(), kBlock, BlockTime(i), &started), 0);
  EXPECT_FALSE(started);
  EXPECT_EQ(out.GetTime(), 0);
  ASSERT_EQ(out.WriteBuffer(Level(1700).data(), kBlock, BlockTime(16), &started), 0);
  EXPECT_TRUE(started);
  EXPECT_EQ(out.GetDeviceWrites(), 16);
  EXPECT_EQ(out.GetLatency(), 464);  // 20 blocks of 23.2 ms
  for (int i = 17; i < 40; ++i) out.WriteBuffer(Level(100 * (i + 1)).data(), kBlock, BlockTime(i), &started);
  // Played blocks are handed on one by one, in order, as the mixer takes them.
  std::vector<int> heard;
  for (int round = 0; round < 40; ++round) {  // 800 ms of the 930 written
    const std::vector<int> part = Mix(20, false);
    heard.insert(heard.end(), part.begin(), part.end());
    std::this_thread::sleep_for(std::chrono::milliseconds(8));  // the callback thread's turn
  }
  EXPECT_EQ(heard.front(), 100);
  for (size_t i = 1; i < heard.size(); ++i) {
    EXPECT_GE(heard[i], heard[i - 1]) << i;
    if (heard[i] < heard[i - 1]) break;
  }
  EXPECT_GE(heard.back(), 2000);
  EXPECT_GT(out.GetDeviceWrites(), 30);
  EXPECT_GT(out.GetTime(), 0);
  out.SetVolume(50);
  EXPECT_EQ(out.GetVolume(), 50);
  EXPECT_EQ(out.Destroy(), 0);
  EXPECT_EQ(out.Destroy(), -1);  // no device any more
}

TEST_F(AudioOutputTest, BlockQueueOutputFillsSubBlocksInTheirOwnPlaces) {
  rhAudioOutputWav out;
  // Blocks of four 4,096-byte sub-blocks.
  ASSERT_EQ(out.Open(44100, 2, 4 * kBlock, false), 0);
  bool started = false;
  int sub = 0;
  for (int block = 0; block < 17; ++block)
    for (int part = 0; part < 4; ++part, ++sub)
      EXPECT_EQ(out.WriteBuffer(Level(10 * (sub + 1)).data(), kBlock, BlockTime(sub), &started),
                part == 3 ? 0 : -1);
  EXPECT_TRUE(started);
  const std::vector<int> heard = Mix(300, false);
  EXPECT_EQ(heard.front(), 10);
  for (size_t i = 1; i < heard.size(); ++i) EXPECT_GE(heard[i], heard[i - 1]);
  EXPECT_GE(heard.back(), 100);
  out.Destroy();
  // A format the mixer cannot take is refused, never reopened at another rate.
  rhAudioOutputWav odd;
  EXPECT_NE(odd.Open(44100, 6, 6 * 2048, false), 0);
  EXPECT_EQ(odd.WriteBuffer(Level(1).data(), kBlock, 0, &started), -1);
  rhAudioOutputWav other;
  EXPECT_EQ(other.Open(22050, 2, kBlock, false), 0);
  EXPECT_EQ(other.GetSampleRate(), 22050);
  other.Destroy();
}

}  // namespace
