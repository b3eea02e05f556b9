#pragma once
// Windows other than the main one on the event pump: a window registered
// here gets its events as window messages (close, paint, and a move or
// resize as a position change: x, y, width, height), on whichever thread
// pumps the events, and none of its events reaches the main window's queue.
// The SDL event filter is installed with a window when it is not in place
// (ending SDL's video drops it) and passes every other event on to the
// filter it replaced; installing it drops the events then waiting.
#include <cstdint>

class rhWindow;

class rhWindowRoute {
 public:
  enum Message { kClose, kPaint, kPositionChanged };
  struct Position {
    int x = 0, y = 0, width = 0, height = 0;
  };
  using Handler = void (*)(void* user, Message message, const Position& position);

  // By the window's id (rhWindow: IdOf; a thread's window: its Id).
  static void Register(uint32_t windowId, Handler handler, void* user);
  // After it returns the handler is not called for the window again.
  static void Unregister(uint32_t windowId);
  static bool IsRegistered(uint32_t windowId);
  static uint32_t IdOf(const rhWindow* window);
};
