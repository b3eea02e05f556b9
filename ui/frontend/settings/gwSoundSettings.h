#pragma once
// The Sound page: the effects and music volumes, heard at once while they are
// stepped (a sample ball hit twice a second while the effects volume is being
// changed); OK stores them, Cancel sets the sound back to the stored volumes.
#include "ui/frontend/settings/gwSettingsPage.h"

class gwSoundSettings : public gwSettingsPage {
 public:
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  void Apply() override;
  void Revert() override;
  void OnEffectsStep();

  uiTextList* m_effects = nullptr;
  uiTextList* m_music = nullptr;

 private:
  int32_t OnInitDialog();
  bool m_previewActive = false;
  float m_nextPreview = 0.0f;
};
