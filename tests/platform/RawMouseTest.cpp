/*
 * Injects mouse motion and button events through XTest on one X connection and checks the raw
 * reports that rhRawMouse delivers for them. A reader thread runs the input loop and appends to a
 * mutex-guarded collector while the test thread polls it; the reader is stopped and joined before
 * the results are added up. A second test covers a display that cannot be opened.
 */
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

namespace {

struct Report {
  uint16_t flags;
  int32_t dx, dy;
};

struct Collector {
  std::mutex lock;
  std::vector<Report> reports;
  static bool Sink(void* user, uint16_t flags, int32_t dx, int32_t dy) {
    Collector* c = static_cast<Collector*>(user);
    std::lock_guard<std::mutex> hold(c->lock);
    c->reports.push_back({flags, dx, dy});
    return false;
  }
};

TEST(RawMouse, DeviceMotionAndButtonsInjectedByXTestArriveRaw) {
  Display* injector = XOpenDisplay(nullptr);
  if (!injector) GTEST_SKIP() << "no X display";
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(injector, &ev, &er, &major, &minor)) {
    XCloseDisplay(injector);
    GTEST_SKIP() << "no XTEST";
  }
  rhRawMouse raw;
  ASSERT_TRUE(raw.Open(nullptr)) << raw.Error();
  Collector got;
  std::thread reader([&] { raw.Run(Collector::Sink, &got); });
  // Raw events are selected before the reader starts; give the server a moment.
  usleep(100000);
  XTestFakeRelativeMotionEvent(injector, 7, -3, CurrentTime);
  XTestFakeRelativeMotionEvent(injector, 5, 4, CurrentTime);
  XTestFakeButtonEvent(injector, 1, True, CurrentTime);
  XTestFakeButtonEvent(injector, 1, False, CurrentTime);
  XTestFakeButtonEvent(injector, 3, True, CurrentTime);
  XSync(injector, False);
  // Waits at most 200 x 10 ms, about 2 s, for five reports: two motions, two presses and one
  // release.
  for (int i = 0; i < 200; ++i) {
    {
      std::lock_guard<std::mutex> hold(got.lock);
      if (got.reports.size() >= 5) break;
    }
    usleep(10000);
  }
  raw.Stop();
  reader.join();
  // Button 3 is let go only after the reader has ended, so the server is not left holding it and
  // no fourth flag is collected.
  XTestFakeButtonEvent(injector, 3, False, CurrentTime);
  XSync(injector, False);
  XCloseDisplay(injector);

  // Summing makes the check independent of how motion is split into reports: 7 + 5 = 12 and -3 + 4
  // = 1.
  int dx = 0, dy = 0;
  std::vector<uint16_t> buttons;
  for (const Report& r : got.reports) {
    dx += r.dx;
    dy += r.dy;
    if (r.flags) buttons.push_back(r.flags);
  }
  EXPECT_EQ(dx, 12);
  EXPECT_EQ(dy, 1);
  EXPECT_EQ(buttons, (std::vector<uint16_t>{1, 2, 4}));
}

TEST(RawMouse, WithoutADisplayOpenFailsWithAReason) {
  rhRawMouse raw;
  EXPECT_FALSE(raw.Open(":999"));
  EXPECT_STRNE(raw.Error(), "");
  raw.Run(nullptr, nullptr);  // returns at once
}

}  // namespace
