// The clipboard layer against SDL's real clipboard on the test's X display.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/window/rhClipboard.h"
#include "platform/window/rhWindow.h"

TEST(Clipboard, TextRoundTripsThroughTheDesktopClipboard) {
  EXPECT_FALSE(rhSetClipboardText("before video")) << "nothing without the video subsystem";
  EXPECT_EQ(rhGetClipboardText(), "");
  rhWindow* window = rhWindow::Create("clipboard test", 64, 64, false);
  ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
  const std::string text = "Break \xC3\xA9 run \xE2\x82\xAC 147";  // two- and three-byte characters
  ASSERT_TRUE(rhSetClipboardText(text));
  EXPECT_TRUE(rhHasClipboardText());
  EXPECT_EQ(rhGetClipboardText(), text);
  char* seen = SDL_GetClipboardText();  // what other programs see
  EXPECT_EQ(std::string(seen), text);
  SDL_free(seen);
  ASSERT_TRUE(rhSetClipboardText(""));
  EXPECT_EQ(rhGetClipboardText(), "");
  delete window;
}
