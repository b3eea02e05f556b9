// The picture outputs without a device: the viewport fitted by the aspect,
// the dispositions of the overlay slots, the texture sizes of a picture, the
// null output's buffer; and the media player on the real library (null
// picture output, the mixer driven by the test): one end callback per file,
// stop, replay, destroy while playing, a file that cannot be opened; a stop
// during playback taken at the loop's next pass and leaving no thread; the
// overlay stream beside the main one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/player/rhARKMan.h"
#include "media/player/rhAudioOutput.h"
#include "media/player/rhInput.h"
#include "media/player/rhMediaPlayer.h"
#include "media/player/rhVideoOutputD3D.h"
#include "media/player/rhVideoOutputNull.h"
#include "media/player/rhVideoOverlay.h"
#include "platform/sound/SoundMixer.h"
#include "platform/window/rhEventPump.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

// The names of the process's threads now.
std::multiset<std::string> ThreadNames() {
  std::multiset<std::string> names;
  for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(t.path() / "comm");
    std::string name;
    if (std::getline(comm, name)) names.insert(name);
  }
  return names;
}
size_t Threads(const char* name) { return ThreadNames().count(name); }
// No thread of that name is left: a thread whose procedure has returned may
// still be listed for a moment while the system takes it down.
bool Gone(const char* name) {
  for (int i = 0; i < 400 && Threads(name) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return Threads(name) == 0;
}

// A base output over a client area the test sets.
class AreaOutput : public rhBaseOutput {
 public:
  AreaOutput() : rhBaseOutput(false, kNull, nullptr) {}
  int SetDevice(void*, void*, const bool*) override { return 0; }
  rhRect GetClientArea() const override { return area; }
  void GetClientOrigin(int* x, int* y) const override {
    *x = origin.x;
    *y = origin.y;
  }
  void GetParentOrigin(int* x, int* y) const override { *x = *y = 0; }
  rhRect area{0, 0, 1024, 768};
  rhRect origin{100, 50, 0, 0};
};

TEST(PlayerOutput, ViewportFitsThePictureByItsAspect) {
  struct Case {
    int w, h;
    float aspect;
    rhRect client, viewport;
  } cases[] = {
      {640, 360, 1.0f, {0, 0, 1024, 768}, {0, 96, 1024, 576}},  // wider: letterbox
      {640, 480, 1.0f, {0, 0, 1280, 720}, {160, 0, 960, 720}},  // narrower: pillarbox
      {192, 72, 1.0f, {0, 0, 1024, 768}, {0, 192, 1024, 384}},
      {640, 480, 1.3333334f, {0, 0, 1024, 768}, {0, 96, 1024, 576}},  // anamorphic pixels
  };
  for (const Case& c : cases) {
    AreaOutput out;
    out.area = c.client;
    out.SetVideoFormat({c.w, c.h, c.aspect, 1});
    out.UpdateLayout(true);
    const rhRect v = out.GetViewportRect();
    EXPECT_EQ(v, c.viewport) << c.w << "x" << c.h << " -> " << v.x << "," << v.y << " " << v.w << "x" << v.h;
    // Screen coordinates are the client's moved by its origin.
    EXPECT_EQ(out.ViewportSC().x, v.x + 100);
    EXPECT_EQ(out.ViewportSC().y, v.y + 50);
  }
  AreaOutput same;
  same.UpdateLayout(true);
  EXPECT_EQ(same.UpdateLayout(false), -1) << "an unchanged client area is not laid out again";
  same.SetKeepAspect(false);
  EXPECT_EQ(same.GetViewportRect(), (rhRect{0, 0, 1024, 768}));
}

TEST(PlayerOutput, DispositionsPlaceASlot) {
  AreaOutput out;
  out.area = {0, 0, 800, 600};
  out.SetVideoFormat({640, 360, 1.0f, 1});
  out.UpdateLayout(true);
  struct Case {
    int d;
    rhRect p;
    float a;
    rhRect want;
  } cases[] = {
      {RH_DISP_CLIENT, {}, 1.0f, {0, 0, 800, 600}},
      {RH_DISP_VIEWPORT, {}, 1.0f, {0, 75, 800, 450}},
      {RH_DISP_COMPUTED | RH_DISP_W_PIXELS | RH_DISP_H_PIXELS | RH_DISP_X_PIXELS | RH_DISP_Y_PIXELS |
           RH_DISP_X_SIDE1 | RH_DISP_Y_SIDE1,
       {10, 20, 100, 50},
       1.0f,
       {10, 20, 100, 50}},
      {RH_DISP_COMPUTED | RH_DISP_W_PIXELS | RH_DISP_H_PIXELS | RH_DISP_X_PIXELS | RH_DISP_Y_PIXELS |
           RH_DISP_X_SIDE2 | RH_DISP_Y_SIDE2,
       {10, 20, 100, 50},
       1.0f,
       {690, 530, 100, 50}},
      {RH_DISP_COMPUTED | RH_DISP_W_PERCENT | RH_DISP_H_ASPECT | RH_DISP_X_CENTRE | RH_DISP_Y_PERCENT |
           RH_DISP_Y_SIDE2,
       {0, 10, 25, 0},
       2.0f,
       {300, 440, 200, 100}},
      {RH_DISP_COMPUTED | RH_DISP_H_PERCENT | RH_DISP_W_ASPECT | RH_DISP_X_PERCENT | RH_DISP_X_SIDE1 |
           RH_DISP_Y_CENTRE,
       {50, 0, 0, 50},
       0.5f,
       {400, 150, 150, 300}},
  };
  for (const Case& c : cases) {
    rhRect r;
    out.ComputeOutputRect(&r, c.d, c.p, c.a);
    EXPECT_EQ(r, c.want) << std::hex << c.d << std::dec << ": " << r.x << "," << r.y << " " << r.w << "x"
                         << r.h;
  }
  rhtest::LogCapture log;
  rhRect r{1, 2, 3, 4};
  out.ComputeOutputRect(&r, RH_DISP_COMPUTED | RH_DISP_W_ASPECT | RH_DISP_H_ASPECT, {}, 1.0f);
  EXPECT_NE(log.Text().find("illegal disposition = c004"), std::string::npos);
  EXPECT_EQ(out.CreateSurface(8, nullptr, 10, 10, 0), -1);
  EXPECT_EQ(out.CreateSurface(7, nullptr, 200, 100, 1), 0);
  EXPECT_EQ(out.Slot(7).disposition, RH_DISP_VIEWPORT);
  EXPECT_FLOAT_EQ(out.Slot(7).aspect, 2.0f);
}

TEST(PlayerOutput, TextureSizesOfAPicture) {
  // 4:2:0 in one L8 texture: the Y rows and half as many chroma rows.
  rhVideoTextureSize s = rhVideoOutputD3D::VideoTextureSize(640, 360, true, true, false);
  EXPECT_EQ(s.texWidth, 1024);
  EXPECT_EQ(s.texHeight, 1024);
  EXPECT_FLOAT_EQ(s.tcu, 0.625f);
  EXPECT_FLOAT_EQ(s.tcv, 0.3515625f);
  EXPECT_EQ(s.rgbWidth, 1024);
  EXPECT_EQ(s.rgbHeight, 512);
  s = rhVideoOutputD3D::VideoTextureSize(640, 360, true, false, false);
  EXPECT_EQ(s.texWidth, 640);
  EXPECT_EQ(s.texHeight, 540);
  EXPECT_FLOAT_EQ(s.tcu, 1.0f);
  EXPECT_FLOAT_EQ(s.tcv, 360.0f / 540.0f);
  // YUY2: two pixels a texel.
  s = rhVideoOutputD3D::VideoTextureSize(640, 360, false, true, true);
  EXPECT_EQ(s.texWidth, 512);
  EXPECT_EQ(s.texHeight, 512);
  EXPECT_FLOAT_EQ(s.tcu, 320.0f / 512.0f);
  EXPECT_FLOAT_EQ(s.tc2pc, 1024.0f);
}

TEST(PlayerOutput, NullOutputKeepsOnePictureAndShowsNone) {
  rhVideoOutputNull out(nullptr);
  out.SetVideoFormat({320, 180, 1.0f, 1});
  EXPECT_EQ(out.BufferSize(), 320 * 270);
  uint8_t* buffer = nullptr;
  int pitch = 0;
  ASSERT_EQ(out.GetBuffer(&buffer, &pitch), 0);
  EXPECT_NE(buffer, nullptr);
  EXPECT_EQ(pitch, 320);
  EXPECT_EQ(out.ReleaseBuffer(), 0);
  // Beyond the desktop a window starts at its edge.
  out.SetDesktopSize(1920, 1080);
  out.SetWindowRect(5000, 10, 640, 360);
  EXPECT_EQ(out.WindowPC().x, 0) << "the null output keeps its placement apart";
  out.SetFullscreen(false);
  int w = -1, h = -1;
  out.GetWindowSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// ---- the media player on the real library

class MediaPlayerRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new rhtest::TempDir;
    playertest::ClipSpec spec;
    spec.seconds = 1.0;
    made = playertest::MakeClip(dir->file("clip.mp4"), spec);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(made);
    rhBaseAudioOutput::SetMixer(&mixer);
  }
  void TearDown() override { rhBaseAudioOutput::SetMixer(nullptr); }
  static void OnEvent(void* user, int, int code) {
    if (code == 4) ++static_cast<MediaPlayerRun*>(user)->ends;
    if (code == 8) ++static_cast<MediaPlayerRun*>(user)->overlayEnds;
  }
  // The sound device's share, for about ms milliseconds.
  void Mix(int ms) {
    std::vector<int16_t> out(size_t(platform::SoundMixer::kMixRate / 100) * 2);
    for (int t = 0; t < ms; t += 10) {
      mixer.Mix(out.data(), platform::SoundMixer::kMixRate / 100);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::unique_ptr<rhMediaPlayer> Make(bool overlay = false) {
    auto p = std::make_unique<rhMediaPlayer>(dir->str().c_str(), nullptr);
    EXPECT_EQ(p->Setup(nullptr, nullptr, nullptr, rhBaseOutput::kNull, 2, 1, 0, 1, nullptr, false, false,
                       overlay, 0, 50, 4, true),
              0);
    p->SetCallback(OnEvent, this);
    return p;
  }
  static rhtest::TempDir* dir;
  static bool made;
  platform::SoundMixer mixer;
  std::atomic<int> ends{0}, overlayEnds{0};
};
rhtest::TempDir* MediaPlayerRun::dir = nullptr;
bool MediaPlayerRun::made = false;

TEST_F(MediaPlayerRun, SetupRefusesUnknownKindsAndStartsNothing) {
  rhtest::LogCapture log;
  struct Case {
    int video, audio, decoder, mode;
  } cases[] = {{1, 2, 1, 1}, {3, 0, 1, 1}, {0, 3, 1, 1}, {0, 2, 0, 1}, {0, 2, 1, 2}};
  for (const Case& c : cases) {
    rhMediaPlayer p(dir->str().c_str(), nullptr);
    EXPECT_EQ(p.Setup(nullptr, nullptr, nullptr, c.video, c.audio, c.decoder, 0, c.mode, nullptr, false,
                      false, false, 0, 50, 4, true),
              -1);
    EXPECT_EQ(p.m_Output, nullptr) << "nothing of a refused chain is kept";
  }
  EXPECT_NE(log.Text().find("Unknown video render type = 1"), std::string::npos);
  EXPECT_NE(log.Text().find("Unknown audio render type = 3"), std::string::npos);
  EXPECT_NE(log.Text().find("Invalid Play Mode"), std::string::npos);
  // A GL output that cannot read its effects cannot open: Setup fails, nothing
  // stays linked.
  rhMediaPlayer gl(dir->str().c_str(), nullptr);
  EXPECT_EQ(gl.Setup(nullptr, nullptr, nullptr, 3, 2, 1, 0, 1, nullptr, false, false, false, 0, 50, 4, true),
            -1);
  EXPECT_EQ(gl.m_Output, nullptr);
  EXPECT_EQ(gl.OpenFile(dir->file("clip.mp4").c_str()), -1);
}

TEST_F(MediaPlayerRun, OneEndPerFileThenReplayStopAndDestroyWhilePlaying) {
  auto p = Make();
  ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
  EXPECT_STREQ(rhMediaPlayer::TitleOf(p->GetCurrentName()), "clip.mp4");
  for (int t = 0; t < 6000 && ends == 0; t += 100) Mix(100);
  Mix(300);
  EXPECT_EQ(ends, 1) << "one end for the file";
  // Played out: Play starts the stored file again, and it ends once more.
  EXPECT_EQ(p->Play(), 0);
  for (int t = 0; t < 6000 && ends < 2; t += 100) Mix(100);
  EXPECT_EQ(ends, 2);
  // Stopped while it plays: no end follows.
  ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
  Mix(200);
  EXPECT_EQ(p->Pause(), 0);
  Mix(100);
  EXPECT_EQ(p->GetState(), RH_STREAMIN_PAUSED);
  EXPECT_EQ(p->Play(), -1) << "resumed";
  EXPECT_EQ(p->Stop(), 0);
  Mix(1500);
  EXPECT_EQ(ends, 2);
  // Destroyed while playing: returns once its loop has ended.
  ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
  Mix(200);
  p.reset();
  EXPECT_EQ(ends, 2);
}

TEST_F(MediaPlayerRun, AFileThatCannotBeOpenedIsReported) {
  rhtest::LogCapture log;
  auto p = Make();
  EXPECT_EQ(p->OpenFile(dir->file("missing.mp4").c_str()), -1);
  rhtest::WriteWholeFile(dir->file("junk.mp4"), std::string(4000, 'x'));
  EXPECT_EQ(p->OpenFile(dir->file("junk.mp4").c_str()), -1);
  Mix(200);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(p->IsFeeding());
  EXPECT_NE(log.Text().find("Couldn't find file"), std::string::npos);
  EXPECT_EQ(p->Pause(), -1) << "nothing to pause";
}

TEST_F(MediaPlayerRun, AStopDuringPlaybackIsTakenAtTheNextPassAndLeavesNoThread) {
  rhtest::LogCapture log;
  auto p = Make();
  EXPECT_EQ(Threads("primaryInput"), 1u);
  // Each way a playing file is stopped: Stop, OpenFile over it, Pause then
  // Stop, and the player's end.
  for (int way = 0; way < 3; ++way) {
    ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
    for (int t = 0; t < 3000 && p->GetState() != RH_STREAMIN_FEEDING; t += 20) Mix(20);
    Mix(200);
    ASSERT_EQ(Threads("decode_video"), 1u) << way;
    if (way == 1) {
      ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
    }
    if (way == 2) {
      EXPECT_EQ(p->Pause(), 0);
    }
    EXPECT_EQ(p->Stop(), 0);
    // The stop returned after its threads ended.
    EXPECT_TRUE(Gone("decode_video")) << way;
    EXPECT_TRUE(Gone("decode_audio")) << way;
    EXPECT_TRUE(Gone("service_audio")) << way;
    for (int t = 0; t < 1000 && p->GetState() != RH_STREAMIN_STOPPED && p->GetState() != RH_STREAMIN_IDLE;
         t += 10)
      Mix(10);
    EXPECT_TRUE(p->GetState() == RH_STREAMIN_STOPPED || p->GetState() == RH_STREAMIN_IDLE) << p->GetState();
  }
  EXPECT_EQ(log.Text().find("Manually setting m_State to -2"), std::string::npos)
      << "every stop was seen by the loop";
  EXPECT_EQ(ends, 0);
  ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
  Mix(200);
  p.reset();
  EXPECT_TRUE(Gone("primaryInput"));
  EXPECT_TRUE(Gone("decode_video"));
  EXPECT_EQ(log.Text().find("Manually setting m_State to -2"), std::string::npos);
}

TEST_F(MediaPlayerRun, TheOverlayStreamPlaysBesideTheMainOneAndStopsAlone) {
  rhtest::LogCapture log;
  {
    // Without an overlay stream every overlay operation is refused.
    auto plain = Make();
    EXPECT_EQ(plain->OpenFileOver(dir->file("clip.mp4").c_str()), -1);
    EXPECT_EQ(plain->OpenStreamOver("host", "name"), -1);
    EXPECT_EQ(plain->StopOver(), -1);
    EXPECT_EQ(plain->PauseOver(), -1);
    EXPECT_EQ(plain->RestartOver(), -1);
    EXPECT_EQ(plain->SetOverlayVolume(50), -1);
    EXPECT_EQ(plain->GetOverlayVolume(), -1);
    EXPECT_EQ(plain->SetOverlayMute(true), -1);
    EXPECT_TRUE(Gone("overlayInput"));
  }
  auto p = Make(true);
  EXPECT_EQ(Threads("overlayInput"), 1u);
  EXPECT_EQ(p->RestartOver(), -1) << "no overlay opened yet";
  EXPECT_EQ(p->PauseOver(), -1) << "the main stream is idle";
  ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
  ASSERT_EQ(p->OpenFileOver(dir->file("clip.mp4").c_str()), 0);
  EXPECT_STREQ(p->GetOverlayName(), dir->file("clip.mp4").c_str());
  EXPECT_TRUE(p->GetVideoOverlay()->IsVisible());
  EXPECT_EQ(Threads("decode_video"), 1u);
  EXPECT_EQ(Threads("decode_video_O"), 1u);
  EXPECT_EQ(p->SetOverlayVolume(40), 0);
  EXPECT_NEAR(p->GetOverlayVolume(), 40, 1);
  EXPECT_EQ(p->SetOverlayMute(true), 0);
  EXPECT_EQ(p->SetOverlayMute(false), 0);
  // Both play to their ends: one end each, the overlay's with code 8.
  for (int t = 0; t < 8000 && (ends == 0 || overlayEnds == 0); t += 100) Mix(100);
  Mix(200);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(overlayEnds, 1);
  EXPECT_EQ(p->GetOverlayState(), RH_STREAMIN_IDLE);
  // Played out, it starts again from its stored name; stopping it leaves the
  // main stream playing.
  ASSERT_EQ(p->OpenFile(dir->file("clip.mp4").c_str()), 0);
  EXPECT_EQ(p->RestartOver(), 0);
  for (int t = 0; t < 3000 && p->GetOverlayState() != RH_STREAMIN_FEEDING; t += 20) Mix(20);
  EXPECT_EQ(p->PauseOver(), 0);
  for (int t = 0; t < 1000 && p->GetOverlayState() != RH_STREAMIN_PAUSED; t += 10) Mix(10);
  EXPECT_EQ(p->GetOverlayState(), RH_STREAMIN_PAUSED);
  EXPECT_EQ(p->StopOver(), 0);
  EXPECT_FALSE(p->GetVideoOverlay()->IsVisible());
  EXPECT_TRUE(Gone("decode_video_O"));
  EXPECT_EQ(Threads("decode_video"), 1u) << "the main stream plays on";
  // The file input starts no stream: the start answers 0, the name is kept,
  // nothing plays; the overlay's stream start likewise.
  EXPECT_EQ(p->OpenStream("media.example", 554, "live/one@tag"), 0);
  EXPECT_STREQ(p->GetCurrentName(), "live/one@tag");
  EXPECT_FALSE(p->IsFeeding());
  EXPECT_EQ(p->OpenStreamOver("media.example", "live/two"), 0);
  EXPECT_STREQ(p->GetOverlayName(), "live/two");
  // A missing overlay file is reported, and the overlay stays hidden.
  EXPECT_EQ(p->OpenFileOver(dir->file("missing.mp4").c_str()), -1);
  EXPECT_NE(log.Text().find("Overlay File Startup failed"), std::string::npos);
  EXPECT_FALSE(p->GetVideoOverlay()->IsVisible());
  // Destroyed with both playing: both loops end.
  ASSERT_EQ(p->OpenFileOver(dir->file("clip.mp4").c_str()), 0);
  Mix(100);
  p.reset();
  EXPECT_TRUE(Gone("overlayInput"));
  EXPECT_TRUE(Gone("primaryInput"));
  EXPECT_TRUE(Gone("decode_video_O"));
}

TEST(MediaPlayerTitles, StreamNamesLoseTheirFolderAndTheirTag) {
  struct Case {
    const char* name;
    const char* title;
  } cases[] = {{"live/one@tag", "one"}, {"a/b/c", "c"}, {"plain@x", "plain@x"}, {"a/b@c@d", "b@c"}};
  for (const Case& c : cases) {
    char out[64];
    rhMediaPlayer::StreamTitleOf(c.name, out, int(sizeof out));
    EXPECT_STREQ(out, c.title) << c.name;
  }
  EXPECT_STREQ(rhMediaPlayer::TitleOf("C:\\movies\\a.mp4"), "a.mp4");
  EXPECT_STREQ(rhMediaPlayer::TitleOf("movies/b.mp4"), "b.mp4");
}

// The null output's own window: made on its manager thread, painted black
// with its text, held on the desktop while full screen, and gone with the
// thread on a close request, which never reaches the main window's queue.
TEST(NullOutputWindow, OpensPaintedAndClosesOnACloseRequest) {
  rhtest::LogCapture log;
  rhARKMan ark;
  ark.SetBasePath((std::filesystem::path(rhtest::BinaryDir()) / "game").string().c_str(), 0);
  rhVideoOutputNull out(&ark);
  out.SetDesktopSize(1280, 1024);
  ASSERT_EQ(out.Open(), 0);
  rhThreadWindow* window = out.OwnWindow();
  if (!window) RH_SKIP() << "no display: " << log.Text();
  EXPECT_TRUE(out.ManagerRunning());
  for (int i = 0; i < 400 && out.Paints() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GT(out.Paints(), 0);
  EXPECT_TRUE(out.PaintedText());
  // Black, with white text across the middle.
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(window->ReadShown(&shown, &w, &h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  auto at = [&](int x, int y) {
    const uint32_t p = shown[size_t(y) * size_t(w) + size_t(x)];
    return int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF);
  };
  EXPECT_EQ(at(5, 5), 0);
  EXPECT_EQ(at(w - 5, h - 5), 0);
  int lit = 0, litAway = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y) > 600) ++(std::abs(y - h / 2) < 12 && std::abs(x - w / 2) < 120 ? lit : litAway);
  EXPECT_GT(lit, 50) << "the text, centred";
  EXPECT_EQ(litAway, 0);
  // Full screen holds the window on the desktop, whoever moves it.
  ASSERT_EQ(out.SetFullscreen(true), 0);
  rhWindowPos pos{50, 60, 320, 200};
  rhMsg changing{};
  changing.message = RH_WM_WINDOWPOSCHANGING;
  changing.lParam = reinterpret_cast<int64_t>(&pos);
  EXPECT_EQ(rhVideoOutputNull::WindowProcNull(&out, changing), 0);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, 0);
  EXPECT_EQ(pos.cx, 1280);
  EXPECT_EQ(pos.cy, 1024);
  ASSERT_EQ(out.SetFullscreen(false), 0);
  // The close request: the flag, the window and its thread gone.
  EXPECT_FALSE(out.CloseRequested());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = window->Id();
  SDL_PushEvent(&close);
  for (int i = 0; i < 400 && out.ManagerRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(out.ManagerRunning());
  EXPECT_TRUE(out.CloseRequested());
  EXPECT_EQ(out.OwnWindow(), nullptr);
  rhMsg m;
  bool closeSeen = false;
  while (rhEventPump::Main().PeekMessage(&m, true)) closeSeen = closeSeen || m.message == WM_CLOSE;
  EXPECT_FALSE(closeSeen) << "the output's close is not the main window's";
  // Pictures still go into the buffer without a window.
  uint8_t* buffer = nullptr;
  int pitch = 0;
  EXPECT_EQ(out.GetBuffer(&buffer, &pitch), 0);
  EXPECT_NE(buffer, nullptr);
}

}  // namespace
