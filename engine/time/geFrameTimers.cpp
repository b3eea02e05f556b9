#include "engine/time/geFrameTimers.h"

#include <atomic>

#include "engine/time/geTimer.h"

namespace {

std::atomic<geTimer*> g_gameTimer{nullptr};
std::atomic<geTimer*> g_fineTimer{nullptr};

geTimer& DefaultGameTimer()
{
    static geTimer timer(geFrameTimers::kGameTimerResolution);
    return timer;
}

geTimer& DefaultFineTimer()
{
    static geTimer timer(geFrameTimers::kFineTimerResolution);
    return timer;
}

} // namespace

void geFrameTimers::SetGameTimer(geTimer* timer)
{
    g_gameTimer.store(timer, std::memory_order_release);
}

void geFrameTimers::SetFineTimer(geTimer* timer)
{
    g_fineTimer.store(timer, std::memory_order_release);
}

geTimer& geFrameTimers::GetGameTimer()
{
    geTimer* t = g_gameTimer.load(std::memory_order_acquire);
    return t ? *t : DefaultGameTimer();
}

geTimer& geFrameTimers::GetFineTimer()
{
    geTimer* t = g_fineTimer.load(std::memory_order_acquire);
    return t ? *t : DefaultFineTimer();
}
