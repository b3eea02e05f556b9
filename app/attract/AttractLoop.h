#pragma once
// The self-running show: a how-to position first, then a fixed playlist of
// recorded shots and breaks, each loaded, replayed at its rate with the
// tracking lines as it asks, and left after its duration. Driven by one step a
// frame; nothing in the program starts it.
#include <cstdint>

enum AttractState : int {
  ATTRACT_STOPPED = 0,
  ATTRACT_RESET = 1,
  ATTRACT_FIRST_ENTRY = 3,
  ATTRACT_RUN_ENTRY = 4,
  ATTRACT_LOAD_ENTRY = 6,
  ATTRACT_INTRO = 10,
};

enum AttractResult : int { ATTRACT_RUNNING = 1, ATTRACT_FINISHED = 4, ATTRACT_INTRO_SKIPPED = 6 };

struct AttractEntry {
  const char* file;
  double shotTime, duration;
  int replayRate;
  uint8_t flags;  // 1 tracking lines wanted, 2 camera set-up
  double delay;
  double startTime;
};

constexpr int kAttractEntries = 7;
const AttractEntry& AttractGetEntry(int index);

struct geAnimPathPosKey;
struct geAnimPathRotKey;

int AttractStep(int input, bool hold);
// Replaces the entry's camera path by one through the keys and starts it on the
// camera at the entry's start time plus its delay (the camera's view distance
// 0, so the eye follows the keys); no keys only clears the path. While it runs
// the entry stays on past its duration.
void AttractBuildPath(int entry, const geAnimPathPosKey* positions, const geAnimPathRotKey* rotations,
                      int keyCount, double duration);
bool AttractPathRunning();
void AttractSetState(int state);
void AttractRestart();
bool AttractIsRunning();
void AttractFreePath();
int AttractGetState();
int AttractGetEntryIndex();
// The clock the loop reads (seconds); tests replace it (null: the application timer).
void AttractSetClock(double (*now)());
