#include <gtest/gtest.h>
#include <unistd.h>

#include "app/FrameD3DApp.h"
#include "tests/app/AppFixture.h"
// After the test framework: the X headers define macros it uses as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using RawSamples = AppFixture;

TEST_F(RawSamples, TheInputThreadStampsDeviceMotionIntoTheRawRing) {
  Display* injector = XOpenDisplay(nullptr);
  if (!injector) GTEST_SKIP() << "no X display";
  FrameD3DApp app;
  app.RawRing().Allocate(kRawRingSize);
  app.CreateTimers();
  app.SetRawCapture(true);  // as the mouse set-up dialog does: whatever the game state
  app.StartMouseThread();
  usleep(100000);
  for (int i = 0; i < 4; ++i) XTestFakeRelativeMotionEvent(injector, 3, 1, CurrentTime);
  XTestFakeButtonEvent(injector, 1, True, CurrentTime);
  XTestFakeButtonEvent(injector, 1, False, CurrentTime);
  XSync(injector, False);
  for (int i = 0; i < 200 && app.RawRing().Count() < 6; ++i) usleep(10000);
  app.StopMouseThread();
  XCloseDisplay(injector);

  MouseRawSample s, sum;
  int32_t dx = 0, dy = 0;
  uint32_t last = 0;
  std::vector<uint16_t> buttons;
  int n = 0;
  while (app.GetMouseRawBuffer(&s)) {
    EXPECT_EQ(s.kind, kMouseRawKind);
    EXPECT_GE(s.time, last);
    last = s.time;
    dx += s.dx;
    dy += s.dy;
    if (s.buttons) buttons.push_back(s.buttons);
    ++n;
  }
  (void)sum;
  EXPECT_EQ(dx, 12);
  EXPECT_EQ(dy, 4);
  EXPECT_EQ(buttons, (std::vector<uint16_t>{1, 2}));
  EXPECT_GT(last, 0u);
}

}  // namespace
