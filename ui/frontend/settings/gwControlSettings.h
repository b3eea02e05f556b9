#pragma once
// The Misc. page: felt detail, table colour, room background, the training
// prompt, the heads-up display, the game and chat font sizes, menu scaling
// and the controls prompting. Everything takes effect on OK; only a changed
// table colour, font or HUD level triggers its refresh work.
#include "ui/frontend/settings/gwSettingsPage.h"

class gwControlSettings : public gwSettingsPage {
 public:
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void Apply() override;

  uiTextList* m_tableColor = nullptr;
  uiTextList* m_statusHud = nullptr;
  uiTextList* m_gameFont = nullptr;
  uiTextList* m_chatFont = nullptr;
  uiTextList* m_feltDetail = nullptr;
  uiTextList* m_training = nullptr;
  uiTextList* m_background = nullptr;
  uiTextList* m_prompting = nullptr;
  uiTextList* m_scaleMenus = nullptr;

 private:
  int32_t OnInitDialog();
  int m_trainingValue = 0;  // the whole "Training" slot: only bit 0 is this page's
};
