// Movies in the game window through the program's movie link: a colour-bar
// clip drawn by the GL output on the frame's own device under the control
// bar (read back from the window), its end message ending the movie once,
// stop and replay from the bar, a missing file, a lost present; and pictures
// of the generated movies (five lessons and the career's intro) saved to
// test-output/ for a person to look at.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/strings/geStrings.h"
#include "media/music/MediaMusic.h"
#include "media/player/rhAudioOutput.h"
#include "media/player/rhMediaPlayer.h"
#include "media/player/rhVideoOutputD3D.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/sound/SoundMixer.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"
#include "program/ProgramLinks.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "video/movie/MovieFrame.h"
#include "video/movie/MoviePlayer.h"
#include "video/movie/gwMovieCntl.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1024, kH = 768;

struct Rgb {
  int r, g, b;
};
Rgb At(const std::vector<uint32_t>& px, int x, int y) {
  const uint32_t p = px[size_t(y) * kW + size_t(x)];
  return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}
bool Near(Rgb a, Rgb b, int tolerance = 40) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class MovieGL : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The program folder: the built game's files, and the test's movies.
    folder = new rhtest::TempDir;
    const fs::path game = fs::path(rhtest::BinaryDir()) / "game";
    for (const auto& e : fs::directory_iterator(game))
      if (e.path().filename() != "movie") fs::create_symlink(e.path(), folder->path() / e.path().filename());
    fs::create_directories(folder->path() / "movie" / "career");
    playertest::ClipSpec bars;
    bars.video =
        "color=c=red:s=64x72:r=24[a];color=c=lime:s=64x72:r=24[b];color=c=blue:s=64x72:r=24[c];"
        "[a][b][c]hstack=inputs=3[out0]";
    bars.appendDuration = false;
    bars.seconds = 2.0;
    bars.extra = {"-t", "2"};
    made = playertest::MakeClip((folder->path() / "movie/career/bars.mp4").string(), bars);
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(made) << "ffmpeg made no clip";
    OpenFrame(kW, kH);
  }
  // The window and the frame's display at a size.
  void OpenFrame(int width, int height) {
    window = rhWindow::Create("movie test", width, height, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    frame = new FrameD3DApp;
    GE_strcpy_s(frame->m_baseFolder, sizeof(frame->m_baseFolder), folder->str().c_str());
    ASSERT_EQ(frame->geDisplayD3D::Init(window, width, height, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    frame->SetScreenProjection(width, height, 1.0f, 1.0f, 1.0f);
    rhEventPump::Main().SetMainWindow(window);
    g_UserPrefs = new UserPrefs;
    g_UserPrefs->Set(UP_MOVIE_VOLUME, 70);
    g_DlgMan = &man;
    rhBaseAudioOutput::SetMixer(&mixer);
    InstallProgramLinks();
  }
  void TearDown() override { CloseFrame(); }
  void CloseFrame() {
    if (frame) frame->StopMovie();
    RemoveProgramLinks();
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    g_DlgMan = nullptr;
    rhBaseAudioOutput::SetMixer(nullptr);
    delete g_UserPrefs;
    g_UserPrefs = nullptr;
    if (g_FrmApp == frame) g_FrmApp = nullptr;
    if (frame) {
      frame->geDisplayD3D::Term();
      delete frame;
      frame = nullptr;
    }
    delete window;
    window = nullptr;
  }
  // The main loop's share: the window's messages, then one render. The
  // number of movie end messages seen.
  int Pass() {
    int ends = 0;
    rhMsg m;
    while (rhEventPump::Main().PeekMessage(&m, true)) {
      // The hidden test window's activation messages would stop the movie
      // as a minimised window does; only the player's own are handed on.
      if (m.message != WM_USER_MOVIE_EVENT) continue;
      ++ends;
      frame->WndProc(m);
    }
    uiInputEvent e;
    man.Tick(&e);
    frame->Render();
    // The sound device's share: 20 ms of the mix.
    std::vector<int16_t> out(size_t(platform::SoundMixer::kMixRate / 50) * 2);
    mixer.Mix(out.data(), platform::SoundMixer::kMixRate / 50);
    return ends;
  }
  // Runs passes for up to ms, or until done answers true.
  template <class F>
  int RunFor(int ms, F done) {
    int ends = 0;
    for (int t = 0; t < ms; t += 20) {
      ends += Pass();
      if (done()) break;
      SDL_Delay(20);
    }
    return ends;
  }
  std::vector<uint32_t> Shot(const char* name) {
    std::vector<uint32_t> px(size_t(kW) * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(frame->GetDevice()->GetFrontBufferData(px.data(), uint32_t(px.size()), &w, &h), GFX_OK);
    rhtest::SavePicture(name, px, kW, kH);
    return px;
  }
  rhVideoOutputD3D* Output() { return MovieFrame::Player() ? MovieFrame::Player()->GetOutput() : nullptr; }

  static rhtest::TempDir* folder;
  static bool made;
  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  FrameD3DApp* frame = nullptr;
  uiDlgMan man{nullptr};
  platform::SoundMixer mixer;
};

rhtest::TempDir* MovieGL::folder = nullptr;
bool MovieGL::made = false;

TEST_F(MovieGL, ColourBarsPlayInTheWindowUnderTheBarAndEndOnce) {
  ASSERT_TRUE(frame->PlayMovie("bars.mp4", 0)) << log.Text();
  EXPECT_TRUE(frame->HasMoviePlayer());
  gwMovieCntl* bar = MovieFrame::Get().GetBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMask(), 127);
  EXPECT_EQ(MovieFrame::Player()->GetVolume(), 70) << "the bar's volume is the movie's";
  // Passes until the clip's pictures are up (a loaded machine takes longer),
  // then the clip holds still for the checks.
  int ends = RunFor(3000, [this] {
    if (!Output()) return false;
    std::vector<uint32_t> grab(size_t(kW) * kH);
    uint32_t w = 0, h = 0;
    return frame->GetDevice()->GetFrontBufferData(grab.data(), uint32_t(grab.size()), &w, &h) == GFX_OK &&
           Near(At(grab, 170, 384), {255, 0, 0}) && Near(At(grab, 853, 384), {0, 0, 255});
  });
  ASSERT_TRUE(frame->HasMoviePlayer()) << "the clip ended before its pictures showed";
  MovieFrame::Player()->Pause();
  ends += RunFor(100, [] { return false; });
  EXPECT_EQ(man.GetTop(), bar) << man.GetStackCount() << " " << g_DlgMan->HasDialogs(3);
  const auto px = Shot("movie-colour-bars.png");
  // 192 x 72 in 1024 x 768: the full width, 384 rows, letterboxed.
  EXPECT_TRUE(Near(At(px, 170, 384), {255, 0, 0})) << "red bar";
  EXPECT_TRUE(Near(At(px, 512, 384), {0, 255, 0})) << "green bar";
  EXPECT_TRUE(Near(At(px, 853, 384), {0, 0, 255})) << "blue bar";
  EXPECT_TRUE(Near(At(px, 512, 100), {0, 0, 0}, 8)) << "letterbox above";
  EXPECT_TRUE(Near(At(px, 100, 650), {0, 0, 0}, 8)) << "letterbox below";
  EXPECT_FALSE(Near(At(px, 512, 740), {0, 0, 0}, 8)) << "the control bar drawn over the letterbox";
  ASSERT_NE(Output(), nullptr);
  const rhRect vp = Output()->GetViewportRect();
  EXPECT_EQ(vp.w, kW);
  EXPECT_EQ(vp.h, 384);
  // The clip ends: one end message, and the movie with it.
  MovieFrame::Player()->Play();
  ends += RunFor(6000, [this] { return !frame->HasMoviePlayer(); });
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(frame->HasMoviePlayer());
  EXPECT_EQ(MovieFrame::Get().GetBar(), nullptr);
  // The bar is a modal dialog: asked for on the modal stack and beside it.
  EXPECT_FALSE(man.IsDialogOpen(gwMovieCntl::kDialogId, 3));
  const std::string text = log.Text();
  const size_t opening = text.find("Opening "), term = text.find("MoviePlayer::Term\n"),
               done = text.find("MoviePlayer::Term - done");
  EXPECT_NE(opening, std::string::npos);
  EXPECT_NE(text.find("movie/career/bars.mp4", opening), std::string::npos) << "the path opened is logged";
  ASSERT_NE(term, std::string::npos);
  ASSERT_NE(done, std::string::npos);
  EXPECT_LT(opening, term);
  EXPECT_LT(term, done);
}

TEST_F(MovieGL, TheBarSitsCentredAQuarterOfItsHeightAboveTheViewsBottom) {
  struct Size {
    int w, h;
  } sizes[] = {{kW, kH}, {1280, 1024}};
  for (const Size& size : sizes) {
    if (size.w != kW) {
      CloseFrame();
      OpenFrame(size.w, size.h);
      ASSERT_NE(frame, nullptr);
    }
    ASSERT_TRUE(frame->PlayMovie("bars.mp4", 0)) << size.w;
    gwMovieCntl* bar = MovieFrame::Get().GetBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(man.IsDialogOpen(gwMovieCntl::kDialogId, 1)) << "the bar is on the modal stack";
    geRect view{};
    frame->GetViewRect(&view);
    EXPECT_EQ(view.right - view.left, size.w);
    EXPECT_EQ(view.bottom - view.top, size.h);
    const geRect r = bar->GetRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    // 0.546875 x 0.0508 of the display.
    EXPECT_NEAR(w, size.w * 35840 / 65536, 1) << size.w;
    EXPECT_NEAR(h, size.h * 3327 / 65536, 1) << size.w;
    EXPECT_EQ(r.top, view.bottom - h - h / 4) << size.w;
    EXPECT_EQ(r.left, view.left + (view.right - view.left) / 2 - w / 2) << size.w;
    EXPECT_EQ(bar->GetScreenRect().top, r.top) << "drawn where it is placed";
    // A close request passed on reaches the output's window procedure.
    rhMsg close{};
    close.message = WM_CLOSE;
    ASSERT_NE(Output(), nullptr);
    EXPECT_FALSE(Output()->CloseRequested());
    MovieFrame::Player()->MsgProc(close);
    EXPECT_TRUE(Output()->CloseRequested());
    EXPECT_TRUE(MovieFrame::Player()->IsStopped()) << "and the movie player stops";
    frame->StopMovie();
    EXPECT_FALSE(man.IsDialogOpen(gwMovieCntl::kDialogId, 3));
  }
}

TEST_F(MovieGL, StopReplayAndDestroyWhilePlaying) {
  ASSERT_TRUE(frame->PlayMovie("bars.mp4", 0));
  gwMovieCntl* bar = MovieFrame::Get().GetBar();
  ASSERT_NE(bar, nullptr);
  RunFor(400, [] { return false; });
  bar->OnStop();
  int play, stop, pause;
  bar->GetTransport(&play, &stop, &pause);
  EXPECT_EQ(play, gwMovieCntl::STATE_NORMAL);
  EXPECT_EQ(stop, gwMovieCntl::STATE_GREYED);
  EXPECT_EQ(pause, gwMovieCntl::STATE_GREYED);
  // Stopped, the movie stays on screen with its bar; no end message.
  EXPECT_EQ(RunFor(300, [] { return false; }), 0);
  EXPECT_TRUE(frame->HasMoviePlayer());
  EXPECT_TRUE(MovieFrame::Player()->IsStopped());
  bar->OnPlay();  // from the start again
  RunFor(300, [] { return false; });
  EXPECT_FALSE(MovieFrame::Player()->IsStopped());
  // Ended while it plays: nothing of it is left.
  frame->StopMovie();
  EXPECT_FALSE(frame->HasMoviePlayer());
  EXPECT_EQ(RunFor(200, [] { return false; }), 0);
  // Every stop was taken by the input's loop, none forced after its wait.
  EXPECT_EQ(log.Text().find("Manually setting m_State to -2"), std::string::npos);
}

// A generated movie plays in the window showing its table: once its title
// card (drawn dark) has given way, a good share of the picture is the
// cloth's lit green. The picture then is saved.
TEST_F(MovieGL, GeneratedMoviesShowTheirTable) {
  const fs::path built = fs::path(rhtest::BinaryDir()) / "game" / "movie";
  struct Pick {
    const char* file;
    int kind;  // 0 career, 1 lesson
    const char* picture;
  };
  const Pick picks[] = {{"pcintro.mp4", 0, "movie-pcintro.png"},
                        {"rh4_201b_Complete.mp4", 1, "movie-lesson-ghost-ball.png"},
                        {"rh4_202_Complete.mp4", 1, "movie-lesson-spin.png"},
                        {"rh4_204_Complete.mp4", 1, "movie-lesson-draw.png"},
                        {"rh4_304_Complete.mp4", 1, "movie-lesson-bank.png"},
                        {"rh4_206_Complete.mp4", 1, "movie-lesson-break.png"}};
  fs::create_directories(folder->path() / "movie" / "lesson");
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.file);
    const fs::path sub = fs::path("movie") / (p.kind == 0 ? "career" : "lesson") / p.file;
    ASSERT_TRUE(fs::exists(built / sub.lexically_relative("movie"))) << "the content build made no " << sub;
    if (!fs::exists(folder->path() / sub))
      fs::create_symlink(built / sub.lexically_relative("movie"), folder->path() / sub);
    ASSERT_TRUE(frame->PlayMovie(p.file, p.kind)) << log.Text();
    auto green = [this] {
      std::vector<uint32_t> grab(size_t(kW) * kH);
      uint32_t w = 0, h = 0;
      if (frame->GetDevice()->GetFrontBufferData(grab.data(), uint32_t(grab.size()), &w, &h) != GFX_OK)
        return 0.0;
      int n = 0, all = 0;
      for (int y = kH / 8; y < kH * 7 / 8; y += 4)
        for (int x = 0; x < kW; x += 4, ++all) {
          const Rgb c = At(grab, x, y);
          n += c.g > 90 && c.g > c.r + 40 && c.g > c.b + 20;
        }
      return double(n) / all;
    };
    RunFor(20000, [&] { return Output() && green() > 0.08; });
    ASSERT_TRUE(frame->HasMoviePlayer()) << "the movie ended before its table showed";
    // A little further in: a lesson's aim lines, the intro's camera on its way.
    RunFor(1500, [] { return false; });
    MovieFrame::Player()->Pause();
    RunFor(100, [] { return false; });
    Shot(p.picture);
    EXPECT_GT(green(), 0.08) << "the table's cloth";
    frame->StopMovie();
    EXPECT_FALSE(frame->HasMoviePlayer());
  }
}

