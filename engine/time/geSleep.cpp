/*
 * Passes the wait straight on to the platform layer's sleep.
 */
#include "engine/time/geSleep.h"

#include "platform/time/PlatformSleep.h"

void geSleep(uint32_t milliseconds)
{
    platform::PlatformSleep(milliseconds);
}
