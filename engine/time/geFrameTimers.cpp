/*
 * Hands out two process-wide timers, preferring an installed one and otherwise a default built on
 * demand. Installed timers are borrowed and not deleted here, so they must outlive their use; the
 * defaults are owned here and freed by DropDefaultTimers. Passing null to a setter brings the
 * default back.
 */
#include "engine/time/geFrameTimers.h"

#include <atomic>
#include <mutex>

#include "engine/time/geTimer.h"

namespace {

std::atomic<geTimer*> g_gameTimer{nullptr};
std::atomic<geTimer*> g_fineTimer{nullptr};

// The defaults are made on first use against the counter in place then; a
// drop makes the next use make new ones.
std::atomic<geTimer*> g_defaultGameTimer{nullptr};
std::atomic<geTimer*> g_defaultFineTimer{nullptr};
std::mutex g_defaultsMutex;

geTimer& DefaultTimer(std::atomic<geTimer*>& slot, unsigned resolution) {
  geTimer* t = slot.load(std::memory_order_acquire);
  if (t) return *t;
  std::lock_guard<std::mutex> lock(g_defaultsMutex);
  // Another thread may have built the timer while this one waited for the lock. Relaxed is enough
  // because the mutex already orders the two.
  t = slot.load(std::memory_order_relaxed);
  if (!t) {
    t = new geTimer(resolution);
    // Pairs with the acquire load above, so a reader that skips the lock sees a fully constructed
    // timer.
    slot.store(t, std::memory_order_release);
  }
  return *t;
}

geTimer& DefaultGameTimer() { return DefaultTimer(g_defaultGameTimer, geFrameTimers::kGameTimerResolution); }

geTimer& DefaultFineTimer() { return DefaultTimer(g_defaultFineTimer, geFrameTimers::kFineTimerResolution); }

}  // namespace

void geFrameTimers::SetGameTimer(geTimer* timer) { g_gameTimer.store(timer, std::memory_order_release); }

void geFrameTimers::SetFineTimer(geTimer* timer) { g_fineTimer.store(timer, std::memory_order_release); }

geTimer& geFrameTimers::GetGameTimer() {
  geTimer* t = g_gameTimer.load(std::memory_order_acquire);
  return t ? *t : DefaultGameTimer();
}

geTimer& geFrameTimers::GetFineTimer() {
  geTimer* t = g_fineTimer.load(std::memory_order_acquire);
  return t ? *t : DefaultFineTimer();
}

void geFrameTimers::DropDefaultTimers() {
  std::lock_guard<std::mutex> lock(g_defaultsMutex);
  delete g_defaultGameTimer.exchange(nullptr);
  delete g_defaultFineTimer.exchange(nullptr);
}
