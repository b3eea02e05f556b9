#pragma once
// What the match calls of the application shell: key control and prompts, the
// preferences, the frame, mouse capture and raw samples, and the sounds.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "engine/prefs/UserPrefSlot.h"
#include "match/links/LinkSlot.h"

struct RawMouseSample {
  uint32_t flags;
  int32_t dx;
  int32_t dy;
  uint32_t time;  // fine-timer ticks
};

// Contact sounds, by the physics' material id.
enum : int {
  SND_BALL_HIT = 0,
  SND_CUE_HIT,
  SND_MISCUE,
  SND_BED_BOUNCE,
  SND_RAIL,
  SND_TOP_RAIL,
  SND_POCKET_BACK,
  SND_POCKET_BOUNCE,
  SND_POCKET_BOUNCE_BIG,
  SND_FLOOR,
  SND_POCKET_MESH_2,  // 10: the pocket net's two sounds
  SND_POCKET_MESH_1,
};

class ShellLink {
 public:
  virtual ~ShellLink() = default;

  // Key control.
  virtual int HandleInput(int key, int state) {
    (void)key;
    return state;
  }
  virtual void SetPendingPrompt(int prompt) { (void)prompt; }
  virtual void RestoreAimAids() {}
  virtual void ClearAimAids() {}
  virtual int GetReplayRate() { return replayRate; }
  virtual void SetReplayRate(int rate) { replayRate = rate; }
  virtual bool IsCallShotDialogOpen() {
    LinkNotWired("ShellLink", "IsCallShotDialogOpen");
    return false;
  }

  // Preferences: the slot's value (from the second copy when asked).
  virtual int GetPref(int slot, bool fromCopy) {
    (void)fromCopy;
    switch (slot) {
      case UP_AUTO_LINEUP:
        return 1;
      case UP_MOUSE_STROKE_SENSITIVITY:
        return 50;
      case UP_MOUSE_VELOCITY_COMP:
        return 1;
      case UP_MOUSE_ACCUM_TIME:
        return 8;
      case UP_MOUSE_FIT_TIME:
        return 8;
      case UP_MOUSE_ROTATION_SENSITIVITY:
        return 50;
      case UP_ADVERSARY_CAMERA:
        return 1;
      case UP_ACTION_CAMERA:
        return 2;
      case UP_RESTRICT_AIM_EYEPOINT:
        return 1;
      default:
        return 0;
    }
  }

  // Frame.
  virtual void MarkFrameChanged() {}
  virtual void StartReminderClock() {}
  virtual void SkipAnimation(bool forced) { (void)forced; }
  virtual void RequestSkipAnimation() {}
  virtual void SetMouseCapture(bool capture) { (void)capture; }
  virtual bool GetMouseRawBuffer(RawMouseSample* out) {
    (void)out;
    return false;
  }
  virtual void SetupViewFOV() {}

  // Sounds.
  virtual void PlayEffectSound(int slot, int volume) {
    (void)slot;
    (void)volume;
  }
  virtual void StopEffectSounds() {}
  virtual void SetEffectsMuted(bool muted) { (void)muted; }
  virtual void PlayContactSound(int sound, double speed, double time) {
    (void)sound;
    (void)speed;
    (void)time;
  }
  virtual void PlayMusic() {}

 protected:
  int replayRate = -1;
};

namespace links {
inline ShellLink& Shell() { return LinkSlot<ShellLink>::Get(); }
}  // namespace links
