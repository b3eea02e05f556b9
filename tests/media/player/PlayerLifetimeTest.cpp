// The player's threads and what they read: every thread ends before its
// objects go, on every path (stop, close, a failed open, the end of the
// file, a new file over a playing one, a pause, destruction while playing),
// with each thread held up on its way out as a loaded machine holds it and
// every end-of-thread wait past its bound; the host's redraw while the
// decode thread presents. Run under AddressSanitizer and ThreadSanitizer:
// a report, a leak or a hang fails them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/player/rhAudioOutput.h"
#include "media/player/rhBaseOutput.h"
#include "media/player/rhCodec.h"
#include "media/player/rhFileReader.h"
#include "media/player/rhInput.h"
#include "media/player/rhMediaPlayer.h"
#include "media/player/rhRuntime.h"
#include "platform/sound/SoundMixer.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

std::multiset<std::string> ThreadNames() {
  std::multiset<std::string> names;
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(t.path() / "comm");
    std::string name;
    if (std::getline(comm, name)) names.insert(name);
  }
  return names;
}

// The player's own threads still listed (a thread whose procedure has
// returned may be listed for a moment while the system takes it down).
std::vector<std::string> PlayerThreadsLeft() {
  static const char* const kNames[] = {"primaryInput",   "overlayInput",    "decode_video",
                                       "decode_audio",   "decode_video_O",  "decode_audio_O",
                                       "service_audio",  "service_audio_O", "waveout_done",
                                       "waveout_done_O", "draw_display",    "WindowManagerPr"};
  std::vector<std::string> left;
  for (int i = 0; i < 400; ++i) {
    left.clear();
    const auto names = ThreadNames();
    for (const char* n : kNames)
      if (names.count(n)) left.push_back(n);
    if (left.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return left;
}

// 0 to 3 ms at each point in turn: every thread's way out is slower than the
// 1 ms bound the test gives the waits for it.
std::atomic<unsigned> g_delays{0};
void HoldUp(const char*) {
  const unsigned n = g_delays.fetch_add(1, std::memory_order_relaxed);
  std::this_thread::sleep_for(std::chrono::microseconds(1000 * (n % 4) + 200));
}

// Installs the hold-ups for a scope.
struct ScopedHoldUps {
  ScopedHoldUps() { rhSetDelayHook(&HoldUp, 1); }
  ~ScopedHoldUps() { rhSetDelayHook(nullptr, 0); }
};

class PlayerLifetime : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The null output's own windows on SDL's memory-only video (a display's
    // windows cost seconds each on a loaded machine); an earlier test's
    // video, when there is one, is used as it is.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
      savedDriver = hint ? hint : "";
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      ownVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    dir = new rhtest::TempDir;
    playertest::ClipSpec sound;
    sound.seconds = 2.0;  // no round plays it to its end
    playertest::ClipSpec silent;
    silent.seconds = 0.2;
    silent.audio = false;
    made = playertest::MakeClip(dir->file("clip.mp4"), sound) &&
           playertest::MakeClip(dir->file("short.mp4"), silent);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
    if (ownVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (savedDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, savedDriver->empty() ? nullptr : savedDriver->c_str());
    ownVideo = false;
    savedDriver.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(made);
    rhBaseAudioOutput::SetMixer(&mixer);
    // The sound device (SDL's dummy driver here) mixes on its own thread.
    ASSERT_TRUE(mixer.OpenDevice()) << mixer.GetLastError();
  }
  void TearDown() override {
    mixer.CloseDevice();
    rhBaseAudioOutput::SetMixer(nullptr);
  }
  static void OnEvent(void* user, int, int code) {
    if (code == 4) ++static_cast<PlayerLifetime*>(user)->ends;
  }
  std::unique_ptr<rhMediaPlayer> Make(int audioRender, bool overlay) {
    auto p = std::make_unique<rhMediaPlayer>(dir->str().c_str(), nullptr);
    EXPECT_EQ(p->Setup(nullptr, nullptr, nullptr, rhBaseOutput::kNull, audioRender, 1, 0, 1, nullptr, false,
                       false, overlay, 0, 50, 4, true),
              0);
    p->SetCallback(OnEvent, this);
    return p;
  }
  // Until the input loop has taken the file (its first pass).
  static void WaitFeeding(rhMediaPlayer& p) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (p.GetState() == RH_STREAMIN_IDLE && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::string Clip() const { return dir->file("clip.mp4"); }

  static rhtest::TempDir* dir;
  static bool made, ownVideo;
  static std::optional<std::string> savedDriver;
  platform::SoundMixer mixer;
  std::atomic<int> ends{0};
};
rhtest::TempDir* PlayerLifetime::dir = nullptr;
bool PlayerLifetime::made = false;
bool PlayerLifetime::ownVideo = false;
std::optional<std::string> PlayerLifetime::savedDriver;

TEST_F(PlayerLifetime, TwoHundredPlayersEndEveryThreadBeforeTheirObjectsGo) {
  rhtest::LogCapture log;
  ScopedHoldUps holdUps;
  int endsWanted = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const int way = round % 8;
    // The block-queue output every eighth round, the looping buffer else;
    // an overlay stream beside the main one in one round of eight.
    auto p = Make(way == 7 ? 1 : 2, way == 5);
    switch (way) {
      case 0:  // stopped while the decode threads wait for their start
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        p->Stop();
        break;
      case 1:  // paused, resumed, stopped, closed
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        WaitFeeding(*p);
        p->Pause();
        p->Play();
        p->Stop();
        break;
      case 2:  // a new file over the playing one, then destroyed while playing
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        WaitFeeding(*p);
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        WaitFeeding(*p);
        break;
      case 3: {  // played to its end, started again, destroyed
        ASSERT_EQ(p->OpenFile(dir->file("short.mp4").c_str()), 0);
        ++endsWanted;
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (ends < endsWanted && Clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(ends, endsWanted);
        while (p->GetState() != RH_STREAMIN_IDLE && Clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(p->Play(), 0);
        break;
      }
      case 4:  // a file that cannot be opened, then one that can
        EXPECT_EQ(p->OpenFile(dir->file("missing.mp4").c_str()), -1);
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        break;
      case 5:  // the overlay stream stopped alone, the main one destroyed
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        ASSERT_EQ(p->OpenFileOver(Clip().c_str()), 0);
        WaitFeeding(*p);
        EXPECT_EQ(p->StopOver(), 0);
        break;
      case 6:  // redrawn while it plays, paused, destroyed paused
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        WaitFeeding(*p);
        for (int i = 0; i < 20; ++i) {
          EXPECT_EQ(p->Redraw(), 0);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        p->Pause();
        break;
      case 7:  // the block-queue output stopped while playing
        ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
        WaitFeeding(*p);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        p->Stop();
        break;
    }
    p.reset();
    // Nothing of the player runs on after it.
    ASSERT_EQ(PlayerThreadsLeft(), std::vector<std::string>{});
  }
  EXPECT_EQ(ends, endsWanted) << "a stopped or destroyed file tells no end";
  // The waits ran past their bounds and still waited for the ends.
  const std::string text = log.Text();
  for (const char* name : {"decode_video is slow", "decode_audio is slow", "service_audio is slow",
                           "primaryInput is slow", "waveout_done is slow", "overlayInput is slow"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

// The host redraws (a window moved, a device restored) while the decode
// thread decodes and presents: the picture is taken under the decode
// thread's own lock.
TEST_F(PlayerLifetime, RedrawWhileDecodingTakesThePictureUnderTheDecodersLock) {
  auto p = Make(2, false);
  ASSERT_EQ(p->OpenFile(dir->file("short.mp4").c_str()), 0);
  // The short clip to its end, then a second of the long one.
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (ends == 0 && Clock::now() < until) {
    EXPECT_EQ(p->Redraw(), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(p->Redraw(), 0) << "the last picture again after the end";
  ASSERT_EQ(p->OpenFile(Clip().c_str()), 0);
  const auto second = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < second) {
    EXPECT_EQ(p->Redraw(), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_TRUE(p->IsFeeding());
}

// A file whose index comes first, cut short: the samples it no longer holds
// are skipped in the pass that meets them, not tried again pass after pass.
TEST(PlayerCutFile, SamplesPastTheEndAreSkippedAtOnce) {
  rhtest::LogCapture log;
  const std::string path = log.Dir().file("cut.mp4");
  playertest::ClipSpec spec;
  spec.seconds = 1.0;
  spec.moovFirst = true;
  ASSERT_TRUE(playertest::MakeClip(path, spec));
  const std::string bytes = rhtest::ReadWholeFile(path);
  const size_t cut = bytes.size() * 6 / 10;
  rhtest::WriteWholeFile(path, bytes.substr(0, cut));
  // The first sample of each track the cut file cannot hold.
  rhFileReader reader;
  ASSERT_EQ(reader.Open(path.c_str()), 0);
  ASSERT_EQ(reader.Parse(), 0);
  reader.PreBuildOffsets();
  auto firstGone = [&](int track) {
    for (int i = 0; i < reader.GetNumSamples(track); ++i)
      if (uint64_t(reader.GetSampleOffset(track, i)) + reader.GetSampleSize(track, i) > cut) return i;
    return -1;
  };
  const int video = firstGone(reader.GetVideoTrack()), audio = firstGone(reader.GetAudioTrack());
  ASSERT_GT(video, 0);
  ASSERT_GT(audio, 0);

  rhFFH264Dec decoder(false);
  rhACCDec audioDecoder;
  rhBaseAudioOutput sound;
  rhDiscardOutput output;
  decoder.SetVideoOutput(&output);
  rhFileInput input;
  input.SetLinks(&decoder, &audioDecoder, &sound, &output);
  ASSERT_EQ(input.Init(path.c_str(), false), 0);
  // The whole clip fits the queues: the first pass queues what the file
  // holds and reaches the end of both tracks.
  EXPECT_EQ(input.Process(), RH_STREAMIN_EOD);
  const std::string text = log.Text();
  EXPECT_NE(text.find("the file ends before video sample " + std::to_string(video)), std::string::npos);
  EXPECT_NE(text.find("the file ends before audio sample " + std::to_string(audio)), std::string::npos);
  EXPECT_EQ(text.find("audio err"), std::string::npos) << "no read of a sample the file cannot hold";
  EXPECT_EQ(input.GetState(), 0) << "all that the file holds is queued";
  input.Term(false);
}

}  // namespace
