/*
 * Hands the match's calls to the part of the program that serves them: key control, preferences,
 * game frame, mouse or sound. Targets held by a global pointer are tested on each call. Without
 * one, an action is dropped and a query returns a neutral value or the base link's answer.
 */
#include "app/game/MatchShellLink.h"

#include "app/FrameD3DApp.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "app/sound/CollisionSounds.h"
#include "app/sound/SoundRoom.h"
#include "app/sound/SoundSystem.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/time/geGameClock.h"

int MatchShellLink::HandleInput(int key, int state) {
  // The key control takes the two arguments in the opposite order. Without it the state goes back
  // unchanged.
  return g_KeyControl ? g_KeyControl->HandleInput(state, key) : state;
}
void MatchShellLink::SetPendingPrompt(int prompt) {
  if (g_KeyControl) g_KeyControl->SetPendingPrompt(prompt);
}
void MatchShellLink::RestoreAimAids() {
  if (g_KeyControl) g_KeyControl->RestoreAimAids();
}
void MatchShellLink::ClearAimAids() {
  if (g_KeyControl) g_KeyControl->ClearAimAids();
}
// The rate is stored in the key control itself, so a rate set while there is none is lost and
// reads back as 0.
int MatchShellLink::GetReplayRate() { return g_KeyControl ? g_KeyControl->replayStep : 0; }
void MatchShellLink::SetReplayRate(int rate) {
  if (g_KeyControl) g_KeyControl->replayStep = rate;
}
int MatchShellLink::GetPref(int slot, bool fromCopy) {
  return g_UserPrefs ? g_UserPrefs->Get(slot, fromCopy) : ShellLink::GetPref(slot, fromCopy);
}
void MatchShellLink::MarkFrameChanged() {
  if (g_GameFrame) g_GameFrame->MarkDirty();
}
void MatchShellLink::StartReminderClock() {
  if (g_GameFrame) g_GameFrame->StartReminderClock();
}
void MatchShellLink::SkipAnimation(bool forced) {
  if (g_GameFrame) g_GameFrame->SkipAnimation(forced, true);
}
void MatchShellLink::RequestSkipAnimation() {
  if (g_GameFrame) g_GameFrame->RequestSkipAnimation();
}
// The leading :: picks the free function; without it the method would call itself without end. The
// same holds for the other calls written this way.
void MatchShellLink::SetMouseCapture(bool capture) { ::SetMouseCapture(capture); }
bool MatchShellLink::GetMouseRawBuffer(RawMouseSample* out) {
  MouseRawSample s;
  // On failure out is left untouched, so the caller must look at the result before reading it.
  if (!g_FrmApp || !g_FrmApp->GetMouseRawBuffer(&s)) return false;
  *out = RawMouseSample{s.buttons, s.dx, s.dy, s.time};
  return true;
}
void MatchShellLink::SetupViewFOV() { ::SetupViewFOV(); }
// The match gives no time here, so the game clock's present seconds are used; PlayContactSound
// passes on the time it is given.
void MatchShellLink::PlayEffectSound(int slot, int volume) {
  ::PlayEffectSound(slot, volume, GameClockGetSeconds());
}
bool MatchShellLink::IsCallShotDialogOpen() { return GetFrontEndLink()->CallShotOpen(); }
void MatchShellLink::StopEffectSounds() { ::StopEffectSounds(); }
void MatchShellLink::SetEffectsMuted(bool muted) { ::SetEffectsMuted(muted); }
void MatchShellLink::PlayContactSound(int sound, double speed, double time) {
  PlayCollisionSound(sound, speed, time);
}
void MatchShellLink::PlayMusic() {
  if (g_SoundRoom) g_SoundRoom->PlayMusic();
}
