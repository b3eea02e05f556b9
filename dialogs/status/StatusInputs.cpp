/*
 * Supplies the default answers to what the status display asks about preferences, shot control,
 * replay, sound, time and ratings. Preferences set here are kept in the object; other reads go to
 * g_Control, g_GameSet, the game clock or the links, with neutral values when a record is null.
 */
#include "dialogs/status/StatusInputs.h"

#include "engine/time/geGameClock.h"
#include "match/control/Control.h"
#include "match/game/GameSet.h"
#include "match/links/PlayersLink.h"
#include "match/links/ShellLink.h"

int StatusInputs::Pref(int slot) {
  // A value stored by SetPref wins over the defaults below: after storing 1 for UP_STATUS_HUD,
  // Pref returns 1 and not 3.
  if (slot >= 0 && slot < 64 && prefSet[slot]) return prefs[slot];
  switch (slot) {
    case UP_STATUS_HUD:
      return 3;
    case UP_PROMPTS:
      return 1;
    case UP_GAME_FONT_SIZE:
      return 4;
    default:
      return links::Shell().GetPref(slot, false);
  }
}

void StatusInputs::SetPref(int slot, int value) {
  if (slot < 0 || slot >= 64) return;
  prefs[slot] = value;
  prefSet[slot] = true;
}

int StatusInputs::ControlMode() { return g_Control ? g_Control->aimMode : 0; }
int StatusInputs::MouseFunction() { return g_Control ? g_Control->mouseMode : 0; }
int StatusInputs::RecorderState() { return g_Control ? g_Control->recorderState : 0; }
bool StatusInputs::ReplayRunning() { return g_Control && g_Control->replayShot != 0; }
bool StatusInputs::AutoDistanceActive() { return g_Control && g_Control->AutoDistanceActive(); }
int StatusInputs::ReplayRateExponent() { return links::Shell().GetReplayRate(); }
// No game set counts as idle.
bool StatusInputs::GameIdle() { return !g_GameSet || g_GameSet->IsIdle(); }
void StatusInputs::PlayEffectSound(int slot, int volume) { links::Shell().PlayEffectSound(slot, volume); }
double StatusInputs::Now() { return GameClockGetSeconds(); }
int StatusInputs::SlotRating(int slot, int gameType) { return links::Players().Rating(slot, gameType); }
