#pragma once
// The Camera page: aiming distance, the action, replay and adversary cameras,
// the field of view, camera speed, how English moves the view and the chin on
// the cue. Everything takes effect on OK.
#include "ui/frontend/settings/gwSettingsPage.h"

class gwCameraSettings : public gwSettingsPage {
 public:
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void Apply() override;
  void OnDefault();

  uiTextList* m_aiming = nullptr;
  uiTextList* m_action = nullptr;
  uiTextList* m_replay = nullptr;
  uiTextList* m_adversary = nullptr;
  uiTextList* m_speed = nullptr;
  uiTextList* m_fov = nullptr;
  uiTextList* m_english = nullptr;
  uiTextList* m_chin = nullptr;

 private:
  int32_t OnInitDialog();
  void RowHelp(int id, uint32_t code);
};
