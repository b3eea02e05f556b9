#include <gtest/gtest.h>
#include <unistd.h>

#include "app/FrameD3DApp.h"
#include "tests/app/AppFixture.h"
// After the test framework: the X headers define macros it uses as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "tests/support/Skip.h"
#include "tests/support/TestDisplay.h"

namespace {

using RawSamples = AppFixture;

TEST_F(RawSamples, TheInputThreadStampsDeviceMotionIntoTheRawRing) {
  Display* injector = rhtest::OpenTestDisplay();
  if (!injector) RH_SKIP() << "no X display";
  FrameD3DApp app;
  app.RawRing().Allocate(kRawRingSize);
  app.CreateTimers();
  app.SetRawCapture(true);  // as the mouse set-up dialog does: whatever the game state
  app.StartMouseThread();
  usleep(100000);
  // Other tests may move the shared virtual pointer meanwhile: this one looks
  // for its own motion (3, 1) and its own button (the middle one).
  for (int i = 0; i < 4; ++i) XTestFakeRelativeMotionEvent(injector, 3, 1, CurrentTime);
  XTestFakeButtonEvent(injector, 2, True, CurrentTime);
  XTestFakeButtonEvent(injector, 2, False, CurrentTime);
  XSync(injector, False);
  std::vector<MouseRawSample> taken;
  auto ours = [&taken] {
    int moves = 0;
    std::vector<uint16_t> buttons;
    for (const MouseRawSample& s : taken) {
      if (s.dx == 3 && s.dy == 1) ++moves;
      if (s.buttons == 16 || s.buttons == 32) buttons.push_back(s.buttons);
    }
    return moves == 4 && buttons == std::vector<uint16_t>{16, 32};
  };
  MouseRawSample s;
  for (int i = 0; i < 300 && !ours(); ++i) {
    while (app.GetMouseRawBuffer(&s)) taken.push_back(s);
    usleep(10000);
  }
  app.StopMouseThread();
  XCloseDisplay(injector);
  EXPECT_TRUE(ours());
  uint32_t last = 0;
  for (const MouseRawSample& t : taken) {
    EXPECT_EQ(t.kind, kMouseRawKind);
    EXPECT_GE(t.time, last);
    last = t.time;
  }
  EXPECT_GT(last, 0u);
}

}  // namespace
