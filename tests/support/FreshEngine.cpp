// What the engine's core and the platform keep process-wide, put back before
// each test: the counter source, the frame timers and the game clock.
#include "engine/time/geFrameTimers.h"
#include "engine/time/geGameClock.h"
#include "platform/time/PerformanceCounter.h"
#include "tests/support/FreshStart.h"

namespace {

void FreshEngine() {
  platform::SetPerformanceCounterSource(nullptr, 0);
  geFrameTimers::SetGameTimer(nullptr);
  geFrameTimers::SetFineTimer(nullptr);
  geFrameTimers::DropDefaultTimers();
  GameClockClear();
}

const bool g_added = rhtest::AddFreshStart(&FreshEngine);

}  // namespace
