#pragma once
// The Tracking page: how the predicted ball paths are drawn and whether the
// aim line shows. Both take effect on OK.
#include "ui/frontend/settings/gwSettingsPage.h"

class gwTrackSettings : public gwSettingsPage {
 public:
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void Apply() override;

  uiTextList* m_visual = nullptr;
  uiTextList* m_aimLine = nullptr;

 private:
  int32_t OnInitDialog();
};
