#pragma once
// The X server going away ends the program. Xlib's own answer calls exit() on
// every thread that notices, and two threads running the exit handlers at once
// corrupt the heap; there is no carrying on either, as every later call on the
// connection fails again. So the process has one I/O error handler for all its
// X connections (the window system's and the raw mouse's): the first thread to
// see the loss logs one line and ends the process without the exit handlers;
// any other thread waits for that. No exit handler saves anything: players and
// profiles are written whole (temporary file and rename) when they change, and
// the preferences by the closing sequence, which cannot run without the display.
class rhDisplayLoss {
 public:
  using LogHook = void (*)(const char* text);
  // The code the process ends with.
  static constexpr int kExitCode = 1;

  // Where the line goes (the message log); none: standard error.
  static void SetLogHook(LogHook hook);
  // Makes ours the process's X I/O error handler; called after each library
  // start-up that might put its own in place (SDL's video), so cheap to repeat.
  static void Install();
  // What the handler does: logs once and ends the process; a second thread
  // arriving meanwhile never comes back.
  [[noreturn]] static void End(const char* displayName);
};
