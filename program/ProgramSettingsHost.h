#pragma once
// The settings dialog's view of the program: preferences, display and video
// modes, camera, sound volumes and the key command table behind the
// settings host interface.
#include "ui/frontend/settings/SettingsHost.h"

class ProgramSettingsHost : public SettingsHost {
 public:
  bool GameRunning() override;
  void RequestInGameMenuClose() override;

  void SetCameraSpeed(int speed) override;
  void SetCameraFov(float degrees) override;
  void SetupViewFov() override;
  bool GetCameraFrame(float target[3], float axisZ[3]) override;

  int GetVideoModeList(char (*texts)[64], int capacity, int* codes, int* count) override;
  int GetMultiSampleTypes(uint32_t* out, int maximum) override;
  int GetMaxAnisotropy() override;
  bool HasShaderModel3() override;
  void SetGamma(int brightness) override;
  bool IsMaxGraphics() override;
  void ResetDevice(int multisampleIndex) override;
  void RequestVideoMode(int code) override;
  void SetVSync(int mode) override;
  void SetFramePeriod(float seconds) override;
  void InvalidateTableGraphics() override;
  void RunGraphicsPerformanceTest() override;

  bool ApplyTableColor(int color) override;
  // The status display's help line and panels; the layout after a chat font change.
  void UpdateHelpLine() override;
  void ResetPanels() override;
  void DisplayResize() override;

  void SetEffectsVolume(int volume) override;
  void SetMusicVolume(int volume) override;
  void PlayEffectSound(int effect, int volume, const float position[3]) override;

  int KeyCommandCount() override;
  SettingsKeyCommand KeyCommand(int command) override;
  int32_t* EditKeys() override;
  void LoadEditKeys(bool defaults) override;
  void SetKeys() override;
  int FindDuplicateKey() override;
  const char* KeyString(uint16_t code) override;
  bool IsOnline() override;
  // The chat font of the option, shown on the current tab.
  void SetChatFont(int size) override;
};

// Maximum graphics: shader model 3 and the graphics settings at anisotropy above
// 7, some anti-aliasing, the high polygon count and high-resolution textures.
bool ProgramMaxGraphics();
// Installs the settings host and registers the settings dialog with the main menu.
void InstallProgramSettings();
// Back to the "not available" host.
void RemoveProgramSettings();
