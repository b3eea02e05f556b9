// The input pipeline on generated clips: pictures into a recording video
// output, sound into a recording audio output whose clock the test sets
// (it runs from the first block and stands still while paused), the input
// loop run by the test. Each picture comes once, in order, on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "media/player/rhAudioOutput.h"
#include "media/player/rhBaseOutput.h"
#include "media/player/rhBufMan.h"
#include "media/player/rhCodec.h"
#include "media/player/rhFileReader.h"
#include "media/player/rhInput.h"
#include "platform/sound/SoundMixer.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/support/LogCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sound side: blocks recorded, a clock from the start that stops while
// paused.
class RecordingAudio : public rhBaseAudioOutput {
 public:
  int Open(int rate, int channels, int block, bool overlay) override {
    rhBaseAudioOutput::Open(rate, channels, block, overlay);
    opened = true;
    return 0;
  }
  int WriteBuffer(const uint8_t*, int length, int mediaTime, bool* started) override {
    if (m_closed) return -1;
    std::lock_guard<std::mutex> lock(mutex);
    blocks.push_back({mediaTime, length});
    if (blocks.size() == 4) {
      start = Clock::now();
      running = true;
      if (started) *started = true;
    }
    return 0;
  }
  int GetTime() override {
    std::lock_guard<std::mutex> lock(mutex);
    if (!running) return 0;
    const auto now = paused ? pausedAt : Clock::now();
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count()) - pausedMs;
  }
  void Pause(bool pause) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (pause && !paused) pausedAt = Clock::now();
    if (!pause && paused)
      pausedMs += int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pausedAt).count());
    paused = pause;
  }
  struct Block {
    int time, length;
  };
  std::mutex mutex;
  std::vector<Block> blocks;
  bool opened = false, running = false, paused = false;
  Clock::time_point start, pausedAt;
  int pausedMs = 0;
};

// The decoder that remembers the time of the picture it gave last.
class TimedDecoder : public rhFFH264Dec {
 public:
  TimedDecoder() : rhFFH264Dec(false) {}
  int Decode(const rhSample& s) override { return last = rhFFH264Dec::Decode(s); }
  std::atomic<int> last{0};
};

// The picture side: a surface of the picture's size; each present records
// the picture's time and the clock then.
class RecordingVideo : public rhDiscardOutput {
 public:
  int SetVideoFormat(const rhPictureFormat& f) override {
    rhBaseOutput::SetVideoFormat(f);
    surface.assign(size_t(f.width) * size_t(f.height) * 3 / 2, 0);
    return 0;
  }
  int GetBuffer(uint8_t** buffer, int* pitch) override {
    *pitch = m_format.width;
    *buffer = surface.data();
    return 0;
  }
  int ReleaseBuffer() override {
    std::lock_guard<std::mutex> lock(mutex);
    shown.push_back({decoder->last.load(), input->Clock()});
    return 0;
  }
  struct Shown {
    int time, clock;
  };
  std::vector<uint8_t> surface;
  std::mutex mutex;
  std::vector<Shown> shown;
  TimedDecoder* decoder = nullptr;
  rhFileInput* input = nullptr;
};

class FilePipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    input.SetLinks(&decoder, &audioDecoder, &audio, &video);
    decoder.SetVideoOutput(&video);
    video.decoder = &decoder;
    video.input = &input;
  }
  void TearDown() override {
    StopLoop();
    input.Term(false);
  }
  // The host's input loop: Process every 5 ms, the codes it gave kept.
  void StartLoop() {
    quit = false;
    loop = std::thread([this] {
      while (!quit) {
        const int code = input.Process();
        {
          std::lock_guard<std::mutex> lock(codesMutex);
          if (codes.empty() || codes.back() != code) codes.push_back(code);
        }
        if (code == RH_STREAMIN_PLAYDONE) done = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  void StopLoop() {
    quit = true;
    if (loop.joinable()) loop.join();
  }
  bool WaitDone(int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (!done && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done;
  }
  // The times the pictures should have: every sample after the first, in ms.
  std::vector<int> ExpectedPictures(const std::string& path) {
    rhFileReader r;
    EXPECT_EQ(r.Open(path.c_str()), 0);
    EXPECT_EQ(r.Parse(), 0);
    r.PreBuildOffsets();
    const int v = r.GetVideoTrack();
    std::vector<int> times;
    for (int i = 1; i < r.GetNumSamples(v); ++i)
      times.push_back(int(float(double(r.GetSampleTime(v, i)) * 1000.0 / r.GetTimeScale(v))));
    audioSamples = r.GetAudioTrack() >= 0 ? r.GetNumSamples(r.GetAudioTrack()) : 0;
    return times;
  }
  void ExpectEachPictureOnceOnTime(const std::vector<int>& expected) {
    std::lock_guard<std::mutex> lock(video.mutex);
    std::vector<int> times;
    for (const auto& s : video.shown) times.push_back(s.time);
    EXPECT_EQ(times, expected);
    for (const auto& s : video.shown) {
      // Never more than the 100 ms wait early; late only by the machine's load.
      EXPECT_GE(s.clock, s.time - 100 - 5) << "picture " << s.time;
      EXPECT_LE(s.clock, s.time + 400) << "picture " << s.time;
    }
  }
  void ExpectEachBlockOnce() {
    std::lock_guard<std::mutex> lock(audio.mutex);
    // Sample 0 is decoded once more at the start, and every sample once.
    ASSERT_EQ(int(audio.blocks.size()), audioSamples);
    for (size_t i = 0; i < audio.blocks.size(); ++i) {
      EXPECT_EQ(audio.blocks[i].length, 4096);
      if (i > 0) {
        EXPECT_GT(audio.blocks[i].time, audio.blocks[i - 1].time);
      }
    }
  }

  rhtest::LogCapture log;
  TimedDecoder decoder;
  rhACCDec audioDecoder;
  RecordingAudio audio;
  RecordingVideo video;
  rhFileInput input;
  std::thread loop;
  std::atomic<bool> quit{false}, done{false};
  std::mutex codesMutex;
  std::vector<int> codes;
  int audioSamples = 0;
};

TEST_F(FilePipeline, PlaysEachPictureOnceInOrderOnTime) {
  const std::string path = log.Dir().file("clip.mp4");
  playertest::ClipSpec spec;
  spec.seconds = 1.6;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  const std::vector<int> expected = ExpectedPictures(path);
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  EXPECT_TRUE(audio.opened);
  EXPECT_EQ(audio.GetSampleRate(), 44100);
  EXPECT_EQ(audio.GetBlockSize(), 4096);
  EXPECT_TRUE(input.IsStarting());
  StartLoop();
  ASSERT_TRUE(WaitDone(30));
  StopLoop();
  EXPECT_FALSE(input.UsesOwnClock());
  ExpectEachPictureOnceOnTime(expected);
  ExpectEachBlockOnce();
  std::lock_guard<std::mutex> lock(codesMutex);
  // Idle passes may follow the end.
  codes.erase(std::find(codes.begin(), codes.end(), RH_STREAMIN_PLAYDONE) + 1, codes.end());
  // The clip is short enough to be queued by the first pass.
  EXPECT_EQ(codes, (std::vector<int>{RH_STREAMIN_EOD, RH_STREAMIN_FEEDING, RH_STREAMIN_PLAYDONE}));
  EXPECT_FALSE(input.IsFeeding());
}

// The whole way down: the sound through the looping-buffer output into a
// mixer mixed in real time; the end comes once the last sound was heard.
TEST_F(FilePipeline, PlaysThroughTheMixerToTheLastSound) {
  const std::string path = log.Dir().file("clip.mp4");
  playertest::ClipSpec spec;
  spec.seconds = 1.6;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  const std::vector<int> expected = ExpectedPictures(path);
  platform::SoundMixer mixer;
  rhBaseAudioOutput::SetMixer(&mixer);
  rhAudioOutputDS sound;
  sound.SetClockOffset(50);
  input.SetLinks(&decoder, &audioDecoder, &sound, &video);
  // The sound device (SDL's dummy driver here) mixes on its own thread.
  ASSERT_TRUE(mixer.OpenDevice()) << mixer.GetLastError();
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  EXPECT_FALSE(input.UsesOwnClock());
  const auto t0 = Clock::now();
  StartLoop();
  const bool ended = WaitDone(30);
  const uint64_t heard = sound.GetPlayedFrames();
  const double took = std::chrono::duration<double>(Clock::now() - t0).count();
  StopLoop();
  input.Term(false);
  mixer.CloseDevice();
  rhBaseAudioOutput::SetMixer(nullptr);
  ASSERT_TRUE(ended);
  // Every block of sound was heard before the end was told.
  EXPECT_GE(heard, uint64_t(audioSamples) * 1024);
  EXPECT_GE(took, 1.6);
  EXPECT_LT(took, 1.6 + 1.5 + 3.0);
  std::lock_guard<std::mutex> lock(video.mutex);
  std::vector<int> times;
  for (const auto& s : video.shown) times.push_back(s.time);
  EXPECT_EQ(times, expected);
}

TEST_F(FilePipeline, PauseAndResumeQueueNothingTwice) {
  const std::string path = log.Dir().file("clip.mp4");
  playertest::ClipSpec spec;
  spec.seconds = 1.6;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  const std::vector<int> expected = ExpectedPictures(path);
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  StartLoop();
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (audio.GetTime() < 400 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  input.Pause();
  EXPECT_EQ(input.GetState(), -1);
  size_t shownBefore;
  {
    std::lock_guard<std::mutex> lock(video.mutex);
    shownBefore = video.shown.size();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  {
    std::lock_guard<std::mutex> lock(video.mutex);
    EXPECT_LE(video.shown.size(), shownBefore + 1);  // one picture may be on its way
  }
  input.Play();
  ASSERT_TRUE(WaitDone(30));
  StopLoop();
  ExpectEachPictureOnceOnTime(expected);
  ExpectEachBlockOnce();
  std::lock_guard<std::mutex> lock(codesMutex);
  EXPECT_NE(std::find(codes.begin(), codes.end(), RH_STREAMIN_PAUSED), codes.end());
}

TEST_F(FilePipeline, StopEndsDecodeThreadsStillWaitingToStart) {
  const std::string path = log.Dir().file("clip.mp4");
  ASSERT_TRUE(playertest::MakeClip(path));
  log.Logger().SetDebugLevel(2);
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  // No input loop has run: both decode threads wait for their start.
  const auto t0 = Clock::now();
  input.Term(false);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
  EXPECT_LT(took, 3000);  // the stop's own wait, not the 6 s time-outs
  const std::string text = log.Text();
  EXPECT_NE(text.find("DecodeVideoThreadProc exiting!"), std::string::npos);
  EXPECT_NE(text.find("DecodeAudioThreadProcF exiting!"), std::string::npos);
  EXPECT_TRUE(video.shown.empty());
  EXPECT_TRUE(audio.IsClosed());
}

// Without sound, and with too few pictures to prime the queue, the pictures
// still play, on the input's own clock.
TEST_F(FilePipeline, SilentAndShortClipsPlayOnTheirOwnClock) {
  for (const auto& [name, seconds, withSound] :
       {std::tuple{"silent", 1.0, false}, std::tuple{"short", 0.4, true}}) {
    SCOPED_TRACE(name);
    const std::string path = log.Dir().file(std::string(name) + ".mp4");
    playertest::ClipSpec spec;
    spec.seconds = seconds;
    spec.audio = withSound;
    ASSERT_TRUE(playertest::MakeClip(path, spec));
    const std::vector<int> expected = ExpectedPictures(path);
    {
      std::lock_guard<std::mutex> lock(video.mutex);
      video.shown.clear();
    }
    done = false;
    ASSERT_EQ(input.Init(path.c_str(), false), 0);
    StartLoop();
    ASSERT_TRUE(WaitDone(30));
    StopLoop();
    if (!withSound) {
      EXPECT_TRUE(input.UsesOwnClock());
    }
    ExpectEachPictureOnceOnTime(expected);
  }
}

TEST_F(FilePipeline, UnreadableSamplesAreSkippedAndTheEndComes) {
  const std::string path = log.Dir().file("cut.mp4");
  playertest::ClipSpec spec;
  spec.seconds = 1.0;
  spec.moovFirst = true;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  // The last tenth of the media data is gone.
  std::string bytes = rhtest::ReadWholeFile(path);
  rhtest::WriteWholeFile(path, bytes.substr(0, bytes.size() * 9 / 10));
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  StartLoop();
  ASSERT_TRUE(WaitDone(30));
  StopLoop();
  EXPECT_NE(log.Text().find("sample"), std::string::npos);
  EXPECT_NE(log.Text().find("skipped"), std::string::npos);
  std::lock_guard<std::mutex> lock(video.mutex);
  EXPECT_GT(video.shown.size(), 5u);
}

TEST_F(FilePipeline, FilesThatCannotPlayFailInit) {
  const std::string soundOnly = log.Dir().file("sound.m4a");
  ASSERT_TRUE(playertest::Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                               "sine=frequency=1000:sample_rate=44100:duration=0.5", "-c:a", "aac", "-f",
                               "mp4", soundOnly}));
  playertest::PatchTrackFlags(soundOnly);
  const std::string junk = log.Dir().file("junk.mp4");
  rhtest::WriteWholeFile(junk, std::string(5000, 'x'));
  struct Case {
    std::string path;
    const char* logged;
  } cases[] = {{log.Dir().file("absent.mp4"), "Couldn't find file"},
               {junk, "Couldn't find file"},
               {soundOnly, "rhFileInput::Init - no video track in"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log.Logged();
    EXPECT_EQ(input.Init(c.path.c_str(), false), -1);
    EXPECT_NE(log.Logged().find(c.logged), std::string::npos);
    EXPECT_EQ(input.Process(), RH_STREAMIN_IDLE);
    EXPECT_FALSE(input.IsFeeding());
  }
}

// Decoders that cannot open: the video's ends that playback (logged) and
// the program goes on; the sound's leaves the pictures on their own clock.
class UnopenableVideo : public rhCodec {
 public:
  UnopenableVideo() : rhCodec(false) {}
  int Decode(const rhSample&) override {
    m_failed = true;
    return -1;
  }
};
class UnopenableSound : public rhAudioCodec {
 public:
  int Decode(const uint8_t*, int, uint8_t*, int* length) override {
    *length = 0;
    return -1;
  }
};

TEST_F(FilePipeline, DecodersThatCannotOpenFailThePlaybackNotTheProgram) {
  const std::string path = log.Dir().file("clip.mp4");
  playertest::ClipSpec spec;
  spec.seconds = 1.0;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  const std::vector<int> expected = ExpectedPictures(path);

  UnopenableSound noSound;
  input.SetLinks(&decoder, &noSound, &audio, &video);
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  EXPECT_TRUE(input.UsesOwnClock());
  EXPECT_FALSE(audio.opened);
  EXPECT_NE(log.Text().find("rhFileInput::Init - no usable sound"), std::string::npos);
  StartLoop();
  ASSERT_TRUE(WaitDone(30));
  StopLoop();
  ExpectEachPictureOnceOnTime(expected);
  input.Term(false);

  UnopenableVideo noVideo;
  input.SetLinks(&noVideo, &audioDecoder, &audio, &video);
  codes.clear();
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  StartLoop();
  const auto until = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(codesMutex);
      if (std::find(codes.begin(), codes.end(), RH_STREAMIN_STOPPED) != codes.end() || Clock::now() > until)
        break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  StopLoop();
  std::lock_guard<std::mutex> lock(codesMutex);
  EXPECT_NE(std::find(codes.begin(), codes.end(), RH_STREAMIN_STOPPED), codes.end());
  EXPECT_NE(log.Text().find("the video decoder failed, playback stops"), std::string::npos);
}

TEST(FilePipelinePacing, PictureWaitsAtMostATenthOfASecond) {
  struct {
    int early, wait;
  } cases[] = {{150, 100}, {100, 100}, {99, 99}, {1, 1}, {0, 0}, {-1, 0}, {-500, 0}};
  for (const auto& c : cases) EXPECT_EQ(rhFileInput::PictureWait(1000 + c.early, 1000), c.wait) << c.early;
}

TEST(rhBufMan, QueuesHoldOneLessThanTheirCapacity) {
  rhtest::LogCapture log;
  rhBufMan man;
  man.SetQueues(2, 256);
  man.SetAlignment(16);
  uint8_t byte = 0;
  for (int i = 0; i < 254; ++i) ASSERT_EQ(man.AddBuffer(0, i, &byte, 1), 0);
  EXPECT_EQ(man.AddBuffer(0, 254, &byte, 1), 0);                // 254 queued: taken
  EXPECT_EQ(man.AddBuffer(0, 255, &byte, 1), rhBufMan::kFull);  // 255 queued: full
  EXPECT_EQ(man.GetCount(0), 255);
  int time = -1, length = -1;
  uint8_t* data = nullptr;
  EXPECT_EQ(man.GetBuffer(1, &time, &data, &length), rhBufMan::kEmpty);
  EXPECT_EQ(time, -1);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(man.GetBuffer(0, &time, &data, &length), 0);
  EXPECT_EQ(time, 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
  EXPECT_EQ(man.AddBuffer(2, 0, &byte, 1), -1);
  EXPECT_NE(log.Text().find("Bad queue in AddBuffer"), std::string::npos);
  EXPECT_EQ(man.GetCount(-1), -1);
  EXPECT_NE(log.Text().find("Bad queue in GetCount"), std::string::npos);
  // Sorted adds go behind the newest entry not later than theirs.
  for (int t : {10, 30, 20, 30, 5}) {
    const uint8_t b = uint8_t(t);
    ASSERT_EQ(man.AddBufferSorted(1, t, &b, 1), 0);
  }
  std::vector<int> order;
  while (man.GetBuffer(1, &time, &data, &length) == 0) order.push_back(time * 100 + data[0]);
  EXPECT_EQ(order, (std::vector<int>{505, 1010, 2020, 3030, 3030}));
  // A longer block grows its slot.
  const std::vector<uint8_t> big(5000, 7);
  man.Reset(1);
  ASSERT_EQ(man.AddBuffer(1, 1, big.data(), 5000), 0);
  ASSERT_EQ(man.GetBuffer(1, &time, &data, &length), 0);
  EXPECT_EQ(length, 5000);
  EXPECT_EQ(data[4999], 7);
}

}  // namespace
