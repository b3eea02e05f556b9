/*
 * Reads raw mouse events from a separate X connection and hands them to a callback with their age.
 * Open connects, selects the events and makes the wake-up pipe; without it Run returns at once.
 * Run empties the event queue, then sleeps in poll on both the connection and the pipe. Stop sets
 * a flag and writes to the pipe, so that a sleeping Run wakes and sees the flag.
 */
#include "platform/input/rhRawMouse.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "platform/window/rhDisplayLoss.h"

namespace {

int64_t LocalMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A release flag is twice its press flag: button 3 gives 4 down and 8 up. Wheel buttons 4 to 7
// report on the press only, so one step isn't counted twice; 0 means nothing to report.
uint16_t ButtonFlag(int button, bool down) {
  uint16_t f = 0;
  switch (button) {
    case 1:
      f = 1;
      break;
    case 3:
      f = 4;
      break;
    case 2:
      f = 16;
      break;
    case 8:
      f = 64;
      break;
    case 9:
      f = 256;
      break;
    case 4:
    case 5:
    case 6:
    case 7:
      return down ? rhRawMouse::kWheel : 0;
    default:
      return 0;
  }
  return down ? f : (uint16_t)(f * 2);
}

}  // namespace

rhRawMouse::rhRawMouse() = default;

rhRawMouse::~rhRawMouse() {
  if (m_display) XCloseDisplay((Display*)m_display);
  for (int fd : m_wake)
    if (fd >= 0) close(fd);
}

bool rhRawMouse::Open(const char* displayName) {
  // A lost server ends the program from this connection as from the window system's.
  rhDisplayLoss::Install();
  Display* d = XOpenDisplay(displayName);
  if (!d) {
    m_error = "no X display";
    return false;
  }
  int event = 0, error = 0;
  // 2.1 or later: raw events reach this connection also while another client
  // (the game's window, with a button held) has the pointer grabbed.
  int major = 2, minor = 2;
  if (!XQueryExtension(d, "XInputExtension", &m_opcode, &event, &error) ||
      XIQueryVersion(d, &major, &minor) != Success) {
    XCloseDisplay(d);
    m_error = "no XInput 2 on the X display";
    return false;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XIEventMask mask;
  mask.deviceid = XIAllMasterDevices;
  mask.mask_len = sizeof bits;
  mask.mask = bits;
  XISetMask(bits, XI_RawMotion);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
  XFlush(d);
  if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    XCloseDisplay(d);
    m_error = "no wake-up pipe";
    return false;
  }
  // Set last, so IsOpen is true only after every step has worked.
  m_display = d;
  return true;
}

void rhRawMouse::Stop() {
  m_stop = true;
  if (m_wake[1] >= 0) (void)!write(m_wake[1], "x", 1);
}

void rhRawMouse::Run(Sink sink, void* user) {
  Display* d = (Display*)m_display;
  if (!d) return;
  while (!m_stop) {
    // Xlib may already have read events into its own queue, where poll can't see them, so the
    // queue is emptied before sleeping.
    while (!m_stop && XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      XGenericEventCookie* cookie = &ev.xcookie;
      if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(d, cookie))
        continue;
      const XIRawEvent* raw = (const XIRawEvent*)cookie->data;
      uint16_t flags = 0;
      int32_t dx = 0, dy = 0;
      bool use = true;
      const uint32_t age = m_age.Of(uint32_t(raw->time), LocalMs());
      if (cookie->evtype == XI_RawMotion) {
        // The unaccelerated values of the set valuators, in valuator order.
        const double* v = raw->raw_values;
        double fx = 0, fy = 0;
        for (int i = 0; i < raw->valuators.mask_len * 8 && i < 2; ++i) {
          // raw_values holds entries only for the set bits, so v moves on only for those; with bit
          // 1 alone set, the first value is the y movement.
          if (!XIMaskIsSet(raw->valuators.mask, i)) continue;
          (i == 0 ? fx : fy) = *v++;
        }
        // The sink takes whole units, so the fraction is carried over: three moves of 0.4 give 0,
        // 0 and 1, with 0.2 left.
        fx += m_restX;
        fy += m_restY;
        dx = (int32_t)std::trunc(fx);
        dy = (int32_t)std::trunc(fy);
        m_restX = fx - dx;
        m_restY = fy - dy;
        use = dx || dy;
      } else {
        flags = ButtonFlag(raw->detail, cookie->evtype == XI_RawButtonPress);
        use = flags != 0;
      }
      XFreeEventData(d, cookie);
      if (use && sink && sink(user, flags, dx, dy, age)) {
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, m_centreX, m_centreY);
        XFlush(d);
      }
    }
    if (m_stop) break;
    pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    poll(p, 2, -1);
  }
}