TEST_F(MovieGL, AMissingMovieIsReportedAndLeavesNothingBehind) {
  EXPECT_FALSE(frame->PlayMovie("nothere.mp4", 0));
  EXPECT_NE(log.Text().find("nothere.mp4 is missing"), std::string::npos) << log.Text();
  EXPECT_FALSE(frame->HasMoviePlayer());
  EXPECT_FALSE(man.IsDialogOpen(gwMovieCntl::kDialogId, 3));
  EXPECT_FALSE(frame->PlayMovie("bars.mp4", 5));
  EXPECT_NE(log.Text().find("Whut Whoa, unknown movie type"), std::string::npos);
}

TEST_F(MovieGL, ALostPresentDrawsNothingUntilRestored) {
  ASSERT_TRUE(frame->PlayMovie("bars.mp4", 0));
  RunFor(400, [] { return false; });
  ASSERT_NE(Output(), nullptr);
  frame->GetDevice()->SimulateDeviceLost();
  // The failed present stops drawing; the frame resets its device, which
  // restores the output.
  RunFor(1000, [this] { return Output() && Output()->DeviceNeedsReset(); });
  RunFor(1000, [this] { return Output() && !Output()->DeviceNeedsReset() && Output()->IsActive(); });
  ASSERT_NE(Output(), nullptr);
  EXPECT_FALSE(Output()->DeviceNeedsReset());
  RunFor(300, [] { return false; });
  const auto px = Shot("movie-after-reset.png");
  EXPECT_TRUE(Near(At(px, 512, 384), {0, 255, 0})) << "drawn again after the restore";
}

}  // namespace
