#pragma once
// What the match calls of the status display and the message box.
#include <cstdint>

#include "match/links/LinkSlot.h"

class StatusLink {
 public:
  virtual ~StatusLink() = default;
  virtual void SetDirty(uint32_t mask) { (void)mask; }
  virtual void UpdateHelpText() {}
  virtual void UpdateAll() {}
  virtual void ShowReplayInfo(bool on) { (void)on; }
  virtual void ShowAmplifyState(bool on) { (void)on; }
  virtual void ShowRecordBar(bool on) { (void)on; }
  virtual void ShowShotResult() {}
  virtual void HideStatusBanner() {}
  virtual void RefreshStatusBanner() {}
  virtual void ResetPanels() {}
  virtual void UpdateBallOn() {}
  virtual void ShotStarting() {}
  // A modal message box with the one button "OK" and no result handling.
  virtual void ShowMessage(const char* title, const char* text) {
    (void)title;
    (void)text;
  }
  // ---- status ----
  virtual void UpdateScores() {}
  // The frame-rate text (control 46): shown or hidden by "Toggle Frame Rate",
  // and the rate the render measures.
  virtual void ShowFrameRate(bool on) { (void)on; }
  virtual void SetFrameRate(float fps) { (void)fps; }
  // ---- end status ----
};

namespace links {
inline StatusLink& Status() { return LinkSlot<StatusLink>::Get(); }
}  // namespace links
