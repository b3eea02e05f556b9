// The GL output in its own window (no host device), read back from its
// back buffer: a clip under the transport bar with a stroke of the user
// overlay, a keyed video surface in an overlay slot over the picture, and a
// clip with an overlay clip playing over it; the window part's cursor.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "media/player/rhARKMan.h"
#include "media/player/rhAudioOutput.h"
#include "media/player/rhMediaControl.h"
#include "media/player/rhMediaPlayer.h"
#include "media/player/rhVideoOutputD3D.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/sound/SoundMixer.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kW = 640, kH = 480;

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

std::vector<uint32_t> Back(rhVideoOutputD3D* out, const char* shot) {
  std::vector<uint32_t> px(size_t(kW) * kH);
  uint32_t w = 0, h = 0;
  out->Device()->MakeCurrent();
  EXPECT_EQ(out->Device()->GetFrontBufferData(px.data(), uint32_t(px.size()), &w, &h), GFX_OK);
  EXPECT_EQ(int(w), kW);
  EXPECT_EQ(int(h), kH);
  rhtest::SavePicture(shot, px, kW, kH);
  return px;
}

class PlayerOwnWindowGL : public ::testing::Test {
 protected:
  void SetUp() override {
    ark.SetBasePath((std::filesystem::path(rhtest::BinaryDir()) / "game").string().c_str(), 0);
    rhBaseAudioOutput::SetMixer(&mixer);
  }
  void TearDown() override { rhBaseAudioOutput::SetMixer(nullptr); }
  rhtest::LogCapture log;
  rhtest::TempDir dir;
  rhARKMan ark;
  platform::SoundMixer mixer;
};

