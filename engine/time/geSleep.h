#pragma once

#include <cstdint>

// Suspends the calling thread for the given milliseconds.
void geSleep(uint32_t milliseconds);
