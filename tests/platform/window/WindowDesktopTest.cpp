#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/rhWindow.h"
#include "tests/support/Skip.h"

namespace {

// The virtual X server of the tests runs a 24-bit screen; its pixels are
// stored in 32 bits, which is what the game's minimum test means.
TEST(WindowDesktop, DepthIsThePixelStorageNotTheColourBits) {
  const char* error = "";
  if (!rhWindow::InitVideo(&error)) RH_SKIP() << error;
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  EXPECT_EQ(rhWindow::GetDesktopBitsPerPixel(), SDL_BYTESPERPIXEL(mode.format) * 8);
  if (SDL_BITSPERPIXEL(mode.format) == 24 && SDL_BYTESPERPIXEL(mode.format) == 4) {
    EXPECT_EQ(rhWindow::GetDesktopBitsPerPixel(), 32);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(rhWindow::GetDesktopBitsPerPixel(), 0);
}

}  // namespace
