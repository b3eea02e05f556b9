/*
 * Turns the speed of a collision into a volume from 0 to 100 and an effect slot, then passes both
 * with the event's time to PlayEffectSound. PlayCollisionSound picks an entry point by event code;
 * that entry point asks the skip query, applies its own speed scale and hands the result to
 * Effect, which clamps it. The skip query is the one piece of shared state and stays installed
 * until it is replaced.
 */
#include "app/sound/CollisionSounds.h"

#include <algorithm>

#include "app/sound/SoundRoom.h"
#include "app/sound/SoundSystem.h"
#include "engine/log/geMessageLogger.h"

namespace {

bool (*g_skipQuery)() = nullptr;

bool Skipping() { return g_skipQuery != nullptr && g_skipQuery(); }
int Clamp(int v) { return std::clamp(v, 0, 100); }
void Effect(int slot, int volume, double time) { PlayEffectSound(slot, Clamp(volume), time); }

}  // namespace

void SetCollisionSkipQuery(bool (*skippingToEnd)()) { g_skipQuery = skippingToEnd; }

// Each band has its own line, and the volume steps back when the level rises: just under 60 gives
// 74 at level 0, 60 gives 70 at level 1; just under 160 gives 99, 160 gives 85 at level 2. Below 5
// the hit is silent.
int BallHitVolume(double v, int& level) {
  int volume;
  if (v < 5.0) {
    level = 0;
    volume = 0;
  } else if (v < 60.0) {
    level = 0;
    volume = 5 + static_cast<int>((v - 5.0) * 70.0 / 55.0);
  } else if (v < 160.0) {
    level = 1;
    volume = 70 + static_cast<int>((v - 60.0) * 30.0 / 100.0);
  } else {
    level = 2;
    volume = 85 + static_cast<int>((v - 160.0) * 15.0 / 100.0);
  }
  // The top band has no upper end: 260 gives exactly 100, and faster hits rely on this clamp.
  volume = Clamp(volume);
  geLogPrintf(g_MessageLogger, 0, 6, "Ball Hit, volume = %d, level = %d, velocity = %f", volume, level, v);
  return volume;
}

// Even the slowest pocket event gets 20. A speed of 100 gives 55 and level 2; the volume tops out
// near 229, just after level 5 begins at 225.
int PocketVolume(double v, int& level) {
  const int volume = std::min(static_cast<int>(0.35 * v + 20.0), 100);
  level = v < 45.0 ? 0 : v < 90.0 ? 1 : v < 135.0 ? 2 : v < 180.0 ? 3 : v < 225.0 ? 4 : 5;
  return volume;
}

void PlayBallHitSound(double speed, double time) {
  if (Skipping()) return;
  int level = 0;
  const int volume = BallHitVolume(speed, level);
  // Adding the level works because the soft, medium and hard ball slots are consecutive in
  // SoundRoom::Effect.
  Effect(SoundRoom::kBallSoft + level, volume, time);
}

void PlayCueHitSound(double speed, double time) {
  if (!Skipping()) Effect(SoundRoom::kCueMed, static_cast<int>(speed / 3.0), time);
}

void PlayMiscueSound(double speed, double time) {
  if (!Skipping()) Effect(SoundRoom::kMiscue, static_cast<int>(speed / 3.0), time);
}

void PlayBedBounceSound(double speed, double time) {
  if (Skipping()) return;
  Effect(speed < 75.0 ? SoundRoom::kBounceSoft : SoundRoom::kBounceHard, static_cast<int>(speed), time);
}

void PlayRailSound(double speed, double time) {
  if (!Skipping()) Effect(SoundRoom::kRailMed, static_cast<int>(speed * 0.25), time);
}

void PlayTopRailSound(double speed, double time) {
  // The cast truncates before the test, so 4.9 is silent and 5.0 plays at volume 5.
  const int volume = static_cast<int>(speed);
  if (!Skipping() && volume > 4) Effect(SoundRoom::kTopRail, volume, time);
}

void PlayPocketBackSound(double speed, double time) {
  if (Skipping()) return;
  int level = 0;
  const int volume = PocketVolume(speed, level);
  Effect(level <= 3 ? SoundRoom::kPocketBackMed : SoundRoom::kPocketBackHard, volume, time);
}

void PlayPocketBounceSound(double speed, double time) {
  if (Skipping()) return;
  int level = 0;
  Effect(SoundRoom::kPocketBounceMed, PocketVolume(speed, level), time);
}

void PlayPocketBounceBigSound(double speed, double time) {
  if (Skipping()) return;
  int level = 0;
  Effect(SoundRoom::kPocketBounceBig, PocketVolume(speed, level), time);
}

void PlayFloorSound(double speed, double time) {
  const int volume = static_cast<int>(speed);
  if (!Skipping() && volume > 4) Effect(SoundRoom::kFloor, volume, time);
}

void PlayPocketMeshSound1(double speed, double time) {
  if (Skipping()) return;
  int level = 0;
  Effect(SoundRoom::kMesh1, PocketVolume(speed, level), time);
}

void PlayPocketMeshSound2(double speed, double time) {
  if (Skipping()) return;
  int level = 0;
  Effect(SoundRoom::kMesh2, PocketVolume(speed, level), time);
}

void PlayJumpSound(double speed, double time) {
  // Volume must reach 21, so jumps slower than 63 make no sound.
  const int volume = static_cast<int>(speed / 3.0);
  if (!Skipping() && volume > 20) Effect(SoundRoom::kJumpHard, volume, time);
}

void PlayCollisionSound(int code, double speed, double time) {
  static void (*const kEntries[])(double, double) = {
      PlayBallHitSound,    PlayCueHitSound,       PlayMiscueSound,
      PlayBedBounceSound,  PlayRailSound,         PlayTopRailSound,
      PlayPocketBackSound, PlayPocketBounceSound, PlayPocketBounceBigSound,
      PlayFloorSound,      PlayPocketMeshSound2,  PlayPocketMeshSound1};
  // The position in the table is the event code, so its order must not change: code 10 is mesh 2
  // and code 11 mesh 1.
  if (code >= 0 && code < static_cast<int>(sizeof kEntries / sizeof kEntries[0])) kEntries[code](speed, time);
}
