#pragma once
// The match's StatusLink on the status display: the calls reach g_Status while
// it exists and do nothing otherwise.
#include "match/links/StatusLink.h"

class StatusLinkImpl : public StatusLink {
 public:
  void SetDirty(uint32_t mask) override;
  void UpdateHelpText() override;
  void UpdateAll() override;
  void ShowReplayInfo(bool on) override;
  void ShowAmplifyState(bool on) override;
  void ShowRecordBar(bool on) override;
  void ShowShotResult() override;
  void HideStatusBanner() override;
  void RefreshStatusBanner() override;
  void ResetPanels() override;
  void UpdateBallOn() override;
  void ShotStarting() override;
  void ShowMessage(const char* title, const char* text) override;
  void UpdateScores() override;
  void ShowFrameRate(bool on) override;
  void SetFrameRate(float fps) override;
};
