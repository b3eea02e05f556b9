#pragma once

class geTimer;

// Where the game clock and the input code find the frame application's two
// timers: the game timer (10,000 ticks per second) and the fine timer
// (1,000,000). The frame application sets its own at initialisation; until
// then (and in tools and tests) a default timer of the same resolution is
// made on first use, so readers never see none.
class geFrameTimers {
 public:
  static constexpr unsigned kGameTimerResolution = 10000;
  static constexpr unsigned kFineTimerResolution = 1000000;

  static void SetGameTimer(geTimer* timer);
  static void SetFineTimer(geTimer* timer);
  static geTimer& GetGameTimer();
  static geTimer& GetFineTimer();
  // Forgets the default timers, which started against the counter in place at
  // their first use; the next use makes new ones. Nothing may hold one then.
  static void DropDefaultTimers();
};
