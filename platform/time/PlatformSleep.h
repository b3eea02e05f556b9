#pragma once

#include <cstdint>

namespace platform {

// Suspends the calling thread for at least the given milliseconds
// (0 yields the rest of the time slice).
void PlatformSleep(uint32_t milliseconds);

}  // namespace platform
