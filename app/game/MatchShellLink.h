#pragma once
// The program shell as the match calls it: key control, preferences, the
// game frame, mouse capture and raw samples, the sounds.
#include "match/links/ShellLink.h"

class MatchShellLink : public ShellLink {
 public:
  int HandleInput(int key, int state) override;
  void SetPendingPrompt(int prompt) override;
  void RestoreAimAids() override;
  void ClearAimAids() override;
  int GetReplayRate() override;
  void SetReplayRate(int rate) override;
  int GetPref(int slot, bool fromCopy) override;
  void MarkFrameChanged() override;
  void StartReminderClock() override;
  void SkipAnimation(bool forced) override;
  void RequestSkipAnimation() override;
  void SetMouseCapture(bool capture) override;
  bool GetMouseRawBuffer(RawMouseSample* out) override;
  void SetupViewFOV() override;
  void PlayEffectSound(int slot, int volume) override;
  bool IsCallShotDialogOpen() override;
  void StopEffectSounds() override;
  void SetEffectsMuted(bool muted) override;
  void PlayContactSound(int sound, double speed, double time) override;
  void PlayMusic() override;
};
