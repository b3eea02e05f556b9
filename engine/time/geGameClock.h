#pragma once

#include <cstdint>

// The game clock: game time in seconds for shot playback, advanced once per
// frame from the game timer (geFrameTimers::GetGameTimer) with a slow-motion
// shift. Belongs to the main thread.

void GameClockStart();
// The per-frame update; returns the elapsed tick count it read.
uint32_t GameClockTick();
// Game time and greatest time back to 0; the ticks stay as they are.
void GameClockReset();
// Everything back as before the first start: time, ticks, normal speed.
void GameClockClear();
// 0 is normal speed, each step halves it (the game uses 0 to 5).
void GameClockSetSlowMotion(int shift);
void GameClockSetSeconds(double seconds);
double GameClockGetSeconds();
uint32_t GameClockGetLastTick();
uint32_t GameClockGetTicksPerSecond();
int64_t GameClockGetElapsedTicks();
// The game timer's elapsed ticks times (resolution / 1000): with the game
// timer's 10,000 ticks per second, units of 10 microseconds.
uint32_t GameClockGetElapsedTime();