TEST_F(PlayerOwnWindowGL, ClipUnderTheTransportBarWithAnOverlayStroke) {
  playertest::ClipSpec clip;
  clip.video = "color=c=red:s=64x48:r=24[a];color=c=blue:s=64x48:r=24[b];[a][b]hstack=inputs=2[out0]";
  clip.appendDuration = false;
  clip.extra = {"-t", "3"};
  ASSERT_TRUE(playertest::MakeClip(dir.file("bars.mp4"), clip));
  rhMediaPlayer player(dir.str().c_str(), &ark);
  ASSERT_EQ(player.Setup(nullptr, nullptr, nullptr, rhBaseOutput::kDirect3D, 2, 1, 0, 1, nullptr, true, true,
                         false, 0, 50, 0, false),
            0)
      << log.Text();
  auto* out = static_cast<rhVideoOutputD3D*>(player.m_Output);
  ASSERT_TRUE(out->OwnsDevice());
  PinLoadedLibraries();
  rhMediaControl* bar = player.GetMediaControl();
  rhUserOverlay* overlay = player.GetUserOverlay();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(player.OpenFile(dir.file("bars.mp4").c_str()), 0);
  // The player tells the bar: playing, and the clip's title.
  EXPECT_EQ(bar->Mode(), 1);
  EXPECT_TRUE(bar->Find(rhMediaControl::kPause)->Visible());
  EXPECT_EQ(static_cast<rhText*>(bar->Find(rhMediaControl::kTitle))->Text(), "bars.mp4");

  // The pointer in the lower part shows the bar; a stroke across the upper part.
  int id = 0, value = 0;
  bar->HandleMouse(&id, &value, RH_CTL_TICK, player.ClockMs(), nullptr, 440 << 16 | 320);
  EXPECT_TRUE(player.IsMouseOverControls());
  overlay->NewStroke();
  for (int x = 100; x <= 540; x += 40) overlay->AddPoint(x, 60);
  std::vector<int16_t> sound(size_t(platform::SoundMixer::kMixRate / 50) * 2);
  // Passes until a few pictures have reached the window.
  for (int t = 0; t < 4000 && out->PictureStats().shown < 3; t += 20) {
    mixer.Mix(sound.data(), platform::SoundMixer::kMixRate / 50);
    out->DrawDisplay();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  out->RequestDraw(true);
  ASSERT_EQ(out->DrawDisplay(), 0);
  const auto px = Back(out, "player-own-window.png");
  // 128 x 48 letterboxed in 640 x 480: 240 rows from 120.
  EXPECT_TRUE(Near(At(px, 160, 240), {255, 0, 0})) << "red half";
  EXPECT_TRUE(Near(At(px, 480, 240), {0, 0, 255})) << "blue half";
  EXPECT_TRUE(Near(At(px, 320, 100), {0, 0, 0}, 8)) << "letterbox above the picture";
  // The stroke: the lit marker (amber) along y 60 between the points.
  int amber = 0;
  for (int x = 100; x < 540; ++x)
    for (int y = 56; y < 70; ++y)
      if (Near(At(px, x, y), {255, 200, 56}, 60)) ++amber;
  EXPECT_GT(amber, 200) << "the overlay's markers";
  EXPECT_TRUE(Near(At(px, 320, 30), {0, 0, 0}, 8)) << "nothing above the stroke";
  // The bar: 512 wide at x 64, its bottom 20 pixels above the window's.
  bar->PlaceBar();
  EXPECT_EQ(bar->OriginX(), 64);
  const int top = bar->OriginY();
  EXPECT_EQ(top, kH - bar->BackgroundHeight() - 20);
  EXPECT_FALSE(Near(At(px, 100, top + 20), {0, 0, 0}, 8)) << "the bar's face over the letterbox";
  // The pause button where Play was: its two grey bars (the normal image;
  // the lit one shows while it is pressed).
  int bars = 0;
  for (int x = 64 + 236; x < 64 + 268; ++x)
    for (int y = top + 55; y < top + 87; ++y)
      if (Near(At(px, x, y), {180, 184, 190}, 24)) ++bars;
  EXPECT_GT(bars, 60) << "the pause button's bars";
  EXPECT_TRUE(Near(At(px, 64 + 236 + 16, top + 55 + 16), {58, 62, 68}, 20)) << "the gap between the bars";
  // The title's glyphs in their grey.
  int grey = 0;
  for (int x = 64 + 50; x < 64 + 470; ++x)
    for (int y = top + 8; y < top + 24; ++y)
      if (Near(At(px, x, y), {160, 160, 160}, 24)) ++grey;
  EXPECT_GT(grey, 10) << "the title text";
  // Leaving the window hides the bar: the letterbox shows again.
  bar->HandleMouse(&id, &value, RH_CTL_LEFT, 0, nullptr, 0);
  out->RequestDraw(true);
  out->DrawDisplay();
  const auto hidden = Back(out, "player-own-window-bar-hidden.png");
  EXPECT_TRUE(Near(At(hidden, 100, top + 20), {0, 0, 0}, 8));
}

// A keyed video surface in slot 1 over a blue picture: the key colour lets
// the picture through, the other half shows its own red.
TEST_F(PlayerOwnWindowGL, KeyedOverlaySlotShowsThePictureThroughTheKey) {
  rhVideoOutputD3D out(&ark);
  ASSERT_EQ(out.Open(), 0) << log.Text();
  PinLoadedLibraries();
  // Main picture 64 x 48, 4:2:0, all blue (Y 41, U 240, V 110).
  out.SetVideoFormat({64, 48, 1.0f, 1});
  uint8_t* buf = nullptr;
  int pitch = 0;
  ASSERT_EQ(out.GetBuffer(&buf, &pitch), 0);
  for (int y = 0; y < 48; ++y) std::memset(buf + y * pitch, 41, 64);
  for (int y = 48; y < 72; ++y)
    std::memset(buf + y * pitch, 110, 32), std::memset(buf + y * pitch + 32, 240, 32);
  ASSERT_EQ(out.ReleaseBuffer(), 0);
  // Slot 1: 32 x 32, left half the key (Y 166, U 35, V 48), right half red
  // (Y 81, U 90, V 240), placed at (100, 100) 200 x 200 pixels.
  rhSurface surface(&out, 1);
  ASSERT_EQ(out.CreateSurface(1, &surface, 32, 32, RH_SURFACE_TEXTURE_TYPE_VIDEO), 0);
  ASSERT_EQ(
      out.SetSurfaceDisposition(1,
                                RH_DISP_COMPUTED | RH_DISP_X_PIXELS | RH_DISP_X_SIDE1 | RH_DISP_Y_PIXELS |
                                    RH_DISP_Y_SIDE1 | RH_DISP_W_PIXELS | RH_DISP_H_PIXELS,
                                {100, 100, 200, 200}),
      0);
  uint8_t* s = out.GetSurfaceBuffer(1, &pitch);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) s[y * pitch + x] = x < 16 ? 166 : 81;
  for (int y = 32; y < 48; ++y)
    for (int x = 0; x < 16; ++x) {
      s[y * pitch + x] = x < 8 ? 48 : 240;      // V
      s[y * pitch + 16 + x] = x < 8 ? 35 : 90;  // U
    }
  ASSERT_EQ(out.CommitSurface(1), 0);
  out.RequestDraw(true);
  ASSERT_EQ(out.DrawDisplay(), 0) << log.Text();
  const auto px = Back(&out, "player-keyed-slot.png");
  EXPECT_TRUE(Near(At(px, 140, 200), {0, 0, 255}, 50)) << "the key shows the picture below";
  EXPECT_TRUE(Near(At(px, 260, 200), {255, 0, 0}, 50)) << "the rest of the slot covers it";
  EXPECT_TRUE(Near(At(px, 400, 200), {0, 0, 255}, 50)) << "the picture beside the slot";
  out.Close();
}

