#pragma once
// The optional shot clock: each shot gets a time in whole seconds, beeps in its
// last three seconds, lets each player (or team) draw a fixed number of
// extensions and reports expiry, on which the rules call the foul. Module state;
// main thread only. Times are 16-bit whole seconds, read from the game clock's
// raw ticks.
#include <cstdint>

// Effect-sound slots and volumes of the clock.
constexpr int kShotClockBeepSound = 16;  // "Shotclockbeep.wav"
constexpr int kShotClockBeepVolume = 50;
constexpr int kShotClockExpiredSound = 17;  // "Shotclockexpired.wav"
constexpr int kShotClockExpiredVolume = 60;

// Stores the set-up (a time per shot of 0 or less means no clock) and leaves the
// clock stopped.
void ShotClock_Setup(int16_t timePerShot, uint8_t extensionCount, int16_t extensionLength);
// The current period (time per shot plus the extra seconds of this shot); the
// extension count and length through the out-parameters (either may be null).
int16_t ShotClock_GetSettings(uint8_t* extensionCount, int16_t* extensionLength);
// A new period of time per shot + extra seconds, running or stopped; a computer
// shooter's turn keeps the clock as it is. The online flag has no effect here.
void ShotClock_Restart(bool run, bool online, int extraSeconds);
// Restart stopped and give every player (or team) the full extension count.
void ShotClock_NewGame();
// Once per frame; true when the shot's time ran out (not for a remote shooter).
bool ShotClock_Tick();
// Pausing keeps the time left; resuming moves the start on by the pause.
void ShotClock_SetRunning(bool running);
void ShotClock_SetPaused(bool paused);
// Time left over the extension length while an extension runs, else over the period.
float ShotClock_FractionLeft();
int16_t ShotClock_TimeLeft();
bool ShotClock_IsRunning();
bool ShotClock_IsExpired();
bool ShotClock_IsEnabled();
void ShotClock_MarkExpired();
// Extensions left of a player slot (its team's in team play); out-of-range slots
// read 0 and are not written.
void ShotClock_SetExtensionsLeft(int slot, int count);
int ShotClock_GetExtensionsLeft(int slot);
// Back to the state before the first set-up (tests, a new session).
void ShotClock_ResetModule();
