// The background music on a generated MP3, mixed on the test's thread.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "media/music/MediaMusic.h"
#include "platform/sound/SoundMixer.h"
#include "tests/support/LogCapture.h"

extern char** environ;

namespace {

const double kTonePeak = 0.125 * 32768 * std::sqrt(0.5);

// One second of a 440 Hz tone, encoded the way the content is.
bool MakeMp3(const std::string& path) {
  std::vector<std::string> args = {"ffmpeg", "-nostdin",   "-loglevel",
                                   "error",  "-y",         "-f",
                                   "lavfi",  "-i",         "sine=frequency=440:duration=1:sample_rate=44100",
                                   "-c:a",   "libmp3lame", "-q:a",
                                   "2",      path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class MediaMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = log.Dir().file("tone.mp3");
    ASSERT_TRUE(MakeMp3(path));
    OnMediaInit();
    MediaSetMixer(&mixer);
  }
  void TearDown() override {
    // The volume outlives a close; the next test starts at full.
    OnMediaVolume(100);
    OnMediaClose();
    MediaSetMixer(nullptr);
  }
  // Mixes about seconds of output in the decoder's pace, polling the event
  // as the main loop does; returns the loudest sample.
  int Mix(double seconds) {
    int peak = 0;
    std::vector<int16_t> out(2 * 1024);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (double done = 0; done < seconds && std::chrono::steady_clock::now() < until;) {
      const uint64_t before = MediaPlayedFrames();
      mixer.Mix(out.data(), 1024);
      for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
      maxPlayed = std::max(maxPlayed, MediaPlayedFrames());
      if (MediaEventPending()) ++events;
      OnMediaEvent();
      if (MediaPlayedFrames() == before && MediaGetState() == kMediaRunning)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let the decoder catch up
      else
        done += 1024.0 / platform::SoundMixer::kMixRate;
    }
    return peak;
  }
  rhtest::LogCapture log;
  platform::SoundMixer mixer;
  std::string path;
  int events = 0;
  uint64_t maxPlayed = 0;
};

}  // namespace

TEST_F(MediaMusicTest, PlaysToTheEndAndStops) {
  OnMediaOpen(log.Dir().file("none.mp3").c_str(), false);
  EXPECT_EQ(MediaGetState(), kMediaNone);
  EXPECT_NE(log.Logged().find("Can't play file"), std::string::npos);
  EXPECT_FALSE(OnMediaPlay());

  OnMediaOpen(path.c_str(), false);
  ASSERT_EQ(MediaGetState(), kMediaStopped);
  EXPECT_NE(GetMediaEventHandle(), nullptr);
  OnMediaVolume(100);
  EXPECT_FLOAT_EQ(MediaGetGain(), 1.0f);
  ASSERT_TRUE(OnMediaPlay());
  EXPECT_EQ(MediaGetState(), kMediaRunning);
  int peak = 0;
  for (int i = 0; i < 40 && MediaGetState() == kMediaRunning; ++i) peak = std::max(peak, Mix(0.1));
  EXPECT_EQ(MediaGetState(), kMediaStopped);  // the completion event stopped it
  EXPECT_EQ(events, 1);
  // ffmpeg's sine is at -18 dBFS; mono reaches each side 3 dB down.
  EXPECT_NEAR(peak, kTonePeak, 150);
  // One second at the mixer's rate, give or take the encoder's frame.
  EXPECT_NEAR(static_cast<double>(maxPlayed), 48000.0, 1200.0);
  EXPECT_EQ(MediaPlayedFrames(), 0u);  // rewound
}

TEST_F(MediaMusicTest, LoopsWithoutAGap) {
  OnMediaOpen(path.c_str(), true);
  ASSERT_TRUE(OnMediaPlay());
  Mix(2.5);
  EXPECT_EQ(MediaGetState(), kMediaRunning);
  EXPECT_GE(events, 2);
  EXPECT_GE(MediaPlayedFrames(), 2u * 48000u);
  // Keep going: no silent stretch at the wrap. Only blocks the decoder
  // filled whole count; a block it had not caught up with is the test
  // outrunning it on a busy machine, not a gap in the music.
  std::vector<int16_t> out(2 * 480);
  int quiet = 0, whole = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (whole < 200 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const uint64_t before = MediaPlayedFrames();
    mixer.Mix(out.data(), 480);
    const uint64_t played = MediaPlayedFrames() - before;
    if (played != 480) continue;
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
    quiet += peak < 1000;
    ++whole;
  }
  EXPECT_GE(whole, 200);
  EXPECT_EQ(quiet, 0);
}

TEST_F(MediaMusicTest, VolumeScalesTheStream) {
  struct Case {
    int volume;
    double gain;
  } cases[] = {{100, 1.0}, {60, std::pow(10.0, -0.5)}, {0, std::pow(10.0, -1.25)}};
  OnMediaOpen(path.c_str(), true);
  OnMediaPlay();
  Mix(0.2);
  for (const Case& c : cases) {
    OnMediaVolume(c.volume);
    EXPECT_NEAR(MediaGetGain(), c.gain, 1e-6) << c.volume;
    const int peak = Mix(0.1);
    EXPECT_NEAR(peak, kTonePeak * c.gain, kTonePeak * c.gain * 0.05 + 10) << c.volume;
  }
}

TEST_F(MediaMusicTest, HoldsPauseUntilTheLastEnds) {
  OnMediaOpen(path.c_str(), true);
  EXPECT_FALSE(OnMediaPauseFor(kMediaHoldMovie));  // not running: nothing to pause
  EXPECT_FALSE(OnMediaPlay());                     // held: no start
  EXPECT_FALSE(OnMediaResumeFor(kMediaHoldMovie));
  ASSERT_TRUE(OnMediaPlay());
  EXPECT_TRUE(OnMediaPauseFor(kMediaHoldInactive));
  EXPECT_EQ(MediaGetState(), kMediaPaused);
  EXPECT_TRUE(OnMediaPauseFor(kMediaHoldMovie));
  const uint64_t at = MediaPlayedFrames();
  std::vector<int16_t> out(2 * 4800);
  mixer.Mix(out.data(), 4800);
  EXPECT_EQ(MediaPlayedFrames(), at);  // paused: nothing taken
  EXPECT_FALSE(OnMediaResumeFor(kMediaHoldInactive));
  EXPECT_EQ(MediaGetState(), kMediaPaused);
  EXPECT_EQ(MediaGetHolds(), kMediaHoldMovie);
  EXPECT_TRUE(OnMediaResumeFor(kMediaHoldMovie));
  EXPECT_EQ(MediaGetState(), kMediaRunning);
  OnMediaStop();
  EXPECT_EQ(MediaGetState(), kMediaStopped);
  OnMediaClose();
  EXPECT_EQ(MediaGetState(), kMediaNone);
  EXPECT_EQ(GetMediaEventHandle(), nullptr);
}

TEST_F(MediaMusicTest, NoCdLine) {
  EXPECT_FALSE(MixerOpenCDVolume());
  EXPECT_NE(log.Logged().find("Mixer device not found"), std::string::npos);
  EXPECT_FALSE(MixerSetCDVolume(50));
  MixerClose();
}