// A clip (red | blue) with an overlay clip over it whose left half is the
// key colour and right half white: the main picture shows through the key,
// the overlay covers the rest; stopping the overlay shows the main picture
// whole again.
TEST_F(PlayerOwnWindowGL, AnOverlayClipPlaysOverTheMainClip) {
  playertest::ClipSpec main;
  main.video = "color=c=red:s=64x48:r=24[a];color=c=blue:s=64x48:r=24[b];[a][b]hstack=inputs=2[out0]";
  main.appendDuration = false;
  main.extra = {"-t", "3"};
  ASSERT_TRUE(playertest::MakeClip(dir.file("main.mp4"), main));
  playertest::ClipSpec over;
  // Key (Y 166, U 35, V 48) on the left, white (Y 235, U 128, V 128) on the right.
  over.video =
      "color=c=black:s=64x48:r=24,format=yuv420p,"
      "geq=lum='if(lt(X,32),166,235)':cb='if(lt(X,16),35,128)':cr='if(lt(X,16),48,128)'[out0]";
  over.appendDuration = false;
  over.extra = {"-t", "3"};
  over.toneHz = 500;
  ASSERT_TRUE(playertest::MakeClip(dir.file("over.mp4"), over));
  rhMediaPlayer player(dir.str().c_str(), &ark);
  ASSERT_EQ(player.Setup(nullptr, nullptr, nullptr, rhBaseOutput::kDirect3D, 2, 1, 0, 1, nullptr, false,
                         false, true, 0, 50, 4, false),
            0)
      << log.Text();
  auto* out = static_cast<rhVideoOutputD3D*>(player.m_Output);
  ASSERT_TRUE(out->OwnsDevice());
  PinLoadedLibraries();
  ASSERT_EQ(player.OpenFile(dir.file("main.mp4").c_str()), 0);
  ASSERT_EQ(player.OpenFileOver(dir.file("over.mp4").c_str()), 0) << log.Text();
  std::vector<int16_t> sound(size_t(platform::SoundMixer::kMixRate / 50) * 2);
  // Passes until both clips' pictures are up.
  auto pass = [&] {
    mixer.Mix(sound.data(), platform::SoundMixer::kMixRate / 50);
    out->RequestDraw(true);
    out->DrawDisplay();
  };
  std::vector<uint32_t> px;
  for (int t = 0; t < 5000; t += 20) {
    pass();
    px = Back(out, "player-overlay-stream.png");
    if (Near(At(px, 160, 240), {255, 0, 0}) && Near(At(px, 480, 240), {255, 255, 255})) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // 128 x 48 letterboxed in 640 x 480; the overlay covers the same viewport.
  EXPECT_TRUE(Near(At(px, 160, 240), {255, 0, 0}, 50)) << "the main clip through the overlay's key";
  EXPECT_TRUE(Near(At(px, 480, 240), {255, 255, 255}, 50)) << "the overlay over the main clip's blue";
  EXPECT_TRUE(Near(At(px, 320, 60), {0, 0, 0}, 8)) << "letterbox above";
  EXPECT_EQ(player.StopOver(), 0);
  pass();
  const auto after = Back(out, "player-overlay-stopped.png");
  EXPECT_TRUE(Near(At(after, 160, 240), {255, 0, 0}, 50));
  EXPECT_TRUE(Near(At(after, 480, 240), {0, 0, 255}, 50)) << "the main clip whole once the overlay stops";
  EXPECT_EQ(player.Stop(), 0);
}

TEST_F(PlayerOwnWindowGL, TheWindowPartsCursorCloseRequestAndFullScreenHold) {
  rhVideoOutputD3D out(&ark);
  ASSERT_EQ(out.Open(), 0) << log.Text();
  PinLoadedLibraries();
  SDL_Window* w = static_cast<rhWindow*>(out.GetWindowHandle())->GetSDLWindow();
  ASSERT_NE(w, nullptr);
  SDL_Cursor* hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  EXPECT_EQ(out.SetCursor(hand), 0);
  EXPECT_EQ(SDL_GetCursor(), hand);
  SDL_WarpMouseInWindow(w, 123, 45);
  SDL_PumpEvents();
  int x = -1, y = -1;
  for (int i = 0; i < 100 && (x != 123 || y != 45); ++i) {
    out.GetCursorClientPos(&x, &y);
    if (x != 123 || y != 45) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_FreeCursor(hand);
  // Its window's events reach its procedure: full screen turns a move back
  // onto the desktop (made by the next pass), and a close request sets the
  // flag; neither reaches the main window's queue.
  rhMsg m;
  while (rhEventPump::Main().PeekMessage(&m, true)) {
  }
  out.SetDesktopSize(800, 600);
  log.Logger().SetDebugLevel(4);
  ASSERT_EQ(out.SetFullscreen(true), 0);
  SDL_Event move{};
  move.type = SDL_WINDOWEVENT;
  move.window.event = SDL_WINDOWEVENT_MOVED;
  move.window.windowID = SDL_GetWindowID(w);
  move.window.data1 = 50;
  move.window.data2 = 60;
  SDL_PushEvent(&move);
  out.DrawDisplay();
  int wx = -1, wy = -1, ww = 0, wh = 0;
  SDL_GetWindowPosition(w, &wx, &wy);
  SDL_GetWindowSize(w, &ww, &wh);
  EXPECT_EQ(wx, 0);
  EXPECT_EQ(wy, 0);
  EXPECT_EQ(ww, 800);
  EXPECT_EQ(wh, 600);
  EXPECT_NE(log.Text().find("WM_WINDOWPOSCHANGING - 50,60"), std::string::npos);
  EXPECT_FALSE(out.CloseRequested());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(w);
  SDL_PushEvent(&close);
  EXPECT_TRUE(out.CloseRequested());
  bool seen = false;
  while (rhEventPump::Main().PeekMessage(&m, true)) seen = seen || m.message == WM_CLOSE;
  EXPECT_FALSE(seen) << "the output's close is not the main window's";
  out.Close();
}

}  // namespace
