#pragma once
// The Graphics page: video mode, brightness (previewed at once), vertical
// sync, frame limit, anti-aliasing, anisotropy, texture resolution, polygon
// count, the hidden shadows row and the graphics performance test.
#include <cstdint>

#include "ui/frontend/settings/gwSettingsPage.h"

class gwGraphicSettings : public gwSettingsPage {
 public:
  static constexpr int kMaxModes = 64;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void Apply() override;
  void Revert() override;
  void OnAutoSet();

  uiTextList* m_brightness = nullptr;
  uiTextList* m_antiAliasing = nullptr;
  uiTextList* m_vsync = nullptr;
  uiTextList* m_videoMode = nullptr;
  uiTextList* m_anisotropy = nullptr;
  uiTextList* m_textures = nullptr;
  uiTextList* m_polyCount = nullptr;
  uiTextList* m_fpsLimit = nullptr;
  uiTextList* m_shadows = nullptr;

 private:
  int32_t OnInitDialog();
  void PreviewBrightness();

  uint32_t m_multisampleTypes[16] = {};
  int m_multisampleCount = 0;
  int m_savedBrightness = 50;
  char m_modeTexts[kMaxModes][64] = {};
  int m_modeCodes[kMaxModes] = {};
  int m_modeCount = 0;
  int m_currentMode = -1;
};
