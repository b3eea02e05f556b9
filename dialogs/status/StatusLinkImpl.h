#pragma once
// The match's StatusLink on the status display: the calls reach g_Status while
// it exists and do nothing otherwise.
#include "match/links/StatusLink.h"

class StatusLinkImpl : public StatusLink {
 public:
  void SetDirty(uint32_t mask) override;
  void ShowShotResult() override;
  void HideStatusBanner() override;
  void RefreshStatusBanner() override;
};
