#pragma once
// The Mouse page: stroke and rotation sensitivity, slew, and the advanced
// values of the stroke-speed measurement (velocity method, fit time,
// accumulation time), with the mouse calibration behind "Auto Set for
// Computer". The velocity method and the calibration write the preferences
// before OK, so the page keeps the six values it read and Cancel restores them.
#include "ui/frontend/settings/gwSettingsPage.h"

class uiPictureButton;

class gwMouseSettings : public gwSettingsPage {
 public:
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void Apply() override;
  void Revert() override;
  void ShowAdvanced(bool show);
  void RefreshLists();
  void OnAutoSet();

  uiTextList* m_shooting = nullptr;
  uiTextList* m_rotation = nullptr;
  uiTextList* m_slew = nullptr;
  uiTextList* m_accum = nullptr;
  uiTextList* m_fit = nullptr;
  uiTextList* m_velocity = nullptr;
  uiPictureButton* m_check = nullptr;
  uiWnd* m_autoSet = nullptr;

 private:
  int32_t OnInitDialog();
  void SelectFromPrefs(bool withVelocity);

  uiWnd* m_advanced[6] = {};  // the labels and value boxes of the three advanced rows
  int m_saved[6] = {};        // slots 6, 10, 11, 8, 9 and 7
};
