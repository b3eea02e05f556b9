/*
 * Counts down the time for a shot from a start tick instead of decrementing a counter, so frame
 * rate does not affect it. Setup stores the settings, Restart opens a period, and Tick, called
 * each frame, derives the time left, spends extensions and reports expiry. Pausing works by moving
 * the start tick. The settings and the running period live in one module state, while the
 * extensions left are kept in the game object.
 */
#include "match/aids/ShotClock.h"

#include "engine/time/geGameClock.h"
#include "match/game/Game.h"
#include "match/links/ShellLink.h"

namespace {

struct ClockState {
  int16_t timePerShot = 0;
  // The time per shot plus the extra seconds of this shot; zero or less disables the clock.
  int16_t period = 0;
  uint8_t extensionCount = 0;
  int16_t extensionLength = 15;
  int16_t timeLeft = 0;
  // Sum of the extensions drawn in this period, added to the period in each tick.
  int16_t extensionTime = 0;
  bool running = false;
  bool expired = false;
  uint32_t startTick = 0;
  uint32_t pauseTick = 0;
  int16_t lastWarning = 0;
};

ClockState s;

// The byte of extensions left for a slot: its team's in team play.
uint8_t* ExtensionsOf(int slot) {
  if (!g_Game || slot < 0 || slot >= kMaxPlayers) return nullptr;
  // In team play slots 2 and 3 share entry 1; otherwise each slot has its own.
  const int side = g_Game->h_TeamPlay ? slot / 2 : slot;
  return &g_Game->h_ClockExtensions[side];
}

int ShooterSlot() { return g_Game ? g_Game->h_Shooter : -1; }

}  // namespace

void ShotClock_Setup(int16_t timePerShot, uint8_t extensionCount, int16_t extensionLength) {
  s.timePerShot = timePerShot;
  s.period = timePerShot;
  s.extensionCount = extensionCount;
  s.extensionLength = extensionLength;
  ShotClock_Restart(false, false, 0);
  // Restart returns early when the clock is disabled or a computer shoots, so stopping must be
  // done separately.
  ShotClock_SetRunning(false);
}

int16_t ShotClock_GetSettings(uint8_t* extensionCount, int16_t* extensionLength) {
  if (extensionCount) *extensionCount = s.extensionCount;
  if (extensionLength) *extensionLength = s.extensionLength;
  return s.period;
}

void ShotClock_Restart(bool run, bool /*online*/, int extraSeconds) {
  s.expired = false;
  if (s.period <= 0) return;
  if (g_Game && g_Game->IsComputerShooter()) return;
  s.period = int16_t(s.timePerShot + extraSeconds);
  s.timeLeft = s.period;
  s.extensionTime = 0;
  s.lastWarning = 0;
  s.running = run;
  s.startTick = run ? GameClockGetLastTick() : 0;
  // A period restarted stopped begins when it is first resumed.
  if (!run) s.pauseTick = 0;
}

void ShotClock_NewGame() {
  ShotClock_Restart(false, false, 0);
  if (g_Game)
    for (uint8_t& left : g_Game->h_ClockExtensions) left = s.extensionCount;
  s.extensionTime = 0;
}

bool ShotClock_Tick() {
  if (!s.running || s.period <= 0 || s.expired) return false;
  const uint32_t perSecond = GameClockGetTicksPerSecond();
  // Unsigned subtraction gives the right difference even when the tick counter wraps.
  const uint32_t elapsed = perSecond ? (GameClockGetLastTick() - s.startTick) / perSecond : 0;
  int left = int(s.extensionTime) + s.period - int(elapsed);
  if (left <= 0) {
    uint8_t* extensions = ExtensionsOf(ShooterSlot());
    if (extensions && *extensions > 0) {
      // With a period of 30 and an extension of 15, 30 elapsed seconds leave 0; the extension
      // makes it 15 + 30 - 30 = 15 in the next tick too.
      s.extensionTime = int16_t(s.extensionTime + s.extensionLength);
      --*extensions;
      s.timeLeft = int16_t(left + s.extensionLength);
      return false;
    }
    links::Shell().PlayEffectSound(kShotClockExpiredSound, kShotClockExpiredVolume);
    s.extensionTime = 0;
    s.timeLeft = 0;
    s.expired = true;
    // A remote shooter's expiry is sounded and marked, but not reported to the caller.
    return !(g_Game && g_Game->IsRemoteShooter());
  }
  s.timeLeft = int16_t(left);
  // Ticks come many times a second; remembering the last value gives one beep each at 3, 2 and 1.
  if (left < 4 && left != s.lastWarning) {
    links::Shell().PlayEffectSound(kShotClockBeepSound, kShotClockBeepVolume);
    s.lastWarning = int16_t(left);
  }
  return false;
}

void ShotClock_SetRunning(bool running) {
  if (s.period <= 0) {
    s.running = false;
    return;
  }
  const uint32_t now = GameClockGetLastTick();
  // Started at 1000, paused at 4000 and resumed at 6000, the start moves to 3000, so 3000 ticks
  // still count as elapsed.
  if (running && !s.running)
    s.startTick += now - s.pauseTick;
  else if (!running && s.running)
    s.pauseTick = now;
  s.running = running;
}

void ShotClock_SetPaused(bool paused) { ShotClock_SetRunning(!paused); }

float ShotClock_FractionLeft() {
  const int16_t whole = s.extensionTime != 0 ? s.extensionLength : s.period;
  return whole != 0 ? float(s.timeLeft) / float(whole) : 0.0f;
}

int16_t ShotClock_TimeLeft() { return s.timeLeft; }
bool ShotClock_IsRunning() { return s.running; }
bool ShotClock_IsExpired() { return s.expired; }
bool ShotClock_IsEnabled() { return s.period > 0; }
void ShotClock_MarkExpired() { s.expired = true; }

void ShotClock_SetExtensionsLeft(int slot, int count) {
  if (uint8_t* extensions = ExtensionsOf(slot)) *extensions = uint8_t(count);
}

int ShotClock_GetExtensionsLeft(int slot) {
  const uint8_t* extensions = ExtensionsOf(slot);
  return extensions ? *extensions : 0;
}

void ShotClock_ResetModule() { s = ClockState{}; }
