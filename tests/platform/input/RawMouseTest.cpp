#include <gtest/gtest.h>
// After the test framework: the X headers define macros it uses as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/input/rhRawMouse.h"
#include "tests/support/Skip.h"
#include "tests/support/TestDisplay.h"

namespace {

struct Report {
  uint16_t flags;
  int32_t dx, dy;
};

struct Collector {
  std::mutex lock;
  std::vector<Report> reports;
  static bool Sink(void* user, uint16_t flags, int32_t dx, int32_t dy, uint32_t) {
    Collector* c = static_cast<Collector*>(user);
    std::lock_guard<std::mutex> hold(c->lock);
    c->reports.push_back({flags, dx, dy});
    return false;
  }
};

TEST(RawMouse, DeviceMotionAndButtonsInjectedByXTestArriveRaw) {
  Display* injector = rhtest::OpenTestDisplay();
  if (!injector) RH_SKIP() << "no X display";
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(injector, &ev, &er, &major, &minor)) {
    XCloseDisplay(injector);
    RH_SKIP() << "no XTEST";
  }
  rhRawMouse raw;
  ASSERT_TRUE(raw.Open(nullptr)) << raw.Error();
  Collector got;
  std::thread reader([&] { raw.Run(Collector::Sink, &got); });
  // Raw events are selected before the reader starts; give the server a moment.
  usleep(100000);
  // Other tests may move the shared virtual pointer meanwhile: this one looks
  // for its own motions and its own buttons (the extra ones, 8 and 9).
  XTestFakeRelativeMotionEvent(injector, 7, -3, CurrentTime);
  XTestFakeRelativeMotionEvent(injector, 5, 4, CurrentTime);
  XTestFakeButtonEvent(injector, 8, True, CurrentTime);
  XTestFakeButtonEvent(injector, 8, False, CurrentTime);
  XTestFakeButtonEvent(injector, 9, True, CurrentTime);
  XTestFakeButtonEvent(injector, 9, False, CurrentTime);
  XSync(injector, False);
  auto ours = [&got] {
    std::lock_guard<std::mutex> hold(got.lock);
    bool a = false, b = false;
    std::vector<uint16_t> buttons;
    for (const Report& r : got.reports) {
      a = a || (r.dx == 7 && r.dy == -3);
      b = b || (r.dx == 5 && r.dy == 4);
      if (r.flags >= 64) buttons.push_back(r.flags);
    }
    return a && b && buttons == std::vector<uint16_t>{64, 128, 256, 512};
  };
  for (int i = 0; i < 300 && !ours(); ++i) usleep(10000);
  raw.Stop();
  reader.join();
  XCloseDisplay(injector);
  EXPECT_TRUE(ours());
}

// A button held over a window grabs the pointer for that window's client (the
// game's window when the left button zooms): the motion and the release still
// arrive raw.
TEST(RawMouse, MotionAndReleaseArriveWhileAWindowHoldsThePointer) {
  Display* injector = rhtest::OpenTestDisplay();
  if (!injector) RH_SKIP() << "no X display";
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(injector, &ev, &er, &major, &minor)) {
    XCloseDisplay(injector);
    RH_SKIP() << "no XTEST";
  }
  const int screen = DefaultScreen(injector);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const Window w = XCreateWindow(injector, RootWindow(injector, screen), 0, 0, DisplayWidth(injector, screen),
                                 DisplayHeight(injector, screen), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
  XMapRaised(injector, w);
  XSync(injector, False);
  rhRawMouse raw;
  ASSERT_TRUE(raw.Open(nullptr)) << raw.Error();
  Collector got;
  std::thread reader([&] { raw.Run(Collector::Sink, &got); });
  usleep(100000);
  XTestFakeMotionEvent(injector, screen, 100, 100, CurrentTime);
  XTestFakeButtonEvent(injector, 1, True, CurrentTime);
  XSync(injector, False);
  usleep(50000);
  XTestFakeRelativeMotionEvent(injector, 11, 13, CurrentTime);
  XTestFakeButtonEvent(injector, 1, False, CurrentTime);
  XSync(injector, False);
  auto ours = [&got] {
    std::lock_guard<std::mutex> hold(got.lock);
    bool moved = false, down = false, up = false;
    for (const Report& r : got.reports) {
      moved = moved || (r.dx == 11 && r.dy == 13);
      down = down || r.flags == 1;
      up = up || (down && r.flags == 2);
    }
    return moved && up;
  };
  for (int i = 0; i < 300 && !ours(); ++i) usleep(10000);
  raw.Stop();
  reader.join();
  XDestroyWindow(injector, w);
  XCloseDisplay(injector);
  EXPECT_TRUE(ours());
}

TEST(RawMouse, WithoutADisplayOpenFailsWithAReason) {
  rhRawMouse raw;
  EXPECT_FALSE(raw.Open(":999"));
  EXPECT_STRNE(raw.Error(), "");
  raw.Run(nullptr, nullptr);  // returns at once
}

// A report's age is how much later than the soonest-read one it was read,
// by the server's millisecond stamps: reports read in a burst get their own
// times back; a millisecond is the clocks' rounding; a server clock that
// starts again (wrapped) starts the reckoning again.
TEST(RawMouse, ReportsReadInABurstAreAgedByTheServersStamps) {
  rhReportAge age;
  EXPECT_EQ(age.Of(5000, 905000), 0u);  // the first sets the offset
  EXPECT_EQ(age.Of(5004, 905004), 0u);  // read at once
  EXPECT_EQ(age.Of(5008, 905009), 0u);  // a millisecond late: rounding
  // A frame's worth read together 40 ms after the first of them.
  EXPECT_EQ(age.Of(5012, 905052), 40u);
  EXPECT_EQ(age.Of(5016, 905052), 36u);
  EXPECT_EQ(age.Of(5052, 905052), 0u);
  // Read sooner than ever: the offset follows, and the report is new.
  EXPECT_EQ(age.Of(5060, 905058), 0u);
  EXPECT_EQ(age.Of(5064, 905062), 0u);
  // The server's 32-bit clock wrapped: no report is a minute old.
  rhReportAge wrapping;
  EXPECT_EQ(wrapping.Of(4294967290u, 905000), 0u);
  EXPECT_EQ(wrapping.Of(3, 905009), 0u);
  EXPECT_EQ(wrapping.Of(7, 905033), 20u);
}

}  // namespace
